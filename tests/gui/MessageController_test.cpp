/*
 * Tests TMessageController, which holds the captions and button glyphs for message boxes and
 * exposes each one through a named Qt property and a getter. The table pairs each text id with its
 * property name and its expected Bulgarian and English caption. ExpectSet reads every entry both
 * ways, so a property wired to the wrong field fails. The tests cover the default Bulgarian set,
 * switching sets with BGCaptions, single writes that touch nothing else, clamping of NumGlyphs to
 * 1..4, and pixmaps and fonts kept as the controller's own copies.
 */
#include "MessageController.h"

#include <QColor>
#include <QImage>
#include <QVariant>

#include <gtest/gtest.h>

namespace {

using T = TMessageController;

// One row of the table: the id for Text(), the property name, and the caption in each language.
struct CaptionCase
{
    T::TText text;
    const char *property;
    // The captions are kept as UTF-16 literals and turned into strings with QString::fromUtf16, so
    // the comparison does not depend on the source file's encoding.
    const char16_t *bulgarian;
    const char16_t *english;
};

// The two sets as the operators see them, written independently of the table in the code.
const CaptionCase kCaptionCases[] = {
    {T::tBtnYes, "BtnYesCaption", u"&\u0414\u0061", u"&Yes"},
    {T::tBtnNo, "BtnNoCaption", u"&Не", u"&No"},
    {T::tBtnOK, "BtnOKCaption", u"OK", u"OK"},
    {T::tBtnCancel, "BtnCancelCaption", u"&Отказ", u"Cancel"},
    {T::tBtnHelp, "BtnHelpCaption", u"&Помощ", u"&Help"},
    {T::tBtnAbort, "BtnAbortCaption", u"От&каз", u"&Abort"},
    {T::tBtnRetry, "BtnRetryCaption", u"О&тново", u"&Retry"},
    {T::tBtnIgnore, "BtnIgnoreCaption", u"&Игнорирай", u"&Ignore"},
    {T::tBtnAll, "BtnAllCaption", u"&Всички", u"&All"},
    {T::tBtnNoToAll, "BtnNoToAllCaption", u"Н&е за всички", u"N&o to All"},
    {T::tBtnYesToAll, "BtnYesToAllCaption", u"Д&а за всички", u"Yes to &All"},
    {T::tInputQueryConfirmBtn, "InputQueryConfirmBtnCaption", u"&Потвърди", u"&OK"},
    {T::tInputQueryCancelBtn, "InputQueryCancelBtnCaption", u"&Откажи", u"&Cancel"},
    {T::tWarningMsg, "WarningMsgCaption", u"Предупреждение", u"Warning"},
    {T::tErrorMsg, "ErrorMsgCaption", u"Грешка", u"Error"},
    {T::tInformationMsg, "InformationMsgCaption", u"Информация", u"Information"},
    {T::tConfirmationMsg, "ConfirmationMSgCaption", u"Потвърждение", u"Confirm"},
};

// Every text read through its named property, so a miswired accessor shows.
void ExpectSet(const T &controller, bool bulgarian)
{
    for (const CaptionCase &c : kCaptionCases) {
        // The flag picks which column is expected, for both the property read and Text().
        const QString expected = QString::fromUtf16(bulgarian ? c.bulgarian : c.english);
        EXPECT_EQ(controller.property(c.property).toString(), expected) << c.property;
        EXPECT_EQ(controller.Text(c.text), expected) << c.property;
    }
}

QRgb ColorOf(int button)
{
    // Gives each button index its own colour; for example, button 3 gives (60, 195, 7). Indexes up
    // to 12 keep every channel within 0..255.
    return qRgb(20 * button, 255 - 20 * button, 7);
}

QRgb FirstPixel(const QPixmap &pixmap)
{
    // Each pixmap is filled with one colour, so the top-left pixel stands for the whole picture.
    return pixmap.toImage().pixel(0, 0);
}

} // namespace

TEST(MessageControllerTest, NewControllerHoldsTheBulgarianSetAndOneGlyph)
{
    T controller;
    EXPECT_TRUE(controller.BGCaptions());
    EXPECT_EQ(controller.NumGlyphs(), 1);
    ExpectSet(controller, true);
    // The Bulgarian "Yes" ends in a Latin letter.
    EXPECT_EQ(controller.BtnYesCaption().at(2), QChar(u'a'));
    // By default no button has a glyph, so every pixmap is null.
    for (int button = 0; button < T::ButtonCount; ++button)
        EXPECT_TRUE(controller.Glyph(T::TButton(button)).isNull()) << button;
}

