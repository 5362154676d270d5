#pragma once

#include <memory>

class TDMBase;
class TOptions;

// The connection of an operation that works beside the run's connection
// `runDb` on a connection of its own (a supplier's request copy, the delete
// from the central tables), with a transaction of its own.
//
// During a dry run of `runDb` it is `runDb` itself: a second connection
// would neither see the run's uncommitted rows nor be rolled back with them,
// and could wait on the run's locks. Its own transaction is then a savepoint
// of its own inside the run's outer transaction, apart from the savepoint
// that stands for the transaction of `runDb`'s business objects.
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
