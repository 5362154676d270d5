/*
 * Renders an apply run's summary in two forms: a CR LF text for the operator and an indented JSON
 * document. Text and Json walk the same per-file data. The text path goes through FileText,
 * CountsText and AddNames; the JSON path goes through FileJson and CountsJson. Both use
 * NomKindName and ActionName for the request names, so the two outputs name requests alike.
 * Optional parts (drug changes, list size, error) appear in either form only when present.
 */
#include "RunSummary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Every text line ends in CR LF, including each name line and each block line.
const QString kEol = QStringLiteral("\r\n");

// Builds a statement-count line. For example, 2 inserts, 3 updates that set NAME twice and PRICE
// once, and 0 deletes give "добавяне 2, промяна 3 (полета: NAME 2, PRICE 1), изтриване 0". QMap
// keeps the fields in key order.
QString CountsText(const TStatementCounts &counts)
{
    QString updates = QString::number(counts.updates);
    if (!counts.updatedFields.isEmpty()) {
        QStringList fields;
        for (auto it = counts.updatedFields.cbegin(); it != counts.updatedFields.cend(); ++it)
            fields << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
        updates += QStringLiteral(" (полета: ") + fields.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    QString text = QStringLiteral("добавяне %1, промяна %2, изтриване %3").arg(counts.inserts).arg(updates).arg(counts.deletes);
    // The "други" part is left out when there are none, unlike the JSON form, which always carries
    // "other".
    if (counts.others > 0)
        text += QStringLiteral(", други %1").arg(counts.others);
    return text;
}

// Appends a caption with its count, then one line per name indented four spaces. For example,
// names {A, B} give "  Нови стоки (2):" followed by "    A" and "    B". An empty list adds
// nothing, so captions appear only for non-empty lists.
void AddNames(QString &text, const QString &caption, const QStringList &names)
{
    if (names.isEmpty())
        return;
    text += QStringLiteral("  %1 (%2):").arg(caption).arg(names.size()) + kEol;
    for (const QString &name : names)
        text += QStringLiteral("    ") + name + kEol;
}

// The field counts become a JSON object keyed by column. All four counters are written even when
// zero.
QJsonObject CountsJson(const TStatementCounts &counts)
{
    QJsonObject fields;
    for (auto it = counts.updatedFields.cbegin(); it != counts.updatedFields.cend(); ++it)
        fields.insert(it.key(), it.value());
    return QJsonObject{{QStringLiteral("insert"), counts.inserts},
                       {QStringLiteral("update"), counts.updates},
                       {QStringLiteral("delete"), counts.deletes},
                       {QStringLiteral("other"), counts.others},
                       {QStringLiteral("updated_fields"), fields}};
}

// Builds one file's JSON object: the fixed keys are always present, and list_size, drugs and error
// are added only when the file has them.
QJsonObject FileJson(const TFileSummary &file)
{
    QJsonArray requests;
    // The two-level request map is flattened into one entry per kind and action pair. Each entry
    // carries both the numeric ids and their display names, so scripts need not know the name
    // tables.
    for (auto kind = file.requests.cbegin(); kind != file.requests.cend(); ++kind)
        for (auto action = kind->cbegin(); action != kind->cend(); ++action)
            requests.append(QJsonObject{{QStringLiteral("nom_id"), kind.key()},
                                        {QStringLiteral("action_id"), action.key()},
                                        {QStringLiteral("kind"), NomKindName(kind.key())},
                                        {QStringLiteral("action"), ActionName(action.key())},
                                        {QStringLiteral("count"), action.value()}});
    QJsonObject tables;
    for (auto it = file.tables.cbegin(); it != file.tables.cend(); ++it)
        tables.insert(it.key(), CountsJson(it.value()));
    // request_count is the sum of all counts in "requests", as RequestCount gives it.
    QJsonObject json{{QStringLiteral("file"), file.fileName},
                     {QStringLiteral("kind"), file.kindName},
                     {QStringLiteral("request_count"), file.RequestCount()},
                     {QStringLiteral("requests"), requests},
                     {QStringLiteral("statements"), CountsJson(file.statements)},
                     {QStringLiteral("tables"), tables},
                     {QStringLiteral("new_producers"), QJsonArray::fromStringList(file.newProducers)},
                     {QStringLiteral("new_measure_names"), QJsonArray::fromStringList(file.newMeasureNames)},
                     {QStringLiteral("new_suppliers"), QJsonArray::fromStringList(file.newSuppliers)},
                     {QStringLiteral("new_articles"), QJsonArray::fromStringList(file.newArticles)},
                     {QStringLiteral("changed_articles"), QJsonArray::fromStringList(file.changedArticles)}};
    if (file.listSize)
        json.insert(QStringLiteral("list_size"), QJsonObject{{QStringLiteral("table"), file.listSize->table},
                                                             {QStringLiteral("records"), qint64(file.listSize->records)},
                                                             {QStringLiteral("active_rows"), file.listSize->activeRows},
                                                             {QStringLiteral("cut"), file.listSize->IsCut()}});
    if (file.drugs) {
        QJsonObject changed;
        // Each changed drug maps to its list of changed columns or to the article-request note.
        for (auto it = file.drugs->changed.cbegin(); it != file.drugs->changed.cend(); ++it)
            changed.insert(it.key(), QJsonArray::fromStringList(it.value()));
        json.insert(QStringLiteral("drugs"),
                    QJsonObject{{QStringLiteral("new"), QJsonArray::fromStringList(file.drugs->added)},
                                {QStringLiteral("changed"), changed},
                                {QStringLiteral("reactivated"), QJsonArray::fromStringList(file.drugs->reactivated)},
                                {QStringLiteral("deactivated"), QJsonArray::fromStringList(file.drugs->deactivated)}});
    }
    if (!file.error.isEmpty())
        json.insert(QStringLiteral("error"), file.error);
    return json;
}

} // namespace

