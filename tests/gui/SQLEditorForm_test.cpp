/*
 * Drives the SQL editor dialog through a fixture that builds a new editor for each test and finds
 * its pharmacy combo by object name. The tests trigger its actions the way its buttons do.
 * FileDialogDriver answers the file dialogs and ModalBoxWatcher records and answers the message
 * boxes. Each test then checks the memos, the combo selection, the written .csf and script files
 * and the ACTION_REQUEST rows. Modal runs are ended from a single-shot timer that calls accept(),
 * and the last test reaches the editor through the main window's button instead of the fixture.
 */
#include "FileDialogDriver.h"
#include "MainForm.h"
#include "ModalBoxWatcher.h"
#include "ObjectComboBox.h"
#include "PendingEvents.h"
#include "QtPrinters.h"
#include "SQLEditorForm.h"
#include "ScriptRequestsTest.h"
#include "TestFiles.h"
#include "foundation/ApplicationTitle.h"
#include "foundation/Cp1251.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Text of the combo item whose key is 0, used to check that a load selected every pharmacy.
const QString kAll = QStringLiteral("Всички");

// An editor on a chain of the pharmacies A (1) and B (2), prepared as the
// main window's button leaves it just before the window shows.
class SQLEditorFormTest : public ScriptRequestsTest
{
protected:
    // The base setup runs first because OpenEditor needs its options and database.
    void SetUp() override
    {
        ScriptRequestsTest::SetUp();
        // After this the editor holds a connected DB(), which the connection test relies on.
        OpenEditor();
    }
    // A new editor on the current options.
    void OpenEditor()
    {
        // Replacing form destroys any earlier editor, so OpenEditor can also be called again after
        // form.reset() within a test.
        form = std::make_unique<TSQLEditorForm>(options.get());
        form->PrepareEditor();
        destinations = form->findChild<TObjectComboBox *>(QStringLiteral("cbxDestPharmacy"));
        // ASSERT returns only from this helper, so SetUp goes on after a failure here; the tests
        // then meet a null destinations.
        ASSERT_NE(destinations, nullptr);
    }
    void TearDown() override
    {
        // The editor and its connection go before the base teardown runs.
        form.reset();
        ScriptRequestsTest::TearDown();
    }

    // Uses EXPECT rather than ASSERT because ASSERT_* can only return from void functions, and
    // this one returns the child; a missing name appears in the failure message.
    template <typename T> T *Find(const QString &name) const
    {
        T *child = form->findChild<T *>(name);
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }
    // Runs an action as its button does: an error ends in an error box.
    void Trigger(const QString &action) { Find<QAction>(action)->trigger(); }
    // Joins the fixture's application folder and a file name with a forward slash, for example
    // AppDir() + "/pair.csf".
    QString File(const QString &name) const { return database->AppDir() + QLatin1Char('/') + name; }
    // Gives the shown text, so after a load that finds no pharmacy (current index -1) it is not
    // any item's text.
    QString Selected() const { return destinations->currentText(); }

    // Owned here so each test can destroy it early, as the failed-send test does before reopening.
    std::unique_ptr<TSQLEditorForm> form;
    // Owned by the form's widget tree; it is only valid while form lives.
    TObjectComboBox *destinations = nullptr;
};

} // namespace

