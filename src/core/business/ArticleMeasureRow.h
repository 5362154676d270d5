#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

// One row of an article's in-memory measure table. A measure that is not in
// MEASURE yet has ID 0.
struct TArticleMeasureRow
{
    qint32 ID = 0;
    qint32 ARTICLE_ID = 0;
    qint32 MEASURE_NAME_ID = 0;
    qint32 FACTOR = 1;       // units of this measure in one package
    QString IS_ATOMIC;       // "T" for the measure with the largest factor, else "F"
    QString MeasureName;     // up to 20 characters; filled only from a stream

    bool Atomic() const { return IS_ATOMIC == QLatin1String("T"); }
    bool operator==(const TArticleMeasureRow &) const = default;
};

using TArticleMeasureTable = std::vector<TArticleMeasureRow>;
