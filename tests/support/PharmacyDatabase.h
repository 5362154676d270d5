#pragma once

#include "pharmacy/FirebirdDatabase.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A fresh pharmacy database for one test: a Firebird file with the pharmacy
// schema (db/pharmacy-firebird.sql) in a folder of its own, with its own lock
// folder, so tests running side by side never share a file.
class PharmacyDatabase
{
public:
    // Creates the database; throws EKCentralError when Firebird refuses.
    PharmacyDatabase();

    TFirebirdDatabase &Db() { return m_db; }
    const QString &FileName() const { return m_db.FileName(); }
    QString Folder() const { return m_dir.path(); }

    // Runs `script` (Windows-1251 bytes) and answers Firebird's report of
    // every failing statement; empty when all statements succeeded.
    QString Run(const QByteArray &script);
    // Runs the text `script` (encoded to Windows-1251).
    QString Run(const QString &script);
    // Runs the pharmacy scripts "fb_<id>.sql" of `folder` for the requests
    // `ids`, in order, one transaction each; answers the failures, each with
    // its request.
    QString RunRequests(const QString &folder, const QList<int> &ids);

    // The rows of `select` with `columns` columns, each row its fields joined
    // with "|" (a NULL as "<null>"), in the query's order.
    QStringList Rows(const QString &select, int columns);
    // The single value of `select`.
    QString Value(const QString &select);

    // Why the tests cannot create a database here, or empty.
    static QString MissingFirebirdReason();

private:
    QTemporaryDir m_dir;
    TFirebirdDatabase m_db;
};