TEST_F(SQLEditorFormTest, StartStateAndLayout)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("SQL редактор"));
    EXPECT_EQ(form->size(), QSize(829, 655));
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::center() uses right = x + width - 1, so a 829×655 form has its centre at (414, 327);
    // on a 1920×1080 available area at the origin, centred at (959, 539), the form is expected at
    // (545, 212).
    EXPECT_EQ(form->pos(), desktop.center() - form->rect().center());

    // Both memos start as empty, read-only, fixed-pitch, unwrapped text with both scroll bars
    // always shown.
    for (const char *memoName : {"memMySQL", "memFirebird"}) {
        auto *memo = Find<QPlainTextEdit>(QString::fromLatin1(memoName));
        EXPECT_TRUE(memo->isReadOnly()) << memoName;
        EXPECT_TRUE(memo->toPlainText().isEmpty());
        EXPECT_EQ(memo->font().family(), QStringLiteral("Courier New"));
        EXPECT_TRUE(memo->font().fixedPitch());
        EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
        EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }
    // Each pane says which database its script is for; each box makes the
    // memo beside it read-only exactly while it is checked.
    const struct
    {
        const char *box;
        const char *memo;
        const char *pane;
        const char *heading;
        const char *headingText;
    } locks[] = {{"cbMySQLLinesLocked", "memMySQL", "panMySQL", "lblMySQL", "MySQL скрипт – за централната база данни"},
                 {"cbFBSQLLocked", "memFirebird", "panFirebird", "lblFirebird",
                  "Firebird скрипт – за базите данни на аптеките"}};
    for (const auto &lock : locks) {
        auto *box = Find<QCheckBox>(QString::fromLatin1(lock.box));
        auto *memo = Find<QPlainTextEdit>(QString::fromLatin1(lock.memo));
        auto *heading = Find<QLabel>(QString::fromLatin1(lock.heading));
        EXPECT_EQ(heading->text(), QString::fromUtf8(lock.headingText));
        EXPECT_EQ(heading->parentWidget()->objectName(), QString::fromLatin1(lock.pane));
        EXPECT_EQ(heading->buddy(), memo);
        EXPECT_EQ(box->text(), QStringLiteral("само за четене"));
        EXPECT_EQ(box->parentWidget()->objectName(), QString::fromLatin1(lock.pane));
        EXPECT_EQ(memo->parentWidget()->objectName(), QString::fromLatin1(lock.pane));
        // Each box starts checked; two clicks toggle it off and back on, so the box and memo end
        // the loop as they started.
        EXPECT_TRUE(box->isChecked());
        box->click();
        EXPECT_FALSE(memo->isReadOnly());
        box->click();
        EXPECT_TRUE(memo->isReadOnly());
    }
    auto *splitter = Find<QSplitter>(QStringLiteral("Splitter"));
    ASSERT_EQ(splitter->count(), 2);
    EXPECT_EQ(splitter->widget(0)->objectName(), QStringLiteral("panMySQL"));
    EXPECT_EQ(splitter->widget(1)->objectName(), QStringLiteral("panFirebird"));

    // Builds "key=text" for each item, so both the order and the keys are checked: key 0 for every
    // pharmacy first, then the chain's pharmacies by key.
    QStringList items;
    for (int i = 0; i < destinations->count(); ++i)
        items << QStringLiteral("%1=%2").arg(destinations->KeyAt(i)).arg(destinations->itemText(i));
    EXPECT_EQ(items, (QStringList{QStringLiteral("0=Всички"), QStringLiteral("1=A"), QStringLiteral("2=B")}));
    EXPECT_EQ(destinations->SelectedKey(), 0);
    EXPECT_EQ(destinations->parentWidget()->objectName(), QStringLiteral("panFirebird"));
    EXPECT_EQ(Find<QLabel>(QStringLiteral("lblDestPharmacy"))->text(), QStringLiteral("За Аптека :"));

    const struct
    {
        const char *button;
        const char *caption;
        const char *panel;
    } buttons[] = {{"btnAddLinesSeparator", "Добави терм.", "panMySQL"},
                   {"btnLoadDblSQLFile", "Зареди файл", "panBottom"},
                   {"btnSaveDblSQLFile", "Запиши файл", "panBottom"},
                   {"btnSendSQLCmd", "Изпрати", "panBottom"}};
    for (const auto &b : buttons) {
        auto *button = Find<QPushButton>(QString::fromLatin1(b.button));
        EXPECT_EQ(button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(button->parentWidget()->objectName(), QString::fromLatin1(b.panel));
    }
    form->show();
    const QWidget *send = Find<QPushButton>(QStringLiteral("btnSendSQLCmd"));
    const QWidget *bottom = Find<QWidget>(QStringLiteral("panBottom"));
    // The send button stays right of the save button and within 12 pixels of the bottom panel's
    // right edge, both at the start size and after widening.
    EXPECT_GT(send->x(), Find<QPushButton>(QStringLiteral("btnSaveDblSQLFile"))->geometry().right());
    EXPECT_LE(bottom->width() - send->geometry().right(), 12); // anchored to the right edge
    form->resize(1000, 700);
    // Lets the resize reach the layouts before the geometry is read again.
    QCoreApplication::processEvents();
    EXPECT_LE(bottom->width() - send->geometry().right(), 12);

    // Escape leaves the window and its scripts alone.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());

    const struct
    {
        const char *dialog;
        const char *title;
    } dialogs[] = {{"OpenDialog", "Изберете файл"}, {"SaveDialog", "Посочете файл"}};
    // The file dialogs are children of the form found by object name, and each offers only the
    // .csf filter.
    for (const auto &d : dialogs) {
        auto *dialog = Find<QFileDialog>(QString::fromLatin1(d.dialog));
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(d.title));
        EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral(".csf files (*.csf)")});
    }
}

