#pragma once

#include <QString>
#include <QtGlobal>

class TDMBase;

// Units of a connection (DMBaseUnits.cpp): what belongs together is written
// whole or not at all: a list file, a history container, one request with
// the live rows of its new object, its status rows, copies and script files.
// The outermost unit is the server transaction; a unit inside it is a
// savepoint. The objects' own transactions (TDMBase::StartTransaction) are
// savepoints of the unit they run in. Use TWholeTransaction.
//
// Committing the outermost unit first makes the script files written in it
// (AddUnitFile) durable, then commits. When the commit's answer does not
// come, a new connection looks whether a request of the unit is in the
// database: the files are removed only when it certainly is not, and the
// raised EDatabaseError says what became of the changes. Rolling a unit back
// removes the files written in it.

// A unit begun while an object's transaction is open commits that first:
// transactions never nest.
void BeginUnit(TDMBase &db);
void CommitUnit(TDMBase &db);
// Never throws: a rollback the server cannot make is logged (the server
// drops the transaction of a lost connection anyway).
void RollbackUnit(TDMBase &db);
int UnitDepth(const TDMBase &db);
// A script file written in the open unit.
void AddUnitFile(TDMBase &db, const QString &fileName);
// A request row written in the open unit: a committed unit is recognised by it.
void NoteUnitRequest(TDMBase &db, qint32 requestID);

// The server's id of the connection's session.
qint64 SessionID(const TDMBase &db);

// Test hook, null in the program: called after every statement the server
// answered, and with "COMMIT" after the outermost unit's commit. A hook may
// cut the connection; one that throws stands for an answer that never came.
extern void (*StatementHook)(TDMBase &db, const QString &statement);
