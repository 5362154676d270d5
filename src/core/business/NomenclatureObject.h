#pragma once

#include "NomUpdateTablePrivateParams.h"

#include <QString>
#include <QtGlobal>

class IValueReader;
class IValueWriter;
class QSqlRecord;
class TDMBase;
class TOptions;

// The common base of the chain's nomenclature objects (articles, groups,
// suppliers, producers, measure names, system-operation packs). A change of
// such an object reaches the pharmacies as an action request: an
// ACTION_REQUEST row, one ACTION_REQUEST_STATUS row per pharmacy and a copy of
// the object keyed by the request.
//
// An object works on the connection it is given (used, not owned) and reads
// "UseParametersInSQLStatements" of `options` each time it builds a statement
// that writes data: on, the statement has ":NAME" parameters; off, the values
// are written into its text.
class TNomenclatureObject
{
public:
    // Descendants call their own Clear in their constructor (a base
    // constructor cannot reach it).
    TNomenclatureObject(TDMBase &dm, const TOptions &options);
    virtual ~TNomenclatureObject();
    TNomenclatureObject(const TNomenclatureObject &) = delete;
    TNomenclatureObject &operator=(const TNomenclatureObject &) = delete;

    // The object's class name as the chain knows it ("TArticle", "TProducer",
    // ...): it decides the request kind and names the delete procedure.
    virtual QString ClassName() const = 0;

    // Copies ID and ActionRequestID; a null source is a programming error.
    // Descendants check the source's class, call this, then copy their fields.
    virtual void Assign(const TNomenclatureObject *source);

    virtual void SetID(qint32 value);
    virtual qint32 GetID() const;
    // ID from the field "ID"; ActionRequestID from "ACTION_REQUEST_ID" when
    // the record has it, else -1. Descendants call this first.
    virtual void LoadFromDataSet(const QSqlRecord &record);
    // Deletes the object's row on a connection of its own: through the
    // procedure "SP_DELETE_" + name when the database has it, else directly.
    // `pharmID` -1 means every pharmacy.
    virtual bool DeleteFromCentral(qint32 id, qint32 pharmID);
    // Deletes the object's rows from the live tables.
    virtual bool DeleteFromDB(qint32 id) = 0;
    // ID and ActionRequestID become -1. Descendants call this first.
    virtual void Clear();
    virtual bool IsNew() const;
    // Loads the object from its request copy; false (object cleared) when there is none.
    virtual bool LoadFromNomUpdateTable(qint32 actionRequestID) = 0;
    // Writes the object into its live table(s): insert when new (and take the
    // new ID), else update. On failure false with the reason in `errorText`.
    virtual bool SaveToDB(QString &errorText) = 0;
    // Writes the request rows (SaveActionRequestData), then the object's copy.
    virtual void SaveToNomUpdateTable(const TNomUpdateTablePrivateParams &params) = 0;
    // Uniqueness and pending-request checks; true when there is no conflict.
    virtual bool CheckConflicts(bool flag) = 0;
    // Clears the object; descendants then read their fields in a fixed order.
    virtual void ReadFromStream(IValueReader &reader);
    // Writes the fields that ReadFromStream reads, in the same order.
    virtual void WriteToStream(IValueWriter &writer) const = 0;

    // An update request of this object needs the pharmacies to synchronise
    // (an article whose measures changed); every other object answers false.
    virtual bool SyncRequiredOnUpdate() const { return false; }

    // Raises the request for `object`: an insert (the object is first saved
    // into the live tables, which gives it its ID) when its ID is -1, else an
    // update. Never throws: false with the reason in `errorText`. The live
    // rows of a new object, the request and its copy are written in one unit
    // (ConnectionUnits.h): a failure keeps none of them, and a new object
    // is new again (ID -1).
    static bool CreateActionRequest(TNomenclatureObject &object, const QString &remark, qint32 destPharmID,
                                    QString &errorText);

    // Writes the ACTION_REQUEST row and the status rows of every pharmacy
    // (ID > 0), and sets ActionRequestID.
    void SaveActionRequestData(const TNomUpdateTablePrivateParams &params);

    // The request kind (NOM_ID 1..6) of the object's class; an unknown class
    // raises "Unknown Nom object class <name>!".
    static int NomObjectID(const TNomenclatureObject &object);

    TDMBase &DM() const { return m_dm; }
    const TOptions &GetOptions() const { return m_options; }

    // ACTION_REQUEST.ID of the request the object belongs to; -1 = none.
    qint32 ActionRequestID = -1;
    // Set by CreateActionRequest while it saves a new object whose request
    // it writes next in the same unit: a failed write of the save may then
    // surface with the request's writes instead of in SaveToDB.
    bool SaveWritesMayWait = false;
    const QString Version = QStringLiteral("1.0.1.1");

protected:
    // True when statements are to carry parameters instead of literal values.
    bool UseParameters() const;

private:
    TDMBase &m_dm;
    const TOptions &m_options;
    qint32 m_id = -1;
};
