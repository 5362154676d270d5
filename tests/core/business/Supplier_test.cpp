/*
 * Tests TSupplier against the test database in both statement forms, parameters and literals,
 * switched by UseForm. Two Columns helpers give the same "|"-joined view of a SUPPLIER or
 * NOM_UPDATE_SUPPLIER row and of a supplier in memory. That way a stored, copied, loaded or
 * streamed supplier compares as one string. The tests cover inserting and raising a new supplier
 * with its copy, updating in place, setter widths and the Modified flag, Clear and Assign, and
 * trimming on load. They also cover refused saves and copies with their rollback and daily-log
 * lines, the sticker conflict check and the stream.
 */
#include "QtPrinters.h"
#include "NomRequestTest.h"
#include "business/BinaryValueStream.h"
#include "business/SQLDataPack.h"
#include "business/Supplier.h"
#include "foundation/AppOptions.h"
#include "foundation/Cp1251.h"
#include "foundation/ServicesData.h"
#include "foundation/SqlText.h"

#include <QDateTime>
#include <QSqlRecord>

#include <gtest/gtest.h>

namespace {

// The twenty supplier columns, in the same order as the in-memory Columns lists its values; the
// two views match only while both orders agree.
const QStringList kColumns = {
    QStringLiteral("STICKER"),        QStringLiteral("NAME"),          QStringLiteral("DISCOUNT_METHOD"),
    QStringLiteral("ADDRESS"),        QStringLiteral("TEL"),           QStringLiteral("EMAIL"),
    QStringLiteral("IS_TAX_REGISTERED"), QStringLiteral("TAX_NO"),     QStringLiteral("BULSTAT"),
    QStringLiteral("BANK_NAME"),      QStringLiteral("BANK_ACCOUNT"),  QStringLiteral("BRANCH_NO"),
    QStringLiteral("BANK_ADDRESS"),   QStringLiteral("BANK_CODE"),     QStringLiteral("PHARMACY_CODE"),
    QStringLiteral("IBAN_BANK_CODE"), QStringLiteral("IBAN_BANK_ACCOUNT"), QStringLiteral("IBAN_VAT_ACCOUNT"),
    QStringLiteral("VAT_ID"),         QStringLiteral("IS_NZOK_SUPPLIER"),
};

// The supplier columns of a row, "|"-separated, NULL shown as "<null>".
QString Columns(const QSqlRecord &row)
{
    QStringList values;
    for (const QString &column : kColumns)
        values << (row.isNull(column) ? QStringLiteral("<null>") : row.value(column).toString());
    return values.join(QLatin1Char('|'));
}

// The same view of a supplier in memory.
QString Columns(const TSupplier &s)
{
    // Flags appear as FlagText gives them, T or F in the expectations below, and numbers as
    // decimals.
    return QStringList{s.Sticker(), s.Name(), QString::number(s.DiscountMethod()), s.Address(), s.Tel(), s.Email(),
                       FlagText(s.IsTaxRegistered), s.TaxNo(), s.Bulstat(), s.BankName(), s.BankAccount(),
                       s.BranchNo(), s.BankAddress(), s.BankCode(), QString::number(s.PharmacyCode()),
                       s.IbanBankCode(), s.IbanBankAccount(), s.IbanVatAccount(), s.VatID(),
                       FlagText(s.IsNZOKSupplier)}
        .join(QLatin1Char('|'));
}

// Every property set, with texts that a careless statement would break.
void FillAll(TSupplier &s)
{
    // An apostrophe inside a two-character sticker.
    s.SetSticker(QStringLiteral("Ф'"));
    s.SetName(QStringLiteral("Фаркол О'Нийл :NAME / АД")); // a backslash is refused (ANameNoStatementCanCarryIsRefused)
    s.SetDiscountMethod(3);
    s.SetAddress(QStringLiteral("гр. София, ул. „Витоша“ 1: ет. 2"));
    s.SetTel(QStringLiteral("02/123-456"));
    s.SetEmail(QStringLiteral("office@farkol.bg"));
    // False is the opposite of the cleared value T, so a flag that is lost along the way shows up.
    s.IsTaxRegistered = false;
    s.SetTaxNo(QStringLiteral("1234567890"));
    s.SetBulstat(QStringLiteral("BG12345678"));
    // A colon-prefixed word inside a value must not be taken for a bound parameter.
    s.SetBankName(QStringLiteral("Банка :STICKER"));
    s.SetBankAccount(QStringLiteral("0011223344"));
    s.SetBranchNo(QStringLiteral("7"));
    s.SetBankAddress(QStringLiteral("бул. „Цар Освободител“ 5"));
    s.SetBankCode(QStringLiteral("BNBGBGSD"));
    // A pharmacy code other than the cleared -1.
    s.SetPharmacyCode(42);
    s.SetIbanBankCode(QStringLiteral("UNCR"));
    s.SetIbanBankAccount(QStringLiteral("BG80BNBG96611020345678"));
    s.SetIbanVatAccount(QStringLiteral("BG18RZBB91550123456789"));
    s.SetVatID(QStringLiteral("BG123456789"));
    // True is the opposite of the cleared value F.
    s.IsNZOKSupplier = true;
}

class SupplierTest : public NomRequestTest
{
protected:
    QSqlRecord Record(const QString &sql)
    {
        QSqlQuery q = db->OpenQuery(sql);
        // An empty QSqlRecord when no row matches.
        return q.next() ? q.record() : QSqlRecord();
    }
    QSqlRecord Stored(int id) { return Record(QStringLiteral("SELECT * FROM SUPPLIER WHERE ID = %1").arg(id)); }
    QSqlRecord Copy(int request)
    {
        return Record(QStringLiteral("SELECT * FROM NOM_UPDATE_SUPPLIER WHERE ACTION_REQUEST_ID = %1").arg(request));
    }
    // A supplier as the NZOK supplier list creates one.
    std::unique_ptr<TSupplier> EngineSupplier(const QString &sticker, const QString &name)
    {
        // Sticker, name, discount method 1 and both flags set to T; every other value keeps its
        // cleared state.
        auto s = std::make_unique<TSupplier>(*db, *options);
        s->SetSticker(sticker);
        s->SetName(name);
        s->SetDiscountMethod(1);
        s->IsTaxRegistered = true;
        s->IsNZOKSupplier = true;
        return s;
    }
    int Raise(TSupplier &s, const QString &remark = QStringLiteral("акт. НЗОК - нов доставчик"))
    {
        QString error;
        // Checks that the raise succeeded with no error text and hands back the request ID.
        EXPECT_TRUE(TNomenclatureObject::CreateActionRequest(s, remark, 0, error)) << error.toStdString();
        EXPECT_EQ(error, QString());
        return s.ActionRequestID;
    }
};

// Writes the daily log into the test's program folder while it lives.
class DailyLogHere
{
public:
    // Points the global ServicesData at this log for the object's lifetime and resets it to null
    // on destruction, so no later test writes through a dead object.
    explicit DailyLogHere(const QString &folder) : m_log(folder + QStringLiteral("/kcentral")) { ServicesData = &m_log; }
    ~DailyLogHere() { ServicesData = nullptr; }
    // Reads the log file named for the current date and time, decoded from Windows-1251.
    QString Text() { return Cp1251::decode(ReadFileBytes(m_log.LogFileName(QDateTime::currentDateTime()))); }

private:
    TServicesData m_log;
};

} // namespace

