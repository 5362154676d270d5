/*
 * Replays every stored fuzz input through its target as an ordinary parameterised test, so the
 * corpus runs without a fuzzing engine. Each table entry names a folder under the source tree's
 * test data and the function that checks one input. The test reads every file there, hidden ones
 * included, in name order and hands its bytes to that function. A FuzzViolation is recorded as a
 * failure that names the input, and the loop goes on, so one run reports every failing input; an
 * empty folder fails outright.
 */
#include "FuzzTargets.h"
#include "TestFiles.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

struct FuzzTargetCase
{
    const char *name;
    KcFuzzFunction function;
};

const FuzzTargetCase kTargets[] = {
    {"Container", KcFuzzContainer},       {"ComponentStream", KcFuzzComponentStream},
    {"XmlTags", KcFuzzXmlTags},           {"TextFields", KcFuzzTextFields},
    {"RecordFile", KcFuzzRecordFile},     {"ProfileFile", KcFuzzProfileFile},
    {"UpdateFileNames", KcFuzzUpdateFileNames}, {"ValueStream", KcFuzzValueStream},
    {"UpdateCatalogue", KcFuzzUpdateCatalogue}, {"FileNames", KcFuzzFileNames},
    {"HistoryRecord", KcFuzzHistoryRecord},     {"DualSQLFile", KcFuzzDualSQLFile},
    {"FirebirdScript", KcFuzzFirebirdScript},   {"CollatedLookup", KcFuzzCollatedLookup},
};

class FuzzCorpusTest : public ::testing::TestWithParam<FuzzTargetCase>
{};

} // namespace

// Every stored input of a target (its seeds and every input that once failed)
// passes the target's checks, without fuzzing.
TEST_P(FuzzCorpusTest, StoredInputsPass)
{
    const QString folder = QStringLiteral(KC_SOURCE_DIR "/tests/data/fuzz/") + QLatin1String(GetParam().name);
    const QStringList inputs = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    ASSERT_FALSE(inputs.isEmpty()) << folder.toStdString();
    for (const QString &input : inputs) {
        const QByteArray bytes = ReadFileBytes(folder + QLatin1Char('/') + input);
        try {
            GetParam().function(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
        } catch (const FuzzViolation &violation) {
            ADD_FAILURE() << input.toStdString() << ": " << violation.what();
        }
    }
}

// The entry's name becomes the test-name suffix, so gtest requires it to be unique and made only
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpusTest, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<FuzzTargetCase> &info) { return std::string(info.param.name); });
