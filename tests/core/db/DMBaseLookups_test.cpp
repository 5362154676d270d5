/*
 * Runs the TDMBase lookups against a test database that SetUp fills with a few producers, measure
 * names, suppliers, diseases and shelves. Each lookup returns the ID of the row it finds, or -1
 * when there is none. Some fixture values hold apostrophes and backslashes, so the lookups must
 * quote what they search for.
 */
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

class LookupsTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The duplicate producer name (IDs 3 and 9) and the quoted or backslashed MKB codes are
        // there to exercise lookups that must escape what they search for.
        for (const char *sql : {
                 "insert into PRODUCER (ID, NAME) values (3, 'Актавис'), (4, 'O''Brien Pharma'), (9, 'Актавис')",
                 "insert into MEASURE_NAME (ID, NAME) values (11, 'опаковка'), (12, 'µg'), (13, 'Брой')",
                 "insert into SUPPLIER (ID, STICKER, NAME) values (21, 'СФ', 'Софарма'), (22, 'ST', 'Стинг')",
                 "insert into DISEASE (ID, MKB, NAME) values (5, 'E10', 'Диабет'), (17, 'I10''', 'x'), (8, 'B\\', 'y')",
                 "insert into SHELF (ID, PHARM_ID, NAME) values (1, 0, 'Централен'), (2, 5, 'Аптечен')",
             })
            db->ExecSQL(QString::fromUtf8(sql));
    }
};

} // namespace

TEST_F(LookupsTest, FindByNameOrCodeAnswersTheFirstIdOrMinusOne)
{
    // Of the two rows named Актавис, ID 3 is answered.
    EXPECT_EQ(db->FindProducerByName(QStringLiteral("Актавис")), 3);
    EXPECT_EQ(db->FindProducerByName(QStringLiteral("O'Brien Pharma")), 4);
    EXPECT_EQ(db->FindProducerByName(QStringLiteral("Актавис ООД")), -1);
    EXPECT_EQ(db->FindMeasureNameByName(QStringLiteral("Брой")), 13);
    EXPECT_EQ(db->FindMeasureNameByName(QStringLiteral("Таблетка")), -1);
    EXPECT_EQ(db->FindSupplierBySticker(QStringLiteral("СФ")), 21);
    EXPECT_EQ(db->FindSupplierBySticker(QStringLiteral("XX")), -1);
}

TEST_F(LookupsTest, FindMeasureNameByUpperNameUsesTheCodePageLetterRules)
{
    EXPECT_EQ(db->FindMeasureNameByUpperName(QStringLiteral("ОПАКОВКА")), 11);
    // Mixed case matches because the name is compared after upper-casing.
    EXPECT_EQ(db->FindMeasureNameByUpperName(QStringLiteral("Опаковка")), 11);
    // "µ" has no upper case in Windows-1251; a Unicode upper-casing ("Μ") would miss the row.
    EXPECT_EQ(db->FindMeasureNameByUpperName(QStringLiteral("µg")), 12);
    EXPECT_EQ(db->FindMeasureNameByUpperName(QStringLiteral("кутия")), -1);
}

TEST_F(LookupsTest, FindDiseaseByMKBWritesTheCodeAsALiteral)
{
    EXPECT_EQ(db->FindDiseaseByMKB(QStringLiteral("E10")), 5);
    EXPECT_EQ(db->FindDiseaseByMKB(QStringLiteral("I10'")), 17);
    EXPECT_EQ(db->FindDiseaseByMKB(QStringLiteral("B\\")), 8);
    // A code made of quotes and an always-true comparison is written as one literal, so it matches
    // no row instead of widening the where clause.
    EXPECT_EQ(db->FindDiseaseByMKB(QStringLiteral("' or '1'='1")), -1);
}

TEST_F(LookupsTest, MaxDiseaseIdAndExistenceChecks)
{
    EXPECT_EQ(db->GetMaxDiseaseID(), 17);
    db->ExecSQL(QStringLiteral("delete from DISEASE"));
    // An empty table gives 0, not a null or -1.
    EXPECT_EQ(db->GetMaxDiseaseID(), 0);

    EXPECT_TRUE(db->ProducerExists(9));
    EXPECT_FALSE(db->ProducerExists(5));
    EXPECT_TRUE(db->ShelfExists(1));
    EXPECT_FALSE(db->ShelfExists(2)); // a pharmacy's shelf only
}
