/*
 * Whole-file counterparts of TTextLineReader. The file is read and decoded in one go and then
 * split by SplitTextLines. SaveTextLines encodes the whole text before WriteFileAtomically is
 * called.
 */
#include "TextLinesFile.h"

#include "Cp1251.h"
#include "Errors.h"
#include "FileUtils.h"

#include <QFile>

QStringList SplitTextLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines << text.mid(start, i - start);
        // A CR directly followed by an LF is one break: "a\r\nb\rc\n" gives "a", "b" and "c".
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // Only a non-empty remainder becomes a line, so "a\n\n" gives "a" and "", while "" gives none.
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

QString LoadTextFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EKCentralError(QStringLiteral("Грешка при четенето на файла „%1“: %2").arg(fileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    // A read error after a successful open is raised here instead of returning partial text.
    if (file.error() != QFileDevice::NoError)
        throw EKCentralError(QStringLiteral("Грешка при четенето на файла „%1“: %2").arg(fileName, file.errorString()));
    return Cp1251::decode(bytes);
}

QStringList LoadTextLines(const QString &fileName)
{
    return SplitTextLines(LoadTextFile(fileName));
}

void SaveTextLines(const QString &fileName, const QStringList &lines)
{
    // CR LF goes only between lines, unlike SaveLinesToFile, which ends every line with one.
    WriteFileAtomically(fileName, Cp1251::encode(lines.join(QStringLiteral("\r\n"))));
}
