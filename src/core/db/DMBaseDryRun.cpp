// The dry run of a connection: everything the run writes stays inside one
// outer transaction that is rolled back at its end. The business objects and
// the engine keep their own transaction calls; while the dry run lasts they
// act on a savepoint inside the outer transaction (DMBase.cpp), so a commit
// of theirs keeps its rows for the rest of the run and a rollback of theirs
// takes back only its own step, exactly as on a real run.
#include "DMBase.h"

#include "foundation/Errors.h"
#include "foundation/ServicesData.h"

#include <QSqlError>

void TDMBase::BeginDryRun(const QString &scriptFolder)
{
    KcAssert(!scriptFolder.isEmpty(), QStringLiteral("Пробното прилагане няма папка за скриптовете."));
    KcAssert(!m_inTransaction && !IsDryRun(),
             QStringLiteral("Пробното прилагане не може да започне в отворена транзакция."));
    ExecSQL(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED"));
    QSqlDatabase db = Con();
    if (!db.transaction())
        RaiseError(db.lastError(), QStringLiteral("START TRANSACTION"));
    m_dryRunFolder = scriptFolder;
}

void TDMBase::EndDryRun()
{
    if (!IsDryRun())
        return;
    m_dryRunFolder.clear();
    m_inTransaction = false;
    QSqlDatabase db = Con();
    if (!db.rollback())
        LogMessage(QStringLiteral("TDMBase"), QStringLiteral("ROLLBACK: ") + db.lastError().text());
}

void TDMBase::CheckDryRunIntact()
{
    // MariaDB commits implicitly before DDL and a few other statements; the
    // session variable tells whether the outer transaction is still open.
    if (IsDryRun() && GetValue(QStringLiteral("SELECT @@in_transaction")).toInt() != 1)
        throw EDatabaseError(QStringLiteral("Пробното прилагане беше прекъснато: изпълнена е команда, която "
                                            "потвърждава транзакцията (напр. промяна на структурата на таблица)."),
                             QStringLiteral("SELECT @@in_transaction"));
}
