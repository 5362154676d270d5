/*
 * Shared fixture for the article tests, parameterised on statement form and seeded with three
 * measure names. FillDrug gives a new article NZOK drug values, with a quote in its names, for the
 * tests that create requests. MeasuresOf reads a table's measures as space-joined
 * "name/factor/flag" items, ordered by factor so that comparisons do not depend on insertion
 * order.
 */
#pragma once

#include "NomRequestTest.h"
#include "business/Article.h"

// Articles in either statement form, with the measure names "Опаковка" (1),
// "Таблетка" (2) and "Ампула" (3).
class ArticleTestBase : public NomRequestTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        NomRequestTest::SetUp();
        UseForm(GetParam());
        db->ExecSQL(QStringLiteral("INSERT INTO MEASURE_NAME (ID, NAME) VALUES (1, 'Опаковка'), (2, 'Таблетка'), "
                                   "(3, 'Ампула')"));
    }
    // A new NZOK drug as the engine fills it.
    void FillDrug(TArticle &article, const QString &code, int perPack)
    {
        article.SetValue(afANAME, QStringLiteral("АСПИРИН О'КЕЙ"));
        article.SetValue(afCYR_NAME, QStringLiteral("АСПИРИН О'КЕЙ"));
        article.SetValue(afBASE_PRICE, 5.25);
        article.SetValue(afIS_DRUG, false);
        article.SetValue(afDRUG_TYPE_ID, 1);
        article.SetMoney(afDEFAULT_DIRECT_SALE_PRICE, TMoney::FromUnits(20050)); // 2.005
        article.SetValue(afNZOK_CODE, code);
        article.SetValue(afQUANTITY_PER_PACK, perPack);
        article.SetValue(afREINBURSEMENT, 3.5);
        article.SetValue(afMIN_AGE, 1.256);
        article.SetValue(afIS_FULLY_PAID, true);
        article.HasNZOKData = true;
    }
    QString MeasuresOf(const QString &where, const QString &table = QStringLiteral("MEASURE"))
    {
        // The table can be switched, for example to NOM_UPDATE_MEASURE, and the where text is
        // appended as given.
        QSqlQuery q = db->OpenQuery(QStringLiteral("SELECT MEASURE_NAME_ID, FACTOR, IS_ATOMIC FROM ") + table
                                    + QStringLiteral(" WHERE ") + where + QStringLiteral(" ORDER BY FACTOR"));
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1/%2/%3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toString());
        return rows.join(QLatin1Char(' '));
    }
};
