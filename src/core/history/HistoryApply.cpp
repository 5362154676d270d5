#include "HistoryApply.h"

#include "HistoryDataFile.h"
#include "HistoryPeriods.h"
#include "HistoryStatements.h"
#include "actualization/ActualizationNZOK.h"
#include "db/RunLock.h"
#include "db/WholeTransaction.h"
#include "foundation/Cp1251.h"
#include "foundation/Errors.h"
#include "foundation/FileUtils.h"
#include "foundation/PrintfFormat.h"
#include "foundation/ProgressInfo.h"
#include "foundation/XmlTags.h"

#include <QFile>
#include <QFileInfo>

// One kind of history data file: the text its path holds, its log line and
// sub-step text, and the statements of one record.
struct THistoryDataKind
{
    QString PathPart;
    QString StartLog;
    QString SubStep;
    THistoryStatementPair (*Statements)(const QString &line, const QString &periodKey);
};

namespace {

const QString kDescriptor = QStringLiteral("upd.descr");

// Tested in this order on the data file's path.
const THistoryDataKind kDrugs{QStringLiteral("NHIF_ART_NZOK_HIST_"),
                              QStringLiteral("Актуализиране данни за лекарства... "),
                              QStringLiteral("Актуализация лекарства... "), DrugHistoryStatements};
const THistoryDataKind kDrugDiseases{QStringLiteral("NHIF_DRUG_DIS_HIST_"),
                                     QStringLiteral("Актуализиране данни за връзки лекарство-заболяване... "),
                                     QStringLiteral("Актуализация връзки лекарства-заболявания... "),
                                     DrugDiseaseHistoryStatements};
const THistoryDataKind kDiseases{QStringLiteral("NHIF_DIS_HIST_"),
                                 QStringLiteral("Актуализиране данни за заболявания... "),
                                 QStringLiteral("Актуализация заболявания... "), DiseaseHistoryStatements};

// The sub-step's unit: a thousandth of the file, so that the bar moves
// smoothly and a file of any size costs at most a thousand progress calls.
constexpr int kProgressBlocks = 1000;

int Block(qint64 position, qint64 size)
{
    return static_cast<int>(position * kProgressBlocks / size);
}

THistoryPeriod DescriptorPeriod(const QString &folder)
{
    QFile file(DescriptorPath(folder));
    if (!file.open(QIODevice::ReadOnly))
        throw EKCentralError(QStringLiteral("Грешка при четене на файл: ") + file.fileName());
    const QString text = Cp1251::decode(file.readAll());
    return {XMLStrToDate(GetTagValue(text, QStringLiteral("update_start_date"))),
            XMLStrToDate(GetTagValue(text, QStringLiteral("update_end_date")))};
}

// A line of the file without its line break.
QByteArray ChopLineBreak(QByteArray line)
{
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

} // namespace

THistoryApply::THistoryApply(TDMBase &db, const TOptions &options, IOperatorInterface &ui, IProgressInfo &progress)
    : m_db(db), m_options(options), m_ui(ui), m_progress(progress)
{
}

bool THistoryApply::ApplyHistoryContainer(const QString &path)
{
    bool failed = false;
    try {
        const QString starting = FormatPrintf(QStringLiteral("Прилагане на файл %s..."), {QFileInfo(path).fileName()});
        m_progress.SetMainProgress(starting, 1, 4);
        m_progress.SetSubProgress(QStringLiteral("Обработка..."), 1, 7);
        m_progress.AddLog(starting);
        // One run at a time on the central database: an apply run of another
        // desk would raise its requests beside these.
        const TRunLock lock(m_db);
        const TUnpackedDataFile unpacked = UnpackDataFile(path);
        if (unpacked.Files.isEmpty())
            throw EKCentralError(QStringLiteral("Не са открити данни за актуализация!"));
        const THistoryPeriod period = DescriptorPeriod(unpacked.Folder);
        // The container is one unit: its requests and its period commit
        // together once every data file of it is done, or none of them does,
        // so a failed container is offered again and raises nothing twice.
        TWholeTransaction unit(m_db);
        if (ApplyUnpacked(unpacked.Folder, unpacked.Files, period.StartDate, period.EndDate) > 0)
            RecordPeriod(m_db, period.StartDate, period.EndDate);
        unit.Commit();
        DeleteFolderTree(unpacked.Folder);
    } catch (const EKCentralError &e) {
        m_progress.AddLog(e.message());
        failed = true;
    } catch (const std::exception &e) {
        m_progress.AddLog(QString::fromUtf8(e.what()));
        failed = true;
    }
    m_progress.SetMainProgress(QStringLiteral("..."), 0, 100);
    m_progress.SetSubProgress(QStringLiteral("..."), 0, 100);
    m_progress.AddLog(QStringLiteral("Процесът завърши ") +
                      (failed ? QStringLiteral("с грешки") : QStringLiteral("успешно")) + QLatin1Char('.'));
    return !failed;
}

int THistoryApply::ApplyUnpacked(const QString &folder, const QStringList &files, const QDate &start,
                                 const QDate &end)
{
    QStringList dataFiles;
    for (const QString &file : files) {
        if (QFileInfo(file).fileName().compare(kDescriptor, Qt::CaseInsensitive) != 0)
            dataFiles << file;
    }
    int applied = 0;
    for (int k = 1; k <= dataFiles.size(); ++k) {
        m_progress.SetMainProgress(FormatPrintf(QStringLiteral("Прилагане на файл %d от %d"), {k, dataFiles.size()}), k,
                                   int(dataFiles.size()));
        if (ApplyHistoryDataFile(dataFiles[k - 1], start, end))
            ++applied;
    }
    return applied;
}

bool THistoryApply::ApplyHistoryDataFile(const QString &path, const QDate &start, const QDate &end)
{
    for (const THistoryDataKind *kind : {&kDrugs, &kDrugDiseases, &kDiseases}) {
        if (path.contains(kind->PathPart)) {
            ApplyKind(*kind, path, start, end);
            return true;
        }
    }
    return false;
}

void THistoryApply::ApplyDrugHistory(const QString &path, const QDate &start, const QDate &end)
{
    ApplyKind(kDrugs, path, start, end);
}

void THistoryApply::ApplyDrugDiseaseHistory(const QString &path, const QDate &start, const QDate &end)
{
    ApplyKind(kDrugDiseases, path, start, end);
}

void THistoryApply::ApplyDiseaseHistory(const QString &path, const QDate &start, const QDate &end)
{
    ApplyKind(kDiseases, path, start, end);
}

void THistoryApply::ApplyKind(const THistoryDataKind &kind, const QString &path, const QDate &start,
                              const QDate &end)
{
    m_progress.AddLog(kind.StartLog);
    const QString key = PeriodIdSQL(start, end);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EKCentralError(QStringLiteral("Грешка при четене на файл: ") + path);
    // The whole file is checked first: a bad record raises no request at all.
    CheckHistoryDataFile(path, kind.Statements);
    // Queued statements not yet raised are dropped with the engine when an error passes.
    TActualizationNZOK engine(m_db, m_options, m_ui);
    const qint64 size = file.size();
    int shownBlock = -1;
    while (!file.atEnd()) {
        if (size != 0 && Block(file.pos(), size) != shownBlock) {
            shownBlock = Block(file.pos(), size);
            m_progress.SetSubProgress(kind.SubStep, shownBlock, kProgressBlocks);
        }
        const QByteArray line = file.readLine();
        if (!line.contains("<ROW>"))
            continue;
        // Both statements are built before either is queued: a record that
        // cannot be converted sends neither its delete nor its insert.
        const THistoryStatementPair pair = kind.Statements(Cp1251::decode(ChopLineBreak(line)), key);
        engine.QueuePharmacyStatement(pair.Delete);
        engine.QueuePharmacyStatement(pair.Insert);
    }
    engine.FlushStatements();
}
