// Units of a connection: what belongs together is written whole or not at
// all. The outermost unit is the server transaction, every unit inside it a
// savepoint of its own; the objects' transactions are savepoints of the unit
// they run in (DMBase.cpp).
#include "ConnectionUnits.h"

#include "ConnectionState.h"
#include "DMBase.h"
#include "foundation/DeferredSync.h"
#include "foundation/Errors.h"
#include "foundation/ServicesData.h"

#include <QFile>
#include <QMutex>
#include <QSqlError>

#include <unordered_map>

namespace {

const QString kSender = QStringLiteral("TDMBase");

QString UnitSavepoint(const char *command, qsizetype depth)
{
    return QStringLiteral("%1 kc_unit_%2").arg(QLatin1String(command)).arg(depth);
}

void RemoveFiles(const QStringList &fileNames)
{
    for (const QString &fileName : fileNames)
        if (QFile::exists(fileName) && !QFile::remove(fileName))
            LogMessage(kSender, QStringLiteral("Грешка при изтриване на файла ") + fileName);
}

QMutex g_statesLock;
std::unordered_map<const TDMBase *, TConnectionState> g_states;

enum class TCommitOutcome { Committed, NotCommitted, Unknown };

// Whether request `requestID` is in the database, seen from a new connection
// after the session of `db` is ended.
TCommitOutcome LookForRequest(TDMBase &db, qint32 requestID)
{
    TCommitOutcome outcome = TCommitOutcome::Unknown;
    const QString name = db.Con().connectionName() + QStringLiteral("-look");
    {
        QSqlDatabase look = QSqlDatabase::cloneDatabase(db.Con().connectionName(), name);
        if (look.open()) {
            QSqlQuery query(look);
            // The cut session may still hold the transaction: once it is
            // ended, the transaction is either committed or rolled back, and
            // the locking read below waits for whichever it is.
            const qint64 session = SessionID(db);
            if (session > 0 && !query.exec(QStringLiteral("KILL %1").arg(session)))
                LogMessage(kSender, QStringLiteral("KILL: ") + query.lastError().text());
            if (query.exec(QStringLiteral("SELECT COUNT(*) FROM ACTION_REQUEST WHERE ID = %1 LOCK IN SHARE MODE")
                               .arg(requestID))
                && query.next())
                outcome = query.value(0).toInt() > 0 ? TCommitOutcome::Committed : TCommitOutcome::NotCommitted;
            else
                LogMessage(kSender, query.lastError().text());
        } else {
            LogMessage(kSender, look.lastError().text());
        }
        look.close();
    }
    QSqlDatabase::removeDatabase(name);
    return outcome;
}

// The commit of the outermost unit got no answer (`error`): says what became
// of it, and removes the unit's files only when it is certainly not committed.
[[noreturn]] void ResolveLostCommit(TDMBase &db, const QStringList &files, const QList<qint32> &requests,
                                    const QString &error)
{
    LogMessage(kSender, QStringLiteral("COMMIT: ") + error);
    const TCommitOutcome outcome = requests.isEmpty() ? TCommitOutcome::Unknown : LookForRequest(db, requests.first());
    switch (outcome) {
    case TCommitOutcome::Committed:
        throw EDatabaseError(QStringLiteral("Връзката с базата данни прекъсна при потвърждаването на промените, "
                                            "но те са записани (заявка № %1 е в базата данни): %2")
                                 .arg(requests.first())
                                 .arg(error),
                             QStringLiteral("COMMIT"));
    case TCommitOutcome::NotCommitted:
        RemoveFiles(files);
        throw EDatabaseError(QStringLiteral("Промените не са записани в базата данни: %1").arg(error),
                             QStringLiteral("COMMIT"));
    case TCommitOutcome::Unknown:
        break;
    }
    QString message = QStringLiteral("Връзката с базата данни прекъсна при потвърждаването на промените и не може "
                                     "да се провери дали те са записани: %1")
                          .arg(error);
    if (!requests.isEmpty())
        message += QStringLiteral("\r\nПроверете дали заявка № %1 е в таблицата ACTION_REQUEST, преди да "
                                  "приложите същото отново.")
                       .arg(requests.first());
    if (!files.isEmpty())
        message += QStringLiteral("\r\nФайловете на скриптовете са запазени (ако заявката я няма, те могат да "
                                  "бъдат изтрити): ")
                   + files.join(QStringLiteral(", "));
    throw EDatabaseError(message, QStringLiteral("COMMIT"));
}

// Ends a unit begun inside the caller's transaction: the transaction is the
// caller's open one again (a step savepoint stands for it while the unit is
// still counted, then the unit goes).
void ReopenCallersTransaction(TDMBase &db, TConnectionState &state)
{
    db.StartTransaction();
    state.units.removeLast();
}

} // namespace

