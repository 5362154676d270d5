#include "QtPrinters.h"
#include "TestDatabase.h"
#include "actualization/CollatedLookup.h"
#include "foundation/Cp1251.h"

#include <QSet>
#include <QSqlQuery>

// Two texts share a key exactly when the central database's collation takes
// them for equal: every pair of Windows-1251 characters is compared there.
TEST_F(DatabaseTest, CollationKeysMatchTheDatabaseCollation)
{
    db->ExecSQL(QStringLiteral("CREATE TABLE C (B INT, T VARCHAR(4)) DEFAULT CHARSET=cp1251"));
    QStringList rows;
    QList<QString> texts;
    for (int b = 32; b < 256; ++b) {
        if (b == 0x98)
            continue; // undefined in the code page
        const QString text = Cp1251::decode(QByteArray(1, char(b)));
        texts << text;
        rows << QStringLiteral("(%1, CONVERT(UNHEX('%2') USING cp1251))").arg(b).arg(b, 2, 16, QLatin1Char('0'));
    }
    db->ExecSQL(QStringLiteral("INSERT INTO C VALUES ") + rows.join(QLatin1Char(',')));
    QSet<QPair<QString, QString>> equalInDatabase;
    QSqlQuery q = db->OpenQuery(QStringLiteral("SELECT A.T, B.T FROM C A JOIN C B ON A.T = B.T AND A.B < B.B"));
    while (q.next())
        equalInDatabase.insert({q.value(0).toString(), q.value(1).toString()});
    ASSERT_FALSE(equalInDatabase.isEmpty());
    for (qsizetype i = 0; i < texts.size(); ++i)
        for (qsizetype j = i + 1; j < texts.size(); ++j)
            EXPECT_EQ(CollationKey(texts[i]) == CollationKey(texts[j]), equalInDatabase.contains({texts[i], texts[j]}))
                << texts[i].toStdString() << " / " << texts[j].toStdString();
    // Trailing blanks do not count, leading ones do.
    EXPECT_EQ(CollationKey(QStringLiteral("ab  ")), CollationKey(QStringLiteral("AB")));
    EXPECT_NE(CollationKey(QStringLiteral(" ab")), CollationKey(QStringLiteral("AB")));
}

// Every lookup read once per file answers as the database's own query: a NULL
// equals nothing, not even an empty or blank text; a blank equals an empty
// text; the first row (by ID) of equal texts wins.
TEST_F(DatabaseTest, CollatedLookupsAnswerAsTheDatabaseQueries)
{
    db->ExecSQL(QStringLiteral("CREATE TABLE L (ID INT, A VARCHAR(8), B VARCHAR(8)) DEFAULT CHARSET=cp1251"));
    db->ExecSQL(QStringLiteral("INSERT INTO L VALUES (1, NULL, 'x'), (2, 'AA', NULL), (3, '', 'y'), (4, 'aa ', 'Y'), "
                               "(5, 'Бб', 'z'), (6, 'AA', 'x')"));
    TCollatedMap map;
    map.Load(*db, QStringLiteral("SELECT ID, A FROM L ORDER BY ID"));
    TCollatedSet pairs;
    pairs.Load(*db, QStringLiteral("SELECT A, B FROM L"));
    const QStringList probes{QStringLiteral(""), QStringLiteral(" "), QStringLiteral("AA"), QStringLiteral("aA  "),
                             QStringLiteral("бБ"), QStringLiteral("x"), QStringLiteral("y "), QStringLiteral("NULL")};
    for (const QString &a : probes) {
        QSqlQuery one = db->CreateQuery(QStringLiteral("SELECT ID FROM L WHERE A = :A ORDER BY ID"));
        TDMBase::SetParam(one, QStringLiteral("A"), a, TFieldType::ftString);
        db->ExecQuery(one);
        EXPECT_EQ(map.Find(a), one.next() ? one.value(0).toInt() : -1) << "[" << a.toStdString() << "]";
        for (const QString &b : probes) {
            QSqlQuery two = db->CreateQuery(QStringLiteral("SELECT ID FROM L WHERE (A = :A) AND (B = :B)"));
            TDMBase::SetParam(two, QStringLiteral("A"), a, TFieldType::ftString);
            TDMBase::SetParam(two, QStringLiteral("B"), b, TFieldType::ftString);
            db->ExecQuery(two);
            EXPECT_EQ(pairs.Contains(QStringList{a, b}), two.next())
                << "[" << a.toStdString() << "] [" << b.toStdString() << "]";
        }
    }
}
