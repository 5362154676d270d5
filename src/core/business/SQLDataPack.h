#pragma once

#include "NomenclatureObject.h"

#include <QLatin1String>
#include <QStringList>

// Ends every statement of a central (MySQL) script; the script is split at it.
inline constexpr QLatin1String kStatementLimit("/*stmt_lim*/");

// A system operation: a Firebird script for the pharmacies and a MySQL script
// for the central database, raised as a request of kind 6. Its scripts are
// kept in the files "fb_<request>.sql" and "my_<request>.sql" of
// "SQLCmdFilesFolder" instead of a copy table.
//
// Raising one: set ID to 0 (an update request, so CreateActionRequest does not
// run the MySQL script here), append the lines, CreateActionRequest; the
// request's ID is then ActionRequestID.
class TSQLDataPack : public TNomenclatureObject
{
public:
    TSQLDataPack(TDMBase &dm, const TOptions &options);

    QString ClassName() const override { return QStringLiteral("TSQLDataPack"); }
    bool DeleteFromDB(qint32 id) override;
    void Clear() override;
    // The remark and the scripts of a raised pack; a request carrying a system
    // command gives the command as a one-line comment and no MySQL script. A
    // missing script file raises its error.
    bool LoadFromNomUpdateTable(qint32 actionRequestID) override;
    // Runs the MySQL script statement by statement on the central database.
    bool SaveToDB(QString &errorText) override;
    // The request rows, then the two script files, written whole or not at
    // all (a unit of its own: ConnectionUnits.h).
    void SaveToNomUpdateTable(const TNomUpdateTablePrivateParams &params) override;
    bool CheckConflicts(bool flag) override;
    // Remark, the number of Firebird lines, the lines, the number of MySQL lines, the lines.
    void ReadFromStream(IValueReader &reader) override;
    void WriteToStream(IValueWriter &writer) const override;

    // The script file "fb_<id>.sql" or "my_<id>.sql" of "SQLCmdFilesFolder"
    // (of the connection's private folder during a dry run).
    QString FirebirdScriptFile(qint32 actionRequestID) const;
    QString MySQLScriptFile(qint32 actionRequestID) const;
    QString ScriptFolder() const;

    QString Remark;
    QStringList SQLFB; // Firebird script for the pharmacies
    QStringList SQLMy; // MySQL script for the central database
};

// Raises a system operation with these scripts for `destPharmID` (0: every
// pharmacy) and answers the new request's number. The central script is not
// run here. A failed request raises EKCentralError "Грешка при създаване на
// заявка за системна операция " CR LF and the reason.
qint32 RaiseSystemOperation(TDMBase &dm, const TOptions &options, const QStringList &firebird,
                            const QStringList &mySQL, const QString &remark, qint32 destPharmID);
