/*
 * Builds the per-file entries of a TRunSummary from what an apply run left in the database and in
 * its script files. BeginFile must run before the engine processes a file. It records the highest
 * ACTION_REQUEST ID, the reset table's size and, for the drug list, each drug's active flag.
 * EndFile, after the file, reads only the newer requests with an "акт" remark and PHARM_ID 0. It
 * counts them, parses the SQL scripts of the system-operation requests into statement counts and
 * reads the names of new objects. For the drug list, ReadDrugs then compares the statements with
 * the earlier active flags, and the finished entry is appended to the summary.
 */
#include "RunSummaryRecorder.h"

#include "StatementShape.h"
#include "actualization/ActualizationKinds.h"
#include "actualization/CutList.h"
#include "db/DMBase.h"
#include "foundation/AppOptions.h"
#include "foundation/FileUtils.h"
#include "foundation/TextLinesFile.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace {

// These NOM_ID and ACTION_ID values match the order of the names in NomKindName and ActionName: 1
// is an article, 3 a supplier, 4 a producer, 5 a measure name and 6 a system operation, while
// action 1 is an insert and 2 a change.
constexpr int kArticle = 1;
constexpr int kSupplier = 3;
constexpr int kProducer = 4;
constexpr int kMeasureName = 5;
constexpr int kSystemOperation = 6;
constexpr int kInsert = 1;
constexpr int kUpdate = 2;

// Joins ids for an SQL IN list. For example, {3, 7, 12} gives "3,7,12".
QString IdList(const QList<int> &ids)
{
    QStringList texts;
    for (int id : ids)
        texts << QString::number(id);
    return texts.join(QLatin1Char(','));
}

// Adds one statement to a set of counts. Only an update also counts each column it sets.
void Count(TStatementCounts &counts, const TStatementShape &shape)
{
    switch (shape.kind) {
    case TStatementShape::Insert:
        ++counts.inserts;
        break;
    case TStatementShape::Update:
        ++counts.updates;
        for (const QString &field : shape.setFields)
            ++counts.updatedFields[field];
        break;
    case TStatementShape::Delete:
        ++counts.deletes;
        break;
    case TStatementShape::Other:
        ++counts.others;
        break;
    }
}

} // namespace

TRunSummaryRecorder::TRunSummaryRecorder(TDMBase &db, const TOptions &options, TRunSummary &summary)
    : m_db(db), m_options(options), m_summary(summary)
{
}

