/*
 * Exercises TOptions on a kcentral_config.ini in a fresh temporary program folder: the defaults
 * and folders of a first run, the file written on exit, and how values are read. Reading covers
 * section and key matching, booleans, integers, quotes, clamping, and defaults for bad values,
 * which are logged. Each test writes the file through WriteIni or WriteFileBytes, then builds
 * options with Make. It checks the fields, or destroys the object and checks the bytes it left,
 * since the file is written when the options go away. The log checks read the newest daily log in
 * the test program's own folder.
 */
#include "foundation/AppOptions.h"
#include "foundation/Cp1251.h"
#include "TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class OptionsTest : public ::testing::Test
{
protected:
    QString ini() const { return dir.path() + QStringLiteral("/kcentral_config.ini"); }
    // The file is encoded in Windows-1251, the code page the options read and write.
    void WriteIni(const QString &text) { WriteFileBytes(ini(), Cp1251::encode(text)); }
    // Builds options whose program folder is this test's temporary folder. Tests that check the
    // file destroy the returned object first.
    std::unique_ptr<TOptions> Make() { return std::make_unique<TOptions>(QString(), dir.path()); }

    QTemporaryDir dir;
};

// The keys in the order a first run writes them after "[Main]": 21 keys, so the file has 22
// non-empty lines.
const char *const kSavedKeys[] = {
    "DataBaseHost", "DataBaseFolder", "RarFilesDir", "SplitDataRowCount", "ServerName", "UserName", "Password",
    "FileTransferPort", "PacketInstallCheckPeriodInMins", "DataBaseName", "NextDataResponseCheckTimeOut",
    "SQLCmdFilesFolder", "PRPort1", "PRPort2", "BlockDataServer", "UseSecondaryDataProtocol",
    "SynchRequiredRequestsWaitingTimeInMins", "UseDebugMode", "NomObjectDataDir", "NZOKUpdatesDir",
    "UseParametersInSQLStatements",
};

} // namespace

TEST_F(OptionsTest, FirstRunWritesEveryKeyAndSecondRunChangesNothing)
{
    {
        // The inner block ends this object's life before the file is read, since the file is
        // written at that point.
        auto options = Make();
        EXPECT_EQ(options->ServerName, QStringLiteral("127.0.0.1"));
        EXPECT_EQ(options->UserName, QStringLiteral("WebKorvelUser"));
        EXPECT_EQ(options->DataBaseName, QStringLiteral("WebKorvelCentral"));
        EXPECT_EQ(options->PTPort2, 3053);
        EXPECT_EQ(options->SynchRequiredRequestsWaitingTimeInMins(), 2);
        EXPECT_EQ(options->SQLCmdFilesFolder, dir.path() + QStringLiteral("/SQLDataPack/"));
        EXPECT_EQ(options->AppDir, dir.path());
        for (const char *folder : {"Archives", "SQLDataPack", "KCentralNomObjectData", "NZOKUpdates"})
            EXPECT_TRUE(QFileInfo(dir.path() + QLatin1Char('/') + QLatin1String(folder)).isDir()) << folder;
    }
    const QByteArray first = ReadFileBytes(ini());
    // Empty parts are skipped, so the file's final line break leaves no empty entry.
    QStringList lines = Cp1251::decode(first).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 22);
    EXPECT_EQ(lines.takeFirst(), QStringLiteral("[Main]"));
    // The header was taken off, so line i must hold key i of kSavedKeys.
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].startsWith(QLatin1String(kSavedKeys[i]) + QLatin1Char('='))) << lines[i].toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("PRPort1=21")));
    EXPECT_TRUE(lines.contains(QStringLiteral("PRPort2=3053")));
    EXPECT_TRUE(lines.contains(QStringLiteral("UseParametersInSQLStatements=0")));

    // A run over a complete file must leave it byte for byte as it was.
    Make().reset();
    EXPECT_EQ(ReadFileBytes(ini()), first);
}