TEST_F(SQLEditorFormTest, TheEditorHasItsOwnConnectionWhileItIsOpen)
{
    // PrepareEditor in SetUp already opened the editor's connection; ReleaseEditor drops it to
    // nullptr.
    ASSERT_NE(form->DB(), nullptr);
    EXPECT_TRUE(form->DB()->Connected());
    form->ReleaseEditor();
    EXPECT_EQ(form->DB(), nullptr);

    // The modal run: connected while open, closed afterwards.
    bool connectedWhileOpen = false;
    QString openTitle;
    // Fires 50 ms later from inside ShowEditor's modal loop, records what is true while the editor
    // is open, then accept() ends the loop so ShowEditor returns.
    QTimer::singleShot(50, [&] {
        connectedWhileOpen = form->DB() && form->DB()->Connected();
        openTitle = QApplication::activeModalWidget() ? QApplication::activeModalWidget()->windowTitle() : QString();
        form->accept();
    });
    form->ShowEditor();
    EXPECT_TRUE(connectedWhileOpen);
    EXPECT_EQ(openTitle, QStringLiteral("SQL редактор"));
    EXPECT_EQ(form->DB(), nullptr);

    // A connection that fails is shown and the editor does not open.
    options->Password = QStringLiteral("wrong-password");
    TSQLEditorForm refused(options.get());
    ModalBoxWatcher watcher;
    refused.ShowEditor();
    // Exactly one box: the connection error, with no editor window in between.
    ASSERT_EQ(watcher.seen.size(), 1);
    EXPECT_EQ(watcher.seen[0].caption, QStringLiteral("Грешка"));
    EXPECT_TRUE(watcher.seen[0].text.startsWith(QStringLiteral("Грешка при свързването с БД!\r\n")));
    EXPECT_EQ(refused.DB(), nullptr);
}

