/*
 * Checks system-operation requests on the database of a ScriptRequestsTest fixture: the
 * destination list ReadPharmacyDestinations builds from PHARMACY, the ACTION_REQUEST and
 * ACTION_REQUEST_STATUS rows and per-engine scripts RaiseSystemOperation stores, and the
 * EKCentralError it throws when a request cannot be created.
 */
#include "QtPrinters.h"
#include "ScriptRequestsTest.h"
#include "business/SQLDataPack.h"
#include "foundation/Errors.h"
#include "sqleditor/PharmacyDestinations.h"

#include <gtest/gtest.h>

namespace {

using SystemOperationTest = ScriptRequestsTest;

} // namespace

TEST_F(SystemOperationTest, DestinationsAreEveryPharmacyThenThePharmaciesByID)
{
    // The rows go in out of order, and the one at ID 0 has its own name, yet the expected list
    // starts with the every-pharmacy entry at key 0 and then keys 1, 2, 3, 7 ascending; A and B at
    // 1 and 2 are already in the fixture's database.
    db->ExecSQL(QStringLiteral("INSERT INTO PHARMACY (ID, NAME) VALUES (7, 'Аптека \"Чайка\"'), (0, 'Централа'), (3, 'C')"));
    QStringList shown;
    for (const TPharmacyDestination &destination : ReadPharmacyDestinations(*db))
        shown << QStringLiteral("%1=%2").arg(destination.Key).arg(destination.Name);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("0=Всички"), QStringLiteral("1=A"), QStringLiteral("2=B"),
                                  QStringLiteral("3=C"), QStringLiteral("7=Аптека \"Чайка\"")}));
}

TEST_F(SystemOperationTest, OnePharmacyIsTheDestinationAndEveryPharmacyGetsAStatusRow)
{
    // The first script list is read back through FirebirdScript and the second through
    // MySQLScript; destination 2 is stored in DEST_PHARM_ID, while destination 0 leaves it NULL.
    const int one = RaiseSystemOperation(*db, *options, {QStringLiteral("SELECT 1 FROM RDB$DATABASE;")}, {},
                                         QStringLiteral("ръчно"), 2);
    const int all = RaiseSystemOperation(*db, *options, {}, {QStringLiteral("SELECT 1;/*stmt_lim*/")}, QString(), 0);
    EXPECT_EQ(Requests(), (QList<int>{one, all}));
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT CONCAT(NOM_ID, ACTION_ID, NOM_KEY, REMARK, '|', DEST_PHARM_ID) FROM "
                                          "ACTION_REQUEST WHERE ID = %1")
                               .arg(one))
                  .toString(),
              QStringLiteral("620ръчно|2"));
    EXPECT_TRUE(db->GetValue(QStringLiteral("SELECT DEST_PHARM_ID FROM ACTION_REQUEST WHERE ID = %1").arg(all)).isNull());
    // Both requests get status rows for pharmacies 1 and 2, whatever their destination.
    for (int request : {one, all})
        EXPECT_EQ(FirstColumnTexts(*db, QStringLiteral("SELECT PHARM_ID FROM ACTION_REQUEST_STATUS WHERE "
                                                       "ACTION_REQUEST_ID = %1 ORDER BY PHARM_ID")
                                            .arg(request)),
                  (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(FirebirdScript(one), QStringList{QStringLiteral("SELECT 1 FROM RDB$DATABASE;")});
    EXPECT_EQ(MySQLScript(one), QStringList());
    EXPECT_EQ(FirebirdScript(all), QStringList());
    EXPECT_EQ(MySQLScript(all), QStringList{QStringLiteral("SELECT 1;/*stmt_lim*/")});
}

TEST_F(SystemOperationTest, AFailedRequestRaisesTheErrorWithItsReason)
{
    // With scripts blocked the call must throw, and ADD_FAILURE catches a return; the message
    // keeps a fixed prefix ending in CRLF and runs past 60 characters, so a reason follows it, and
    // no ACTION_REQUEST row remains.
    BlockScripts();
    try {
        RaiseSystemOperation(*db, *options, {QStringLiteral("X;")}, {}, QString(), 0);
        ADD_FAILURE() << "raised";
    } catch (const EKCentralError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Грешка при създаване на заявка за системна операция \r\n")));
        EXPECT_GT(e.message().size(), 60);
    }
    EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST")), 0);
}
