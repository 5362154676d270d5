/*
 * Drives TActualizationNZOK::ApplyFile through the fixture's engine and recording operator, and
 * checks what a list file passes through before any statement is queued: the date in its name
 * against the stored date, the copy into the program folder under a fixed name, the decoding of
 * old variants, and the message that some kinds only show. Apply turns the engine's EKCentralError
 * into its message text, so each outcome compares as a string; any other exception fails the test.
 * Most tests end by checking that no request was raised, because refusals and message-only kinds
 * must leave the queue untouched.
 */
#include "ActualizationFixture.h"

#include "UpdateTestApp.h"
#include "db/EnvVarNames.h"
#include "foundation/Cp1251.h"
#include "foundation/Errors.h"

#include <QFile>

namespace {

// The message for a file whose name date is not newer than the stored date.
const QString kStale = QStringLiteral(
    "Избраният файл съдържа стара актуализация, която вече е била приложена върху базата данни!");

class ApplyFileTest : public ActualizationTest
{
protected:
    // The message ApplyFile ends with; empty when it ends without an error.
    QString Apply(TNZOKUpdateKind kind, const QString &file)
    {
        try {
            engine->ApplyFile(kind, file);
        } catch (const EKCentralError &e) {
            return e.message();
        }
        return {};
    }
    QString AppFile(const QString &name) const { return database->AppDir() + QLatin1Char('/') + name; }
    // The built decoder tool is linked into the program folder for the tests that decode old
    // variants; QFile::link fails if the link already exists, so call this once per test.
    void LinkDecoder()
    {
        ASSERT_TRUE(QFile::link(UpdateTestApp::BuiltTool(kDecoderProgram), AppFile(kDecoderProgram)));
    }
};

// One dated kind: the file name carrying the date 15-03-2011, the fixed name of its copy in the
// program folder, and the variable that holds the last applied date.
struct DatedCase
{
    TNZOKUpdateKind kind;
    const char *name;
    const char *copy;
    QLatin1String variable;
};

const DatedCase kDatedCases[] = {
    {ukDrugs, "DRUGS-15-03-2011.NDU", "ANEWDRUG.txt", EnvVar::NZOKLastUpdateDrugs},
    {ukDrugDisease, "DRUGS-MKB-15-03-2011.IDL", "ANEWDRUGMKB.txt", EnvVar::NZOKLastUpdateDrugDisease},
    {ukDrugPrescriptionType, "DRUG-PRESC-15-03-2011.DPU", "ANEWDRUGPRESC.txt", EnvVar::NZOKLastUpdateDrugPrescription},
    {ukDrugPatientAge, "DRUG-AGE-15-03-2011.DAU", "ANEWDRUGAGE.txt", EnvVar::NZOKLastUpdateDrugAge},
    {ukDiseases, "MKBPHARM-15-03-2011.NIU", "ANEWMKB.txt", EnvVar::NZOKLastUpdateDisease},
    {ukSuppliers, "STICKERS-15-03-2011.DDU", "ANEWSTICKERS.txt", EnvVar::NZOKLastUpdateStickers},
};

} // namespace

// A list not newer than the stored date is refused after its copy was made; nothing is queued.
TEST_F(ApplyFileTest, AStaleListIsRefusedAfterItsCopy)
{
    for (const DatedCase &c : kDatedCases) {
        // A stored date equal to the file's 15.03.2011 and a later one both count as stale, so
        // only a strictly newer file passes.
        for (const char *stored : {"15.03.2011", "16.03.2011"}) {
            db->SetEnvVar(c.variable, QLatin1String(stored));
            const QByteArray content = Cp1251::encode(QStringLiteral("A12|Аспирин|%1\r\n").arg(QLatin1String(stored)));
            // Put overwrites the same file on each pass; because the copy still holds this pass's
            // bytes, the refusal comes after copying.
            const QString file = Put(QLatin1String(c.name), content);
            EXPECT_EQ(Apply(c.kind, file), kStale) << c.name;
            EXPECT_EQ(ReadFileBytes(AppFile(QLatin1String(c.copy))), content) << c.name;
            // Kind is recorded even for a refused file.
            EXPECT_EQ(engine->Kind, c.kind);
        }
    }
    EXPECT_TRUE(Requests().isEmpty());
    EXPECT_TRUE(engine->PharmacySQL().isEmpty());
}

// A newer list replaces an older copy, even a read-only one, and its procedure reads the copy.
TEST_F(ApplyFileTest, ANewerListIsCopiedAndItsProcedureReadsTheCopy)
{
    for (const DatedCase &c : kDatedCases) {
        if (c.kind == ukDrugs)
            continue; // the drug list has tests of its own
        // The stored date defaults to 01.06.2009 when missing.
        const QString file = Put(QLatin1String(c.name), "new");
        // An older copy made read-only must still be replaced by the new bytes.
        WriteFileBytes(AppFile(QLatin1String(c.copy)), "an older copy");
        QFile::setPermissions(AppFile(QLatin1String(c.copy)), QFile::ReadOwner);
        const QString error = Apply(c.kind, file);
        EXPECT_TRUE(error.startsWith(QStringLiteral("Невалиден файлов формат!\r\nНа ред 1 ")))
            << c.name << ": " << error.toStdString();
        EXPECT_EQ(ReadFileBytes(AppFile(QLatin1String(c.copy))), QByteArray("new")) << c.name;
        // A list that fails leaves the stored date at that default.
        EXPECT_EQ(db->GetEnvVar(c.variable, {}), QStringLiteral("01.06.2009")) << c.name;
    }
    EXPECT_TRUE(Requests().isEmpty());
}