TEST_F(OptionsTest, ValueFormsFollowTheProfileRules)
{
    // The text tests several rules. A comment line and another section's UserName are ignored. "[
    // MAIN ]" and "username" match despite case and blanks. The later "USERNAME=second" is
    // ignored, so the first key wins. The quotes around ServerName are dropped.
    WriteIni(QStringLiteral("; operator notes\r\n[other]\r\nUserName=wrong\r\n[ MAIN ]\r\n"
                            "username = оператор\r\nPassword=a,b\\c\r\nUseDebugMode=true\r\nBlockDataServer=1\r\n"
                            "UseParametersInSQLStatements=01\r\nSynchRequiredRequestsWaitingTimeInMins=100\r\n"
                            "SplitDataRowCount=12abc\r\nPTPort1=2121\r\nServerName=\"db.local:3307\"\r\n"
                            "USERNAME=second\r\n"));
    auto options = Make();
    EXPECT_EQ(options->UserName, QStringLiteral("оператор"));
    EXPECT_EQ(options->Password, QStringLiteral("a,b\\c"));
    // "true" gives false, while "01" below gives true.
    EXPECT_FALSE(options->UseDebugMode);
    EXPECT_TRUE(options->BlockDataServer);
    EXPECT_TRUE(options->UseParametersInSQLStatements);
    // 100 is clamped to the highest allowed value, 59. SplitDataRowCount's "12abc" falls back to
    // its default of 100.
    EXPECT_EQ(options->SynchRequiredRequestsWaitingTimeInMins(), 59);
    EXPECT_EQ(options->SplitDataRowCount, 100);
    EXPECT_EQ(options->PTPort1, 2121);
    EXPECT_EQ(options->ServerName, QStringLiteral("db.local:3307"));
}

TEST_F(OptionsTest, ClampingSetter)
{
    auto options = Make();
    // Values below 1 become 1 and values above 59 become 59; those in between are kept.
    const std::pair<int, int> cases[] = {{0, 1}, {-5, 1}, {1, 1}, {30, 30}, {59, 59}, {100, 59}};
    for (auto [in, out] : cases) {
        options->SetSynchRequiredRequestsWaitingTimeInMins(in);
        EXPECT_EQ(options->SynchRequiredRequestsWaitingTimeInMins(), out) << in;
    }
}

TEST_F(OptionsTest, NonIntegerParameterModeIsFalse)
{
    WriteIni(QStringLiteral("[Main]\r\nUseParametersInSQLStatements=yes\r\n"));
    EXPECT_FALSE(Make()->UseParametersInSQLStatements);
}

TEST_F(OptionsTest, NegativePeriodAndEmptyFolderFallBackToDefaultsAndAreLogged)
{
    // A negative period and an empty folder both fall back to their defaults, and each is logged.
    WriteIni(QStringLiteral("[Main]\r\nPacketInstallCheckPeriodInMins=-3\r\nNZOKUpdatesDir=\r\n"));
    auto options = Make();
    EXPECT_EQ(options->PacketInstallCheckPeriodInMins, 10u);
    EXPECT_EQ(options->NZOKUpdatesDir, dir.path() + QStringLiteral("/NZOKUpdates/"));
    EXPECT_TRUE(QFileInfo(options->NZOKUpdatesDir).isDir());

    // The daily logs are named after the application; the last one by name is read.
    const QStringList logs = QDir(QCoreApplication::applicationDirPath())
                                 .entryList({QCoreApplication::applicationName() + QStringLiteral("_*.log")});
    ASSERT_FALSE(logs.isEmpty());
    const QString log = Cp1251::decode(ReadFileBytes(QCoreApplication::applicationDirPath() + QLatin1Char('/') + logs.last()));
    EXPECT_TRUE(log.contains(QStringLiteral("[TOptions] Ключът „PacketInstallCheckPeriodInMins“")));
    EXPECT_TRUE(log.contains(QStringLiteral("[TOptions] Ключът „NZOKUpdatesDir“")));
}

// Two keys are missing. They must be added at the end of [Main], before the blank line and the
// next section, in kSavedKeys order (PRPort2, then UseDebugMode). The "x" values and the
// unterminated last line stay as they were.
TEST_F(OptionsTest, MissingKeysAreAddedInsideTheSectionAndTheRestIsKept)
{
    // Every key but two, an operator's odd value, a foreign section after it and no final line break.
    QString text = QStringLiteral("[Main]\r\n");
    for (const char *key : kSavedKeys)
        if (qstrcmp(key, "UseDebugMode") && qstrcmp(key, "PRPort2"))
            text += QLatin1String(key) + QStringLiteral("=x\r\n");
    text += QStringLiteral("\r\n[Other]\r\nkeep=this");
    WriteIni(text);
    Make().reset();
    const QString after = Cp1251::decode(ReadFileBytes(ini()));
    EXPECT_EQ(after, QString(text).replace(QStringLiteral("=x\r\n\r\n[Other]"),
                                           QStringLiteral("=x\r\nPRPort2=3053\r\nUseDebugMode=0\r\n\r\n[Other]")));
}

