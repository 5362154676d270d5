#include "ListProcedureFixture.h"

#include "db/EnvVarNames.h"

namespace {

const QString kLinksVariable = QStringLiteral("NZOKLastUpdateDrugDisease");

QString LinksSnapshot()
{
    const QString key = ListProcedureTest::PeriodKey("01.03.2011", "15.03.2011");
    return QStringLiteral("DELETE FROM NHIF_DRUG_DIS_HIST WHERE NHIF_PERIOD_ID = ") + key +
           QStringLiteral("; \r\n  INSERT INTO NHIF_DRUG_DIS_HIST (ID, MKB, NZOK_CODE, NHIF_PERIOD_ID) \r\n  SELECT "
                          "GEN_ID(NHIF_DRUG_DIS_HIST_ID, 1), DD.MKB, DD.NZOK_CODE, ") +
           key + QStringLiteral(" \r\n  FROM DRUG_DISEASE DD;");
}

} // namespace

// The list replaces the links; MKB codes are normalised; a listed pair kept
// inactive is released while the cut-off date lies before the file's date
// (compared as the database compares: case and trailing blanks do not count).
TEST_F(ListProcedureTest, DrugDiseaseLinksReplaceTheTableAndReleaseInactivePairs)
{
    db->ExecSQL(QStringLiteral("INSERT INTO NZOK_INACTIVE_DRUG_DISEASE (NZOK_CODE, MKB) VALUES ('x123', 'a00.1'), "
                               "('X999', 'B01')"));
    const QString list = QStringLiteral("X123|a00.1**\r\nEOF\r\nO'K|\"b|2\"|\r\n");
    const QString insert = QStringLiteral("INSERT INTO DRUG_DISEASE (ID, MKB, NZOK_CODE) VALUES(GEN_ID(DRUG_DISEASE_ID, 1), "
                                          "'%1', '%2');");
    struct Case
    {
        const char *inactiveAfter;
        bool released;
    };
    for (const Case c : {Case{"01.06.2009", true}, Case{"14.03.2011", true}, Case{"15.03.2011", false},
                         Case{"16.03.2011", false}}) {
        db->ExecSQL(QStringLiteral("DELETE FROM ACTION_REQUEST"));
        db->SetEnvVar(kLinksVariable, QStringLiteral("01.03.2011"));
        db->SetEnvVar(EnvVar::NZOKInactiveDrugDiseaseAfterPrescrDate, QLatin1String(c.inactiveAfter));
        ASSERT_EQ(Apply(ukDrugDisease, QStringLiteral("DRUG-MKB-15-03-2011.IDL"), list), QString()) << c.inactiveAfter;
        QStringList statements{QStringLiteral("DELETE FROM DRUG_DISEASE;"), insert.arg(QStringLiteral("A00.1"),
                                                                                     QStringLiteral("X123"))};
        if (c.released)
            statements << QStringLiteral("DELETE FROM NZOK_INACTIVE_DRUG_DISEASE WHERE (NZOK_CODE='X123') AND "
                                         "(MKB='A00.1');");
        statements << insert.arg(QStringLiteral("B|2"), QStringLiteral("O''K"));
        const QList<int> requests = Requests();
        ASSERT_EQ(requests.size(), 2) << c.inactiveAfter;
        EXPECT_EQ(PharmacyScripts(),
                  (QStringList{Lines(statements) + QStringLiteral("\r\n") + LinksSnapshot(),
                               DateScript(kLinksVariable, QStringLiteral("15.03.2011"), QStringLiteral("LAST_UPD_D_DIS"))}))
            << c.inactiveAfter;
        // The central database runs the same statements, without the history copy.
        EXPECT_EQ(CentralScript(requests.first()), statements.join(QStringLiteral("/*stmt_lim*/\r\n")) +
                                                      QStringLiteral("/*stmt_lim*/"));
    }
}

// The old list is dated by its first line and stores its date at once.
TEST_F(ListProcedureTest, OldDrugDiseaseLinksAreDatedByTheirFirstLine)
{
    db->SetEnvVar(kLinksVariable, QStringLiteral("01.03.2011"));
    EXPECT_EQ(ApplyOld(ukOldDrugDisease, QStringLiteral("15.03.2011\tНЗОК\r\nA1\tj45*\r\nA2\tJ46\r\n")), QString());
    // Stored at once, without a notification or a history copy.
    EXPECT_EQ(db->GetEnvVar(kLinksVariable, {}), QStringLiteral("15.03.2011"));
    EXPECT_EQ(PharmacyScripts(),
              QStringList{QStringLiteral("DELETE FROM DRUG_DISEASE;\r\n"
                                         "INSERT INTO DRUG_DISEASE (ID, MKB, NZOK_CODE) VALUES (GEN_ID(DRUG_DISEASE_ID, 1), "
                                         "'J45', 'A1');\r\n"
                                         "INSERT INTO DRUG_DISEASE (ID, MKB, NZOK_CODE) VALUES (GEN_ID(DRUG_DISEASE_ID, 1), "
                                         "'J46', 'A2');")});
}

TEST_F(ListProcedureTest, AnOldDrugDiseaseListNotNewerIsRefusedWithNothingRaised)
{
    db->SetEnvVar(kLinksVariable, QStringLiteral("15.03.2011"));
    EXPECT_EQ(ApplyOld(ukOldDrugDisease, QStringLiteral("15.03.2011\tНЗОК\r\nA1\tJ45\r\n")),
              QStringLiteral("Избраният файл съдържа стара актуализация, която вече е била приложена върху базата данни!"));
    EXPECT_TRUE(Requests().isEmpty());
    EXPECT_TRUE(engine->PharmacySQL().isEmpty());
    EXPECT_EQ(db->GetEnvVar(kLinksVariable, {}), QStringLiteral("15.03.2011"));
}

// The release of an inactive pair writes the codes as the insert writes them:
// a backquote stays a backquote, so the delete finds the pair.
TEST_F(ListProcedureTest, TheReleaseOfAPairWritesItsCodesAsTheInsertDoes)
{
    db->ExecSQL(QStringLiteral("INSERT INTO NZOK_INACTIVE_DRUG_DISEASE (NZOK_CODE, MKB) VALUES ('A`1', 'B`2')"));
    ASSERT_EQ(Apply(ukDrugDisease, QStringLiteral("DRUG-MKB-15-03-2011.IDL"), QStringLiteral("A`1|b`2\r\n")), QString());
    EXPECT_TRUE(PharmacyScripts().first().startsWith(
        QStringLiteral("DELETE FROM DRUG_DISEASE;\r\n"
                       "INSERT INTO DRUG_DISEASE (ID, MKB, NZOK_CODE) VALUES(GEN_ID(DRUG_DISEASE_ID, 1), 'B`2', 'A`1');\r\n"
                       "DELETE FROM NZOK_INACTIVE_DRUG_DISEASE WHERE (NZOK_CODE='A`1') AND (MKB='B`2');\r\n")))
        << PharmacyScripts().first().toStdString();
}
