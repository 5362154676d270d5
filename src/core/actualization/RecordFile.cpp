#include "RecordFile.h"

#include "foundation/Errors.h"
#include "foundation/OperatorInterface.h"
#include "foundation/PrintfFormat.h"
#include "foundation/TextFields.h"
#include "foundation/TextLinesFile.h"

namespace {

const QString kFormatError = QStringLiteral(
    "Невалиден файлов формат!\r\nНа ред %u от актуализационният файл, броят на стойностите е различен от %u.");

// Ends the progress however the reading ends.
class TProgressScope
{
public:
    TProgressScope(IOperatorInterface &ui, const QString &caption) : m_ui(ui) { m_ui.BeginProgress(caption); }
    ~TProgressScope() { m_ui.EndProgress(); }
    TProgressScope(const TProgressScope &) = delete;
    TProgressScope &operator=(const TProgressScope &) = delete;

private:
    IOperatorInterface &m_ui;
};

} // namespace

int RecordProgress(qsizetype line, qsizetype lineCount)
{
    const qint64 numerator = qint64(line + 1) * 100;
    qint64 quotient = numerator / lineCount;
    const qint64 twiceRest = 2 * (numerator % lineCount);
    if (twiceRest > lineCount || (twiceRest == lineCount && quotient % 2 == 1))
        ++quotient;
    return int(quotient);
}

void ReadRecordFile(IOperatorInterface &ui, const QString &fileName, const TRecordFormat &format,
                    const TRecordWork &work)
{
    TProgressScope progress(ui, format.caption);
    const QStringList lines = LoadTextLines(fileName);
    const QString separator(format.separator);
    QStringList fields;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        ui.SetProgress(RecordProgress(i, lines.size()));
        ui.ProcessMessages();
        QString line = lines.at(i);
        if (line.endsWith(format.separator))
            line.chop(1);
        SplitQuoted(line, fields, separator, true);
        if (!fields.isEmpty() && fields.first() == QLatin1String("EOF"))
            continue;
        if (fields.size() != format.fieldCount)
            throw EKCentralError(FormatPrintf(QString(kFormatError).replace(QLatin1String("%u"), QLatin1String("%d")),
                                              {int(i + 1), format.fieldCount}));
        work(fields, int(i + 1));
    }
}