void TRunSummaryRecorder::BeginFile(const QString &fileName, const QString &kindName, TNZOKUpdateKind kind)
{
    // The previous file's entry is replaced whole, so nothing carries over between files.
    m_file = TFileSummary();
    m_file.fileName = fileName;
    m_file.kindName = kindName;
    m_kind = kind;
    // COALESCE gives 0 for an empty table, so every request the engine raises for this file has an
    // ID above m_lastRequest.
    m_lastRequest = m_db.GetValue(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM ACTION_REQUEST")).toInt();
    m_drugsBefore.clear();
    m_drugStatements.clear();
    // The table size is taken before the engine runs, so activeRows reflects the table as it was
    // before the file.
    m_listSize = ResetTableSize(m_db, kind);
    if (kind != ukDrugs)
        return;
    QSqlQuery query = m_db.OpenQuery(QStringLiteral("SELECT NZOK_CODE, IS_ACTIVE FROM ARTICLE_NZOK"));
    while (query.next())
        m_drugsBefore.insert(query.value(0).toString(), query.value(1).toString() == QLatin1String("T"));
}

void TRunSummaryRecorder::EndFile(const QString &error)
{
    m_file.error = error;
    if (m_listSize) {
        // The records of the engine's copy of the list, counted as its record loop counts them.
        m_listSize->records =
            CountListRecords(m_kind, m_options.AppDir + QLatin1Char('/') + KindActualization(m_kind).copyName);
        // A negative count leaves listSize unset in the entry, so neither output shows the size.
        if (m_listSize->records >= 0)
            m_file.listSize = m_listSize;
    }
    // The engine's requests: raised by the central office with one of its "акт..." remarks.
    QSqlQuery query = m_db.OpenQuery(
        QStringLiteral("SELECT ID, NOM_ID, ACTION_ID, REMARK FROM ACTION_REQUEST WHERE (ID > %1) AND (PHARM_ID = 0) "
                       "ORDER BY ID")
            .arg(m_lastRequest));
    QList<int> packs, producers, measureNames, suppliers, newArticles, changedArticles;
    while (query.next()) {
        // Requests without the "акт" remark are skipped, so they are neither counted nor named.
        if (!query.value(3).toString().startsWith(QStringLiteral("акт")))
            continue;
        const int id = query.value(0).toInt();
        const int kind = query.value(1).toInt();
        const int action = query.value(2).toInt();
        // Every kept request is counted here, including kinds and actions that the branches below
        // do not collect.
        ++m_file.requests[kind][action];
        if (kind == kSystemOperation)
            packs << id;
        else if (kind == kProducer && action == kInsert)
            producers << id;
        else if (kind == kMeasureName && action == kInsert)
            measureNames << id;
        else if (kind == kSupplier && action == kInsert)
            suppliers << id;
        else if (kind == kArticle)
            (action == kInsert ? newArticles : changedArticles) << id;
    }
    // ReadStatements must run before ReadDrugs, because it fills m_drugStatements, which ReadDrugs
    // reads.
    ReadStatements(m_file, packs);
    ReadNames(QStringLiteral("NOM_UPDATE_PRODUCER"), QStringLiteral("NAME"), m_file.newProducers, producers);
    ReadNames(QStringLiteral("NOM_UPDATE_MEASURE_NAME"), QStringLiteral("NAME"), m_file.newMeasureNames, measureNames);
    ReadNames(QStringLiteral("NOM_UPDATE_SUPPLIER"), QStringLiteral("CONCAT(STICKER, ' ', NAME)"), m_file.newSuppliers,
              suppliers);
    ReadNames(QStringLiteral("NOM_UPDATE_ARTICLE"), QStringLiteral("NAME"), m_file.newArticles, newArticles);
    ReadNames(QStringLiteral("NOM_UPDATE_ARTICLE"), QStringLiteral("NAME"), m_file.changedArticles, changedArticles);
    if (m_kind == ukDrugs)
        ReadDrugs(m_file, newArticles, changedArticles);
    m_summary.files.append(m_file);
}

void TRunSummaryRecorder::ReadStatements(TFileSummary &file, const QList<int> &packs)
{
    const QString folder =
        IncludeTrailingBackslash(m_db.IsDryRun() ? m_db.DryRunScriptFolder() : m_options.SQLCmdFilesFolder);
    for (int id : packs) {
        // Each system-operation request has its script in "my_<id>.sql". For example, id 42 gives
        // "my_42.sql". The lines are joined with CR LF before the statements are split.
        const QString script = LoadTextLines(folder + QStringLiteral("my_%1.sql").arg(id)).join(QStringLiteral("\r\n"));
        for (const QString &statement : CentralStatements(script)) {
            const TStatementShape shape = StatementShapeOf(statement);
            Count(file.statements, shape);
            // Statements of kind Other go only into the file total, never into a per-table count.
            if (shape.kind != TStatementShape::Other)
                Count(file.tables[shape.table], shape);
            // Statements on the three drug tables are kept in script order, and ReadDrugs depends
            // on that order.
            if (m_kind == ukDrugs && (shape.table == QLatin1String("ARTICLE_NZOK") || shape.table == QLatin1String("ARTICLE")
                                      || shape.table == QLatin1String("MEASURE")))
                m_drugStatements << shape;
        }
    }
}

void TRunSummaryRecorder::ReadNames(const QString &table, const QString &column, QStringList &names,
                                    const QList<int> &requests)
{
    // With no requests the query is skipped, and the name list stays as it was.
    if (requests.isEmpty())
        return;
    QSqlQuery query = m_db.OpenQuery(QStringLiteral("SELECT %1 FROM %2 WHERE ACTION_REQUEST_ID IN (%3) ORDER BY "
                                                    "ACTION_REQUEST_ID")
                                         .arg(column, table, IdList(requests)));
    while (query.next())
        names << query.value(0).toString();
}

// The drugs' NZOK codes and names of the article requests `requests`, in request order.
QList<QPair<QString, QString>> TRunSummaryRecorder::RequestedDrugs(const QList<int> &requests)
{
    QList<QPair<QString, QString>> drugs;
    // With no requests the query is skipped and an empty list is returned.
    if (requests.isEmpty())
        return drugs;
    QSqlQuery query = m_db.OpenQuery(
        QStringLiteral("SELECT N.NZOK_CODE, A.NAME FROM NOM_UPDATE_ARTICLE_NZOK N JOIN NOM_UPDATE_ARTICLE A ON "
                       "A.ACTION_REQUEST_ID = N.ACTION_REQUEST_ID WHERE N.ACTION_REQUEST_ID IN (%1) ORDER BY "
                       "N.ACTION_REQUEST_ID")
            .arg(IdList(requests)));
    while (query.next())
        drugs.append({query.value(0).toString(), query.value(1).toString()});
    return drugs;
}

void TRunSummaryRecorder::ReadDrugs(TFileSummary &file, const QList<int> &newArticles, const QList<int> &changedArticles)
{
    TDrugChanges drugs;
    QSet<QString> added;
    QSet<QString> listed;
    // Codes of new drugs are kept in a set, so that the statement walk below does not report them
    // again as changed or reactivated.
    for (const auto &[code, name] : RequestedDrugs(newArticles)) {
        added.insert(code);
        drugs.added << code + QLatin1Char(' ') + name;
    }
    // A change the pharmacies get as an article request (its measures change).
    for (const auto &[code, name] : RequestedDrugs(changedArticles)) {
        listed.insert(code);
        drugs.changed[code] << QStringLiteral("заявка за промяна на стоката");
    }
    // Every active drug is first set inactive; each drug of the list is then
    // set active again or changed by an ARTICLE_NZOK statement that names its
    // code, after the statements on its ARTICLE and MEASURE rows (keyed by ID).
    bool allDeactivated = false;
    QStringList pending;
    // Example: UPDATE ARTICLE_NZOK SET IS_ACTIVE='F' with no code marks all drugs deactivated.
    // Then UPDATE ARTICLE SET NAME puts NAME into pending. Then UPDATE ARTICLE_NZOK SET
    // IS_ACTIVE='T' for code X takes [NAME, IS_ACTIVE]. X is reported reactivated if it was
    // inactive before, and changed[X] becomes [NAME].
    for (const TStatementShape &shape : std::as_const(m_drugStatements)) {
        if (shape.kind != TStatementShape::Update)
            continue;
        if (shape.table != QLatin1String("ARTICLE_NZOK")) {
            // Columns from ARTICLE and MEASURE updates wait here until the next ARTICLE_NZOK
            // statement that names a code, which takes them over.
            pending << shape.setFields;
            continue;
        }
        if (shape.nzokCode.isEmpty()) {
            // A code-less update that sets IS_ACTIVE to "F" marks every drug as deactivated first.
            // Other code-less updates leave the flag as it was.
            allDeactivated = allDeactivated || shape.isActiveValue == QLatin1String("F");
            continue;
        }
        const QString &code = shape.nzokCode;
        QStringList fields = pending + shape.setFields;
        // The pending columns are cleared even for a new drug, so they cannot pass to the next
        // code.
        pending.clear();
        if (added.contains(code))
            continue;
        listed.insert(code);
        // A code missing from the earlier snapshot defaults to active, so it never counts as
        // reactivated.
        if (shape.isActiveValue == QLatin1String("T") && !m_drugsBefore.value(code, true))
            drugs.reactivated << code;
        // The active flag is reported through reactivated and deactivated, not as a changed
        // column.
        fields.removeAll(QStringLiteral("IS_ACTIVE"));
        if (!fields.isEmpty()) {
            QStringList &changed = drugs.changed[code];
            for (const QString &field : std::as_const(fields))
                if (!changed.contains(field))
                    changed << field;
        }
    }
    // A drug is reported as deactivated only when it was active before and no request or statement
    // named it in this file.
    if (allDeactivated)
        for (auto it = m_drugsBefore.cbegin(); it != m_drugsBefore.cend(); ++it)
            if (it.value() && !listed.contains(it.key()))
                drugs.deactivated << it.key();
    // A code reactivated by more than one statement is listed once, and both lists end sorted as
    // TDrugChanges describes.
    drugs.reactivated.removeDuplicates();
    std::sort(drugs.reactivated.begin(), drugs.reactivated.end());
    std::sort(drugs.deactivated.begin(), drugs.deactivated.end());
    file.drugs = drugs;
}
