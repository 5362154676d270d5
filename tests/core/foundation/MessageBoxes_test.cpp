/*
 * Checks the Bulgarian captions and button texts of message boxes, and the helpers ShowWarning,
 * ShowErrorFmt, ShowError, Confirm and ConfirmRisky. The helpers run once against a
 * RecordingOperator, which stores each box and returns a preset answer. They run again against
 * TConsoleOperator, which answers on its own from its flags and prints to the streams it is given.
 */
#include "RecordingOperator.h"
#include "foundation/ConsoleOperator.h"
#include "foundation/Errors.h"
#include "foundation/MessageBoxes.h"

#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cstdio>

TEST(MessageBoxes, CaptionsAndButtonTexts)
{
    EXPECT_EQ(MessageBoxCaption(TMsgDlgType::mtWarning, QStringLiteral("app")), QStringLiteral("Предупреждение"));
    EXPECT_EQ(MessageBoxCaption(TMsgDlgType::mtError, QStringLiteral("app")), QStringLiteral("Грешка"));
    EXPECT_EQ(MessageBoxCaption(TMsgDlgType::mtInformation, QStringLiteral("app")), QStringLiteral("Информация"));
    EXPECT_EQ(MessageBoxCaption(TMsgDlgType::mtConfirmation, QStringLiteral("app")), QStringLiteral("Потвърждение"));
    // A custom box takes the application title passed in as its caption.
    EXPECT_EQ(MessageBoxCaption(TMsgDlgType::mtCustom, QStringLiteral("app")), QStringLiteral("app"));

    // "&Дa": Cyrillic De, then a Latin a.
    EXPECT_EQ(MessageBoxButtonText(TMsgDlgBtn::mbYes), QString::fromUtf8("&\xD0\x94" "a"));
    EXPECT_EQ(MessageBoxButtonText(TMsgDlgBtn::mbOK), QStringLiteral("OK"));
    // "Cancel" and "Abort" share one word and differ only in where the ampersand places the
    // accelerator key.
    EXPECT_EQ(MessageBoxButtonText(TMsgDlgBtn::mbNoToAll), QStringLiteral("Н&е за вс."));
    EXPECT_EQ(MessageBoxButtonText(TMsgDlgBtn::mbCancel), QStringLiteral("&Отказ"));
    EXPECT_EQ(MessageBoxButtonText(TMsgDlgBtn::mbAbort), QStringLiteral("От&каз"));
}

TEST(MessageBoxes, WrappersChooseTypeAndButtons)
{
    RecordingOperator ui;
    ShowWarning(ui, QStringLiteral("w"));
    // %s and %d take the list's values in order, and %% yields one percent sign, as the expected
    // text of the second box shows.
    ShowErrorFmt(ui, QStringLiteral("Файл %s, ред %d, 100%%"), QVariantList{QVariant(QStringLiteral("a.txt")), QVariant(12)});
    ui.answer = TMsgDlgBtn::mbYes;
    EXPECT_TRUE(Confirm(ui, QStringLiteral("Продължаване")));
    ui.answer = TMsgDlgBtn::mbNo;
    EXPECT_FALSE(Confirm(ui, QStringLiteral("Сигурни ли сте?")));

    // There is one box per call, in call order, including the two from Confirm.
    ASSERT_EQ(ui.boxes.size(), 4);
    EXPECT_EQ(ui.boxes[0].type, TMsgDlgType::mtWarning);
    EXPECT_EQ(ui.boxes[0].buttons, TMsgDlgButtons(TMsgDlgBtn::mbOK));
    EXPECT_EQ(ui.boxes[1].type, TMsgDlgType::mtError);
    EXPECT_EQ(ui.boxes[1].text, QStringLiteral("Файл a.txt, ред 12, 100%"));
    // Confirm adds a question mark to a text without one, and the next box shows it is not
    // doubled.
    EXPECT_EQ(ui.boxes[2].text, QStringLiteral("Продължаване?"));
    EXPECT_EQ(ui.boxes[2].buttons, TMsgDlgBtn::mbYes | TMsgDlgBtn::mbNo);
    EXPECT_EQ(ui.boxes[3].text, QStringLiteral("Сигурни ли сте?"));
    EXPECT_EQ(ui.boxes[3].type, TMsgDlgType::mtConfirmation);
}

TEST(MessageBoxes, ConsoleAnswersNoUnlessToldYes)
{
    // A temporary file takes the console output, so nothing reaches the terminal.
    std::FILE *out = std::tmpfile();
    // The first argument is the yes-flag: false keeps the default No, and true answers Yes.
    TConsoleOperator careful(false, out, out);
    TConsoleOperator told(true, out, out);
    EXPECT_FALSE(Confirm(careful, QStringLiteral("Изтриване")));
    EXPECT_TRUE(Confirm(told, QStringLiteral("Изтриване")));
    EXPECT_EQ(ShowError(careful, QStringLiteral("x")), TMsgDlgBtn::mbOK);
    // 101 lies outside the allowed progress range, so the call throws.
    EXPECT_THROW(careful.SetProgress(101), ERangeError);
    std::fclose(out);
}

// A risky question (a cut list) is answered Yes only with "--force", not with "--yes".
TEST(MessageBoxes, ConsoleAnswersARiskyQuestionYesOnlyWhenForced)
{
    std::FILE *err = std::tmpfile();
    TConsoleOperator told(true, err, err);
    TConsoleOperator forced(false, err, err);
    // SetForce is separate from the yes-flag: told has only the yes-flag, and forced has only
    // force.
    forced.SetForce(true);
    EXPECT_FALSE(told.ConfirmRisky(QStringLiteral("Списъкът е непълен")));
    EXPECT_TRUE(forced.ConfirmRisky(QStringLiteral("Списъкът е непълен")));
    // Both operators printed into the same file, so reading it from the start gives their output
    // in order.
    std::rewind(err);
    char buffer[1024] = {};
    const size_t read = std::fread(buffer, 1, sizeof buffer - 1, err);
    const QString printed = QString::fromUtf8(buffer, qsizetype(read));
    // The refusal names the --force option the user would need.
    EXPECT_TRUE(printed.contains(QStringLiteral("-> Не (добавете „--force“"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("-> Дa (--force)"))) << printed.toStdString();
    std::fclose(err);
}
