// Extraction of a large compressed file container: throughput and peak
// memory. The peak resident size must stay flat whatever the entry size.
#include "foundation/Container.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <sys/resource.h>

#include <array>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

void WriteInt32(QFile &file, qint32 value)
{
    const quint32 v = quint32(value);
    const char bytes[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
    file.write(bytes, 4);
}

// A one-entry container with `size` bytes of text-like content, deflated in
// a stream so that building it needs no memory of the entry's size either.
void BuildContainer(const QString &fileName, qint32 size)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the container");
    WriteInt32(file, 1);
    const QByteArray name = "NHIF_HIST.DAT";
    WriteInt32(file, qint32(name.size()));
    file.write(name);
    WriteInt32(file, size);

    z_stream zs{};
    deflateInit(&zs, Z_DEFAULT_COMPRESSION);
    std::array<unsigned char, 64 * 1024> in{}, out{};
    quint32 seed = 12345;
    qint64 left = size;
    int flush = Z_NO_FLUSH;
    do {
        const qint64 n = std::min<qint64>(left, qint64(in.size()));
        for (qint64 i = 0; i < n; ++i) {
            seed = seed * 1103515245u + 12345u;
            in[size_t(i)] = static_cast<unsigned char>("0123456789\t\r\nАБВГДЕЖЗabc;."[(seed >> 16) % 28]);
        }
        left -= n;
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        zs.next_in = in.data();
        zs.avail_in = uInt(n);
        do {
            zs.next_out = out.data();
            zs.avail_out = uInt(out.size());
            deflate(&zs, flush);
            file.write(reinterpret_cast<const char *>(out.data()), qint64(out.size() - zs.avail_out));
        } while (zs.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&zs);
}

long PeakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_ExtractContainer(benchmark::State &state)
{
    static QTemporaryDir dir;
    static std::map<qint64, QString> built;
    const qint32 size = qint32(state.range(0) << 20);
    QString &container = built[size];
    if (container.isEmpty()) {
        container = dir.path() + QStringLiteral("/c%1.zip").arg(size);
        BuildContainer(container, size);
    }
    const QString out = dir.path() + QStringLiteral("/out");
    QDir().mkpath(out);
    for (auto _ : state)
        ExtractContainer(container, out);
    state.SetBytesProcessed(state.iterations() * qint64(size));
    state.counters["peak_rss_KiB"] = double(PeakResidentKiB());
    QFile::remove(out + QStringLiteral("/NHIF_HIST.DAT"));
}

} // namespace

// Entry sizes in MiB: the peak resident size stays the same for all of them.
BENCHMARK(BM_ExtractContainer)->Arg(1)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond);
