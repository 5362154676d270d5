// The record splitter of the NZOK text lists: the first byte chooses the
// number of fields and the separator, the rest is the file. Every record
// handed on has that number of fields, in line order.
#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "RecordingOperator.h"
#include "actualization/RecordFile.h"
#include "foundation/Errors.h"

KC_FUZZ_TARGET(RecordFile)
{
    if (size == 0)
        return 0;
    const TRecordFormat format{QStringLiteral("fuzz"), data[0] & 0x80 ? QLatin1Char('\t') : QLatin1Char('|'),
                               data[0] % 8 + 1};
    const QString file = FuzzFile(QStringLiteral("records.txt"), FuzzBytes(data + 1, size - 1));
    RecordingOperator ui;
    int lastLine = 0;
    try {
        ReadRecordFile(ui, file, format, [&](const QStringList &fields, int lineNumber) {
            FuzzCheck(fields.size() == format.fieldCount, "a record with another number of fields was handed on");
            FuzzCheck(lineNumber > lastLine, "records out of line order");
            FuzzCheck(fields.first() != QLatin1String("EOF"), "an EOF record was handed on");
            lastLine = lineNumber;
        });
    } catch (const EKCentralError &) {
    }
    return 0;
}
