#pragma once

#include "TestDatabase.h"

#include <memory>

// A database test with options on the test's database, for objects that take
// their configuration as a parameter.
class OptionsDatabaseTest : public DatabaseTest
{
protected:
    void TearDown() override
    {
        options.reset(); // writes its INI while the program folder is still there
        DatabaseTest::TearDown();
    }
    // Options on the test's database with the INI lines `extraIni`, in place of earlier ones.
    void UseOptions(const QString &extraIni = {})
    {
        options.reset();
        options = database->MakeOptions(extraIni);
    }

    std::unique_ptr<TOptions> options;
};
