#pragma once

#include <QString>

// The first and the last line of a dry run's process log: a preview must
// never be taken for a real run, in the window, in a saved copy of its log
// or on the console.

inline QString DryRunFirstLine()
{
    return QStringLiteral("ПРЕГЛЕД (пробно прилагане): нищо не се записва в базата данни и не се създават заявки.");
}

inline QString DryRunLastLine()
{
    return QStringLiteral("КРАЙ НА ПРЕГЛЕДА (пробно прилагане): нищо не е записано в базата данни, не са създадени заявки.");
}
