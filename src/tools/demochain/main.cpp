// kcentral-demo-chain: stands in for the chain's processing of pending
// requests in the demo and the tests. It is not part of the operator's tool.
#include "DemoChain.h"

#include "db/DMBase.h"
#include "foundation/AppOptions.h"
#include "foundation/ServicesData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>

namespace {

// Printed as it stands for --help on stdout, and on stderr after a bad or missing argument.
const char kUsage[] =
    "usage: kcentral-demo-chain [--config INI] --pharmacies DIR [--once]\n"
    "\n"
    "Stands in for the chain's processing of pending requests in the demo and\n"
    "the tests; it is not part of the operator's tool. It takes the pending\n"
    "requests in order and, for each, runs its Firebird script in every demo\n"
    "pharmacy's database, saves an object request's copy into the central live\n"
    "tables and carries the object to the pharmacies, runs the central script on\n"
    "the central database, and marks the pharmacies' status rows and the request\n"
    "processed. A request that fails stops it there, with the statement and the\n"
    "database's message, and leaves nothing of that request behind.\n"
    "\n"
    "  --config INI      the program's configuration (default: kcentral_config.ini\n"
    "                    beside this program)\n"
    "  --pharmacies DIR  one Firebird database per pharmacy, DIR/<ID>.fdb, made\n"
    "                    and seeded from the central database on first use\n"
    "  --once            process what is pending and exit (0: all went through);\n"
    "                    without it, look for new requests every few seconds\n"
    "                    (half a minute after a failed request)\n";

constexpr int kPollSeconds = 3;
// After a failed request the next try waits longer: the cause needs a person.
constexpr int kRetrySeconds = 30;

// Set by the SIGTERM and SIGINT handlers and read by the wait loop and by ProcessPending's stop
// callback. It is atomic because a handler writes it while the main flow reads it.
std::atomic<bool> g_stop{false};

void RequestStop(int)
{
    g_stop = true;
}

void Print(std::FILE *stream, const QString &text)
{
    // Each line is flushed at once, so whoever reads the stream sees it while the tool keeps
    // polling.
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The program name is dropped. Options are then taken one by one, and --config or --pharmacies
    // given last without a value counts as unknown.
    QStringList args = app.arguments().mid(1);
    QString config;
    QString pharmacies;
    bool once = false;
    while (!args.isEmpty()) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (option == QLatin1String("--once"))
            once = true;
        else if (option == QLatin1String("--config") && !args.isEmpty())
            config = QFileInfo(args.takeFirst()).absoluteFilePath();
        else if (option == QLatin1String("--pharmacies") && !args.isEmpty())
            pharmacies = QFileInfo(args.takeFirst()).absoluteFilePath();
        else {
            Print(stderr, QStringLiteral("Непознат или непълен аргумент: %1").arg(option));
            std::fputs(kUsage, stderr);
            // Exit code 2 means a usage error, 1 a failed connection or pass, and 0 success.
            return 2;
        }
    }
    if (pharmacies.isEmpty()) {
        Print(stderr, QStringLiteral("Липсва --pharmacies DIR: папката на аптечните бази данни."));
        std::fputs(kUsage, stderr);
        return 2;
    }
    // An empty --config is passed to TOptions as it is. Only a named file that does not exist
    // stops the tool here.
    if (!config.isEmpty() && !QFileInfo::exists(config)) {
        Print(stderr, QStringLiteral("Конфигурационният файл %1 не съществува.").arg(config));
        return 2;
    }

    std::signal(SIGTERM, RequestStop);
    std::signal(SIGINT, RequestStop);
    auto options = std::make_unique<TOptions>(config);
    // The globals Options and ServicesData point at these objects for the run and are cleared at
    // the end, before the objects go away.
    Options = options.get();
    TServicesData servicesData(QCoreApplication::applicationFilePath());
    ServicesData = &servicesData;
    int exitCode = 0;
    {
        TDMBase central(options.get());
        if (!central.Connected()) {
            Print(stderr, central.ConnectionErrorMessage());
            exitCode = 1;
        } else {
            TDemoChain chain(central, *options, pharmacies, [](const QString &line) { Print(stdout, line); });
            QString lastFailure;
            while (!g_stop) {
                TChainPass pass;
                try {
                    // An exception from a pass is kept as that pass's failure text, so polling
                    // goes on instead of the program ending.
                    pass = chain.ProcessPending([] { return g_stop.load(); });
                } catch (const std::exception &e) {
                    pass.failure = QString::fromUtf8(e.what());
                }
                // Polling repeats a failure every few seconds: it is told once.
                if (!pass.failure.isEmpty() && pass.failure != lastFailure)
                    Print(stderr, pass.failure);
                // lastFailure is overwritten even with an empty text, so a failure that clears and
                // later returns is printed again.
                lastFailure = pass.failure;
                if (once) {
                    // With --once only one pass runs, and its outcome alone decides the exit code.
                    exitCode = pass.failure.isEmpty() ? 0 : 1;
                    break;
                }
                const int seconds = pass.failure.isEmpty() ? kPollSeconds : kRetrySeconds;
                // The wait sleeps in 100 ms steps, so a signal ends it within a tenth of a second.
                // Three seconds are 30 steps and thirty seconds are 300.
                for (int i = 0; i < seconds * 10 && !g_stop; ++i)
                    QThread::msleep(100);
            }
        }
    }
    ServicesData = nullptr;
    Options = nullptr;
    options.reset(); // writes back the missing keys, as the program does
    return exitCode;
}
