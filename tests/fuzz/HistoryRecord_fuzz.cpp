// The record and value readers of the history data files: the bytes are one
// Windows-1251 record line. The one-pass element finder answers what the tag
// search answers; a value written for a statement stays inside it (a text is
// one literal whose apostrophes are all doubled, a number is a plain number
// of the same value); and a record's statements never leave a literal open
// or end before their own terminator.
#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "foundation/Errors.h"
#include "foundation/XmlTags.h"
#include "history/HistoryFieldValue.h"
#include "history/HistoryRecordLine.h"
#include "history/HistoryStatements.h"

#include <QRegularExpression>

#include <cmath>

namespace {

const char *const kFields[] = {"ROW", "MKB", "NAME", "IS_CHRONIC", "IS_ACTIVE", "NZOK_CODE", "MAX_PRICE",
                               "QUANTITY_PER_PACK", "PRODUCT_GROUP_ID", "MIN_AGE", "DRUG_DISEASE_ID", "x"};

// The content of a text literal '...' with its doubled apostrophes undone;
// false when `literal` is no single literal.
bool Unquote(const QString &literal, QString &content)
{
    if (literal.size() < 2 || !literal.startsWith(QLatin1Char('\'')) || !literal.endsWith(QLatin1Char('\'')))
        return false;
    const QString inner = literal.mid(1, literal.size() - 2);
    content.clear();
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner.at(i) == QLatin1Char('\'')) {
            if (i + 1 >= inner.size() || inner.at(i + 1) != QLatin1Char('\''))
                return false;
            ++i;
        }
        content += inner.at(i);
    }
    return true;
}

// The statement without its literals: ends with its one ";" and leaves no literal open.
void CheckStatement(const QString &statement)
{
    QString code;
    bool inLiteral = false;
    for (const QChar c : statement) {
        if (c == QLatin1Char('\''))
            inLiteral = !inLiteral;
        else if (!inLiteral)
            code += c;
    }
    FuzzCheck(!inLiteral, "a statement leaves a literal open: " + Utf8(statement));
    FuzzCheck(code.count(QLatin1Char(';')) == 1 && code.trimmed().endsWith(QLatin1Char(';')),
              "a value ends a statement early: " + Utf8(statement));
}

void CheckValue(const QString &content)
{
    static const QRegularExpression integer(QStringLiteral("^-?[0-9]+$"));
    static const QRegularExpression decimal(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?(e[+-][0-9]+)?$"));
    const bool isNull = content.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0;
    try {
        const QString text = HistoryValueText(content, THistoryFieldForm::hfText);
        QString unquoted;
        FuzzCheck(isNull ? text == content : Unquote(text, unquoted) && unquoted == content,
                  "a text is not one literal of itself: " + Utf8(text));
    } catch (const EKCentralError &) {
    }
    try {
        const QString text = HistoryValueText(content, THistoryFieldForm::hfInteger);
        FuzzCheck(isNull ? text == content : integer.match(text).hasMatch() && text.toLongLong() == content.trimmed().toLongLong(),
                  "an integer is written as another value: " + Utf8(content) + " -> " + Utf8(text));
    } catch (const EKCentralError &) {
    }
    try {
        const QString text = HistoryValueText(content, THistoryFieldForm::hfDecimal);
        if (isNull) {
            FuzzCheck(text == content, "NULL is not kept");
        } else {
            FuzzCheck(decimal.match(text).hasMatch(), "a number is not written as a plain number: " + Utf8(text));
            const double read = content.trimmed().toDouble();
            FuzzCheck(std::abs(text.toDouble() - read) <= std::abs(read) * 1e-14,
                      "a number is written as another value: " + Utf8(content) + " -> " + Utf8(text));
        }
    } catch (const EKCentralError &) {
    }
    try {
        const QString group = HistoryProductGroup(content);
        FuzzCheck(group == QLatin1String("1") || isNull || integer.match(group).hasMatch() ||
                      (group.startsWith(QLatin1Char('+')) && integer.match(group.mid(1)).hasMatch()),
                  "a product group that is no number: " + Utf8(group));
    } catch (const EKCentralError &) {
    }
}

} // namespace

KC_FUZZ_TARGET(HistoryRecord)
{
    const QString line = Cp1251::decode(FuzzBytes(data, size));
    const THistoryRecordLine record(line);
    for (const char *field : kFields) {
        const QString value = record.Value(QLatin1String(field));
        FuzzCheck(value == GetTagValue(line, QLatin1String(field)),
                  std::string("the one-pass finder differs from the tag search for ") + field);
        CheckValue(value);
    }
    CheckValue(line);
    const QString key = QStringLiteral("(SELECT NHIF_PERIOD_ID FROM SP_GENERATE_NHIF_PERIOD('01.01.2009', '15.01.2009')) ");
    for (auto statements : {DiseaseHistoryStatements, DrugDiseaseHistoryStatements, DrugHistoryStatements}) {
        try {
            const THistoryStatementPair pair = statements(line, key);
            CheckStatement(pair.Delete);
            CheckStatement(pair.Insert);
        } catch (const EKCentralError &) {
        }
    }
    return 0;
}
