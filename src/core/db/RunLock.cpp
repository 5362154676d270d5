#include "RunLock.h"

#include "DMBase.h"
#include "foundation/ServicesData.h"

namespace {

// The server's lock names are global and at most 64 characters long: the
// database name enters as its digest.
const QString kLockName = QStringLiteral("CONCAT('kcentral-run-', MD5(DATABASE()))");

} // namespace

TRunLock::TRunLock(TDMBase &db) : m_db(db)
{
    // 1: taken; 0: held by another connection; NULL: the server failed to take it.
    const QVariant taken = m_db.GetValue(QStringLiteral("SELECT GET_LOCK(%1, 0)").arg(kLockName));
    if (taken.isNull() || taken.toInt() != 1)
        throw ERunLockHeld(HeldMessage());
}

TRunLock::~TRunLock()
{
    try {
        m_db.GetValue(QStringLiteral("SELECT RELEASE_LOCK(%1)").arg(kLockName));
    } catch (const std::exception &e) {
        // The server releases the lock when the connection closes.
        LogMessage(QStringLiteral("TRunLock"), QString::fromUtf8(e.what()));
    }
}

QString TRunLock::HeldMessage()
{
    return QStringLiteral("Друга актуализация или прилагане на история върху същата база данни все още не е "
                          "приключила (вероятно от друго работно място). Опитайте отново, когато тя приключи.");
}
