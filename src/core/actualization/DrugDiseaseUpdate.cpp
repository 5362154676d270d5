// The drug-disease links: the list replaces DRUG_DISEASE in every pharmacy
// and in the central database.
#include "ActualizationNZOK.h"

#include "MKBCode.h"
#include "RecordFile.h"
#include "db/DMBase.h"
#include "db/EnvVarNames.h"
#include "foundation/Errors.h"
#include "foundation/PrintfFormat.h"
#include "foundation/XmlTags.h"

namespace {

const QString kCaption = QStringLiteral("Актуализация на връзки лекарства-заболявания ...");
const QString kDeleteLinks = QStringLiteral("DELETE FROM DRUG_DISEASE;");
// The order matches the placeholders :MKB and :NZOK_CODE, and the values are passed as {mkb, code}
// in the same order.
const QStringList kLinkNames{QStringLiteral("MKB"), QStringLiteral("NZOK_CODE")};
const QList<TFieldType> kLinkTypes{TFieldType::ftString, TFieldType::ftString};
// Field 0 of a record is the NZOK code and field 1 is the MKB code; the MKB field goes through
// NormalisedMKB.
const QList<TFieldWidth> kLinkWidths{{0, 20, QLatin1String("DRUG_DISEASE.NZOK_CODE")},
                                     {1, 20, QLatin1String("DRUG_DISEASE.MKB"), NormalisedMKB}};

} // namespace

void TActualizationNZOK::UpdateDrugDisease(const QString &copy, const QDate &fileDate)
{
    // The variable cannot change while the file is applied: read it once.
    const QDate inactiveAfter = m_db.GetEnvVarDate(EnvVar::NZOKInactiveDrugDiseaseAfterPrescrDate,
                                                   TDMBase::EnvTextToDate(EnvVar::DefaultDate));
    // Releases happen only for a file dated strictly after the variable's date; a file of that
    // very date releases nothing. The pairs are read once, before the loop.
    const bool release = fileDate > inactiveAfter;
    if (release)
        m_inactiveDrugDisease.Load(
            m_db, QStringLiteral("SELECT NZOK_CODE, MKB FROM NZOK_INACTIVE_DRUG_DISEASE"));
    // Two '|'-separated fields per record; the format carries the delete of every link, so the
    // list's links replace the table's rows.
    TRecordFormat format = ResettingList(kCaption, QLatin1Char('|'), 2, kDeleteLinks);
    format.widths = kLinkWidths;
    ReadRecordFile(m_ui, copy, format, [&](const QStringList &fields, int) {
        // The same normalised MKB is inserted and looked up for release, so both use one form of
        // the code.
        const QString mkb = NormalisedMKB(fields.at(1));
        const QString &code = fields.at(0);
        QueueStatement(TDMBase::BuildLiteralSQL(QStringLiteral("INSERT INTO DRUG_DISEASE (ID, MKB, NZOK_CODE) "
                                                               "VALUES(GEN_ID(DRUG_DISEASE_ID, 1), :MKB, :NZOK_CODE);"),
                                                kLinkNames, kLinkTypes, {mkb, code}),
                       {});
        if (release)
            ReleaseInactiveDrugDisease(code, mkb);
    });
    // The snapshot is taken after every insert is queued and before the queue is flushed.
    SnapshotDrugDisease(fileDate);
    FlushStatements();
}

void TActualizationNZOK::ReleaseInactiveDrugDisease(const QString &code, const QString &mkb)
{
    // The key order {code, mkb} matches the column order NZOK_CODE, MKB of the loaded query.
    if (!m_inactiveDrugDisease.Contains(QStringList{code, mkb}))
        return;
    // The literal form of the insert: a backquote stays a backquote, so the
    // delete finds the pair the list names.
    QueueStatement(FormatPrintf(QStringLiteral("DELETE FROM NZOK_INACTIVE_DRUG_DISEASE WHERE (NZOK_CODE=%s) AND (MKB=%s);"),
                                {TDMBase::SQLLiteral(TFieldType::ftString, code),
                                 TDMBase::SQLLiteral(TFieldType::ftString, mkb)}),
                   {});
}

void TActualizationNZOK::UpdateOldDrugDisease(const QString &copy)
{
    // The date of today stays in place only if the header line gives none; the header normally
    // replaces it.
    QDate fileDate = QDate::currentDate();
    TRecordFormat format = ResettingList(kCaption, QLatin1Char('\t'), 2, kDeleteLinks);
    // Tab-separated, with the first line a header rather than a link.
    format.headerLine = true;
    format.widths = kLinkWidths;
    // The first line holds the list's date: an old list is refused before
    // anything is queued.
    const auto readHeader = [&](const QStringList &fields, int lineNumber) {
        // Only the header line is read here; the other lines of the check pass are ignored.
        if (lineNumber != 1)
            return;
        fileDate = XMLStrToDate(fields.value(0));
        const QDate stored = m_db.GetEnvVarDate(EnvVar::NZOKLastUpdateDrugDisease,
                                                TDMBase::EnvTextToDate(EnvVar::DefaultDate));
        // An equal date is refused as well, so the same file cannot be applied twice.
        if (stored >= fileDate)
            throw EKCentralError(QStringLiteral("Избраният файл съдържа стара актуализация, която вече е била "
                                                "приложена върху базата данни!"));
    };
    ReadRecordFile(
        m_ui, copy, format,
        [&](const QStringList &fields, int lineNumber) {
            if (lineNumber == 1)
                return; // the header, read and checked by the check pass
            QueueStatement(TDMBase::BuildLiteralSQL(QStringLiteral("INSERT INTO DRUG_DISEASE (ID, MKB, NZOK_CODE) "
                                                                   "VALUES (GEN_ID(DRUG_DISEASE_ID, 1), :MKB, :NZOK_CODE);"),
                                                    kLinkNames, kLinkTypes, {NormalisedMKB(fields.at(1)), fields.at(0)}),
                           {});
        },
        [&](const QStringList &fields, int lineNumber) { readHeader(fields, lineNumber); });
    FlushStatements();
    // The date is stored only after the flush, so a refused or failing file leaves the stored date
    // unchanged.
    m_db.SetEnvVarDate(EnvVar::NZOKLastUpdateDrugDisease, fileDate);
}