// The engine's new supplier: inserted into SUPPLIER, then its insert request
// with the copy; empty optional texts are NULL with parameters and empty literals without.
TEST_F(SupplierTest, ANewSupplierIsInsertedAndRaisedWithItsCopy)
{
    for (bool parameters : {true, false}) {
        UseForm(parameters);
        auto s = EngineSupplier(parameters ? QStringLiteral("ПФ") : QStringLiteral("ЛФ"),
                                QStringLiteral("Фьоникс Фарма ЕООД"));
        const int request = Raise(*s);
        ASSERT_GT(s->GetID(), 0);
        // Optional texts read back as <null> with parameters and as empty text with literals;
        // PHARMACY_CODE shows -1, its cleared value.
        const QString empty = parameters ? QStringLiteral("<null>") : QString();
        const QString expected = QStringList{s->Sticker(), QStringLiteral("Фьоникс Фарма ЕООД"), QStringLiteral("1"),
                                             empty, empty, empty, QStringLiteral("T"), empty, empty, empty, empty,
                                             empty, empty, empty, QStringLiteral("-1"), empty, empty, empty, empty,
                                             QStringLiteral("T")}
                                     .join(QLatin1Char('|'));
        EXPECT_EQ(Columns(Stored(s->GetID())), expected);

        const QSqlRecord row = Record(QStringLiteral("SELECT * FROM ACTION_REQUEST WHERE ID = %1").arg(request));
        // NOM_ID 3 and ACTION_ID 1 for a new supplier; NOM_KEY is the ID it was just given.
        EXPECT_EQ(row.value(QStringLiteral("NOM_ID")).toInt(), 3);
        EXPECT_EQ(row.value(QStringLiteral("ACTION_ID")).toInt(), 1);
        EXPECT_EQ(row.value(QStringLiteral("NOM_KEY")).toInt(), s->GetID());
        EXPECT_EQ(row.value(QStringLiteral("REMARK")).toString(), QStringLiteral("акт. НЗОК - нов доставчик"));
        EXPECT_EQ(db->GetValue(QStringLiteral("SELECT COUNT(*) FROM ACTION_REQUEST_STATUS WHERE ACTION_REQUEST_ID = %1")
                                   .arg(request))
                      .toInt(),
                  2);
        // The copy carries the same ID and the same twenty column values as the live row.
        const QSqlRecord copy = Copy(request);
        EXPECT_EQ(copy.value(QStringLiteral("ID")).toInt(), s->GetID());
        EXPECT_EQ(Columns(copy), expected);
    }
}

