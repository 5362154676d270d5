/*
 * These tests cover TProgressInfoForm: its caption, size and widget order, AddLog putting a date
 * and time before each line, the main and sub progress levels that each set a label and a bar, and
 * the rule that every Close or close() reports to the history window set through SetHistoryWindow.
 * Part fetches a named child as a const reference so the checks read like field lookups.
 */
#include "PendingEvents.h"
#include "ProgressInfoForm.h"

#include <QDateTime>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Counts ProgressInfoClosed calls so a test can tell how many closes reached the history window.
class RecordingHistoryWindow : public IProgressInfoHistoryWindow
{
public:
    void ProgressInfoClosed() override { ++closed; }
    int closed = 0;
};

// Looks the child up by object name and type and returns it as a const reference.
template <class T>
const T &Part(const TProgressInfoForm &form, const char *name)
{
    return *form.findChild<T *>(QString::fromLatin1(name));
}

} // namespace

TEST(ProgressInfoForm, CaptionSizeAndStart)
{
    TProgressInfoForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Информация за процеса"));
    EXPECT_EQ(form.size(), QSize(826, 602));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(Part<QLabel>(form, "lblMainProcessInfo").text(), QStringLiteral("..."));
    EXPECT_EQ(Part<QLabel>(form, "lblSubProcessInfo").text(), QStringLiteral("..."));
    const auto &log = Part<QPlainTextEdit>(form, "memLog");
    EXPECT_TRUE(log.isReadOnly());
    EXPECT_EQ(log.lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(log.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(log.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    form.show();
    // Main label above the main bar above the sub label above the sub bar above the log.
    const char *order[] = {"lblMainProcessInfo", "pbMainProcessInfo", "lblSubProcessInfo", "pbSubProcessInfo"};
    // Compares each neighbouring pair of widgets by their top in form coordinates: three
    // comparisons for the four widgets.
    for (int i = 0; i + 1 < 4; ++i)
        EXPECT_LT(form.findChild<QWidget *>(QString::fromLatin1(order[i]))->mapTo(&form, QPoint()).y(),
                  form.findChild<QWidget *>(QString::fromLatin1(order[i + 1]))->mapTo(&form, QPoint()).y());
    EXPECT_GT(log.height(), 400);
}

TEST(ProgressInfoForm, AddLogPrefixesTheDateAndTime)
{
    TProgressInfoForm form;
    form.show();
    const QDate before = QDate::currentDate();
    EXPECT_TRUE(RunsPendingEvents([&] { form.AddLog(QStringLiteral("Проверка за неприложени данни...")); }));
    EXPECT_TRUE(RunsPendingEvents([&] { form.AddLog(QStringLiteral("<ROW> & 100%")); }));
    const QDate after = QDate::currentDate();
    const QStringList lines = form.Lines();
    ASSERT_EQ(lines.size(), 2);
    // A line is dd.MM.yyyy, an optional space and hh:mm:ss, then " -> " and the text unchanged,
    // markup and all.
    const QRegularExpression line(QStringLiteral("^(\\d\\d\\.\\d\\d\\.\\d{4})( \\d\\d:\\d\\d:\\d\\d)? -> (.*)$"));
    const QString texts[] = {QStringLiteral("Проверка за неприложени данни..."), QStringLiteral("<ROW> & 100%")};
    for (int i = 0; i < 2; ++i) {
        const auto match = line.match(lines[i]);
        ASSERT_TRUE(match.hasMatch()) << lines[i].toStdString();
        const QDate date = QDate::fromString(match.captured(1), QStringLiteral("dd.MM.yyyy"));
        // Either date is accepted, so a run that crosses midnight between the two AddLog calls
        // still passes.
        EXPECT_TRUE(date == before || date == after) << lines[i].toStdString();
        EXPECT_EQ(match.captured(3), texts[i]);
    }

    // ClearLog also lets pending events run, and AddLog works normally afterwards.
    EXPECT_TRUE(RunsPendingEvents([&] { form.ClearLog(); }));
    EXPECT_TRUE(form.Lines().isEmpty());
    form.AddLog(QStringLiteral("нов"));
    EXPECT_EQ(form.Lines().size(), 1);
}

// Each case gives the text, position and maximum passed in, and the values the bar should show.
TEST(ProgressInfoForm, TwoProgressLevels)
{
    const struct
    {
        const char *text;
        int position, max;
        int shownPosition, shownMax;
    } cases[] = {
        {"Проверка за неприложени данни...", 1, 4, 1, 4},
        {"Сваляне на файл 2026_1.nhfz.zip", 10, 20, 10, 20}, // the maximum first, then the position
        {"Прилагане на файл 3 от 3", 3, 3, 3, 3},
        {"", 0, 100, 0, 100},
        {"отвъд края", 7, 5, 5, 5},
    };
    TProgressInfoForm form;
    form.show();
    using Setter = void (TProgressInfoForm::*)(const QString &, int, int);
    const struct
    {
        Setter set;
        const char *label, *bar, *other;
    } levels[] = {
        {&TProgressInfoForm::SetMainProgress, "lblMainProcessInfo", "pbMainProcessInfo", "lblSubProcessInfo"},
        {&TProgressInfoForm::SetSubProgress, "lblSubProcessInfo", "pbSubProcessInfo", "lblMainProcessInfo"},
    };
    for (const auto &level : levels) {
        const QString otherBefore = Part<QLabel>(form, level.other).text();
        for (const auto &c : cases) {
            // Each setter must also let queued events run.
            EXPECT_TRUE(RunsPendingEvents([&] { (form.*level.set)(QString::fromUtf8(c.text), c.position, c.max); }));
            EXPECT_EQ(Part<QLabel>(form, level.label).text(), QString::fromUtf8(c.text));
            EXPECT_EQ(Part<QProgressBar>(form, level.bar).maximum(), c.shownMax) << level.bar << ' ' << c.text;
            EXPECT_EQ(Part<QProgressBar>(form, level.bar).value(), c.shownPosition) << level.bar << ' ' << c.text;
        }
        EXPECT_EQ(Part<QLabel>(form, level.other).text(), otherBefore); // the other level is left alone
    }
}

// Hiding does not count as a close. Each close() or Close() does, even on a hidden window.
TEST(ProgressInfoForm, EveryCloseTellsTheHistoryWindow)
{
    RecordingHistoryWindow history;
    TProgressInfoForm form;
    form.SetHistoryWindow(&history);
    EXPECT_EQ(form.HistoryWindow(), &history);
    form.show();
    form.hide(); // hiding is no close
    EXPECT_EQ(history.closed, 0);
    form.show();
    EXPECT_TRUE(form.close()); // the operator's close
    EXPECT_EQ(history.closed, 1);
    EXPECT_FALSE(form.isVisible());
    form.Close(); // a close of the hidden window counts too
    EXPECT_EQ(history.closed, 2);
    form.show();
    form.Close();
    EXPECT_EQ(history.closed, 3);
    EXPECT_FALSE(form.isVisible());

    // Without a history window a close is just a close.
    TProgressInfoForm alone;
    alone.show();
    // With no history window set, close() still succeeds.
    EXPECT_TRUE(alone.close());
}
