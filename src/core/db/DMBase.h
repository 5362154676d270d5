#pragma once

#include "FieldTypes.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>

class QSqlTableModel;

class TOptions;

// One connection to the central MariaDB database with the query, statement,
// transaction, parameter and literal helpers every part of the system uses.
// Texts are Windows-1251 in the tables and Unicode in memory; the session runs
// with NO_BACKSLASH_ESCAPES so that a literal means the same here as in the
// pharmacies. Database errors pass to the caller as EDatabaseError.
class TDMBase
{
public:
    // Connects with "ServerName" (host or host:port), "UserName", "Password"
    // and "DataBaseName" of `options`. A failure leaves the instance
    // unconnected with the reason in LastError.
    explicit TDMBase(const TOptions *options);
    ~TDMBase();
    TDMBase(const TDMBase &) = delete;
    TDMBase &operator=(const TDMBase &) = delete;

    bool Connected() const;
    QSqlDatabase Con() const;

    // Why the connection failed at creation; empty after a successful connect.
    QString LastError;
    // The operator's text for a failed connection: the fixed line, CR LF,
    // LastError, CR LF, the host and port tried and what to check.
    QString ConnectionErrorMessage() const;

    // Query helpers. CreateQuery prepares `sql` (":NAME" placeholders) without
    // running it; OpenQuery runs `sql` and answers the positioned-before-first result.
    QSqlQuery CreateQuery(const QString &sql);
    QSqlQuery OpenQuery(const QString &sql);
    // Formats like printf ("%s" a text, "%d" an integer) then creates the query.
    QSqlQuery CreateQueryFmt(const QString &format, const QVariantList &args);
    // Runs a query made by CreateQuery with its bound values.
    void ExecQuery(QSqlQuery &query);

    QVariant GetValue(const QString &sql);
    bool ExecSQL(const QString &sql);
    // A write whose answer nobody reads (DMBasePending.cpp). Inside a unit it
    // waits and goes to the server with the writes queued after it, in one
    // round trip, before the next statement that reads or asks for a new ID,
    // before a unit begins or ends, and before any rollback; its error is
    // raised there, with its own statement. An object's step (StartTransaction)
    // does not send it: a failure may surface in a later step of the same
    // unit, and the unit is what takes it back. Outside a unit it runs at
    // once. A caller that must see the error in a narrower scope (a save that
    // reports failure by its answer) calls FlushPending itself.
    void QueueSQL(const QString &sql);
    void FlushPending();
    // The first column of the first row of `sql`, a query for a row that the
    // list procedures never remove (a producer, a shelf, a measure name):
    // once found inside a transaction it is taken as still there until the
    // transaction ends, something is rolled back, or a statement other than
    // an insert runs. A query that finds nothing answers a null variant and
    // is asked again next time.
    QVariant GetKnownRow(const QString &sql);
    bool HasRecords(const QString &sql);
    bool HasRecordsFmt(const QString &format, const QVariantList &args);
    // The new ID of the last AUTO_INCREMENT insert: from the insert's own
    // answer when the statement just run gave one, else asked of the server.
    qint64 GetLastInsertID();
    bool TableExists(const QString &name);
    // A table dataset on this connection for `name`, not yet selected.
    std::unique_ptr<QSqlTableModel> CreateTableDataSet(const QString &name);
    bool StoredProcExists(const QString &name);

    // Calls `name` with the values as literals; the procedure answers in a
    // one-row result whose columns carry the parameter names. Answers the
    // list of those values, or a null variant when there are no parameters.
    QVariant CallStoredProc(const QString &name, const QStringList &paramNames, const QVariantList &values,
                            bool ignoreErrors = false);

    // Transactions never nest: starting one commits the open one first.
    // Inside a unit (ConnectionUnits.h: a list file, a request, a dry run)
    // they are savepoints of the unit, with the same never-nesting rule.
    void StartTransaction();
    void CommitTransaction();
    void RollbackTransaction();
    bool InTransaction() const { return m_inTransaction; }

    // Dry run: one outer unit that EndDryRun rolls back, so nothing the run
    // writes is ever committed. `scriptFolder` takes the place of
    // "SQLCmdFilesFolder" meanwhile; its files are never synced. Refused
    // while a transaction is open.
    void BeginDryRun(const QString &scriptFolder);
    // Rolls the outer unit back; never throws (the server drops it when the
    // connection closes anyway).
    void EndDryRun();
    bool IsDryRun() const { return !m_dryRunFolder.isEmpty(); }
    const QString &DryRunScriptFolder() const { return m_dryRunFolder; }
    // Raises EDatabaseError when the outer transaction of a dry run is no
    // longer open (a statement committed it implicitly: what followed it
    // may have been committed).
    void CheckDryRunIntact();

    // Parameter helpers for queries made by CreateQuery.
    static void SetParam(QSqlQuery &query, const QString &name, const QVariant &value, TFieldType type);
    static void SetParams(QSqlQuery &query, const QStringList &names, const QList<TFieldType> &types,
                          const QVariantList &values);
    static void SetDateTimeParam(QSqlQuery &query, const QString &name, const QDateTime &dateTime);

    // Literal helpers for statements stored as text. Placeholders ":NAME" are
    // replaced in one pass over `sql`: at each ":" the names are tried in
    // their order (case-insensitive prefix), so an inserted value is never
    // touched again.
    static QString BuildLiteralSQL(const QString &sql, const QStringList &names, const QList<TFieldType> &types,
                                   const QVariantList &values, bool centralForm = false);
    static QString SQLLiteral(TFieldType type, const QVariant &value, bool centralForm = false);

    // The type CallStoredProc gives a parameter for the value's variant type.
    static TFieldType ParamTypeForValue(const QString &paramName, const QVariant &value);

    // "host" or "host:port" of the configuration; the port defaults to 3306.
    static QPair<QString, int> SplitServerName(const QString &serverName);

    // Environment variables of the central office: KZQ_ENV_VARS rows with
    // PHARM_ID 0 (DMBaseEnvVars.cpp; the names in EnvVarNames.h). A variable
    // read while missing is stored with the default.
    int FindEnvVarID(const QString &name);
    QString GetEnvVar(const QString &name, const QString &defaultValue);
    void SetEnvVar(const QString &name, const QString &value);
    QDate GetEnvVarDate(const QString &name, const QDate &defaultDate);
    void SetEnvVarDate(const QString &name, const QDate &date);
    // Dates of environment variables are "dd.MM.yyyy"; a text that is no such
    // date raises EConvertError.
    static QDate EnvTextToDate(const QString &text);
    static QString EnvDateToText(const QDate &date);

    // Lookups by name or code (DMBaseLookups.cpp): the row's ID, or -1.
    int FindProducerByName(const QString &name);
    int FindMeasureNameByName(const QString &name);
    // Compares the upper-cased names (Windows-1251 letter rules).
    int FindMeasureNameByUpperName(const QString &name);
    int FindSupplierBySticker(const QString &sticker);
    int FindDiseaseByMKB(const QString &mkb);
    int GetMaxDiseaseID();
    bool ProducerExists(int id);
    // Shelves of the central office (PHARM_ID 0).
    bool ShelfExists(int id);

private:
    void Connect(const TOptions *options);
    void RequireConnection(const QString &statement = {}) const;
    [[noreturn]] void RaiseError(const QSqlError &error, const QString &statement) const;

    QString m_connectionName;
    bool m_inTransaction = false;
    QString m_dryRunFolder;
};
