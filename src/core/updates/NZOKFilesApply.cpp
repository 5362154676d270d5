#include "NZOKFilesManager.h"

#include "UpdateFileNames.h"

#include "actualization/ActualizationNZOK.h"
#include "db/RunLock.h"
#include "foundation/DateTimeText.h"
#include "foundation/Errors.h"
#include "foundation/FileUtils.h"
#include "foundation/LogFile.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PrintfFormat.h"
#include "foundation/ProcessLog.h"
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

} // namespace

bool TNZOKFilesManager::Apply(const QList<int> &positions, IProcessLog &log)
{
    KcAssert(DB != nullptr, QStringLiteral("Няма връзка с базата данни за актуализацията."));
    // Another run on the same database would pass the same date checks and
    // raise every request twice: refused before anything is made.
    std::optional<TRunLock> runLock;
    try {
        runLock.emplace(*DB);
    } catch (const ERunLockHeld &e) {
        ShowError(m_ui, e.message());
        return false;
    }
    // Every run gets a folder of its own, also when two start within one second.
    QString runDir;
    try {
        runDir = CreateTimeStampFolder(m_filesDir, QString());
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

    run.Add(QStringLiteral("Начало на процеса: ") + DateTimeToStr(QDateTime::currentDateTime()));
    std::exception_ptr failure;
    try {
        run.Add(QStringLiteral("Директория: ") + runDir);
        for (int p : positions) {
            const QString name = FileNameOf(Items(p).FileName);
            const QString copy = runDir + name;
            if (QFileInfo::exists(copy))
                ForceDeleteFile(copy);
            if (!QFile::copy(Items(p).FileName, copy))
                throw EKCentralError(QStringLiteral("Грешка при копиране на файл: ") + name);
            run.Add(QStringLiteral("Копиране на файл: ") + name);
        }
        TActualizationNZOK engine(*DB, m_options, m_ui);
        for (int p : positions) {
            const TNZOKUpdateFile &file = Items(p);
            const QString name = FileNameOf(file.FileName);
            const QString date = file.UpdateDate.isNull() ? QString() : file.UpdateDate.toString(QStringLiteral("dd.MM.yyyy"));
            run.Add(FormatPrintf(QStringLiteral("Прилагане на файл: %s - %s - %s"), {name, file.KindName(), date}));
            engine.ApplyFile(file.Kind, runDir + name);
            run.Add(MessagesText(engine.Messages));
        }
        run.Add(QStringLiteral("Актуализационният процес приключи успешно!"));
    } catch (...) {
        failure = std::current_exception();
    }
    run.Add(QStringLiteral("Край на процеса: ") + DateTimeToStr(QDateTime::currentDateTime()));
    if (failure) {
        run.Add(QStringLiteral("Грешка: ") + ErrorMessage(failure));
        std::rethrow_exception(failure);
    }
    return true;
}
