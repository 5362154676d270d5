#pragma once

#include "ContainerBuilder.h"
#include "LoopbackHttpServer.h"
#include "TestFiles.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

// An update server with a history folder for download tests: a loopback HTTP
// server over a folder of its own that holds "m/nzok_updates/nhist/".
class HistoryServerSite
{
    QTemporaryDir m_root; // first: the server is made on it

public:
    struct Entry
    {
        QDate start;
        QDate end;
        QString url;
    };

    HistoryServerSite() : server(m_root.path()) { QDir().mkpath(Folder()); }

    // The server's base address, the value of "TarnaHttpMFolderPath".
    QString Base() const { return server.BaseUrl() + QStringLiteral("/m"); }
    QString Folder() const { return m_root.path() + QStringLiteral("/m/nzok_updates/nhist/"); }
    void Put(const QString &name, const QByteArray &bytes) const { WriteFileBytes(Folder() + name, bytes); }

    // Writes the list "ANZOKHIST.ZIP" of `entries`.
    void PublishList(const QList<Entry> &entries) const
    {
        QByteArray text = "<update_files>\r\n";
        for (const Entry &e : entries)
            text += "<update_file><update_start_date>" + e.start.toString(QStringLiteral("dd.MM.yyyy")).toLatin1() +
                    "</update_start_date><update_end_date>" + e.end.toString(QStringLiteral("dd.MM.yyyy")).toLatin1() +
                    "</update_end_date><url>" + e.url.toUtf8() + "</url></update_file>\r\n";
        text += "</update_files>\r\n";
        Put(QStringLiteral("ANZOKHIST.ZIP"), ContainerBuilder().Add(QStringLiteral("ANZOKHIST.xml"), text).Bytes());
    }

    LoopbackHttpServer server;
};