// A file whose last line ends in a bare CR: the new keys start on a line of
// their own, the last value reads unchanged, and the next exit adds nothing.
TEST_F(OptionsTest, ABareCarriageReturnAtTheEndKeepsTheLastKeyApart)
{
    // The file ends in a bare CR, written as raw bytes so it reaches the file unchanged.
    WriteFileBytes(ini(), "[Main]\r\nServerName=x\r");
    Make().reset();
    const QByteArray first = ReadFileBytes(ini());
    // The new keys must start on a line of their own after "ServerName=x". The second run reads
    // "x" without the CR and writes nothing new.
    EXPECT_TRUE(first.startsWith("[Main]\r\nServerName=x\r\nDataBaseHost=")) << first.left(60).toStdString();
    EXPECT_EQ(Make()->ServerName, QStringLiteral("x"));
    EXPECT_EQ(ReadFileBytes(ini()), first);
}

// Whole decimal numbers only: a NUL byte, blanks or other characters inside give the default.
TEST_F(OptionsTest, IntegersHoldingAnythingButDigitsGiveTheDefault)
{
    // PTPort1's default is 21. Accepted forms include a sign before digits and blanks around them,
    // such as "+2121", "-5" and " 7 ". A value too large for an int, "99999999999", also gives the
    // default.
    const std::pair<QByteArray, int> cases[] = {
        {QByteArray("1\0" "2", 3), 21}, {"1 2", 21}, {"12abc", 21}, {"+", 21}, {"-", 21}, {"", 21},
        {"2121", 2121}, {"+2121", 2121}, {"-5", -5}, {" 7 ", 7}, {"99999999999", 21},
    };
    for (const auto &[value, expected] : cases) {
        // Raw bytes are written, so the NUL case reaches the file unchanged.
        WriteFileBytes(ini(), "[Main]\r\nPTPort1=" + value + "\r\n");
        EXPECT_EQ(Make()->PTPort1, expected) << value.toStdString();
    }
}

// A program folder whose name Windows-1251 cannot hold: every other key is
// written at exit, and the daily log names the ones that could not be.
TEST_F(OptionsTest, KeysTheCodePageCannotHoldAreLeftOutAndLogged)
{
    // U+2713 has no Windows-1251 code, so any value holding this folder's path cannot be written.
    const QString appDir = dir.path() + QStringLiteral("/program \u2713");
    ASSERT_TRUE(QDir().mkpath(appDir));
    std::make_unique<TOptions>(QString(), appDir).reset();
    const QString written = Cp1251::decode(ReadFileBytes(appDir + QStringLiteral("/kcentral_config.ini")));
    EXPECT_TRUE(written.contains(QStringLiteral("\r\nServerName=127.0.0.1\r\n"))) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("\r\nUseParametersInSQLStatements=0\r\n")));
    // The script and update folders default to paths under this folder, so both keys are left out.
    // The log shows the character as "<U+2713>".
    EXPECT_FALSE(written.contains(QStringLiteral("SQLCmdFilesFolder")));
    EXPECT_FALSE(written.contains(QStringLiteral("NZOKUpdatesDir")));

    const QStringList logs = QDir(QCoreApplication::applicationDirPath())
                                 .entryList({QCoreApplication::applicationName() + QStringLiteral("_*.log")});
    ASSERT_FALSE(logs.isEmpty());
    const QString log = Cp1251::decode(ReadFileBytes(QCoreApplication::applicationDirPath() + QLatin1Char('/') + logs.last()));
    EXPECT_TRUE(log.contains(QStringLiteral("[TOptions] Ключът „SQLCmdFilesFolder“ не е записан"))) << log.right(600).toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("program <U+2713>/NZOKUpdates/")));
}

TEST_F(OptionsTest, FolderKeysAreCreated)
{
    // The path is three levels deep and ends in a slash. It must be kept exactly and created level
    // by level.
    const QString deep = dir.path() + QStringLiteral("/a/b/c/");
    WriteIni(QStringLiteral("[Main]\r\nSQLCmdFilesFolder=%1\r\n").arg(deep));
    EXPECT_EQ(Make()->SQLCmdFilesFolder, deep);
    EXPECT_TRUE(QFileInfo(deep).isDir());
}
