#pragma once

#include "RequestStatus.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

class TDMBase;

// One apply run as its folder tells it: when it began and ended
// ("process_info.log") and, file by file, the requests it raised by kind and
// action ("summary.txt").
struct TRunRecord
{
    struct File
    {
        QString name;
        QMap<QPair<int, int>, int> requests; // (NOM_ID, ACTION_ID) -> number
        int Count() const;
    };
    QDateTime begin;
    QDateTime end;
    QList<File> files;
};

// Reads a run folder; nullopt when it lacks either file or they cannot be read.
std::optional<TRunRecord> ReadRunRecord(const QString &runFolder);

// Which update file each request of the engine came from. The run folders of
// "NZOKUpdatesDir" keep, per run, its begin and end in "process_info.log" and
// its requests per file, in apply order, in "summary.txt". The engine's
// requests (central office, remark "акт...") raised between a run's begin and
// end are, in number order, the requests of its files one after the other;
// a file is named only when its requests match the summary kind for kind,
// so a run that cannot be matched names nothing rather than a wrong file.
class TRequestSources
{
public:
    TRequestSources(TDMBase &db, const QString &updatesDir);

    // Fills updateFile of the engine's requests among `rows` where a run tells it.
    void Name(QList<TRequestRow> &rows);

private:
    QHash<int, QString> Match(const TRunRecord &run);

    TDMBase &m_db;
    QString m_updatesDir;
};