void (*StatementHook)(TDMBase &db, const QString &statement) = nullptr;

TConnectionState &StateOf(const TDMBase &db)
{
    const QMutexLocker locker(&g_statesLock);
    return g_states[&db]; // a node of its own: stays in place while other connections come and go
}

void ForgetState(const TDMBase &db)
{
    const QMutexLocker locker(&g_statesLock);
    g_states.erase(&db);
}

int UnitDepth(const TDMBase &db)
{
    return int(StateOf(db).units.size());
}

qint64 SessionID(const TDMBase &db)
{
    return StateOf(db).sessionID;
}

void BeginUnit(TDMBase &db)
{
    TConnectionState &state = StateOf(db);
    if (state.units.isEmpty() && db.InTransaction()) {
        // The caller's own transaction: the unit is a savepoint of it, and
        // the objects' steps inside the unit are savepoints of the unit. The
        // caller's commit or rollback decides (TDMBase::CommitTransaction).
        db.FlushPending();
        state.units.append({state.unitFiles.size(), state.unitRequests.size(), true});
        db.QueueSQL(UnitSavepoint("SAVEPOINT", 1));
        db.QueueSQL(QStringLiteral("SAVEPOINT kc_step_1"));
        db.CommitTransaction(); // the caller's transaction now stands as the unit
        return;
    }
    if (db.InTransaction())
        db.CommitTransaction(); // an object's step inside a unit: transactions never nest
    if (state.units.isEmpty()) {
        state.DropPending();
        ForgetKnownRows(db);
        QSqlDatabase connection = db.Con();
        if (!db.Connected() || !connection.transaction())
            throw EDatabaseError(db.Connected() ? connection.lastError().text()
                                                : QStringLiteral("Няма връзка с базата данни."),
                                 QStringLiteral("START TRANSACTION"));
    } else {
        FlushQueuedWrites(db); // what was written before the unit fails before it
        db.QueueSQL(UnitSavepoint("SAVEPOINT", state.units.size() + 1));
    }
    state.units.append({state.unitFiles.size(), state.unitRequests.size()});
}

