// Every list kind applied through the engine on the central database, then
// every raised request's pharmacy script run, in order, on a pharmacy
// database that held the same data: no statement may fail, and the pharmacy
// tables must end as the list says.
#include "PharmacyScriptsFixture.h"

#include "db/EnvVarNames.h"

#include <QSet>

#include <algorithm>
#include <cmath>

TEST_F(PharmacyScriptsTest, DrugDiseaseLinksEndAsTheListSays)
{
    SeedDiseases(300);
    QStringList oldLinks;
    for (int i = 1; i <= 200; ++i)
        oldLinks << QStringLiteral("%1, '%2', '%3'").arg(i).arg(Mkb(i)).arg(Code(i));
    SeedBoth(QStringLiteral("DRUG_DISEASE"), QStringLiteral("ID, MKB, NZOK_CODE"), oldLinks);
    // The seeded links take ids 1..200, so the pharmacy sequence restarts at 200 and ids handed
    // out for new links land above them.
    SeedPharmacy(QStringLiteral("ALTER SEQUENCE DRUG_DISEASE_ID RESTART WITH 200;"));
    // Inactive pairs: the listed ones are released, the others stay.
    QStringList inactive;
    for (int i = 1; i <= 10; ++i)
        inactive << QStringLiteral("'%1', '%2'").arg(Code(i * 3)).arg(Mkb(i * 3 + i % 2)); // odd i: not listed
    SeedBoth(QStringLiteral("NZOK_INACTIVE_DRUG_DISEASE"), QStringLiteral("NZOK_CODE, MKB"), inactive);

    QStringList lines, expected;
    // Codes wrap at 400 and diseases at 300, so a code gets several diseases. The pair only
    // repeats after 1200 lines, so all 700 lines are distinct. The expected rows are exactly these
    // 700, so the 200 seeded links must be gone.
    for (int i = 1; i <= 700; ++i) {
        const int disease = i % 300 + 1;
        // MKB codes in lower case and with trailing stars are normalised.
        const QString written = i % 5 == 0 ? Mkb(disease).toLower() + QStringLiteral("**") : Mkb(disease);
        lines << QStringLiteral("%1|%2|").arg(Code(i % 400 + 1), written);
        expected << Mkb(disease) + QLatin1Char('|') + Code(i % 400 + 1);
    }
    lines << QStringLiteral("EOF");
    APPLY_OR_SKIP(ukDrugDisease, PutList(QStringLiteral("DRUGS-MKB-15-03-2011.IDL"), lines));
    // Any error text from running the raised requests stops the test before the tables are read.
    ASSERT_EQ(RunNewRequests(), QString());

    EXPECT_TRUE(SameRows(pharmacy->Rows(QStringLiteral("SELECT MKB, NZOK_CODE FROM DRUG_DISEASE"), 2), expected));
    QStringList stillInactive;
    // Only odd i remain, each with the Mkb(3i+1) it was seeded with.
    for (int i = 1; i <= 10; i += 2)
        stillInactive << Code(i * 3) + QLatin1Char('|') + Mkb(i * 3 + 1);
    EXPECT_TRUE(SameRows(pharmacy->Rows(QStringLiteral("SELECT NZOK_CODE, MKB FROM NZOK_INACTIVE_DRUG_DISEASE"), 2), stillInactive));
    // The history copy of the half month holds the new links.
    EXPECT_TRUE(MarchHistory(QStringLiteral("SELECT MKB, NZOK_CODE FROM %1"), QStringLiteral("NHIF_DRUG_DIS_HIST"), 2, expected));
    // The stored last-update date comes from the date in the list's file name.
    EXPECT_EQ(PharmacyLastUpdate(EnvVar::NZOKLastUpdateDrugDisease), QStringLiteral("15.03.2011"));
}

