/*
 * Gives an operation either the run's own connection or a new one, and routes its transactions to
 * match. With a new connection the three transaction calls go to that connection. Otherwise they
 * become the savepoint kc_side on the run's connection, tracked by m_inSavepoint.
 */
#include "SideConnection.h"

#include "ConnectionUnits.h"
#include "DMBase.h"
#include "foundation/Errors.h"

namespace {

const QString kSavepoint = QStringLiteral("%1 kc_side");

} // namespace

TSideConnection::TSideConnection(TDMBase &runDb, const TOptions &options) : m_db(&runDb)
{
    // m_own stays empty here, and that selects the savepoint branch in every transaction method
    // below.
    if (UnitDepth(runDb) > 0)
        return;
    m_own = std::make_unique<TDMBase>(&options);
    if (!m_own->Connected())
        throw EDatabaseError(m_own->ConnectionErrorMessage());
    m_db = m_own.get();
}

TSideConnection::~TSideConnection() = default;

void TSideConnection::StartTransaction()
{
    if (m_own) {
        m_own->StartTransaction();
        return;
    }
    m_db->ExecSQL(kSavepoint.arg(QStringLiteral("SAVEPOINT")));
    m_inSavepoint = true;
}

void TSideConnection::CommitTransaction()
{
    if (m_own) {
        m_own->CommitTransaction();
    } else if (m_inSavepoint) {
        // The flag is cleared before the statement runs, so a failing release or rollback leaves
        // no savepoint counted as open, and a repeated call does nothing.
        m_inSavepoint = false;
        m_db->ExecSQL(kSavepoint.arg(QStringLiteral("RELEASE SAVEPOINT")));
    }
}

void TSideConnection::RollbackTransaction()
{
    if (m_own) {
        m_own->RollbackTransaction();
    } else if (m_inSavepoint) {
        m_inSavepoint = false;
        m_db->ExecSQL(kSavepoint.arg(QStringLiteral("ROLLBACK TO SAVEPOINT")));
    }
}
