#include "MainForm.h"
#include "TerminationSignals.h"
#include "foundation/AppOptions.h"
#include "foundation/ServicesData.h"
#include "foundation/VersionOption.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

int main(int argc, char **argv)
{
    if (PrintVersionWhenAsked(argc, argv, "kcentral")) // also without a display
        return 0;
    QApplication app(argc, argv);
    // The standard dialogs (folder and file pickers) speak Bulgarian too.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Bulgarian), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    // The configuration exists before the main window and writes back its
    // missing keys after everything else has gone.
    auto options = std::make_unique<TOptions>();
    Options = options.get();

    // The daily log comes before the window so that a failing connection is logged too.
    TServicesData servicesData(QCoreApplication::applicationFilePath());
    ServicesData = &servicesData;

    int status = 1;
    {
        TMainForm mainForm(Options);
        if (mainForm.StartedUp()) {
            QuitOnTerminationSignals();
            mainForm.show();
            status = app.exec();
        }
    }
    ServicesData = nullptr;
    Options = nullptr;
    return status;
}
