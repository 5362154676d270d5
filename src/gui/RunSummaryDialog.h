#pragma once

#include "updates/RunSummary.h"

#include <QDialog>

class QTabWidget;

// The summary of a run (usually a dry run, "Преглед"): one tab per applied
// file with what the run raises; "Запис..." saves the whole summary as a
// Windows-1251 text file.
class TRunSummaryDialog : public QDialog
{
public:
    TRunSummaryDialog(const TRunSummary &summary, QWidget *parent = nullptr);

    // Writes the summary's text to `fileName` in Windows-1251; raises
    // EKCentralError when it cannot.
    void SaveTo(const QString &fileName) const;
    QTabWidget *Tabs() const { return m_tabs; }

private:
    void Save();

    TRunSummary m_summary;
    QTabWidget *m_tabs = nullptr;
};
