/*
 * The download window has a fixed size, stays on top and shows a white picture area above a bar
 * and a KB label. Every show requested by the program resets caption, bar and label.
 * SetTransferred updates bar and label, then processes pending events so the window repaints
 * during a blocking transfer. closeEvent accepts or refuses a close according to the close flag.
 */
#include "FileDownloadProgressForm.h"

#include "ProgressBarPosition.h"
#include "WindowHelpers.h"
#include "foundation/PrintfFormat.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QShowEvent>
#include <QVBoxLayout>

TFileDownloadProgressForm::TFileDownloadProgressForm()
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FileDownloadProgressForm"));
    setAttribute(Qt::WA_QuitOnClose, false); // the main window alone ends the program
    // Together with the fixed-size hint, the operator cannot resize the window.
    setFixedSize(380, 160);

    // The picture only decorates the white top area.
    imgPicture = new QLabel(this);
    imgPicture->setObjectName(QStringLiteral("imgPicture"));
    imgPicture->setAlignment(Qt::AlignCenter);
    imgPicture->setAutoFillBackground(true);
    QPalette white = imgPicture->palette();
    white.setColor(QPalette::Window, Qt::white);
    imgPicture->setPalette(white);
    imgPicture->setPixmap(style()->standardIcon(QStyle::SP_ArrowDown).pixmap(48, 48));

    pbFileDownloadProgress = new QProgressBar(this);
    pbFileDownloadProgress->setObjectName(QStringLiteral("pbFileDownloadProgress"));
    pbFileDownloadProgress->setTextVisible(false);
    lblProgress = new QLabel(this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(imgPicture, 1);
    auto *lower = new QVBoxLayout;
    lower->setContentsMargins(8, 0, 8, 0);
    lower->addWidget(pbFileDownloadProgress);
    lower->addWidget(lblProgress);
    layout->addLayout(lower);
    // The window is centred only once, at construction, not on every show.
    CentreOnDesktop(*this);
}

void TFileDownloadProgressForm::ShowFileName(const QString &name)
{
    setWindowTitle(name.isEmpty() ? QString() : FormatPrintf(QStringLiteral("Сваляне на файл %s"), {name}));
}

void TFileDownloadProgressForm::SetTransferred(int position, int maximum)
{
    ShowTransferred(position, maximum);
    // Processing events lets the bar repaint, but other queued events, including operator input,
    // also run inside the caller's transfer loop.
    QCoreApplication::processEvents();
}

void TFileDownloadProgressForm::ShowTransferred(int position, int maximum)
{
    SetBarProgress(*pbFileDownloadProgress, position, maximum);
    // Integer division truncates, e.g. 1536 of 10240 bytes reads "1 от 10 KB".
    lblProgress->setText(FormatPrintf(QStringLiteral("%d от %d KB"), {position / 1024, maximum / 1024}));
}

void TFileDownloadProgressForm::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) { // a restore from the window system is no new show
        lblProgress->clear();
        setWindowTitle(QString());
        // Example: 0 of 100 bytes gives an empty bar and "0 от 0 KB", since 100 / 1024 is 0.
        ShowTransferred(0, 100); // no message processing inside the show itself
        imgPicture->update();
    }
    QWidget::showEvent(event);
}

void TFileDownloadProgressForm::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open against the close button and the system menu alike.
    if (m_allowClose)
        event->accept();
    else
        event->ignore();
}
