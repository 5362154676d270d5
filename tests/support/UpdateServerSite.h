#pragma once

#include "LoopbackHttpServer.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <utility>

// An update server for download tests: a loopback HTTP server over a folder
// of its own that holds "m/nzok_updates/", with the catalogue container
// "ANZOKUPDATES.ZIP" written from entries.
class UpdateServerSite
{
    QTemporaryDir m_root; // first: the server is made on it

public:
    struct Entry
    {
        // A null text leaves its element out.
        Entry(QString fileName, QString url, QString updateDate, QString fixIndex = QStringLiteral("0"),
              QString comment = {})
            : fileName(std::move(fileName)), url(std::move(url)), updateDate(std::move(updateDate)),
              fixIndex(std::move(fixIndex)), comment(std::move(comment))
        {
        }

        QString fileName;
        QString url;         // as written in the catalogue
        QString updateDate;  // "DD.MM.YYYY"
        QString fixIndex;
        QString comment;
    };

    UpdateServerSite();

    // The server's base address, the value of "TarnaHttpMFolderPath".
    QString Base() const { return server.BaseUrl() + QStringLiteral("/m"); }
    QString FilesFolder() const { return m_root.path() + QStringLiteral("/m/nzok_updates/"); }
    QString Path(const QString &name) const { return QStringLiteral("/m/nzok_updates/") + name; }

    void PutFile(const QString &name, const QByteArray &bytes) const;
    // The catalogue text (Windows-1251, CR LF, with the header line).
    static QByteArray CatalogueText(const QList<Entry> &entries);
    // Writes the container with "ANZOKUPDATES.XML" of `entries`.
    void PublishCatalogue(const QList<Entry> &entries) const;

    LoopbackHttpServer server;
};
