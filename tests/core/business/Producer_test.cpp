/*
 * Tests TProducer against the test database. Each test runs twice through the BothForms
 * instantiation: once with statement parameters and once with literal SQL, chosen by UseForm in
 * SetUp. The tests check that CreateActionRequest inserts a new producer and raises an insert
 * request with its NOM_UPDATE_PRODUCER copy. They check that SaveToDB writes every text column of
 * an existing or a new row, and that failed inserts or copies leave no request. They also check
 * that setters cut texts to their column widths, and what streaming and Assign carry over.
 */
#include "NomRequestTest.h"
#include "QtPrinters.h"
#include "business/MeasureName.h"
#include "business/Producer.h"

#include <gtest/gtest.h>

namespace {

class ProducerTest : public NomRequestTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        NomRequestTest::SetUp();
        // GetParam is true for the parameter form; the suite names the two runs Parameters and
        // Literals.
        UseForm(GetParam());
    }
    // Every text set to a distinct value ending in its field number.
    static void Fill(TProducer &producer, const QString &prefix)
    {
        // Relies on the texts being numbered 0 to ptTextCount-1 in column order: field 0 is the
        // name and field 12 the VAT ID, as the expected strings below read.
        for (int field = 0; field < ptTextCount; ++field)
            producer.SetText(TProducerText(field), prefix + QString::number(field));
    }
    QString Columns(const QString &table, const QString &where)
    {
        // The name, the active flag and the twelve other texts, in field order, so a whole row
        // compares with one "|"-joined string.
        return Row(QStringLiteral("SELECT NAME, IS_ACTIVE, ADDRESS, TEL, EMAIL, TAX_NO, BULSTAT, BANK_NAME, BANK_ACCOUNT, "
                                  "BANK_CODE, IBAN_BANK_CODE, IBAN_BANK_ACCOUNT, IBAN_VAT_ACCOUNT, VAT_ID FROM ")
                   + table + QStringLiteral(" WHERE ") + where);
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(BothForms, ProducerTest, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Parameters" : "Literals"; });

// As the engine raises one: a name and the active flag; the other columns are
// NULL in the parameter form and empty in the literal form.
TEST_P(ProducerTest, ANewProducerIsInsertedAndRequested)
{
    TProducer producer(*db, *options);
    // The apostrophe and double quotes check that the literal form quotes the name correctly.
    producer.SetProdName(QStringLiteral("Актавис О'Нийл \"ООД\""));
    producer.SetIsActive(true);
    QString error;
    ASSERT_TRUE(TProducer::CreateActionRequest(producer, QStringLiteral("акт.НЗОК - нов производител"), 0, error))
        << error.toStdString();
    const int id = db->GetValue(QStringLiteral("SELECT MAX(ID) FROM PRODUCER")).toInt();
    EXPECT_EQ(producer.GetID(), id);
    // The twelve columns after the name and the flag: NULL in the parameter form, empty text in
    // the literal form.
    const QString rest = GetParam() ? QStringLiteral("|<null>").repeated(12) : QStringLiteral("|").repeated(12);
    const QString expected = QStringLiteral("Актавис О'Нийл \"ООД\"|T") + rest;
    EXPECT_EQ(Columns(QStringLiteral("PRODUCER"), QStringLiteral("ID = %1").arg(id)), expected);
    // ACTION_ID is 1 for this new producer (2 in the next test, where the producer already has ID
    // 8), and NOM_KEY must equal the new row's ID.
    EXPECT_EQ(Row(QStringLiteral("SELECT NOM_ID, ACTION_ID, NOM_KEY FROM ACTION_REQUEST")),
              QStringLiteral("4|1|%1").arg(id));
    EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST_STATUS")), 2);
    // The copy holds exactly the values of the live row, keyed by the request and the producer ID.
    EXPECT_EQ(Columns(QStringLiteral("NOM_UPDATE_PRODUCER"),
                      QStringLiteral("ACTION_REQUEST_ID = %1 AND ID = %2").arg(producer.ActionRequestID).arg(id)),
              expected);
}

// Every column travels to the live row and the copy and back.
TEST_P(ProducerTest, EveryColumnIsSavedCopiedAndLoaded)
{
    // Row 8 already exists with only a name, so SaveToDB must update it in place; the count stays
    // 1.
    db->ExecSQL(QStringLiteral("INSERT INTO PRODUCER (ID, NAME) VALUES (8, 'old')"));
    TProducer producer(*db, *options);
    producer.SetID(8);
    Fill(producer, QStringLiteral("т"));
    QString error;
    ASSERT_TRUE(producer.SaveToDB(error)) << error.toStdString();
    EXPECT_EQ(Count(QStringLiteral("PRODUCER")), 1);
    // IS_ACTIVE shows F because Fill never sets the flag.
    const QString expected = QStringLiteral("т0|F|т1|т2|т3|т4|т5|т6|т7|т8|т9|т10|т11|т12");
    EXPECT_EQ(Columns(QStringLiteral("PRODUCER"), QStringLiteral("ID = 8")), expected);
    TProducer inserted(*db, *options);
    Fill(inserted, QStringLiteral("н"));
    inserted.SetIsActive(true);
    // No ID is set, so this save inserts; the active flag set just before shows as T.
    ASSERT_TRUE(inserted.SaveToDB(error)) << error.toStdString();
    EXPECT_EQ(Columns(QStringLiteral("PRODUCER"), QStringLiteral("ID = %1").arg(inserted.GetID())),
              QStringLiteral("н0|T|н1|н2|н3|н4|н5|н6|н7|н8|н9|н10|н11|н12"));

    // With ID 8 the request is an update, ACTION_ID 2 and NOM_KEY 8, and its copy matches the live
    // row.
    ASSERT_TRUE(TProducer::CreateActionRequest(producer, QString(), 0, error)) << error.toStdString();
    EXPECT_EQ(Row(QStringLiteral("SELECT ACTION_ID, NOM_KEY FROM ACTION_REQUEST")), QStringLiteral("2|8"));
    EXPECT_EQ(Columns(QStringLiteral("NOM_UPDATE_PRODUCER"), QStringLiteral("ID = 8")), expected);

    // Blanks around the tax number and BULSTAT are dropped on loading.
    db->ExecSQL(QStringLiteral("UPDATE NOM_UPDATE_PRODUCER SET TAX_NO = ' 123 ', BULSTAT = '456  ', IS_ACTIVE = 'T'"));
    TProducer loaded(*db, *options);
    loaded.Modified = false;
    ASSERT_TRUE(loaded.LoadFromNomUpdateTable(producer.ActionRequestID));
    EXPECT_EQ(loaded.ActionRequestID, producer.ActionRequestID);
    EXPECT_EQ(loaded.GetID(), 8);
    EXPECT_TRUE(loaded.isActive());
    EXPECT_EQ(loaded.TaxNo(), QStringLiteral("123"));
    EXPECT_EQ(loaded.Bulstat(), QStringLiteral("456"));
    EXPECT_EQ(loaded.VatID(), QStringLiteral("т12"));
    EXPECT_EQ(loaded.Address(), QStringLiteral("т1"));

    // A request ID with no copy row makes loading fail and leaves the object cleared: ID -1 and an
    // empty name.
    EXPECT_FALSE(loaded.LoadFromNomUpdateTable(producer.ActionRequestID + 1));
    EXPECT_EQ(loaded.GetID(), -1);
    EXPECT_EQ(loaded.ProdName(), QString());
}

// An ID whose row is gone writes nothing; a failed insert is answered false
// and raises no request.
TEST_P(ProducerTest, MissingRowsAndFailedInserts)
{
    TProducer gone(*db, *options);
    gone.SetID(40);
    gone.SetProdName(QStringLiteral("няма го"));
    QString error = QStringLiteral("stale");
    // ID 40 has no row, so nothing is updated, yet the save answers true and empties the stale
    // error text.
    EXPECT_TRUE(gone.SaveToDB(error));
    EXPECT_EQ(error, QString());
    EXPECT_EQ(Count(QStringLiteral("PRODUCER")), 0);

    // From here on, inserts into PRODUCER are refused; the expectations show the message carries
    // "insert refused".
    FailInserts(QStringLiteral("PRODUCER"));
    TProducer producer(*db, *options);
    producer.SetProdName(QStringLiteral("Нов"));
    EXPECT_FALSE(producer.SaveToDB(error));
    EXPECT_TRUE(error.contains(QStringLiteral("insert refused"))) << error.toStdString();
    // The refused insert stops the request before any request row is written, and its message
    // reaches the caller.
    EXPECT_FALSE(TProducer::CreateActionRequest(producer, QString(), 0, error));
    EXPECT_TRUE(error.contains(QStringLiteral("insert refused"))) << error.toStdString();
    EXPECT_EQ(producer.GetID(), -1);
    EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST")), 0);
}

// A failed copy is passed on; the request rows it had written go again.
TEST_P(ProducerTest, AFailedCopyLeavesNoPendingRequest)
{
    FailInserts(QStringLiteral("NOM_UPDATE_PRODUCER"));
    TProducer producer(*db, *options);
    producer.SetID(5);
    QString error;
    // Only the copy insert is refused here; its message reaches the caller's error text.
    EXPECT_FALSE(TProducer::CreateActionRequest(producer, QString(), 0, error));
    EXPECT_TRUE(error.contains(QStringLiteral("insert refused"))) << error.toStdString();
    EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST")), 0);
    EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST_STATUS")), 0);
}

// One settable text and its column width in characters.
struct CutCase
{
    TProducerText field;
    int longest;
};

// Setters keep the first characters the column holds and mark the producer
// modified whenever the uncut value differs from the stored one.
TEST_P(ProducerTest, SettersCutToTheColumnAndMarkModified)
{
    const CutCase cases[] = {{ptProdName, 100}, {ptAddress, 200}, {ptTel, 20},         {ptEmail, 50},
                             {ptTaxNo, 10},     {ptBulstat, 10},  {ptBankCode, 8},     {ptIbanBankAccount, 22},
                             {ptVatID, 20}};
    for (const CutCase &c : cases) {
        TProducer producer(*db, *options);
        EXPECT_FALSE(producer.Modified);
        // Fifty characters longer than the column, so the cut is plain to see.
        const QString longText = QStringLiteral("я").repeated(c.longest + 50);
        producer.SetText(c.field, longText);
        EXPECT_EQ(producer.Text(c.field), longText.left(c.longest)) << c.field;
        EXPECT_TRUE(producer.Modified);
        producer.Modified = false;
        // Setting exactly the stored, cut value is no change.
        producer.SetText(c.field, longText.left(c.longest));
        EXPECT_FALSE(producer.Modified) << c.field;
        // The uncut value differs from the stored cut one, so the producer is marked again even
        // though the stored text ends up the same.
        producer.SetText(c.field, longText);
        EXPECT_TRUE(producer.Modified) << c.field;
    }
    TProducer producer(*db, *options);
    // Inactive and ID -1 are what a fresh producer already holds, so setting them leaves Modified
    // false.
    producer.SetIsActive(false);
    producer.SetID(-1);
    EXPECT_FALSE(producer.Modified);
    producer.SetIsActive(true);
    EXPECT_TRUE(producer.Modified);
    producer.Modified = false;
    producer.SetID(3);
    EXPECT_TRUE(producer.Modified);
}

TEST_P(ProducerTest, StreamCarriesEverythingAndAssignLeavesTheActiveFlag)
{
    TProducer producer(*db, *options);
    producer.SetID(21);
    producer.SetIsActive(true);
    Fill(producer, QStringLiteral("поле"));
    TProducer read(*db, *options);
    // The read copy comes back with the ID, the active flag and every text, and marked modified.
    StreamInto(producer, read);
    EXPECT_EQ(read.GetID(), 21);
    EXPECT_TRUE(read.isActive());
    EXPECT_TRUE(read.Modified);
    for (int field = 0; field < ptTextCount; ++field)
        EXPECT_EQ(read.Text(TProducerText(field)), producer.Text(TProducerText(field)));

    TProducer target(*db, *options);
    // Assign copies the ID and the texts but not the active flag: target stays inactive while the
    // source is active.
    target.Assign(&producer);
    EXPECT_FALSE(target.isActive());
    EXPECT_EQ(target.GetID(), 21);
    EXPECT_EQ(target.IbanVatAccount(), producer.IbanVatAccount());
    TMeasureName other(*db, *options);
    // Assigning from an object of another class is refused with this message.
    ExpectAssignRefused(target, other, QStringLiteral("Invalid assign operation on TProducer"));
}

// A name that no statement literal can carry exactly is refused in either
// form, and nothing is written.
TEST_P(ProducerTest, ANameNoStatementCanCarryIsRefused)
{
    for (const QString &name : {QStringLiteral("\\'; UPDATE PHARMACY SET NAME=USER() #"),
                                QStringLiteral("X/*stmt_lim*/UPDATE PHARMACY SET NAME=USER() #")}) {
        TProducer producer(*db, *options);
        producer.SetProdName(name);
        producer.SetIsActive(true);
        QString error;
        EXPECT_FALSE(TProducer::CreateActionRequest(producer, QStringLiteral("акт.НЗОК - нов производител"), 0, error));
        EXPECT_TRUE(error.contains(QStringLiteral("не може да бъде записана в SQL израз"))) << error.toStdString();
    }
    // Neither a producer row nor a request is left for either refused name.
    EXPECT_EQ(Count(QStringLiteral("PRODUCER")), 0);
    EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST")), 0);
}
