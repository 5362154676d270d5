/*
 * Applying fix packages (ukFixPackage) is tested by writing a package file, applying it through
 * the engine, and then checking the raised requests' Firebird and MySQL scripts, the
 * NZOK_UPDATE_FIX rows and the engine's messages. Package builds each package from a header
 * (update date, fix index, comment), optional extra commands and a closing UPDATE, and encodes it
 * as Windows-1251. It keeps the decoded text in the text field so that a test can compare the
 * pharmacy script with it. FixRows renders the fix table as one comparable string.
 */
#include "ActualizationFixture.h"

#include "foundation/Cp1251.h"
#include "foundation/Errors.h"

#include <QSqlRecord>

namespace {

class FixPackageTest : public ActualizationTest
{
protected:
    // Each call overwrites text, so text always holds the package most recently written. Put
    // returns the path that ApplyFile then takes.
    QString Package(const QString &name, const QString &extra = {})
    {
        text = QStringLiteral("<nzok_update_date>15.03.2011</nzok_update_date>\r\n<fix_index> 3 </fix_index>\r\n"
                              "<comment>поправка</comment>\r\n") +
               extra + QStringLiteral("UPDATE ARTICLE SET IS_ACTIVE = 'T';");
        return Put(name, Cp1251::encode(text));
    }
    QString FixRows()
    {
        // The fifth column is 1 only when APPLY_DATE falls today. A null APPLY_DATE makes the
        // comparison null, and COALESCE turns that into 0.
        QSqlQuery q = db->OpenQuery(QStringLiteral("SELECT ID, FILE_NAME, UPDATE_DATE, FIX_INDEX, COALESCE(DATE(APPLY_DATE) = "
                                                   "CURDATE(), 0) FROM NZOK_UPDATE_FIX ORDER BY ID"));
        QStringList rows;
        // Each row becomes "ID FILE_NAME DATE INDEX TODAY". A null UPDATE_DATE gives an empty
        // date, which is the double space in "7 old.FXC  0 0".
        while (q.next())
            rows << QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toDate().toString(Qt::ISODate),
                             q.value(3).toString(), q.value(4).toString());
        // A table with no rows yields an empty string, which is what the failed-package test
        // expects.
        return rows.join(QLatin1Char(';'));
    }
    QString text;
};

} // namespace

TEST_F(FixPackageTest, WithoutCompanionTheCentralScriptIsOneSpace)
{
    // A pre-existing row with ID 7 shows that the package's row takes the next ID, 8.
    db->ExecSQL(QStringLiteral("INSERT INTO NZOK_UPDATE_FIX (ID, FILE_NAME) VALUES (7, 'old.FXC')"));
    const QString file = Package(QStringLiteral("fix 1.FXC"));
    engine->ApplyFile(ukFixPackage, file);
    ASSERT_EQ(Requests().size(), 1);
    const int id = Requests().first();
    // The whole package is one pharmacy statement.
    EXPECT_EQ(FirebirdScript(id).join(QStringLiteral("\r\n")), text);
    // Without a companion file the central script is a single space carrying the statement limit
    // marker.
    EXPECT_EQ(MySQLScript(id), QStringList{QStringLiteral(" /*stmt_lim*/")});
    // The row's fix index is 3 because the spaces around " 3 " are dropped, and its last column is
    // 1 because it was applied today.
    EXPECT_EQ(FixRows(), QStringLiteral("7 old.FXC  0 0;8 fix 1.FXC 2011-03-15 3 1"));
    // After the package is applied, no pharmacy statement is left queued.
    EXPECT_TRUE(engine->PharmacySQL().isEmpty());
}

