/*
 * A test double of TNomenclatureObject whose saving each test steers through public fields.
 * SaveToDB counts its calls and then does one of three things: it inserts a PRODUCER row and takes
 * the generated ID, answers false with a message, or throws EDatabaseError. SaveToNomUpdateTable
 * records its parameters and passes them to SaveActionRequestData. It then writes a copy row keyed
 * by ActionRequestID and the ID. The stream methods carry the ID and the name.
 */
#pragma once

#include "business/NomenclatureObject.h"
#include "business/ValueStream.h"
#include "db/DMBase.h"
#include "foundation/Errors.h"

// A nomenclature object for the tests of the common base: it carries the
// class name it is given, saves itself into PRODUCER and its copy into
// NOM_UPDATE_PRODUCER, and fails where a test tells it to.
class TProbeObject : public TNomenclatureObject
{
public:
    enum class Save { Succeed, AnswerFalse, Throw };

    TProbeObject(TDMBase &dm, const TOptions &options, QString className = QStringLiteral("TProducer"))
        : TNomenclatureObject(dm, options), m_className(std::move(className))
    {
        Clear();
    }

    QString ClassName() const override { return m_className; }
    bool DeleteFromDB(qint32) override { return false; }
    bool LoadFromNomUpdateTable(qint32) override { return false; }
    bool CheckConflicts(bool) override { return true; }
    // Answers with the public syncRequired field, so a test sets it directly before calling the
    // base.
    bool SyncRequiredOnUpdate() const override { return syncRequired; }

    bool SaveToDB(QString &errorText) override
    {
        ++saves;
        if (save == Save::AnswerFalse) {
            errorText = QStringLiteral("записът е отказан");
            return false;
        }
        if (save == Save::Throw)
            throw EDatabaseError(QStringLiteral("грешка при запис"));
        QSqlQuery query = DM().CreateQuery(QStringLiteral("INSERT INTO PRODUCER (NAME) VALUES (:NAME)"));
        TDMBase::SetParam(query, QStringLiteral("NAME"), name, TFieldType::ftString);
        DM().ExecQuery(query);
        // The generated ID becomes the object's ID, so the copy written afterwards carries the new
        // row's key.
        SetID(qint32(DM().GetLastInsertID()));
        return true;
    }

    void SaveToNomUpdateTable(const TNomUpdateTablePrivateParams &params) override
    {
        lastParams = params;
        SaveActionRequestData(params);
        // A missing copy table makes the copy fail with the database's own error.
        const QString table = failCopy ? QStringLiteral("NOM_UPDATE_MISSING") : QStringLiteral("NOM_UPDATE_PRODUCER");
        // The statement takes ActionRequestID and GetID as they stand once SaveActionRequestData
        // has run.
        DM().ExecSQL(QStringLiteral("INSERT INTO %1 (ACTION_REQUEST_ID, ID, NAME) VALUES (%2, %3, 'copy')")
                         .arg(table)
                         .arg(ActionRequestID)
                         .arg(GetID()));
    }

    void ReadFromStream(IValueReader &reader) override
    {
        TNomenclatureObject::ReadFromStream(reader);
        // ID, then name: the order in which WriteToStream writes them.
        SetID(reader.ReadInteger());
        name = reader.ReadString();
    }
    void WriteToStream(IValueWriter &writer) const override
    {
        writer.WriteInteger(GetID());
        writer.WriteString(name);
    }

    QString name = QStringLiteral("Производител");
    Save save = Save::Succeed;
    bool failCopy = false;
    bool syncRequired = false;
    // Counts every SaveToDB call, including those that answer false or throw.
    int saves = 0;
    // The parameters of the latest SaveToNomUpdateTable call, kept for the test to inspect.
    TNomUpdateTablePrivateParams lastParams;

private:
    QString m_className;
};
