/*
 * Tests the external old-format decoder program on its own and through the code that calls it.
 * RunDecoder starts the built tool, waits for it and returns its exit code and standard error.
 * Inputs are made with UpdateTestApp::EncodeOldFormat, so each check is a round trip through the
 * same program. The tool must take a literal #999# first argument and two #-framed paths. It exits
 * with 1 to 4 for bad arguments, a missing source, undecodable input and an unwritable target, and
 * writes no target on failure. The later tests drive it through SetFileName, which must never read
 * a decoded list left over from an earlier run.
 */
#include "QtPrinters.h"
#include "RecordingOperator.h"
#include "UpdateTestApp.h"
#include "foundation/Errors.h"
#include "updates/NZOKUpdateFile.h"
#include "updates/OldFormatDecoder.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Message carried by EKCentralError whenever SetFileName gets no decoded list, whether the tool
// rejected the input or misbehaved.
const QString kDecodeError = QStringLiteral("Грешка при декодирането на файла!");

// A plain old-format drug list: Windows-1251 lines, TAB-separated fields.
QByteArray PlainList(const QString &date)
{
    // The date is the first TAB-separated field of the first line, which is what the caller parses
    // after decoding; the rest is arbitrary content compared byte for byte.
    return Cp1251::encode(date + QStringLiteral("\tНЗОК\r\n0001\tАспирин 500 мг\t\"в кавички\"\r\n"));
}

// A process that does not exit normally is recorded as exit code -1, so a crash is never mistaken
// for a clean 0.
struct ToolRun
{
    int exitCode;
    QString err;
};

ToolRun RunDecoder(const QStringList &args)
{
    QProcess tool;
    tool.start(UpdateTestApp::BuiltTool(kDecoderProgram), args);
    // Waits up to 30 seconds; a timeout is recorded as a failure, but the result is still read and
    // returned.
    EXPECT_TRUE(tool.waitForFinished(30000));
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            QString::fromUtf8(tool.readAllStandardError())};
}

QString Framed(const QString &path)
{
    // The tool takes a path only when it is wrapped in # on both sides, so blanks and quotes need
    // no escaping; for example, /a b is passed as #/a b#.
    return QLatin1Char('#') + path + QLatin1Char('#');
}

TEST(DecoderToolTest, EncodesAndDecodesEveryByte)
{
    UpdateTestApp app;
    QByteArray plain;
    // 768 bytes that run through every value 0 to 255 three times, so any byte value the codec
    // mishandles shows up in the comparison.
    for (int i = 0; i < 3 * 256; ++i)
        plain.append(char(i % 256));
    // Blanks and quotes in the name check that the framed path reaches the tool whole.
    const QString encoded = app.Root() + QStringLiteral("/a \"quoted\" list.NDU");
    UpdateTestApp::EncodeOldFormat(plain, encoded);
    // Past its first 16 bytes, the encoded file must differ from the input, showing the content is
    // actually transformed and not just copied.
    EXPECT_NE(ReadFileBytes(encoded).mid(16), plain);

    const QString decoded = app.Root() + QStringLiteral("/decoded list.txt");
    const ToolRun run = RunDecoder({QStringLiteral("#999#"), Framed(encoded), Framed(decoded)});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(ReadFileBytes(decoded), plain);
}

struct FailureCase
{
    const char *what;
    // A null array means no file is written, while QByteArray("") is non-null and writes a
    // zero-length file; that is why the loop tests isNull and not isEmpty.
    QByteArray source; // null: no source file
    int exitCode;
};

TEST(DecoderToolTest, RefusesWhatItCannotDecodeAndWritesNothing)
{
    UpdateTestApp app;
    const QString good = app.Root() + QStringLiteral("/good.NDU");
    UpdateTestApp::EncodeOldFormat(PlainList(QStringLiteral("15.03.2011")), good);
    const QByteArray encoded = ReadFileBytes(good);
    QByteArray flipped = encoded;
    // Flipping one bit at byte 20 and replacing the first byte give inputs that are nearly valid,
    // and both must still be refused with code 3.
    flipped[20] = char(flipped[20] ^ 0x01);
    QByteArray wrongSignature = encoded;
    wrongSignature[0] = 'X';

    const FailureCase cases[] = {
        {"missing source", QByteArray(), 2},
        {"plain text", PlainList(QStringLiteral("15.03.2011")), 3},
        {"empty file", QByteArray(""), 3},
        {"truncated", encoded.left(encoded.size() - 1), 3},
        {"one bit changed", flipped, 3},
        {"wrong signature", wrongSignature, 3},
    };
    for (const FailureCase &c : cases) {
        const QString source = app.Root() + QStringLiteral("/source.NDU");
        // The source left by the previous iteration is removed first, so the missing-source case
        // really has no file.
        QFile::remove(source);
        if (!c.source.isNull())
            WriteFileBytes(source, c.source);
        const QString target = app.Root() + QStringLiteral("/target.txt");
        const ToolRun run = RunDecoder({QStringLiteral("#999#"), Framed(source), Framed(target)});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what;
        EXPECT_FALSE(run.err.isEmpty()) << c.what;
        // The target path is shared by all cases, so a target written in one case would also fail
        // every later check.
        EXPECT_FALSE(QFileInfo::exists(target)) << c.what;
    }

    // The source is valid here, so only the missing folder of the target can produce exit code 4.
    const ToolRun unwritable =
        RunDecoder({QStringLiteral("#999#"), Framed(good), Framed(app.Root() + QStringLiteral("/no folder/t.txt"))});
    EXPECT_EQ(unwritable.exitCode, 4);
    EXPECT_FALSE(unwritable.err.isEmpty());
}

