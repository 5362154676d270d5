#pragma once

#include <memory>

class TDMBase;
class TOptions;

// The connection of an operation that works beside the run's connection
// `runDb` on a connection of its own (a supplier's request copy, the delete
// from the central tables), with a transaction of its own.
//
// While `runDb` is inside a unit (a list file, a request, a dry run:
// ConnectionUnits.h) it is `runDb` itself: a second connection would
// neither see the unit's uncommitted rows nor be committed or rolled back
// with them, and could wait on the unit's locks. Its own transaction is then
// a savepoint of its own inside the unit, apart from the savepoint that
// stands for the transaction of `runDb`'s business objects.
class TSideConnection
{
public:
    // A new connection that cannot connect raises EDatabaseError.
    TSideConnection(TDMBase &runDb, const TOptions &options);
    ~TSideConnection();
    TSideConnection(const TSideConnection &) = delete;
    TSideConnection &operator=(const TSideConnection &) = delete;

    TDMBase &Db() const { return *m_db; }

    void StartTransaction();
    void CommitTransaction();
    void RollbackTransaction();

private:
    std::unique_ptr<TDMBase> m_own;
    TDMBase *m_db;
    bool m_inSavepoint = false;
};
