// The substitutes of an article: loading from a request, saving into
// SUBSTITUDE_ARTICLE, writing into a request, and their stream.
#include "ArticleSubstitudes.h"

#include "Article.h"
#include "NomStatement.h"
#include "ValueStream.h"
#include "db/DMBase.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// One row per link of the request. The name is that of the substitute's
// latest request copy: a join with every copy would list a substitute once
// per request ever raised for it.
const QString kLoadOfRequest = QStringLiteral(
    "SELECT\r  SA.ACTION_REQUEST_ID, \r  SA.ID AS ID, \r  SUBSTITUDE_ARTICLE_ID as ArticleID,\r"
    "  (SELECT A.CYR_NAME FROM nom_update_article A WHERE A.ID = SA.SUBSTITUDE_ARTICLE_ID\r"
    "   ORDER BY A.ACTION_REQUEST_ID DESC LIMIT 1) CyrName\r"
    "FROM nom_update_substitude_article SA\rWHERE SA.ACTION_REQUEST_ID = :ACTION_REQUEST_ID\rORDER BY CyrName");

// Used when parameters are on. Its names match the value list that SaveToDB passes.
const QString kInsertWithParameters = QStringLiteral(
    "INSERT INTO SUBSTITUDE_ARTICLE(ID, ARTICLE_ID, SUBSTITUDE_ARTICLE_ID)\rVALUES (:ID, :ARTICLE_ID, "
    ":SUBSTITUDE_ARTICLE_ID)");
// Its three placeholders follow the same order as the value list: link ID, owner article,
// substitute.
const QString kInsertWithLiterals =
    QStringLiteral("INSERT INTO SUBSTITUDE_ARTICLE(ID, ARTICLE_ID, SUBSTITUDE_ARTICLE_ID)\rVALUES (%d, %d, %d)");

const QString kCopyColumns = QStringLiteral(
    "INSERT INTO NOM_UPDATE_SUBSTITUDE_ARTICLE \r\n(ACTION_REQUEST_ID, ID, ARTICLE_ID, SUBSTITUDE_ARTICLE_ID) VALUES \r\n");
const QString kCopyWithParameters =
    kCopyColumns + QStringLiteral("(:ACTION_REQUEST_ID, :ID, :ARTICLE_ID, :SUBSTITUDE_ARTICLE_ID) ");
// The literal form of the copy. Its four placeholders follow the order of the value list in
// SaveToNomUpdateTable.
const QString kCopyWithLiterals = kCopyColumns + QStringLiteral("(%s, %s, %s, %s) ");

TStatementValue Integer(const QString &name, qint32 value)
{
    return {name, TFieldType::ftInteger, value};
}

} // namespace

TArticleSubstitude::TArticleSubstitude(TDMBase &dm, const TOptions &options) : TNomenclatureObject(dm, options)
{
    // The qualified call runs this class's Clear, which resets ArticleID, CyrName and LinkID and
    // marks the entry new.
    TArticleSubstitude::Clear();
}

TArticleSubstitude::TArticleSubstitude(TArticleSubstitudes &owner)
    : TArticleSubstitude(owner.Article().DM(), owner.Article().GetOptions())
{
    // Set after delegation, so an entry built by the other constructor has no owner and reports
    // owner article 0.
    Owner = &owner;
}

void TArticleSubstitude::Assign(const TNomenclatureObject *source)
{
    const auto *entry = dynamic_cast<const TArticleSubstitude *>(source);
    // Fails on a source that is not a substitute entry, before any field is copied.
    KcAssert(entry != nullptr, QStringLiteral("Invalid assign operation on TArticleSubstitude"));
    TNomenclatureObject::Assign(source);
    ArticleID = entry->ArticleID;
    CyrName = entry->CyrName;
    LinkID = entry->LinkID;
    // IsNew is copied too, so a copy of an unsaved entry is still inserted on save.
    IsNew = entry->IsNew;
}

void TArticleSubstitude::Clear()
{
    TNomenclatureObject::Clear();
    ArticleID = 0;
    CyrName.clear();
    LinkID = 0;
    IsNew = true;
}

void TArticleSubstitude::LoadFromDataSet(const QSqlRecord &record)
{
    TNomenclatureObject::LoadFromDataSet(record);
    ArticleID = record.value(QStringLiteral("ArticleID")).toInt();
    CyrName = record.value(QStringLiteral("CyrName")).toString();
    // Entries read from a request count as stored, so SaveToDB does not insert them.
    IsNew = false;
}

qint32 TArticleSubstitude::OwnerArticleID() const
{
    return Owner != nullptr ? Owner->Article().GetID() : 0;
}

// Inserts only entries still marked new; stored links are left alone. Every path that reaches the
// end returns true with an empty errorText.
bool TArticleSubstitude::SaveToDB(QString &errorText)
{
    errorText.clear();
    if (!IsNew)
        return true;
    ExecNomStatement(DM(), UseParameters(), kInsertWithParameters, kInsertWithLiterals,
                     {Integer(QStringLiteral("ID"), LinkID), Integer(QStringLiteral("ARTICLE_ID"), OwnerArticleID()),
                      Integer(QStringLiteral("SUBSTITUDE_ARTICLE_ID"), ArticleID)});
    // An explicit link ID (from a stream) is the row's ID; the database reports only generated ones.
    if (LinkID <= 0)
        LinkID = qint32(DM().GetLastInsertID());
    // Clearing the flag keeps a second save from inserting the same link again.
    IsNew = false;
    return true;
}

