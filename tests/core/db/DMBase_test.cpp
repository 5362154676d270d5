/*
 * Runs TDMBase against a test database with its own T_PROBE table, whose text is stored as
 * Windows-1251. The tests cover the encoding of stored text, literal and parameter round trips,
 * and the small query helpers. They also cover the connection's single-level transactions, stored
 * procedure calls, and how failed connections report their errors.
 */
#include "TestDatabase.h"
#include "foundation/Errors.h"
#include "foundation/VariantHelpers.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using enum TFieldType;

namespace {

class DMBaseTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db->ExecSQL(QStringLiteral("CREATE TABLE T_PROBE (ID int NOT NULL AUTO_INCREMENT PRIMARY KEY, "
                                   "NAME varchar(100), AMOUNT decimal(15,4), DAY date) "
                                   "ENGINE=InnoDB DEFAULT CHARSET=cp1251"));
    }
    // The lower-case table name resolves to T_PROBE, since the server compares table names without
    // regard to case.
    int Count() { return db->GetValue(QStringLiteral("select count(*) from t_probe")).toInt(); }
};

} // namespace

TEST_F(DMBaseTest, CyrillicIsStoredAsWindows1251AndReadBackIntact)
{
    db->ExecSQL(QStringLiteral("insert into T_PROBE (NAME) values ('Опаковка')"));
    EXPECT_EQ(db->GetValue(QStringLiteral("select NAME from T_PROBE")).toString(), QStringLiteral("Опаковка"));
    // The raw bytes are read as hex, which checks how the column actually stores the text and not
    // only that it reads back.
    EXPECT_EQ(db->GetValue(QStringLiteral("select hex(NAME) from T_PROBE")).toString(),
              QStringLiteral("CEEFE0EAEEE2EAE0"));
}

TEST_F(DMBaseTest, BackslashesAndApostrophesInLiteralsKeepTheirMeaning)
{
    // "a\\nb" is a backslash followed by n, which must come back as those two characters and not
    // as a newline. This holds only if the server takes backslashes in literals as plain
    // characters.
    const QStringList values = {QStringLiteral("ABC\\"), QStringLiteral("a\\nb"), QStringLiteral("O'Neil\\'")};
    for (const QString &value : values)
        db->ExecSQL(TDMBase::BuildLiteralSQL(QStringLiteral("insert into T_PROBE (NAME) values (:NAME)"),
                                             {QStringLiteral("NAME")}, {ftString}, {value}));
    EXPECT_EQ(FirstColumnTexts(*db, QStringLiteral("select NAME from T_PROBE order by ID")), values);
}

TEST_F(DMBaseTest, ParametersCarryTheirTypes)
{
    QSqlQuery insert = db->CreateQuery(QStringLiteral("insert into T_PROBE (NAME, AMOUNT, DAY) values (:NAME, :AMOUNT, :DAY)"));
    // Names, types and values are matched by position. The currency value goes in as the string
    // "2.0050" and comes back with all four decimals of decimal(15,4).
    TDMBase::SetParams(insert, {QStringLiteral("NAME"), QStringLiteral("AMOUNT"), QStringLiteral("DAY")},
                       {ftString, ftCurrency, ftDate}, {QStringLiteral("Брой"), QStringLiteral("2.0050"), QDate(2026, 2, 28)});
    db->ExecQuery(insert);
    // Read right after the insert, this gives the ID the auto-increment column assigned to the new
    // row.
    const qint64 id = db->GetLastInsertID();
    EXPECT_GT(id, 0);
    QSqlQuery read = db->OpenQuery(QStringLiteral("select NAME, AMOUNT, DAY from T_PROBE where ID = %1").arg(id));
    ASSERT_TRUE(read.next());
    EXPECT_EQ(read.value(0).toString(), QStringLiteral("Брой"));
    EXPECT_EQ(read.value(1).toString(), QStringLiteral("2.0050"));
    EXPECT_EQ(read.value(2).toDate(), QDate(2026, 2, 28));
}