// Every value survives the insert, the update and the copy in both forms.
TEST_F(SupplierTest, EveryValueIsWrittenAndReadBackInBothForms)
{
    for (bool parameters : {true, false}) {
        UseForm(parameters);
        TSupplier s(*db, *options);
        FillAll(s);
        QString error;
        ASSERT_TRUE(s.SaveToDB(error)) << error.toStdString();
        ASSERT_GT(s.GetID(), 0);
        TSupplier loaded(*db, *options);
        // Loading from the stored row must give back every value FillAll set, and no request ID.
        loaded.LoadFromDataSet(Stored(s.GetID()));
        EXPECT_EQ(Columns(loaded), Columns(s));
        EXPECT_EQ(loaded.GetID(), s.GetID());
        EXPECT_EQ(loaded.ActionRequestID, -1);

        // An update changes the row in place.
        s.SetName(QStringLiteral("Нов' :ID"));
        // Setting values back to their cleared forms checks that an update overwrites columns
        // already filled.
        s.SetPharmacyCode(-1);
        s.SetEmail(QString());
        s.IsNZOKSupplier = false;
        const int count = Count(QStringLiteral("SUPPLIER"));
        ASSERT_TRUE(s.SaveToDB(error)) << error.toStdString();
        // The row count is unchanged: the existing row was changed and nothing was inserted.
        EXPECT_EQ(Count(QStringLiteral("SUPPLIER")), count);
        loaded.LoadFromDataSet(Stored(s.GetID()));
        EXPECT_EQ(Columns(loaded), Columns(s));

        // A request of a stored supplier is an update: the live row is not written again.
        db->ExecSQL(QStringLiteral("UPDATE SUPPLIER SET NAME = 'live' WHERE ID = %1").arg(s.GetID()));
        const int request = Raise(s, QStringLiteral("промяна"));
        // CONCAT of ACTION_ID 2 and NOM_KEY gives "2" followed by the ID, e.g. "212" for ID 12.
        EXPECT_EQ(db->GetValue(QStringLiteral("SELECT CONCAT(ACTION_ID, NOM_KEY) FROM ACTION_REQUEST WHERE ID = %1")
                                   .arg(request))
                      .toString(),
                  QStringLiteral("2%1").arg(s.GetID()));
        EXPECT_EQ(Stored(s.GetID()).value(QStringLiteral("NAME")).toString(), QStringLiteral("live"));
        TSupplier copy(*db, *options);
        // The copy holds the supplier's own values, not the name 'live' now in the table.
        ASSERT_TRUE(copy.LoadFromNomUpdateTable(request));
        EXPECT_EQ(Columns(copy), Columns(s));
        EXPECT_EQ(copy.GetID(), s.GetID());
        EXPECT_EQ(copy.ActionRequestID, request);
    }
}

