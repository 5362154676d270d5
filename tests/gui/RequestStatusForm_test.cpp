/*
 * These tests cover TRequestStatusForm on the request chain that PrepareRequestChain writes, and
 * on the demo database after the demo lists are applied. They check the request and pharmacy
 * grids, the pending, pharmacy and since-date filters applied by Refresh, and the window that
 * opens for one request. ModalWindowCheck polls every 10 ms for the active modal window, runs its
 * check on it once and closes it. It must be made before the click that opens the window, because
 * that click blocks in the window's own loop. Column reads a grid's display texts by object name.
 */
#include "MainForm.h"
#include "ModalBoxWatcher.h"
#include "QtPrinters.h"
#include "RecordingOperator.h"
#include "RequestChainRows.h"
#include "RequestStatusForm.h"
#include "TestDatabase.h"
#include "TestFiles.h"
#include "foundation/ProcessLog.h"
#include "history/HistoryMetadata.h"
#include "updates/NZOKFilesManager.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Turns UTF-8 literals into a QStringList so Cyrillic expectations compare as Qt strings.
QStringList Texts(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// Reads one column's display texts, row by row, from the grid's model found by object name.
QStringList Column(const QWidget &form, const char *grid, int column)
{
    const QAbstractItemModel *model = form.findChild<QTableView *>(QLatin1String(grid))->model();
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    return texts;
}

// Runs `check` on the modal window that the next step opens, then closes it.
class ModalWindowCheck
{
public:
    explicit ModalWindowCheck(std::function<void(QWidget &)> check) : m_check(std::move(check))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *window = QApplication::activeModalWidget();
            if (!window || !window->isVisible())
                return;
            // The timer stops before the check runs, so only the first modal window is checked and
            // closed.
            m_timer.stop();
            m_check(*window);
            seen = true;
            window->close();
        });
        m_timer.start(10);
    }
    bool seen = false;

private:
    std::function<void(QWidget &)> m_check;
    QTimer m_timer;
};

// PrepareRequestChain fills `options` and returns the scripts folder path. Test 806 uses that path
// as the prefix for a request's script files.
class RequestStatusFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = database.Connect();
        scripts = PrepareRequestChain(database, *db, options);
    }
    // The options are released here, after the test body and before the database members go.
    void TearDown() override { options.reset(); }

    TestDatabase database;
    std::unique_ptr<TDMBase> db;
    std::unique_ptr<TOptions> options;
    QString scripts;
};

// Discards every line, for the manager's Apply call in the last test.
class NoLog : public IProcessLog
{
public:
    void AddLine(const QString &) override {}
};

} // namespace

TEST_F(RequestStatusFormTest, ShowsTheRequestsAndThePharmaciesAndFilters)
{
    TRequestStatusForm form(*db, *options);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Състояние на заявките"));
    // Requests are listed newest first, IDs 5 down to 1.
    EXPECT_EQ(Column(form, "dgrRequests", 0), Texts({"5", "4", "3", "2", "1"}));
    EXPECT_EQ(Column(form, "dgrRequests", 4), Texts({"3", "3", "1", "1", "3"}));
    EXPECT_EQ(Column(form, "dgrRequests", 5), Texts({"0", "0", "2", "3", "0"}));
    EXPECT_EQ(Column(form, "dgrRequests", 7), Texts({"всички", "всички", "2", "всички", "всички"}));
    EXPECT_EQ(Column(form, "dgrPharmacies", 2), Texts({"1", "2", "1", "1"}));
    EXPECT_EQ(Column(form, "dgrPharmacies", 3), Texts({"3", "2", "2", "2"}));
    EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("lblShown"))->text(), QStringLiteral("Заявки: 5."));
    EXPECT_FALSE(form.findChild<QAction *>(QStringLiteral("acOpenRequest"))->isEnabled());

    form.findChild<QCheckBox *>(QStringLiteral("chkPending"))->setChecked(true);
    auto *pharmacy = form.findChild<QComboBox *>(QStringLiteral("cmbPharmacy"));
    ASSERT_EQ(pharmacy->count(), 4); // every pharmacy and the three of PHARMACY
    EXPECT_EQ(pharmacy->itemText(2), QStringLiteral("2 - Аптека Изток"));
    pharmacy->setCurrentIndex(2);
    // The pending and pharmacy filters take effect only when Refresh is clicked.
    form.findChild<QPushButton *>(QStringLiteral("btnRefresh"))->click();
    EXPECT_EQ(Column(form, "dgrRequests", 0), Texts({"3", "2"}));
    EXPECT_EQ(Column(form, "dgrPharmacies", 1), (QStringList{QStringLiteral("Аптека Изток")}));

    form.findChild<QCheckBox *>(QStringLiteral("chkSince"))->setChecked(true);
    form.findChild<QDateEdit *>(QStringLiteral("dteSince"))->setDate(QDate(2011, 3, 2));
    form.findChild<QPushButton *>(QStringLiteral("btnRefresh"))->click();
    // Adding the since-date to the earlier filters leaves only request 3.
    EXPECT_EQ(Column(form, "dgrRequests", 0), Texts({"3"}));
    // Nothing was written.
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT COUNT(*) FROM ACTION_REQUEST_STATUS WHERE REQUEST_STATUS = 0")).toInt(), 5);
}

