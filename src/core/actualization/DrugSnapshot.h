#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

class TDMBase;

// The stored NZOK drugs as a drug list finds them: one row per drug with its
// article, producer and atomic measure, read once per file. A NULL column is
// a null variant.
class TDrugSnapshot
{
public:
    using TRow = std::vector<QVariant>;

    // Reads every row of the snapshot query.
    void Open(TDMBase &db);
    // The first row (in NZOK code order) whose code equals `code` as the
    // database compares texts; nullptr when there is none.
    const TRow *Find(const QString &code) const;
    // The position of the column `name` in a row, or -1.
    int FieldIndex(const QString &name) const { return int(m_columns.indexOf(name)); }
    qsizetype Size() const { return m_rows.size(); }

private:
    QStringList m_columns;
    std::vector<TRow> m_rows;
    QHash<QString, qsizetype> m_byCode; // collation key of NZOK_CODE -> row
};

// The text of the snapshot query.
extern const QString kDrugSnapshotSql;
