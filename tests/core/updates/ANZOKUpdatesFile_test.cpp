/*
 * Tests TANZOKUpdatesFile, the catalogue of update files. The fixture encodes text as
 * Windows-1251, writes it to one fixed file in a temporary folder and loads it, and Names reads
 * back each entry's FileName in index order. The cases cover element order and letter case, the
 * optional header line, how a faulty entry stops loading, a missing file, and adding, deleting and
 * indexing entries by hand.
 */
#include "updates/ANZOKUpdatesFile.h"
#include "foundation/Cp1251.h"
#include "foundation/Errors.h"
#include "TestFiles.h"

#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

class ANZOKUpdatesFileTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Writes the catalogue text (Windows-1251) and loads it.
    bool Load(const QString &text)
    {
        // Encoded first because the loader reads Windows-1251; each call overwrites the same file,
        // so every Load sees only the latest text.
        WriteFileBytes(File(), Cp1251::encode(text));
        return catalogue.Load(File());
    }
    QString File() const { return dir.path() + QStringLiteral("/ANZOKUPDATES.XML"); }
    QStringList Names()
    {
        QStringList names;
        for (int i = 0; i < catalogue.Count(); ++i)
            names << catalogue.Item(i).FileName;
        return names;
    }

    QTemporaryDir dir;
    TANZOKUpdatesFile catalogue;
};

TEST_F(ANZOKUpdatesFileTest, ReadsEntriesWithTheirElementsInAnyOrder)
{
    // Elements come in different orders, tag names in either case, the number padded with spaces,
    // and stray text sits between entries; none of it stops the load.
    ASSERT_TRUE(Load(QStringLiteral(
        "<?xml version=1.0 encoding=win1251>\r\n"
        "<update_file>\r\n"
        "  <file_name>DRUGS-10-02-2011.NDU</file_name>\r\n"
        "  <url>http://server/m/nzok_updates/DRUGS-10-02-2011.NDU</url>\r\n"
        "  <FIX_INDEX> 0 </FIX_INDEX>\r\n"
        "  <comment>Лекарства по НЗОК</comment>\r\n"
        "  <update_date>10.02.2011</update_date>\r\n"
        "</update_file>\r\n"
        "text between elements\r\n"
        "<update_file><update_date>01.03.2011</update_date><fix_index>3</fix_index><url>FIX_003.FIX</url>"
        "<file_name>FIX_003.FXC</file_name></update_file>")));
    ASSERT_EQ(catalogue.Count(), 2);
    const TNZOKUpdateFileInfo &drugs = catalogue.Item(0);
    EXPECT_EQ(drugs.FileName, QStringLiteral("DRUGS-10-02-2011.NDU"));
    // Only the part of the url after its last "/" is kept.
    EXPECT_EQ(drugs.Url, QStringLiteral("DRUGS-10-02-2011.NDU"));
    EXPECT_EQ(drugs.FixIndex, 0);
    EXPECT_EQ(drugs.Comment, QStringLiteral("Лекарства по НЗОК"));
    // The dd.mm.yyyy text is read into a QDate.
    EXPECT_EQ(drugs.UpdateDate, QDate(2011, 2, 10));
    const TNZOKUpdateFileInfo &fix = catalogue.Item(1);
    EXPECT_EQ(fix.Url, QStringLiteral("FIX_003.FIX")); // a url without "/" names the file itself
    EXPECT_EQ(fix.FixIndex, 3);
    EXPECT_TRUE(fix.Comment.isEmpty());
    EXPECT_EQ(fix.UpdateDate, QDate(2011, 3, 1));
    EXPECT_EQ(catalogue.FileName(), File());
}

