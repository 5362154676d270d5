/*
 * Serves a temporary folder over a loopback HTTP server. The constructor creates m/nzok_updates/
 * under the root, PutFile drops files there, and PublishCatalogue writes the catalogue text as
 * ANZOKUPDATES.XML inside the container ANZOKUPDATES.ZIP.
 */
#include "UpdateServerSite.h"

#include "TestFiles.h"
#include "foundation/ContainerWriter.h"
#include "foundation/Cp1251.h"

#include <QDir>

UpdateServerSite::UpdateServerSite() : server(m_root.path())
{
    // mkpath creates the whole chain of folders, so files can be written at once.
    QDir().mkpath(FilesFolder());
}

void UpdateServerSite::PutFile(const QString &name, const QByteArray &bytes) const
{
    WriteFileBytes(FilesFolder() + name, bytes);
}

QByteArray UpdateServerSite::CatalogueText(const QList<Entry> &entries)
{
    QString text = QStringLiteral("<?xml version=1.0 encoding=win1251>\r\n");
    for (const Entry &e : entries) {
        text += QStringLiteral("<update_file>\r\n");
        // An element is written only for a non-null field: QString() leaves it out, but an empty
        // literal still writes an empty element. Values go in unescaped.
        if (!e.fileName.isNull())
            text += QStringLiteral("  <file_name>%1</file_name>\r\n").arg(e.fileName);
        if (!e.url.isNull())
            text += QStringLiteral("  <url>%1</url>\r\n").arg(e.url);
        if (!e.fixIndex.isNull())
            text += QStringLiteral("  <fix_index>%1</fix_index>\r\n").arg(e.fixIndex);
        if (!e.comment.isNull())
            text += QStringLiteral("  <comment>%1</comment>\r\n").arg(e.comment);
        if (!e.updateDate.isNull())
            text += QStringLiteral("  <update_date>%1</update_date>\r\n").arg(e.updateDate);
        text += QStringLiteral("</update_file>\r\n");
    }
    // The whole text is built first and encoded once.
    return Cp1251::encode(text);
}

void UpdateServerSite::PublishCatalogue(const QList<Entry> &entries) const
{
    TContainerWriter writer;
    writer.Add(QStringLiteral("ANZOKUPDATES.XML"), CatalogueText(entries));
    writer.Save(FilesFolder() + QStringLiteral("ANZOKUPDATES.ZIP"));
}