// Sums the counts over every kind and action. For example, {1: {1: 2, 2: 3}, 6: {1: 1}} gives 6,
// and an empty map gives 0.
int TFileSummary::RequestCount() const
{
    int count = 0;
    for (const auto &actions : requests)
        for (int n : actions)
            count += n;
    return count;
}

QString NomKindName(int nomID)
{
    static const QStringList names{QStringLiteral("стока"),         QStringLiteral("група стоки"),
                                   QStringLiteral("доставчик"),     QStringLiteral("производител"),
                                   QStringLiteral("мерна единица"), QStringLiteral("системна операция")};
    // Ids 1 to 6 map to the names in this order, and any other id is shown as its number. For
    // example, 4 gives "производител" and 7 gives "7".
    return nomID >= 1 && nomID <= names.size() ? names.at(nomID - 1) : QString::number(nomID);
}

QString ActionName(int actionID)
{
    static const QStringList names{QStringLiteral("добавяне"), QStringLiteral("промяна"), QStringLiteral("изтриване")};
    // Action 1 is an insert, 2 a change and 3 a delete. Any other id is shown as its number.
    return actionID >= 1 && actionID <= names.size() ? names.at(actionID - 1) : QString::number(actionID);
}

QString TRunSummary::FileText(const TFileSummary &file)
{
    // The block order is fixed: header, requests, statements with a line per table, new-object
    // lists, drug changes, list size and, last, the error.
    QString text = QStringLiteral("Файл: %1 - %2").arg(file.fileName, file.kindName) + kEol;
    text += QStringLiteral("  Заявки: %1").arg(file.RequestCount()) + kEol;
    for (auto kind = file.requests.cbegin(); kind != file.requests.cend(); ++kind)
        for (auto action = kind->cbegin(); action != kind->cend(); ++action)
            text += QStringLiteral("    %1, %2: %3").arg(NomKindName(kind.key()), ActionName(action.key())).arg(action.value())
                    + kEol;
    // The total on the statement line covers all four counters, including "others".
    text += QStringLiteral("  Изрази за централната база: %1 (%2)").arg(file.statements.Total()).arg(CountsText(file.statements))
            + kEol;
    for (auto it = file.tables.cbegin(); it != file.tables.cend(); ++it)
        text += QStringLiteral("    %1: %2").arg(it.key(), CountsText(it.value())) + kEol;
    AddNames(text, QStringLiteral("Нови производители"), file.newProducers);
    AddNames(text, QStringLiteral("Нови мерни единици"), file.newMeasureNames);
    AddNames(text, QStringLiteral("Нови доставчици"), file.newSuppliers);
    AddNames(text, QStringLiteral("Нови стоки"), file.newArticles);
    AddNames(text, QStringLiteral("Променени стоки"), file.changedArticles);
    if (file.drugs) {
        const TDrugChanges &drugs = *file.drugs;
        // The counts line comes before the name lists. For "changed" it counts drugs, not changed
        // columns.
        text += QStringLiteral("  Лекарства: нови %1, променени %2, активирани отново %3, деактивирани %4")
                    .arg(drugs.added.size())
                    .arg(drugs.changed.size())
                    .arg(drugs.reactivated.size())
                    .arg(drugs.deactivated.size())
                + kEol;
        QStringList changed;
        // Each changed drug becomes one line, "code: column, column".
        for (auto it = drugs.changed.cbegin(); it != drugs.changed.cend(); ++it)
            changed << it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
        AddNames(text, QStringLiteral("Нови лекарства"), drugs.added);
        AddNames(text, QStringLiteral("Променени лекарства"), changed);
        AddNames(text, QStringLiteral("Активирани отново"), drugs.reactivated);
        AddNames(text, QStringLiteral("Деактивирани"), drugs.deactivated);
    }
    if (file.listSize) {
        const TListSize &size = *file.listSize;
        text += QStringLiteral("  Записи в списъка: %1; активни редове в %2 преди файла: %3")
                    .arg(size.records)
                    .arg(size.table)
                    .arg(size.activeRows)
                + (size.IsCut() ? QStringLiteral(" (под половината: списъкът се задържа до потвърждение)") : QString())
                + kEol;
    }
    if (!file.error.isEmpty())
        text += QStringLiteral("  Грешка: ") + file.error + kEol;
    return text;
}

QString TRunSummary::Text() const
{
    // A dry run starts with a header line and a blank line, so its text cannot be mistaken for a
    // real run's.
    QString text = dryRun ? QStringLiteral("Преглед (пробно прилагане, нищо не е записано)") + kEol + kEol : QString();
    for (const TFileSummary &file : files)
        text += FileText(file) + kEol;
    return text;
}

QString TRunSummary::Json() const
{
    QJsonArray list;
    for (const TFileSummary &file : files)
        list.append(FileJson(file));
    // The indented UTF-8 bytes from QJsonDocument are turned back into a QString for the caller.
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("dry_run"), dryRun}, {QStringLiteral("files"), list}})
            .toJson(QJsonDocument::Indented));
}
