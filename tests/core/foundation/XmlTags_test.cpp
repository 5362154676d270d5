/*
 * Exercises the text-level tag helpers used to write and read XML-like messages. They cover
 * building tags, one-based case-insensitive searching, taking the value between the first open tag
 * and the first close tag, stepping past an element to walk its siblings, trimming to the
 * outermost tags, and splitting attribute lists. Nothing is escaped or parsed as real XML, so
 * nested markup and bare '&' or '<' come back as raw text. Case folding follows the Windows-1251
 * letters, so Cyrillic tags match in any case but letters outside that code page do not. The date
 * helpers write and read DD.MM.YYYY and refuse anything that is not an exact calendar date.
 */
#include "foundation/Errors.h"
#include "foundation/XmlTags.h"
#include "BulgarianLocale.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Test literals are UTF-8 source text, so they are decoded here to keep the Cyrillic cases
// readable.
QString Q(const char *s)
{
    return QString::fromUtf8(s);
}

TEST(XmlTagsTest, TagTexts)
{
    EXPECT_EQ(OpenTag(Q("fix")), Q("<fix>"));
    EXPECT_EQ(CloseTag(Q("fix")), Q("</fix>"));
    EXPECT_EQ(OpenTagWithAttributes(Q("cmd"), Q("dest_pharm_id=\"12\"")), Q("<cmd dest_pharm_id=\"12\">"));
}

struct PosCase
{
    const char *part;
    const char *text;
    qsizetype pos;
};

TEST(XmlTagsTest, PosNoCaseIsOneBasedAndFollowsTheCodePageLetters)
{
    // Positions are 1-based, and 0 means not found; an empty part is never found, and "aab" in
    // "aaab" shows that a partial match at 1 does not hide the match at 2.
    const PosCase cases[] = {
        {"<b>", "<a><B>", 4},
        {"</ЦЕНА>", "x</цена>", 2},
        {"ёж", "ЁЖ", 1},
        {"µ", "Μ", 0},   // the micro sign is no Greek letter in the code page
        {"x", "", 0},
        {"", "abc", 0},
        {"abcd", "abc", 0},
        {"aab", "aaab", 2},
    };
    for (const PosCase &c : cases)
        EXPECT_EQ(PosNoCase(Q(c.part), Q(c.text)), c.pos) << c.part << " in " << c.text;
    // LastCharPos is also 1-based: the final '>' of the 8-character text is at 8.
    EXPECT_EQ(LastCharPos(QLatin1Char('>'), Q("<a>1</a>")), 8);
    EXPECT_EQ(LastCharPos(QLatin1Char('>'), Q("abc")), 0);
}

struct TagValueCase
{
    const char *text;
    const char *name;
    const char *value;
};

TEST(XmlTagsTest, GetTagValue)
{
    // The value is empty whenever either tag is missing or the first close tag comes before the
    // first open tag; the close tag matches in any letter case.
    const TagValueCase cases[] = {
        {"<Fix_Index>3</FIX_INDEX>", "fix_index", "3"},
        {"<a>1</a><a>2</a>", "a", "1"},
        {"<a>1", "a", ""},                          // no closing tag
        {"</a><a>1</a>", "a", ""},                  // closing tag before the value
        {"x</a>", "a", ""},                         // no opening tag
        {"<a></a>", "a", ""},
        {"<r><b>Б</b> & 1<2</r>", "R", "<b>Б</b> & 1<2"}, // nested tags and no escaping
        {"<име>Иван</ИМЕ>", "Име", "Иван"},
    };
    for (const TagValueCase &c : cases)
        EXPECT_EQ(GetTagValue(Q(c.text), Q(c.name)), Q(c.value)) << c.text;
}

TEST(XmlTagsTest, WalkingSiblingsWithTextAfterElement)
{
    // The junk and line breaks between siblings are skipped because each round searches again in
    // the text after the last closing tag; the loop ends when no open tag remains, leaving the
    // list's own closing tag.
    QString text = Q("<list><a>1</a>junk<A>2</A>\r\n<a>3</a> tail</list>");
    QStringList values;
    while (PosNoCase(OpenTag(Q("a")), text) > 0) {
        values.append(GetTagValue(text, Q("a")));
        text = TextAfterElement(text, Q("a"));
    }
    EXPECT_EQ(values, (QStringList{Q("1"), Q("2"), Q("3")}));
    EXPECT_EQ(text, Q("</list>"));
}

TEST(XmlTagsTest, TextAfterElementWithoutClosingTagIsEmptySoAWalkEnds)
{
    // Without a closing tag there is no "after", and the empty result makes a loop like the one
    // above stop instead of reading the same element forever.
    EXPECT_EQ(TextAfterElement(Q("<a>1<a>2<a>3"), Q("a")), QString());
}

