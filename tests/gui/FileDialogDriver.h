#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>

#include <functional>

// Answers the next file dialog that opens while it lives: `examine` sees it,
// then `fileName` is chosen as the operator does it (the folder, then the
// typed name); the dialog is cancelled when `fileName` is empty.
class FileDialogDriver
{
public:
    FileDialogDriver(QString fileName, std::function<void(QFileDialog &)> examine = {})
        : m_fileName(std::move(fileName)), m_examine(std::move(examine))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(10);
    }
    bool answered = false;

private:
    void Poll()
    {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || answered)
            return;
        answered = true;
        if (m_examine)
            m_examine(*dialog);
        if (m_fileName.isEmpty()) {
            dialog->reject();
            return;
        }
        const QFileInfo file(m_fileName);
        dialog->setDirectory(file.path());
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(file.fileName());
        static_cast<QDialog *>(dialog)->accept(); // public as a QDialog
    }

    QString m_fileName;
    std::function<void(QFileDialog &)> m_examine;
    QTimer m_timer;
};