TEST_F(SQLEditorFormTest, EveryPharmacyIsSavedAsZeroAndSelectedAgainOnLoad)
{
    // The MySQL lines include an empty one and one of spaces only, and the Firebird lines blank
    // ones, so the load can show which of them survive.
    form->SetMySQLLines({QStringLiteral("UPDATE A SET B = 1;/*stmt_lim*/"), QString(), QStringLiteral("   "),
                         QStringLiteral("DELETE FROM C;/*stmt_lim*/")});
    form->SetFirebirdLines({QString(), QStringLiteral("UPDATE A SET B = 1;"), QString(), QStringLiteral("COMMIT;")});
    // The name is typed without its extension.
    FileDialogDriver save(File(QStringLiteral("pair")), [](QFileDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Посочете файл"));
    });
    Trigger(QStringLiteral("acSaveDblSQLFile"));
    ASSERT_TRUE(save.answered);
    const QByteArray saved = ReadFileBytes(File(QStringLiteral("pair.csf")));
    // The "every pharmacy" selection is written as key 0 on the opening tag, between CRLF line
    // ends.
    EXPECT_TRUE(saved.contains("\r\n<fbsql_data dest_pharm_id=\"0\">\r\n")) << saved.toStdString();
    EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("pair"))));

    // Selecting B and replacing both scripts makes the load below prove that it restores the
    // selection and both memos.
    destinations->setCurrentIndex(2);
    form->SetMySQLLines({QStringLiteral("other")});
    form->SetFirebirdLines({QStringLiteral("other")});
    FileDialogDriver load(File(QStringLiteral("pair.csf")), [](QFileDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Изберете файл"));
    });
    Trigger(QStringLiteral("acLoadDblSQLFile"));
    ASSERT_TRUE(load.answered);
    EXPECT_EQ(Selected(), kAll);
    EXPECT_EQ(form->SelectedDestination(), 0);
    // Blank central lines are gone; blank pharmacy lines stay.
    EXPECT_EQ(form->MySQLLines(),
              (QStringList{QStringLiteral("UPDATE A SET B = 1;/*stmt_lim*/"), QStringLiteral("DELETE FROM C;/*stmt_lim*/")}));
    EXPECT_EQ(form->FirebirdLines(),
              (QStringList{QString(), QStringLiteral("UPDATE A SET B = 1;"), QString(), QStringLiteral("COMMIT;")}));
    // Loading leaves the read-only boxes as they were.
    EXPECT_TRUE(Find<QCheckBox>(QStringLiteral("cbMySQLLinesLocked"))->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(QStringLiteral("cbFBSQLLocked"))->isChecked());

    // One pharmacy goes by its key.
    destinations->setCurrentIndex(2);
    // pair.csf already exists from the save above, so the overwrite confirmation appears; the
    // watcher presses the button that the overwrite test lists first.
    ModalBoxWatcher yes(QString::fromUtf8("&\xD0\x94" "a"));
    ASSERT_TRUE(form->SaveDualSQLFile(File(QStringLiteral("pair.csf"))));
    EXPECT_TRUE(ReadFileBytes(File(QStringLiteral("pair.csf"))).contains("<fbsql_data dest_pharm_id=\"2\">"));
    destinations->setCurrentIndex(0);
    form->LoadDualSQLFile(File(QStringLiteral("pair.csf")));
    // The load picks the combo item by key 2, not by position, and moves off the "every pharmacy"
    // item chosen just before.
    EXPECT_EQ(Selected(), QStringLiteral("B"));
}

TEST_F(SQLEditorFormTest, AnUnknownPharmacyLeavesNoDestinationAndNothingIsSavedOrSent)
{
    // Key 9 is not in the chain, whose keys are 0, 1 and 2.
    WriteFileBytes(File(QStringLiteral("elsewhere.csf")),
                   "<mysql_data>\r\nA;\r\n</mysql_data>\r\n<fbsql_data dest_pharm_id=\"9\">\r\nB;\r\n</fbsql_data>\r\n");
    form->LoadDualSQLFile(File(QStringLiteral("elsewhere.csf")));
    // The scripts still load, but no combo item is selected, so SelectedDestination has no value
    // and the index is -1.
    EXPECT_EQ(form->SelectedDestination(), std::nullopt);
    EXPECT_EQ(destinations->currentIndex(), -1);
    EXPECT_EQ(form->FirebirdLines(), QStringList{QStringLiteral("B;")});

    const QString refusal = QStringLiteral("Не е избрана аптека! Изберете \"Всички\" или една от аптеките в \"За Аптека :\".");
    {
        ModalBoxWatcher watcher;
        FileDialogDriver never(File(QStringLiteral("out.csf")));
        Trigger(QStringLiteral("acSaveDblSQLFile"));
        // Save refuses before the file dialog opens, so the driver is never used.
        EXPECT_FALSE(never.answered); // no file is asked for
        Trigger(QStringLiteral("acSendSQLCmd"));
        // Save and send each raise the same refusal box.
        ASSERT_EQ(watcher.seen.size(), 2);
        for (const ModalBoxWatcher::Seen &box : watcher.seen) {
            EXPECT_EQ(box.caption, QStringLiteral("Грешка"));
            EXPECT_EQ(box.text, refusal);
        }
    }
    EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("out.csf"))));
    // The refused send created no request row.
    EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST")), 0);
}

