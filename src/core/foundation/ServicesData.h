#pragma once

#include <QDateTime>
#include <QString>

#include <mutex>

// The daily log: one timestamped line per event in a file beside the
// executable whose name changes every day ("kcentral_261209.log").
class TServicesData
{
public:
    // `executablePath` names the program; its folder holds the log files.
    explicit TServicesData(QString executablePath);

    // Appends "date time [sender] message" + CR LF to today's file. Throws
    // EKCentralError when the file cannot be opened or written.
    void Log(const QString &sender, const QString &message);

    // The file for `moment`: the executable's path with its extension
    // replaced by "_" + yymmdd + ".log".
    QString LogFileName(const QDateTime &moment) const;

    // "dd.MM.yyyy hh:mm:ss [sender] message\r\n"; at exactly midnight the time is left out.
    static QString FormatLine(const QDateTime &moment, const QString &sender, const QString &message);

    const QString &ExecutablePath() const { return m_executablePath; }

private:
    QString m_executablePath;
    std::mutex m_lock;
};

// The program's daily log, created at start-up; null until then.
extern TServicesData *ServicesData;

// Writes to the program's daily log when it exists; a failing log is reported
// on the standard error stream and never breaks the caller.
void LogMessage(const QString &sender, const QString &message);