TEST_F(ApplyFileTest, ADatedListWithoutItsDateIsRefusedBeforeAnyCopy)
{
    // The name lacks the dash between day and month, so no date can be extracted; the missing copy
    // shows the error comes before copying.
    const QString file = Put(QStringLiteral("DRUGS-1503-2011.NDU"), "x");
    EXPECT_EQ(Apply(ukDrugs, file), QStringLiteral("Грешка при извличане на датата на актуализационния файл!\r"
                                                   "Вероятно името му е било променено!"));
    EXPECT_FALSE(QFile::exists(AppFile(QStringLiteral("ANEWDRUG.txt"))));
}

TEST_F(ApplyFileTest, ACopyThatCannotBeReplacedOrMadeIsAnError)
{
    // A folder at the copy's path cannot be deleted as a file, which yields the delete error
    // naming that path.
    QDir().mkpath(AppFile(QStringLiteral("ANEWDRUG.txt")));
    const QString file = Put(QStringLiteral("DRUGS-15-03-2011.NDU"), "x");
    EXPECT_EQ(Apply(ukDrugs, file),
              QStringLiteral("Грешка при изтриване на файла \"%1\"!").arg(AppFile(QStringLiteral("ANEWDRUG.txt"))));

    // This source was never written under the input folder, so copying it fails.
    EXPECT_EQ(Apply(ukDiseases, database->AppDir() + QStringLiteral("/in/MKBPHARM-15-03-2011.NIU")),
              QStringLiteral("Грешка при копирането на файла!"));
}

// Statements left from an earlier file go out as their own request before the next file.
TEST_F(ApplyFileTest, LeftoverStatementsAreFlushedFirst)
{
    // A queued statement and a message, left as if by an earlier file.
    engine->QueueStatement(QStringLiteral("P"), QString());
    engine->Messages << QStringLiteral("old");
    db->SetEnvVar(EnvVar::NZOKLastUpdateDrugs, QStringLiteral("15.03.2011"));
    // Even a stale file flushes them first: exactly one request carries the leftover statement,
    // and the messages are cleared.
    EXPECT_EQ(Apply(ukDrugs, Put(QStringLiteral("DRUGS-15-03-2011.NDU"), "x")), kStale);
    ASSERT_EQ(Requests().size(), 1);
    EXPECT_EQ(FirebirdScript(Requests().first()), QStringList{QStringLiteral("P")});
    EXPECT_TRUE(engine->Messages.isEmpty());
}

// Old variants are decoded into the program folder; the ones no longer applied only show their message.
TEST_F(ApplyFileTest, OldVariantsAreDecodedAndAnsweredWithTheirMessage)
{
    LinkDecoder();
    struct Case
    {
        TNZOKUpdateKind kind;
        const char *copy;
        const char *message; // null: no message
    };
    const Case cases[] = {
        {ukOldDrugs, "ADRUG.txt", "Старият вариант на актуализация на лекарствата не се поддържа!"},
        {ukOldDiseases, "ADISEASE.txt", nullptr},
        {ukOldSuppliers, "ASUPPLIER.txt", "Старият вариант на актуализация на ном. на доставчиците!"},
        {ukPractices, "AHEREGNUM.txt", "Стар вариант на актуализация на практиките!"},
        {ukDivisibleDrugs, "ADIVISIBLE_DRUGS.txt", "Стар вариант на актуализацията на делимите лекарства не се поддържа!"},
    };
    // Plain Windows-1251 content that each old variant must get back after being encoded and then
    // decoded.
    const QByteArray plain = Cp1251::encode(QStringLiteral("15.03.2011\tНЗОК\r\n"));
    for (const Case &c : cases) {
        // Boxes are cleared for each case, so each case's count stands on its own.
        ui.boxes.clear();
        const QString file = database->AppDir() + QStringLiteral("/list.old");
        UpdateTestApp::EncodeOldFormat(plain, file);
        const QString error = Apply(c.kind, file);
        EXPECT_EQ(ReadFileBytes(AppFile(QLatin1String(c.copy))), plain) << c.copy;
        // Old variants end without error, even those that only show a message.
        EXPECT_EQ(error, QString()) << c.copy;
        if (c.message) {
            ASSERT_EQ(ui.boxes.size(), 1) << c.copy;
            EXPECT_EQ(ui.boxes.first().text, QString::fromUtf8(c.message));
            // Each message box offers only an OK button.
            EXPECT_EQ(ui.boxes.first().buttons, TMsgDlgButtons(TMsgDlgBtn::mbOK));
        } else {
            EXPECT_TRUE(ui.boxes.isEmpty()) << c.copy;
        }
    }
    // A file the decoder refuses.
    EXPECT_EQ(Apply(ukOldDrugs, Put(QStringLiteral("plain.NDU"), "not encoded")),
              QStringLiteral("Грешка при декодирането на файла!"));
    EXPECT_TRUE(Requests().isEmpty());
}

TEST_F(ApplyFileTest, InsuredRightsShowTheirMessageAndAnUndefinedFileIsRefused)
{
    const QString list = Put(QStringLiteral("rights.TXT"), "x");
    // An insured-rights file ends without error and only shows its message box.
    EXPECT_EQ(Apply(ukInsuredRights, list), QString());
    ASSERT_EQ(ui.boxes.size(), 1);
    EXPECT_EQ(ui.boxes.first().text, QStringLiteral("Актуализация на лицата с нарушени здравно осигурителни права!"));

    // No decoder runs for an undefined file (none is even linked here).
    const QString error = Apply(ukUndefined, Put(QStringLiteral("01022010.XYZ"), "x"));
    // The refusal of an undefined kind names the file, and no further box is shown.
    EXPECT_TRUE(error.contains(QStringLiteral("01022010.XYZ"))) << error.toStdString();
    EXPECT_EQ(ui.boxes.size(), 1);
    EXPECT_TRUE(Requests().isEmpty());
}
