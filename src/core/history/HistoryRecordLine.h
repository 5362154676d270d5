#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// One record line of a history data file, its elements found in one pass:
// Value(name) is what the tag helpers' GetTagValue gives for the line (the
// text between the first opening tag "<name>" and the first closing tag
// "</name>", names compared without regard to case; empty when either is
// missing or the closing tag comes first), without searching the line again
// for every field.
class THistoryRecordLine
{
public:
    explicit THistoryRecordLine(QString line);

    // `name` is a field name of plain ASCII letters, digits and "_".
    QString Value(QLatin1String name) const;

private:
    struct TTag
    {
        QStringView Name; // without "<", "/" and ">"
        bool Closing;
        qsizetype Start;  // position of its "<"
        qsizetype End;    // position after its ">"
    };

    QString m_line;
    QList<TTag> m_tags; // in the order of the line
};
