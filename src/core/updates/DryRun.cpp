/*
 * Sets up and undoes a dry run around one TDMBase. The constructor makes a timestamped temp
 * folder, saves the existing program-folder copies and records the non-InnoDB tables with their
 * highest IDs. It then starts the dry run, and on any failure it removes the folder and rethrows.
 * The destructor ends the dry run, deletes rows above the recorded IDs, restores the copies and
 * removes the folder.
 */
#include "DryRun.h"

#include "actualization/ActualizationKinds.h"
#include "db/DMBase.h"
#include "foundation/AppOptions.h"
#include "foundation/Errors.h"
#include "foundation/FileUtils.h"
#include "foundation/ServicesData.h"
#include "foundation/TempFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

TDryRun::TDryRun(TDMBase &db, const TOptions &options, const QList<TNZOKUpdateKind> &kinds) : m_db(db)
{
    m_folder = CreateTimeStampFolder(GetTempFolder(QDir::tempPath() + QLatin1Char('/')), QStringLiteral("dry_"));
    try {
        const QString scripts = m_folder + QStringLiteral("scripts/");
        m_runFolder = m_folder + QStringLiteral("run/");
        const QString kept = m_folder + QStringLiteral("kept/");
        for (const QString &folder : {scripts, m_runFolder, kept})
            if (!QDir().mkpath(folder))
                throw EKCentralError(QStringLiteral("Грешка при създаване на директория ") + folder);
        for (TNZOKUpdateKind kind : kinds) {
            const QString name = KindActualization(kind).copyName;
            const QString copy = options.AppDir + QLatin1Char('/') + name;
            // Kinds without a copy name, and kinds that share a copy path, are skipped, so each
            // file is saved and restored once.
            if (name.isEmpty() || std::any_of(m_copies.cbegin(), m_copies.cend(), [&](const auto &c) { return c.first == copy; }))
                continue;
            QString aside;
            // A copy absent at the start keeps an empty aside path; the destructor then only
            // deletes what the run created.
            if (QFileInfo::exists(copy)) {
                aside = kept + name;
                if (!QFile::copy(copy, aside))
                    throw EKCentralError(QStringLiteral("Грешка при копиране на файл: ") + copy);
            }
            m_copies.append({copy, aside});
        }
        QSqlQuery tables = m_db.OpenQuery(
            QStringLiteral("SELECT T.TABLE_NAME FROM information_schema.TABLES T JOIN information_schema.COLUMNS C ON "
                           "C.TABLE_SCHEMA = T.TABLE_SCHEMA AND C.TABLE_NAME = T.TABLE_NAME AND C.COLUMN_NAME = 'ID' "
                           "WHERE T.TABLE_SCHEMA = DATABASE() AND T.TABLE_TYPE = 'BASE TABLE' AND T.ENGINE <> 'InnoDB'"));
        while (tables.next())
            m_untransacted.append({tables.value(0).toString(), 0});
        // Highest IDs are read before BeginDryRun, so every row the run adds has a larger ID.
        // COALESCE gives 0 for an empty table.
        for (auto &[table, lastID] : m_untransacted)
            lastID = m_db.GetValue(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM `%1`").arg(table)).toLongLong();
        // This is the last step, so a failure in any earlier step leaves only the folder to
        // remove.
        m_db.BeginDryRun(scripts);
    } catch (...) {
        DeleteFolderTree(m_folder);
        throw;
    }
}

TDryRun::~TDryRun()
{
    m_db.EndDryRun();
    // Each delete is caught on its own, so one failing table does not stop the other tables, the
    // copies or the folder from being handled.
    for (const auto &[table, lastID] : std::as_const(m_untransacted)) {
        try {
            m_db.ExecSQL(QStringLiteral("DELETE FROM `%1` WHERE ID > %2").arg(table).arg(lastID));
        } catch (const std::exception &e) {
            LogMessage(QStringLiteral("TDryRun"), QString::fromUtf8(e.what()));
        }
    }
    for (const auto &[copy, aside] : std::as_const(m_copies)) {
        // The symlink test also catches a dangling link, for which exists() reports false because
        // it follows the link.
        if (QFileInfo::exists(copy) || QFileInfo(copy).isSymLink())
            ForceDeleteFile(copy);
        if (!aside.isEmpty() && !QFile::copy(aside, copy))
            LogMessage(QStringLiteral("TDryRun"), QStringLiteral("Грешка при връщане на файла ") + copy);
    }
    if (!DeleteFolderTree(m_folder))
        LogMessage(QStringLiteral("TDryRun"), QStringLiteral("Грешка при изтриване на директория ") + m_folder);
}
