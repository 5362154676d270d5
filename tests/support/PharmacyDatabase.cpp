/*
 * Sets up a Firebird database with the pharmacy schema in a temporary folder at construction. It
 * runs scripts on it, each reported as text, and reads rows back as strings joined with "|" for
 * comparison in tests.
 */
#include "PharmacyDatabase.h"

#include "TestFiles.h"
#include "foundation/Cp1251.h"
#include "foundation/Errors.h"

#include <QDir>
#include <QStandardPaths>

// m_dir is declared before m_db, so the folder already exists when the file and lock paths are
// taken from it.
PharmacyDatabase::PharmacyDatabase()
    : m_db(m_dir.path() + QStringLiteral("/pharmacy.fdb"), m_dir.path() + QStringLiteral("/lock"))
{
    // Firebird's tools are checked first, so a machine without them fails with the reason rather
    // than a Create error.
    const QString missing = MissingFirebirdReason();
    if (!missing.isEmpty())
        throw EKCentralError(missing);
    // The lock folder is made before Create, which takes the database's lock path.
    QDir().mkpath(m_dir.path() + QStringLiteral("/lock"));
    // The schema comes from the source tree, not from the build.
    m_db.Create(ReadFileBytes(QStringLiteral(KC_SOURCE_DIR "/db/pharmacy-firebird.sql")));
}

QString PharmacyDatabase::Run(const QByteArray &script)
{
    return m_db.RunScript(script).Report();
}

QString PharmacyDatabase::Run(const QString &script)
{
    return Run(Cp1251::encode(script));
}

QString PharmacyDatabase::RunRequests(const QString &folder, const QList<int> &ids)
{
    QStringList failures;
    for (const int id : ids) {
        // Each request's script runs on its own, so one failure does not stop the later ones; for
        // ids 3 and 5 with 3 failing, only the text "Заявка 3" with its report is returned.
        const TFirebirdScriptResult result = m_db.RunScript(ReadFileBytes(folder + QStringLiteral("/fb_%1.sql").arg(id)));
        if (!result.Succeeded())
            failures << QStringLiteral("Заявка %1:\n%2").arg(id).arg(result.Report());
    }
    return failures.join(QStringLiteral("\n\n"));
}

QStringList PharmacyDatabase::Rows(const QString &select, int columns)
{
    QStringList rows;
    // Each row is taken by value, so its null fields can be replaced without changing what
    // ReadRows returned.
    for (QStringList row : m_db.ReadRows(select, columns)) {
        for (QString &field : row)
            if (field.isNull())
                field = QStringLiteral("<null>");
        rows << row.join(QLatin1Char('|'));
    }
    return rows;
}

QString PharmacyDatabase::Value(const QString &select)
{
    const QStringList rows = Rows(select, 1);
    // Gives a null string when no row comes back, and the first row when there are several.
    return rows.isEmpty() ? QString() : rows.first();
}

QString PharmacyDatabase::MissingFirebirdReason()
{
    // Looks for the isql program on PATH; the result is empty when it is found.
    if (QStandardPaths::findExecutable(TFirebirdDatabase::IsqlProgram()).isEmpty())
        return QStringLiteral("%1 is missing: install firebird3.0-server-core and firebird3.0-utils (scripts/lib.sh)")
            .arg(TFirebirdDatabase::IsqlProgram());
    return {};
}
