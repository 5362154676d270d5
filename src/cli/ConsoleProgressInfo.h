#pragma once

#include "foundation/ProgressInfo.h"

#include <QString>

#include <cstdio>

// The two-level progress of the history commands on the terminal: each log
// line as "<date time> -> text", and a step's text whenever it changes
// ("> " for the main step, "  > " for the sub-step); bar positions are not printed.
class TConsoleProgressInfo : public IProgressInfo
{
public:
    explicit TConsoleProgressInfo(std::FILE *out = stdout) : m_out(out) {}

    void AddLog(const QString &text) override;
    void SetMainProgress(const QString &text, int position, int max) override;
    void SetSubProgress(const QString &text, int position, int max) override;
    void ClearLog() override {}

private:
    void Print(const QString &text);

    std::FILE *m_out;
    QString m_main;
    QString m_sub;
};
