#pragma once

#include <QString>

// The two-level progress of a long operation with its log (the history
// operations report through it). Every call lets pending window messages run.
class IProgressInfo
{
public:
    virtual ~IProgressInfo() = default;

    // Adds the line "<date time> -> text" to the log.
    virtual void AddLog(const QString &text) = 0;
    // The main step: its text, then the bar's maximum, then its position.
    virtual void SetMainProgress(const QString &text, int position, int max) = 0;
    // The sub-step, the same way.
    virtual void SetSubProgress(const QString &text, int position, int max) = 0;
    // Empties the log.
    virtual void ClearLog() = 0;
};