TEST_F(DMBaseTest, QueryHelpers)
{
    // No row: a null of the column's type, which the callers' null check recognises.
    const QVariant noName = db->GetValue(QStringLiteral("select NAME from T_PROBE"));
    // With no row, GetValue still returns a value typed like the column (a QString here), so
    // callers can test it for null.
    EXPECT_TRUE(VarIsNull(noName));
    EXPECT_EQ(noName.metaType(), QMetaType(QMetaType::QString));
    const QVariant noID = db->GetValue(QStringLiteral("select ID from T_PROBE"));
    EXPECT_TRUE(VarIsNull(noID));
    EXPECT_EQ(VarToIntDef(noID, -1), -1);
    EXPECT_FALSE(db->HasRecords(QStringLiteral("select * from T_PROBE")));
    db->ExecSQL(QStringLiteral("insert into T_PROBE (NAME) values ('x')"));
    // %s and %d are filled from the list in order. The text goes in within the quotes the
    // statement already has.
    EXPECT_TRUE(db->HasRecordsFmt(QStringLiteral("select * from T_PROBE where NAME = '%s' and ID > %d"),
                                  {QStringLiteral("x"), 0}));
    EXPECT_TRUE(db->TableExists(QStringLiteral("t_probe")));
    EXPECT_TRUE(db->TableExists(QStringLiteral("T_PROBE")));
    EXPECT_FALSE(db->TableExists(QStringLiteral("T_PROBE_MISSING")));

    try {
        db->ExecSQL(QStringLiteral("select * from NO_SUCH_TABLE"));
        FAIL() << "no error";
    } catch (const EDatabaseError &e) {
        // The error carries the server's message and the exact statement that failed.
        EXPECT_TRUE(e.message().contains(QStringLiteral("no_such_table"), Qt::CaseInsensitive));
        EXPECT_EQ(e.statement(), QStringLiteral("select * from NO_SUCH_TABLE"));
    }
}

TEST_F(DMBaseTest, TransactionsNeverNest)
{
    // With no transaction open, commit and rollback do nothing and do not throw.
    db->CommitTransaction(); // nothing open: nothing happens
    db->RollbackTransaction();
    EXPECT_FALSE(db->InTransaction());

    db->StartTransaction();
    db->ExecSQL(QStringLiteral("insert into T_PROBE (NAME) values ('first')"));
    // Starting again commits the open transaction, so the rollback undoes only "second" and one
    // row remains.
    db->StartTransaction(); // commits the first
    db->ExecSQL(QStringLiteral("insert into T_PROBE (NAME) values ('second')"));
    EXPECT_TRUE(db->InTransaction());
    db->RollbackTransaction();
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(db->GetValue(QStringLiteral("select NAME from T_PROBE")).toString(), QStringLiteral("first"));
}

TEST_F(DMBaseTest, StoredProceduresAnswerThroughTheirResultRow)
{
    // The procedure answers with a SELECT row instead of its parameters. CallStoredProc reads that
    // row, which is why ARES comes back as 'T' though 'F' was passed.
    db->ExecSQL(QStringLiteral("CREATE PROCEDURE SP_DELETE_PROBE(AID int, ARES char(1)) "
                               "BEGIN DELETE FROM T_PROBE WHERE ID = AID; SELECT AID, 'T' AS ARES; END"));
    EXPECT_TRUE(db->StoredProcExists(QStringLiteral("sp_delete_probe")));
    EXPECT_FALSE(db->StoredProcExists(QStringLiteral("SP_DELETE_NOTHING")));

    db->ExecSQL(QStringLiteral("insert into T_PROBE (ID, NAME) values (5, 'x')"));
    const QVariantList result =
        db->CallStoredProc(QStringLiteral("SP_DELETE_PROBE"), {QStringLiteral("AID"), QStringLiteral("ARES")},
                           {5, QStringLiteral("F")})
            .toList();
    ASSERT_EQ(result.size(), 2);
    EXPECT_EQ(result.at(0).toInt(), 5);
    EXPECT_EQ(result.at(1).toString(), QStringLiteral("T"));
    EXPECT_EQ(Count(), 0);
    // The connection is usable after the call.
    EXPECT_EQ(db->GetValue(QStringLiteral("select 1")).toInt(), 1);

    EXPECT_THROW(db->CallStoredProc(QStringLiteral("SP_NOTHING"), {QStringLiteral("AID")}, {1}), EDatabaseError);
    // With the last argument true, a missing procedure yields a null QVariant instead of an
    // exception.
    EXPECT_TRUE(db->CallStoredProc(QStringLiteral("SP_NOTHING"), {}, {}, true).isNull());
}

TEST(DMBaseConnection, WrongPasswordLeavesTheDriverMessage)
{
    TestDatabase database;
    auto options = database.MakeOptions();
    options->Password = QStringLiteral("wrong-password");
    // The constructor does not throw on a refused login. It leaves Connected() false and the
    // driver's text in LastError, and only later statements throw.
    TDMBase db(options.get());
    EXPECT_FALSE(db.Connected());
    EXPECT_TRUE(db.LastError.contains(QStringLiteral("Access denied"))) << db.LastError.toStdString();
    EXPECT_THROW(db.GetValue(QStringLiteral("select 1")), EDatabaseError);
}

TEST(DMBaseConnection, MissingOptionsAreAProgrammingError)
{
    try {
        // A null options pointer is refused in the constructor with an assertion carrying this
        // fixed message.
        TDMBase db(nullptr);
        FAIL() << "no assertion";
    } catch (const EAssertionFailed &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Options not assigned!"));
    }
}
