#pragma once

#include "NomenclatureObject.h"

struct TStatementValue;

// A name of a unit in which articles are counted or sold: one MEASURE_NAME
// row, raised as a request of kind 5 with its copy in NOM_UPDATE_MEASURE_NAME.
// Database failures of SaveToDB come out as exceptions.
class TMeasureName : public TNomenclatureObject
{
public:
    TMeasureName(TDMBase &dm, const TOptions &options);

    QString ClassName() const override { return QStringLiteral("TMeasureName"); }
    void Assign(const TNomenclatureObject *source) override;
    void Clear() override;
    void LoadFromDataSet(const QSqlRecord &record) override;
    bool LoadFromNomUpdateTable(qint32 actionRequestID) override;
    // Inserts a new name (a failed insert leaves ID at -1) or updates the
    // stored one; an ID whose row is gone writes nothing and answers true.
    bool SaveToDB(QString &errorText) override;
    // Request rows and copy in one transaction of its own.
    void SaveToNomUpdateTable(const TNomUpdateTablePrivateParams &params) override;
    bool DeleteFromDB(qint32 id) override;
    bool CheckConflicts(bool flag) override;
    void ReadFromStream(IValueReader &reader) override;
    void WriteToStream(IValueWriter &writer) const override;

    QString ANAME;      // NAME
    QString SHORT_NAME; // SHORT_NAME

private:
    QList<TStatementValue> Values() const;
};
