/*
 * Checks how TNZOKUpdateFile fills itself from a path through SetFileName. The kind and date come
 * from the file name, or for fix packages from tags inside the file. A zip marker prefix sets
 * FromZip and is stripped from FileName. A bad name shows one error box through the recording
 * operator instead of throwing. UpdateTestApp supplies the temporary folders and writes the files
 * each case reads, and every case gets a fresh file object and operator so fields and boxes never
 * carry over.
 */
#include "QtPrinters.h"
#include "RecordingOperator.h"
#include "UpdateTestApp.h"
#include "foundation/Errors.h"
#include "updates/NZOKUpdateFile.h"

#include <gtest/gtest.h>

namespace {

// Compared exactly with the box text, so any change to the wording of the message breaks the name
// table test.
const QString kBadName = QStringLiteral("Невалидно име на актуализационен файл!");

// One row of the name table: the file name written to the scan folder, the expected kind as a raw
// enum integer, the expected date (a default QDate means no date could be read) and whether the
// name box must appear.
struct FileCase
{
    const char *name;
    int kind;
    QDate date;
    bool nameBox; // the invalid-name box is shown
};

TEST(NZOKUpdateFileTest, StartsWithTheInitialValues)
{
    const TNZOKUpdateFile file;
    EXPECT_TRUE(file.FileName.isEmpty());
    EXPECT_EQ(file.Kind, ukUndefined);
    // The default date is the current day rather than a null date, while FixIndex starts at -1 so
    // that 0 can be read back from a package.
    EXPECT_EQ(file.UpdateDate, QDate::currentDate());
    EXPECT_FALSE(file.FromZip);
    EXPECT_EQ(file.FixIndex, -1);
    EXPECT_TRUE(file.Comment.isEmpty());
}

TEST(NZOKUpdateFileTest, ReadsTheDateOfEveryKindByName)
{
    UpdateTestApp app;
    // Dated prefixes yield their date, and an eight-digit name reads as day, month, year, so
    // 01022010 gives 1 Feb 2010 even under an unknown extension. Bare names such as PRESC.DPU or
    // RIGHTS.TXT are accepted without a date. SUPP.DDU, DIV.DLU and UPD.FXC still get their kind
    // but also raise the box, so those names are reported, not rejected.
    const FileCase cases[] = {
        {"DRUGS-15-03-2011.NDU", 9, QDate(2011, 3, 15), false},
        {"DRUG-MKB-01-02-2010.IDL", 10, QDate(2010, 2, 1), false},
        {"MKBPHARM-15-03-2011.NIU", 13, QDate(2011, 3, 15), false},
        {"STICKERS-01-02-2010.DDU", 14, QDate(2010, 2, 1), false},
        {"DRUGS-PRESC-01-02-2010.DPU", 11, QDate(2010, 2, 1), false},
        {"PRESC.DPU", 11, {}, false},
        {"AGE.DAU", 12, {}, false},
        {"01022010.DLU", 5, QDate(2010, 2, 1), false},
        {"15032011.DDU", 3, QDate(2011, 3, 15), false},
        {"SUPP.DDU", 3, {}, true},
        {"DIV.DLU", 5, {}, true},
        {"01022010.XYZ", 8, QDate(2010, 2, 1), false},
        {"UPD.FXC", 8, {}, true},
        {"RIGHTS.TXT", 6, {}, false},
    };
    for (const FileCase &c : cases) {
        RecordingOperator ui;
        TNZOKUpdateFile file;
        // Put writes the named file and returns the path that is passed on and then expected back
        // unchanged in FileName.
        const QString path = app.Put(QString::fromUtf8(c.name));
        file.SetFileName(path, app.AppDir(), ui);
        EXPECT_EQ(file.FileName, path);
        EXPECT_EQ(int(file.Kind), c.kind) << c.name;
        EXPECT_EQ(file.UpdateDate, c.date) << c.name;
        EXPECT_EQ(file.FixIndex, -1) << c.name;
        EXPECT_FALSE(file.FromZip);
        // ASSERT aborts before first() can be read from an empty box list when the count is wrong.
        ASSERT_EQ(ui.boxes.size(), c.nameBox ? 1 : 0) << c.name;
        if (c.nameBox) {
            EXPECT_EQ(ui.boxes.first().text, kBadName);
            EXPECT_EQ(ui.boxes.first().type, TMsgDlgType::mtError);
            EXPECT_EQ(ui.boxes.first().buttons, TMsgDlgButtons(TMsgDlgBtn::mbOK));
        }
    }
}

TEST(NZOKUpdateFileTest, ADigitNameThatIsNoDateRaisesTheConversionError)
{
    UpdateTestApp app;
    RecordingOperator ui;
    TNZOKUpdateFile file;
    // Unlike the undated names above, this date-shaped name that fails conversion lets
    // EConvertError escape SetFileName and shows no box, so callers must handle the exception
    // themselves.
    EXPECT_THROW(file.SetFileName(app.Put(QStringLiteral("3102201X.DLU")), app.AppDir(), ui), EConvertError);
    EXPECT_TRUE(ui.boxes.isEmpty());
}

// Tags are matched without regard to case and their content is trimmed. A missing or blank date
// tag leaves a null date, and an index that is not a number reads as 0.
struct FixCase
{
    const char *content;
    QDate date;
    int fixIndex;
    const char *comment;
};

TEST(NZOKUpdateFileTest, FixPackagesGiveTheirTags)
{
    UpdateTestApp app;
    // The second row closes Fix_Index as FIX_INDEX and still yields 12. The text "x12" gives 0 and
    // "-4" keeps its sign.
    const FixCase cases[] = {
        {"<nzok_update_date>15.03.2011</nzok_update_date><fix_index>3</fix_index><comment> Поправка на цени </comment>",
         QDate(2011, 3, 15), 3, "Поправка на цени"},
        {"<NZOK_UPDATE_DATE> 01.02.2010 </NZOK_UPDATE_DATE>\r\n<Fix_Index> 12 </FIX_INDEX>", QDate(2010, 2, 1), 12, ""},
        {"<nzok_update_date></nzok_update_date><fix_index>x12</fix_index>", {}, 0, ""},
        {"<nzok_update_date>  </nzok_update_date><fix_index>-4</fix_index>", {}, -4, ""},
        {"no tags at all", {}, 0, ""},
    };
    for (const FixCase &c : cases) {
        RecordingOperator ui;
        TNZOKUpdateFile file;
        // The body is written in Windows-1251, so the Cyrillic comment only compares equal if
        // SetFileName decodes that code page.
        file.SetFileName(app.Put(QStringLiteral("UPD.FIX"), Cp1251::encode(QString::fromUtf8(c.content))), app.AppDir(),
                         ui);
        EXPECT_EQ(file.Kind, ukFixPackage) << c.content;
        EXPECT_EQ(file.UpdateDate, c.date) << c.content;
        EXPECT_EQ(file.FixIndex, c.fixIndex) << c.content;
        EXPECT_EQ(file.Comment, QString::fromUtf8(c.comment)) << c.content;
        EXPECT_TRUE(ui.boxes.isEmpty());
    }
}

TEST(NZOKUpdateFileTest, AFixPackageWithAWrongDateOrNoFileFails)
{
    UpdateTestApp app;
    RecordingOperator ui;
    TNZOKUpdateFile file;
    // The impossible day 31.02 in the date tag throws EConvertError, whereas a package path that
    // does not exist is reported as EKCentralError.
    EXPECT_THROW(file.SetFileName(app.Put(QStringLiteral("A.FIX"), "<nzok_update_date>31.02.2011</nzok_update_date>"),
                                  app.AppDir(), ui),
                 EConvertError);
    EXPECT_THROW(file.SetFileName(app.ScanDir() + QStringLiteral("/MISSING.FIX"), app.AppDir(), ui), EKCentralError);
}

TEST(NZOKUpdateFileTest, TheZipMarkerIsRemovedAndRemembered)
{
    UpdateTestApp app;
    RecordingOperator ui;
    // This path is never written, so a dated name is classified from the name alone without the
    // file having to exist.
    const QString path = app.Root() + QStringLiteral("/nu_20110315101500/DRUGS-15-03-2011.NDU");
    TNZOKUpdateFile file;
    file.SetFileName(kZipMarker + path, app.AppDir(), ui);
    EXPECT_TRUE(file.FromZip);
    EXPECT_EQ(file.FileName, path);
    EXPECT_EQ(file.Kind, ukDrugs);
    EXPECT_EQ(file.UpdateDate, QDate(2011, 3, 15));

    file.SetFileName(path, app.AppDir(), ui); // filled again: no marker, not from a package
    EXPECT_FALSE(file.FromZip);
}

TEST(NZOKUpdateFileTest, AssignCopiesEveryField)
{
    UpdateTestApp app;
    RecordingOperator ui;
    TNZOKUpdateFile fix;
    fix.SetFileName(kZipMarker + app.PutFix(QStringLiteral("A.FIX"), QStringLiteral("15.03.2011"), QStringLiteral("5")),
                    app.AppDir(), ui);
    TNZOKUpdateFile copy;
    // Assign must also carry FromZip, FixIndex and Comment, because the copy starts from the
    // defaults checked in the first test.
    copy.Assign(fix);
    EXPECT_EQ(copy.FileName, fix.FileName);
    EXPECT_EQ(copy.Kind, ukFixPackage);
    EXPECT_EQ(copy.UpdateDate, QDate(2011, 3, 15));
    EXPECT_TRUE(copy.FromZip);
    EXPECT_EQ(copy.FixIndex, 5);
    EXPECT_EQ(copy.Comment, QStringLiteral("поправка"));
    // KindName of a fix package is a fixed kind label, not its Comment.
    EXPECT_EQ(copy.KindName(), QStringLiteral("добавка от екипа на Корвел Зенит 2"));
}

} // namespace
