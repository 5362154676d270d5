/*
 * Checks the download progress window TFileDownloadProgressForm. It is created hidden, with a
 * fixed size, on top, and with a system menu but no minimise or maximise button. Its caption is
 * built from the file name, and its label counts whole kilobytes while the bar keeps byte values.
 * Each show resets it, and close requests are refused while SetAllowClose(false) holds. Label and
 * Bar find their widgets by object name and assume they exist.
 */
#include "FileDownloadProgressForm.h"
#include "PendingEvents.h"

#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

namespace {

QString Label(const TFileDownloadProgressForm &form)
{
    return form.findChild<QLabel *>(QStringLiteral("lblProgress"))->text();
}

const QProgressBar &Bar(const TFileDownloadProgressForm &form)
{
    return *form.findChild<QProgressBar *>(QStringLiteral("pbFileDownloadProgress"));
}

} // namespace

TEST(FileDownloadProgressForm, FixedFrameOnTopAndClosableAtCreation)
{
    TFileDownloadProgressForm form;
    EXPECT_FALSE(form.isVisible());
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(form.minimumSize(), form.maximumSize()); // a fixed frame
    EXPECT_TRUE(form.AllowClose());
    form.show();
    EXPECT_TRUE(form.close());
}

TEST(FileDownloadProgressForm, CaptionFromTheFileName)
{
    const struct
    {
        const char *name;
        const char *caption;
    } cases[] = {
        {"ANZOKUPDATES.ZIP", "Сваляне на файл ANZOKUPDATES.ZIP"},
        {"nzok_2026.zip (2 от 3)", "Сваляне на файл nzok_2026.zip (2 от 3)"},
        {"100%s%d.zip", "Сваляне на файл 100%s%d.zip"}, // a name is never a format
        {"", ""},
    };
    TFileDownloadProgressForm form;
    form.show();
    for (const auto &c : cases) {
        form.ShowFileName(QString::fromUtf8(c.name));
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8(c.caption)) << c.name;
    }
}

TEST(FileDownloadProgressForm, TransferredInWholeKilobytes)
{
    const struct
    {
        int position, maximum;
        const char *label;
    } cases[] = {
        {2048, 10240, "2 от 10 KB"},
        {1023, 2047, "0 от 1 KB"},
        {0, 100, "0 от 0 KB"},
        {10240, 10240, "10 от 10 KB"},
        {5000000, 7340031, "4882 от 7167 KB"},
    };
    TFileDownloadProgressForm form;
    form.show();
    for (const auto &c : cases) {
        EXPECT_TRUE(RunsPendingEvents([&] { form.SetTransferred(c.position, c.maximum); })) << c.label;
        EXPECT_EQ(Label(form), QString::fromUtf8(c.label));
        // The bar's range and position stay in bytes; only the label is scaled.
        EXPECT_EQ(Bar(form).maximum(), c.maximum) << c.label;
        EXPECT_EQ(Bar(form).value(), c.position) << c.label;
    }
}

TEST(FileDownloadProgressForm, EveryShowStartsFromAnEmptyCaptionAndZero)
{
    TFileDownloadProgressForm form;
    form.show();
    form.ShowFileName(QStringLiteral("ANZOKUPDATES.ZIP"));
    form.SetTransferred(4096, 8192);
    // Hiding and showing again must clear the caption, reset the label to "0 от 0 KB" and set the
    // bar to 0 of 100.
    form.hide();
    form.show();
    EXPECT_EQ(form.windowTitle(), QString());
    EXPECT_EQ(Label(form), QStringLiteral("0 от 0 KB"));
    EXPECT_EQ(Bar(form).value(), 0);
    EXPECT_EQ(Bar(form).maximum(), 100);
    // The caption is set after the show.
    form.ShowFileName(QStringLiteral("a.zip (1 от 3)"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Сваляне на файл a.zip (1 от 3)"));
}

TEST(FileDownloadProgressForm, ClosingIsRefusedWhileNotAllowed)
{
    TFileDownloadProgressForm form;
    form.show();
    form.SetAllowClose(false);
    // The close request returns false and the window stays up, yet hide() still works.
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    // The download flow itself still hides it.
    form.hide();
    EXPECT_FALSE(form.isVisible());
    form.show();
    form.SetAllowClose(true);
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
}