void CommitUnit(TDMBase &db)
{
    TConnectionState &state = StateOf(db);
    KcAssert(!state.units.isEmpty(), QStringLiteral("Няма отворена транзакция за потвърждаване."));
    if (db.InTransaction())
        db.CommitTransaction(); // an object's step left open belongs to its unit
    const qsizetype depth = state.units.size();
    if (depth > 1 || state.units.last().inCallersTransaction)
        FlushQueuedWrites(db); // a failed write of the unit fails the unit
    // A unit's savepoint is not released (a statement saved): nothing rolls
    // back to it again, and the next unit of its depth replaces it.
    if (state.units.last().inCallersTransaction) {
        ReopenCallersTransaction(db, state);
        return; // the files wait for the caller's commit
    }
    if (depth > 1) {
        state.units.removeLast();
        return;
    }
    // The outermost unit: its scripts are on disk before anything refers to them.
    const QStringList files = std::exchange(state.unitFiles, {});
    const QList<qint32> requests = std::exchange(state.unitRequests, {});
    QSqlDatabase connection = db.Con();
    ForgetKnownRows(db);
    try {
        try {
            db.FlushPending();
        } catch (const EDatabaseError &e) {
            // The commit was never sent: nothing of the unit is in the database.
            throw EDatabaseError(QStringLiteral("Промените не са записани в базата данни: %1").arg(e.message()),
                                 e.statement());
        }
        state.units.removeLast();
        if (state.unitBroken)
            db.ExecSQL(QStringLiteral("COMMIT")); // refused: says why
        if (!db.IsDryRun())
            SyncFiles(files);
    } catch (...) {
        state.units.clear();
        state.DropPending();
        state.unitBroken = false;
        if (!connection.rollback())
            LogMessage(kSender, QStringLiteral("ROLLBACK: ") + connection.lastError().text());
        RemoveFiles(files); // never committed: nothing refers to them
        throw;
    }
    if (!connection.commit())
        ResolveLostCommit(db, files, requests, connection.lastError().text());
    if (StatementHook != nullptr) {
        try {
            StatementHook(db, QStringLiteral("COMMIT"));
        } catch (const std::exception &e) {
            ResolveLostCommit(db, files, requests, QString::fromUtf8(e.what()));
        }
    }
}

void RollbackUnit(TDMBase &db)
{
    TConnectionState &state = StateOf(db);
    if (state.units.isEmpty())
        return;
    const qsizetype depth = state.units.size();
    ForgetKnownRows(db);
    if (db.InTransaction()) {
        try {
            db.RollbackTransaction(); // the object's step, taken back with its unit anyway
        } catch (const std::exception &e) {
            LogMessage(kSender, QString::fromUtf8(e.what()));
        }
    }
    const TConnectionState::TUnitLevel level = state.units.last();
    // Rolled back for certain, on the server or with its connection: the
    // unit's files refer to nothing.
    RemoveFiles(state.unitFiles.mid(level.firstFile));
    state.unitFiles.resize(level.firstFile);
    state.unitRequests.resize(level.firstRequest);
    if (depth > 1 || level.inCallersTransaction) {
        try {
            db.FlushPending(); // the unit's savepoint may still wait with what followed it
        } catch (const std::exception &e) {
            LogMessage(kSender, QString::fromUtf8(e.what()));
        }
    } else {
        state.DropPending();
    }
    if (level.inCallersTransaction) {
        try {
            db.ExecSQL(UnitSavepoint("ROLLBACK TO SAVEPOINT", depth));
            ReopenCallersTransaction(db, state);
        } catch (const std::exception &e) {
            state.units.removeLast();
            LogMessage(kSender, QString::fromUtf8(e.what()));
        }
        return;
    }
    state.units.removeLast();
    if (depth > 1) {
        try {
            db.ExecSQL(UnitSavepoint("ROLLBACK TO SAVEPOINT", depth));
        } catch (const std::exception &e) {
            state.unitBroken = true;
            LogMessage(kSender, QString::fromUtf8(e.what()));
        }
        return;
    }
    state.unitBroken = false;
    QSqlDatabase connection = db.Con();
    if (connection.isOpen() && !connection.rollback())
        LogMessage(kSender, QStringLiteral("ROLLBACK: ") + connection.lastError().text());
}

void AddUnitFile(TDMBase &db, const QString &fileName)
{
    TConnectionState &state = StateOf(db);
    KcAssert(!state.units.isEmpty(), QStringLiteral("Файл на скрипт се записва извън транзакция."));
    state.unitFiles << fileName;
}

void NoteUnitRequest(TDMBase &db, qint32 requestID)
{
    TConnectionState &state = StateOf(db);
    if (!state.units.isEmpty())
        state.unitRequests << requestID;
}
