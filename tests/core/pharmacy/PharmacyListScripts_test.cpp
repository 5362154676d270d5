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
    SeedPharmacy(QStringLiteral("ALTER SEQUENCE DRUG_DISEASE_ID RESTART WITH 200;"));
    // Inactive pairs: the listed ones are released, the others stay.
    QStringList inactive;
    for (int i = 1; i <= 10; ++i)
        inactive << QStringLiteral("'%1', '%2'").arg(Code(i * 3)).arg(Mkb(i * 3 + i % 2)); // odd i: not listed
    SeedBoth(QStringLiteral("NZOK_INACTIVE_DRUG_DISEASE"), QStringLiteral("NZOK_CODE, MKB"), inactive);

    QStringList lines, expected;
    for (int i = 1; i <= 700; ++i) {
        const int disease = i % 300 + 1;
        // MKB codes in lower case and with trailing stars are normalised.
        const QString written = i % 5 == 0 ? Mkb(disease).toLower() + QStringLiteral("**") : Mkb(disease);
        lines << QStringLiteral("%1|%2|").arg(Code(i % 400 + 1), written);
        expected << Mkb(disease) + QLatin1Char('|') + Code(i % 400 + 1);
    }
    lines << QStringLiteral("EOF");
    APPLY_OR_SKIP(ukDrugDisease, PutList(QStringLiteral("DRUGS-MKB-15-03-2011.IDL"), lines));
    ASSERT_EQ(RunNewRequests(), QString());

    EXPECT_TRUE(SameRows(pharmacy->Rows(QStringLiteral("SELECT MKB, NZOK_CODE FROM DRUG_DISEASE"), 2), expected));
    QStringList stillInactive;
    for (int i = 1; i <= 10; i += 2)
        stillInactive << Code(i * 3) + QLatin1Char('|') + Mkb(i * 3 + 1);
    EXPECT_TRUE(SameRows(pharmacy->Rows(QStringLiteral("SELECT NZOK_CODE, MKB FROM NZOK_INACTIVE_DRUG_DISEASE"), 2), stillInactive));
    // The history copy of the half month holds the new links.
    const QString period = March2011Period();
    ASSERT_FALSE(period.isEmpty());
    EXPECT_TRUE(SameRows(pharmacy->Rows(
                  QStringLiteral("SELECT MKB, NZOK_CODE FROM NHIF_DRUG_DIS_HIST WHERE NHIF_PERIOD_ID = %1").arg(period), 2), expected));
    EXPECT_EQ(PharmacyLastUpdate(EnvVar::NZOKLastUpdateDrugDisease), QStringLiteral("15.03.2011"));
}