TEST_F(SQLEditorFormTest, AnOverwriteAnsweredNoWritesNothing)
{
    // An existing file with known bytes, so any write would show.
    WriteFileBytes(File(QStringLiteral("old.csf")), "old");
    form->SetMySQLLines({QStringLiteral("A;")});
    // The watcher answers the overwrite confirmation with its second button.
    ModalBoxWatcher watcher(QStringLiteral("&Не"));
    FileDialogDriver save(File(QStringLiteral("old.csf")));
    Trigger(QStringLiteral("acSaveDblSQLFile"));
    ASSERT_TRUE(save.answered);
    ASSERT_EQ(watcher.seen.size(), 1);
    EXPECT_EQ(watcher.seen[0].caption, QStringLiteral("Потвърждение"));
    EXPECT_EQ(watcher.seen[0].text,
              QStringLiteral("Избраният файл вече съществува!\r\nСигурни ли сте, че желаете да заместите съществуващия?"));
    EXPECT_EQ(watcher.seen[0].buttons, (QStringList{QString::fromUtf8("&\xD0\x94" "a"), QStringLiteral("&Не")}));
    // Refusing the overwrite leaves both the file and the memo unchanged.
    EXPECT_EQ(ReadFileBytes(File(QStringLiteral("old.csf"))), QByteArray("old"));
    EXPECT_EQ(form->MySQLLines(), QStringList{QStringLiteral("A;")});
}

TEST_F(SQLEditorFormTest, LoadErrorsAreShownAndTheMemosKeepTheirScripts)
{
    // A destination key made of letters, so parsing fails after the file was found.
    WriteFileBytes(File(QStringLiteral("letters.csf")),
                   "<mysql_data>X</mysql_data><fbsql_data dest_pharm_id=\"B\">Y</fbsql_data>");
    form->SetMySQLLines({QStringLiteral("mine;")});
    form->SetFirebirdLines({QStringLiteral("theirs;")});
    destinations->setCurrentIndex(1);
    ModalBoxWatcher watcher;
    // The first file is missing and the second has a key that is not a number; each load raises
    // its own error box.
    for (const QString &name : {QStringLiteral("missing.csf"), QStringLiteral("letters.csf")}) {
        FileDialogDriver load(File(name));
        Trigger(QStringLiteral("acLoadDblSQLFile"));
        ASSERT_TRUE(load.answered);
    }
    ASSERT_EQ(watcher.seen.size(), 2);
    EXPECT_EQ(watcher.seen[0].caption, QStringLiteral("Грешка"));
    EXPECT_EQ(watcher.seen[0].text, QStringLiteral("Избраният файл %1 не съществува!").arg(File(QStringLiteral("missing.csf"))));
    EXPECT_EQ(watcher.seen[1].text,
              QStringLiteral("Аптеката \"B\" във файла %1 не е цяло число!").arg(File(QStringLiteral("letters.csf"))));
    // Neither failed load changes the memos or the selection, which stays on index 1, pharmacy A.
    EXPECT_EQ(form->MySQLLines(), QStringList{QStringLiteral("mine;")});
    EXPECT_EQ(form->FirebirdLines(), QStringList{QStringLiteral("theirs;")});
    EXPECT_EQ(Selected(), QStringLiteral("A"));
}