// Request 2 has script files named fb_2.sql and my_2.sql in the scripts folder. The window shows
// each in its own pane.
TEST_F(RequestStatusFormTest, ARequestOpensToItsScriptsOrItsCopy)
{
    WriteFileBytes(scripts + QStringLiteral("fb_2.sql"), "UPDATE ARTICLE SET IS_ACTIVE = 'F' WHERE ID = 3;");
    WriteFileBytes(scripts + QStringLiteral("my_2.sql"), "UPDATE ARTICLE SET IS_ACTIVE = 'F' WHERE ID = 3/*stmt_lim*/");
    TRequestStatusForm form(*db, *options);
    auto *grid = form.findChild<QTableView *>(QStringLiteral("dgrRequests"));
    // The list runs from 5 down to 1, so row 3 holds request 2.
    grid->setCurrentIndex(grid->model()->index(3, 0)); // request 2
    EXPECT_TRUE(form.findChild<QAction *>(QStringLiteral("acOpenRequest"))->isEnabled());
    QString firebird, mySQL, caption;
    ModalWindowCheck scriptsShown([&](QWidget &window) {
        caption = window.windowTitle();
        firebird = window.findChild<QPlainTextEdit *>(QStringLiteral("memFirebird"))->toPlainText();
        mySQL = window.findChild<QPlainTextEdit *>(QStringLiteral("memMySQL"))->toPlainText();
    });
    form.findChild<QPushButton *>(QStringLiteral("btnOpenRequest"))->click();
    ASSERT_TRUE(scriptsShown.seen);
    EXPECT_EQ(caption, QStringLiteral("Заявка 2"));
    EXPECT_EQ(firebird, QStringLiteral("UPDATE ARTICLE SET IS_ACTIVE = 'F' WHERE ID = 3;"));
    EXPECT_EQ(mySQL, QStringLiteral("UPDATE ARTICLE SET IS_ACTIVE = 'F' WHERE ID = 3/*stmt_lim*/"));

    // A row in NOM_UPDATE_MEASURE_NAME tied to request 5 gives that request a copy to show.
    db->ExecSQL(QStringLiteral("INSERT INTO NOM_UPDATE_MEASURE_NAME (ACTION_REQUEST_ID, ID, NAME, SHORT_NAME) VALUES (5, 4, 'Блистер', 'бл.')"));
    grid->setCurrentIndex(grid->model()->index(0, 0)); // request 5
    QString copy;
    ModalWindowCheck copyShown([&](QWidget &window) {
        copy = window.findChild<QPlainTextEdit *>(QStringLiteral("memCopy"))->toPlainText();
    });
    form.findChild<QPushButton *>(QStringLiteral("btnOpenRequest"))->click();
    ASSERT_TRUE(copyShown.seen);
    // The copy shows the table name, then each column as two spaces, the name, " = " and the
    // value, one per line. The request ID column is not listed.
    EXPECT_EQ(copy, QStringLiteral("NOM_UPDATE_MEASURE_NAME\n  ID = 4\n  NAME = Блистер\n  SHORT_NAME = бл.\n"));
}

