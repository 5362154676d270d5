/*
 * Parses integer list fields strictly: surrounding blanks, empty text, or anything toInt rejects
 * raises a conversion error naming the field and its line.
 */
#include "RecordValues.h"

#include "foundation/Errors.h"

int RecordInteger(const QString &field, int lineNumber)
{
    bool ok = false;
    const int value = field.toInt(&ok);
    if (!ok || field.trimmed() != field || field.isEmpty())
        throw EConvertError(QStringLiteral("„%1“ не е валидно цяло число (ред %2 от актуализационния файл).")
                                .arg(field)
                                .arg(lineNumber));
    return value;
}
