#pragma once

#include "foundation/ProgressInfo.h"

#include <QStringList>

// A two-level progress for tests: records the log lines (without their time
// stamp) and every step as "main:text position/max" or "sub:text position/max".
class RecordingProgressInfo : public IProgressInfo
{
public:
    void AddLog(const QString &text) override { log << text; }
    void SetMainProgress(const QString &text, int position, int max) override
    {
        steps << QStringLiteral("main:%1 %2/%3").arg(text).arg(position).arg(max);
    }
    void SetSubProgress(const QString &text, int position, int max) override
    {
        ++subSteps;
        lastSub = QStringLiteral("sub:%1 %2/%3").arg(text).arg(position).arg(max);
    }
    void ClearLog() override { log.clear(); }

    // The main steps only.
    QStringList MainSteps() const { return steps; }

    QStringList log;
    QStringList steps;
    QString lastSub;
    int subSteps = 0;
};
