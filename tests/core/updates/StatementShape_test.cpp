#include "QtPrinters.h"
#include "updates/StatementShape.h"

#include <gtest/gtest.h>

namespace {

// Empty strings and an empty list stand for parts a statement does not have.
struct ShapeCase
{
    const char *statement;
    TStatementShape::Kind kind;
    const char *table;
    QStringList fields;
    const char *code;
    const char *isActive;
};

} // namespace

TEST(StatementShape, ReadsKindTableFieldsAndDrugCode)
{
    // Leading blanks, lowercase keywords, backquoted names, table aliases such as an with the an.
    // prefix, and a doubled quote that reads back as one are all accepted. isActiveValue comes
    // from the SET part, so 'F' is taken and the 'T' in WHERE is not.
    const ShapeCase cases[] = {
        {"INSERT INTO DRUG_DISEASE (ID, MKB) VALUES (1, 'A')", TStatementShape::Insert, "DRUG_DISEASE", {}, "", ""},
        {"  delete from `nzok_inactive_after_date` WHERE NZOK_CODE='X''1';", TStatementShape::Delete,
         "NZOK_INACTIVE_AFTER_DATE", {}, "X'1", ""},
        {"UPDATE ARTICLE_NZOK SET IS_ACTIVE='F' WHERE IS_ACTIVE='T';", TStatementShape::Update, "ARTICLE_NZOK",
         {QStringLiteral("IS_ACTIVE")}, "", "F"},
        // Commas and the word WHERE inside quotes or parentheses belong to the value.
        {"UPDATE ARTICLE_NZOK SET NAME='a, WHERE b', is_active = (case when (select 1) = 2 then 'T' else 'F' end), "
         "MAX_PRICE=1.5 WHERE NZOK_CODE = 'AF101';",
         TStatementShape::Update, "ARTICLE_NZOK",
         {QStringLiteral("NAME"), QStringLiteral("IS_ACTIVE"), QStringLiteral("MAX_PRICE")}, "AF101", ""},
        {"update article_nzok an set an.quantity_per_pack = 1 where (exists (select 1))", TStatementShape::Update,
         "ARTICLE_NZOK", {QStringLiteral("QUANTITY_PER_PACK")}, "", ""},
        {"EXECUTE PROCEDURE SP_NOTIFY_ALL_OF('LAST_UPD_DRUGS');", TStatementShape::Other, "", {}, "", ""},
    };
    for (const ShapeCase &c : cases) {
        const TStatementShape shape = StatementShapeOf(QString::fromUtf8(c.statement));
        SCOPED_TRACE(c.statement);
        EXPECT_EQ(shape.kind, c.kind);
        EXPECT_EQ(shape.table, QString::fromUtf8(c.table));
        EXPECT_EQ(shape.setFields, c.fields);
        EXPECT_EQ(shape.nzokCode, QString::fromUtf8(c.code));
        EXPECT_EQ(shape.isActiveValue, QString::fromUtf8(c.isActive));
    }
}

TEST(StatementShape, CentralScriptsSplitAtTheLimitWithoutBlankPieces)
{
    // The piece holding only \r\n between two markers is dropped as blank, and the trailing marker
    // adds nothing. The line break before B is kept, so the surviving pieces are not trimmed.
    EXPECT_EQ(CentralStatements(QStringLiteral("A;/*stmt_lim*/\r\n/*stmt_lim*/\r\nB;/*stmt_lim*/")),
              (QStringList{QStringLiteral("A;"), QStringLiteral("\r\nB;")}));
}
