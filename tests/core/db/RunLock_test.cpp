#include "TestDatabase.h"
#include "db/RunLock.h"

#include <QThread>

#include <gtest/gtest.h>

#include <new>

#include <optional>

namespace {

class RunLockTest : public DatabaseTest
{};

} // namespace

// A second desk is a second connection: refused while the first holds the
// lock, let in once the lock is released or the holder's connection is gone.
TEST_F(RunLockTest, OneRunPerDatabaseAtATime)
{
    std::unique_ptr<TDMBase> otherDesk = database->Connect();
    std::optional<TRunLock> first;
    first.emplace(*db);
    try {
        TRunLock second(*otherDesk);
        ADD_FAILURE() << "a second run took the held lock";
    } catch (const ERunLockHeld &e) {
        EXPECT_EQ(e.message(), TRunLock::HeldMessage());
    }
    first.reset();
    { const TRunLock second(*otherDesk); }

    // A holder whose connection closes (a killed program) leaves the lock free:
    // the server lets it go when it sees the connection end.
    {
        std::unique_ptr<TDMBase> crashing = database->Connect();
        alignas(TRunLock) unsigned char storage[sizeof(TRunLock)];
        new (storage) TRunLock(*crashing); // never destroyed: nobody releases it
        crashing.reset();
    }
    bool taken = false;
    for (int attempt = 0; attempt < 100 && !taken; ++attempt) {
        try {
            const TRunLock again(*db);
            taken = true;
        } catch (const ERunLockHeld &) {
            QThread::msleep(50);
        }
    }
    EXPECT_TRUE(taken);
}

// Runs on two databases of one server never meet.
TEST_F(RunLockTest, OtherDatabasesAreNotLocked)
{
    TestDatabase otherDatabase;
    std::unique_ptr<TDMBase> other = otherDatabase.Connect();
    const TRunLock here(*db);
    EXPECT_NO_THROW(TRunLock there(*other));
}