// The companion's path is the package path plus ".my" in either case. Its lines become central
// statements, with the marker appended only after the last one.
TEST_F(FixPackageTest, TheCompanionIsFoundWhateverTheCaseOfItsExtension)
{
    for (const char *extension : {".my", ".MY"}) {
        const QString file = Package(QStringLiteral("fix%1.FXC").arg(QLatin1String(extension)));
        WriteFileBytes(file + QLatin1String(extension), Cp1251::encode(QStringLiteral("UPDATE A SET B = 'В';\r\nUPDATE C;\r\n")));
        engine->ApplyFile(ukFixPackage, file);
        EXPECT_EQ(MySQLScript(Requests().last()),
                  (QStringList{QStringLiteral("UPDATE A SET B = 'В';"), QStringLiteral("UPDATE C;/*stmt_lim*/")}))
            << extension;
    }
    // An empty companion counts as none.
    const QString file = Package(QStringLiteral("empty.FXC"));
    WriteFileBytes(file + QStringLiteral(".my"), "");
    engine->ApplyFile(ukFixPackage, file);
    EXPECT_EQ(MySQLScript(Requests().last()), QStringList{QStringLiteral(" /*stmt_lim*/")});
    // Three packages were applied here, and each one added a row, the one with the empty companion
    // included.
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT GROUP_CONCAT(ID ORDER BY ID) FROM NZOK_UPDATE_FIX")).toString(),
              QStringLiteral("1,2,3"));
}

TEST_F(FixPackageTest, ACommandAddsItsStatementAndAVersionOutsideItsRangeIsReported)
{
    struct Case
    {
        const char *range;
        bool reported;
    };
    const Case cases[] = {
        {"<min_version>0.0.0.1</min_version><max_version>99.0.0.0</max_version>", false},
        {"<min_version>0.1.0.0</min_version>", false},
        {"<min_version>0.1.0.1</min_version>", true},
        {"<max_version>0.0.9.9</max_version>", true},
        {"<max_version>x.y</max_version>", true},
        {"", false},
    };
    for (const Case &c : cases) {
        const QString file = Package(QStringLiteral("cmd.FXC"), QStringLiteral("<kzq_command>%1<sql_cmd>DELETE FROM X;"
                                                                              "</sql_cmd></kzq_command>\r\n")
                                                                    .arg(QLatin1String(c.range)));
        engine->ApplyFile(ukFixPackage, file);
        const int id = Requests().last();
        EXPECT_EQ(FirebirdScript(id).last(), QStringLiteral("DELETE FROM X;")) << c.range;
        EXPECT_EQ(MySQLScript(id).last(), QStringLiteral(" /*stmt_lim*/")) << c.range;
        EXPECT_EQ(engine->Messages.size(), c.reported ? 1 : 0) << c.range;
    }
}

// A package that cannot be read or raised leaves no row saying it was applied.
TEST_F(FixPackageTest, AFailedPackageLeavesNoFixRow)
{
    // 31.02.2011 is no real date, so reading the header throws EConvertError before any request is
    // raised.
    const QString badDate = Put(QStringLiteral("bad.FXC"), "<nzok_update_date>31.02.2011</nzok_update_date>"
                                                           "<fix_index>1</fix_index>");
    EXPECT_THROW(engine->ApplyFile(ukFixPackage, badDate), EConvertError);
    const QString badIndex = Put(QStringLiteral("bad2.FXC"), "<nzok_update_date>01.02.2011</nzok_update_date>"
                                                             "<fix_index>x1</fix_index>");
    // "x1" is not an integer, so the fix index fails to convert in the same way.
    EXPECT_THROW(engine->ApplyFile(ukFixPackage, badIndex), EConvertError);
    EXPECT_TRUE(Requests().isEmpty());

    // The request cannot be raised: its scripts cannot be written.
    BlockScripts();
    EXPECT_THROW(engine->ApplyFile(ukFixPackage, Package(QStringLiteral("fix.FXC"))), EKCentralError);
    EXPECT_TRUE(Requests().isEmpty());
    // The empty result shows that none of the three failed files left a row behind.
    EXPECT_EQ(FixRows(), QString());
}