TEST_F(PharmacyScriptsTest, PrescriptionTypesEndAsTheListSays)
{
    SeedDrugs(400, 2);
    // File codes 1..4 are stored 1, 6, 5, 2; a drug listed with 1 and 2 gets 7.
    const int stored[] = {0, 1, 6, 5, 2};
    QStringList lines, expected;
    for (int i = 1; i <= 400; ++i) {
        // Every tenth drug is absent from the list and keeps the type 2 the drugs were seeded
        // with.
        if (i % 10 == 0) { // not listed: keeps its type
            expected << Code(i) + QStringLiteral("|2");
            continue;
        }
        const int fileCode = i % 4 + 1;
        lines << QStringLiteral("%1|%2").arg(Code(i)).arg(fileCode);
        int value = stored[fileCode];
        // A drug with file code 1 or 2 and i divisible by 7 gets a second line with the other of
        // the two codes, and the pair is stored as 7. Example: i=21 gives code 2 and then 1; i=28
        // gives 1 and then 2.
        if (i % 7 == 0 && (fileCode == 1 || fileCode == 2)) {
            lines << QStringLiteral("%1|%2").arg(Code(i)).arg(3 - fileCode);
            value = 7;
        }
        expected << Code(i) + QLatin1Char('|') + QString::number(value);
    }
    APPLY_OR_SKIP(ukDrugPrescriptionType, PutList(QStringLiteral("DRUG-PRESC-15-03-2011.DPU"), lines));
    ASSERT_EQ(RunNewRequests(), QString());

    EXPECT_TRUE(SameRows(pharmacy->Rows(QStringLiteral("SELECT NZOK_CODE, PRESCRIPTION_TYPE_ID FROM ARTICLE_NZOK"), 2), expected));
    EXPECT_TRUE(MarchHistory(QStringLiteral("SELECT NZOK_CODE, PRESCRIPTION_TYPE_ID FROM %1"), QStringLiteral("NHIF_ART_NZOK_HIST"),
                             2, expected));
    EXPECT_EQ(PharmacyLastUpdate(EnvVar::NZOKLastUpdateDrugPrescription), QStringLiteral("15.03.2011"));
}

TEST_F(PharmacyScriptsTest, PatientAgesEndInYears)
{
    SeedDrugs(400);
    QStringList lines, expected;
    // Months become years rounded to two decimals: 18 gives "1.50", 7 gives "0.58".
    const auto years = [](int months) { return QString::number(std::round(months * 100.0 / 12) / 100, 'f', 2); };
    for (int i = 1; i <= 400; ++i) {
        if (i % 9 == 0) { // not listed: no limits
            // An unlisted drug expects both limits as 0.00.
            expected << Code(i) + QStringLiteral("|0.00|0.00");
            continue;
        }
        const int low = i % 37;
        // Every third drug has a high limit of 0. For the others, i=25 gives 12*25+1 = 301 months,
        // expected as "25.08".
        const int high = i % 3 == 0 ? 0 : 12 * (i % 100) + i % 12;
        lines << QStringLiteral("%1|%2|%3").arg(Code(i)).arg(low).arg(high);
        expected << Code(i) + QLatin1Char('|') + years(low) + QLatin1Char('|') + years(high);
    }
    APPLY_OR_SKIP(ukDrugPatientAge, PutList(QStringLiteral("DRUG-AGE-15-03-2011.DAU"), lines));
    ASSERT_EQ(RunNewRequests(), QString());

    const QString ages = QStringLiteral("SELECT NZOK_CODE, CAST(MIN_AGE AS NUMERIC(15,2)), CAST(MAX_AGE AS NUMERIC(15,2)) FROM %1");
    EXPECT_TRUE(SameRows(pharmacy->Rows(ages.arg(QStringLiteral("ARTICLE_NZOK")), 3), expected));
    EXPECT_TRUE(MarchHistory(ages, QStringLiteral("NHIF_ART_NZOK_HIST"), 3, expected));
    EXPECT_EQ(PharmacyLastUpdate(EnvVar::NZOKLastUpdateDrugAge), QStringLiteral("15.03.2011"));
}

