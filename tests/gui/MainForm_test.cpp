/*
 * Checks the main window's start-up, layout, status bar, progress calls and about box, and the
 * message-box helpers that use the same captions. Each test makes a fresh test database and
 * options, plus a ModalBoxWatcher that records every modal box (caption, text, buttons) and
 * answers it, so constructors that show boxes can return. The first start on a database shows one
 * history-metadata warning and a second start shows none, which is why other tests clear the
 * watcher after construction. Progress goes Begin, Set, End, and SetProgress throws ERangeError
 * above 100 while keeping the previous position.
 */
#include "GaugeStatusBar.h"
#include "MainForm.h"
#include "ModalBoxWatcher.h"
#include "QtMessageBox.h"
#include "TestDatabase.h"
#include "foundation/Errors.h"
#include "foundation/ProgramVersion.h"

#include <QAction>

#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// Collects the texts of every push button under the panel in findChildren order; the layout test
// compares that order against a fixed list.
QStringList ButtonTexts(const QWidget *panel)
{
    QStringList texts;
    for (const QPushButton *button : panel->findChildren<QPushButton *>())
        texts << button->text();
    return texts;
}

} // namespace

TEST(MainForm, LayoutStatusBarAndHistoryWarningOnce)
{
    TestDatabase database;
    auto options = database.MakeOptions();
    {
        ModalBoxWatcher watcher;
        TMainForm form(options.get());
        ASSERT_TRUE(form.StartedUp());
        // Exactly one box, the history warning, is shown while a first form starts on a fresh
        // database.
        ASSERT_EQ(watcher.seen.size(), 1);
        EXPECT_EQ(watcher.seen[0].caption, QStringLiteral("Предупреждение"));
        EXPECT_EQ(watcher.seen[0].text, QStringLiteral("Създадени са метаданни за история по НЗОК!"));
        EXPECT_EQ(watcher.seen[0].buttons, QStringList{QStringLiteral("OK")});

        EXPECT_EQ(form.windowTitle(), QStringLiteral("Корвел Централ - Актуализации - НЗОК"));
        EXPECT_EQ(form.size(), QSize(727, 513));
        const QWidget *panRight = form.findChild<QWidget *>(QStringLiteral("panRight"));
        ASSERT_NE(panRight, nullptr);
        EXPECT_EQ(ButtonTexts(panRight),
                  (QStringList{QStringLiteral("От дискета"), QStringLiteral("От твърд диск..."), QStringLiteral("От Интернет"),
                               QStringLiteral("&Прилагане"), QStringLiteral("Преглед"), QStringLiteral("&История"),
                               QStringLiteral("&Затвори")}));
        // The close button starts disabled, and the SQL editor button sits outside the checked
        // panel.
        EXPECT_FALSE(form.findChild<QPushButton *>(QStringLiteral("btnClose"))->isEnabled());
        EXPECT_EQ(form.findChild<QPushButton *>(QStringLiteral("btnSQLEditor"))->text(), QStringLiteral("SQL редактор"));
        EXPECT_TRUE(form.findChild<QPushButton *>(QStringLiteral("btnBrowseFolder"))->isHidden());
        const auto *grid = form.findChild<QTableView *>(QStringLiteral("dgrFileList"));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Прилагане"));

        TGaugeStatusBar *bar = form.StatusBar();
        // Seven panels with fixed widths; panel 0 takes status text and panel 1 hosts the progress
        // gauge.
        ASSERT_EQ(bar->PanelCount(), 7);
        const int widths[] = {300, 200, 38, 65, 150, 138, 192};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(bar->PanelWidth(i), widths[i]) << i;
        EXPECT_EQ(bar->PanelText(2), QStringLiteral(" CAPS "));
        EXPECT_EQ(bar->PanelText(5), QStringLiteral("Инвентаризация"));
        EXPECT_EQ(bar->PanelText(6), QStringLiteral("Актуализация на стоки Тарна"));
        // The last two panels carry text but are disabled.
        EXPECT_FALSE(bar->PanelEnabled(5));
        EXPECT_FALSE(bar->PanelEnabled(6));
    }
    ModalBoxWatcher watcher;
    TMainForm again(options.get());
    EXPECT_TRUE(again.StartedUp());
    EXPECT_TRUE(watcher.seen.isEmpty());
}

TEST(MainForm, AboutBoxOnF1ShowsTheVersion)
{
    TestDatabase database;
    auto options = database.MakeOptions();
    ModalBoxWatcher watcher;
    TMainForm form(options.get());
    ASSERT_TRUE(form.StartedUp());
    watcher.seen.clear(); // the history metadata warning of the first start
    auto *about = form.findChild<QAction *>(QStringLiteral("acAbout"));
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->shortcut(), QKeySequence(Qt::Key_F1));
    about->trigger();
    ASSERT_EQ(watcher.seen.size(), 1);
    EXPECT_EQ(watcher.seen[0].text,
              QStringLiteral("Корвел Централ - Актуализации - НЗОК\nВерсия ") + ProgramVersionText());
    EXPECT_EQ(watcher.seen[0].buttons, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Корвел Централ - Актуализации - НЗОК")); // the caption stays
}

