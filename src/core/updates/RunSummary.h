#pragma once

#include "actualization/CutList.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// What an apply run raised (or, for a dry run, would raise), file by file:
// the requests by kind, the central statements by kind and table, the new
// objects by name and, for the drug list, the drugs that change. Made by
// TRunSummaryRecorder from the rows and scripts the run wrote.

struct TStatementCounts
{
    int inserts = 0;
    int updates = 0;
    int deletes = 0;
    int others = 0;
    // The columns the updates set, with the number of updates that set each.
    QMap<QString, int> updatedFields;

    int Total() const { return inserts + updates + deletes + others; }
    bool operator==(const TStatementCounts &) const = default;
};

struct TDrugChanges
{
    QStringList added;                 // "code name", in request order
    // code -> the changed columns (ARTICLE, ARTICLE_NZOK, MEASURE), or the
    // article request that carries the change
    QMap<QString, QStringList> changed;
    QStringList reactivated;           // codes, sorted
    QStringList deactivated;           // codes, sorted
    bool operator==(const TDrugChanges &) const = default;
};

struct TFileSummary
{
    QString fileName;
    QString kindName;
    // NOM_ID -> ACTION_ID -> number of requests.
    QMap<int, QMap<int, int>> requests;
    TStatementCounts statements;          // every central statement
    QMap<QString, TStatementCounts> tables; // by table
    QStringList newProducers;
    QStringList newMeasureNames;
    QStringList newSuppliers;
    QStringList newArticles;
    QStringList changedArticles;
    std::optional<TDrugChanges> drugs; // the drug list only
    // A list that resets a table: its records and the table's active rows before it.
    std::optional<TListSize> listSize;
    QString error;                     // the error that ended the file; empty when none

    int RequestCount() const;
    bool operator==(const TFileSummary &) const = default;
};

struct TRunSummary
{
    bool dryRun = false;
    QList<TFileSummary> files;

    // The operator's text: one block per file, CR LF line ends.
    QString Text() const;
    // The same as a JSON document, for scripts.
    QString Json() const;
    // The text of one file's block.
    static QString FileText(const TFileSummary &file);
};

// The operator's names of a request kind and action.
QString NomKindName(int nomID);
QString ActionName(int actionID);
