#pragma once

#include "foundation/Cp1251.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

// The input bytes as they are.
inline QByteArray FuzzBytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A folder of the fuzzing process for targets that read files; it lives as
// long as the process.
inline const QString &FuzzFolder()
{
    static const QTemporaryDir folder;
    static const QString path = folder.path();
    return path;
}

// Writes `bytes` as the file `name` of FuzzFolder(); answers its path.
inline QString FuzzFile(const QString &name, const QByteArray &bytes)
{
    const QString path = FuzzFolder() + QLatin1Char('/') + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

inline std::string Utf8(const QString &text)
{
    return text.toStdString();
}
