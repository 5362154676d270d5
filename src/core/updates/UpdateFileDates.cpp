// The update date of a listed file, read by its kind: from the decoded
// content (old variants), the name, or the tags of a fix package.
#include "NZOKUpdateFile.h"

#include "OldFormatDecoder.h"
#include "UpdateFileNames.h"

#include "foundation/Cp1251.h"
#include "foundation/Errors.h"
#include "foundation/FileUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/XmlTags.h"

#include <QFile>

// Fills UpdateDate according to Kind: old-variant lists are first decoded into a file in appDir
// and the date is read from that copy, new-variant lists take it from their name, fix packages
// from their tags, and insured-rights files get a null date.
void TNZOKUpdateFile::ReadUpdateDate(const QString &appDir, IOperatorInterface &ui)
{
    switch (Kind) {
    case ukOldDrugs:
    case ukOldDrugDisease:
    case ukOldDiseases: {
        const QString target = IncludeTrailingBackslash(appDir) + DecodedFileName(Kind);
        DecodeOldFormatFile(appDir, FileName, target);
        UpdateDate = ReadDecodedListDate(target);
        return;
    }
    case ukDrugs:
    case ukDrugDisease:
    case ukDrugPrescriptionType:
    case ukDrugPatientAge:
    case ukDiseases:
    case ukSuppliers: {
        QDate date;
        UpdateDate = DateFromFileName(FileName, Kind, date) ? date : QDate();
        return;
    }
    case ukFixPackage:
        ReadFixPackage();
        return;
    case ukInsuredRights:
        UpdateDate = QDate();
        return;
    // Kinds named by digits only: a name that is not eight characters plus a four-character
    // extension gets a null date and an error shown through ui, while a name of that shape with no
    // valid day makes DateFromDigitName raise EConvertError, which leaves this method.
    case ukOldSuppliers:
    case ukPractices:
    case ukDivisibleDrugs:
    case ukUndefined: {
        QDate date;
        if (DateFromDigitName(FileName, date)) {
            UpdateDate = date;
        } else {
            UpdateDate = QDate();
            ShowError(ui, QStringLiteral("Невалидно име на актуализационен файл!"));
        }
        return;
    }
    }
}

void TNZOKUpdateFile::ReadFixPackage()
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EKCentralError(QStringLiteral("Файлът %1 не може да бъде отворен: %2").arg(FileName, file.errorString()));
    const QString text = Cp1251::decode(file.readAll());

    const QString date = GetTagValue(text, QStringLiteral("nzok_update_date")).trimmed();
    // A missing or blank tag leaves a null date; a fix_index that is not a base-ten number becomes
    // 0.
    UpdateDate = date.isEmpty() ? QDate() : XMLStrToDate(date);
    bool ok = false;
    FixIndex = GetTagValue(text, QStringLiteral("fix_index")).trimmed().toInt(&ok, 10);
    if (!ok)
        FixIndex = 0;
    Comment = GetTagValue(text, QStringLiteral("comment")).trimmed();
}
