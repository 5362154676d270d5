// The records as the Free Pascal component library streams them: an
// independent implementation of the server's stream format. The Pascal
// program (tests/data/protocol/ProtocolInterop.pas) declares the same classes;
// these tests hand it our streams and read its streams back.
//
// Where the library differs from the server, as seen with Free Pascal 3.2:
// - it writes a 64-bit integer property that is 0 (vaInt8 0), which the server
//   leaves out; both readers take it;
// - its tag 21 is a UTF-16 text (the server's era ends at 20); our reader takes
//   it as text, our writer never writes it;
// - date-time properties it writes as the server does, the 10-byte extended
//   (vaExtended), leaving out 0; the 8-byte vaDate it writes only for variants,
//   and neither its reader nor the server's takes vaDate for a date-time
//   property;
// - its component Tag is pointer-sized (64 bits here); the server's is 32 bits.
#include "ProtocolStreamBytes.h"
#include "TestFiles.h"
#include "foundation/Cp1251.h"
#include "protocol/ComponentStreaming.h"
#include "protocol/ProtocolRegistry.h"
#include "protocol/RecordSample.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The listing the Pascal program prints: one line per value, texts and
// buffers as hex bytes, date-times as the hex bits of the double.
QString Listing(const TStreamableComponent &record)
{
    const TComponentClass &type = record.ClassType();
    QStringList lines{QStringLiteral("class=") + QLatin1String(type.name),
                      QStringLiteral("Name=text:") + QLatin1String(Cp1251::encode(record.objectName()).toHex())};
    for (const TStreamedValue *info : type.AllPublished() + type.AllExtras()) {
        const TValue value = info->get(record);
        QString shown;
        switch (info->kind) {
        case TValueKind::Int32:
        case TValueKind::Int64:
        case TValueKind::VariantInt64:
            shown = QStringLiteral("int:%1").arg(std::get<qint64>(value));
            break;
        case TValueKind::Boolean:
            shown = std::get<bool>(value) ? QStringLiteral("bool:true") : QStringLiteral("bool:false");
            break;
        case TValueKind::Enumeration:
            shown = QStringLiteral("enum:") + QLatin1String(info->enumInfo->identifiers[std::get<qint64>(value)]);
            break;
        case TValueKind::Text:
            shown = QStringLiteral("text:") + QLatin1String(Cp1251::encode(std::get<QString>(value)).toHex());
            break;
        case TValueKind::DateTime: {
            const double serial = std::get<double>(value);
            quint64 bits = 0;
            std::memcpy(&bits, &serial, sizeof bits);
            shown = QStringLiteral("datetime:%1").arg(bits, 16, 16, QLatin1Char('0'));
            break;
        }
        case TValueKind::Binary:
            shown = QStringLiteral("binary:") + QLatin1String(std::get<QByteArray>(value).toHex());
            break;
        }
        lines.append(QLatin1String(info->name) + QLatin1Char('=') + shown);
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

class FpcInteropTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_fpc = QStandardPaths::findExecutable(QStringLiteral("fpc"));
        if (s_fpc.isEmpty())
            return;
        s_dir = new QTemporaryDir;
        QProcess compiler;
        compiler.setProcessChannelMode(QProcess::MergedChannels);
        compiler.start(s_fpc, {QStringLiteral("-v0"), QStringLiteral("-FE") + s_dir->path(),
                               QStringLiteral("-FU") + s_dir->path(),
                               QStringLiteral(KC_SOURCE_DIR "/tests/data/protocol/ProtocolInterop.pas")});
        const bool finished = compiler.waitForFinished(120000);
        s_compileOutput = QString::fromLocal8Bit(compiler.readAll());
        if (finished && compiler.exitStatus() == QProcess::NormalExit && compiler.exitCode() == 0)
            s_program = s_dir->filePath(QStringLiteral("ProtocolInterop"));
    }

    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    void SetUp() override
    {
        if (s_fpc.isEmpty())
            GTEST_SKIP() << "fpc is not on PATH: the streams are not checked against the Free Pascal library";
        ASSERT_FALSE(s_program.isEmpty()) << "the Pascal program does not compile:\n" << s_compileOutput.toStdString();
    }

    // Runs the Pascal program; its listing, or a failure with its error output.
    static QString Run(const QStringList &args)
    {
        QProcess process;
        process.start(s_program, args);
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            ADD_FAILURE() << args.join(QLatin1Char(' ')).toStdString() << ": "
                          << process.readAllStandardError().toStdString();
            return {};
        }
        return QString::fromLatin1(process.readAllStandardOutput());
    }

    QString File(const QByteArray &name) const { return m_work.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_work;
    static inline QString s_fpc;
    static inline QString s_program;
    static inline QString s_compileOutput;
    static inline QTemporaryDir *s_dir = nullptr;
};

} // namespace

// Records with every value set: the library reads our streams with the same
// values, and what it writes back is byte for byte what we wrote, which we read.
TEST_F(FpcInteropTest, SampleRecordsTravelBothWays)
{
    for (const TComponentClass *type : ProtocolClasses()) {
        const auto sample = MakeSampleRecord(*type);
        const QByteArray ours = WriteComponent(*sample);
        WriteFileBytes(File(type->name + ".ours"), ours);

        EXPECT_EQ(Run({QStringLiteral("copy"), File(type->name + ".ours"), File(type->name + ".fpc")}), Listing(*sample))
            << type->name.constData();
        const QByteArray theirs = ReadFileBytes(File(type->name + ".fpc"));
        EXPECT_EQ(theirs.toHex(' '), ours.toHex(' ')) << type->name.constData();
        EXPECT_EQ(Listing(*ReadComponent(theirs)), Listing(*sample)) << type->name.constData();
    }
}

// New records: both sides start from the same values, and each reads the
// other's stream although the library also writes the 64-bit zeros.
TEST_F(FpcInteropTest, NewRecordsTravelBothWays)
{
    for (const TComponentClass *type : ProtocolClasses()) {
        const auto fresh = type->create();
        const QString className = QString::fromLatin1(type->name);
        const QByteArray ours = WriteComponent(*fresh);
        WriteFileBytes(File(type->name + ".ours"), ours);

        EXPECT_EQ(Run({QStringLiteral("fresh"), className, File(type->name + ".fpc")}), Listing(*fresh))
            << type->name.constData();
        EXPECT_EQ(Listing(*ReadComponent(ReadFileBytes(File(type->name + ".fpc")))), Listing(*fresh))
            << type->name.constData();
        EXPECT_EQ(Run({QStringLiteral("copy"), File(type->name + ".ours"), File(type->name + ".copy")}),
                  Listing(*fresh))
            << type->name.constData();
    }
    const QByteArray theirs = ReadFileBytes(File("TPharmServerReplicationCommand.fpc"));
    EXPECT_TRUE(theirs.contains(Str("WholePacketSize") + Hex("02 00")));
    EXPECT_FALSE(ReadFileBytes(File("TPharmServerReplicationCommand.ours")).contains(Str("WholePacketSize")));
}
