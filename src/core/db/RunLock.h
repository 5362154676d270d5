#pragma once

#include "foundation/Errors.h"

class TDMBase;

// Another run holds the lock of the central database.
class ERunLockHeld : public EKCentralError
{
public:
    using EKCentralError::EKCentralError;
};

// One run at a time on one central database: a named server lock
// (GET_LOCK), held by the connection of the run for as long as the object
// lives. Two operators at two desks share the database, not the process, so
// the lock lives on the server; it goes when the connection closes, also
// after a crash. The name is made from the database name, so runs on other
// databases of the same server never meet.
class TRunLock
{
public:
    // Takes the lock at once, without waiting: a lock held by another
    // connection raises ERunLockHeld with the operator's message before
    // anything is changed.
    explicit TRunLock(TDMBase &db);
    // Releases the lock; never throws.
    ~TRunLock();
    TRunLock(const TRunLock &) = delete;
    TRunLock &operator=(const TRunLock &) = delete;

    // The message of a refused run.
    static QString HeldMessage();

private:
    TDMBase &m_db;
};
