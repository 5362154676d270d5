/*
 * Checks that SplitFirebirdScript cuts a byte script into statements at the current terminator.
 * Terminators inside quoted literals, double-quoted names and either comment style must not split
 * a statement, and SET TERM must switch the terminator for the statements after it. Texts flattens
 * each statement to its trimmed text plus the terminator it was cut at, so each case compares as a
 * plain list of strings.
 */
#include "QtPrinters.h"
#include "pharmacy/FirebirdScript.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each statement with its terminator, without outer blanks.
QStringList Texts(const QByteArray &script)
{
    QStringList texts;
    // The terminator is appended even for a last statement the script left open: the splitter
    // reports ";" for it, so "UPDATE A SET B = 1" comes back as "UPDATE A SET B = 1;".
    for (const TFirebirdStatement &statement : SplitFirebirdScript(script))
        texts << QString::fromUtf8(statement.text.trimmed() + statement.terminator);
    return texts;
}

} // namespace

TEST(FirebirdScript, SplitsAtTerminatorsOutsideLiteralsNamesAndComments)
{
    struct Case
    {
        QByteArray script;
        std::vector<const char *> statements;
    };
    // The case of blanks, bare terminators and a lone comment expects an empty list, so empty
    // statements are dropped. In the open-literal case the literal swallows its own ";", and the
    // reported terminator adds a second one.
    const Case cases[] = {
        {"UPDATE A SET B = 'x;y''z;';\r\nUPDATE \"T;\" SET C = 1;", {"UPDATE A SET B = 'x;y''z;';", "UPDATE \"T;\" SET C = 1;"}},
        {"INSERT INTO T \r\n( \r\nID, \r\nN) \r\nSELECT 1, 'a' \r\nFROM R; ", {"INSERT INTO T \r\n( \r\nID, \r\nN) \r\nSELECT 1, 'a' \r\nFROM R;"}},
        {"/* a; b */ EXECUTE PROCEDURE SP_NOTIFY_ALL_OF('X');\r\n-- c; d\r\n", {"/* a; b */ EXECUTE PROCEDURE SP_NOTIFY_ALL_OF('X');"}},
        {"UPDATE A SET B = 1", {"UPDATE A SET B = 1;"}}, // the last statement needs no terminator
        {" \r\n; ;/* only a comment */;", {}},
        {"UPDATE A SET B = 'не; край'; DELETE FROM C;", {"UPDATE A SET B = 'не; край';", "DELETE FROM C;"}},
        {"UPDATE A SET B = 'open;", {"UPDATE A SET B = 'open;;"}}, // an open literal runs to the end
    };
    for (const Case &c : cases) {
        QStringList expected;
        for (const char *statement : c.statements)
            expected << QString::fromUtf8(statement);
        // The script is streamed into the failure message so a failing case can be told apart from
        // the others.
        EXPECT_EQ(Texts(c.script), expected) << c.script.toStdString();
    }
}

TEST(FirebirdScript, SetTermChangesTheTerminatorOfWhatFollows)
{
    const QList<TFirebirdStatement> statements = SplitFirebirdScript(
        "SET TERM ^ ;\r\nCREATE PROCEDURE P AS BEGIN X = 1; END^\r\nset term ; ^\r\nCOMMIT;");
    // Four statements: the "SET TERM ^ ;" itself, the procedure, the lower-case "set term ; ^",
    // and COMMIT.
    ASSERT_EQ(statements.size(), 4);
    EXPECT_EQ(statements[0].newTerminator, "^");
    // The ";" inside the procedure body does not cut it, because "^" is the terminator by then.
    EXPECT_EQ(statements[1].text.trimmed(), "CREATE PROCEDURE P AS BEGIN X = 1; END");
    EXPECT_EQ(statements[1].terminator, "^");
    EXPECT_EQ(statements[2].terminator, "^");
    // The lower-case SET TERM still ends at the old "^", while TerminatorAfter gives the ";" that
    // applies to what follows it.
    EXPECT_EQ(statements[2].TerminatorAfter(), ";");
    EXPECT_EQ(statements[3].text.trimmed(), "COMMIT");
    EXPECT_TRUE(statements[3].newTerminator.isEmpty());
}