TEST(XmlTagsTest, TrimToElement)
{
    // Text after the last '>' and before the first '<' is dropped; without any '>' the result is
    // empty, while without '<' the text is kept from its start, as "a>b" shows.
    EXPECT_EQ(TrimToElement(Q("xx<a>1</a>yy")), Q("<a>1</a>"));
    EXPECT_EQ(TrimToElement(Q("<a>1</a>")), Q("<a>1</a>"));
    EXPECT_EQ(TrimToElement(Q("no tags")), QString());
    EXPECT_EQ(TrimToElement(Q("a>b")), Q("a>"));
    EXPECT_EQ(TrimToElement(QString()), QString());
}

TEST(XmlTagsTest, ParseAttributes)
{
    // The stale entries show that both output lists are cleared before parsing.
    QStringList names{Q("stale")}, values{Q("stale")};
    ParseAttributes(Q("dest_pharm_id=\"12\""), names, values);
    EXPECT_EQ(names, QStringList{Q("dest_pharm_id")});
    EXPECT_EQ(values, QStringList{Q("12")});

    // Spaces around '=' and between pairs are skipped, an empty quoted value is kept, and a '='
    // inside quotes belongs to the value.
    ParseAttributes(Q("  a = \"x y\"   b=\"\" c=\"Б=1\" "), names, values);
    EXPECT_EQ(names, (QStringList{Q("a"), Q("b"), Q("c")}));
    EXPECT_EQ(values, (QStringList{Q("x y"), Q(""), Q("Б=1")}));

    ParseAttributes(Q("no pairs"), names, values);
    EXPECT_TRUE(names.isEmpty());
    EXPECT_TRUE(values.isEmpty());
}

TEST(XmlTagsTest, GetElementWithAttributes)
{
    QStringList names, values;
    QString content;
    // The element is found in any letter case after an unrelated element, its attributes come back
    // in source order, and the content is split off from them.
    ASSERT_TRUE(GetElementWithAttributes(Q("<x/><SYS_CMD dest=\"3\" kind=\"all\">select 1;</sys_cmd>"), Q("sys_cmd"),
                                         names, content, values));
    EXPECT_EQ(names, (QStringList{Q("dest"), Q("kind")}));
    EXPECT_EQ(values, (QStringList{Q("3"), Q("all")}));
    EXPECT_EQ(content, Q("select 1;"));

    ASSERT_TRUE(GetElementWithAttributes(Q("<c>plain</c>"), Q("c"), names, content, values));
    EXPECT_TRUE(names.isEmpty());
    EXPECT_EQ(content, Q("plain"));

    // Without a closing tag the call returns false and clears the names and content filled by the
    // previous call.
    EXPECT_FALSE(GetElementWithAttributes(Q("<c a=\"1\">open only"), Q("c"), names, content, values));
    EXPECT_TRUE(names.isEmpty());
    EXPECT_TRUE(content.isEmpty());
}

TEST(XmlDatesTest, WritesAndReadsDDMMYYYYUnderABulgarianLocale)
{
    KC_USE_BULGARIAN_LOCALE(locale);
    EXPECT_EQ(XMLDateToStr(QDate(2011, 3, 5)), Q("05.03.2011"));
    EXPECT_EQ(XMLStrToDate(Q("05.03.2011")), QDate(2011, 3, 5));
    // Surrounding whitespace, a line break included, is trimmed, and 29 February is accepted in a
    // leap year.
    EXPECT_EQ(XMLStrToDate(Q(" 29.02.2012\r\n")), QDate(2012, 2, 29));
    // Single-digit day and month are accepted on reading, although writing pads them to two digits
    // as above.
    EXPECT_EQ(XMLStrToDate(Q("1.6.2009")), QDate(2009, 6, 1));
    // An invalid QDate has no text form and raises the conversion error.
    EXPECT_THROW(XMLDateToStr(QDate()), EConvertError);
}

TEST(XmlDatesTest, TextsThatAreNoDateRaiseTheConversionError)
{
    // These cover impossible dates, a zero or three-digit day, other separators, two- and
    // five-digit years, a sign and trailing text.
    for (const char *text : {"31.02.2011", "29.02.2011", "00.01.2011", "123.01.2011", "05-03-2011", "05.03.11",
                             "2011-03-05", "", "aa.bb.cccc", "05.03.2011x", "+5.03.2011", "05.03.20111", "05..2011"})
        EXPECT_THROW(XMLStrToDate(Q(text)), EConvertError) << text;
}

} // namespace
