#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class QSqlQuery;
class TDMBase;
class TOptions;

// Where the requests stand in the chain: ACTION_REQUEST with its
// ACTION_REQUEST_STATUS rows (one per pharmacy, REQUEST_STATUS 0 until the
// chain's processor delivers the request there). Reads only.

struct TRequestFilter
{
    // Requests still on their way: not marked processed, or not yet
    // delivered to some pharmacy (to `pharmacyID` when one is given).
    bool pendingOnly = false;
    // Requests that reach this pharmacy (a status row for it); 0 for every pharmacy.
    int pharmacyID = 0;
    // Requests raised on this day or later; null for any day.
    QDate since;
    // The newest requests shown; 0 shows them all.
    int limit = 500;
};

struct TRequestRow
{
    int id = 0;
    QDateTime actionDate;
    int nomID = 0;
    int actionID = 0;
    QString remark;
    bool processed = false;
    int destPharmID = 0;   // 0: every pharmacy
    QString updateFile;    // the update file whose apply raised it; empty when unknown
    int delivered = 0;     // pharmacies whose status row is no longer 0
    int notDelivered = 0;  // pharmacies still waiting for it
};

struct TPharmacyWait
{
    int pharmacyID = 0;
    QString name;          // empty for a pharmacy that is no longer in PHARMACY
    int waiting = 0;       // requests not yet delivered to it
    int oldestID = 0;      // the oldest of them; 0 when none waits
    QDateTime oldestDate;
};

struct TRequestStatusReport
{
    QList<TRequestRow> requests; // newest first, at most the filter's limit
    int total = 0;               // requests that match the filter
    QList<TPharmacyWait> pharmacies;

    // The operator's text (LF line ends) and the same as a JSON document.
    QString Text() const;
    QString Json() const;
};

// A column's name and value of one copy row ("NULL" for a null value).
struct TCopyRow
{
    QList<QPair<QString, QString>> fields;
};

struct TCopyTable
{
    QString table;
    QList<TCopyRow> rows;
};

// What one request carries: the two scripts of a system operation, or the
// object copy (its NOM_UPDATE_* rows) of a nomenclature request.
struct TRequestDetail
{
    TRequestRow request;
    bool systemOperation = false;
    QStringList firebirdScript;
    QStringList mySQLScript;
    QList<TCopyTable> copies;
    QString error; // why the scripts cannot be shown (a missing file), else empty

    QString CopyText() const;
};

class TRequestStatusQuery
{
public:
    TRequestStatusQuery(TDMBase &db, const TOptions &options);

    TRequestStatusReport Read(const TRequestFilter &filter);
    // The request `id`; an unknown number raises EKCentralError.
    TRequestDetail Detail(int id);

    // The pharmacies of PHARMACY, by ID, for a choice of filter.
    QList<QPair<int, QString>> Pharmacies();

private:
    // The columns of ACTION_REQUEST that a TRequestRow holds, in RowOf's order.
    static const QString RowColumns;
    static TRequestRow RowOf(const QSqlQuery &query);
    QString Conditions(const TRequestFilter &filter, const QList<int> &pharmacies);
    QList<int> StatusPharmacies();
    void ReadCounts(QList<TRequestRow> &rows);
    QList<TPharmacyWait> ReadWaits(const TRequestFilter &filter, const QList<int> &pharmacies);

    TDMBase &m_db;
    const TOptions &m_options;
};

// Reads a date given by an operator: "dd.MM.yyyy" or "yyyy-MM-dd"; null when it is neither.
QDate ParseRequestDate(const QString &text);
