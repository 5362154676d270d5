/*
 * Wraps one named Qt MySQL connection with the program's statement, transaction and parameter
 * handling. The constructor opens the connection and sets up the session. Every query runs through
 * CreateQuery, OpenQuery or ExecQuery, which first send the unit's queued writes, refuse a closed
 * or broken connection, let the cached lookups forget rows, and record the insert ID. An object's
 * transaction is a server transaction outside a unit and a queued savepoint inside one. Values are
 * either bound by SetParam or written inline by BuildLiteralSQL.
 */
#include "DMBase.h"

#include "ConnectionHint.h"
#include "ConnectionState.h"
#include "ConnectionUnits.h"
#include "foundation/AppOptions.h"
#include "foundation/DeferredSync.h"
#include "foundation/Errors.h"
#include "foundation/PrintfFormat.h"
#include "foundation/SqlText.h"
#include "foundation/ServicesData.h"

#include <QAtomicInt>
#include <QFile>
#include <QLocale>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlTableModel>

#include <exception>

namespace {

const QString kSender = QStringLiteral("TDMBase");
// The savepoint that stands for an object's own transaction inside the unit of `depth`.
QString StepSavepoint(const char *command, int depth)
{
    return QStringLiteral("%1 kc_step_%2").arg(QLatin1String(command)).arg(depth);
}

QString NewConnectionName()
{
    // The counter is atomic so connections made on different threads get different names. The
    // first name is kcentral-db-1, since the add returns the old value 0.
    static QAtomicInt counter;
    return QStringLiteral("kcentral-db-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

QString Quoted(const QString &text)
{
    // Doubles each apostrophe, so it's becomes 'it''s'. Backslashes are left alone, which relies
    // on the NO_BACKSLASH_ESCAPES mode that Connect sets.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// A date-time kept as a day count since 30.12.1899 (the form older callers pass).
QDateTime DateTimeFromDays(double days)
{
    // Rounds to the nearest millisecond, half away from zero. For example, 1.5 days lands at noon
    // of the day after the base.
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addMSecs(qint64(days * 86400000.0 + (days >= 0 ? 0.5 : -0.5)));
}

QDate DateOf(const QVariant &value)
{
    QDate date;
    // A double is read as a day count, a QDateTime keeps only its date, and anything else goes
    // through QVariant::toDate, which reads text only in ISO form. Whatever yields no valid date
    // raises EConvertError rather than binding an empty date.
    if (value.typeId() == QMetaType::Double)
        date = DateTimeFromDays(value.toDouble()).date();
    else if (value.typeId() == QMetaType::QDateTime)
        date = value.toDateTime().date();
    else
        date = value.toDate();
    if (!date.isValid())
        throw EConvertError(QStringLiteral("„%1“ не е валидна дата.").arg(value.toString()));
    return date;
}

qint64 IntegerOf(const QVariant &value)
{
    // A null counts as 0. A text that is not a whole number, such as "12a", raises EConvertError.
    if (value.isNull())
        return 0;
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("„%1“ не е валидно цяло число.").arg(value.toString()));
    return number;
}

void NoteInsertID(const TDMBase &db, const QSqlQuery &query)
{
    const QVariant id = query.lastInsertId();
    // An invalid answer is stored as 0, which GetLastInsertID takes as a reason to ask the server.
    StateOf(db).insertID = id.isValid() ? id.toLongLong() : 0;
}

void CheckParallelArrays(qsizetype names, qsizetype types, qsizetype values)
{
    // CallStoredProc passes the name count twice, so there only names and values are compared.
    KcAssert(names == types && types == values,
             QStringLiteral("Имената, типовете и стойностите на параметрите трябва да са с еднакъв брой."));
}

} // namespace

// Connect reports failure through LastError and a closed connection, not an exception, so callers
// check Connected() after construction.
TDMBase::TDMBase(const TOptions *options) : m_connectionName(NewConnectionName())
{
    Connect(options);
}

TDMBase::~TDMBase()
{
    {
        // The handle is held in its own block so it is gone before removeDatabase, which Qt wants
        // called with no copies left. An open own transaction or unit is rolled back explicitly
        // before closing.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen()) {
            if (m_inTransaction || UnitDepth(*this) > 0)
                db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    ForgetState(*this);
}

QPair<QString, int> TDMBase::SplitServerName(const QString &serverName)
{
    // A port is split off only when the text has exactly one colon, not at its start, followed by
    // a number from 1 to 65535. For example, "db:3307" gives (db, 3307), while "::1", "db:x" or
    // "db:70000" stay whole with 3306.
    const qsizetype colon = serverName.lastIndexOf(QLatin1Char(':'));
    if (colon > 0 && serverName.indexOf(QLatin1Char(':')) == colon) {
        bool ok = false;
        const int port = serverName.mid(colon + 1).toInt(&ok);
        if (ok && port > 0 && port < 65536)
            return {serverName.left(colon), port};
    }
    return {serverName, 3306};
}

void TDMBase::Connect(const TOptions *options)
{
    LastError.clear();
    KcAssert(options != nullptr, QStringLiteral("Options not assigned!"));

    // Registering under this object's unique name keeps its settings apart from every other
    // TDMBase.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_connectionName);
    const auto [host, port] = SplitServerName(options->ServerName);
    db.setHostName(host);
    db.setPort(port);
    db.setUserName(options->UserName);
    db.setPassword(options->Password);
    db.setDatabaseName(options->DataBaseName);
    db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=15"));
    // Decimal columns (money) arrive as exact text, never through a binary double.
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // A failed open leaves the error text in LastError and returns without throwing.
    if (!db.open()) {
        LastError = db.lastError().text();
        LogMessage(kSender, LastError);
        return;
    }
    // Sets up the fresh session in three steps. Its id is kept for SessionID(), the table-name
    // rule is checked, and NO_BACKSLASH_ESCAPES is added to the existing sql_mode. NULLIF turns an
    // empty mode into NULL, which CONCAT_WS skips, so '' becomes 'NO_BACKSLASH_ESCAPES' with no
    // leading comma.
    try {
        // The statements name tables in both cases; only a server that compares
        // table names without regard to case runs them all.
        QSqlQuery session = OpenQuery(QStringLiteral("SELECT @@lower_case_table_names, CONNECTION_ID()"));
        session.next();
        StateOf(*this).sessionID = session.value(1).toLongLong();
        if (session.value(0).toInt() != 1)
            throw EDatabaseError(QStringLiteral("Сървърът на базата данни трябва да работи с lower_case_table_names=1: "
                                                "имената на таблиците се сравняват без оглед на малки и главни букви."));
        // Apostrophes are doubled in literals; a backslash must stay an ordinary character.
        // Every transaction of the session reads what others committed.
        ExecSQL(QStringLiteral("SET SESSION sql_mode = CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''), "
                               "'NO_BACKSLASH_ESCAPES'), SESSION tx_isolation = 'READ-COMMITTED'"));
    } catch (const EKCentralError &e) {
        // A setup failure closes the connection, so Connected() turns false and the message stays
        // in LastError.
        LastError = e.message();
        LogMessage(kSender, LastError);
        db.close();
    }
}

QString TDMBase::ConnectionErrorMessage() const
{
    // Returns LastError followed by ConnectionHint's description of what was tried.
    return QStringLiteral("Грешка при свързването с БД!") + QStringLiteral("\r\n") + LastError + QStringLiteral("\r\n") +
           ConnectionHint(Con());
}

bool TDMBase::Connected() const
{
    // Passing false looks the connection up without trying to open it again.
    return QSqlDatabase::database(m_connectionName, false).isOpen();
}

QSqlDatabase TDMBase::Con() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

void TDMBase::RequireConnection(const QString &statement) const
{
    if (!Connected())
        throw EDatabaseError(QStringLiteral("Няма връзка с базата данни."), statement);
    // Once this is set, every statement is refused until the outermost unit ends, so nothing runs
    // outside the lost transaction.
    if (StateOf(*this).unitBroken)
        throw EDatabaseError(QStringLiteral("Транзакцията беше прекъсната от сървъра на базата данни: нищо от "
                                            "започнатото не е записано."),
                             statement);
}

void TDMBase::RaiseError(const QSqlError &error, const QString &statement) const
{
    throw EDatabaseError(error.text(), statement);
}

QSqlQuery TDMBase::CreateQuery(const QString &sql)
{
    // The queued writes go first, so they reach the server in order before this statement and any
    // failure of theirs surfaces here. Then the connection is checked and NoteStatement may forget
    // cached rows. The query is only prepared here; ExecQuery runs it.
    FlushPending();
    RequireConnection(sql);
    NoteStatement(*this, sql);
    QSqlQuery query(Con());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        RaiseError(query.lastError(), sql);
    return query;
}

void TDMBase::ExecQuery(QSqlQuery &query)
{
    FlushPending();
    // The connection check and NoteStatement already ran when CreateQuery prepared the query. The
    // insert ID and the hook follow only a statement that succeeded.
    if (!query.exec())
        RaiseError(query.lastError(), query.lastQuery());
    NoteInsertID(*this, query);
    if (StatementHook != nullptr)
        StatementHook(*this, query.lastQuery());
}

QSqlQuery TDMBase::OpenQuery(const QString &sql)
{
    FlushPending();
    RequireConnection(sql);
    NoteStatement(*this, sql);
    QSqlQuery query(Con());
    query.setForwardOnly(true);
    // Runs the text unprepared, in one step.
    if (!query.exec(sql))
        RaiseError(query.lastError(), sql);
    NoteInsertID(*this, query);
    if (StatementHook != nullptr)
        StatementHook(*this, sql);
    return query;
}

QSqlQuery TDMBase::CreateQueryFmt(const QString &format, const QVariantList &args)
{
    return CreateQuery(FormatPrintf(format, args));
}

QVariant TDMBase::GetValue(const QString &sql)
{
    QSqlQuery query = OpenQuery(sql);
    // Returns the first column of the first row; any further rows are ignored.
    if (query.next())
        return query.value(0);
    // No row: a null of the first column's type, which VarIsNull recognises.
    const QSqlRecord record = query.record();
    // A statement with no result columns gives a null QString.
    const QMetaType type = record.isEmpty() ? QMetaType(QMetaType::QString) : record.field(0).metaType();
    return QVariant(type.isValid() ? type : QMetaType(QMetaType::QString));
}

bool TDMBase::ExecSQL(const QString &sql)
{
    // Always returns true, because a failure throws instead.
    OpenQuery(sql);
    return true;
}

bool TDMBase::HasRecords(const QString &sql)
{
    return OpenQuery(sql).next();
}

bool TDMBase::HasRecordsFmt(const QString &format, const QVariantList &args)
{
    QSqlQuery query = CreateQueryFmt(format, args);
    ExecQuery(query);
    return query.next();
}

qint64 TDMBase::GetLastInsertID()
{
    // The insert just run gave its new ID with its answer; otherwise the server is asked.
    FlushPending();
    // Every statement overwrites insertID, so this call must directly follow the insert. A value
    // of 0 means the last answer carried no ID, and the code falls back to last_insert_id().
    if (const qint64 id = StateOf(*this).insertID; id > 0)
        return id;
    return GetValue(QStringLiteral("SELECT last_insert_id() as last_id;")).toLongLong();
}

bool TDMBase::TableExists(const QString &name)
{
    FlushPending();
    RequireConnection();
    // Names are compared without regard to case, as the server is required to do
    // (lower_case_table_names=1).
    const QStringList tables = Con().tables(QSql::Tables);
    return std::any_of(tables.begin(), tables.end(),
                       [&](const QString &table) { return table.compare(name, Qt::CaseInsensitive) == 0; });
}

std::unique_ptr<QSqlTableModel> TDMBase::CreateTableDataSet(const QString &name)
{
    FlushPending();
    RequireConnection(name);
    // The model has no parent, so the caller owns it through the returned pointer.
    auto table = std::make_unique<QSqlTableModel>(nullptr, Con());
    table->setTable(name);
    return table;
}

bool TDMBase::StoredProcExists(const QString &name)
{
    // The name is upper-cased and its apostrophes doubled before it fills %s, and it is matched
    // against mysql.proc's upper-cased names.
    return HasRecordsFmt(QStringLiteral("select name from mysql.proc where (upper(name) = '%s')"),
                         {QString(name.toUpper()).replace(QLatin1Char('\''), QStringLiteral("''"))});
}

TFieldType TDMBase::ParamTypeForValue(const QString &paramName, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString: return TFieldType::ftString;
    case QMetaType::SChar:
    case QMetaType::Char: return TFieldType::ftSmallint;
    case QMetaType::Int: return TFieldType::ftInteger;
    case QMetaType::LongLong: return TFieldType::ftLargeint;
    case QMetaType::QDateTime:
    case QMetaType::QDate: return TFieldType::ftDateTime;
    case QMetaType::Double:
        // A double is taken as a day count only when the parameter's name contains DATE or TIME,
        // in any case. For example, DOC_DATE with 45000.5 becomes ftDateTime, while PRICE with
        // 12.5 stays ftFloat.
        return paramName.contains(QLatin1String("DATE"), Qt::CaseInsensitive)
                       || paramName.contains(QLatin1String("TIME"), Qt::CaseInsensitive)
                   ? TFieldType::ftDateTime
                   : TFieldType::ftFloat;
    default: return TFieldType::ftVariant;
    }
}

QVariant TDMBase::CallStoredProc(const QString &name, const QStringList &paramNames, const QVariantList &values,
                                 bool ignoreErrors)
{
    CheckParallelArrays(paramNames.size(), paramNames.size(), values.size());
    FlushPending();
    NoteStatement(*this, name);
    QStringList placeholders;
    QStringList variables;
    for (const QString &param : paramNames) {
        placeholders << QLatin1Char(':') + param;
        variables << QStringLiteral("@") + param;
    }
    // The call as written with placeholders, used only for the log.
    const QString callText = QStringLiteral("call %1(%2)").arg(name, placeholders.join(QStringLiteral(",\r\n")));
    LogMessage(kSender, callText);

    // A prepared CALL answers no rows through this driver: the values travel as
    // bound session variables and the call itself runs unprepared.
    if (!paramNames.isEmpty()) {
        QStringList assignments;
        for (qsizetype i = 0; i < paramNames.size(); ++i)
            assignments << variables.at(i) + QStringLiteral(" = ") + placeholders.at(i);
        QSqlQuery set = CreateQuery(QStringLiteral("SET ") + assignments.join(QStringLiteral(", ")));
        for (qsizetype i = 0; i < paramNames.size(); ++i) {
            // The ftVariant line is always logged, and the detected type follows when there is
            // one.
            LogMessage(kSender, paramNames.at(i) + QStringLiteral(" = ftVariant"));
            const TFieldType type = ParamTypeForValue(paramNames.at(i), values.at(i));
            if (type != TFieldType::ftVariant)
                LogMessage(kSender, paramNames.at(i) + QStringLiteral(" = ") + FieldTypeName(type));
            SetParam(set, paramNames.at(i), values.at(i), type);
        }
        ExecQuery(set);
    }

    const QString sql = QStringLiteral("call %1(%2)").arg(name, variables.join(QStringLiteral(",\r\n")));
    LogMessage(kSender, QStringLiteral("BEFORE OPEN qryCallStoredProcedure"));
    QSqlQuery query(Con());
    query.setForwardOnly(true);
    // The connection is tested first so nothing is sent on a closed one. With ignoreErrors a
    // failure is passed over, but only a call without parameters then returns normally; with
    // parameters, the result check below still raises.
    const bool opened = Connected() && query.exec(sql);
    if (!opened && !ignoreErrors) {
        // A lost connection or broken unit is reported with its own message before the driver's
        // error is.
        RequireConnection(sql);
        RaiseError(query.lastError(), sql);
    }
    LogMessage(kSender, QStringLiteral("AFTER OPEN qryCallStoredProcedure"));
    // Without parameters, an empty QVariant is returned and no result row is read.
    if (paramNames.isEmpty())
        return {};

    LogMessage(kSender, QStringLiteral("BEFORE FIELDBYNAME"));
    if (!opened || !query.next())
        throw EDatabaseError(QStringLiteral("Процедурата %1 не върна резултат.").arg(name), sql);
    QVariantList result;
    const QSqlRecord record = query.record();
    // Each parameter's value is read from the column of the same name in the first row, so the
    // procedure must answer with a row naming every parameter. The result is a QVariantList
    // wrapped in the returned QVariant.
    for (const QString &param : paramNames) {
        const int index = record.indexOf(param);
        if (index < 0)
            throw EDatabaseError(QStringLiteral("Процедурата %1 не върна поле %2.").arg(name, param), sql);
        result << query.value(index);
    }
    LogMessage(kSender, QStringLiteral("AFTER FIELDBYNAME"));
    // Drain the call's status result so the connection is free for the next statement.
    while (query.nextResult()) {}
    return result;
}

void TDMBase::StartTransaction()
{
    // A step that is still open is committed first, so steps never nest.
    if (m_inTransaction)
        CommitTransaction();
    if (UnitDepth(*this) > 0) {
        // The savepoint waits with the writes before it. One of them that
        // fails may then surface inside the step: the step takes back nothing
        // (its savepoint was never set) and the error goes on to the unit,
        // which every unit of a file rolls back.
        StateOf(*this).stepSavepointSet = false;
        // Inside a unit no server round trip is made: the savepoint is queued with the pending
        // writes, for example "SAVEPOINT kc_step_1" at depth 1.
        QueueSQL(StepSavepoint("SAVEPOINT", UnitDepth(*this)));
        m_inTransaction = true;
        return;
    }
    QSqlDatabase db = Con();
    RequireConnection(QStringLiteral("START TRANSACTION"));
    if (!db.transaction())
        RaiseError(db.lastError(), QStringLiteral("START TRANSACTION"));
    m_inTransaction = true;
}

void TDMBase::CommitTransaction()
{
    // Without an open step this is a no-op, so a second commit costs nothing.
    if (!m_inTransaction)
        return;
    if (UnitDepth(*this) > 0) {
        // The step's writes may still wait: a failure surfaces by the end of
        // the unit at the latest, which then rolls back. Its savepoint is not
        // released: nothing rolls back to it again, and the next step's
        // savepoint of the same name replaces it.
        m_inTransaction = false;
        return;
    }
    FlushPending(); // still open: a failure leaves the caller's rollback to it
    m_inTransaction = false;
    // Units that ran inside this transaction left their scripts to it.
    TConnectionState &state = StateOf(*this);
    ForgetKnownRows(*this);
    // The files are taken out of the state before the commit. They are then made durable, except
    // in a dry run, so they are on disk before the changes they belong to are committed.
    const QStringList files = std::exchange(state.unitFiles, {});
    state.unitRequests.clear();
    if (!IsDryRun())
        SyncFiles(files);
    QSqlDatabase db = Con();
    // A failed commit throws after the file list has been cleared and m_inTransaction set to
    // false.
    if (!db.commit())
        RaiseError(db.lastError(), QStringLiteral("COMMIT"));
}

void TDMBase::RollbackTransaction()
{
    if (!m_inTransaction)
        return;
    // m_inTransaction is cleared first, so a throwing rollback still leaves no step open. The
    // known rows are forgotten in both branches.
    m_inTransaction = false;
    ForgetKnownRows(*this);
    if (UnitDepth(*this) > 0) {
        // The step's savepoint may still wait with what followed it; a write
        // of it that fails is reported after the step is taken back.
        std::exception_ptr failedWrite;
        try {
            // The flush error is held back so that the step is taken back first.
            FlushPending();
        } catch (...) {
            failedWrite = std::current_exception();
        }
        // Only a savepoint that reached the server can be rolled back to; otherwise the step has
        // nothing on the server to undo.
        if (StateOf(*this).stepSavepointSet) {
            try {
                ExecSQL(StepSavepoint("ROLLBACK TO SAVEPOINT", UnitDepth(*this)));
            } catch (...) {
                // The server transaction may be gone, so further statements are refused and
                // nothing gets committed statement by statement.
                StateOf(*this).unitBroken = true;
                throw;
            }
        }
        // If the rollback itself threw, its error is the one raised and the flush error is
        // dropped.
        if (failedWrite)
            std::rethrow_exception(failedWrite);
        return;
    }
    TConnectionState &state = StateOf(*this);
    // Outside a unit, the queued statements are dropped unsent, the script files written in the
    // transaction are deleted, and the noted requests are cleared before the server rollback.
    state.DropPending();
    for (const QString &fileName : std::exchange(state.unitFiles, {}))
        QFile::remove(fileName);
    state.unitRequests.clear();
    QSqlDatabase db = Con();
    if (!db.rollback())
        RaiseError(db.lastError(), QStringLiteral("ROLLBACK"));
}

void TDMBase::SetParam(QSqlQuery &query, const QString &name, const QVariant &value, TFieldType type)
{
    // A null is bound with the type of its field kind, so the driver still knows the column type;
    // for example, a null ftInteger is a null int.
    auto typedNull = [](QMetaType::Type t) { return QVariant(QMetaType(t)); };
    QVariant bound;
    switch (type) {
    case TFieldType::ftString:
        bound = value.isNull() ? typedNull(QMetaType::QString) : QVariant(value.toString());
        break;
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
        // Both small and plain integers go through IntegerOf and are bound as int. Non-numeric
        // text raises EConvertError.
        bound = value.isNull() ? typedNull(QMetaType::Int) : QVariant(int(IntegerOf(value)));
        break;
    case TFieldType::ftLargeint:
        bound = value.isNull() ? typedNull(QMetaType::LongLong) : QVariant(IntegerOf(value));
        break;
    case TFieldType::ftBoolean:
        // Booleans travel as 1 or 0.
        bound = value.isNull() ? typedNull(QMetaType::Int) : QVariant(value.toBool() ? 1 : 0);
        break;
    case TFieldType::ftFloat:
        bound = value.isNull() ? typedNull(QMetaType::Double) : QVariant(value.toDouble());
        break;
    // Text is passed unchanged. Any other value is written with four decimals in the C locale, so
    // 12.5 becomes "12.5000".
    case TFieldType::ftCurrency:
        // Money travels as exact decimal text, never through a binary double.
        if (value.isNull())
            bound = typedNull(QMetaType::QString);
        else if (value.typeId() == QMetaType::QString)
            bound = value;
        else
            bound = QLocale::c().toString(value.toDouble(), 'f', 4);
        break;
    case TFieldType::ftDate:
        // The value goes through DateOf, so a day count, a date-time or ISO text all bind as a
        // date.
        bound = value.isNull() ? typedNull(QMetaType::QDate) : QVariant(DateOf(value));
        break;
    // A double is converted from a day count by DateTimeFromDays; anything else goes through
    // toDateTime.
    case TFieldType::ftDateTime:
        if (value.isNull())
            bound = typedNull(QMetaType::QDateTime);
        else if (value.typeId() == QMetaType::Double)
            bound = DateTimeFromDays(value.toDouble());
        else
            bound = value.toDateTime();
        break;
    case TFieldType::ftUnknown:
    case TFieldType::ftVariant:
        bound = value;
        break;
    }
    // "ID" and ":ID" bind the same placeholder.
    query.bindValue(name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name, bound);
}

void TDMBase::SetParams(QSqlQuery &query, const QStringList &names, const QList<TFieldType> &types,
                        const QVariantList &values)
{
    CheckParallelArrays(names.size(), types.size(), values.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        SetParam(query, names.at(i), values.at(i), types.at(i));
}

void TDMBase::SetDateTimeParam(QSqlQuery &query, const QString &name, const QDateTime &dateTime)
{
    // Bound as text, not as a QDateTime, in the fixed C-locale form yyyy-MM-dd hh:mm:ss.
    SetParam(query, name, QLocale::c().toString(dateTime, QStringLiteral("yyyy-MM-dd hh:mm:ss")), TFieldType::ftString);
}

QString TDMBase::SQLLiteral(TFieldType type, const QVariant &value, bool centralForm)
{
    // Field kinds without their own case, such as ftSmallint, ftLargeint and ftCurrency, fall
    // through to the quoted text form.
    switch (type) {
    case TFieldType::ftString: return Quoted(value.toString());
    case TFieldType::ftInteger: return QString::number(IntegerOf(value));
    // Only a text beginning with a capital T counts as true: "T" and "True" give 'T', while "t" or
    // "yes" give 'F'.
    case TFieldType::ftBoolean: {
        // A Boolean value by its truth; a text by its first letter ("T", "True").
        const bool isTrue = value.typeId() == QMetaType::Bool ? value.toBool()
                                                              : value.toString().startsWith(QLatin1Char('T'));
        return isTrue ? QStringLiteral("'T'") : QStringLiteral("'F'");
    }
    case TFieldType::ftFloat: return FloatToSQL(value.toDouble());
    case TFieldType::ftDate:
    case TFieldType::ftDateTime:
        // A date-time keeps only its date. centralForm writes yyyy-MM-dd; otherwise the form is
        // dd.MM.yyyy.
        return Quoted(QLocale::c().toString(DateOf(value), centralForm ? QStringLiteral("yyyy-MM-dd")
                                                                       : QStringLiteral("dd.MM.yyyy")));
    default: return Quoted(value.toString());
    }
}

// Scans the text once, replacing each colon followed by a known name with that value's literal. A
// colon followed by no known name is copied as it is, wherever it stands, including inside quotes.
QString TDMBase::BuildLiteralSQL(const QString &sql, const QStringList &names, const QList<TFieldType> &types,
                                 const QVariantList &values, bool centralForm)
{
    CheckParallelArrays(names.size(), types.size(), values.size());
    QString result;
    // Reserves room for the text plus about 16 characters per value.
    result.reserve(sql.size() + 16 * names.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char(':')) {
            const QStringView rest = QStringView(sql).mid(i + 1);
            qsizetype match = -1;
            // The first listed name that begins the rest wins, case-insensitively. With names ID
            // then IDX, ":IDX" becomes the ID literal followed by X.
            for (qsizetype n = 0; n < names.size() && match < 0; ++n)
                if (!names.at(n).isEmpty() && rest.startsWith(names.at(n), Qt::CaseInsensitive))
                    match = n;
            if (match >= 0) {
                result += SQLLiteral(types.at(match), values.at(match), centralForm);
                // Skips the colon plus the matched name's length, for example 3 characters for
                // :ID.
                i += 1 + names.at(match).size();
                continue;
            }
        }
        result += c;
        ++i;
    }
    return result;
}
