#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

// Shown while files come from the update server: the file's name in the
// caption, a bar and "N от M KB". While AllowClose is false the window
// refuses to close. The main window creates it hidden and owns it for the
// whole run; like the process window it has no Qt parent.
class TFileDownloadProgressForm : public QWidget
{
    Q_OBJECT
public:
    TFileDownloadProgressForm();

    // Caption "Сваляне на файл <name>"; an empty name gives an empty caption.
    void ShowFileName(const QString &name);
    // The bar at `position` of `maximum` (bytes) and the label in whole KB
    // (truncated); lets pending window messages run.
    void SetTransferred(int position, int maximum);

    bool AllowClose() const { return m_allowClose; }
    void SetAllowClose(bool allow) { m_allowClose = allow; }

protected:
    // Every show starts from an empty caption and label at 0 of 0 KB.
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void ShowTransferred(int position, int maximum);

    QLabel *imgPicture;
    QProgressBar *pbFileDownloadProgress;
    QLabel *lblProgress;
    bool m_allowClose = true;
};
