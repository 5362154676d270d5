/*
 * Keeps one article group row (a name, four money amounts and a ticket group) and moves it between
 * ARTICLE_GROUP, its request copy in NOM_UPDATE_ARTICLE_GROUP and the value stream. Every
 * statement exists in a parameter form and a literal form. ExecNomStatement picks one by
 * UseParameters() and fills it from the list Values() returns. Saving inserts a new group and
 * takes its generated ID, or renames a stored one; writing a request hands the copy insert to
 * WriteRequestAndCopy.
 */
#include "ArticleGroup.h"

#include "NomStatement.h"
#include "ValueStream.h"
#include "db/DMBase.h"
#include "foundation/Errors.h"
#include "foundation/VariantHelpers.h"

#include <QSqlRecord>

namespace {

const QString kInsertWithParameters = QStringLiteral(
    "INSERT INTO ARTICLE_GROUP(NAME,MAX_OVERRATE,DEFAULT_DISCOUNT,DEFAULT_NZOK_DISCOUNT, TICKET_GROUP, "
    "CUSTOM_CARDS_DISCOUNT) VALUES(:NAME,:MAX_OVERRATE,:DEFAULT_DISCOUNT,:DEFAULT_NZOK_DISCOUNT,:TICKET_GROUP,"
    ":CUSTOM_CARDS_DISCOUNT)");
// The %s/%d slots follow the order of Values(), where TICKET_GROUP is the only %d and comes fifth;
// reordering Values() breaks this form.
const QString kInsertWithLiterals = QStringLiteral(
    "INSERT INTO ARTICLE_GROUP(NAME,MAX_OVERRATE,DEFAULT_DISCOUNT,DEFAULT_NZOK_DISCOUNT, TICKET_GROUP, "
    "CUSTOM_CARDS_DISCOUNT) \r\nVALUES(%s, %s, %s, %s, %d, %s)");
const QString kCopyColumns = QStringLiteral(
    "INSERT INTO NOM_UPDATE_ARTICLE_GROUP (ACTION_REQUEST_ID, ID, NAME, MAX_OVERRATE, DEFAULT_DISCOUNT, "
    "DEFAULT_NZOK_DISCOUNT, TICKET_GROUP, CUSTOM_CARDS_DISCOUNT) \r\nVALUES                               ");
const QString kCopyWithParameters =
    kCopyColumns
    + QStringLiteral("(:ACTION_REQUEST_ID, :ID,:NAME,:MAX_OVERRATE,:DEFAULT_DISCOUNT,:DEFAULT_NZOK_DISCOUNT,"
                     ":TICKET_GROUP,:CUSTOM_CARDS_DISCOUNT)");
// The copy puts ACTION_REQUEST_ID and ID as %d ahead of the same six values; the extra spaces only
// align the columns.
const QString kCopyWithLiterals =
    kCopyColumns
    + QStringLiteral("(%d,                %d, %s,   %s,           %s,               %s,                    %d,"
                     "           %s)");

// Reads the column as a double with default 0 and turns it into TMoney.
TMoney MoneyField(const QSqlRecord &record, const QString &name)
{
    return TMoney::FromDouble(VarToFloatDef(record.value(name), 0));
}

// Money values are handed over as text with the ftCurrency type.
TStatementValue MoneyValue(const QString &name, TMoney value)
{
    return {name, TFieldType::ftCurrency, value.ToText()};
}

} // namespace

TArticleGroup::TArticleGroup(TDMBase &dm, const TOptions &options) : TNomenclatureObject(dm, options)
{
    TArticleGroup::Clear();
}

void TArticleGroup::Assign(const TNomenclatureObject *source)
{
    const auto *group = dynamic_cast<const TArticleGroup *>(source);
    KcAssert(group != nullptr, QStringLiteral("Invalid assign operation on TArticleGroup"));
    TNomenclatureObject::Assign(source);
    NAME = group->NAME;
    MAX_OVERRATE = group->MAX_OVERRATE;
    DEFAULT_DISCOUNT = group->DEFAULT_DISCOUNT;
    TICKET_GROUP = group->TICKET_GROUP;
    DEFAULT_NZOK_DISCOUNT = group->DEFAULT_NZOK_DISCOUNT;
    CUSTOM_CARDS_DISCOUNT = group->CUSTOM_CARDS_DISCOUNT;
}

void TArticleGroup::Clear()
{
    TNomenclatureObject::Clear();
    NAME.clear();
    MAX_OVERRATE = DEFAULT_DISCOUNT = DEFAULT_NZOK_DISCOUNT = CUSTOM_CARDS_DISCOUNT = TMoney();
    TICKET_GROUP = 1;
}

void TArticleGroup::LoadFromDataSet(const QSqlRecord &record)
{
    TNomenclatureObject::LoadFromDataSet(record);
    NAME = record.value(QStringLiteral("NAME")).toString();
    MAX_OVERRATE = MoneyField(record, QStringLiteral("MAX_OVERRATE"));
    DEFAULT_DISCOUNT = MoneyField(record, QStringLiteral("DEFAULT_DISCOUNT"));
    // A TICKET_GROUP that cannot be read becomes 0 here, while Clear sets 1.
    TICKET_GROUP = VarToIntDef(record.value(QStringLiteral("TICKET_GROUP")), 0);
    DEFAULT_NZOK_DISCOUNT = MoneyField(record, QStringLiteral("DEFAULT_NZOK_DISCOUNT"));
    CUSTOM_CARDS_DISCOUNT = MoneyField(record, QStringLiteral("CUSTOM_CARDS_DISCOUNT"));
}

