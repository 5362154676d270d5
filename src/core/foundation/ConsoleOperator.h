#pragma once

#include "OperatorInterface.h"

#include <cstdio>

// The operator interface of the console front end: boxes and progress are
// printed (errors and warnings to the error stream), and a question answers
// No unless the operator said "--yes" beforehand; a risky question (a cut
// list) answers Yes only with "--force".
class TConsoleOperator : public IOperatorInterface
{
public:
    explicit TConsoleOperator(bool assumeYes, std::FILE *out = stdout, std::FILE *err = stderr)
        : m_assumeYes(assumeYes), m_out(out), m_err(err) {}

    TMsgDlgBtn ShowMessageBox(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons) override;
    bool ConfirmRisky(const QString &text) override;
    void SetForce(bool force) { m_force = force; }
    void BeginProgress(const QString &text) override;
    void SetProgress(int percent) override;
    void EndProgress() override;
    void ShowStatus(const QString &text) override;
    void ProcessMessages() override {}

private:
    void Print(std::FILE *stream, const QString &text);

    bool m_assumeYes;
    bool m_force = false;
    std::FILE *m_out;
    std::FILE *m_err;
};
