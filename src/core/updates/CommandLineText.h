#pragma once

#include <QString>

// `argument` as one part of a command line for RunAndWait: in double quotes,
// a double quote inside written as three, so blanks and quotes in paths
// survive the split.
QString QuoteCommandArgument(const QString &argument);
