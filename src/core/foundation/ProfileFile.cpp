#include "ProfileFile.h"

#include "Cp1251.h"
#include "Errors.h"
#include "FileUtils.h"

#include <QFile>

namespace {

struct Line
{
    qsizetype begin;   // first byte of the line
    qsizetype end;     // one past the last byte before the line break
    qsizetype next;    // first byte of the following line
};

QList<Line> SplitLines(const QByteArray &bytes)
{
    QList<Line> lines;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        qsizetype nl = bytes.indexOf('\n', pos);
        const qsizetype next = nl < 0 ? bytes.size() : nl + 1;
        qsizetype end = nl < 0 ? bytes.size() : nl;
        if (end > pos && bytes.at(end - 1) == '\r')
            --end;
        lines.append({pos, end, next});
        pos = next;
    }
    return lines;
}

QString LineText(const QByteArray &bytes, const Line &line)
{
    return Cp1251::decode(bytes.mid(line.begin, line.end - line.begin));
}

// The section name of a header line "[name]", or nothing.
std::optional<QString> SectionName(const QString &text)
{
    const QString t = text.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

bool IsComment(const QString &text)
{
    return text.trimmed().startsWith(QLatin1Char(';'));
}

bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Lines of `section` (after its header up to the next header), or nothing when
// the section is missing. `headerIndex` receives the index of the header line.
std::optional<QPair<qsizetype, qsizetype>> SectionRange(const QByteArray &bytes, const QList<Line> &lines,
                                                       const QString &section)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = SectionName(LineText(bytes, lines.at(i)));
        if (!name || !SameName(*name, section))
            continue;
        qsizetype last = i + 1;
        while (last < lines.size() && !SectionName(LineText(bytes, lines.at(last))))
            ++last;
        return QPair<qsizetype, qsizetype>(i, last);
    }
    return std::nullopt;
}

// What ends the last line of `bytes` with CR LF: nothing when it ends so (or
// there is no line), LF after a bare CR, else CR LF.
QByteArray MissingLineBreak(const QByteArray &bytes)
{
    if (bytes.isEmpty() || bytes.endsWith('\n'))
        return {};
    return bytes.endsWith('\r') ? QByteArray("\n") : QByteArray("\r\n");
}

} // namespace

TProfileFile::TProfileFile(QString fileName) : m_fileName(std::move(fileName))
{
    Load();
}

void TProfileFile::Load()
{
    m_bytes.clear();
    QFile file(m_fileName);
    if (file.open(QIODevice::ReadOnly))
        m_bytes = file.readAll();
}

std::optional<QString> TProfileFile::ReadValue(const QString &section, const QString &key) const
{
    const QList<Line> lines = SplitLines(m_bytes);
    const auto range = SectionRange(m_bytes, lines, section);
    if (!range)
        return std::nullopt;
    for (qsizetype i = range->first + 1; i < range->second; ++i) {
        const QString text = LineText(m_bytes, lines.at(i));
        const qsizetype eq = text.indexOf(QLatin1Char('='));
        if (eq < 0 || IsComment(text) || !SameName(text.left(eq).trimmed(), key))
            continue;
        QString value = text.mid(eq + 1).trimmed();
        if (value.size() >= 2) {
            const QChar first = value.front();
            if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
                value = value.mid(1, value.size() - 2);
        }
        return value;
    }
    return std::nullopt;
}

QString TProfileFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    return ReadValue(section, key).value_or(defaultValue);
}

std::optional<qint64> TProfileFile::ParseInteger(const QString &text)
{
    // Only a sign and digits: the number conversion alone would stop at a
    // NUL character and take blanks.
    const qsizetype first = text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')) ? 1 : 0;
    if (text.size() <= first)
        return std::nullopt;
    for (qsizetype i = first; i < text.size(); ++i)
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

qint64 TProfileFile::ReadInteger(const QString &section, const QString &key, qint64 defaultValue) const
{
    const auto value = ReadValue(section, key);
    if (!value)
        return defaultValue;
    return ParseInteger(*value).value_or(defaultValue);
}

bool TProfileFile::KeyExists(const QString &section, const QString &key) const
{
    return ReadValue(section, key).has_value();
}

int TProfileFile::AddMissingKeys(const QString &section, const QList<QPair<QString, QString>> &keyValues)
{
    QByteArray added;
    int count = 0;
    for (const auto &[key, value] : keyValues) {
        if (KeyExists(section, key))
            continue;
        added += Cp1251::encode(key + QLatin1Char('=') + value) + "\r\n";
        ++count;
    }
    if (count == 0)
        return 0;

    QByteArray bytes = m_bytes;
    const QList<Line> lines = SplitLines(bytes);
    const auto range = SectionRange(bytes, lines, section);
    if (range) {
        // After the last non-blank line of the section (its header at least).
        qsizetype last = range->first;
        for (qsizetype i = range->first + 1; i < range->second; ++i)
            if (!LineText(bytes, lines.at(i)).trimmed().isEmpty())
                last = i;
        const Line &line = lines.at(last);
        if (line.next == bytes.size()) // the file's last line: it may lack its line break
            added.prepend(MissingLineBreak(bytes));
        bytes.insert(line.next, added);
    } else {
        bytes += MissingLineBreak(bytes);
        bytes += Cp1251::encode(QLatin1Char('[') + section + QLatin1Char(']')) + "\r\n" + added;
    }

    WriteFileAtomically(m_fileName, bytes);
    m_bytes = bytes;
    return count;
}
