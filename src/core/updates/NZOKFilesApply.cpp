#include "NZOKFilesManager.h"

#include "DryRun.h"
#include "DryRunLog.h"
#include "RunSummaryRecorder.h"
#include "UpdateFileNames.h"

#include "actualization/ActualizationNZOK.h"
#include "db/DMBase.h"
#include "db/RunLock.h"
#include "foundation/Cp1251.h"
#include "foundation/DateTimeText.h"
#include "foundation/Errors.h"
#include "foundation/FileUtils.h"
#include "foundation/LogFile.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PrintfFormat.h"
#include "foundation/ProcessLog.h"
#include "foundation/ServicesData.h"
#include "foundation/TempFolders.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

// One line of the run: appended to the run's log file, then shown.
class TRunLog
{
public:
    TRunLog(QString fileName, IProcessLog &view) : m_fileName(std::move(fileName)), m_view(view) {}

    void Add(const QString &text)
    {
        AppendLineToFile(m_fileName, text);
        m_view.AddLine(text);
    }

private:
    QString m_fileName;
    IProcessLog &m_view;
};

QString ErrorMessage(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const EKCentralError &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QString();
    }
}

// The engine's messages of one file as one text: each line ended by CR LF.
QString MessagesText(const QStringList &messages)
{
    QString text;
    for (const QString &line : messages)
        text += line + QStringLiteral("\r\n");
    return text;
}

// The summary of the file that ended with `error`; a failure to read it
// must not hide the error itself.
void EndFileQuietly(TRunSummaryRecorder &recorder, const QString &error)
{
    try {
        recorder.EndFile(error);
    } catch (const std::exception &e) {
        LogMessage(QStringLiteral("TNZOKFilesManager"), QString::fromUtf8(e.what()));
    }
}

// "summary.txt" beside the process log of a real run (Windows-1251). It
// appears whole or not at all; a summary that cannot be written (a full
// disk) fails the run with the file and the cause, after its files were
// applied, so the run never ends well without it.
void WriteSummary(const QString &fileName, const TRunSummary &summary)
{
    try {
        WriteFileAtomically(fileName, Cp1251::encode(summary.Text()));
    } catch (const EKCentralError &e) {
        LogMessage(QStringLiteral("TNZOKFilesManager"), e.message());
        throw EKCentralError(QStringLiteral("Обобщението на процеса не беше записано: ") + e.message());
    }
}

} // namespace

bool TNZOKFilesManager::Apply(const QList<int> &positions, IProcessLog &log, TRunSummary *summary)
{
    TRunSummary own;
    return Run(positions, log, summary ? *summary : own, false);
}

bool TNZOKFilesManager::DryRun(const QList<int> &positions, IProcessLog &log, TRunSummary &summary)
{
    return Run(positions, log, summary, true);
}

bool TNZOKFilesManager::Run(const QList<int> &positions, IProcessLog &log, TRunSummary &summary, bool dryRun)
{
    KcAssert(DB != nullptr, QStringLiteral("Няма връзка с базата данни за актуализацията."));
    summary = TRunSummary();
    summary.dryRun = dryRun;
    // Another run on the same database would pass the same date checks and
    // raise every request twice: refused before anything is made. A dry run
    // holds the lock too: it reads what a real run would change.
    std::optional<TRunLock> runLock;
    try {
        runLock.emplace(*DB);
    } catch (const ERunLockHeld &e) {
        ShowError(m_ui, e.message());
        return false;
    }
    // A dry run writes into a private folder and one outer transaction, both
    // gone when it ends (DryRun.h).
    std::optional<TDryRun> dry;
    if (dryRun) {
        QList<TNZOKUpdateKind> kinds;
        for (int p : positions)
            kinds << Items(p).Kind;
        dry.emplace(*DB, m_options, kinds);
    }
    // Every run gets a folder of its own, also when two start within one second.
    QString runDir;
    try {
        runDir = dry ? dry->RunFolder() : CreateTimeStampFolder(m_filesDir, QString());
    } catch (const EKCentralError &) {
        const QString wanted = m_filesDir + TimeStampText(QDateTime::currentDateTime()) + QLatin1Char('/');
        ShowError(m_ui, QStringLiteral("Грешка при създаване на директория ") + wanted);
        return false;
    }
    const QString logFile = runDir + QStringLiteral("process_info.log");
    if (!QFileInfo::exists(logFile)) {
        QFile empty(logFile);
        if (!empty.open(QIODevice::WriteOnly))
            throw EKCentralError(QStringLiteral("Грешка при създаване на файла ") + logFile);
    }
    TRunLog run(logFile, log);
    TRunSummaryRecorder recorder(*DB, m_options, summary);

    if (dry)
        run.Add(DryRunFirstLine());
    run.Add(QStringLiteral("Начало на процеса: ") + DateTimeToStr(QDateTime::currentDateTime()));
    std::exception_ptr failure;
    try {
        run.Add(QStringLiteral("Директория: ") + runDir);
        for (int p : positions) {
            const QString name = FileNameOf(Items(p).FileName);
            const QString copy = runDir + name;
            if (QFileInfo::exists(copy))
                ForceDeleteFile(copy);
            QFile source(Items(p).FileName);
            if (!source.copy(copy)) {
                // The run's line is the fixed one; the cause goes to the daily log.
                LogMessage(QStringLiteral("TNZOKFilesManager"), copy + QStringLiteral(": ") + source.errorString());
                throw EKCentralError(QStringLiteral("Грешка при копиране на файл: ") + name);
            }
            run.Add(QStringLiteral("Копиране на файл: ") + name);
        }
        TActualizationNZOK engine(*DB, m_options, m_ui);
        for (int p : positions) {
            const TNZOKUpdateFile &file = Items(p);
            const QString name = FileNameOf(file.FileName);
            const QString date = file.UpdateDate.isNull() ? QString() : file.UpdateDate.toString(QStringLiteral("dd.MM.yyyy"));
            run.Add(FormatPrintf(QStringLiteral("Прилагане на файл: %s - %s - %s"), {name, file.KindName(), date}));
            recorder.BeginFile(name, file.KindName(), file.Kind);
            try {
                engine.ApplyFile(file.Kind, runDir + name);
            } catch (...) {
                EndFileQuietly(recorder, ErrorMessage(std::current_exception()));
                throw;
            }
            recorder.EndFile();
            run.Add(MessagesText(engine.Messages));
        }
        run.Add(QStringLiteral("Актуализационният процес приключи успешно!"));
    } catch (...) {
        failure = std::current_exception();
    }
    run.Add(QStringLiteral("Край на процеса: ") + DateTimeToStr(QDateTime::currentDateTime()));
    if (failure)
        run.Add(QStringLiteral("Грешка: ") + ErrorMessage(failure));
    if (dry)
        run.Add(DryRunLastLine());
    if (dry) {
        // Whatever the summary says must not have been committed on the way.
        DB->CheckDryRunIntact();
    } else if (!failure) {
        WriteSummary(runDir + QStringLiteral("summary.txt"), summary);
    } else {
        try {
            WriteSummary(runDir + QStringLiteral("summary.txt"), summary);
        } catch (const EKCentralError &) {
            // the run's own error is the one to report; the daily log has this one
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    return true;
}
