#pragma once

#include "NZOKUpdateKind.h"

#include <QDate>
#include <QString>

// What the name of an update file tells: its kind and its update date.

// The part of `path` after its last "/".
QString FileNameOf(const QString &path);
// The extension of the file name of `path`, from its last "." on (".NDU" as
// written); empty when the name has no ".".
QString FileExtensionOf(const QString &path);

// The date written in the name of `path` after a prefix of `kind`: the
// prefixes are tried in their order; each is searched anywhere in the file
// name without its extension, regardless of case, and the rest of the name
// must be a "dd-mm-yyyy" date and nothing more. False when no prefix gives one.
bool DateFromFileName(const QString &path, TNZOKUpdateKind kind, QDate &date);

// The kind of a file found in an update folder (fix packages end in ".FIX").
TNZOKUpdateKind ClassifyUpdateFile(const QString &path);
// The kind of a single file handed over outside a folder listing (fix
// packages end in ".FXC"; ".FIX" is then undefined).
TNZOKUpdateKind ClassifySingleFile(const QString &path);

// The date of a name of the form DDMMYYYY.EXT (suppliers of the old variant,
// divisible drugs, undefined kinds): false when the name without its last
// four characters is not 8 characters long. Parts that are no number, or no
// calendar day, raise EConvertError.
bool DateFromDigitName(const QString &path, QDate &date);
