#pragma once

#include "NomenclatureObject.h"

struct TStatementValue;

// One measure of an article (MEASURE row): which measure name, how many units
// of it make one package, whether it is the article's smallest unit. It has no
// request of its own: it is copied into NOM_UPDATE_MEASURE as part of its
// article's request, whose ActionRequestID the caller sets first.
class TArticleMeasure : public TNomenclatureObject
{
public:
    TArticleMeasure(TDMBase &dm, const TOptions &options);

    QString ClassName() const override { return QStringLiteral("TArticleMeasure"); }
    void Assign(const TNomenclatureObject *source) override;
    void Clear() override;
    // ID and the four columns; ActionRequestID stays as it is.
    void LoadFromDataSet(const QSqlRecord &record) override;
    // Copies the measure into the request ActionRequestID. A measure not yet
    // in MEASURE (ID 0 or less) first gets a MEASURE row of article 0 whose ID
    // goes into the copy's TEMP_ID; should the copy fail, that row is removed
    // again.
    void SaveToNomUpdateTable(const TNomUpdateTablePrivateParams &params) override;
    // A measure is neither loaded, saved nor deleted on its own: these answer false.
    bool LoadFromNomUpdateTable(qint32 actionRequestID) override;
    bool SaveToDB(QString &errorText) override;
    bool DeleteFromDB(qint32 id) override;
    bool CheckConflicts(bool flag) override;
    void ReadFromStream(IValueReader &reader) override;
    void WriteToStream(IValueWriter &writer) const override;

    qint32 ARTICLE_ID = -1;
    qint32 MEASURE_NAME_ID = -1;
    qint32 FACTOR = 0; // units of this measure in one package (the package measure has 1)
    bool IS_ATOMIC = true;

private:
    // A MEASURE row of article 0 for this measure; answers its ID.
    qint32 NewTempMeasureID();
    // Starts a transaction and runs one statement in it, rolled back when it
    // fails; the caller commits. Under "UseDebugMode" the text is logged with `debugName`.
    void StartAndExec(const QString &parameterSql, const QString &literalFormat,
                           const QList<TStatementValue> &values, const QString &debugName);
};
