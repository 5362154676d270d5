#pragma once

#include "ConnectionUnits.h"

class TDMBase;

// One unit of `db` (ConnectionUnits.h) for the life of the object: Commit
// commits it, leaving the scope without Commit (an error passing) rolls it
// back with the script files written in it.
class TWholeTransaction
{
public:
    explicit TWholeTransaction(TDMBase &db) : m_db(db) { BeginUnit(m_db); }
    ~TWholeTransaction()
    {
        if (!m_ended)
            RollbackUnit(m_db);
    }
    TWholeTransaction(const TWholeTransaction &) = delete;
    TWholeTransaction &operator=(const TWholeTransaction &) = delete;

    // A unit whose last writes fail as it commits is still open: it is
    // rolled back when the scope is left.
    void Commit()
    {
        CommitUnit(m_db);
        m_ended = true;
    }

private:
    TDMBase &m_db;
    bool m_ended = false;
};
