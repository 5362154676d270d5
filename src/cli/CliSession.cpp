#include "CliSession.h"

#include "foundation/Errors.h"
#include "foundation/MessageBoxes.h"
#include "history/HistoryMetadata.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace {

// The file "--config" names must exist: a mistyped name would otherwise be
// created with every default key and the command would run on defaults.
const QString &ExistingConfigFile(const QString &configFile)
{
    if (!configFile.isEmpty() && !QFileInfo(configFile).isFile())
        throw EKCentralError(QStringLiteral("Конфигурационният файл „%1“ не съществува.").arg(configFile));
    return configFile;
}

} // namespace

CliSession::CliSession(const CliContext &context)
    : options(std::make_unique<TOptions>(ExistingConfigFile(context.configFile))),
      servicesData(QCoreApplication::applicationFilePath()),
      ui(context.assumeYes, context.operatorToErrors ? stderr : stdout)
{
    Options = options.get();
    ServicesData = &servicesData;
    ui.SetForce(context.force);
}

CliSession::~CliSession()
{
    db.reset();
    ServicesData = nullptr;
    Options = nullptr;
    options.reset(); // writes back the missing keys
}

bool CliSession::Connect()
{
    db = std::make_unique<TDMBase>(options.get());
    if (db->Connected()) {
        // As the window does at start: the list procedures record history periods.
        EnsureHistoryMetadata(*db, ui);
        return true;
    }
    ShowError(ui, db->ConnectionErrorMessage());
    return false;
}
