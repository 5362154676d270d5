// The disease classifier (MKB): listed diseases are inserted or updated and
// active, the others stay inactive.
#include "ActualizationNZOK.h"

#include "MKBCode.h"
#include "RecordFile.h"
#include "db/DMBase.h"

namespace {

// The name without trailing blanks and control characters.
QString TrimRight(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) <= QLatin1Char(' '))
        --end;
    return text.left(end);
}

} // namespace

void TActualizationNZOK::UpdateDiseases(const QString &copy, const QDate &fileDate)
{
    // The central classifier does not change while the file is applied (the
    // statements reach it with the requests): read it once.
    TCollatedSet known;
    known.Load(m_db, QStringLiteral("SELECT MKB FROM DISEASE"));
    TRecordFormat format = ResettingList(QStringLiteral("Актуализация на заболявания ..."), QLatin1Char('|'), 3,
                                         QStringLiteral("UPDATE DISEASE SET IS_ACTIVE='F';"));
    format.widths = {{0, 20, QLatin1String("DISEASE.MKB"), NormalisedMKB}, {1, 255, QLatin1String("DISEASE.NAME")}};
    ReadRecordFile(m_ui, copy, format, [&](const QStringList &fields, int) {
        const QString mkb = NormalisedMKB(fields.at(0));
        const QString name = TrimRight(fields.at(1));
        const bool chronic = fields.at(2) == QLatin1String("1");
        const QStringList names{QStringLiteral("MKB"), QStringLiteral("NAME"), QStringLiteral("IS_CHRONIC")};
        const QList<TFieldType> types{TFieldType::ftString, TFieldType::ftString, TFieldType::ftBoolean};
        const QVariantList values{mkb, name, chronic};
        if (!known.Contains(mkb))
            QueueStatement(TDMBase::BuildLiteralSQL(QStringLiteral("INSERT INTO DISEASE (ID,MKB,NAME,IS_ACTIVE,"
                                                                   "IS_CHRONIC) VALUES (GEN_ID(DISEASE_ID, 1),:MKB,"
                                                                   ":NAME,'T',:IS_CHRONIC);"),
                                                    names, types, values),
                           {});
        else
            QueueStatement(TDMBase::BuildLiteralSQL(QStringLiteral("UPDATE DISEASE SET NAME=:NAME, IS_ACTIVE='T', "
                                                                   "IS_CHRONIC = :IS_CHRONIC WHERE MKB=:MKB;"),
                                                    names, types, values),
                           {});
    });
    SnapshotDiseases(fileDate);
}
