/*
 * Lists the update files of a folder tree: FindUpdateFiles walks the tree once per extension
 * through Collect, which reads each folder's entries through EntriesOf and a per-search cache, so
 * a folder is read from disk once however many extensions are sought. A set of case-folded file
 * names shared across all passes keeps the first path found for each name and drops later ones
 * with the same name, in any folder or extension.
 */
#include "UpdateFileSearch.h"

#include "UpdateFileNames.h"

#include "foundation/FileUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

struct Entry
{
    QString path;
    QString extension; // upper case, without the dot
    bool isFolder;
};

// The entries of `folder` in name order, read once per search (a copy: the
// cache grows while a caller walks them).
QList<Entry> EntriesOf(const QString &folder, QHash<QString, QList<Entry>> &cache)
{
    const auto cached = cache.constFind(folder);
    if (cached != cache.constEnd())
        return *cached;
    QList<Entry> entries;
    // An empty folder string is read as the current folder, while the stored paths keep the empty
    // prefix.
    QFileInfoList infos = QDir(folder.isEmpty() ? QStringLiteral(".") : folder)
                              .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                             QDir::Unsorted);
    // Name order regardless of case; names that differ only in case by their
    // exact text, so the order never depends on the file system.
    std::sort(infos.begin(), infos.end(), [](const QFileInfo &a, const QFileInfo &b) {
        const int folded = a.fileName().compare(b.fileName(), Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a.fileName() < b.fileName();
    });
    for (const QFileInfo &info : infos) {
        const bool isFolder = info.isDir();
        // Folders that are links are not entered, and entries that are neither a folder nor a
        // regular file are dropped.
        if (isFolder && info.isSymLink())
            continue;
        if (!isFolder && !info.isFile())
            continue;
        // The extension is stored without its dot and in upper case, to be compared with the
        // sought extension that FindUpdateFiles upper-cases.
        entries.append({folder + info.fileName(), FileExtensionOf(info.fileName()).mid(1).toUpper(), isFolder});
    }
    // Stored before returning, so the passes for later extensions reuse this listing.
    cache.insert(folder, entries);
    return entries;
}

void Collect(const QString &folder, const QString &extension, bool withSubfolders, QStringList &result,
             QSet<QString> &names, QHash<QString, QList<Entry>> &cache)
{
    for (const Entry &entry : EntriesOf(folder, cache)) {
        if (entry.isFolder) {
            if (withSubfolders)
                Collect(IncludeTrailingBackslash(entry.path), extension, withSubfolders, result, names, cache);
        } else if (entry.extension == extension) {
            const QString key = FileNameKey(entry.path);
            if (!names.contains(key)) {
                names.insert(key);
                result.append(entry.path);
            }
        }
    }
}

} // namespace

const QStringList &UpdateFolderExtensions()
{
    static const QStringList extensions = {
        QStringLiteral("ndu"), QStringLiteral("idl"), QStringLiteral("niu"), QStringLiteral("ddu"), QStringLiteral("dpu"),
        QStringLiteral("dlu"), QStringLiteral("fix"), QStringLiteral("dau"), QStringLiteral("zip"),
    };
    return extensions;
}

QString FileNameKey(const QString &path)
{
    return FileNameOf(path).toCaseFolded();
}

QStringList FindUpdateFiles(const QString &folder, bool withZip, bool withSubfolders)
{
    QStringList result;
    QSet<QString> names;
    QHash<QString, QList<Entry>> cache;
    for (const QString &extension : UpdateFolderExtensions()) {
        if (extension == QLatin1String("zip") && !withZip)
            continue;
        Collect(IncludeTrailingBackslash(folder), extension.toUpper(), withSubfolders, result, names, cache);
    }
    return result;
}
