/*
 * Indexes the tags of a record line once, so each field lookup scans only the tag list. The stored
 * names are views into m_line, which is not changed after construction.
 */
#include "HistoryRecordLine.h"

THistoryRecordLine::THistoryRecordLine(QString line) : m_line(std::move(line))
{
    // Every "<...>" whose inside holds no "<": exactly the places where a
    // search for "<name>" or "</name>" can match.
    qsizetype open = -1;
    for (qsizetype i = 0; i < m_line.size(); ++i) {
        const QChar c = m_line.at(i);
        if (c == QLatin1Char('<')) {
            // A later "<" restarts the tag, so in "a<b<c>" only "<c>" is kept; a ">" with no open
            // "<" is ignored.
            open = i;
        } else if (c == QLatin1Char('>') && open >= 0) {
            const bool closing = i > open + 1 && m_line.at(open + 1) == QLatin1Char('/');
            const qsizetype nameStart = open + (closing ? 2 : 1);
            m_tags.append({QStringView(m_line).mid(nameStart, i - nameStart), closing, open, i + 1});
            open = -1;
        }
    }
}

QString THistoryRecordLine::Value(QLatin1String name) const
{
    const TTag *opening = nullptr;
    const TTag *closing = nullptr;
    for (const TTag &tag : m_tags) {
        if ((tag.Closing ? closing : opening) || tag.Name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        (tag.Closing ? closing : opening) = &tag;
        if (opening && closing)
            break;
    }
    // Each slot keeps the first matching tag of its kind: "<A>1</A><A>2</A>" gives "1", while
    // "</A>x<A>" has its closing tag first and gives empty.
    if (!opening || !closing || closing->Start <= opening->End)
        return {};
    return m_line.mid(opening->End, closing->Start - opening->End);
}
