#pragma once

#include "RunSummary.h"
#include "StatementShape.h"
#include "updates/NZOKUpdateKind.h"

#include <QHash>
#include <QString>

class TDMBase;
class TOptions;

// Builds the summary of a run from what the run wrote, so that it does not
// depend on how the list procedures work: the engine's requests raised while
// a file was applied (ACTION_REQUEST rows of the central office with an
// engine remark "акт..."), the names in their NOM_UPDATE_* copies, the
// central scripts of the system-operation requests (statements classified by
// kind and table), and for the drug list the drugs of ARTICLE_NZOK before the
// file. Works the same on a real run and on a dry run (whose scripts lie in
// the connection's private folder).
class TRunSummaryRecorder
{
public:
    TRunSummaryRecorder(TDMBase &db, const TOptions &options, TRunSummary &summary);

    // Before a file is applied: remembers where its requests begin.
    void BeginFile(const QString &fileName, const QString &kindName, TNZOKUpdateKind kind);
    // After it: appends the file's summary; `error` is the error that ended it.
    void EndFile(const QString &error = {});

private:
    void ReadStatements(TFileSummary &file, const QList<int> &packs);
    void ReadNames(const QString &table, const QString &column, QStringList &names, const QList<int> &requests);
    void ReadDrugs(TFileSummary &file, const QList<int> &newArticles, const QList<int> &changedArticles);
    QList<QPair<QString, QString>> RequestedDrugs(const QList<int> &requests);

    TDMBase &m_db;
    const TOptions &m_options;
    TRunSummary &m_summary;
    TFileSummary m_file;
    TNZOKUpdateKind m_kind = ukUndefined;
    int m_lastRequest = 0;
    std::optional<TListSize> m_listSize; // the table a resetting list replaces, before the file
    QHash<QString, bool> m_drugsBefore; // NZOK code -> active, for the drug list
    // The drug list's statements on ARTICLE_NZOK, ARTICLE and MEASURE, in order.
    QList<TStatementShape> m_drugStatements;
};