// Writes every entry, new or not, under the ActionRequestID that the owner set. The params
// argument is not used.
void TArticleSubstitude::SaveToNomUpdateTable(const TNomUpdateTablePrivateParams &)
{
    ExecNomStatement(DM(), UseParameters(), kCopyWithParameters, kCopyWithLiterals,
                     {Integer(QStringLiteral("ACTION_REQUEST_ID"), ActionRequestID), Integer(QStringLiteral("ID"), LinkID),
                      Integer(QStringLiteral("ARTICLE_ID"), OwnerArticleID()),
                      Integer(QStringLiteral("SUBSTITUDE_ARTICLE_ID"), ArticleID)});
}

void TArticleSubstitude::ReadFromStream(IValueReader &reader)
{
    TNomenclatureObject::ReadFromStream(reader);
    LinkID = reader.ReadInteger();
    ArticleID = reader.ReadInteger();
    CyrName = reader.ReadString();
    IsNew = reader.ReadBoolean();
}

// LinkID, ArticleID, CyrName, IsNew: the same order ReadFromStream reads.
void TArticleSubstitude::WriteToStream(IValueWriter &writer) const
{
    writer.WriteInteger(LinkID);
    writer.WriteInteger(ArticleID);
    writer.WriteString(CyrName);
    writer.WriteBoolean(IsNew);
}

TArticleSubstitudes::TArticleSubstitudes(TArticle &article) : m_article(article)
{
    // Loading happens at construction, so the article's ActionRequestID and database must already
    // be set.
    Load();
}

void TArticleSubstitudes::Load()
{
    m_entries.clear();
    // No request, no entries.
    if (m_article.ActionRequestID == -1)
        return;
    QSqlQuery query = m_article.DM().CreateQuery(kLoadOfRequest);
    TDMBase::SetParam(query, QStringLiteral("ACTION_REQUEST_ID"), m_article.ActionRequestID, TFieldType::ftInteger);
    m_article.DM().ExecQuery(query);
    while (query.next()) {
        auto entry = std::make_unique<TArticleSubstitude>(*this);
        entry->LoadFromDataSet(query.record());
        m_entries.push_back(std::move(entry));
    }
}

// The new entry has LinkID 0 and is marked new, so its insert lets the database generate the link
// ID.
TArticleSubstitude &TArticleSubstitudes::Add(qint32 articleID, const QString &cyrName)
{
    auto entry = std::make_unique<TArticleSubstitude>(*this);
    entry->ArticleID = articleID;
    entry->CyrName = cyrName;
    m_entries.push_back(std::move(entry));
    return *m_entries.back();
}

void TArticleSubstitudes::Remove(qsizetype index)
{
    const TArticleSubstitude &entry = Entry(index);
    // Only stored links with a positive ID are queued for deletion; an unsaved entry is simply
    // dropped.
    if (!entry.IsNew && entry.LinkID > 0)
        DeletedLinks << QString::number(entry.LinkID);
    m_entries.erase(m_entries.begin() + index);
}

// Copies are owned by this collection and point at it as owner. Pending deletions are copied as
// well.
void TArticleSubstitudes::CopyFrom(const TArticleSubstitudes &other)
{
    m_entries.clear();
    for (const auto &source : other.m_entries) {
        auto entry = std::make_unique<TArticleSubstitude>(*this);
        entry->Assign(source.get());
        m_entries.push_back(std::move(entry));
    }
    DeletedLinks = other.DeletedLinks;
}

const std::vector<TArticleSubstitudes::TDisplayField> &TArticleSubstitudes::DisplayFields()
{
    // CyrName's display width of 20 also caps the text DisplayValue returns.
    static const std::vector<TDisplayField> fields = {{QLatin1String("ArticleID"), QMetaType::Int, 0},
                                                      {QLatin1String("CyrName"), QMetaType::QString, 20}};
    return fields;
}

QVariant TArticleSubstitudes::DisplayValue(qsizetype index, const QString &field) const
{
    const TArticleSubstitude &entry = Entry(index);
    // Field names match without regard to case. For example, "cyrname" gives the name cut to 20
    // characters, and an unknown field gives an invalid QVariant.
    if (field.compare(QLatin1String("ArticleID"), Qt::CaseInsensitive) == 0)
        return entry.ArticleID;
    if (field.compare(QLatin1String("CyrName"), Qt::CaseInsensitive) == 0)
        return entry.CyrName.left(DisplayFields().at(1).size);
    return {};
}

void TArticleSubstitudes::SaveToDB()
{
    // Deletions run before inserts, and the list is emptied only after all of them have run.
    for (const QString &link : std::as_const(DeletedLinks))
        m_article.DM().ExecSQL(QStringLiteral("DELETE FROM SUBSTITUDE_ARTICLE WHERE ID = ") + link);
    DeletedLinks.clear();
    QString error;
    // Error texts from the entries are not examined.
    for (const auto &entry : m_entries)
        entry->SaveToDB(error);
}

void TArticleSubstitudes::SaveToNomUpdateTable()
{
    for (const auto &entry : m_entries) {
        // Each entry takes the article's request ID just before it is written.
        entry->ActionRequestID = m_article.ActionRequestID;
        entry->SaveToNomUpdateTable({});
    }
}

void TArticleSubstitudes::WriteToStream(IValueWriter &writer) const
{
    // The count comes first so ReadFromStream can rebuild the same number of entries.
    writer.WriteInteger(qint32(m_entries.size()));
    for (const auto &entry : m_entries)
        entry->WriteToStream(writer);
}

void TArticleSubstitudes::ReadFromStream(IValueReader &reader)
{
    m_entries.clear();
    // Entries are read one by one: a count the stream cannot hold ends with a read error.
    for (qint32 count = reader.ReadInteger(); count > 0; --count) {
        auto entry = std::make_unique<TArticleSubstitude>(*this);
        entry->ReadFromStream(reader);
        m_entries.push_back(std::move(entry));
    }
}
