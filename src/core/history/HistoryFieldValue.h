#pragma once

#include <QString>

// The form a field of a history data record takes in a statement.
enum class THistoryFieldForm {
    hfText,    // in apostrophes, apostrophes inside doubled
    hfInteger, // a decimal integer of the pharmacies' INTEGER columns, written back in decimal
    hfDecimal, // a number with "." as decimal separator, written back in its shortest form
    hfFlag,    // "T" or "F", written as a text
};

// The value of the element `fieldName` on the record line `line` (names
// compare without regard to case, a missing element reads as empty text),
// written for a statement in `form`; the content "NULL" in any letter case
// stays NULL, unquoted. Numbers are read and written with "." whatever the
// machine's regional settings; a number that cannot be read (an empty one
// too) or that its column cannot hold (an integer outside 32 bits, a decimal
// of more than 11 whole digits), a flag other than "T" and "F", and a text
// that no literal can carry exactly (StatementValue.h) raise EConvertError.
QString HistoryFieldValue(const QString &line, const QString &fieldName, THistoryFieldForm form);
// The same for the element content `content` itself.
QString HistoryValueText(const QString &content, THistoryFieldForm form);
// A text of a column of `width` characters: a longer one raises EConvertError too.
QString HistoryTextValue(const QString &content, int width);

// The product group of a drug record (the element's content), written unquoted: empty or "0" gives
// 1, "NULL" in any letter case stays NULL, a decimal integer (optional sign)
// within 32 bits is written as it is. Anything else raises EConvertError: the content of an
// external file never reaches a statement unchecked.
QString HistoryProductGroup(const QString &content);