TEST(MessageControllerTest, SwitchingTheSetOverwritesEveryTextButRewritingItKeepsThem)
{
    T controller;
    // Written through the property system, so the name "BGCaptions" must reach the setter.
    controller.setProperty("BGCaptions", false);
    ExpectSet(controller, false);

    // The held value changes nothing: texts set one by one stay.
    controller.SetErrorMsgCaption(QStringLiteral("Авария"));
    controller.SetBtnNoCaption(QStringLiteral("Nope"));
    controller.SetBGCaptions(false);
    EXPECT_EQ(controller.ErrorMsgCaption(), QStringLiteral("Авария"));
    EXPECT_EQ(controller.BtnNoCaption(), QStringLiteral("Nope"));
    EXPECT_FALSE(controller.BGCaptions());

    // A real change to true reloads every text, overwriting the custom error and No captions.
    controller.SetBGCaptions(true);
    ExpectSet(controller, true);
}

TEST(MessageControllerTest, WritingOneTextTouchesNothingElse)
{
    T controller;
    controller.setProperty("InputQueryConfirmBtnCaption", QStringLiteral("&Да, запиши"));
    EXPECT_EQ(controller.InputQueryConfirmBtnCaption(), QStringLiteral("&Да, запиши"));
    EXPECT_EQ(controller.InputQueryCancelBtnCaption(), QStringLiteral("&Откажи"));
    EXPECT_TRUE(controller.BGCaptions());
    for (const CaptionCase &c : kCaptionCases) {
        // Every caption except the one written must still hold its Bulgarian default.
        if (c.text != T::tInputQueryConfirmBtn) {
            EXPECT_EQ(controller.Text(c.text), QString::fromUtf16(c.bulgarian)) << c.property;
        }
    }
}

TEST(MessageControllerTest, NumGlyphsIsClampedToOneToFour)
{
    T controller;
    // Pairs of written value and stored value: 0 and -7 rise to 1, and 5 and 7 fall to 4.
    const std::pair<int, int> cases[] = {{0, 1}, {-7, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 4}, {7, 4}};
    for (auto [written, stored] : cases) {
        controller.setProperty("NumGlyphs", written);
        EXPECT_EQ(controller.NumGlyphs(), stored) << written;
    }
}

TEST(MessageControllerTest, PicturesAndFontAreCopiedOnWrite)
{
    T controller;
    // The order must follow the TButton values, because index button is read back through
    // Glyph(TButton(button)).
    const char *const glyphProperties[] = {"BtnYesGlyph", "BtnNoGlyph", "BtnOKGlyph", "BtnCancelGlyph",
                                           "BtnAbortGlyph", "BtnRetryGlyph", "BtnIgnoreGlyph", "BtnAllGlyph",
                                           "BtnNoToAllGlyph", "BtnYesToAllGlyph", "BtnHelpGlyph"};
    for (int button = 0; button < T::ButtonCount; ++button) {
        QPixmap mine(8, 4);
        mine.fill(QColor(ColorOf(button)));
        controller.setProperty(glyphProperties[button], mine);
        // Repainting the local pixmap after storing it shows the controller kept its own copy,
        // since the stored pixel must still be ColorOf(button).
        mine.fill(Qt::black);
    }
    for (int button = 0; button < T::ButtonCount; ++button) {
        EXPECT_EQ(FirstPixel(controller.Glyph(T::TButton(button))), ColorOf(button)) << glyphProperties[button];
        EXPECT_EQ(FirstPixel(controller.property(glyphProperties[button]).value<QPixmap>()), ColorOf(button))
            << glyphProperties[button];
    }

    QFont font(QStringLiteral("Tahoma"), 11);
    controller.SetComponentsFont(font);
    // Changing the local font after setting it checks that the controller stored a copy with size
    // 11 and not bold.
    font.setPointSize(20);
    font.setBold(true);
    EXPECT_EQ(controller.ComponentsFont().pointSize(), 11);
    EXPECT_FALSE(controller.ComponentsFont().bold());
}
