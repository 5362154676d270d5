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

    void Commit()
    {
        m_ended = true;
        CommitUnit(m_db);
    }

private:
    TDMBase &m_db;
    bool m_ended = false;
};
