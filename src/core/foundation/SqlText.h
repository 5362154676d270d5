#pragma once

#include <QDateTime>
#include <QString>

// Text forms of values written into SQL statements and files. None of them
// depends on the machine's regional settings.

// Yes/no values live in text columns as "F" (false) and "T" (true).
inline constexpr char kFlagChars[2] = {'F', 'T'};
inline QString FlagText(bool value) { return QString(QLatin1Char(kFlagChars[value ? 1 : 0])); }
// True exactly for "T" (a lower-case "t" or "True" is false).
bool IsTrueFlag(const QString &text);

// SQL string literal: every backquote becomes an apostrophe; when the text
// then holds both a double quote and a ":", the double quotes become
// apostrophes too; apostrophes are doubled and the whole is put in apostrophes.
// A text that no literal can carry exactly (RequireStatementValue) raises EKCentralError.
QString SQLQuote(const QString &text);

// General number form with up to 15 significant digits, "." as decimal
// separator and no grouping. NaN and infinities cannot be written into SQL:
// they raise EConvertError.
QString FloatToSQL(double value);

// "yyyy-MM-dd hh:mm:ss" (24-hour clock). An invalid date-time raises EConvertError.
QString DateTimeToSQL(const QDateTime &value);