TEST(MainForm, ProgressOperations)
{
    TestDatabase database;
    auto options = database.MakeOptions();
    ModalBoxWatcher watcher;
    TMainForm form(options.get());
    TGaugeStatusBar *bar = form.StatusBar();

    // BeginProgress disables the whole form, shows the gauge in panel 1 and puts its text in panel
    // 0.
    form.BeginProgress(QStringLiteral("Обработка..."));
    EXPECT_FALSE(form.isEnabled());
    EXPECT_TRUE(bar->GaugeVisible(1));
    EXPECT_EQ(bar->PanelText(0), QStringLiteral("Обработка..."));
    form.SetProgress(100);
    EXPECT_EQ(bar->GaugePosition(1), 100);
    // 101 is one past the top of the range, so it throws and the gauge keeps 100.
    EXPECT_THROW(form.SetProgress(101), ERangeError);
    EXPECT_EQ(bar->GaugePosition(1), 100);
    // EndProgress reverses all of BeginProgress: it enables the form, hides the gauge, resets it
    // to 0 and clears panel 0.
    form.EndProgress();
    EXPECT_TRUE(form.isEnabled());
    EXPECT_FALSE(bar->GaugeVisible(1));
    EXPECT_EQ(bar->GaugePosition(1), 0);
    EXPECT_TRUE(bar->PanelText(0).isEmpty());
    form.ShowStatus(QStringLiteral("Готово"));
    EXPECT_EQ(bar->PanelText(0), QStringLiteral("Готово"));
}

TEST(MainForm, ConnectionErrorIsShownAndStartUpFails)
{
    TestDatabase database;
    auto options = database.MakeOptions();
    // A wrong password makes the connection in the constructor fail, so StartedUp() is false. The
    // single error box gives a fixed prefix and CRLF, then the server's own message.
    options->Password = QStringLiteral("wrong-password");
    ModalBoxWatcher watcher;
    TMainForm form(options.get());
    EXPECT_FALSE(form.StartedUp());
    ASSERT_EQ(watcher.seen.size(), 1);
    EXPECT_EQ(watcher.seen[0].caption, QStringLiteral("Грешка"));
    EXPECT_TRUE(watcher.seen[0].text.startsWith(QStringLiteral("Грешка при свързването с БД!\r\n")));
    EXPECT_TRUE(watcher.seen[0].text.contains(QStringLiteral("Access denied")));
}

// The question about a cut list answers No when the operator only presses
// Enter; an ordinary question keeps Yes as its default.
TEST(QtMessageBox, ARiskyQuestionDefaultsToNo)
{
    ModalBoxWatcher watcher; // presses the default button
    // The watcher presses the default button, so a false result means No is the default.
    EXPECT_FALSE(ConfirmRiskyQt(nullptr, QStringLiteral("Списъкът е непълен. Да бъде ли приложен?")));
    EXPECT_EQ(ShowQtMessageBox(nullptr, QStringLiteral("Изтриване?"), TMsgDlgType::mtConfirmation,
                               TMsgDlgBtn::mbYes | TMsgDlgBtn::mbNo),
              TMsgDlgBtn::mbYes);
    ASSERT_EQ(watcher.seen.size(), 2);
    EXPECT_EQ(watcher.seen[0].caption, QStringLiteral("Предупреждение"));
    // The Yes caption is spelled with UTF-8 byte escapes and a trailing Latin "a", to match the
    // controller's Bulgarian entry exactly.
    EXPECT_EQ(watcher.seen[0].buttons, (QStringList{QString::fromUtf8("&\xD0\x94" "a"), QStringLiteral("&Не")}));
}

TEST(QtMessageBox, ConfirmationButtonsAndCaptions)
{
    // Given a button text, the watcher presses that button instead of the default.
    ModalBoxWatcher watcher(QStringLiteral("&Не"));
    EXPECT_EQ(ShowQtMessageBox(nullptr, QStringLiteral("Изтриване?"), TMsgDlgType::mtConfirmation,
                               TMsgDlgBtn::mbYes | TMsgDlgBtn::mbNo),
              TMsgDlgBtn::mbNo);
    // A warning with only OK returns mbOK and gets the warning caption.
    EXPECT_EQ(ShowQtMessageBox(nullptr, QStringLiteral("Внимание"), TMsgDlgType::mtWarning, TMsgDlgBtn::mbOK),
              TMsgDlgBtn::mbOK);
    ASSERT_EQ(watcher.seen.size(), 2);
    EXPECT_EQ(watcher.seen[0].caption, QStringLiteral("Потвърждение"));
    EXPECT_EQ(watcher.seen[0].buttons, (QStringList{QString::fromUtf8("&\xD0\x94" "a"), QStringLiteral("&Не")}));
    EXPECT_EQ(watcher.seen[1].caption, QStringLiteral("Предупреждение"));
    EXPECT_EQ(watcher.seen[1].buttons, QStringList{QStringLiteral("OK")});
}
