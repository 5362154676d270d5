#pragma once

#include "../actualization/ActualizationFixture.h"
#include "PharmacyDatabase.h"
#include "foundation/Cp1251.h"
#include "foundation/Errors.h"
#include "history/HistoryMetadata.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// The rows `actual` and `expected` hold the same rows in any order; only the
// first differences are printed.
inline ::testing::AssertionResult SameRows(QStringList actual, QStringList expected)
{
    actual.sort();
    expected.sort();
    if (actual == expected)
        return ::testing::AssertionSuccess();
    QStringList missing, extra;
    for (qsizetype a = 0, e = 0; a < actual.size() || e < expected.size();) {
        if (e == expected.size() || (a < actual.size() && actual[a] < expected[e]))
            extra << actual[a++];
        else if (a == actual.size() || expected[e] < actual[a])
            missing << expected[e++];
        else
            ++a, ++e;
    }
    return ::testing::AssertionFailure() << actual.size() << " rows, " << expected.size() << " expected; missing "
                                         << missing.size() << ": " << missing.mid(0, 8).join(QStringLiteral(", ")).toStdString()
                                         << "; unexpected " << extra.size() << ": "
                                         << extra.mid(0, 8).join(QStringLiteral(", ")).toStdString();
}

// A chain whose central database and one pharmacy's Firebird database hold
// the same NZOK data; the system-operation requests that the engine raises
// are run, in order, on the pharmacy database.
class PharmacyScriptsTest : public ActualizationTest
{
protected:
    void SetUp() override
    {
        ActualizationTest::SetUp();
        EnsureHistoryMetadata(*db, ui);
        pharmacy = std::make_unique<PharmacyDatabase>();
        // The pharmacy keeps the last-update dates under the same names.
        QString script;
        const char *names[] = {"NZOKLastUpdateDrugs", "NZOKLastUpdateDrugDisease", "NZOKLastUpdateDrugPrescription",
                               "NZOKLastUpdateDrugAge", "NZOKLastUpdateDisease", "NZOKLastUpdateStickers"};
        for (const char *name : names)
            script += QStringLiteral("INSERT INTO KZQ_ENV_VARS (ID, VAR_NAME, VAR_VALUE) VALUES (GEN_ID(KZQ_ENV_VARS_ID, 1), "
                                     "'%1', '01.06.2009');\r\n")
                          .arg(QLatin1String(name));
        SeedPharmacy(script);
    }

    // Runs `script` on the pharmacy database; every statement must succeed.
    void SeedPharmacy(const QString &script) { ASSERT_EQ(pharmacy->Run(script), QString()); }

