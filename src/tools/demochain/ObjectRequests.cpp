/*
 * Maps a request's NOM_ID to the nomenclature class that saves it and to the live tables that hold
 * its rows. SaveObjectCopy builds the object, loads the request's copy from its update table,
 * saves it and answers the new ID. A missing copy, a false return and an exception from the save
 * all end as one EKCentralError.
 */
#include "ObjectRequests.h"

#include "business/Article.h"
#include "business/ArticleGroup.h"
#include "business/MeasureName.h"
#include "business/Producer.h"
#include "business/Supplier.h"
#include "foundation/Errors.h"

#include <memory>

namespace {

// Kinds 1 to 5 each get their own class, built on the central connection and options. Any other
// NOM_ID raises instead of answering null.
std::unique_ptr<TNomenclatureObject> CreateObject(TDMBase &central, const TOptions &options, int nomId)
{
    switch (nomId) {
    case 1: return std::make_unique<TArticle>(central, options);
    case 2: return std::make_unique<TArticleGroup>(central, options);
    case 3: return std::make_unique<TSupplier>(central, options);
    case 4: return std::make_unique<TProducer>(central, options);
    case 5: return std::make_unique<TMeasureName>(central, options);
    default: throw EKCentralError(QStringLiteral("Непознат вид заявка: NOM_ID = %1.").arg(nomId));
    }
}

} // namespace

QList<TObjectTable> ObjectTables(int nomId)
{
    const QLatin1String id("ID");
    // An unknown kind answers an empty list, where CreateObject raises for the same value.
    switch (nomId) {
    case 1:
        return {{QLatin1String("ARTICLE"), id}, {QLatin1String("ARTICLE_NZOK"), id},
                {QLatin1String("MEASURE"), QLatin1String("ARTICLE_ID")}};
    case 2: return {{QLatin1String("ARTICLE_GROUP"), id}};
    case 3: return {{QLatin1String("SUPPLIER"), id}};
    case 4: return {{QLatin1String("PRODUCER"), id}};
    case 5: return {{QLatin1String("MEASURE_NAME"), id}};
    default: return {};
    }
}

qint32 SaveObjectCopy(TDMBase &central, const TOptions &options, int nomId, int request)
{
    const std::unique_ptr<TNomenclatureObject> object = CreateObject(central, options, nomId);
    if (!object->LoadFromNomUpdateTable(request))
        throw EKCentralError(QStringLiteral("Заявката няма копие на обекта (NOM_UPDATE_*)."));
    QString error;
    bool saved = false;
    // An exception from SaveToDB becomes the same error text as a false return, so both raise the
    // same EKCentralError below.
    try {
        saved = object->SaveToDB(error);
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    if (!saved)
        throw EKCentralError(QStringLiteral("Централна база данни: обектът не е записан:\n") + error);
    return object->GetID();
}
