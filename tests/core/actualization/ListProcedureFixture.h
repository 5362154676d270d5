#pragma once

#include "ActualizationFixture.h"

#include "UpdateTestApp.h"
#include "updates/OldFormatDecoder.h"

#include "foundation/Cp1251.h"
#include "foundation/Errors.h"
#include "history/HistoryMetadata.h"

#include <QSqlQuery>

// Applies list files through the engine on a chain with the history tables.
class ListProcedureTest : public ActualizationTest
{
protected:
    void SetUp() override
    {
        ActualizationTest::SetUp();
        EnsureHistoryMetadata(*db, ui);
    }
    // Writes `text` (Windows-1251) as the file `name` and applies it; answers
    // the error it ended with, empty when none.
    QString Apply(TNZOKUpdateKind kind, const QString &name, const QString &text)
    {
        try {
            engine->ApplyFile(kind, Put(name, Cp1251::encode(text)));
        } catch (const EKCentralError &e) {
            return e.message();
        }
        return {};
    }
    // Encodes `text` as an old-format list and applies it as `kind`; the
    // decoder is linked into the program folder.
    QString ApplyOld(TNZOKUpdateKind kind, const QString &text)
    {
        const QString decoder = database->AppDir() + QLatin1Char('/') + kDecoderProgram;
        if (!QFile::exists(decoder))
            QFile::link(UpdateTestApp::BuiltTool(kDecoderProgram), decoder);
        const QString file = database->AppDir() + QStringLiteral("/list.old");
        UpdateTestApp::EncodeOldFormat(Cp1251::encode(text), file);
        try {
            engine->ApplyFile(kind, file);
        } catch (const EKCentralError &e) {
            return e.message();
        }
        return {};
    }
    // The pharmacy script of every raised request, oldest first.
    QStringList PharmacyScripts()
    {
        QStringList texts;
        for (int id : Requests())
            texts << Cp1251::decode(ReadFileBytes(scripts + QStringLiteral("/fb_%1.sql").arg(id)));
        return texts;
    }
    QString CentralScript(int request)
    {
        return Cp1251::decode(ReadFileBytes(scripts + QStringLiteral("/my_%1.sql").arg(request)));
    }
    // The pharmacy script of the last-update request of `variable`.
    static QString DateScript(const QString &variable, const QString &date, const QString &notification)
    {
        return QStringLiteral("UPDATE KZQ_ENV_VARS SET VAR_VALUE='%1' WHERE VAR_NAME='%2';\r\n"
                              "EXECUTE PROCEDURE SP_NOTIFY_ALL_OF('%3');")
            .arg(date, variable, notification);
    }
    static QString Lines(const QStringList &statements) { return statements.join(QStringLiteral("\r\n")); }
public:
    static QString PeriodKey(const char *first, const char *last)
    {
        return QStringLiteral("(SELECT NHIF_PERIOD_ID FROM SP_GENERATE_NHIF_PERIOD('%1', '%2'))")
            .arg(QLatin1String(first), QLatin1String(last));
    }
};
