// The rules for names that come from a server, a catalogue or a container
// and become files of this machine: the bytes are a Windows-1251 name (as
// the catalogue, the history list and the container hold them). A download
// name that is taken holds no folder part and no control character; an
// entry name that is taken is written by the container writer, and the
// reader extracts exactly that one file under that name into its folder.
#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "foundation/Container.h"
#include "foundation/ContainerWriter.h"
#include "foundation/Errors.h"
#include "net/UrlDownloader.h"

#include <QDir>
#include <QFile>

namespace {

// No folder part, and nothing that a file name shown or logged should hold.
bool IsPlainFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 ||
            (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
            return false;
    return true;
}

// The files a container of the one entry `name` extracts into an empty folder.
QStringList ExtractedNames(const QByteArray &container)
{
    const QString root = FuzzFolder() + QStringLiteral("/names");
    QDir(root).removeRecursively();
    QDir().mkpath(root + QStringLiteral("/target"));
    QFile file(root + QStringLiteral("/c.bin"));
    if (!file.open(QIODevice::WriteOnly) || file.write(container) != container.size())
        return {};
    file.close();
    ExtractContainer(file.fileName(), root + QStringLiteral("/target"));
    FuzzCheck(QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot) ==
                  QStringList({QStringLiteral("c.bin"), QStringLiteral("target")}),
              "an entry was written outside the target folder");
    return QDir(root + QStringLiteral("/target")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

KC_FUZZ_TARGET(FileNames)
{
    const QString name = Cp1251::decode(FuzzBytes(data, size));

    if (IsPlainDownloadName(name))
        FuzzCheck(IsPlainFileName(name), "a download name with a folder part or a control character: " + Utf8(name));

    TContainerWriter writer;
    bool written = true;
    try {
        writer.Add(name, "x");
    } catch (const EKCentralError &) {
        written = false;
    }
    FuzzCheck(written == IsContainerEntryName(name), "the writer and the entry rule disagree: " + Utf8(name));
    if (written) {
        try {
            FuzzCheck(ExtractedNames(writer.Bytes()) == QStringList{name},
                      "a written entry is not extracted as the one file of its name: " + Utf8(name));
        } catch (const EKCentralError &e) {
            throw FuzzViolation("the reader refuses a name the writer took: " + Utf8(name) + ": " + Utf8(e.message()));
        }
    } else if (!name.isEmpty() && name.size() <= 255) {
        // The raw form of the refused name: the reader refuses it too and writes nothing.
        const QByteArray bytes = FuzzBytes(data, size);
        const QByteArray container = TContainerWriter::Int32Bytes(1) + TContainerWriter::Int32Bytes(qint32(bytes.size())) +
                                     bytes + TContainerWriter::Int32Bytes(1) + TContainerWriter::ZlibStream("x");
        bool refused = false;
        QStringList extracted;
        try {
            extracted = ExtractedNames(container);
        } catch (const EKCentralError &) {
            refused = true;
        }
        FuzzCheck(refused, "the reader takes a name the writer refuses: " + Utf8(name));
    }
    return 0;
}
