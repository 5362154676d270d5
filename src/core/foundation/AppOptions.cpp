/*
 * Reads the program's settings from section "Main" of an INI file at construction, and at
 * destruction adds the keys that the file lacks. The constructor settles AppDir and the file name
 * before Load runs, because Load builds its folder defaults from AppDir. Load reads each key with
 * a default, replaces empty folder keys, and creates the folders. Save leaves out values that
 * Windows-1251 cannot hold. Start-up problems go to the daily log through LogRemark.
 */
#include "AppOptions.h"

#include "Cp1251.h"

#include "Errors.h"
#include "FileUtils.h"
#include "ProfileFile.h"
#include "ServicesData.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

#include <cstdio>

// Starts null; nothing in this file assigns it.
TOptions *Options = nullptr;

namespace {

const QString kSection = QStringLiteral("Main");
const QString kSender = QStringLiteral("TOptions");

QString FlagText(bool value)
{
    // The flags are written as "1" or "0", which is the only form Load reads back, with exactly
    // "1" as true.
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Writes a start-up remark to the daily log of the program (the log module may
// not exist yet, so a writer of its own is used).
void LogRemark(const QString &appDir, const QString &message)
{
    // Without an application object the executable path is taken as appDir plus "/kcentral", so
    // the log writer still gets a path at early start-up.
    const QString exe = QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                     : appDir + QStringLiteral("/kcentral");
    try {
        TServicesData(exe).Log(kSender, message);
    } catch (const EKCentralError &e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
}

} // namespace

TOptions::TOptions(const QString &iniFileName, const QString &appDir)
{
    AppDir = appDir;
    // An empty appDir falls back to the executable's folder, or to the working directory when no
    // application object exists.
    if (AppDir.isEmpty())
        AppDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    // Trailing slashes are stripped, but a single character is kept: "/opt/kc//" becomes
    // "/opt/kc", while "/" stays "/".
    while (AppDir.size() > 1 && AppDir.endsWith(QLatin1Char('/')))
        AppDir.chop(1);
    m_iniFileName = iniFileName.isEmpty() ? AppDir + QStringLiteral("/kcentral_config.ini") : iniFileName;
    Load();
}

TOptions::~TOptions()
{
    try {
        // Writing the missing keys here means a file that lacked keys lists all of them after the
        // first run.
        Save();
    } catch (const std::exception &e) {
        // Nothing may escape a destructor: report where the operator and the support see it.
        LogRemark(AppDir, QString::fromUtf8(e.what()));
        std::fprintf(stderr, "%s\n", e.what());
    }
}

void TOptions::SetSynchRequiredRequestsWaitingTimeInMins(int minutes)
{
    // Out-of-range values are pulled to the nearest bound, not rejected: 0 becomes 1, 90 becomes
    // 59, and 30 is kept.
    m_synchRequiredRequestsWaitingTimeInMins = std::clamp(minutes, 1, 59);
}

void TOptions::Load()
{
    const TProfileFile ini(m_iniFileName);
    const QString appFolder = IncludeTrailingBackslash(AppDir);

    auto text = [&](const QString &key, const QString &def) { return ini.ReadString(kSection, key, def); };
    auto integer = [&](const QString &key, int def) { return int(ini.ReadInteger(kSection, key, def)); };
    // Only the exact text "1" is true; "true", "yes" or " 1" read as false, and a missing key
    // reads as "0".
    auto flag = [&](const QString &key) { return text(key, QStringLiteral("0")) == QLatin1String("1"); };
    // A folder key that is present but empty cannot name a folder: the default serves.
    auto folder = [&](const QString &key, const QString &def) {
        QString value = text(key, def);
        if (value.isEmpty()) {
            LogRemark(AppDir, QStringLiteral("Ключът „%1“ в „%2“ е празен; използва се папката по подразбиране „%3“.")
                                  .arg(key, m_iniFileName, def));
            value = def;
        }
        return value;
    };
    auto makeFolder = [](const QString &path) {
        // An empty path is skipped; mkpath also creates the missing parent folders.
        if (!path.isEmpty() && !QDir(path).exists())
            QDir().mkpath(path); // a refused folder surfaces where it is used
    };

    DataBaseHost = text(QStringLiteral("DataBaseHost"), QStringLiteral("127.0.0.1"));
    DataBaseFolder = text(QStringLiteral("DataBaseFolder"), QStringLiteral("C:\\Program Files\\Vantor\\KorvelZQ2\\Data\\"));
    RarFilesDir = folder(QStringLiteral("RarFilesDir"), appFolder + QStringLiteral("Archives/"));
    makeFolder(RarFilesDir);
    SplitDataRowCount = integer(QStringLiteral("SplitDataRowCount"), 100);
    ServerName = text(QStringLiteral("ServerName"), QStringLiteral("127.0.0.1"));
    UserName = text(QStringLiteral("UserName"), QStringLiteral("WebKorvelUser"));
    Password = text(QStringLiteral("Password"), QStringLiteral("Hq1OudO2mZe5SeP0c"));
    FileTransferPort = integer(QStringLiteral("FileTransferPort"), 21);

    // This key is read at full width, not through the int-narrowing helper, so a negative value
    // can be seen: -5 is logged and becomes 10, while 0 is kept.
    const qint64 period = ini.ReadInteger(kSection, QStringLiteral("PacketInstallCheckPeriodInMins"), 10);
    if (period < 0) {
        LogRemark(AppDir, QStringLiteral("Ключът „PacketInstallCheckPeriodInMins“ в „%1“ има отрицателна стойност %2; "
                                         "използва се стойността по подразбиране 10.")
                              .arg(m_iniFileName)
                              .arg(period));
        PacketInstallCheckPeriodInMins = 10;
    } else {
        PacketInstallCheckPeriodInMins = quint32(period);
    }

    DataBaseName = text(QStringLiteral("DataBaseName"), QStringLiteral("WebKorvelCentral"));
    NextDataResponseCheckTimeOut = integer(QStringLiteral("NextDataResponseCheckTimeOut"), 180000);
    SQLCmdFilesFolder = folder(QStringLiteral("SQLCmdFilesFolder"), appFolder + QStringLiteral("SQLDataPack/"));
    PTPort1 = integer(QStringLiteral("PTPort1"), 21);
    PTPort2 = integer(QStringLiteral("PTPort2"), 3053);
    BlockDataServer = flag(QStringLiteral("BlockDataServer"));
    UseSecondaryDataProtocol = flag(QStringLiteral("UseSecondaryDataProtocol"));
    SetSynchRequiredRequestsWaitingTimeInMins(integer(QStringLiteral("SynchRequiredRequestsWaitingTimeInMins"), 2));
    UseDebugMode = flag(QStringLiteral("UseDebugMode"));
    NomObjectDataDir = folder(QStringLiteral("NomObjectDataDir"), appFolder + QStringLiteral("KCentralNomObjectData/"));
    NZOKUpdatesDir = folder(QStringLiteral("NZOKUpdatesDir"), appFolder + QStringLiteral("NZOKUpdates/"));
    // Read as an integer, unlike the text-compared flags: it is true only when the value reads as
    // 1, and any other number or a missing key gives false.
    UseParametersInSQLStatements = integer(QStringLiteral("UseParametersInSQLStatements"), 0) == 1;

    // The folders are created only after every key is read, from the values already corrected for
    // empty keys.
    makeFolder(SQLCmdFilesFolder);
    makeFolder(NomObjectDataDir);
    makeFolder(NZOKUpdatesDir);
}

void TOptions::Save() const
{
    // The ports are written as "PRPort1"/"PRPort2": stored files carry these names.
    const QList<QPair<QString, QString>> keys = {
        {QStringLiteral("DataBaseHost"), DataBaseHost},
        {QStringLiteral("DataBaseFolder"), DataBaseFolder},
        {QStringLiteral("RarFilesDir"), RarFilesDir},
        {QStringLiteral("SplitDataRowCount"), QString::number(SplitDataRowCount)},
        {QStringLiteral("ServerName"), ServerName},
        {QStringLiteral("UserName"), UserName},
        {QStringLiteral("Password"), Password},
        {QStringLiteral("FileTransferPort"), QString::number(FileTransferPort)},
        {QStringLiteral("PacketInstallCheckPeriodInMins"), QString::number(PacketInstallCheckPeriodInMins)},
        {QStringLiteral("DataBaseName"), DataBaseName},
        {QStringLiteral("NextDataResponseCheckTimeOut"), QString::number(NextDataResponseCheckTimeOut)},
        {QStringLiteral("SQLCmdFilesFolder"), SQLCmdFilesFolder},
        {QStringLiteral("PRPort1"), QString::number(PTPort1)},
        {QStringLiteral("PRPort2"), QString::number(PTPort2)},
        {QStringLiteral("BlockDataServer"), FlagText(BlockDataServer)},
        {QStringLiteral("UseSecondaryDataProtocol"), FlagText(UseSecondaryDataProtocol)},
        {QStringLiteral("SynchRequiredRequestsWaitingTimeInMins"), QString::number(m_synchRequiredRequestsWaitingTimeInMins)},
        {QStringLiteral("UseDebugMode"), FlagText(UseDebugMode)},
        {QStringLiteral("NomObjectDataDir"), NomObjectDataDir},
        {QStringLiteral("NZOKUpdatesDir"), NZOKUpdatesDir},
        {QStringLiteral("UseParametersInSQLStatements"), FlagText(UseParametersInSQLStatements)},
    };
    // A value the code page cannot hold (a folder below a program folder of
    // such a name) cannot go into the file: every other key still does.
    QList<QPair<QString, QString>> writable;
    // A value that cannot be encoded is logged and skipped instead of thrown, so that one bad
    // folder name does not stop the other keys from being saved.
    for (const auto &pair : keys) {
        if (Cp1251::canEncode(pair.second))
            writable.append(pair);
        else
            LogRemark(AppDir, QStringLiteral("Ключът „%1“ не е записан в „%2“: стойността „%3“ съдържа знак, който "
                                             "кодовата таблица Windows-1251 не поддържа.")
                                  .arg(pair.first, m_iniFileName, pair.second));
    }
    // Only keys that the file lacks are added, so values changed in memory since Load do not
    // replace those already stored.
    TProfileFile(m_iniFileName).AddMissingKeys(kSection, writable);
}
