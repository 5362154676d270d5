#pragma once

#include "TestFiles.h"
#include "foundation/AppOptions.h"
#include "foundation/Cp1251.h"
#include "foundation/FileUtils.h"
#include "updates/OldFormatDecoder.h"
#include "updates/ZipPackages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

// A program folder for the update tests (its name holds a blank) with links
// to the built decoder and unpacker, options whose "NZOKUpdatesDir" lies in
// it, and a folder to scan.
class UpdateTestApp
{
public:
    // A program folder of another name gets no INI keys: its folders are the defaults below it.
    explicit UpdateTestApp(bool withUnpacker = true, const QString &appFolderName = QStringLiteral("program folder"))
    {
        m_appDir = m_root.path() + QLatin1Char('/') + appFolderName;
        m_scanDir = m_root.path() + QStringLiteral("/scan folder");
        QDir().mkpath(m_appDir);
        QDir().mkpath(m_scanDir);
        LinkTool(kDecoderProgram);
        if (withUnpacker)
            LinkTool(kUnpackerProgram);
        const QString ini = m_appDir + QStringLiteral("/kcentral_config.ini");
        if (appFolderName == QLatin1String("program folder"))
            WriteFileBytes(ini, "[Main]\r\nNZOKUpdatesDir=" + QFile::encodeName(m_appDir) + "/updates/\r\n");
        options = std::make_unique<TOptions>(ini, m_appDir);
    }
    ~UpdateTestApp() { options.reset(); } // writes its INI while the folder is still there
    UpdateTestApp(const UpdateTestApp &) = delete;
    UpdateTestApp &operator=(const UpdateTestApp &) = delete;

    QString AppDir() const { return m_appDir; }
    QString ScanDir() const { return m_scanDir; }
    QString Root() const { return m_root.path(); }
    static QString BuiltTool(const QString &name) { return QStringLiteral(KC_BINARY_DIR "/bin/") + name; }

    // Writes `bytes` as `name` in the scan folder; answers the path.
    QString Put(const QString &name, const QByteArray &bytes = "x") const
    {
        const QString path = m_scanDir + QLatin1Char('/') + name;
        WriteFileBytes(path, bytes);
        return path;
    }

    // A fix package dated `date` ("DD.MM.YYYY" or empty) with `fixIndex`.
    QString PutFix(const QString &name, const QString &date, const QString &fixIndex) const
    {
        return Put(name, Cp1251::encode(QStringLiteral("<nzok_update_date>%1</nzok_update_date>"
                                                       "<fix_index>%2</fix_index><comment>поправка</comment>")
                                            .arg(date, fixIndex)));
    }

    // Encodes the plain list `plain` into `target` with the decoder's encode mode.
    static void EncodeOldFormat(const QByteArray &plain, const QString &target)
    {
        QTemporaryDir staging;
        const QString source = staging.path() + QStringLiteral("/plain.txt");
        WriteFileBytes(source, plain);
        QProcess encoder;
        encoder.start(BuiltTool(kDecoderProgram), {QStringLiteral("--encode"), source, target});
        ASSERT_TRUE(encoder.waitForFinished(30000));
        ASSERT_EQ(encoder.exitCode(), 0) << encoder.readAllStandardError().toStdString();
    }

    // A zip package `zipPath` holding `files` (name, content), made by 7-Zip.
    static void MakeZip(const QString &zipPath, const QList<std::pair<QString, QByteArray>> &files)
    {
        QTemporaryDir staging;
        QStringList args = {QStringLiteral("a"), QStringLiteral("-tzip"), QStringLiteral("-bso0"),
                            QStringLiteral("-bsp0"), QFileInfo(zipPath).absoluteFilePath()};
        for (const auto &[name, bytes] : files) {
            WriteFileBytes(staging.path() + QLatin1Char('/') + name, bytes);
            args.append(name);
        }
        QProcess zipper;
        zipper.setWorkingDirectory(staging.path());
        zipper.start(BuiltTool(kUnpackerProgram), args);
        ASSERT_TRUE(zipper.waitForFinished(30000));
        ASSERT_EQ(zipper.exitCode(), 0) << zipper.readAllStandardError().toStdString();
    }

    std::unique_ptr<TOptions> options;

private:
    void LinkTool(const QString &name) const
    {
        ASSERT_TRUE(QFileInfo::exists(BuiltTool(name))) << BuiltTool(name).toStdString() << " is not built";
        ASSERT_TRUE(QFile::link(BuiltTool(name), m_appDir + QLatin1Char('/') + name));
    }

    QTemporaryDir m_root;
    QString m_appDir;
    QString m_scanDir;
};

// Removes the temporary folders a manager made (they stay on disk otherwise).
inline void RemoveFolders(const QStringList &folders)
{
    for (const QString &folder : folders)
        DeleteFolderTree(folder);
}