TEST_F(SupplierTest, AnEmptyNameIsStoredAsEmptyTextNotNull)
{
    UseForm(true);
    TSupplier s(*db, *options);
    QString error;
    ASSERT_TRUE(s.SaveToDB(error));
    // With parameters, NAME and STICKER are stored as empty text, while an empty ADDRESS becomes
    // NULL.
    EXPECT_FALSE(Stored(s.GetID()).isNull(QStringLiteral("NAME")));
    EXPECT_FALSE(Stored(s.GetID()).isNull(QStringLiteral("STICKER")));
    EXPECT_TRUE(Stored(s.GetID()).isNull(QStringLiteral("ADDRESS")));
}

TEST_F(SupplierTest, SettersCutTextsAndMarkChanges)
{
    using Setter = void (TSupplier::*)(const QString &);
    using Getter = const QString &(TSupplier::*)() const;
    struct Case
    {
        Setter set;
        Getter get;
        // 0 means the setter cuts nothing and keeps the whole text.
        int longest;
    };
    const Case cases[] = {
        {&TSupplier::SetSticker, &TSupplier::Sticker, 2}, {&TSupplier::SetName, &TSupplier::Name, 100},
        {&TSupplier::SetTel, &TSupplier::Tel, 20},         {&TSupplier::SetTaxNo, &TSupplier::TaxNo, 10},
        {&TSupplier::SetBulstat, &TSupplier::Bulstat, 10}, {&TSupplier::SetEmail, &TSupplier::Email, 50},
        {&TSupplier::SetAddress, &TSupplier::Address, 0},  {&TSupplier::SetVatID, &TSupplier::VatID, 0},
    };
    UseForm(true);
    for (const Case &c : cases) {
        TSupplier s(*db, *options);
        EXPECT_FALSE(s.Modified);
        // One character over the width, or 150 characters where nothing is cut.
        const QString longText(c.longest > 0 ? c.longest + 1 : 150, QChar(u'Ж'));
        (s.*c.set)(longText);
        EXPECT_EQ((s.*c.get)(), c.longest > 0 ? longText.left(c.longest) : longText) << c.longest;
        EXPECT_TRUE(s.Modified);
        // The comparison is made with the whole value: the cut text differs from it.
        s.Modified = false;
        (s.*c.set)(longText);
        // Setting the same uncut text again marks a change only where it was cut, since the stored
        // value is then shorter than the one given.
        EXPECT_EQ(s.Modified, c.longest > 0) << c.longest;
        s.Modified = false;
        (s.*c.set)((s.*c.get)());
        EXPECT_FALSE(s.Modified) << c.longest;
    }

    TSupplier s(*db, *options);
    // Each of these values matches a fresh supplier's state, so Modified stays false.
    s.SetPharmacyCode(-1);
    s.SetDiscountMethod(0);
    s.SetID(-1);
    s.IsTaxRegistered = false;
    s.IsNZOKSupplier = true;
    EXPECT_FALSE(s.Modified);
    // The unary + turns each captureless lambda into a function pointer, so the braced list has a
    // single element type.
    for (auto change : {+[](TSupplier &x) { x.SetPharmacyCode(5); }, +[](TSupplier &x) { x.SetDiscountMethod(1); },
                        +[](TSupplier &x) { x.SetID(8); }}) {
        s.Modified = false;
        change(s);
        EXPECT_TRUE(s.Modified);
    }
}

