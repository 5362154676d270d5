#pragma once

#include "UpdateFileOrder.h"

#include <QList>
#include <QString>
#include <QStringList>

class IOperatorInterface;
class IProcessLog;
class TDMBase;
class TOptions;
struct TRunSummary;

// Turns an update folder into the ordered list of its update files: zip
// packages are opened with the unpacker beside the program, every file is
// classified and dated, and the list is put in apply order.
class TNZOKFilesManager
{
public:
    // FilesDir is "NZOKUpdatesDir" of `options` (created when missing); the
    // program folder gives the decoder and the unpacker. Both `options` and
    // `ui` must outlive the manager.
    TNZOKFilesManager(const TOptions &options, IOperatorInterface &ui);
    ~TNZOKFilesManager();
    TNZOKFilesManager(const TNZOKFilesManager &) = delete;
    TNZOKFilesManager &operator=(const TNZOKFilesManager &) = delete;

    // Lists ScanDir. A folder without update files gives an empty list and,
    // unless `silent`, the error box "Директорията не съдържа
    // актуализационни файлове!". An error while the files are read empties
    // the list before it passes on, so no half-read list is ever shown.
    void Scan(bool silent);

    int Count() const { return int(m_files.size()); }
    // Raises ERangeError for an index outside 0..Count()-1.
    const TNZOKUpdateFile &Items(int index) const;
    void Clear() { m_files.clear(); }

    // The temporary folders made for this manager: the unzip folders of its
    // scans and the download folders registered by their users. They stay
    // on disk.
    void AddTempDir(const QString &folder) { m_tempDirs.append(folder); }
    const QStringList &TempDirs() const { return m_tempDirs; }

    // A new, empty download folder "nufd_" + time stamp in the private
    // temporary folder, with a trailing "/". It is made here (mode 0700),
    // so that two folders asked for within one second never meet.
    QString NewDownloadDir();

    const QString &FilesDir() const { return m_filesDir; }

    // The apply run (NZOKFilesApply.cpp): copies the entries at `positions`
    // (zero-based, in that order) into a new run folder below FilesDir, then
    // applies the copies one by one with one engine on DB. Every step is
    // written to the run's "process_info.log" and to `log`. The run holds the
    // database's run lock (TRunLock) throughout. False, with the error box
    // shown, when another run holds the lock or the run folder cannot be
    // made; a failing file ends the run after its error is logged and passes
    // the error on. The run's summary goes to "summary.txt" beside the log
    // and, when given, to `summary`.
    bool Apply(const QList<int> &positions, IProcessLog &log, TRunSummary *summary = nullptr);
    // The same run as a dry run (DryRun.h): the same checks, messages and
    // log lines, nothing kept in the database or on disk; `summary` tells
    // what the run would raise (up to the failing file when one fails).
    bool DryRun(const QList<int> &positions, IProcessLog &log, TRunSummary &summary);

    QString ScanDir;         // the folder to list; set before each scan
    TDMBase *DB = nullptr;   // the connection of the apply runs, not owned

private:
    bool Run(const QList<int> &positions, IProcessLog &log, TRunSummary &summary, bool dryRun);
    void ExpandZipPackages(QStringList &found);
    void ReadEntries(const QStringList &paths);

    const TOptions &m_options;
    IOperatorInterface &m_ui;
    QString m_appDir;
    QString m_filesDir;
    QStringList m_tempDirs;
    TNZOKUpdateFiles m_files;
};
