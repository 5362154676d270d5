/*
 * Keeps one Firebird database file per pharmacy in a folder and makes and seeds a missing one from
 * the central database. It also keeps undo copies of those files around each request. Database
 * caches each opened database and Schema caches each read schema. Seed builds one INSERT script
 * from central rows through TPharmacyRows and runs it at once. Keep, Restore and Discard work on
 * the ".undo" subfolder, whose "request" marker tells RecoverInterrupted that its copies are a
 * complete set and which request they belong to.
 */
#include "PharmacyFolder.h"

#include "db/DMBase.h"
#include "foundation/Errors.h"

#include <QDir>
#include <QFile>

namespace {

// The central tables a new pharmacy database is seeded from, parents before
// children, with the rows that belong in a pharmacy.
struct TSeedTable
{
    QLatin1String table;
    QLatin1String where;
};

// Each table comes after the tables its rows point to, so the single seeding script inserts
// parents first. ARTICLE_NZOK and MEASURE take only rows of articles that are seeded too.
const TSeedTable kSeedTables[] = {
    {QLatin1String("KZQ_ENV_VARS"), QLatin1String("PHARM_ID = 0")},
    {QLatin1String("PRODUCER"), {}},
    {QLatin1String("MEASURE_NAME"), {}},
    {QLatin1String("ARTICLE_GROUP"), {}},
    {QLatin1String("ARTICLE"), {}},
    {QLatin1String("ARTICLE_NZOK"), QLatin1String("ID IN (SELECT ID FROM ARTICLE)")},
    // A measure with ARTICLE_ID 0 is a request's temporary row, not yet an article's.
    {QLatin1String("MEASURE"), QLatin1String("ARTICLE_ID IN (SELECT ID FROM ARTICLE)")},
    {QLatin1String("DISEASE"), {}},
    {QLatin1String("DRUG_DISEASE"), {}},
    {QLatin1String("SUPPLIER"), {}},
    {QLatin1String("NZOK_INACTIVE_DRUG_DISEASE"), {}},
    {QLatin1String("NZOK_INACTIVE_AFTER_DATE"), {}},
};

const QString kRequestFile = QStringLiteral("request");

void CopyFile(const QString &from, const QString &to)
{
    // The target is removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw EKCentralError(QStringLiteral("Файлът %1 не може да бъде копиран в %2.").arg(from, to));
}

} // namespace

