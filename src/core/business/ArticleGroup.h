#pragma once

#include "NomenclatureObject.h"
#include "foundation/Money.h"

struct TStatementValue;

// A group of articles with its default margin and discounts: one
// ARTICLE_GROUP row, raised as a request of kind 2 with its copy in
// NOM_UPDATE_ARTICLE_GROUP. Database failures of SaveToDB come out as exceptions.
class TArticleGroup : public TNomenclatureObject
{
public:
    TArticleGroup(TDMBase &dm, const TOptions &options);

    QString ClassName() const override { return QStringLiteral("TArticleGroup"); }
    void Assign(const TNomenclatureObject *source) override;
    void Clear() override;
    void LoadFromDataSet(const QSqlRecord &record) override;
    bool LoadFromNomUpdateTable(qint32 actionRequestID) override;
    // Inserts a new group with all its values; of a stored group only the
    // name changes (the rest travels in the request copy). An ID whose row is
    // gone writes nothing and answers true.
    bool SaveToDB(QString &errorText) override;
    // Request rows and copy in one transaction of its own.
    void SaveToNomUpdateTable(const TNomUpdateTablePrivateParams &params) override;
    bool DeleteFromDB(qint32 id) override;
    bool CheckConflicts(bool flag) override;
    void ReadFromStream(IValueReader &reader) override;
    void WriteToStream(IValueWriter &writer) const override;

    QString NAME;
    TMoney MAX_OVERRATE;
    TMoney DEFAULT_DISCOUNT;
    qint32 TICKET_GROUP = 1;
    TMoney DEFAULT_NZOK_DISCOUNT;
    TMoney CUSTOM_CARDS_DISCOUNT;

private:
    // "NAME", "MAX_OVERRATE", "DEFAULT_DISCOUNT", "DEFAULT_NZOK_DISCOUNT",
    // "TICKET_GROUP", "CUSTOM_CARDS_DISCOUNT".
    QList<TStatementValue> Values() const;
};
