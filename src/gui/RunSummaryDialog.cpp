/*
 * Shows the summary of a run as one tab per file, each holding a read-only, monospaced text. A
 * Save button writes the whole summary to a file the user picks. The dialog keeps its own copy of
 * the summary, so that SaveTo can still encode it after construction.
 */
#include "RunSummaryDialog.h"

#include "foundation/Cp1251.h"
#include "foundation/Errors.h"
#include "foundation/FileUtils.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TRunSummaryDialog::TRunSummaryDialog(const TRunSummary &summary, QWidget *parent)
    : QDialog(parent), m_summary(summary)
{
    setObjectName(QStringLiteral("RunSummaryDialog"));
    // A dry run gets its own title and an explanatory label above the tabs.
    setWindowTitle(summary.dryRun ? QStringLiteral("Преглед на промените") : QStringLiteral("Обобщение на промените"));
    resize(760, 520);
    auto *layout = new QVBoxLayout(this);
    if (summary.dryRun)
        layout->addWidget(new QLabel(QStringLiteral("Пробно прилагане: нищо не е записано в базата данни и "
                                                    "не е изпратено към аптеките."),
                                     this));
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabFiles"));
    for (const TFileSummary &file : summary.files) {
        auto *text = new QPlainTextEdit(m_tabs);
        text->setReadOnly(true);
        text->setLineWrapMode(QPlainTextEdit::NoWrap);
        text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        QString body = TRunSummary::FileText(file);
        // Any CRLF line ends in FileText's output are turned into plain LF before the text is put
        // in the editor.
        body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text->setPlainText(body);
        // The tab caption marks each file whose summary carries an error.
        m_tabs->addTab(text, file.error.isEmpty() ? file.fileName : file.fileName + QStringLiteral(" (грешка)"));
    }
    layout->addWidget(m_tabs, 1);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *save = buttons->addButton(QStringLiteral("&Запис..."), QDialogButtonBox::ActionRole);
    save->setObjectName(QStringLiteral("btnSave"));
    buttons->addButton(QStringLiteral("&Затвори"), QDialogButtonBox::RejectRole);
    connect(save, &QPushButton::clicked, this, &TRunSummaryDialog::Save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TRunSummaryDialog::SaveTo(const QString &fileName) const
{
    // Saves m_summary.Text(), the whole summary rather than the tab contents with their changed
    // line ends, encoded as Windows-1251.
    WriteFileAtomically(fileName, Cp1251::encode(m_summary.Text()));
}

void TRunSummaryDialog::Save()
{
    const QString fileName = QFileDialog::getSaveFileName(this, QStringLiteral("Запис на прегледа"),
                                                          QStringLiteral("summary.txt"),
                                                          QStringLiteral("Текстови файлове (*.txt)"));
    // A cancelled file dialog returns an empty name, and nothing is written.
    if (fileName.isEmpty())
        return;
    try {
        SaveTo(fileName);
    } catch (const EKCentralError &e) {
        QMessageBox::critical(this, windowTitle(), e.message());
    }
}
