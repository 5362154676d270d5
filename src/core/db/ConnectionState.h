#pragma once

#include <QList>
#include <QStringList>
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
};

// The state of `db`, made on first use; a connection uses its own from one thread.
TConnectionState &StateOf(const TDMBase &db);
// Drops the state of a connection that closes.
void ForgetState(const TDMBase &db);
