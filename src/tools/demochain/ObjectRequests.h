#pragma once

#include <QLatin1String>
#include <QList>
#include <QtGlobal>

class TDMBase;
class TOptions;

// A live table of an object kind and the column that ties its rows to the
// object's ID.
struct TObjectTable
{
    QLatin1String table;
    QLatin1String keyColumn;
};

// The live tables that hold an object of request kind `nomId` (1..5), parents
// first: an article is its ARTICLE row, its ARTICLE_NZOK row and its measures.
QList<TObjectTable> ObjectTables(int nomId);

// Saves the copy of the object request `request` of kind `nomId` into the
// central live tables, as the object itself does (an article also attaches or
// drops the temporary measures of its request), and answers the object's ID.
// Raises EKCentralError with the reason when there is no copy or the save fails.
qint32 SaveObjectCopy(TDMBase &central, const TOptions &options, int nomId, int request);
