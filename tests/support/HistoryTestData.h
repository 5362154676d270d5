#pragma once

#include "ContainerBuilder.h"
#include "RecordingOperator.h"
#include "db/DMBase.h"
#include "history/HistoryMetadata.h"

#include <QDate>
#include <QSqlQuery>
#include <QStringList>

// A history data file for tests: the descriptor of the period and one data
// file `dataName` holding `records`.
inline QByteArray HistoryContainerBytes(const QDate &start, const QDate &end, const QString &dataName,
                                        const QByteArray &records)
{
    const QByteArray descriptor = "<upd_descr><update_start_date>" +
                                  start.toString(QStringLiteral("dd.MM.yyyy")).toLatin1() +
                                  "</update_start_date><update_end_date>" +
                                  end.toString(QStringLiteral("dd.MM.yyyy")).toLatin1() +
                                  "</update_end_date></upd_descr>\r\n";
    return ContainerBuilder().Add(QStringLiteral("upd.descr"), descriptor).Add(dataName, records).Bytes();
}

// One disease record line of a history data file.
inline QByteArray HistoryDiseaseRecord(const QByteArray &mkb, const QByteArray &name = "Cholera",
                                       const QByteArray &chronic = "F")
{
    return "<ROW><MKB>" + mkb + "</MKB><NAME>" + name + "</NAME><IS_CHRONIC>" + chronic + "</IS_CHRONIC></ROW>\r\n";
}

// A history data file of the one disease A00 for the period.
inline QByteArray HistoryDiseaseContainer(const QDate &start, const QDate &end)
{
    return HistoryContainerBytes(start, end, QStringLiteral("NHIF_DIS_HIST_1.txt"), HistoryDiseaseRecord("A00"));
}

// A chain of one pharmacy whose database has the history period table.
inline void PrepareHistoryChain(TDMBase &db)
{
    db.ExecSQL(QStringLiteral("INSERT INTO PHARMACY (ID, NAME) VALUES (1, 'A')"));
    RecordingOperator quiet;
    EnsureHistoryMetadata(db, quiet);
}

// The recorded periods as "yyyy-MM-dd/yyyy-MM-dd", in the order of their rows.
inline QStringList RecordedPeriods(TDMBase &db)
{
    QSqlQuery q = db.OpenQuery(QStringLiteral("SELECT START_DATE, END_DATE FROM NHIF_PERIOD_CENTRAL ORDER BY ID"));
    QStringList periods;
    while (q.next())
        periods << q.value(0).toDate().toString(Qt::ISODate) + QLatin1Char('/') + q.value(1).toDate().toString(Qt::ISODate);
    return periods;
}
