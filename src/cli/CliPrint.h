#pragma once

#include <QString>

#include <cstdio>

// Writes `text` and a line break to `stream` in UTF-8 and flushes it.
void PrintLine(std::FILE *stream, const QString &text);