TEST_F(ANZOKUpdatesFileTest, TheHeaderLineIsDroppedOnlyWhenFirst)
{
    const QString entry = QStringLiteral("<update_file><file_name>A.DPU</file_name><fix_index>1</fix_index></update_file>");
    // Without the header, and with it in any letter case: the same entries.
    ASSERT_TRUE(Load(entry));
    EXPECT_EQ(Names(), QStringList{QStringLiteral("A.DPU")});
    ASSERT_TRUE(Load(QStringLiteral("<?XML VERSION=1.0 ENCODING=WIN1251>\r\n") + entry));
    EXPECT_EQ(Names(), QStringList{QStringLiteral("A.DPU")});
    // The whole first line goes, with an element written on it.
    ASSERT_TRUE(Load(QStringLiteral("<?xml version=1.0 encoding=win1251>") + entry + QStringLiteral("\r\n") + entry));
    EXPECT_EQ(catalogue.Count(), 1);
    // On a later line the header is text like any other: here part of a comment.
    ASSERT_TRUE(Load(QStringLiteral("<update_file><fix_index>1</fix_index><comment>\r\n"
                                    "<?xml version=1.0 encoding=win1251>\r\n</comment></update_file>")));
    ASSERT_EQ(catalogue.Count(), 1);
    // The comment keeps its CRLFs and the header text verbatim.
    EXPECT_EQ(catalogue.Item(0).Comment, QStringLiteral("\r\n<?xml version=1.0 encoding=win1251>\r\n"));
}

TEST_F(ANZOKUpdatesFileTest, AFaultyEntryEndsTheLoadAndKeepsTheEntriesBeforeIt)
{
    const QString good = QStringLiteral("<update_file><file_name>%1</file_name><fix_index>0</fix_index></update_file>");
    // Each case is faulty in one way: fix_index missing, not a number, split by a NUL or by a
    // space, or a day the month does not have.
    const QStringList faulty = {
        QStringLiteral("<update_file><file_name>C</file_name></update_file>"),
        QStringLiteral("<update_file><file_name>C</file_name><fix_index>x</fix_index></update_file>"),
        // found by fuzzing: a NUL inside the number was read as its end
        QStringLiteral("<update_file><file_name>C</file_name><fix_index>7") + QChar(0) +
            QStringLiteral("2</fix_index></update_file>"),
        QStringLiteral("<update_file><file_name>C</file_name><fix_index>7 2</fix_index></update_file>"),
        QStringLiteral("<update_file><fix_index>2</fix_index><update_date>31.02.2011</update_date></update_file>"),
    };
    for (const QString &bad : faulty) {
        // D after the faulty entry is never read, and Load returns false while A and B stay
        // loaded.
        EXPECT_FALSE(Load(good.arg(QStringLiteral("A")) + good.arg(QStringLiteral("B")) + bad + good.arg(QStringLiteral("D"))))
            << bad.toStdString();
        EXPECT_EQ(Names(), (QStringList{QStringLiteral("A"), QStringLiteral("B")})) << bad.toStdString();
    }
    // A missing file fails and also empties the catalogue, which still held A and B from the loop.
    EXPECT_FALSE(catalogue.Load(dir.path() + QStringLiteral("/missing.xml")));
    EXPECT_EQ(catalogue.Count(), 0);
}

TEST_F(ANZOKUpdatesFileTest, EntriesAreOwnedAndIndexed)
{
    ASSERT_TRUE(Load(QString()));
    EXPECT_EQ(catalogue.Count(), 0);
    // Add appends a default entry, FixIndex -1 and a null date, and returns a reference into the
    // catalogue, so assigning through it edits the stored entry.
    TNZOKUpdateFileInfo &added = catalogue.Add();
    EXPECT_EQ(added.FixIndex, -1);
    EXPECT_TRUE(added.UpdateDate.isNull());
    added.FileName = QStringLiteral("X");
    catalogue.Add().FileName = QStringLiteral("Y");
    // Deleting index 0 shifts Y down to index 0, so index 1 is now out of range and throws
    // ERangeError, as does a negative index.
    catalogue.Delete(0);
    EXPECT_EQ(Names(), QStringList{QStringLiteral("Y")});
    EXPECT_THROW(catalogue.Item(1), ERangeError);
    EXPECT_THROW(catalogue.Delete(-1), ERangeError);
    // Clear empties the entries and forgets the loaded file name as well.
    catalogue.Clear();
    EXPECT_EQ(catalogue.Count(), 0);
    EXPECT_TRUE(catalogue.FileName().isEmpty());
}

} // namespace
