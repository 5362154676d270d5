// The dry run of a connection: everything the run writes stays inside one
// outer unit that is rolled back at its end. The business objects, the
// requests and the list files keep their own transactions and units; inside
// the dry run's unit they are savepoints (DMBaseUnits.cpp), exactly as inside
// the unit of a list file on a real run.
#include "DMBase.h"

#include "ConnectionState.h"
#include "ConnectionUnits.h"

#include "foundation/Errors.h"
#include "foundation/ServicesData.h"


void TDMBase::BeginDryRun(const QString &scriptFolder)
{
    KcAssert(!scriptFolder.isEmpty(), QStringLiteral("Пробното прилагане няма папка за скриптовете."));
    KcAssert(!m_inTransaction && UnitDepth(*this) == 0,
             QStringLiteral("Пробното прилагане не може да започне в отворена транзакция."));
    BeginUnit(*this);
    m_dryRunFolder = scriptFolder;
}

void TDMBase::EndDryRun()
{
    if (!IsDryRun())
        return;
    // Units the run left open go with it; the script files stay in the
    // private folder, which the run removes as a whole.
    StateOf(*this).unitFiles.clear();
    while (UnitDepth(*this) > 0)
        RollbackUnit(*this);
    m_dryRunFolder.clear();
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
