#pragma once

#include <QString>
#include <QStringList>

class TDMBase;
struct CliContext;

// The arguments of the system-operation commands "sql-send" and "sql-pack":
// "--mysql FILE", "--firebird FILE", "--csf FILE", "--dest ID", "--remark TEXT"
// and the output file of "sql-pack".
struct SqlScriptArgs
{
    explicit SqlScriptArgs(const CliContext &context);

    QString mySQLFile;
    QString firebirdFile;
    QString csfFile;
    QString dest; // as typed; empty when not given
    QString remark;
    QString plain;
};

// The lines of a script file: UTF-8 when its bytes are UTF-8 text with a
// character beyond ASCII or a byte-order mark (see Utf8Text.h; the console
// says so on the error stream), otherwise Windows-1251. A missing file
// raises EKCentralError.
QStringList ReadScriptFile(const QString &fileName);

// The destination key whose decimal text is `dest` (0 is every pharmacy);
// a pharmacy the chain does not have raises EKCentralError.
int DestinationKey(TDMBase &db, const QString &dest);