TEST_F(RequestStatusFormTest, TheMainWindowOpensIt)
{
    std::unique_ptr<TMainForm> main;
    {
        ModalBoxWatcher watcher; // the history metadata's warning at the first start
        main = std::make_unique<TMainForm>(options.get());
    }
    auto *button = main->findChild<QPushButton *>(QStringLiteral("btnRequestStatus"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Заявки"));
    QStringList numbers;
    // The window opened from the main form lists the same five requests, newest first.
    ModalWindowCheck shown([&](QWidget &window) { numbers = Column(window, "dgrRequests", 0); });
    button->click();
    ASSERT_TRUE(shown.seen);
    EXPECT_EQ(numbers, Texts({"5", "4", "3", "2", "1"}));
}

// The demo's lists applied on the demo chain, some requests then delivered
// by hand as the chain's processor would: every request names its list.
// With KC_SCREENSHOT_DIR set the window is saved there as a picture.
TEST(RequestStatusAfterApply, EveryRequestOfTheRunNamesItsListAndTheWaitingShows)
{
    // Built from the demo database script instead of the default chain.
    TestDatabase database{QStringList{QStringLiteral("db/demo.sql")}};
    const QString app = database.AppDir();
    std::unique_ptr<TOptions> options =
        database.MakeOptions(QStringLiteral("NZOKUpdatesDir=%1/updates/\r\nSQLCmdFilesFolder=%1/scripts/\r\n").arg(app));
    std::unique_ptr<TDMBase> db = database.Connect();
    const QString folder = app + QStringLiteral("/lists");
    QDir().mkpath(folder);
    const QString demo = QStringLiteral(KC_SOURCE_DIR "/db/demo-updates/");
    // QFileInfo::fileName drops the drugs.zip.d/ part, so all three lists land directly in
    // `folder`.
    const QStringList lists{QStringLiteral("DRUG-MKB-15-02-2011.IDL"), QStringLiteral("drugs.zip.d/DRUGS-01-03-2011.NDU"),
                            QStringLiteral("STICKERS-01-03-2011.DDU")};
    for (const QString &list : lists)
        ASSERT_TRUE(QFile::copy(demo + list, folder + QLatin1Char('/') + QFileInfo(list).fileName()));
    RecordingOperator ui;
    NoLog log;
    // The history metadata is set up before the manager runs, with RecordingOperator answering any
    // questions.
    EnsureHistoryMetadata(*db, ui);
    {
        // The manager is scoped so it is gone before the form reads the results.
        TNZOKFilesManager manager(*options, ui);
        manager.DB = db.get();
        manager.ScanDir = folder;
        manager.Scan(true);
        ASSERT_EQ(manager.Count(), 3);
        // Applies all three scanned lists, indices 0 to 2.
        ASSERT_TRUE(manager.Apply({0, 1, 2}, log));
    }
    // The chain delivered the first half of the requests everywhere and the
    // rest to pharmacy 1 only; it processed the first half.
    const int count = db->GetValue(QStringLiteral("SELECT COUNT(*) FROM ACTION_REQUEST")).toInt();
    ASSERT_GT(count, 3);
    // For example, IDs 10 to 19 give count 10 and half 15. IDs 10 to 14 are delivered everywhere
    // and processed, while 15 to 19 are delivered to pharmacy 1 only.
    const int half = db->GetValue(QStringLiteral("SELECT MIN(ID) FROM ACTION_REQUEST")).toInt() + count / 2;
    db->ExecSQL(QStringLiteral("UPDATE ACTION_REQUEST_STATUS SET REQUEST_STATUS = 1, MODIFY_DATE = NOW() "
                               "WHERE ACTION_REQUEST_ID < %1 OR PHARM_ID = 1").arg(half));
    db->ExecSQL(QStringLiteral("UPDATE ACTION_REQUEST SET IS_PROCESSED = 'T' WHERE ID < %1").arg(half));

    TRequestStatusForm form(*db, *options);
    const QStringList files = Column(form, "dgrRequests", 8);
    ASSERT_EQ(files.size(), count);
    for (const QString &file : files)
        EXPECT_TRUE(file == QStringLiteral("DRUG-MKB-15-02-2011.IDL") || file == QStringLiteral("DRUGS-01-03-2011.NDU") ||
                    file == QStringLiteral("STICKERS-01-03-2011.DDU"))
            << file.toStdString();
    // Newest first, so the last row is the oldest request and the first is the newest.
    EXPECT_EQ(files.last(), QStringLiteral("DRUG-MKB-15-02-2011.IDL")); // the oldest request
    EXPECT_EQ(files.first(), QStringLiteral("STICKERS-01-03-2011.DDU"));
    const QStringList waiting = Column(form, "dgrPharmacies", 2);
    ASSERT_EQ(waiting.size(), 4);
    EXPECT_EQ(waiting.at(0), QStringLiteral("0"));
    // In the example above, count − count/2 = 5 requests, the undelivered half, wait at the second
    // pharmacy listed, and none wait at the first.
    EXPECT_EQ(waiting.at(1), QString::number(count - count / 2));

    const QString shots = qEnvironmentVariable("KC_SCREENSHOT_DIR");
    // The picture is only taken when KC_SCREENSHOT_DIR is set. processEvents lets the shown window
    // paint before grab.
    if (!shots.isEmpty()) {
        form.findChild<QCheckBox *>(QStringLiteral("chkPending"))->setChecked(false);
        form.show();
        QApplication::processEvents();
        EXPECT_TRUE(form.grab().save(shots + QStringLiteral("/request-status-after-apply.png")));
    }
}