TEST_F(SupplierTest, ClearKeepsModifiedAndAssignCopiesEverythingElse)
{
    UseForm(true);
    TSupplier s(*db, *options);
    FillAll(s);
    s.SetID(12);
    s.ActionRequestID = 34;
    TSupplier target(*db, *options);
    // Assign also carries the ID and ActionRequestID.
    target.Assign(&s);
    EXPECT_EQ(Columns(target), Columns(s));
    EXPECT_EQ(target.GetID(), 12);
    EXPECT_EQ(target.ActionRequestID, 34);
    EXPECT_TRUE(target.Modified); // by the discount method and the ID, which go through their setters

    ASSERT_TRUE(s.Modified);
    // Clear resets every value and both IDs but leaves Modified as it was.
    s.Clear();
    EXPECT_TRUE(s.Modified);
    // The cleared view: discount 0, tax-registered T, pharmacy code -1, NZOK flag F, and every
    // text empty.
    EXPECT_EQ(Columns(s), QStringLiteral("||0||||T||||||||-1|||||F"));
    EXPECT_EQ(s.GetID(), -1);
    EXPECT_EQ(s.ActionRequestID, -1);

    TSQLDataPack pack(*db, *options);
    ExpectAssignRefused(target, pack, QStringLiteral("Invalid assign operation on TSupplier"));
}

TEST_F(SupplierTest, LoadingTrimsCodesAndReadsNullsAsEmpty)
{
    UseForm(true);
    // Blanks around the sticker, name, tax number, BULSTAT and address, NULL numbers, and a
    // lower-case 't' flag.
    db->ExecSQL(QStringLiteral("INSERT INTO SUPPLIER (ID, STICKER, NAME, TAX_NO, BULSTAT, ADDRESS, DISCOUNT_METHOD, "
                               "PHARMACY_CODE, IS_TAX_REGISTERED, IS_NZOK_SUPPLIER) VALUES (7, ' A', ' Име ', ' 12 ', "
                               "'BG1 ', ' ул. ', NULL, NULL, 't', 'T')"));
    TSupplier s(*db, *options);
    s.LoadFromDataSet(Stored(7));
    // Sticker, TAX_NO and BULSTAT are trimmed while NAME and ADDRESS keep their blanks. The NULL
    // discount and pharmacy code read as 0, not the cleared -1. The lower-case 't' reads as F.
    EXPECT_EQ(Columns(s), QStringLiteral("A| Име |0| ул. |||F|12|BG1||||||0|||||T"));
    EXPECT_EQ(s.GetID(), 7);
}

// A supplier whose row is gone is not written again, and the caller is told so.
TEST_F(SupplierTest, SavingASupplierWhoseRowIsGoneWritesNothingAndFails)
{
    for (bool parameters : {true, false}) {
        UseForm(parameters);
        TSupplier s(*db, *options);
        FillAll(s);
        s.SetID(999);
        QString error;
        // Unlike the producer, whose save of a missing row answers true, an update of a missing
        // supplier fails with a message naming the ID, and the ID stays 999.
        EXPECT_FALSE(s.SaveToDB(error));
        EXPECT_EQ(error, QStringLiteral("Доставчикът с ID 999 вече не съществува в централната база данни; промените "
                                        "му не са записани."));
        EXPECT_EQ(Count(QStringLiteral("SUPPLIER")), 0);
        EXPECT_EQ(s.GetID(), 999);
    }
}

