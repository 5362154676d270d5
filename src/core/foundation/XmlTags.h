#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The light tag notation of the catalogue, history files, fix packages and
// request command blocks: texts that look like XML but are searched as plain
// text. Names compare without regard to case (Windows-1251 letter rules),
// values are returned as written, nothing is escaped. Positions count from 1;
// 0 means "not found".

QString OpenTag(const QString &name);
QString CloseTag(const QString &name);
// "<name attributes>"
QString OpenTagWithAttributes(const QString &name, const QString &attributes);

// Position of the first occurrence of `part` in `text`, both upper-cased.
qsizetype PosNoCase(const QString &part, const QString &text);
// Position of the last `ch` in `text`.
qsizetype LastCharPos(QChar ch, const QString &text);

// The text between the first opening tag and the first closing tag of `name`;
// empty when either is missing or the closing tag comes first.
QString GetTagValue(const QString &text, const QString &name);
// What follows the first closing tag of `name`, trimmed to whole elements;
// empty when there is no closing tag. Walk sibling elements with it.
QString TextAfterElement(const QString &text, const QString &name);
// `text` from its first "<" to its last ">"; empty when it has no ">".
QString TrimToElement(const QString &text);

// The pairs name="value" of an attribute text, into two parallel lists.
void ParseAttributes(const QString &text, QStringList &names, QStringList &values);
// The attributes and the value of the first element `name` whose opening tag
// may carry attributes ("<name a="1">value</name>"). False, with everything
// empty, when the element is not there.
bool GetElementWithAttributes(const QString &text, const QString &name, QStringList &names, QString &content,
                              QStringList &values);

// The date of a "DD.MM.YYYY" text (a one-digit day or month is taken too);
// anything else, an impossible day such as 31.02.2011 included, raises EConvertError.
QDate XMLStrToDate(const QString &text);
// `date` as "DD.MM.YYYY"; an invalid date raises EConvertError.
QString XMLDateToStr(const QDate &date);
