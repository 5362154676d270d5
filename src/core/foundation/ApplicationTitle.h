#pragma once

#include <QString>

// The program's title: the main window's caption and the caption of a custom message box.
inline QString ApplicationTitle()
{
    return QStringLiteral("Корвел Централ - Актуализации - НЗОК");
}