TEST_F(PharmacyScriptsTest, DiseasesEndAsTheListSays)
{
    SeedDiseases(300);
    QStringList lines, expected;
    // Every sixth seeded disease is left out of the list. It keeps its seeded name but ends with
    // IS_ACTIVE 'F'.
    for (int i = 1; i <= 300; ++i)
        if (i % 6 == 0) // not listed: stays, inactive
            expected << QStringLiteral("%1|Заболяване %2|F|F").arg(Mkb(i)).arg(i);
    for (int i = 1; i <= 420; ++i) {
        if (i <= 300 && i % 6 == 0)
            continue;
        const QString name = Tricky(QStringLiteral("Заболяване"), i);
        const bool chronic = i % 3 == 0;
        // New codes (above 300) come in lower case with stars; names with trailing blanks.
        const QString written = i > 300 ? Mkb(i).toLower() + QStringLiteral("*") : Mkb(i);
        // The name is written with two trailing blanks, but the expected row has none, so they
        // must be trimmed.
        lines << QStringLiteral("%1|%2|%3").arg(written, Field(name + QStringLiteral("  ")), chronic ? QStringLiteral("1") : QStringLiteral("0"));
        // Every listed disease ends active, and is chronic when its line says "1".
        expected << QStringLiteral("%1|%2|T|%3").arg(Mkb(i), name, chronic ? QStringLiteral("T") : QStringLiteral("F"));
    }
    APPLY_OR_SKIP(ukDiseases, PutList(QStringLiteral("MKBPHARM-15-03-2011.NIU"), lines));
    ASSERT_EQ(RunNewRequests(), QString());

    const QString diseases = QStringLiteral("SELECT MKB, NAME, IS_ACTIVE, IS_CHRONIC FROM %1");
    EXPECT_TRUE(SameRows(pharmacy->Rows(diseases.arg(QStringLiteral("DISEASE")), 4), expected));
    EXPECT_TRUE(MarchHistory(diseases, QStringLiteral("NHIF_DIS_HIST"), 4, expected));
    EXPECT_EQ(PharmacyLastUpdate(EnvVar::NZOKLastUpdateDisease), QStringLiteral("15.03.2011"));
}

TEST_F(PharmacyScriptsTest, SupplierFlagsEndAsTheListSays)
{
    QStringList rows, expected;
    for (int i = 1; i <= 60; ++i)
        rows << QStringLiteral("%1, '%2', 'Доставчик %1', '%3'").arg(i).arg(Sticker(i)).arg(QLatin1Char(i % 2 ? 'T' : 'F'));
    SeedBoth(QStringLiteral("SUPPLIER"), QStringLiteral("ID, STICKER, NAME, IS_NZOK_SUPPLIER"), rows);
    QStringList lines;
    for (int i = 1; i <= 60; ++i) {
        // Every fourth supplier is absent from the list and ends with 'F' under its seeded name.
        if (i % 4 == 0) {
            expected << QStringLiteral("%1|Доставчик %2|F").arg(Sticker(i)).arg(i);
            continue;
        }
        const QString name = Tricky(QStringLiteral("Търговец"), i);
        // A list line is id, name and sticker. A listed supplier ends flagged 'T' with the list's
        // name.
        lines << QStringLiteral("%1|%2|%3").arg(i).arg(Field(name), Sticker(i));
        expected << QStringLiteral("%1|%2|T").arg(Sticker(i), name);
        if (i == 30) // a supplier the chain does not know: a nomenclature request of its own
            lines << QStringLiteral("0|Нов доставчик O'Нийл|ZZ");
    }
    APPLY_OR_SKIP(ukSuppliers, PutList(QStringLiteral("STICKERS-15-03-2011.DDU"), lines));
    ASSERT_EQ(RunNewRequests(), QString());

    EXPECT_TRUE(SameRows(pharmacy->Rows(QStringLiteral("SELECT STICKER, NAME, IS_NZOK_SUPPLIER FROM SUPPLIER"), 3), expected));
    // The extra line after supplier 30 has id 0 and a sticker no supplier has. Exactly one request
    // with NOM_ID 3 must be raised for it.
    EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST WHERE NOM_ID = 3")), 1);
    EXPECT_EQ(PharmacyLastUpdate(EnvVar::NZOKLastUpdateStickers), QStringLiteral("15.03.2011"));
}
