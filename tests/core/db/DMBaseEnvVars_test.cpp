/*
 * Tests how TDMBase reads and writes the KZQ_ENV_VARS variables of the central office, the rows
 * with PHARM_ID 0, while the rows of pharmacies stay untouched. The fixture seeds rows with plain
 * SQL and reads them back through CentralRow and Rows, so each test can compare what GetEnvVar,
 * SetEnvVar and their date forms store against the table itself. Reading a missing variable stores
 * its default. Dates are kept as dd.MM.yyyy text. A second connection that reads the same missing
 * variable while the first holds its unit waits and then reads the row the first one stored.
 */
#include "TestDatabase.h"
#include "BulgarianLocale.h"
#include "QtPrinters.h"
#include "db/EnvVarNames.h"
#include "db/WholeTransaction.h"
#include "foundation/Errors.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

class EnvVarsTest : public DatabaseTest
{
protected:
    // The central row of `name` as "ID=VALUE", or "" when there is none.
    QString CentralRow(const QString &name)
    {
        QSqlQuery q = db->OpenQuery(
            QStringLiteral("select ID, VAR_VALUE from KZQ_ENV_VARS where PHARM_ID = 0 and VAR_NAME = '%1'").arg(name));
        // Joins ID and value with '=' so that one comparison checks both the chosen ID and the
        // stored text; it gives an empty string when no central row matches.
        return q.next() ? q.value(0).toString() + QLatin1Char('=') + q.value(1).toString() : QString();
    }
    int Rows() { return db->GetValue(QStringLiteral("select count(*) from KZQ_ENV_VARS")).toInt(); }
    void Insert(int id, const char *name, const char *value, int pharmacy)
    {
        // A null `value` writes SQL NULL; any other value is put between quotes as given.
        db->ExecSQL(QStringLiteral("insert into KZQ_ENV_VARS (ID, VAR_NAME, VAR_VALUE, PHARM_ID) values (%1, '%2', %3, %4)")
                        .arg(id)
                        .arg(QLatin1String(name), value ? QStringLiteral("'%1'").arg(QString::fromUtf8(value))
                                                        : QStringLiteral("NULL"))
                        .arg(pharmacy));
    }
};

} // namespace

TEST_F(EnvVarsTest, ReadingAMissingVariableStoresTheDefaultWithTheNextCentralId)
{
    Insert(7, "Other", "x", 0);
    Insert(50, "NZOKLastUpdateDrugs", "01.01.2020", 3); // pharmacy rows neither match nor count
    EXPECT_EQ(db->FindEnvVarID(EnvVar::NZOKLastUpdateDrugs), -1);

    EXPECT_EQ(db->GetEnvVar(EnvVar::NZOKLastUpdateDrugs, EnvVar::DefaultDate), QStringLiteral("01.06.2009"));
    // The new central ID is 8, one above the largest central ID 7; pharmacy row 50 is not counted.
    EXPECT_EQ(CentralRow(EnvVar::NZOKLastUpdateDrugs), QStringLiteral("8=01.06.2009"));
    EXPECT_EQ(db->FindEnvVarID(EnvVar::NZOKLastUpdateDrugs), 8);

    // The second reading finds the row: its value wins over another default.
    EXPECT_EQ(db->GetEnvVar(EnvVar::NZOKLastUpdateDrugs, QStringLiteral("02.02.2002")), QStringLiteral("01.06.2009"));
    // Three rows: "Other", the pharmacy's row and the one stored central row, so the second
    // reading added nothing.
    EXPECT_EQ(Rows(), 3);
}

