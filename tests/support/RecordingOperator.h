/*
 * Stands in for the operator in tests: every call is appended to public lists, which a test reads
 * afterwards. Boxes go into one list and every progress or status call into another, in the order
 * they happen. The tests set the answer field to choose the button every box returns.
 */
#pragma once

#include "foundation/OperatorInterface.h"

#include <QList>
#include <QString>

// An operator interface for tests: records every box and progress call and
// answers boxes with a chosen button.
class RecordingOperator : public IOperatorInterface
{
public:
    struct Box
    {
        QString text;
        TMsgDlgType type;
        TMsgDlgButtons buttons;
    };

    TMsgDlgBtn ShowMessageBox(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons) override
    {
        boxes.append({text, type, buttons});
        // Every box gets the same answer, whatever its buttons; mbOK unless the test changes
        // answer.
        return answer;
    }
    void BeginProgress(const QString &text) override { progress.append(QStringLiteral("begin:") + text); }
    void SetProgress(int percent) override
    {
        // The percent is passed to CheckProgressPercent before it is recorded.
        CheckProgressPercent(percent);
        progress.append(QStringLiteral("set:%1").arg(percent));
    }
    void EndProgress() override { progress.append(QStringLiteral("end")); }
    // Status texts go into the same list as progress calls, so their order relative to those calls
    // can be checked.
    void ShowStatus(const QString &text) override { progress.append(QStringLiteral("status:") + text); }
    // Only counts calls; no events are processed.
    void ProcessMessages() override { ++processed; }

    // The box texts alone, in the order shown, for simple comparisons.
    QStringList BoxTexts() const
    {
        QStringList texts;
        for (const Box &box : boxes)
            texts << box.text;
        return texts;
    }

    TMsgDlgBtn answer = TMsgDlgBtn::mbOK;
    QList<Box> boxes;
    QStringList progress;
    int processed = 0;
};
