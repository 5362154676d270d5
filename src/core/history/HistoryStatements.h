#pragma once

#include <QDate>
#include <QString>

// The pharmacies' key of a history period: a sub-select of their procedure
// that finds or makes it, from the two days as quoted "DD.MM.YYYY" texts,
// ending in one space.
QString PeriodIdSQL(const QDate &start, const QDate &end);

// The statements that replace one record of a history data file in the
// pharmacies' history table of its kind: the delete of the record's row of
// the period (`periodKey`), then the insert of the new row. Values that
// cannot be converted raise EConvertError.
struct THistoryStatementPair
{
    QString Delete;
    QString Insert;
};

THistoryStatementPair DiseaseHistoryStatements(const QString &line, const QString &periodKey);
THistoryStatementPair DrugDiseaseHistoryStatements(const QString &line, const QString &periodKey);
THistoryStatementPair DrugHistoryStatements(const QString &line, const QString &periodKey);

// The statements of one record line of a kind.
using THistoryRecordStatements = THistoryStatementPair (*)(const QString &line, const QString &periodKey);

// Checks every record of the data file `path` as `statements` takes it,
// before any of its requests is raised: a record that cannot be converted
// raises EConvertError naming its line and the file. A file that cannot be
// opened raises EKCentralError.
void CheckHistoryDataFile(const QString &path, THistoryRecordStatements statements);
