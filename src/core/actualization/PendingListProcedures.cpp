// The drug list is not applied yet: it ends the file with a clear message
// after the copy and the date check.
#include "ActualizationNZOK.h"

#include "foundation/Errors.h"

namespace {

[[noreturn]] void NotAppliedYet(TNZOKUpdateKind kind)
{
    throw EKCentralError(QStringLiteral("Списъкът „%1“ все още не може да бъде приложен: файлът е копиран и е по-нов "
                                        "от последната актуализация, но не е приложен.")
                             .arg(UpdateKindName(kind)));
}

} // namespace

void TActualizationNZOK::UpdateDrugs(const QString &, const QDate &)
{
    NotAppliedYet(Kind);
}
