/*
 * Tests the TNomenclatureObject base through TProbeObject. The class name maps to a request kind,
 * and a new object starts with ID and ActionRequestID at -1. Assign copies both keys and
 * LoadFromDataSet reads them from a record, while a stream carries the ID and values but not the
 * request ID.
 */
#include "ProbeObject.h"
#include "QtPrinters.h"
#include "OptionsDatabaseTest.h"
#include "business/BinaryValueStream.h"
#include "foundation/AppOptions.h"

#include <QSqlField>
#include <QSqlRecord>

#include <gtest/gtest.h>

namespace {

class NomenclatureObjectTest : public OptionsDatabaseTest
{
protected:
    void SetUp() override
    {
        OptionsDatabaseTest::SetUp();
        UseOptions();
    }
};

// Builds a record whose fields carry the given names and values, each typed as Int.
QSqlRecord Record(const QList<std::pair<const char *, QVariant>> &fields)
{
    QSqlRecord record;
    for (const auto &[name, value] : fields) {
        QSqlField field(QString::fromLatin1(name), QMetaType(QMetaType::Int));
        field.setValue(value);
        record.append(field);
    }
    return record;
}

} // namespace

TEST_F(NomenclatureObjectTest, TheClassNameGivesTheRequestKind)
{
    // These are the NOM_ID values of the six known classes, the same values written into
    // ACTION_REQUEST rows.
    const std::pair<const char *, int> known[] = {{"TArticle", 1},  {"TArticleGroup", 2}, {"TSupplier", 3},
                                                  {"TProducer", 4}, {"TMeasureName", 5},  {"TSQLDataPack", 6}};
    // A temporary probe with each class name is enough, since the kind is looked up from the name
    // alone.
    for (const auto &[name, id] : known)
        EXPECT_EQ(TNomenclatureObject::NomObjectID(TProbeObject(*db, *options, QString::fromLatin1(name))), id) << name;
    // Compared exactly: another case or a class outside the list is unknown.
    for (const char *name : {"tarticle", "TArticleSubstitude", ""}) {
        try {
            TNomenclatureObject::NomObjectID(TProbeObject(*db, *options, QString::fromLatin1(name)));
            ADD_FAILURE() << name;
        } catch (const EKCentralError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Unknown Nom object class %1!").arg(QString::fromLatin1(name)));
        }
    }
}

TEST_F(NomenclatureObjectTest, ANewObjectIsClearedAndAssignCopiesTheKeys)
{
    TProbeObject source(*db, *options);
    EXPECT_EQ(source.GetID(), -1);
    EXPECT_EQ(source.ActionRequestID, -1);
    EXPECT_TRUE(source.IsNew());
    EXPECT_EQ(source.Version, QStringLiteral("1.0.1.1"));

    source.SetID(5);
    source.ActionRequestID = 8;
    TProbeObject target(*db, *options);
    // Assign copies both keys, and once it has an ID the target is no longer new.
    target.Assign(&source);
    EXPECT_EQ(target.GetID(), 5);
    EXPECT_EQ(target.ActionRequestID, 8);
    EXPECT_FALSE(target.IsNew());

    try {
        // A null source is refused with the base class's message.
        target.Assign(nullptr);
        ADD_FAILURE();
    } catch (const EAssertionFailed &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Invalid assign operation on TNomenclatureObject"));
    }

    // Clear resets the ID and the request ID, making the object new again.
    target.Clear();
    EXPECT_TRUE(target.IsNew());
    EXPECT_EQ(target.ActionRequestID, -1);
}

TEST_F(NomenclatureObjectTest, LoadFromDataSetReadsTheKeysItFinds)
{
    TProbeObject object(*db, *options);
    // Field names match regardless of case, so id and Action_Request_ID are both found.
    object.LoadFromDataSet(Record({{"id", 12}, {"Action_Request_ID", 30}}));
    EXPECT_EQ(object.GetID(), 12);
    EXPECT_EQ(object.ActionRequestID, 30);

    // A record without the request column resets ActionRequestID to -1 rather than keeping 30.
    object.LoadFromDataSet(Record({{"ID", 13}}));
    EXPECT_EQ(object.GetID(), 13);
    EXPECT_EQ(object.ActionRequestID, -1);

    // A record without an ID column is refused.
    EXPECT_THROW(object.LoadFromDataSet(Record({{"NAME", 1}})), EKCentralError);
}

TEST_F(NomenclatureObjectTest, ReadingFromAStreamClearsFirst)
{
    TProbeObject object(*db, *options);
    object.SetID(4);
    object.name = QStringLiteral("Име");
    TBinaryValueWriter writer;
    object.WriteToStream(writer);

    TProbeObject copy(*db, *options);
    // The 9 set here becomes -1 because reading clears the object before filling it, and the
    // stream carries no request ID.
    copy.ActionRequestID = 9;
    TBinaryValueReader reader(writer.Bytes());
    copy.ReadFromStream(reader);
    EXPECT_EQ(copy.GetID(), 4);
    EXPECT_EQ(copy.name, QStringLiteral("Име"));
    EXPECT_EQ(copy.ActionRequestID, -1);
    EXPECT_TRUE(reader.AtEnd());
}