TEST(DecoderToolTest, WrongArgumentsAreRefused)
{
    UpdateTestApp app;
    const QString good = app.Root() + QStringLiteral("/good.NDU");
    UpdateTestApp::EncodeOldFormat(PlainList(QStringLiteral("15.03.2011")), good);
    const QString target = app.Root() + QStringLiteral("/t.txt");
    // Each list breaks one rule: no arguments, no target, a different first marker, an unframed
    // source, an unframed target, or an empty framed path.
    const QList<QStringList> cases = {
        {},
        {QStringLiteral("#999#"), Framed(good)},
        {QStringLiteral("#998#"), Framed(good), Framed(target)},
        {QStringLiteral("#999#"), good, Framed(target)},
        {QStringLiteral("#999#"), Framed(good), target},
        {QStringLiteral("#999#"), QStringLiteral("##"), Framed(target)},
    };
    for (const QStringList &args : cases) {
        const ToolRun run = RunDecoder(args);
        EXPECT_EQ(run.exitCode, 1) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(run.err.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(target));
    }
}

TEST(DecoderCallTest, TheCommandLineKeepsPathsWithBlanksAndQuotesWhole)
{
    const QString source = QStringLiteral("/scan folder/a \"b\" c.NDU");
    const QString target = QStringLiteral("/program folder/ADRUG.txt");
    // splitCommand parses the line back into arguments, proving that DecoderCommandLine quotes the
    // program path and both framed paths so blanks and embedded quotes stay inside one argument
    // each.
    const QStringList parts = QProcess::splitCommand(DecoderCommandLine(QStringLiteral("/program folder"), source, target));
    EXPECT_EQ(parts, QStringList({QStringLiteral("/program folder/") + kDecoderProgram, QStringLiteral("#999#"),
                                  Framed(source), Framed(target)}));
}

// decodedName is the file the decoder writes into the program folder for that kind; kindName is
// the label KindName returns for it.
struct OldListCase
{
    const char *name;
    TNZOKUpdateKind kind;
    const char *decodedName;
    const char *kindName;
};

// An old-format list made with the decoder's encode mode is classified by its
// extension and dated from its decoded first line.
TEST(DecoderCallTest, OldListsAreDatedFromTheirDecodedFirstLine)
{
    UpdateTestApp app;
    // The lowercase mkb.niu and the names with blanks and quotes show that classification goes by
    // extension regardless of case or other characters.
    const OldListCase cases[] = {
        {"OLD DRUGS.NDU", ukOldDrugs, "ADRUG.txt", "ном. лекарства"},
        {"DRUG-MKB \"old\".IDL", ukOldDrugDisease, "ADRUGDIS.txt", "връзки лекарство-заболяване"},
        {"mkb.niu", ukOldDiseases, "ADISEASE.txt", "ном. заболявания"},
    };
    for (const OldListCase &c : cases) {
        const QByteArray plain = PlainList(QStringLiteral("07.04.2010"));
        const QString path = app.ScanDir() + QLatin1Char('/') + QString::fromUtf8(c.name);
        UpdateTestApp::EncodeOldFormat(plain, path);
        RecordingOperator ui;
        TNZOKUpdateFile file;
        file.SetFileName(path, app.AppDir(), ui);
        EXPECT_EQ(file.Kind, c.kind) << c.name;
        EXPECT_EQ(file.UpdateDate, QDate(2010, 4, 7)) << c.name;
        EXPECT_EQ(file.KindName(), QString::fromUtf8(c.kindName)) << c.name;
        // The decoded copy stays in the program folder after SetFileName and must match the plain
        // input exactly.
        EXPECT_EQ(ReadFileBytes(app.AppDir() + QLatin1Char('/') + QLatin1String(c.decodedName)), plain) << c.name;
        EXPECT_TRUE(ui.boxes.isEmpty());
    }
}