// A refused statement: false with the database's message, also in the daily
// log, the transaction rolled back and no request raised for the supplier.
TEST_F(SupplierTest, ARefusedSaveIsLoggedRolledBackAndRaisesNoRequest)
{
    DailyLogHere log(database->AppDir());
    // A check constraint makes the database refuse any save of a supplier named X.
    db->ExecSQL(QStringLiteral("ALTER TABLE SUPPLIER ADD CONSTRAINT NO_X CHECK (NAME <> 'X')"));
    for (bool parameters : {true, false}) {
        UseForm(parameters);
        // The caller's own transaction and insert: after the failed raise the transaction must
        // still be open and its PRODUCER row kept.
        db->StartTransaction();
        db->ExecSQL(QStringLiteral("INSERT INTO PRODUCER (NAME) VALUES ('caller')")); // the caller's, left to the caller
        auto s = EngineSupplier(QStringLiteral("XX"), QStringLiteral("X"));
        QString error;
        EXPECT_FALSE(TNomenclatureObject::CreateActionRequest(*s, QStringLiteral("r"), 0, error));
        EXPECT_TRUE(error.contains(QLatin1String("NO_X"))) << error.toStdString();
        // The request took back its own rows only: the caller's transaction is still the caller's.
        EXPECT_TRUE(db->InTransaction());
        db->CommitTransaction();
        EXPECT_EQ(s->GetID(), -1);
        EXPECT_EQ(Count(QStringLiteral("SUPPLIER")), 0);
        EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST")), 0);
        // The same error text appears in the daily log after the "[TSupplier] " tag.
        EXPECT_TRUE(log.Text().contains(QStringLiteral("[TSupplier] ") + error)) << log.Text().toStdString();

        // An update refused the same way.
        auto stored = EngineSupplier(QStringLiteral("YY"), QStringLiteral("Y"));
        // Saved once with name Y; the update to X is then refused and the stored name stays Y.
        ASSERT_TRUE(stored->SaveToDB(error));
        stored->SetName(QStringLiteral("X"));
        EXPECT_FALSE(stored->SaveToDB(error));
        EXPECT_TRUE(error.contains(QLatin1String("NO_X"))) << error.toStdString();
        EXPECT_EQ(Stored(stored->GetID()).value(QStringLiteral("NAME")).toString(), QStringLiteral("Y"));
        // SUPPLIER is emptied so that the second pass starts with no supplier rows.
        db->ExecSQL(QStringLiteral("DELETE FROM SUPPLIER"));
    }
    // The caller rows of both passes survived: two PRODUCER rows.
    EXPECT_EQ(Count(QStringLiteral("PRODUCER")), 2);
}

// A copy that cannot be written fails the request; no pending request stays
// without its copy, and a supplier inserted for it leaves SUPPLIER again.
TEST_F(SupplierTest, ARefusedCopyFailsTheRequestAndLeavesNothingBehind)
{
    DailyLogHere log(database->AppDir());
    db->ExecSQL(QStringLiteral("ALTER TABLE NOM_UPDATE_SUPPLIER ADD CONSTRAINT NO_COPY CHECK (NAME <> 'X')"));
    // Supplier 4 exists with name X, so both a new supplier (ID -1) and an update of 4 are raised
    // with a copy the constraint refuses.
    db->ExecSQL(QStringLiteral("INSERT INTO SUPPLIER (ID, NAME) VALUES (4, 'X')"));
    for (bool parameters : {true, false}) {
        UseForm(parameters);
        for (int id : {-1, 4}) {
            auto s = EngineSupplier(QStringLiteral("XX"), QStringLiteral("X"));
            s->SetID(id);
            QString error;
            EXPECT_FALSE(TNomenclatureObject::CreateActionRequest(*s, QStringLiteral("r"), 0, error));
            EXPECT_TRUE(error.contains(QLatin1String("NO_COPY"))) << error.toStdString();
            EXPECT_TRUE(log.Text().contains(QStringLiteral("[TSupplier] ") + error));
            EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST")), 0);
            EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST_STATUS")), 0);
            EXPECT_EQ(s->ActionRequestID, -1);
            // The ID goes back to what it was: -1 for the new supplier, whose insert was taken
            // back, and 4 for the stored one.
            EXPECT_EQ(s->GetID(), id);
            // Only row 4 remains; the new supplier's insert was undone.
            EXPECT_EQ(db->GetValue(QStringLiteral("SELECT GROUP_CONCAT(ID) FROM SUPPLIER")).toString(),
                      QStringLiteral("4"));
        }
    }
    // Once the copy can be written, the same new supplier is raised.
    db->ExecSQL(QStringLiteral("ALTER TABLE NOM_UPDATE_SUPPLIER DROP CONSTRAINT NO_COPY"));
    auto s = EngineSupplier(QStringLiteral("XX"), QStringLiteral("X"));
    const int request = Raise(*s);
    EXPECT_EQ(Copy(request).value(QStringLiteral("ID")).toInt(), s->GetID());
    // Row 4 plus the newly raised supplier.
    EXPECT_EQ(Count(QStringLiteral("SUPPLIER")), 2);
}