QByteArray PharmacySchemaScript()
{
    QFile schema(QStringLiteral(":/demochain/pharmacy-firebird.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        throw EKCentralError(QStringLiteral("Схемата на аптечната база данни липсва в програмата."));
    return schema.readAll();
}

TPharmacyFolder::TPharmacyFolder(TDMBase &central, QString folder)
    : m_central(central), m_folder(QDir::cleanPath(std::move(folder)))
{}

TPharmacyFolder::~TPharmacyFolder() = default;

QString TPharmacyFolder::FileName(int pharmacy) const
{
    return m_folder + QStringLiteral("/%1.fdb").arg(pharmacy);
}

QString TPharmacyFolder::UndoFolder() const
{
    return m_folder + QStringLiteral("/.undo");
}

const TFirebirdDatabase &TPharmacyFolder::Database(int pharmacy)
{
    auto found = m_databases.find(pharmacy);
    if (found != m_databases.end())
        return *found->second;
    if (!QDir().mkpath(m_folder))
        throw EKCentralError(QStringLiteral("Папката %1 не може да бъде създадена.").arg(m_folder));
    auto database = std::make_unique<TFirebirdDatabase>(FileName(pharmacy));
    // An existing file is taken as already seeded and opened as it is. Only a missing one is
    // created from the carried schema.
    if (!QFile::exists(database->FileName())) {
        try {
            database->Create(PharmacySchemaScript());
            Seed(*database, Schema(pharmacy, *database));
        } catch (...) {
            // A half-made database would be taken for a seeded one next time.
            QFile::remove(database->FileName());
            // The schema cached while seeding is dropped as well, so the next attempt reads it
            // again from the new file.
            m_schemas.erase(pharmacy);
            throw;
        }
    }
    // The database is cached only after creation and seeding succeeded, so a failure leaves
    // m_databases unchanged.
    return *m_databases.emplace(pharmacy, std::move(database)).first->second;
}

const TPharmacySchema &TPharmacyFolder::Schema(int pharmacy)
{
    return Schema(pharmacy, Database(pharmacy));
}

const TPharmacySchema &TPharmacyFolder::Schema(int pharmacy, const TFirebirdDatabase &database)
{
    auto found = m_schemas.find(pharmacy);
    if (found == m_schemas.end())
        found = m_schemas.emplace(pharmacy, TPharmacySchema::Read(database)).first;
    return found->second;
}

void TPharmacyFolder::Seed(const TFirebirdDatabase &database, const TPharmacySchema &schema)
{
    const TPharmacyRows rows(m_central, schema);
    QByteArray script;
    for (const TSeedTable &seed : kSeedTables) {
        // A table that either database lacks is skipped rather than failing the seed.
        if (!schema.HasTable(seed.table) || !m_central.TableExists(seed.table))
            continue;
        qint64 highest = 0;
        script += rows.Inserts(seed.table, seed.where, &highest);
        // The pharmacy numbers its new rows after the seeded ones.
        const QString generator = seed.table + QStringLiteral("_ID");
        // GEN_ID(g, 0) reads the generator's current value, so the step moves it straight to the
        // highest seeded ID. For example, highest 120 and current 0 add 120 - 0, and the
        // pharmacy's next ID is 121.
        if (highest > 0 && schema.generators.contains(generator))
            script += QStringLiteral("SELECT GEN_ID(%1, %2 - GEN_ID(%1, 0)) FROM RDB$DATABASE;\n")
                          .arg(generator)
                          .arg(highest)
                          .toLatin1();
    }
    // A failing statement raises with Firebird's report, and the catch in Database then removes
    // the file.
    const TFirebirdScriptResult result = database.RunScript(script);
    if (!result.Succeeded())
        throw EKCentralError(QStringLiteral("Аптечната база данни %1 не може да бъде заредена от централната:\n%2")
                                 .arg(database.FileName(), result.Report()));
}

void TPharmacyFolder::Keep(int request, const QList<int> &pharmacies)
{
    // Copies left by an earlier request are dropped first, so the folder holds only this request's
    // files.
    Discard();
    if (!QDir().mkpath(UndoFolder()))
        throw EKCentralError(QStringLiteral("Папката %1 не може да бъде създадена.").arg(UndoFolder()));
    // Database(pharmacy) makes a missing database first, so a new pharmacy's fresh file is copied
    // too.
    for (const int pharmacy : pharmacies)
        CopyFile(Database(pharmacy).FileName(), UndoFolder() + QStringLiteral("/%1.fdb").arg(pharmacy));
    // Written last: a folder without it holds no complete set of copies.
    QFile mark(UndoFolder() + QLatin1Char('/') + kRequestFile);
    if (!mark.open(QIODevice::WriteOnly) || mark.write(QByteArray::number(request)) < 0 || !mark.flush())
        throw EKCentralError(QStringLiteral("Файлът %1 не може да бъде записан.").arg(mark.fileName()));
}

void TPharmacyFolder::Restore()
{
    const QDir undo(UndoFolder());
    // Without the marker the copies may be incomplete, so nothing is put back. Either way, Discard
    // then removes the whole folder.
    if (undo.exists(kRequestFile))
        for (const QString &copy : undo.entryList({QStringLiteral("*.fdb")}, QDir::Files))
            CopyFile(undo.filePath(copy), m_folder + QLatin1Char('/') + copy);
    Discard();
}

void TPharmacyFolder::Discard()
{
    QDir undo(UndoFolder());
    if (undo.exists() && !undo.removeRecursively())
        throw EKCentralError(QStringLiteral("Папката %1 не може да бъде изтрита.").arg(UndoFolder()));
}

void TPharmacyFolder::RecoverInterrupted()
{
    QFile mark(UndoFolder() + QLatin1Char('/') + kRequestFile);
    // No readable marker means no complete set of copies, so whatever is there is only dropped.
    if (!mark.open(QIODevice::ReadOnly)) {
        Discard();
        return;
    }
    const int request = mark.readAll().trimmed().toInt();
    mark.close();
    // IS_PROCESSED 'T' means the request was marked processed, so its pharmacy changes stay.
    // Anything else, including a request ID that reads as 0, rolls the files back to the kept
    // copies.
    const bool processed =
        m_central.GetValue(QStringLiteral("SELECT IS_PROCESSED FROM ACTION_REQUEST WHERE ID = %1").arg(request)).toString()
        == QLatin1String("T");
    if (processed)
        Discard();
    else
        Restore();
}
