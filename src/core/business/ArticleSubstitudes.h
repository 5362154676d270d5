#pragma once

#include "NomenclatureObject.h"

#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

class TArticle;
class TArticleSubstitudes;

// An article that can replace another: one SUBSTITUDE_ARTICLE row of the
// owning list's article. It travels only inside that article's request.
class TArticleSubstitude : public TNomenclatureObject
{
public:
    TArticleSubstitude(TDMBase &dm, const TOptions &options);
    // An entry of `owner`, on its article's connection.
    explicit TArticleSubstitude(TArticleSubstitudes &owner);

    QString ClassName() const override { return QStringLiteral("TArticleSubstitude"); }
    void Assign(const TNomenclatureObject *source) override;
    void Clear() override;
    // The base part, then "ArticleID" and "CyrName"; the entry is stored already.
    void LoadFromDataSet(const QSqlRecord &record) override;
    bool LoadFromNomUpdateTable(qint32) override { return false; }
    // Inserts the link row of a new entry and takes its ID.
    bool SaveToDB(QString &errorText) override;
    // Writes the entry into NOM_UPDATE_SUBSTITUDE_ARTICLE under ActionRequestID,
    // which the owner has set to its article's request.
    void SaveToNomUpdateTable(const TNomUpdateTablePrivateParams &params) override;
    bool DeleteFromDB(qint32) override { return false; }
    bool CheckConflicts(bool) override { return true; }
    void ReadFromStream(IValueReader &reader) override;
    void WriteToStream(IValueWriter &writer) const override;

    TArticleSubstitudes *Owner = nullptr;
    qint32 ArticleID = 0;  // SUBSTITUDE_ARTICLE_ID: the substitute
    QString CyrName;       // the substitute's name, for display
    qint32 LinkID = 0;     // SUBSTITUDE_ARTICLE.ID; 0 until saved (or streamed)
    bool IsNew = true;     // the link row is still to be inserted

private:
    // The ID of the owning article (0 without an owner).
    qint32 OwnerArticleID() const;
};

// The substitutes of an article, owned by it and created on first use:
// creating the list loads the entries of the article's request.
class TArticleSubstitudes
{
public:
    explicit TArticleSubstitudes(TArticle &article);
    TArticleSubstitudes(const TArticleSubstitudes &) = delete;
    TArticleSubstitudes &operator=(const TArticleSubstitudes &) = delete;

    TArticle &Article() const { return m_article; }
    qsizetype Count() const { return qsizetype(m_entries.size()); }
    TArticleSubstitude &Entry(qsizetype index) const { return *m_entries.at(size_t(index)); }
    // Appends a new entry for the substitute `articleID`.
    TArticleSubstitude &Add(qint32 articleID, const QString &cyrName);
    // Removes the entry at `index`; a stored link is deleted when the list is saved.
    void Remove(qsizetype index);
    // Replaces the entries with copies of those of `other`.
    void CopyFrom(const TArticleSubstitudes &other);

    // The display fields through which a grid reads an entry: "ArticleID"
    // (integer) and "CyrName" (text of 20), names compared without regard to case.
    struct TDisplayField
    {
        QLatin1String name;
        QMetaType::Type type;
        int size;
    };
    static const std::vector<TDisplayField> &DisplayFields();
    // The value of the display field `field` of the entry at `index`; an
    // unknown field gives an invalid variant.
    QVariant DisplayValue(qsizetype index, const QString &field) const;

    // Deletes the removed links from SUBSTITUDE_ARTICLE, then inserts the new ones.
    void SaveToDB();
    // Writes every entry into the article's request.
    void SaveToNomUpdateTable();
    // The count, then each entry: link ID, ArticleID, CyrName, is new.
    void WriteToStream(IValueWriter &writer) const;
    // Empties the list and reads the entries the stream holds.
    void ReadFromStream(IValueReader &reader);

    // SUBSTITUDE_ARTICLE.ID of links to delete, as texts.
    QStringList DeletedLinks;

private:
    void Load();

    TArticle &m_article;
    std::vector<std::unique_ptr<TArticleSubstitude>> m_entries;
};