TEST(DecoderCallTest, ADecodedFirstFieldThatIsNoDateRaisesTheConversionError)
{
    UpdateTestApp app;
    RecordingOperator ui;
    // Each input decodes but has no usable date: the impossible 31.02, an empty first line with
    // the date on the second, and an empty file. All of them end in EConvertError.
    for (const QByteArray &plain : {QByteArray("31.02.2010\tx\r\n"), QByteArray("\r\n15.03.2011\r\n"), QByteArray()}) {
        const QString path = app.ScanDir() + QStringLiteral("/OLD.NDU");
        UpdateTestApp::EncodeOldFormat(plain, path);
        TNZOKUpdateFile file;
        EXPECT_THROW(file.SetFileName(path, app.AppDir(), ui), EConvertError) << plain.constData();
    }
}

TEST(DecoderCallTest, AFileThatCannotBeDecodedFails)
{
    UpdateTestApp app;
    RecordingOperator ui;
    TNZOKUpdateFile file;
    try {
        // The content was never encoded, so the tool refuses it and SetFileName reports
        // kDecodeError rather than a conversion error.
        file.SetFileName(app.Put(QStringLiteral("OLD.NDU"), "not encoded"), app.AppDir(), ui);
        FAIL() << "no error";
    } catch (const EKCentralError &e) {
        EXPECT_EQ(e.message(), kDecodeError);
    }
}

// Decoders that misbehave: whatever they do, an earlier decoded list must
// never be read as the new file's content.
struct BadDecoderCase
{
    const char *what;
    // A null script removes the decoder entirely, an empty one leaves a file without execute
    // permission, and any other text becomes an executable shell script.
    const char *script; // null: no decoder at all
};

TEST(DecoderCallTest, ADecoderThatFailsOrWritesNothingNeverLeavesAnEarlierListInPlace)
{
    const BadDecoderCase cases[] = {
        {"exits 0 without writing", "#!/bin/sh\nexit 0\n"},
        {"exits 3", "#!/bin/sh\nexit 3\n"},
        {"crashes", "#!/bin/sh\nkill -SEGV $$\n"},
        {"killed", "#!/bin/sh\nkill -KILL $$\n"},
        {"missing", nullptr},
        {"not executable", ""},
    };
    for (const BadDecoderCase &c : cases) {
        UpdateTestApp app;
        const QString decoder = app.AppDir() + QLatin1Char('/') + kDecoderProgram;
        // Removal must succeed, or the case would quietly run the working decoder instead of the
        // bad one.
        ASSERT_TRUE(QFile::remove(decoder));
        if (c.script) {
            WriteFileBytes(decoder, c.script);
            if (*c.script)
                QFile::setPermissions(decoder, QFile::permissions(decoder) | QFileDevice::ExeOwner);
        }
        const QString stale = app.AppDir() + QStringLiteral("/ADRUG.txt");
        // A list from an earlier run with a far-future date; if SetFileName read it, the failure
        // message would show that date.
        WriteFileBytes(stale, "01.01.2099\tearlier list\r\n");
        const QString path = app.ScanDir() + QStringLiteral("/OLD.NDU");
        UpdateTestApp::EncodeOldFormat(PlainList(QStringLiteral("15.03.2011")), path);

        RecordingOperator ui;
        TNZOKUpdateFile file;
        try {
            file.SetFileName(path, app.AppDir(), ui);
            ADD_FAILURE() << c.what << ": no error, date " << file.UpdateDate.toString().toStdString();
        } catch (const EKCentralError &e) {
            EXPECT_EQ(e.message(), kDecodeError) << c.what;
        }
        // The stale list must be gone after every failure mode, including an exit code of 0 with
        // nothing written.
        EXPECT_FALSE(QFileInfo::exists(stale)) << c.what;
    }
}

TEST(DecoderCallTest, DecodedNamesExistOnlyForTheOldLists)
{
    EXPECT_EQ(DecodedFileName(ukOldDrugs), QStringLiteral("ADRUG.txt"));
    EXPECT_EQ(DecodedFileName(ukOldDrugDisease), QStringLiteral("ADRUGDIS.txt"));
    EXPECT_EQ(DecodedFileName(ukOldDiseases), QStringLiteral("ADISEASE.txt"));
    // Only the three old kinds have a decoded file name; any other kind throws ERangeError.
    EXPECT_THROW(DecodedFileName(ukDrugs), ERangeError);
}

} // namespace
