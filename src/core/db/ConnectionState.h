#pragma once

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <QtGlobal>

class TDMBase;

// What the database layer keeps of one connection beside TDMBase: its
// session, the new ID of its last insert and its units (ConnectionUnits.h).
// Internal to src/core/db.
struct TConnectionState
{
    struct TUnitLevel
    {
        qsizetype firstFile = 0;
        qsizetype firstRequest = 0;
        // Begun inside a transaction the caller opened (TDMBase::StartTransaction):
        // a savepoint of it, and the caller's transaction stays open after it.
        bool inCallersTransaction = false;
    };

    qint64 sessionID = 0;
    // The new ID the last statement answered with, 0 when it gave none.
    qint64 insertID = 0;
    QList<TUnitLevel> units;
    QStringList unitFiles;
    QList<qint32> unitRequests;
    // A savepoint could not be rolled back: the server transaction may be
    // gone, and what followed would commit statement by statement. Every
    // statement is refused until the outermost unit ends.
    bool unitBroken = false;
    // Writes of the open unit waiting to go to the server in one round trip
    // (TDMBase::QueueSQL), in their order.
    QStringList pending;
    // How many of them are more than savepoint bookkeeping.
    qsizetype pendingWrites = 0;
    // The savepoint of the open step (TDMBase::StartTransaction) reached the
    // server; while it waits, or when statements before it failed, the step
    // has nothing on the server to take back.
    bool stepSavepointSet = false;
    // The queued statements will never run: their transaction is gone.
    void DropPending()
    {
        pending.clear();
        pendingWrites = 0;
    }
    // Rows found by the cached lookups of the open transaction (the query's
    // text and its first column): forgotten at every rollback, at the end of
    // the transaction and at any statement that may change or remove rows.
    QHash<QString, QVariant> knownRows;
};

// The state of `db`, made on first use; a connection uses its own from one thread.
TConnectionState &StateOf(const TDMBase &db);
// Drops the state of a connection that closes.
void ForgetState(const TDMBase &db);

// Cached lookups (DMBasePending.cpp): `sql` about to run forgets the rows
// found so far unless it only adds rows; ForgetKnownRows forgets them all.
void NoteStatement(const TDMBase &db, const QString &sql);
void ForgetKnownRows(const TDMBase &db);
// Sends the queued statements when one of them writes: a write's error then
// fails the step or unit it was written in. Savepoint bookkeeping alone waits.
void FlushQueuedWrites(TDMBase &db);
// The value `ask` gave for `key` earlier in the open transaction, else asks.
QVariant KnownRow(TDMBase &db, const QString &key, const std::function<QVariant()> &ask);
