/*
 * Checks TFirebirdDatabase against a pharmacy database. RunScript takes a Windows-1251 script and
 * runs it statement by statement. It returns TFirebirdScriptResult with the statement count and
 * one failure per refused statement, giving its number, text and Firebird's message, while the
 * accepted statements still take effect. SET TERM changes the statement terminator, so procedure
 * bodies stay whole. A database path that cannot be opened throws EKCentralError. PharmacyDatabase
 * supplies the database and the Run, Rows and Value helpers.
 */
#include "PharmacyDatabase.h"
#include "QtPrinters.h"
#include "foundation/Cp1251.h"
#include "foundation/Errors.h"

#include <gtest/gtest.h>

TEST(FirebirdDatabase, RunsAScriptAndReadsWhatItWroteByteForByte)
{
    PharmacyDatabase pharmacy;
    // Literals with apostrophes, double quotes, backslashes, colons, ';' and
    // Cyrillic; a statement over several lines; a procedure call.
    const QString script = QStringLiteral(
        "INSERT INTO DISEASE (ID, MKB, NAME, IS_ACTIVE, IS_CHRONIC) VALUES (GEN_ID(DISEASE_ID, 1), 'A00', "
        "'Холера \"тип\": O''Brien\\x; край', 'T', 'F');\r\n"
        "INSERT INTO DISEASE (ID,MKB,NAME,IS_ACTIVE,IS_CHRONIC) \r\nVALUES (GEN_ID(DISEASE_ID, 1),'B01', NULL,'T','T');\r\n"
        "EXECUTE PROCEDURE SP_NOTIFY_ALL_OF('LAST_UPD_DISEA');\r\n"
        "SELECT NHIF_PERIOD_ID FROM SP_GENERATE_NHIF_PERIOD('01.03.2011', '15.03.2011');");
    // An empty text from Run means no statement failed.
    EXPECT_EQ(pharmacy.Run(script), QString());
    // The second argument is the column count; columns are joined with '|' and NULL is shown as
    // <null>. The doubled apostrophe reads back as one, the backslash stays literal, and the ';'
    // inside the literal did not split the statement.
    EXPECT_EQ(pharmacy.Rows(QStringLiteral("SELECT ID, MKB, NAME, IS_CHRONIC FROM DISEASE ORDER BY ID"), 4),
              (QStringList{QStringLiteral("1|A00|Холера \"тип\": O'Brien\\x; край|F"), QStringLiteral("2|B01|<null>|T")}));
    // The SELECT from the procedure stored a period row; dates read back in ISO form.
    EXPECT_EQ(pharmacy.Rows(QStringLiteral("SELECT START_DATE, END_DATE FROM NHIF_PERIOD"), 2),
              QStringList{QStringLiteral("2011-03-01|2011-03-15")});
}

TEST(FirebirdDatabase, ReportsEveryRefusedStatementWithFirebirdsMessage)
{
    PharmacyDatabase pharmacy;
    // The third statement breaks the IS_ACTIVE check, the fifth uses backquotes and the sixth
    // names a generator that does not exist. The fourth is accepted, and the second, with a ';' in
    // its literal, changes no row.
    const TFirebirdScriptResult result = pharmacy.Db().RunScript(Cp1251::encode(QStringLiteral(
        "UPDATE DISEASE SET IS_ACTIVE='F';\r\n"
        "UPDATE DISEASE SET IS_ACTIVE = 'X' WHERE MKB = 'a;b';\r\n" // no row: the check is not reached
        "INSERT INTO DISEASE (ID,MKB,NAME,IS_ACTIVE,IS_CHRONIC) VALUES (GEN_ID(DISEASE_ID, 1),'A1','Б','Y','F');\r\n"
        "INSERT INTO DRUG_DISEASE (ID, MKB, NZOK_CODE) VALUES(GEN_ID(DRUG_DISEASE_ID, 1), 'A00', 'X1');\r\n"
        "UPDATE ARTICLE_NZOK SET MIN_AGE = 0, MAX_AGE = 0 WHERE NZOK_CODE = `X`;\r\n"
        "INSERT INTO DRUG_DISEASE (ID, MKB, NZOK_CODE) VALUES(GEN_ID(DRUG_DISEAS_ID, 1), 'A00', 'X2');")));
    EXPECT_EQ(result.statementCount, 6);
    // Failures are numbered from 1 by statement; the full report is printed if the count is off.
    ASSERT_EQ(result.failures.size(), 3) << result.Report().toStdString();
    EXPECT_EQ(result.failures[0].statement, 3);
    EXPECT_TRUE(result.failures[0].text.startsWith(QStringLiteral("INSERT INTO DISEASE")));
    EXPECT_TRUE(result.failures[0].message.contains(QStringLiteral("validation error for column \"DISEASE\".\"IS_ACTIVE\", value \"Y\""))) << result.failures[0].message.toStdString();
    EXPECT_EQ(result.failures[1].statement, 5);
    EXPECT_TRUE(result.failures[1].message.contains(QStringLiteral("Token unknown"))) << result.failures[1].message.toStdString();
    EXPECT_EQ(result.failures[2].statement, 6);
    EXPECT_TRUE(result.failures[2].message.contains(QStringLiteral("DRUG_DISEAS_ID"))) << result.failures[2].message.toStdString();
    // The report line gives the statement number and the start of its text.
    EXPECT_TRUE(result.Report().contains(QStringLiteral("Оператор 6: INSERT INTO DRUG_DISEASE")));
    // The statements that Firebird accepted ran.
    EXPECT_EQ(pharmacy.Value(QStringLiteral("SELECT COUNT(*) FROM DRUG_DISEASE")), QStringLiteral("1"));
}

TEST(FirebirdDatabase, ProceduresAreCreatedAfterSetTerm)
{
    PharmacyDatabase pharmacy;
    // SET TERM ^ keeps the ';' inside the procedure body from ending the statement; the terminator
    // is set back afterwards.
    EXPECT_EQ(pharmacy.Run(QStringLiteral("SET TERM ^ ;\r\nCREATE PROCEDURE SP_TWICE (A INTEGER) RETURNS (B INTEGER) AS\r\n"
                                          "BEGIN\r\n  B = A * 2;\r\n  SUSPEND;\r\nEND^\r\nSET TERM ; ^\r\n")),
              QString());
    EXPECT_EQ(pharmacy.Value(QStringLiteral("SELECT B FROM SP_TWICE(21)")), QStringLiteral("42"));
}

TEST(FirebirdDatabase, AMissingDatabaseIsAnError)
{
    // Construction does not open the file; the error only comes from RunScript.
    const TFirebirdDatabase missing(QStringLiteral("/nonexistent/folder/pharmacy.fdb"));
    try {
        missing.RunScript("UPDATE DISEASE SET IS_ACTIVE = 'F';");
        FAIL() << "no error";
    } catch (const EKCentralError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("не може да бъде отворена"))) << e.what();
    }
}