TEST_F(SQLEditorFormTest, SendingRaisesARequestAndShowsItsNumber)
{
    // Only the Firebird memo filled, for one pharmacy.
    form->SetFirebirdLines({QStringLiteral("UPDATE ARTICLE SET NAME = 'Аналгин' WHERE ID = 1;")});
    destinations->setCurrentIndex(2);
    ModalBoxWatcher watcher;
    Trigger(QStringLiteral("acSendSQLCmd"));
    // Requests() lists the created requests; exactly one exists after a single send.
    ASSERT_EQ(Requests().size(), 1);
    const int request = Requests().constFirst();
    ASSERT_EQ(watcher.seen.size(), 1);
    EXPECT_EQ(watcher.seen[0].caption, ApplicationTitle());
    EXPECT_EQ(watcher.seen[0].text, QStringLiteral("Генерирана е заявка с номер %1!").arg(request));
    EXPECT_EQ(watcher.seen[0].buttons, QStringList{QStringLiteral("OK")});
    // The MySQL script file is written even for an empty memo, with no bytes.
    EXPECT_EQ(ReadFileBytes(scripts + QStringLiteral("/my_%1.sql").arg(request)), QByteArray());
    // The Firebird script is stored CP1251-encoded, not as UTF-8.
    EXPECT_EQ(ReadFileBytes(scripts + QStringLiteral("/fb_%1.sql").arg(request)),
              Cp1251::encode(QStringLiteral("UPDATE ARTICLE SET NAME = 'Аналгин' WHERE ID = 1;")));
    // CONCAT packs the request's columns into one string so one comparison covers them: an empty
    // remark between the bars and destination 2.
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT CONCAT(NOM_ID, ACTION_ID, NOM_KEY, '|', COALESCE(REMARK, ''), '|', "
                                          "DEST_PHARM_ID) FROM ACTION_REQUEST WHERE ID = %1")
                               .arg(request))
                  .toString(),
              QStringLiteral("620||2"));
    // The request for pharmacy 2 still gets one status row for each pharmacy in the chain, 1 and
    // 2.
    EXPECT_EQ(FirstColumnTexts(*db, QStringLiteral("SELECT PHARM_ID FROM ACTION_REQUEST_STATUS ORDER BY PHARM_ID")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // Sending keeps the scripts, so they go again as a new request; a memo
    // holding one empty line is not empty.
    EXPECT_EQ(form->FirebirdLines().size(), 1);
    // An empty Firebird memo and a MySQL memo holding one empty line still make a valid request.
    form->SetFirebirdLines({});
    form->SetMySQLLines({QString()});
    destinations->setCurrentIndex(0);
    Trigger(QStringLiteral("acSendSQLCmd"));
    ASSERT_EQ(Requests().size(), 2);
    // Sending to every pharmacy stores a NULL destination, not 0.
    EXPECT_TRUE(db->GetValue(QStringLiteral("SELECT DEST_PHARM_ID FROM ACTION_REQUEST WHERE ID = %1").arg(Requests().last())).isNull());
    EXPECT_EQ(ReadFileBytes(scripts + QStringLiteral("/my_%1.sql").arg(Requests().last())), QByteArray());
}

TEST_F(SQLEditorFormTest, EmptyAndFailedSendsAreShownAsErrors)
{
    // One watcher records both errors of this test, across the editor being replaced.
    ModalBoxWatcher watcher;
    // Both memos are empty, which gives the empty-request error.
    Trigger(QStringLiteral("acSendSQLCmd"));
    // The editor is destroyed before BlockScripts and a new one is opened after it, so the second
    // send runs on an editor prepared with script writing blocked.
    form.reset();
    BlockScripts();
    OpenEditor();
    form->SetMySQLLines({QStringLiteral("SELECT 1;/*stmt_lim*/")});
    Trigger(QStringLiteral("acSendSQLCmd"));
    ASSERT_EQ(watcher.seen.size(), 2);
    EXPECT_EQ(watcher.seen[0].caption, QStringLiteral("Грешка"));
    EXPECT_EQ(watcher.seen[0].text, QStringLiteral("Не може да бъде подадена празна заявка!"));
    EXPECT_EQ(watcher.seen[1].caption, QStringLiteral("Грешка"));
    EXPECT_TRUE(watcher.seen[1].text.startsWith(QStringLiteral("Грешка при създаване на заявка за системна операция \r\n")));
    // The failed send leaves no ACTION_REQUEST row and keeps the memo's script.
    EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST")), 0);
    EXPECT_EQ(form->MySQLLines(), QStringList{QStringLiteral("SELECT 1;/*stmt_lim*/")});
}

TEST_F(SQLEditorFormTest, AddingTheSeparatorChangesOnlyLinesWithoutIt)
{
    // The middle line already ends with the separator, so it must not get a second one.
    form->SetMySQLLines({QStringLiteral("UPDATE A SET B = 1;"), QStringLiteral("DELETE FROM C;/*stmt_lim*/"),
                         QStringLiteral("INSERT INTO D VALUES (1);")});
    QStringList captions;
    // Records each caption change the separator run makes while it walks the lines.
    QObject::connect(form.get(), &QWidget::windowTitleChanged, [&](const QString &title) { captions << title; });
    EXPECT_TRUE(RunsPendingEvents([&] { Trigger(QStringLiteral("acAddLinesSeparator")); }));
    EXPECT_EQ(form->MySQLLines(),
              (QStringList{QStringLiteral("UPDATE A SET B = 1;/*stmt_lim*/"), QStringLiteral("DELETE FROM C;/*stmt_lim*/"),
                           QStringLiteral("INSERT INTO D VALUES (1);/*stmt_lim*/")}));
    // For 3 lines the caption shows "i от 3" for i = 0, 1, 2 before each line and then returns to
    // the plain title, which makes four changes.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("SQL редактор 0 от 3"), QStringLiteral("SQL редактор 1 от 3"),
                                     QStringLiteral("SQL редактор 2 от 3"), QStringLiteral("SQL редактор")}));
    // Updates of the memo are enabled again once the run ends.
    EXPECT_TRUE(Find<QPlainTextEdit>(QStringLiteral("memMySQL"))->updatesEnabled());
    EXPECT_TRUE(form->FirebirdLines().isEmpty()); // the MySQL memo only

    // An empty line gets the separator too; a line break at the end starts no line.
    Find<QPlainTextEdit>(QStringLiteral("memMySQL"))->setPlainText(QStringLiteral("A\n\nB\n"));
    Trigger(QStringLiteral("acAddLinesSeparator"));
    EXPECT_EQ(Find<QPlainTextEdit>(QStringLiteral("memMySQL"))->toPlainText(),
              QStringLiteral("A/*stmt_lim*/\n/*stmt_lim*/\nB/*stmt_lim*/\n"));
}

