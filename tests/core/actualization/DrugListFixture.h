#pragma once

#include "ActualizationFixture.h"
#include "foundation/Cp1251.h"
#include "history/HistoryMetadata.h"

#include <QSqlQuery>

// A central nomenclature with the measure names "Опаковка" (1), "ТАБЛЕТКИ" (2)
// and "АМПУЛИ" (3) and the producers "СОФАРМА" (1) and "АКТАВИС" (2), drug
// records to build lists of, and the statements and requests a list raised.
class DrugListTest : public ActualizationTest
{
protected:
    void SetUp() override
    {
        ActualizationTest::SetUp();
        EnsureHistoryMetadata(*db, ui);
        db->ExecSQL(QStringLiteral("INSERT INTO MEASURE_NAME (ID, NAME, SHORT_NAME) VALUES (1, 'Опаковка', 'оп.'), "
                                   "(2, 'ТАБЛЕТКИ', 'табл.'), (3, 'АМПУЛИ', 'амп.')"));
        db->ExecSQL(QStringLiteral("INSERT INTO PRODUCER (ID, NAME, IS_ACTIVE) VALUES (1, 'СОФАРМА', 'T'), "
                                   "(2, 'АКТАВИС', 'T')"));
    }

    // A drug record of `code`: ATC, generic name, code, name, producer,
    // strength, suffix, per pack, measure, drug, product group, type, NZOK
    // group, free, reimbursement, fully paid, divisible.
    static QStringList Record(const QString &code)
    {
        return {QStringLiteral("N02BA01"), QStringLiteral("ACETYLSALICYLIC ACID"), code, QStringLiteral("АСПИРИН"),
                QStringLiteral("СОФАРМА"), QStringLiteral("500 MG"), QString(), QStringLiteral("20"),
                QStringLiteral("ТАБЛЕТКИ"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"),
                QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("1.25"), QStringLiteral("0"),
                QStringLiteral("0")};
    }
    // Stores article `id` exactly as Record(code) describes it: producer 1,
    // the package and the atomic "ТАБЛЕТКИ" measure of 20.
    void StoreDrug(int id, const QString &code)
    {
        db->ExecSQL(QStringLiteral("INSERT INTO ARTICLE (ID, PRODUCER_ID, NAME, CYR_NAME, GENERICA, ATC_CODE, "
                                   "ACTIVE_QUANTITY, IS_DRUG) VALUES (%1, 1, 'АСПИРИН ТАБЛЕТКИ 500 MG', "
                                   "'АСПИРИН ТАБЛЕТКИ 500 MG', 'ACETYLSALICYLIC ACID', 'N02BA01', '500 MG', 'T')")
                        .arg(id));
        db->ExecSQL(QStringLiteral("INSERT INTO ARTICLE_NZOK (ID, NZOK_CODE, QUANTITY_PER_PACK, IS_FREE, REINBURSEMENT, "
                                   "IS_FULLY_PAID, IS_DIVISIBLE, PRODUCT_GROUP_ID, MEDICAL_ARTICLE_TYPE_ID, NZOK_GROUP, "
                                   "IS_ACTIVE) VALUES (%1, '%2', 20, 'F', 1.25, 'F', 'F', 1, 0, 5, 'T')")
                        .arg(id)
                        .arg(QString(code).replace(QLatin1Char('\''), QStringLiteral("''"))));
        db->ExecSQL(QStringLiteral("INSERT INTO MEASURE (ARTICLE_ID, MEASURE_NAME_ID, FACTOR, IS_ATOMIC) VALUES "
                                   "(%1, 1, 1, 'F'), (%1, 2, 20, 'T')")
                        .arg(id));
    }
    // Writes the records as a list file (CR LF, Windows-1251) and applies it as of 01.03.2011.
    void Apply(const QList<QStringList> &records, const QDate &date = QDate(2011, 3, 1))
    {
        QString text;
        for (const QStringList &record : records)
            text += record.join(QLatin1Char('|')) + QStringLiteral("\r\n");
        engine->UpdateDrugs(Put(QStringLiteral("ANEWDRUG.txt"), Cp1251::encode(text)), date);
    }
    // The pharmacy statements of every system-operation request, in order, up
    // to the history snapshot; `opening` keeps the two statements every list begins with.
    QStringList Statements(bool opening = false)
    {
        QStringList lines;
        for (int id : RequestsOf(6))
            lines << FirebirdScript(id);
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines.at(i).startsWith(QStringLiteral("DELETE FROM NHIF_ART_NZOK_HIST "))) {
                lines = lines.mid(0, i);
                break;
            }
        if (!opening && lines.size() >= 2 && lines.at(1) == kDeactivation)
            lines = lines.mid(2);
        return lines;
    }
    // The requests of kind `nomID`, oldest first.
    QList<int> RequestsOf(int nomID)
    {
        QSqlQuery q = db->OpenQuery(QStringLiteral("SELECT ID FROM ACTION_REQUEST WHERE NOM_ID = %1 ORDER BY ID").arg(nomID));
        QList<int> ids;
        while (q.next())
            ids << q.value(0).toInt();
        return ids;
    }
    // Every request as "kind/action/remark", oldest first.
    QStringList RequestKinds()
    {
        return FirstColumnTexts(*db, QStringLiteral("SELECT CONCAT(NOM_ID, '/', ACTION_ID, '/', REMARK) FROM "
                                                    "ACTION_REQUEST ORDER BY ID"));
    }
    static QString Reactivation(const QString &code)
    {
        return QStringLiteral("UPDATE ARTICLE_NZOK SET IS_ACTIVE='T' WHERE NZOK_CODE='%1';").arg(code);
    }

    const QString kPriceKeeping = QStringLiteral(
        "UPDATE ARTICLE_NZOK SET MAX_PRICE_OLD=MAX_PRICE, REINBURSEMENT_OLD=REINBURSEMENT WHERE IS_ACTIVE='T';");
    const QString kDeactivation = QStringLiteral("UPDATE ARTICLE_NZOK SET IS_ACTIVE='F' WHERE IS_ACTIVE='T';");
};
