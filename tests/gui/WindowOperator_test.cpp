/*
 * Checks TWindowOperator on a plain QWidget. A status is shown after the caption with " - " and an
 * empty status restores the caption. A progress run disables the window and sets an override
 * cursor, shows the step name and percentage after the caption, and ends with everything restored.
 * ShowErrorsOf turns an exception thrown by an action into an error box.
 */
#include "ModalBoxWatcher.h"
#include "WindowOperator.h"
#include "foundation/Errors.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

TEST(WindowOperator, StepsAndStatusShowAfterTheCaptionWhileTheWindowWaits)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("SQL редактор"));
    TWindowOperator ui(window);

    ui.ShowStatus(QStringLiteral("Готово"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("SQL редактор - Готово"));
    ui.ShowStatus(QString());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("SQL редактор"));

    ui.BeginProgress(QStringLiteral("Изпращане"));
    EXPECT_FALSE(window.isEnabled());
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    // Percentages above 100 throw ERangeError instead of being shown.
    ui.SetProgress(40);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("SQL редактор - Изпращане 40%"));
    EXPECT_THROW(ui.SetProgress(101), ERangeError);
    ui.EndProgress();
    EXPECT_TRUE(window.isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("SQL редактор"));
    // EndProgress without a running progress leaves the caption untouched.
    ui.EndProgress(); // a second end changes nothing
    EXPECT_EQ(window.windowTitle(), QStringLiteral("SQL редактор"));
}

TEST(WindowOperator, AnErrorOfAnActionEndsInAnErrorBox)
{
    QWidget window;
    TWindowOperator ui(window);
    ModalBoxWatcher watcher;
    // The exception's message becomes the text of the error box.
    ShowErrorsOf(ui, [] { throw EKCentralError(QStringLiteral("Неуспех")); });
    ASSERT_EQ(watcher.seen.size(), 1);
    EXPECT_EQ(watcher.seen[0].caption, QStringLiteral("Грешка"));
    EXPECT_EQ(watcher.seen[0].text, QStringLiteral("Неуспех"));
}
