#pragma once

#include "foundation/PrintfFormat.h"

#include <QString>

// The messages of a system operation's send, shared by the editor window and the console.

// Both scripts are without lines.
inline QString EmptyRequestText()
{
    return QStringLiteral("Не може да бъде подадена празна заявка!");
}

// No destination is chosen (a file named a pharmacy the chain does not have).
inline QString NoDestinationText()
{
    return QStringLiteral("Не е избрана аптека! Изберете \"Всички\" или една от аптеките в \"За Аптека :\".");
}

inline QString RequestRaisedText(int number)
{
    return FormatPrintf(QStringLiteral("Генерирана е заявка с номер %d!"), {number});
}

inline QString RequestFailedText()
{
    return QStringLiteral("Грешка при генериране на заявката!");
}
