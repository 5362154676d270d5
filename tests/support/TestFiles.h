#pragma once

#include <QByteArray>
#include <QString>

// Small file helpers for tests.
QByteArray ReadFileBytes(const QString &fileName);
void WriteFileBytes(const QString &fileName, const QByteArray &bytes);
