// A scan of an update folder with 500 update files and a zip package of 500
// more: listing, unpacking with the real 7-Zip, classifying, dating and
// ordering.
#include "foundation/AppOptions.h"
#include "foundation/ConsoleOperator.h"
#include "foundation/Cp1251.h"
#include "foundation/FileUtils.h"
#include "updates/NZOKFilesManager.h"
#include "updates/ZipPackages.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

// The scan folder and the zip package each get this many files, so a full scan lists twice as
// many.
constexpr int kFilesPerSide = 500;

void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A file that fails to open or is written short stops the benchmark with an exception.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write a file of the benchmark");
}

// The i-th update file: the dated kinds, divisible drugs and fix packages in turn.
void WriteUpdateFile(const QString &folder, int i)
{
    // Each index adds one day, so every file name carries its own date. Staging indices continue
    // from 500, so the zipped files get later dates.
    const QDate date = QDate(2010, 1, 1).addDays(i);
    // The C locale keeps the name format independent of the system locale.
    const QString dashed = QLocale::c().toString(date, QStringLiteral("dd-MM-yyyy"));
    // Eight kinds come round in turn. Over 500 files, residues 0–3 give 63 files each and residues
    // 4–7 give 62 each; residue 7 is the FIX package.
    switch (i % 8) {
    case 0: Write(folder + QStringLiteral("/DRUGS-%1.NDU").arg(dashed), "d"); break;
    case 1: Write(folder + QStringLiteral("/DRUG-MKB-%1.IDL").arg(dashed), "l"); break;
    case 2: Write(folder + QStringLiteral("/MKBPHARM-%1.NIU").arg(dashed), "m"); break;
    case 3: Write(folder + QStringLiteral("/STICKERS-%1.DDU").arg(dashed), "s"); break;
    case 4: Write(folder + QStringLiteral("/DRUGS-PRESC-%1.DPU").arg(dashed), "p"); break;
    case 5: Write(folder + QStringLiteral("/DRUGS-AGE-%1.DAU").arg(dashed), "a"); break;
    case 6:
        Write(folder + QStringLiteral("/%1.DLU").arg(QLocale::c().toString(date, QStringLiteral("ddMMyyyy"))), "v");
        break;
    default:
        Write(folder + QStringLiteral("/FIX%1.FIX").arg(i),
              Cp1251::encode(QStringLiteral("<nzok_update_date>%1</nzok_update_date><fix_index>%2</fix_index>"
                                            "<comment>поправка</comment>")
                                 .arg(QLocale::c().toString(date, QStringLiteral("dd.MM.yyyy")))
                                 .arg(i % 5)));
    }
}

class ScanFolder
{
public:
    ScanFolder()
    {
        // This resolves the running binary through /proc and strips the file name, giving the
        // folder that holds the unpacker.
        const QString binDir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
        m_appDir = m_root.path() + QStringLiteral("/program");
        m_scanDir = m_root.path() + QStringLiteral("/scan");
        const QString staging = m_root.path() + QStringLiteral("/staging");
        for (const QString &folder : {m_appDir, m_scanDir, staging})
            QDir().mkpath(folder);
        // The unpacker is linked into the program folder, which is the application folder handed
        // to TOptions.
        if (!QFile::link(binDir + QLatin1Char('/') + kUnpackerProgram, m_appDir + QLatin1Char('/') + kUnpackerProgram))
            throw std::runtime_error("cannot link the unpacker");
        for (int i = 0; i < kFilesPerSide; ++i) {
            WriteUpdateFile(m_scanDir, i);
            WriteUpdateFile(staging, kFilesPerSide + i);
        }
        QProcess zipper;
        zipper.setWorkingDirectory(staging);
        // The working directory is staging, so "*" adds every staged file to PACKAGE.ZIP in the
        // scan folder. The -bso0 flag silences 7-Zip's normal output.
        zipper.start(binDir + QLatin1Char('/') + kUnpackerProgram,
                     {QStringLiteral("a"), QStringLiteral("-tzip"), QStringLiteral("-bso0"),
                      m_scanDir + QStringLiteral("/PACKAGE.ZIP"), QStringLiteral("*")});
        // The zip step waits at most 60 seconds, and a timeout or a nonzero exit code throws.
        if (!zipper.waitForFinished(60000) || zipper.exitCode() != 0)
            throw std::runtime_error("cannot make the zip package (is 7-Zip installed and the unpacker built?)");
        const QString ini = m_appDir + QStringLiteral("/kcentral_config.ini");
        // The settings file points NZOKUpdatesDir inside the temporary root.
        Write(ini, "[Main]\r\nNZOKUpdatesDir=" + QFile::encodeName(m_root.path()) + "/updates/\r\n");
        options = std::make_unique<TOptions>(ini, m_appDir);
    }
    // options is declared before m_root and would otherwise be destroyed after it. Resetting it
    // here releases TOptions while the temporary tree still exists.
    ~ScanFolder() { options.reset(); }

    const QString &ScanDir() const { return m_scanDir; }
    std::unique_ptr<TOptions> options;

private:
    // QTemporaryDir removes the whole tree when it is destroyed.
    QTemporaryDir m_root;
    QString m_appDir;
    QString m_scanDir;
};

void BM_ScanFolderWithZipPackage(benchmark::State &state)
{
    // The setup (1,000 files plus the zip) runs once, outside the timed loop.
    ScanFolder folder;
    TConsoleOperator ui(false);
    for (auto _ : state) {
        // A new manager on each iteration makes every scan start from nothing.
        TNZOKFilesManager manager(*folder.options, ui);
        manager.ScanDir = folder.ScanDir();
        manager.Scan(false);
        // 500 loose files plus the 500 inside the package must all be listed, or the benchmark
        // throws.
        if (manager.Count() != 2 * kFilesPerSide)
            throw std::runtime_error("the scan did not list every file");
        state.PauseTiming();
        // The folders unpacked by the scan are deleted while timing is paused, so the next scan
        // unpacks again and cleanup is not counted.
        for (const QString &temp : manager.TempDirs())
            DeleteFolderTree(temp);
        state.ResumeTiming();
    }
    state.counters["files"] = 2 * kFilesPerSide;
}
BENCHMARK(BM_ScanFolderWithZipPackage)->Unit(benchmark::kMillisecond);

} // namespace
