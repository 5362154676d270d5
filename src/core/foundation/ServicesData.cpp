/*
 * Writes the program's daily log. LogFileName derives the day's file from the executable path,
 * FormatLine builds one line, and Log appends it under a mutex. LogMessage forwards to the global
 * instance and keeps its failures from the caller.
 */
#include "ServicesData.h"

#include "Cp1251.h"
#include "Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cstdio>

TServicesData *ServicesData = nullptr;

TServicesData::TServicesData(QString executablePath) : m_executablePath(std::move(executablePath)) {}

QString TServicesData::LogFileName(const QDateTime &moment) const
{
    const QFileInfo info(m_executablePath);
    const QString suffix = info.suffix();
    QString base = m_executablePath;
    // Only a real extension is cut. "/opt/kc/kcentral.bin" gives the base "/opt/kc/kcentral",
    // while ".kcentral" has an empty complete base name and keeps its whole path.
    if (!suffix.isEmpty() && !info.completeBaseName().isEmpty())
        base.chop(suffix.size() + 1);
    return base + QLatin1Char('_') + QLocale::c().toString(moment.date(), QStringLiteral("yyMMdd")) + QStringLiteral(".log");
}

QString TServicesData::FormatLine(const QDateTime &moment, const QString &sender, const QString &message)
{
    const QLocale c = QLocale::c();
    QString stamp = c.toString(moment.date(), QStringLiteral("dd.MM.yyyy"));
    if (moment.time() != QTime(0, 0))
        stamp += QLatin1Char(' ') + c.toString(moment.time(), QStringLiteral("hh:mm:ss"));
    return QStringLiteral("%1 [%2] %3\r\n").arg(stamp, sender, message);
}

void TServicesData::Log(const QString &sender, const QString &message)
{
    // The mutex keeps lines from concurrent threads apart. The file is reopened on each call, so
    // after midnight the next line goes to the new day's file.
    std::lock_guard guard(m_lock);
    const QDateTime now = QDateTime::currentDateTime();
    // Append mode creates the day's file on its first line.
    QFile file(LogFileName(now));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw EKCentralError(QStringLiteral("Грешка при отваряне на дневника „%1“: %2").arg(file.fileName(), file.errorString()));
    file.write(Cp1251::encodeForLog(FormatLine(now, sender, message)));
    file.close();
}

void LogMessage(const QString &sender, const QString &message)
{
    if (!ServicesData)
        return;
    // Only EKCentralError is caught, and its text goes to stderr instead of the caller.
    try {
        ServicesData->Log(sender, message);
    } catch (const EKCentralError &e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
}
