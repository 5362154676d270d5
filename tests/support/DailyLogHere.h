#pragma once

#include "TestFiles.h"
#include "foundation/Cp1251.h"
#include "foundation/ServicesData.h"

#include <QDateTime>

// Writes the daily log into a test's program folder while it lives; the
// previous log target comes back afterwards.
class DailyLogHere
{
public:
    explicit DailyLogHere(const QString &folder) : m_log(folder + QStringLiteral("/kcentral")), m_previous(ServicesData)
    {
        ServicesData = &m_log;
    }
    ~DailyLogHere() { ServicesData = m_previous; }
    DailyLogHere(const DailyLogHere &) = delete;
    DailyLogHere &operator=(const DailyLogHere &) = delete;
    QString Text() { return Cp1251::decode(ReadFileBytes(m_log.LogFileName(QDateTime::currentDateTime()))); }

private:
    TServicesData m_log;
    TServicesData *m_previous;
};
