/*
 * Tests the rules that turn an update file's path into a kind, a date and a display name. The
 * rules cover classification by extension and name, both as a folder scan sees it and as a single
 * file sees it, reading the date from a dated prefix or from an eight-digit name, splitting off
 * the file name and extension, and each kind's display name. Each table row feeds one path to both
 * classifiers and to the date reader, and the date reader gets the kind the folder classifier
 * chose.
 */
#include "QtPrinters.h"
#include "foundation/Errors.h"
#include "updates/NZOKUpdateKind.h"
#include "updates/UpdateFileNames.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

// One row per path, where an invalid nameDate means DateFromFileName must answer false.
struct NameCase
{
    const char *path;
    int folderKind; // ClassifyUpdateFile
    int singleKind; // ClassifySingleFile
    QDate nameDate; // DateFromFileName with the folder kind; null: none
};

TEST(UpdateFileNamesTest, ClassifiesAndDatesByName)
{
    // Names carry day-month-year, so "DRUGS-15-03-2011.NDU" reads day 15, month 3, year 2011 and
    // gives mar15, and "DRUGS-1-2-2010" gives feb1. In these rows the two classifiers differ only
    // on .FIX and .FXC, where kinds 7 and 8 swap.
    const QDate mar15(2011, 3, 15), feb1(2010, 2, 1);
    const NameCase cases[] = {
        {"DRUGS-15-03-2011.NDU", 9, 9, mar15},
        {"drugs-15-03-2011.ndu", 9, 9, mar15},
        {"/data/scan folder/Drugs-15-03-2011.Ndu", 9, 9, mar15},
        {"DRUGS-15-03-2011A.NDU", 0, 0, {}},          // the date must end the name
        {"DRUGS-15-03-2011\n.NDU", 0, 0, {}},         // also no line feed after it
        {"DRUGS-31-02-2011.NDU", 0, 0, {}},           // no calendar day
        {"DRUGS-15-03-11.NDU", 0, 0, {}},             // the year has four digits
        {"DRUGS-1-2-2010.NDU", 9, 9, feb1},           // a one-digit day or month is read
        {"NZOK_DRUGS-01-02-2010.NDU", 9, 9, feb1},    // the prefix need not start the name
        {"лекарства DRUGS-01-02-2010.NDU", 9, 9, feb1},
        {"DRUGS-X-DRUGS-01-02-2010.NDU", 0, 0, {}},   // only the first occurrence is read
        {"OLD.NDU", 0, 0, {}},
        {"DRUGS-MKB-01-02-2010.IDL", 10, 10, feb1},   // second prefix
        {"DRUG-MKB-01-02-2010.IDL", 10, 10, feb1},    // first prefix
        {"DRUG-MKB.IDL", 1, 1, {}},
        {"DRUGS-01-02-2010.IDL", 1, 1, {}},           // a prefix of another kind
        {"MKBPHARM-15-03-2011.NIU", 13, 13, mar15},
        {"MKB.NIU", 2, 2, {}},
        {"STICKERS-01-02-2010.DDU", 14, 14, feb1},
        {"STIKERS-01-02-2010.DDU", 14, 14, feb1},
        {"SUPP.DDU", 3, 3, {}},
        {"PRESC.DPU", 11, 11, {}},
        {"DRUGS-PRESC-01-02-2010.DPU", 11, 11, feb1},
        {"DRUG-PRESC-15-03-2011.dpu", 11, 11, mar15},
        {"AGE.DAU", 12, 12, {}},
        {"DRUGS-AGE-x-DRUG-AGE-01-02-2010.DAU", 12, 12, feb1}, // the first prefix fails, the second reads
        {"01022010.DLU", 5, 5, {}},
        {"RIGHTS.TXT", 6, 6, {}},
        {"UPD.FIX", 7, 8, {}},
        {"UPD.FXC", 8, 7, {}},
        {"upd.fix", 7, 8, {}},
        {"UPD.DOC", 8, 8, {}},
        {"NOEXTENSION", 8, 8, {}},
        {"DRUGS-15-03-2011.NDU.BAK", 8, 8, {}},
        {"/tmp/x.NDU/DRUGS-15-03-2011", 8, 8, {}},    // a folder's dot is no extension
    };
    for (const NameCase &c : cases) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(int(ClassifyUpdateFile(path)), c.folderKind) << c.path;
        EXPECT_EQ(int(ClassifySingleFile(path)), c.singleKind) << c.path;
        // A sentinel date that no case expects, so the checks below can tell whether a failed read
        // wrote to the out parameter.
        QDate date(1999, 9, 9);
        // Because the date is read under the folder kind, "DRUGS-01-02-2010.IDL" classified as
        // kind 1 finds no date, even though kind 9 reads that prefix.
        EXPECT_EQ(DateFromFileName(path, TNZOKUpdateKind(c.folderKind), date), c.nameDate.isValid()) << c.path;
        if (c.nameDate.isValid())
            EXPECT_EQ(date, c.nameDate) << c.path;
        else
            EXPECT_EQ(date, QDate(1999, 9, 9)) << c.path << ": a failed reading leaves the date alone";
    }
}