bool TArticleGroup::LoadFromNomUpdateTable(qint32 actionRequestID)
{
    return LoadFromRequestCopy(*this, QStringLiteral("SELECT * FROM nom_update_article_group WHERE ACTION_REQUEST_ID = "),
                               actionRequestID);
}

QList<TStatementValue> TArticleGroup::Values() const
{
    return {{QStringLiteral("NAME"), TFieldType::ftString, TextValue(NAME)},
            MoneyValue(QStringLiteral("MAX_OVERRATE"), MAX_OVERRATE),
            MoneyValue(QStringLiteral("DEFAULT_DISCOUNT"), DEFAULT_DISCOUNT),
            MoneyValue(QStringLiteral("DEFAULT_NZOK_DISCOUNT"), DEFAULT_NZOK_DISCOUNT),
            {QStringLiteral("TICKET_GROUP"), TFieldType::ftInteger, TICKET_GROUP},
            MoneyValue(QStringLiteral("CUSTOM_CARDS_DISCOUNT"), CUSTOM_CARDS_DISCOUNT)};
}

bool TArticleGroup::SaveToDB(QString &)
{
    // The existence query runs for every ID, including the new-group ID -1.
    const bool stored =
        DM().HasRecords(QStringLiteral("SELECT ID FROM ARTICLE_GROUP WHERE ID = ") + QString::number(GetID()));
    // ID -1 marks a new group: it is inserted and takes the ID the database generated.
    if (GetID() == -1) {
        ExecNomStatement(DM(), UseParameters(), kInsertWithParameters, kInsertWithLiterals, Values());
        SetID(qint32(DM().GetLastInsertID()));
    } else if (stored) {
        ExecNomStatement(DM(), UseParameters(), QStringLiteral("UPDATE ARTICLE_GROUP SET NAME=:NAME WHERE ID=:ID"),
                         QStringLiteral("UPDATE ARTICLE_GROUP SET NAME=%s WHERE ID=%d"),
                         {Values().constFirst(), {QStringLiteral("ID"), TFieldType::ftInteger, GetID()}});
    }
    return true;
}

void TArticleGroup::SaveToNomUpdateTable(const TNomUpdateTablePrivateParams &params)
{
    // The copy row carries ActionRequestID and the group's own ID ahead of the six values.
    WriteRequestAndCopy(*this, params, true, [this] {
        ExecNomStatement(DM(), UseParameters(), kCopyWithParameters, kCopyWithLiterals,
                         QList<TStatementValue>{{QStringLiteral("ACTION_REQUEST_ID"), TFieldType::ftInteger, ActionRequestID},
                                                {QStringLiteral("ID"), TFieldType::ftInteger, GetID()}}
                             + Values());
    });
}

// Deletes by the given id, not by the group's own ID.
bool TArticleGroup::DeleteFromDB(qint32 id)
{
    DM().ExecSQL(QStringLiteral("DELETE FROM ARTICLE_GROUP WHERE ID = ") + QString::number(id) + QLatin1Char(';'));
    return true;
}

// Article groups have nothing to check before a request.
bool TArticleGroup::CheckConflicts(bool)
{
    return true;
}

void TArticleGroup::ReadFromStream(IValueReader &reader)
{
    // After the base part, fields are read in the order WriteToStream writes them: ID, NAME,
    // MAX_OVERRATE, DEFAULT_DISCOUNT, TICKET_GROUP, DEFAULT_NZOK_DISCOUNT, CUSTOM_CARDS_DISCOUNT.
    // Unlike in Values(), TICKET_GROUP comes before DEFAULT_NZOK_DISCOUNT.
    TNomenclatureObject::ReadFromStream(reader);
    TNomenclatureObject::SetID(reader.ReadInteger());
    NAME = reader.ReadString();
    MAX_OVERRATE = reader.ReadCurrency();
    DEFAULT_DISCOUNT = reader.ReadCurrency();
    TICKET_GROUP = reader.ReadInteger();
    DEFAULT_NZOK_DISCOUNT = reader.ReadCurrency();
    CUSTOM_CARDS_DISCOUNT = reader.ReadCurrency();
}

void TArticleGroup::WriteToStream(IValueWriter &writer) const
{
    // Must match ReadFromStream field for field, so a change to one needs the same change in the
    // other.
    writer.WriteInteger(GetID());
    writer.WriteString(NAME);
    writer.WriteCurrency(MAX_OVERRATE);
    writer.WriteCurrency(DEFAULT_DISCOUNT);
    writer.WriteInteger(TICKET_GROUP);
    writer.WriteCurrency(DEFAULT_NZOK_DISCOUNT);
    writer.WriteCurrency(CUSTOM_CARDS_DISCOUNT);
}