// Opens the editor the way a user does, through the main window's button, on a main window that
// started up.
TEST(SQLEditorFromMainForm, TheButtonOpensTheEditor)
{
    TestDatabase database;
    auto options = database.MakeOptions();
    ModalBoxWatcher watcher; // the history warning of a first start
    TMainForm form(options.get());
    ASSERT_TRUE(form.StartedUp());
    auto *button = form.findChild<QPushButton *>(QStringLiteral("btnSQLEditor"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    // The button must not carry the placeholder tooltip that marks an unavailable feature.
    EXPECT_NE(button->toolTip(), QStringLiteral("Тази възможност още не е налична."));
    QString opened;
    // Runs inside the modal loop that the click starts; if the active modal widget is not the
    // editor, opened stays empty and the check after the click fails.
    QTimer::singleShot(50, [&] {
        auto *editor = qobject_cast<TSQLEditorForm *>(QApplication::activeModalWidget());
        if (!editor)
            return;
        opened = editor->windowTitle() + (editor->DB() ? QStringLiteral(" connected") : QString());
        editor->accept();
    });
    button->click();
    EXPECT_EQ(opened, QStringLiteral("SQL редактор connected"));
    EXPECT_TRUE(form.findChildren<TSQLEditorForm *>().isEmpty()); // freed when it closed
}
