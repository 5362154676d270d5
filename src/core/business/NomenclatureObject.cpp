/*
 * Holds the state that all nomenclature objects share: the object's ID and its request number,
 * with -1 meaning none for both. A table in NOM_ID order maps each class name to its request kind.
 */
#include "NomenclatureObject.h"

#include "NomEnums.h"
#include "ValueStream.h"
#include "foundation/AppOptions.h"
#include "foundation/Errors.h"
#include "foundation/VariantHelpers.h"

#include <QSqlRecord>

#include <array>

namespace {

// The class of each request kind, in NOM_ID order.
const std::array<QLatin1String, 6> kNomObjectClasses = {
    QLatin1String("TArticle"),  QLatin1String("TArticleGroup"), QLatin1String("TSupplier"),
    QLatin1String("TProducer"), QLatin1String("TMeasureName"),  QLatin1String("TSQLDataPack"),
};
// Stops the build when the enum and the table differ in length, which keeps the ordinals and the
// NOM_IDs aligned.
static_assert(notSQLDataPack + 1 == int(kNomObjectClasses.size()));

} // namespace

TNomenclatureObject::TNomenclatureObject(TDMBase &dm, const TOptions &options) : m_dm(dm), m_options(options)
{
    // Qualified call; while the base is being constructed, only the base Clear can run anyway.
    TNomenclatureObject::Clear();
}

TNomenclatureObject::~TNomenclatureObject() = default;

void TNomenclatureObject::Assign(const TNomenclatureObject *source)
{
    KcAssert(source != nullptr, QStringLiteral("Invalid assign operation on TNomenclatureObject"));
    SetID(source->GetID());
    ActionRequestID = source->ActionRequestID;
}

void TNomenclatureObject::SetID(qint32 value)
{
    m_id = value;
}

qint32 TNomenclatureObject::GetID() const
{
    return m_id;
}

void TNomenclatureObject::LoadFromDataSet(const QSqlRecord &record)
{
    const int idField = record.indexOf(QStringLiteral("ID"));
    if (idField < 0)
        throw EKCentralError(QStringLiteral("Полето „ID“ липсва в данните на %1.").arg(ClassName()));
    // A present but null ID falls back to 0, not -1, so a loaded object does not count as new.
    SetID(VarToIntDef(record.value(idField), 0));
    const int requestField = record.indexOf(QStringLiteral("ACTION_REQUEST_ID"));
    // A record that has the column but a null value gives 0; only a missing column gives -1.
    ActionRequestID = requestField >= 0 ? VarToIntDef(record.value(requestField), 0) : -1;
}

void TNomenclatureObject::Clear()
{
    m_id = -1;
    ActionRequestID = -1;
}

bool TNomenclatureObject::IsNew() const
{
    return GetID() == -1;
}

void TNomenclatureObject::ReadFromStream(IValueReader &)
{
    Clear();
}

bool TNomenclatureObject::UseParameters() const
{
    return m_options.UseParametersInSQLStatements;
}

int TNomenclatureObject::NomObjectID(const TNomenclatureObject &object)
{
    const QString name = object.ClassName();
    // The match is exact and case-sensitive: TMeasureName is at index 4 and so gives NOM_ID 5.
    for (std::size_t i = 0; i < kNomObjectClasses.size(); ++i)
        if (name == kNomObjectClasses[i])
            return int(i) + 1;
    throw EKCentralError(QStringLiteral("Unknown Nom object class %1!").arg(name));
}
