// The lists that set one column group of ARTICLE_NZOK: the prescription type
// and the allowed patient ages of each drug.
#include "ActualizationNZOK.h"

#include "RecordFile.h"
#include "RecordValues.h"
#include "db/DMBase.h"
#include "foundation/Errors.h"
#include "foundation/Money.h"
#include "foundation/Win1251Text.h"

#include <QSet>

namespace {

// The stored PRESCRIPTION_TYPE_ID of a file code 1..4.
int StoredPrescriptionType(const QString &field, int lineNumber)
{
    // File code n gives stored[n-1]: code 1 gives 1, code 2 gives 6, code 3 gives 5, code 4 gives
    // 2.
    static const int stored[] = {1, 6, 5, 2};
    const int code = RecordInteger(field, lineNumber);
    if (code < 1 || code > 4)
        throw ERangeError(QStringLiteral("Невалиден код на тип рецепта %1 на ред %2 от актуализационния файл!\r\n"
                                         "Допустимите кодове са от 1 до 4.")
                              .arg(code)
                              .arg(lineNumber));
    return stored[code - 1];
}

// Months to years, rounded to two decimals.
double AgeInYears(const QString &months, int lineNumber)
{
    // The value is rounded to two decimals through RoundMoney: 18 months gives 1.5, and 7 months
    // gives 0.5833…, which becomes 0.58.
    return RoundMoney(RecordInteger(months, lineNumber) / 12.0).ToDouble();
}

// Both lists check their first field against a width of 20 under the ARTICLE_NZOK.NZOK_CODE name.
const QList<TFieldWidth> kCodeWidth{{0, 20, QLatin1String("ARTICLE_NZOK.NZOK_CODE")}};

} // namespace

// Not a resetting list: no column is cleared first, an empty file is accepted, and HoldCutList is
// never called.
void TActualizationNZOK::UpdateDrugPrescriptionTypes(const QString &copy, const QDate &fileDate)
{
    // "code|value" of the codes seen with the values 1 and 6, without regard to case.
    QSet<QString> seen;
    TRecordFormat format{QStringLiteral("Актуализация на активните връзки лекарство - тип рецепта ..."),
                         QLatin1Char('|'), 2};
    format.widths = kCodeWidth;
    // ReadRecordFile gets two callbacks. The first queues each update. The second only runs
    // StoredPrescriptionType, so a bad code raises. The count it returns decides whether the
    // history copy is made.
    const qsizetype lines = ReadRecordFile(
        m_ui, copy, format,
        [&](const QStringList &fields, int lineNumber) {
            const QString &code = fields.at(0);
            const int value = StoredPrescriptionType(fields.at(1), lineNumber);
            // The code is upper-cased, so "a1" and "A1" share the same key.
            const QString key = UpperCaseWin1251(code) + QLatin1Char('|');
            int written = value;
            // A code listed with stored types 1 and 6 gets 7 from the second such record onward.
            // For example, "A1|1" writes 1 and records "A1|1"; then "a1|2" maps to 6, finds "A1|1"
            // and writes 7.
            if ((value == 6 && seen.contains(key + QLatin1Char('1'))) ||
                (value == 1 && seen.contains(key + QLatin1Char('6'))))
                written = 7;
            // Only the values 1 and 6 are recorded; the other stored types never lead to 7.
            if (value == 1 || value == 6)
                seen.insert(key + QString::number(value));
            // The central argument is empty, so the pharmacy statement serves the central database
            // as well.
            QueueStatement(TDMBase::BuildLiteralSQL(QStringLiteral("UPDATE ARTICLE_NZOK SET PRESCRIPTION_TYPE_ID = "
                                                                   ":PRESCRIPTION_TYPE_ID WHERE NZOK_CODE = :NZOK_CODE;"),
                                                    {QStringLiteral("PRESCRIPTION_TYPE_ID"), QStringLiteral("NZOK_CODE")},
                                                    {TFieldType::ftInteger, TFieldType::ftString}, {written, code}),
                           {});
        },
        [](const QStringList &fields, int lineNumber) { StoredPrescriptionType(fields.at(1), lineNumber); });
    // The history copy of ARTICLE_NZOK is replaced only when the file had records. The final flush
    // is left to StoreLastUpdate in ApplyDatedList.
    if (lines > 0)
        SnapshotArticleNZOK(fileDate);
}

void TActualizationNZOK::UpdateDrugPatientAges(const QString &copy, const QDate &fileDate)
{
    // Before the first record, every drug's age limits are reset to 0. An empty file is refused,
    // and the cut-list check counts the drugs whose limit is not 0.
    TRecordFormat format =
        ResettingList(QStringLiteral("Актуализация на възрастовите ограничения на лекарствата ..."), QLatin1Char('|'), 3,
                      QStringLiteral("UPDATE ARTICLE_NZOK SET MIN_AGE = 0, MAX_AGE = 0;"));
    format.widths = kCodeWidth;
    ReadRecordFile(
        m_ui, copy, format,
        [&](const QStringList &fields, int lineNumber) {
            // Both limits are stored in years, as floats.
            QueueStatement(
                TDMBase::BuildLiteralSQL(QStringLiteral("UPDATE ARTICLE_NZOK SET MIN_AGE = :MIN_AGE, MAX_AGE = :MAX_AGE "
                                                        "WHERE NZOK_CODE = :NZOK_CODE;"),
                                         {QStringLiteral("MIN_AGE"), QStringLiteral("MAX_AGE"), QStringLiteral("NZOK_CODE")},
                                         {TFieldType::ftFloat, TFieldType::ftFloat, TFieldType::ftString},
                                         {AgeInYears(fields.at(1), lineNumber), AgeInYears(fields.at(2), lineNumber),
                                          fields.at(0)}),
                {});
        },
        [](const QStringList &fields, int lineNumber) {
            // The values are parsed only so that a bad number raises; nothing is queued here.
            AgeInYears(fields.at(1), lineNumber);
            AgeInYears(fields.at(2), lineNumber);
        });
    SnapshotArticleNZOK(fileDate);
    // The snapshot statements are raised here. StoreLastUpdate then queues the date and flushes
    // once more.
    FlushStatements();
}
