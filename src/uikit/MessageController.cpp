/*
 * Holds the two built-in caption sets and fills the controller's texts from them. Construction
 * sets one image per picture and turns on the Bulgarian set, which writes every text.
 */
#include "MessageController.h"

#include <algorithm>

namespace {

struct CaptionPair
{
    const char16_t *bulgarian;
    const char16_t *english;
};

// In the order of TMessageController::TText. The Bulgarian "Yes" is a Cyrillic
// "Д" followed by a Latin "a".
constexpr CaptionPair kCaptions[TMessageController::TextCount] = {
    {u"&\u0414a", u"&Yes"},
    {u"&Не", u"&No"},
    {u"OK", u"OK"},
    {u"&Отказ", u"Cancel"},
    {u"&Помощ", u"&Help"},
    {u"От&каз", u"&Abort"},
    {u"О&тново", u"&Retry"},
    {u"&Игнорирай", u"&Ignore"},
    {u"&Всички", u"&All"},
    {u"Н&е за всички", u"N&o to All"},
    {u"Д&а за всички", u"Yes to &All"},
    {u"&Потвърди", u"&OK"},
    {u"&Откажи", u"&Cancel"},
    {u"Предупреждение", u"Warning"},
    {u"Грешка", u"Error"},
    {u"Информация", u"Information"},
    {u"Потвърждение", u"Confirm"},
};

} // namespace

TMessageController::TMessageController(QObject *owner) : QObject(owner)
{
    SetNumGlyphs(1);
    SetBGCaptions(true);
}

QString TMessageController::CaptionOf(TText text, bool bulgarian)
{
    // `text` indexes the table directly, so it must be below TextCount.
    const CaptionPair &pair = kCaptions[text];
    return QString::fromUtf16(bulgarian ? pair.bulgarian : pair.english);
}

void TMessageController::SetNumGlyphs(int value)
{
    // For example, 0 becomes 1 and 7 becomes 4.
    m_numGlyphs = std::clamp(value, 1, 4);
}

void TMessageController::SetBGCaptions(bool value)
{
    // An unchanged value returns early, so texts set one by one survive a repeated write of the
    // same value.
    if (value == m_bgCaptions)
        return;
    m_bgCaptions = value;
    for (int text = 0; text < TextCount; ++text)
        m_texts.at(text) = CaptionOf(TText(text), value);
}
