#pragma once

#include "updates/NZOKUpdateKind.h"

#include <QList>
#include <QString>

class TDMBase;
class TOptions;

// A dry run: the apply run as it is, with nothing of it kept.
//
// - Database: the run's connection works inside one outer unit that is
//   rolled back at the end, also when an error passes; the units of the list
//   files and requests and the business objects' own transactions become
//   savepoints inside it (TDMBase), and the operations that would open a
//   connection of their own use the run's connection (TSideConnection), so
//   they see the run's rows and never wait on its locks. Its script files
//   are never synced. MariaDB commits implicitly before DDL: the
//   history metadata is ensured when the program connects, before any run,
//   and nothing in a run changes the schema; the outer transaction is
//   checked before the summary is read (TDMBase::CheckDryRunIntact).
//   AUTO_INCREMENT counters are not rolled back (the server never does).
//   A table of a non-transactional engine (the history periods of an older
//   version, until the program converts them) keeps what is written to it at once: the rows the run adds to such a
//   table (those beyond its highest ID at the start) are deleted at the end;
//   the run only ever adds rows to it.
// - Files: the scripts of the requests go to a private temporary folder
//   instead of "SQLCmdFilesFolder", the run folder with its process log is
//   made there instead of below "NZOKUpdatesDir", and the copies the engine
//   makes in the program folder are put back as they were. The folder is
//   removed at the end.
// The caller holds the run lock (TRunLock) for as long as the object lives.
class TDryRun
{
public:
    // Starts the outer transaction on `db`; `kinds` are the kinds of the
    // files to apply (their program-folder copies are kept aside).
    TDryRun(TDMBase &db, const TOptions &options, const QList<TNZOKUpdateKind> &kinds);
    // Rolls back, puts the program-folder copies back and removes the private folder.
    ~TDryRun();
    TDryRun(const TDryRun &) = delete;
    TDryRun &operator=(const TDryRun &) = delete;

    // The run folder to use instead of one below "NZOKUpdatesDir", with a trailing "/".
    const QString &RunFolder() const { return m_runFolder; }

private:
    TDMBase &m_db;
    QString m_folder;
    QString m_runFolder;
    // Non-transactional tables with an ID column and their highest ID at the start.
    QList<QPair<QString, qint64>> m_untransacted;
    // Program-folder copies: path -> the file kept aside, empty when there was none.
    QList<QPair<QString, QString>> m_copies;
};
