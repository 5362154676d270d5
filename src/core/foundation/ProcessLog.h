#pragma once

#include <QString>

// Where an apply run shows its log lines as they are written (the update
// process window; a console prints them).
class IProcessLog
{
public:
    virtual ~IProcessLog() = default;

    // Adds `text` as a new line and lets pending window messages run.
    virtual void AddLine(const QString &text) = 0;
};
