#pragma once

#include <QString>

// The local settings of the program, read from "kcentral_config.ini" (section
// "Main") beside the executable at construction; at destruction the keys that
// the file lacks are added, so after the first run it lists every key.
class TOptions
{
public:
    // `iniFileName` empty: "kcentral_config.ini" in `appDir`. `appDir` empty:
    // the folder of the running executable.
    explicit TOptions(const QString &iniFileName = {}, const QString &appDir = {});
    ~TOptions();
    TOptions(const TOptions &) = delete;
    TOptions &operator=(const TOptions &) = delete;

    void Load();
    // Adds the missing keys; throws EKCentralError when the file cannot be written.
    void Save() const;

    const QString &IniFileName() const { return m_iniFileName; }

    int SynchRequiredRequestsWaitingTimeInMins() const { return m_synchRequiredRequestsWaitingTimeInMins; }
    // Values below 1 become 1, above 59 become 59.
    void SetSynchRequiredRequestsWaitingTimeInMins(int minutes);

    // The folder of the executable, without a trailing separator.
    QString AppDir;

    QString DataBaseHost;
    QString DataBaseFolder;
    QString RarFilesDir;
    int SplitDataRowCount = 100;
    QString ServerName;
    QString UserName;
    QString Password;
    int FileTransferPort = 21;
    quint32 PacketInstallCheckPeriodInMins = 10;
    QString DataBaseName;
    int NextDataResponseCheckTimeOut = 180000;
    QString SQLCmdFilesFolder;
    int PTPort1 = 21;
    int PTPort2 = 3053;
    bool BlockDataServer = false;
    bool UseSecondaryDataProtocol = false;
    bool UseDebugMode = false;
    QString NomObjectDataDir;
    QString NZOKUpdatesDir;
    bool UseParametersInSQLStatements = false;

private:
    QString m_iniFileName;
    int m_synchRequiredRequestsWaitingTimeInMins = 2;
};

// The program's configuration, created at start before the main window.
extern TOptions *Options;
