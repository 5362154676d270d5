/*
 * Applies one NZOK update file. ApplyFile sets Kind and reads the date from the file name for
 * dated kinds. PrepareFile then copies or decodes the file into the program folder. A retired kind
 * only shows its message. A dated list must be newer than the stored date. The kind's work then
 * runs inside one TWholeTransaction. Kind is shared state: PrepareFile, CopyPath, ApplyDatedList
 * and HoldCutList all read it, so it must be set first.
 */
#include "ActualizationNZOK.h"

#include "ActualizationKinds.h"
#include "db/DMBase.h"
#include "db/EnvVarNames.h"
#include "db/WholeTransaction.h"
#include "foundation/AppOptions.h"
#include "foundation/Errors.h"
#include "foundation/FileUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/OperatorInterface.h"
#include "foundation/PrintfFormat.h"
#include "updates/OldFormatDecoder.h"
#include "updates/UpdateFileNames.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Relies on the dated kinds lying next to each other in the enum, from ukDrugs through
// ukSuppliers.
bool IsDatedKind(TNZOKUpdateKind kind)
{
    return kind >= ukDrugs && kind <= ukSuppliers;
}

} // namespace

TActualizationNZOK::TActualizationNZOK(TDMBase &db, const TOptions &options, IOperatorInterface &ui)
    : m_db(db), m_options(options), m_ui(ui)
{}

void TActualizationNZOK::ApplyFile(TNZOKUpdateKind kind, const QString &fileName)
{
    // Kind must be set before PrepareFile and CopyPath, which read it instead of taking a
    // parameter.
    Messages.clear();
    Kind = kind;
    QDate fileDate;
    // The date is taken before anything is copied, so a renamed file fails before the program
    // folder is touched.
    if (IsDatedKind(kind) && !DateFromFileName(fileName, kind, fileDate))
        throw EKCentralError(QStringLiteral("Грешка при извличане на датата на актуализационния файл!\r"
                                            "Вероятно името му е било променено!"));
    // Statements still pending from earlier are raised here, before the new unit begins, so they
    // are not mixed with this file's work.
    ResetStatements(true);
    // The copy is made before the retired-kind check, so kinds that have both a copy name and a
    // message (kinds 0, 3, 4 and 5) still get their copy.
    PrepareFile(fileName);

    const TKindActualization &actualization = KindActualization(kind);
    if (!actualization.plainMessage.isEmpty()) {
        ShowMessageBox(m_ui, actualization.plainMessage, TMsgDlgType::mtCustom, TMsgDlgBtn::mbOK);
        return;
    }
    // The stored date is read (and stored with its default on first use)
    // before the file's unit: it is no write of the file.
    if (IsDatedKind(kind)) {
        const QDate stored =
            m_db.GetEnvVarDate(actualization.lastUpdateVariable, TDMBase::EnvTextToDate(EnvVar::DefaultDate));
        // An equal date is refused too: a file dated the same day as the stored date counts as
        // already applied.
        if (stored >= fileDate)
            throw EKCentralError(QStringLiteral("Избраният файл съдържа стара актуализация, която вече е била "
                                                "приложена върху базата данни!"));
    }
    // Everything the file writes to the central database is one unit: its
    // requests with their copies and scripts, the live rows of new objects,
    // the direct statements, the history period and the stored date. An
    // error that ends the file keeps none of it, and its pending statements
    // are dropped, never raised with the next file.
    TWholeTransaction unit(m_db);
    // On any exception the pending statements are dropped without being raised, the exception is
    // rethrown, and Commit is never reached.
    try {
        switch (kind) {
        case ukFixPackage:
            ApplyFixPackage(fileName);
            break;
        case ukOldDrugDisease:
            UpdateOldDrugDisease(CopyPath());
            break;
        // Nothing is written for this kind; its decoded copy was already made by PrepareFile.
        case ukOldDiseases:
            break;
        default:
            ApplyDatedList(fileDate);
        }
        // The last batch is raised inside the unit, so its request is committed together with the
        // file's other writes.
        ResetStatements(true);
    } catch (...) {
        ResetStatements(false);
        throw;
    }
    unit.Commit();
}

void TActualizationNZOK::PrepareFile(const QString &fileName)
{
    const TKindActualization &actualization = KindActualization(Kind);
    if (Kind == ukUndefined)
        throw EKCentralError(
            QStringLiteral("Видът на файла „%1“ не е определен: файлът не може да бъде приложен.").arg(FileNameOf(fileName)));
    // Kinds with no copy name (entries 6 to 8) copy nothing.
    if (actualization.copyName.isEmpty())
        return;
    const QString target = CopyPath();
    // The decoder writes the target itself, so no delete is done first.
    if (actualization.decoded) {
        DecodeOldFormatFile(m_options.AppDir, fileName, target);
        return;
    }
    const QFileInfo existing(target);
    // exists() follows links, so a dangling symlink reports false; isSymLink catches that case.
    // The target must be gone because QFile::copy does not overwrite an existing file.
    if ((existing.exists() || existing.isSymLink()) && !ForceDeleteFile(target))
        throw EKCentralError(FormatPrintf(QStringLiteral("Грешка при изтриване на файла \"%s\"!"), {target}));
    if (!QFile::copy(fileName, target))
        throw EKCentralError(QStringLiteral("Грешка при копирането на файла!"));
}

QString TActualizationNZOK::CopyPath() const
{
    // For a kind without a copy name this is just the folder followed by a slash.
    return m_options.AppDir + QLatin1Char('/') + KindActualization(Kind).copyName;
}

TRecordFormat TActualizationNZOK::ResettingList(const QString &caption, QChar separator, int fieldCount,
                                               const QString &reset)
{
    TRecordFormat format{caption, separator, fieldCount};
    format.refuseEmpty = true;
    // The lambdas capture this, so the format must not outlive the engine. The reset text is
    // captured by value.
    format.beforeFirstRecord = [this, reset] { QueueStatement(reset, {}); };
    // HoldCutList gets the list's record count and may raise the refusal before any record is
    // worked.
    format.beforeWork = [this](qsizetype records) { HoldCutList(records); };
    return format;
}

void TActualizationNZOK::ApplyDatedList(const QDate &fileDate)
{
    // The variable is read before the dispatch, so every dated list stores its date under its own
    // kind's entry.
    const QString variable = KindActualization(Kind).lastUpdateVariable;
    const QString copy = CopyPath();
    switch (Kind) {
    case ukDrugs:
        UpdateDrugs(copy, fileDate);
        break;
    case ukDrugDisease:
        UpdateDrugDisease(copy, fileDate);
        break;
    case ukDrugPrescriptionType:
        UpdateDrugPrescriptionTypes(copy, fileDate);
        break;
    case ukDrugPatientAge:
        UpdateDrugPatientAges(copy, fileDate);
        break;
    case ukDiseases:
        UpdateDiseases(copy, fileDate);
        break;
    case ukSuppliers:
        UpdateSuppliers(copy, fileDate);
        break;
    default:
        throw ERangeError(QStringLiteral("Невалиден вид актуализация %1.").arg(int(Kind)));
    }
    // Reached only when the list procedure returns normally; StoreLastUpdate queues the date and
    // flushes.
    StoreLastUpdate(variable, fileDate);
}
