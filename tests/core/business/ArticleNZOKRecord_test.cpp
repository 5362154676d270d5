/*
 * Tests how TArticle reads one NZOK drug record, a string list in the field order given on Record.
 * The record's text builds the name, and its numbers are checked before use. The price setters
 * derive delivery and sale limits and cap the percentages. PrepareForActualization merges a record
 * into the stored article with the same NZOK code and reshapes its measure. The fixture's blanks
 * around fields show which values are trimmed and which are kept as read.
 */
#include "ArticleTestBase.h"
#include "QtPrinters.h"
#include "foundation/Win1251Text.h"

#include <gtest/gtest.h>

namespace {

class ArticleNZOKRecordTest : public ArticleTestBase
{
protected:
    // A drug record: ATC, generic name, code, name, producer, active quantity,
    // form, per pack, measure, drug, product group, type, NZOK group, free,
    // reimbursement, fully paid, divisible.
    static QStringList Record(const QString &name, const QString &perPack, const QString &reimbursement)
    {
        // Padded fields (active quantity, form, measure, drug) show where the reader trims; the
        // type "x" is not a number.
        return {QStringLiteral("N02BA01"), QStringLiteral("acetylsalicylic acid"), QStringLiteral("NZ9"), name,
                QStringLiteral("Bayer"), QStringLiteral(" 500 mg "), QStringLiteral(" tabl. "), perPack,
                QStringLiteral(" Таблетка "), QStringLiteral(" 1 "), QStringLiteral("4"), QStringLiteral("x"),
                QStringLiteral("12"), QStringLiteral("1"), reimbursement, QStringLiteral("1"), QStringLiteral("0")};
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(BothForms, ArticleNZOKRecordTest, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Parameters" : "Literals"; });

TEST_P(ArticleNZOKRecordTest, ARecordFillsTheArticle)
{
    TArticle article(*db, *options);
    article.LoadFromNZOKRecord(Record(QStringLiteral("Aspirin"), QStringLiteral("20"), QStringLiteral("1 234.5")));
    // The name joins the record name, measure, active quantity and form, trimmed and upper-cased;
    // the Cyrillic name is the same text.
    EXPECT_EQ(article.Text(afANAME), QStringLiteral("ASPIRIN ТАБЛЕТКА 500 MG TABL."));
    EXPECT_EQ(article.Text(afCYR_NAME), article.Text(afANAME));
    EXPECT_EQ(article.Text(afATC_CODE), QStringLiteral("N02BA01"));
    EXPECT_EQ(article.Text(afNZOK_CODE), QStringLiteral("NZ9"));
    EXPECT_EQ(article.Text(afACTIVE_QUANTITY), QStringLiteral(" 500 mg "));
    // The blank in "1 234.5" is a thousands separator, read as 1234.5.
    EXPECT_EQ(article.Double(afREINBURSEMENT), 1234.5);
    EXPECT_EQ(article.Int(afQUANTITY_PER_PACK), 20);
    EXPECT_EQ(article.Int(afPRODUCT_GROUP_ID), 4);
    // The non-numeric type "x" gives 0 instead of an error.
    EXPECT_EQ(article.Int(afMEDICAL_ARTICLE_TYPE_ID), 0);
    EXPECT_EQ(article.Int(afNZOK_GROUP), 12);
    EXPECT_TRUE(article.Flag(afIS_FREE));
    EXPECT_TRUE(article.Flag(afIS_FULLY_PAID));
    EXPECT_FALSE(article.Flag(afIS_DIVISIBLE));
    EXPECT_TRUE(article.Flag(afIS_DRUG));
    EXPECT_TRUE(article.HasNZOKData);
    // The measure and producer names are kept untrimmed for the actualization step.
    EXPECT_EQ(article.ActualizationMeasureName, QStringLiteral(" Таблетка "));
    EXPECT_EQ(article.ActualizationProducerName, QStringLiteral("Bayer"));
}

// A base text of 95 characters is cut to 92 and a blank before the form.
TEST_P(ArticleNZOKRecordTest, ALongNameIsCut)
{
    TArticle article(*db, *options);
    const QString name = QStringLiteral("а").repeated(76); // 76 + " Таблетка 500 mg " = 93 + 2
    QStringList record = Record(name, QStringLiteral("1"), QStringLiteral("0"));
    record[5] = QStringLiteral("500 mgxx");
    article.LoadFromNZOKRecord(record);
    // 76 + 10 (" Таблетка ") + 9 ("500 mgxx ") = 95. Keeping 92 drops "xx ", then " tabl." is
    // added and the whole is upper-cased for Windows-1251.
    const QString base = (name + QStringLiteral(" Таблетка 500 mgxx ")).left(92);
    ASSERT_EQ((name + QStringLiteral(" Таблетка 500 mgxx ")).size(), 95);
    EXPECT_EQ(article.Text(afCYR_NAME), UpperCaseWin1251(base + QStringLiteral(" tabl.")));
}

TEST_P(ArticleNZOKRecordTest, InvalidNumbersAreRefused)
{
    const struct
    {
        const char *perPack;
        const char *reimbursement;
        const char *message;
    } cases[] = {
        {"0", "1", "Невалидно количество в опаковка във входният файл за лекарство: NZ9!"},
        {"3", "-0.5", "Невалидна сума за реинбурсация във входният файл за лекарство: NZ9!"},
        {"3", "1,5", "Невалидна сума за реинбурсация във входният файл за лекарство: NZ9!"},
        {"3", "12,50", "Невалидна сума за реинбурсация във входният файл за лекарство: NZ9!"},
        {"3", "inf", "Невалидна сума за реинбурсация във входният файл за лекарство: NZ9!"},
        {"3", "nan", "Невалидна сума за реинбурсация във входният файл за лекарство: NZ9!"},
        {"x", "1", "Невалидно количество в опаковка във входният файл за лекарство: NZ9!"},
    };
    // Each bad value must throw with the drug's code. Zero and non-numeric pack sizes, negative
    // amounts, comma decimals, inf and nan are all refused, while the blank-grouped "1 234.5"
    // above is accepted.
    for (const auto &c : cases) {
        TArticle article(*db, *options);
        try {
            article.LoadFromNZOKRecord(Record(QStringLiteral("A"), QString::fromUtf8(c.perPack),
                                              QString::fromUtf8(c.reimbursement)));
            ADD_FAILURE() << "accepted " << c.perPack << " " << c.reimbursement;
        } catch (const EKCentralError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }
}

TEST_P(ArticleNZOKRecordTest, SettersKeepTheirLimits)
{
    TArticle article(*db, *options);
    const struct
    {
        double price;
        const char *delivery;
        const char *sale;
    } prices[] = {{5, "5.50", "6.40"}, {0, "0.00", "0.00"}, {30, "32.70", "37.50"}, {1, "1.12", "1.33"}, {100, "107.00", "120.00"}};
    // Setting the base price recomputes both limit texts with two decimals; a price of 0 gives
    // "0.00" for both.
    for (const auto &p : prices) {
        article.SetValue(afBASE_PRICE, p.price);
        EXPECT_EQ(article.DeliveryPriceLimit, QString::fromUtf8(p.delivery)) << p.price;
        EXPECT_EQ(article.SalePriceLimit, QString::fromUtf8(p.sale)) << p.price;
    }
    // Both percentages are capped at 100.
    article.SetValue(afMAX_OVERRATE, 150.0);
    article.SetValue(afDEFAULT_DISCOUNT, 101.0);
    EXPECT_EQ(article.Double(afMAX_OVERRATE), 100.0);
    EXPECT_EQ(article.Double(afDEFAULT_DISCOUNT), 100.0);
    EXPECT_TRUE(article.Modified);
    // Clear resets the modified flag and restores defaults: no sale measure (-1), VAT 20 and a
    // sticker.
    article.Clear();
    EXPECT_FALSE(article.Modified);
    EXPECT_EQ(article.Int(afSALE_DEFAULT_MEASURE_ID), -1);
    EXPECT_EQ(article.Double(afVAT), 20.0);
    EXPECT_TRUE(article.Flag(afHAS_STICKER));
}

// A known drug keeps its stored values and takes the record's; its single
// measure becomes the package beside a new atomic measure.
TEST_P(ArticleNZOKRecordTest, AKnownDrugIsCompletedFromItsRow)
{
    db->ExecSQL(QStringLiteral("INSERT INTO ARTICLE (ID, NAME, BASE_PRICE, BARCODE1, IS_SALABLE) VALUES (7, 'OLD', 4.5, '380', 'F')"));
    // The code "N'Z" holds a quote, so looking up the stored drug needs it escaped in the literal
    // form.
    db->ExecSQL(QStringLiteral("INSERT INTO ARTICLE_NZOK (ID, NZOK_CODE, MAX_PRICE, IS_FULLY_PAID) VALUES (7, 'N''Z', 0, 'F')"));
    db->ExecSQL(QStringLiteral("INSERT INTO MEASURE (ID, ARTICLE_ID, MEASURE_NAME_ID, FACTOR, IS_ATOMIC) VALUES (40, 7, 3, 1, 'T')"));
    TArticle article(*db, *options);
    QStringList record = Record(QStringLiteral("New"), QStringLiteral("10"), QStringLiteral("2.5"));
    record[2] = QStringLiteral("N'Z");
    article.LoadFromNZOKRecord(record);
    // The record's code matches article 7, so the stored row fills the prices, barcode and flags
    // the record does not carry.
    article.PrepareForActualization(false, 2);
    EXPECT_EQ(article.GetID(), 7);
    EXPECT_EQ(article.Text(afANAME), QStringLiteral("NEW ТАБЛЕТКА 500 MG TABL."));
    EXPECT_EQ(article.Double(afBASE_PRICE), 4.5);
    EXPECT_EQ(article.Text(afBARCODE1), QStringLiteral("380"));
    EXPECT_FALSE(article.Flag(afIS_SALABLE));
    // Because the drug is fully paid, MAX_PRICE takes the reimbursement 2.5 instead of the stored
    // 0.
    EXPECT_EQ(article.Double(afMAX_PRICE), 2.5); // fully paid: the reimbursement
    ASSERT_EQ(article.Measures().size(), 2u);
    // The single stored measure 40 becomes the package (name 1, factor 1, not atomic), and a new
    // atomic measure of name 2 with factor 10 is added.
    EXPECT_EQ(article.Measures()[0], (TArticleMeasureRow{40, 7, 1, 1, QStringLiteral("F"), QString()}));
    EXPECT_EQ(article.Measures()[1], (TArticleMeasureRow{0, 7, 2, 10, QStringLiteral("T"), QString()}));

    TArticle unknown(*db, *options);
    unknown.SetValue(afNZOK_CODE, QStringLiteral("NONE"));
    // A code with no stored article cannot be actualized as a known drug and throws.
    EXPECT_THROW(unknown.PrepareForActualization(false, 2), EKCentralError);
}