// Kinds 4 to 8 have an empty prefix list, so even a name that kind 9 dates answers false for them.
TEST(UpdateFileNamesTest, KindsWithoutPrefixesFindNoDate)
{
    QDate date;
    for (const int kind : {4, 5, 6, 7, 8}) {
        EXPECT_FALSE(DateFromFileName(QStringLiteral("DRUGS-01-02-2010.NDU"), TNZOKUpdateKind(kind), date)) << kind;
        EXPECT_TRUE(UpdateKindDatePrefixes(kind).isEmpty()) << kind;
    }
    // ukOldDrugDisease reads the same prefixes as ukDrugDisease.
    EXPECT_EQ(UpdateKindDatePrefixes(ukOldDrugDisease), UpdateKindDatePrefixes(ukDrugDisease));
}

struct DigitCase
{
    const char *path;
    bool hasEightCharacters;
    QDate date;
};

// An eight-digit base name reads as DDMMYYYY: "01022010" gives day 1, month 2, year 2010. The
// shapes listed as false answer false without throwing and leave the date null.
TEST(UpdateFileNamesTest, DigitNamesGiveTheirDate)
{
    const DigitCase cases[] = {
        {"01022010.DLU", true, QDate(2010, 2, 1)},
        {"/updates/29022012.DDU", true, QDate(2012, 2, 29)},
        {"SUPP.DDU", false, {}},
        {"010220101.DLU", false, {}},
        {"01022010.JPEG", false, {}},
        {"DLU", false, {}},
        {"", false, {}},
    };
    for (const DigitCase &c : cases) {
        QDate date;
        EXPECT_EQ(DateFromDigitName(QString::fromUtf8(c.path), date), c.hasEightCharacters) << c.path;
        EXPECT_EQ(date, c.date) << c.path;
    }
}

// Eight characters that make no calendar date throw EConvertError instead of answering false, for
// example "29022011" (2011 has no February 29), "01132010" (month 13) and "01020000" (year 0).
TEST(UpdateFileNamesTest, DigitNamesThatAreNoDateRaiseTheConversionError)
{
    // A sign or blanks are no digits: "0101-001" is no year -1, "0101 201" no year 201.
    for (const char *path : {"29022011.DLU", "3102201X.DLU", "AB022010.DDU", "01132010.DLU", "01020000.DLU",
                             "0101-001.DDU", "0101 201.DDU", "+1022010.DLU", " 1022010.DLU", "01+22010.DLU"}) {
        QDate date;
        EXPECT_THROW(DateFromDigitName(QString::fromLatin1(path), date), EConvertError) << path;
    }
}

TEST(UpdateFileNamesTest, FileNameAndExtension)
{
    // FileNameOf drops every folder part, including a folder whose name holds a dot.
    EXPECT_EQ(FileNameOf(QStringLiteral("/a/b.c/DRUGS.NDU")), QStringLiteral("DRUGS.NDU"));
    EXPECT_EQ(FileNameOf(QStringLiteral("DRUGS.NDU")), QStringLiteral("DRUGS.NDU"));
    // The extension comes from the last dot of the file name only, keeps the dot and its case, and
    // is a null QString when the name has no dot.
    EXPECT_EQ(FileExtensionOf(QStringLiteral("/a/b.c/DRUGS.x.Ndu")), QStringLiteral(".Ndu"));
    EXPECT_EQ(FileExtensionOf(QStringLiteral("/a/b.c/DRUGS")), QString());
}

TEST(UpdateKindTest, EveryKindHasItsDisplayName)
{
    const char *names[] = {
        "ном. лекарства", "връзки лекарство-заболяване", "ном. заболявания", "ном. доставчици",
        "ном. лекарски практики", "ном. делими лекарства", "лица с нар. зоп", "добавка от екипа на Корвел Зенит 2",
        "неопределен", "ном. лекарства", "връзки лекарство-заболяване", "връзки лекарство-тип рецепта",
        "връзки лекарство-възраст на пациента", "ном. заболявания", "ном. доставчици",
    };
    // The table lists names by kind index, and kinds 0 and 9 share one name, as do 1 and 10, 2 and
    // 13, and 3 and 14.
    for (int kind = 0; kind < kNZOKUpdateKindCount; ++kind)
        EXPECT_EQ(UpdateKindName(kind), QString::fromUtf8(names[kind])) << kind;
    EXPECT_EQ(UpdateKindName(ukDrugs), UpdateKindName(ukOldDrugs));
    // 15 and -1 lie outside the kinds and throw ERangeError.
    EXPECT_THROW(UpdateKindName(15), ERangeError);
    EXPECT_THROW(UpdateKindName(-1), ERangeError);
}

} // namespace
