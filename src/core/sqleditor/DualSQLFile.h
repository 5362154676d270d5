#pragma once

#include <QString>
#include <QStringList>

class IOperatorInterface;

// The dual-SQL file (".csf") of the SQL editor: a MySQL script for the
// central database and a Firebird script for the pharmacies with the
// destination pharmacy, as Windows-1251 lines that each end with CR LF:
//   <mysql_data>
//   ...the MySQL lines...
//   </mysql_data>
//   <fbsql_data dest_pharm_id="12">
//   ...the Firebird lines...
//   </fbsql_data>
struct TDualSQLFile
{
    QStringList MySQL;    // without blank lines
    QStringList Firebird; // without a blank first line
    bool HasDestination = false;
    int Destination = 0;     // the destination key; 0 is every pharmacy
    QString DestinationText; // the destination as written in the file
};

// Reads `fileName`. A missing file, a file in UTF-8 instead of Windows-1251,
// a file without both scripts and a destination that is no integer raise
// EKCentralError.
TDualSQLFile ReadDualSQLFile(const QString &fileName);

// The lines of a dual-SQL file. A script line holding one of the file's own
// tags (it could not be read back) raises EKCentralError.
QStringList DualSQLFileLines(const QStringList &mySQL, int destination, const QStringList &firebird);

// Writes the file; an existing file is replaced only when the operator
// confirms it, and only as a whole. False when the operator kept the old file.
// Scripts that cannot be stored raise EKCentralError before anything is asked.
bool SaveDualSQLFile(IOperatorInterface &ui, const QString &fileName, const QStringList &mySQL, int destination,
                     const QStringList &firebird);

// `fileName` with ".csf" appended unless it already ends with it (any case).
QString WithDualSQLExtension(const QString &fileName);

// Deletes every line that is empty once blanks and control characters are trimmed.
void RemoveBlankLines(QStringList &lines);