// The copy is written on the request's own connection, in its transaction:
// settings that would not connect a second time change nothing, and a
// refused copy leaves neither the request nor the new supplier in SUPPLIER.
TEST_F(SupplierTest, TheCopyIsWrittenWithItsRequestOrNothingIs)
{
    UseForm(true);
    // A database name that does not exist: a second connection made from these options would fail,
    // so the successful raise shows that the copy goes through db's own connection.
    options->DataBaseName = QStringLiteral("kc_missing_database");
    auto s = EngineSupplier(QStringLiteral("ZZ"), QStringLiteral("Z"));
    QString error;
    EXPECT_TRUE(TNomenclatureObject::CreateActionRequest(*s, QStringLiteral("r"), 0, error)) << error.toStdString();
    EXPECT_EQ(Count(QStringLiteral("NOM_UPDATE_SUPPLIER")), 1);

    // A trigger refuses every copy insert with its own message.
    db->ExecSQL(QStringLiteral("CREATE TRIGGER kc_refuse_copy BEFORE INSERT ON NOM_UPDATE_SUPPLIER FOR EACH ROW "
                               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'copy refused'"));
    auto refused = EngineSupplier(QStringLiteral("YY"), QStringLiteral("Y"));
    EXPECT_FALSE(TNomenclatureObject::CreateActionRequest(*refused, QStringLiteral("r"), 0, error));
    EXPECT_TRUE(error.contains(QStringLiteral("copy refused"))) << error.toStdString();
    EXPECT_EQ(refused->GetID(), -1);
    // Only the first supplier is left, with its one request.
    EXPECT_EQ(Count(QStringLiteral("SUPPLIER")), 1);
    EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST")), 1);
    // That one request's status rows number as many as the pharmacies.
    EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST_STATUS")), Count(QStringLiteral("PHARMACY")));
}

TEST_F(SupplierTest, ARequestWithoutCopyLoadsNothing)
{
    UseForm(true);
    TSupplier s(*db, *options);
    FillAll(s);
    s.SetID(4);
    // Request 77 has no copy, so loading fails and clears the supplier, ID included.
    EXPECT_FALSE(s.LoadFromNomUpdateTable(77));
    EXPECT_EQ(Columns(s), QStringLiteral("||0||||T||||||||-1|||||F"));
    EXPECT_EQ(s.GetID(), -1);
}

TEST_F(SupplierTest, DeleteFromDBRemovesOnlyItsRow)
{
    UseForm(true);
    db->ExecSQL(QStringLiteral("INSERT INTO SUPPLIER (ID, NAME) VALUES (1, 'a'), (2, 'b')"));
    TSupplier s(*db, *options);
    // Deletes by the ID it is given, not by the object's own ID, which is still -1 here.
    EXPECT_TRUE(s.DeleteFromDB(2));
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT GROUP_CONCAT(ID) FROM SUPPLIER")).toString(), QStringLiteral("1"));
}

// The sticker is free unless another supplier holds it, live or in a pending request.
TEST_F(SupplierTest, TheStickerIsFreeOnlyWhenNoOtherSupplierHoldsIt)
{
    UseForm(true);
    // 'О''' in SQL is the sticker О' with an apostrophe; ':S' checks that a colon sticker is not
    // read as a parameter.
    db->ExecSQL(QStringLiteral("INSERT INTO SUPPLIER (ID, STICKER, NAME) VALUES (1, 'О''', 'live'), (2, ':S', 'colon')"));
    // Supplier 5 is pending in a request; supplier 6 in a request already processed.
    db->ExecSQL(QStringLiteral("INSERT INTO ACTION_REQUEST (ID, NOM_ID, ACTION_ID, IS_PROCESSED) VALUES (10, 3, 1, "
                               "'F'), (11, 3, 3, 'T'), (12, 4, 1, 'F')"));
    db->ExecSQL(QStringLiteral("INSERT INTO NOM_UPDATE_SUPPLIER (ACTION_REQUEST_ID, ID, STICKER) VALUES (10, 5, 'ПР'), "
                               "(11, 6, 'ОБ'), (12, 7, 'ДР')"));
    struct Case
    {
        const char16_t *sticker;
        int id;
        bool free;
    };
    // A sticker is free for the ID that holds it, such as О' for 1 and ПР for pending supplier 5.
    // ОБ (processed) and ДР (other NOM_ID) block nobody, and IDs -1 and 0 clash like any other ID.
    const Case cases[] = {
        {u"О'", 3, false}, {u"О'", 1, true},  {u"О'", -1, false}, {u":S", 3, false}, {u"ПР", 3, false},
        {u"ПР", 5, true},  {u"ПР", -1, false}, {u"ОБ", 3, true},  {u"ДР", 3, true},  {u"", 3, true},
        {u"НВ", -1, true}, {u"О'", 0, false},
    };
    for (const Case &c : cases) {
        TSupplier s(*db, *options);
        s.SetSticker(QString::fromUtf16(c.sticker));
        s.SetID(c.id);
        // CheckConflicts answers true when the sticker is free.
        EXPECT_EQ(s.CheckConflicts(false), c.free) << s.Sticker().toStdString() << " " << c.id;
    }
    // Once the pending request is processed its sticker is free again.
    db->ExecSQL(QStringLiteral("UPDATE ACTION_REQUEST SET IS_PROCESSED = 'T' WHERE ID = 10"));
    TSupplier s(*db, *options);
    s.SetSticker(QStringLiteral("ПР"));
    EXPECT_TRUE(s.CheckConflicts(true));
}

TEST_F(SupplierTest, TheStreamCarriesEveryValueAndTheStoredModifiedFlag)
{
    UseForm(true);
    TSupplier s(*db, *options);
    FillAll(s);
    s.SetID(15);
    for (bool modified : {true, false}) {
        s.Modified = modified;
        TSupplier copy(*db, *options);
        // The 3 set beforehand must come back as -1, the source's value.
        copy.ActionRequestID = 3;
        StreamInto(s, copy);
        EXPECT_EQ(Columns(copy), Columns(s));
        EXPECT_EQ(copy.GetID(), 15);
        EXPECT_EQ(copy.ActionRequestID, -1);
        // Modified is carried as stored, false as well as true.
        EXPECT_EQ(copy.Modified, modified);
        TBinaryValueWriter written;
        TBinaryValueWriter again;
        s.WriteToStream(written);
        copy.WriteToStream(again);
        // Writing the read copy gives the very same bytes, so a round trip through the stream
        // loses nothing.
        EXPECT_EQ(again.Bytes(), written.Bytes());
    }
}