    // A Firebird string literal of `text`.
    static QString Literal(const QString &text) { return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

    // Applies `file` of `kind`; a list the engine cannot apply yet gives the
    // reason to skip, any other error fails the test.
    std::optional<QString> Apply(TNZOKUpdateKind kind, const QString &file)
    {
        try {
            engine->ApplyFile(kind, file);
        } catch (const EKCentralError &e) {
            if (e.message().contains(QStringLiteral("все още не може да бъде приложен")))
                return e.message();
            ADD_FAILURE() << "ApplyFile: " << e.what();
        }
        return std::nullopt;
    }

    // The system-operation requests raised since the last call, oldest first.
    QList<int> NewScriptRequests()
    {
        QList<int> ids;
        QSqlQuery q = db->OpenQuery(QStringLiteral("SELECT ID FROM ACTION_REQUEST WHERE NOM_ID = 6 AND ID > %1 ORDER BY ID")
                                        .arg(m_lastRun));
        while (q.next())
            ids << q.value(0).toInt();
        if (!ids.isEmpty())
            m_lastRun = ids.last();
        return ids;
    }

    // Runs the pharmacy script of every new system-operation request, in
    // order; answers Firebird's report of the failures (empty when none).
    QString RunNewRequests() { return pharmacy->RunRequests(scripts, NewScriptRequests()); }

    // A list file `name` of `lines` (CR LF after each), in Windows-1251.
    QString PutList(const QString &name, const QStringList &lines)
    {
        return Put(name, Cp1251::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    }

    // A value that travels badly: apostrophes, double quotes, slashes,
    // colons, ';', Cyrillic and the code page's own punctuation (a backslash
    // never reaches a script: the lists refuse it).
    static QString Tricky(const QString &stem, int i)
    {
        const QString forms[] = {
            QStringLiteral("%1 %2 O'Нийл"),
            QStringLiteral("%1 %2 тип \"А\": 10:30"),
            QStringLiteral("%1 %2 път/към/файл"),
            QStringLiteral("%1 %2 д-р O''Brien; 50%"),
            QStringLiteral("%1 %2 „кавички“ — тире"),
            QStringLiteral("%1 %2 само \"кавички\""),
            QStringLiteral("%1 %2 обратен `апостроф`"),
            QStringLiteral("%1 %2 Ябълка"),
        };
        return forms[i % 8].arg(stem).arg(i);
    }
    // `text` as one field of a list record: enclosed in double quotes, with
    // each double quote inside doubled, when it holds a double quote or "|".
    static QString Field(const QString &text)
    {
        if (!text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('|')))
            return text;
        return QLatin1Char('"') + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QLatin1Char('"');
    }
    // The two-character sticker of supplier `i`.
    static QString Sticker(int i) { return QStringLiteral("%1").arg(i, 2, 36, QLatin1Char('0')).toUpper(); }

    // The rows of `select` from the history `table` restricted to the half
    // month 1-15 March 2011 hold `expected`.
    ::testing::AssertionResult MarchHistory(const QString &select, const QString &table, int columns, const QStringList &expected)
    {
        const QString period = pharmacy->Value(
            QStringLiteral("SELECT ID FROM NHIF_PERIOD WHERE START_DATE = '01.03.2011' AND END_DATE = '15.03.2011'"));
        if (period.isEmpty())
            return ::testing::AssertionFailure() << "the pharmacy has no period 01.03.2011-15.03.2011";
        return SameRows(pharmacy->Rows(select.arg(table + QStringLiteral(" WHERE NHIF_PERIOD_ID = ") + period), columns),
                        expected);
    }

    // The NZOK code of drug `i` and the MKB code of disease `i`.
    static QString Code(int i) { return QStringLiteral("NZ%1").arg(i, 4, 10, QLatin1Char('0')); }
    static QString Mkb(int i)
    {
        return QStringLiteral("%1%2.%3").arg(QChar(u'A' + i / 100 % 26)).arg(i % 100, 2, 10, QLatin1Char('0')).arg(i / 2600);
    }

    // Runs `rows` as one INSERT each on both databases (plain values only).
    void SeedBoth(const QString &table, const QString &columns, const QStringList &rows)
    {
        QString script;
        for (const QString &row : rows) {
            script += QStringLiteral("INSERT INTO %1 (%2) VALUES (%3);\r\n").arg(table, columns, row);
            ASSERT_TRUE(db->ExecSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, row)));
        }
        SeedPharmacy(script);
    }
    // Drugs 1..count: article, NZOK row (prescription type `type`, ages 5 to 7
    // years, maximum price 10 + i/100, amount 5) and atomic measure of 10.
    void SeedDrugs(int count, int type = 1)
    {
        db->ExecSQL(QStringLiteral("INSERT INTO PRODUCER (ID, NAME) VALUES (1, 'Производител')"));
        db->ExecSQL(QStringLiteral("INSERT INTO MEASURE_NAME (ID, NAME, SHORT_NAME) VALUES (1, 'ТАБЛЕТКИ', 'ТАБЛ.')"));
        QStringList articles, nzok, measures;
        for (int i = 1; i <= count; ++i) {
            articles << QStringLiteral("%1, 1, 'Лекарство %1', 'Лекарство %1', 'Генерика %1', 'N02BE01', '%1 mg', 'T'").arg(i);
            nzok << QStringLiteral("%1, '%2', %3, 10, %4, 5, 'T', 5, 7").arg(i).arg(Code(i)).arg(type).arg(10 + i / 100.0, 0, 'f', 2);
            measures << QStringLiteral("%1, %1, 1, 10, 'T'").arg(i);
        }
        SeedBoth(QStringLiteral("ARTICLE"),
                 QStringLiteral("ID, PRODUCER_ID, NAME, CYR_NAME, GENERICA, ATC_CODE, ACTIVE_QUANTITY, IS_DRUG"), articles);
        SeedBoth(QStringLiteral("ARTICLE_NZOK"),
                 QStringLiteral("ID, NZOK_CODE, PRESCRIPTION_TYPE_ID, QUANTITY_PER_PACK, MAX_PRICE, REINBURSEMENT, IS_ACTIVE, "
                                "MIN_AGE, MAX_AGE"),
                 nzok);
        SeedBoth(QStringLiteral("MEASURE"), QStringLiteral("ID, ARTICLE_ID, MEASURE_NAME_ID, FACTOR, IS_ATOMIC"), measures);
        SeedPharmacy(QStringLiteral("ALTER SEQUENCE ARTICLE_ID RESTART WITH %1;\r\nALTER SEQUENCE MEASURE_ID RESTART WITH %1;")
                         .arg(count));
    }
    // Diseases 1..count, active and not chronic.
    void SeedDiseases(int count)
    {
        QStringList rows;
        for (int i = 1; i <= count; ++i)
            rows << QStringLiteral("%1, '%2', 'Заболяване %1', 'T', 'F'").arg(i).arg(Mkb(i));
        SeedBoth(QStringLiteral("DISEASE"), QStringLiteral("ID, MKB, NAME, IS_ACTIVE, IS_CHRONIC"), rows);
        SeedPharmacy(QStringLiteral("ALTER SEQUENCE DISEASE_ID RESTART WITH %1;").arg(count));
    }

    // The pharmacy's value of the variable `name`.
    QString PharmacyLastUpdate(const QString &name)
    {
        return pharmacy->Value(QStringLiteral("SELECT VAR_VALUE FROM KZQ_ENV_VARS WHERE VAR_NAME = %1").arg(Literal(name)));
    }

    std::unique_ptr<PharmacyDatabase> pharmacy;

private:
    int m_lastRun = 0;
};

// Applies `file` of `kind`, or skips the test with the engine's reason.
#define APPLY_OR_SKIP(kind, file)                                                                                      \
    do {                                                                                                               \
        if (const std::optional<QString> reason = Apply((kind), (file)))                                               \
            GTEST_SKIP() << "not applied yet: " << reason->toStdString();                                              \
    } while (false)