TEST_F(EnvVarsTest, SetEnvVarUpdatesTheCentralRowOrInsertsIt)
{
    Insert(4, "TarnaHttpMFolderPath", "http://old/m", 0);
    // This row has the same ID 4 as the central row but belongs to pharmacy 2, so the update has
    // to pick its row by pharmacy and not by ID alone.
    Insert(4, "TarnaHttpMFolderPath", "http://pharmacy/m", 2);
    db->SetEnvVar(EnvVar::TarnaHttpMFolderPath, QStringLiteral("http://new/m"));
    EXPECT_EQ(CentralRow(EnvVar::TarnaHttpMFolderPath), QStringLiteral("4=http://new/m"));
    EXPECT_EQ(db->GetValue(QStringLiteral("select VAR_VALUE from KZQ_ENV_VARS where PHARM_ID = 2")).toString(),
              QStringLiteral("http://pharmacy/m"));

    // Texts travel as parameters: Cyrillic, apostrophes and backslashes stay as written.
    const QString value = QStringLiteral("Бележка: O'Neil \\ 5");
    db->SetEnvVar(QStringLiteral("Бележка"), value);
    // No row has this name yet, so SetEnvVar inserts one with ID 5, one above the largest central
    // ID 4.
    EXPECT_EQ(CentralRow(QStringLiteral("Бележка")), QStringLiteral("5=") + value);
    EXPECT_EQ(db->GetEnvVar(QStringLiteral("Бележка"), QString()), value);
}

TEST_F(EnvVarsTest, ANullValueReadsAsEmpty)
{
    Insert(1, "Empty", nullptr, 0);
    // A NULL value comes back empty instead of as the default, and no row is added, since Rows
    // stays 1.
    EXPECT_EQ(db->GetEnvVar(QStringLiteral("Empty"), QStringLiteral("default")), QString());
    EXPECT_EQ(Rows(), 1);
}

TEST_F(EnvVarsTest, DatesAreWrittenAndReadAsDDMMYYYYWhateverTheLocale)
{
    KC_USE_BULGARIAN_LOCALE(locale);
    const QDate june2009 = TDMBase::EnvTextToDate(EnvVar::DefaultDate);
    EXPECT_EQ(june2009, QDate(2009, 6, 1));
    EXPECT_EQ(db->GetEnvVarDate(EnvVar::NZOKLastUpdateDrugs, june2009), june2009);
    // On an empty table the stored default gets ID 1 and is written as 01.06.2009 even under the
    // Bulgarian locale.
    EXPECT_EQ(CentralRow(EnvVar::NZOKLastUpdateDrugs), QStringLiteral("1=01.06.2009"));

    db->SetEnvVarDate(EnvVar::NZOKLastUpdateDrugs, QDate(2011, 3, 15));
    EXPECT_EQ(CentralRow(EnvVar::NZOKLastUpdateDrugs), QStringLiteral("1=15.03.2011"));
    EXPECT_EQ(db->GetEnvVarDate(EnvVar::NZOKLastUpdateDrugs, june2009), QDate(2011, 3, 15));
}

TEST_F(EnvVarsTest, AStoredValueThatIsNoDateRaisesTheConversionError)
{
    // An impossible day, another date format and empty text each fail the conversion; none of them
    // falls back to the default.
    for (const char *bad : {"31.02.2011", "2011-03-15", ""}) {
        db->SetEnvVar(EnvVar::NZOKLastUpdateDisease, QString::fromUtf8(bad));
        EXPECT_THROW(db->GetEnvVarDate(EnvVar::NZOKLastUpdateDisease, QDate(2009, 6, 1)), EConvertError) << bad;
    }
}

// Two desks reading a missing variable at once (the first one inside its
// list file, not yet committed): the second waits and reads the first one's
// row, and the variable is stored once.
TEST_F(EnvVarsTest, TwoDesksStoringAMissingVariableAtOnceMakeOneRow)
{
    const std::unique_ptr<TOptions> options = database->MakeOptions();
    // The open unit keeps the first desk's stored default uncommitted while the second thread
    // reads.
    TWholeTransaction unit(*db);
    EXPECT_EQ(db->GetEnvVar(EnvVar::NZOKLastUpdateDrugs, QStringLiteral("01.01.2001")), QStringLiteral("01.01.2001"));
    QString seen;
    QString error;
    std::thread second([&] {
        try {
            TDMBase other(options.get());
            seen = other.GetEnvVar(EnvVar::NZOKLastUpdateDrugs, QStringLiteral("02.02.2002"));
        } catch (const EKCentralError &e) {
            error = e.message();
        }
    });
    // The pause gives the second thread time to reach its reading and block before the commit
    // releases it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    unit.Commit();
    second.join();
    EXPECT_EQ(error, QString());
    EXPECT_EQ(seen, QStringLiteral("01.01.2001"));
    // One row only: the second desk did not insert a default of its own.
    EXPECT_EQ(Rows(), 1);
}
