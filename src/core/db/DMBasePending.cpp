// Writes that wait for the next round trip, and rows already found in the
// open transaction. Over a network every statement costs a round trip; a
// new article with its request, copy and measures is a dozen writes, and the
// first load of a drug list writes thousands of articles.
#include "ConnectionState.h"
#include "ConnectionUnits.h"
#include "DMBase.h"

#include <QCoreApplication>
#include <QSqlError>

namespace {

// Statements in one round trip at most; a list of small inserts rarely waits
// for this many between two reads.
constexpr qsizetype kMaxPending = 200;

// Whether `sql` can only add rows or mark the transaction: everything else
// may change or remove a row a cached lookup found.
bool KeepsKnownRows(const QString &sql)
{
    const QStringView head = QStringView(sql).trimmed();
    for (const QLatin1String word : {QLatin1String("INSERT"), QLatin1String("SAVEPOINT"), QLatin1String("RELEASE"),
                                     QLatin1String("SELECT")})
        if (head.startsWith(word, Qt::CaseInsensitive))
            return true;
    return false;
}

bool IsSavepointBookkeeping(const QString &sql)
{
    return sql.startsWith(QLatin1String("SAVEPOINT ")) || sql.startsWith(QLatin1String("RELEASE SAVEPOINT "));
}

// The statement as one piece of a multi-statement text: no separator of its
// own at the end (the pieces are joined with a line break before each
// separator, so that a trailing "--" comment cannot swallow it).
QString Piece(const QString &sql)
{
    QStringView text = QStringView(sql).trimmed();
    while (text.endsWith(QLatin1Char(';')))
        text = text.chopped(1).trimmed();
    return text.toString();
}

} // namespace

void NoteStatement(const TDMBase &db, const QString &sql)
{
    if (!KeepsKnownRows(sql))
        StateOf(db).knownRows.clear();
}

void ForgetKnownRows(const TDMBase &db)
{
    StateOf(db).knownRows.clear();
}

void FlushQueuedWrites(TDMBase &db)
{
    if (StateOf(db).pendingWrites > 0)
        db.FlushPending();
}

QVariant KnownRow(TDMBase &db, const QString &key, const std::function<QVariant()> &ask)
{
    TConnectionState &state = StateOf(db);
    const bool inTransaction = db.InTransaction() || !state.units.isEmpty();
    if (inTransaction) {
        const auto known = state.knownRows.constFind(key);
        if (known != state.knownRows.cend())
            return *known;
    }
    const QVariant value = ask();
    if (inTransaction && !value.isNull())
        state.knownRows.insert(key, value);
    return value;
}

QVariant TDMBase::GetKnownRow(const QString &sql)
{
    return KnownRow(*this, sql, [&] {
        QSqlQuery query = OpenQuery(sql);
        return query.next() ? query.value(0) : QVariant();
    });
}

void TDMBase::QueueSQL(const QString &sql)
{
    TConnectionState &state = StateOf(*this);
    if (state.units.isEmpty()) {
        ExecSQL(sql);
        return;
    }
    RequireConnection(sql);
    NoteStatement(*this, sql);
    state.pending << sql;
    if (!IsSavepointBookkeeping(sql))
        ++state.pendingWrites;
    if (state.pending.size() >= kMaxPending)
        FlushPending();
}

void TDMBase::FlushPending()
{
    TConnectionState &state = StateOf(*this);
    if (state.pending.isEmpty())
        return;
    const QStringList statements = std::exchange(state.pending, {});
    state.pendingWrites = 0;
    RequireConnection(statements.first());
    QStringList pieces;
    pieces.reserve(statements.size());
    for (const QString &sql : statements)
        pieces << Piece(sql);
    QSqlQuery query(Con());
    query.setForwardOnly(true);
    // The server stops at the first statement that fails; the ones before it
    // are done, as they would be one by one.
    if (!query.exec(pieces.join(QStringLiteral("\n;\n"))))
        RaiseError(query.lastError(), statements.first());
    const auto done = [&](const QString &sql) {
        if (sql.startsWith(QLatin1String("SAVEPOINT kc_step_")))
            state.stepSavepointSet = true;
        if (StatementHook != nullptr)
            StatementHook(*this, sql);
    };
    done(statements.first());
    for (qsizetype i = 1; i < statements.size(); ++i) {
        if (!query.nextResult()) {
            const QSqlError error = query.lastError();
            // Worded as the failure of a statement sent alone.
            RaiseError(error.type() == QSqlError::NoError
                           ? QSqlError(QCoreApplication::translate("QMYSQLResult", "Unable to execute query"),
                                       QStringLiteral("Сървърът не отговори на всички изпратени заявки."),
                                       QSqlError::StatementError)
                           : QSqlError(QCoreApplication::translate("QMYSQLResult", "Unable to execute query"),
                                       error.databaseText(), error.type(), error.nativeErrorCode()),
                       statements.at(i));
        }
        done(statements.at(i));
    }
    const QVariant id = query.lastInsertId();
    state.insertID = id.isValid() ? id.toLongLong() : 0;
    while (query.nextResult()) {}
}
