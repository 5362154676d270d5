#include "CliSession.h"

#include "foundation/MessageBoxes.h"
#include "history/HistoryMetadata.h"

#include <QCoreApplication>

#include <cstdio>

CliSession::CliSession(const CliContext &context)
    : options(std::make_unique<TOptions>(context.configFile)),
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

void PrintLine(std::FILE *stream, const QString &text)
{
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stream);
    std::fflush(stream);
}
