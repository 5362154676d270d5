/*
 * Drives TMainForm against a fresh test database to check the list of update files. The rows carry
 * their letters, and the apply button follows them. Unprocessed system requests empty the list, a
 * missing folder falls back to the program folder, and a failed scan clears the list. Apply runs
 * leave a log and re-list the folder, single files can be applied, and files can be downloaded
 * from a local update server. The fixture links the built decoder and unpacker into the program
 * folder, points the NZOKUpdatesDir option there, connects the database, opens the form, and makes
 * an update folder whose name holds a space. ModalBoxWatcher records every box shown, whose texts
 * the tests compare.
 */
#include "GaugeStatusBar.h"
#include "MainForm.h"
#include "FileDownloadProgressForm.h"
#include "ModalBoxWatcher.h"
#include "NZOKUpdateProcessForm.h"
#include "ScopedTempDir.h"
#include "TestDatabase.h"
#include "TestFiles.h"
#include "UpdateFileListModel.h"
#include "UpdateServerSite.h"
#include "UpdateTestApp.h"
#include "db/EnvVarNames.h"
#include "foundation/Cp1251.h"
#include "updates/NZOKFilesManager.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The box text for a file older than what the database already holds. An apply run also ends its
// log with it.
const QString kStale = QStringLiteral(
    "Избраният файл съдържа стара актуализация, която вече е била приложена върху базата данни!");

// A main window on a fresh database whose program folder holds the decoder
// and the unpacker, and an update folder to list.
class MainFormFileListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Links, not copies, of the built tools. A failing link stops the test before the form is
        // made.
        for (const auto &tool : {kDecoderProgram, kUnpackerProgram})
            ASSERT_TRUE(QFile::link(UpdateTestApp::BuiltTool(tool), database.AppDir() + QLatin1Char('/') + tool));
        // The option text is in INI form, one line ending in CRLF.
        options = database.MakeOptions(QStringLiteral("NZOKUpdatesDir=%1/updates/\r\n").arg(database.AppDir()));
        db = database.Connect();
        form = std::make_unique<TMainForm>(options.get());
        watcher.seen.clear(); // the history metadata warning of the first start
        // The blank in the name checks that paths with spaces are listed and applied.
        folder = m_folder.path() + QStringLiteral("/updates folder");
        QDir().mkpath(folder);
    }
    // Releases the form and then options while db is still connected; by declaration order alone,
    // db would be destroyed before options.
    void TearDown() override
    {
        form.reset();
        options.reset();
    }

    // A one-byte file is enough wherever only the name matters.
    void Put(const QString &name, const QByteArray &bytes = "x") const
    {
        WriteFileBytes(folder + QLatin1Char('/') + name, bytes);
    }
    // Column 1 holds the file name, and column 0 carries the letter under MustApplyRole.
    QAbstractItemModel *Grid() const { return form->findChild<QTableView *>(QStringLiteral("dgrFileList"))->model(); }
    // "file name=letter" of every row.
    QStringList Rows() const
    {
        QStringList rows;
        for (int r = 0; r < Grid()->rowCount(); ++r)
            rows << Grid()->index(r, 1).data().toString() + QLatin1Char('=') +
                        Grid()->index(r, 0).data(TUpdateFileListModel::MustApplyRole).toString();
        return rows;
    }
    bool ApplyEnabled() const { return form->findChild<QPushButton *>(QStringLiteral("btnApply"))->isEnabled(); }
    // The first status-bar panel, where the file count appears.
    QString Status() const { return form->StatusBar()->PanelText(0); }
    QStringList Texts() const
    {
        QStringList texts;
        for (const ModalBoxWatcher::Seen &box : watcher.seen)
            texts << box.text;
        return texts;
    }

    ModalBoxWatcher watcher;
    TestDatabase database;
    std::unique_ptr<TOptions> options;
    std::unique_ptr<TDMBase> db;
    std::unique_ptr<TMainForm> form;
    QString folder;

private:
    QTemporaryDir m_folder;
};

} // namespace

TEST_F(MainFormFileListTest, ShowsEveryFileWithItsState)
{
    EXPECT_FALSE(ApplyEnabled());
    // The drug list of the 15th is already applied, so that file reads O and the one of the 16th
    // reads N.
    db->SetEnvVar(EnvVar::NZOKLastUpdateDrugs, QStringLiteral("15.03.2011"));
    Put(QStringLiteral("DRUGS-15-03-2011.NDU"));
    Put(QStringLiteral("DRUGS-16-03-2011.NDU"));
    Put(QStringLiteral("UPD.FIX"),
        Cp1251::encode(QStringLiteral("<nzok_update_date>17.03.2011</nzok_update_date><fix_index>1</fix_index>"
                                      "<comment>Поправка на цените</comment>")));
    // Only the file inside p.zip is listed, and it comes first in the expected rows; the archive
    // itself is no row.
    UpdateTestApp::MakeZip(folder + QStringLiteral("/p.zip"), {{QStringLiteral("MKBPHARM-01-03-2011.NIU"), "m"}});

    EXPECT_TRUE(form->SetFolder(folder, false));
    EXPECT_TRUE(watcher.seen.isEmpty()) << Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Актуализации на НЗОК [") + folder + QLatin1Char(']'));
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("MKBPHARM-01-03-2011.NIU=Z"), QStringLiteral("DRUGS-15-03-2011.NDU=O"),
                                   QStringLiteral("DRUGS-16-03-2011.NDU=N"), QStringLiteral("UPD.FIX=O")}));
    // The fix file shows its comment in column 2, while the drug list shows its kind there and its
    // date in column 3.
    EXPECT_EQ(Grid()->index(3, 2).data().toString(), QStringLiteral("Поправка на цените"));
    EXPECT_EQ(Grid()->index(2, 2).data().toString(), QStringLiteral("ном. лекарства"));
    EXPECT_EQ(Grid()->index(2, 3).data().toString(), QStringLiteral("16.03.2011"));
    EXPECT_EQ(Grid()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Име на файл"));
    EXPECT_EQ(Status(), QStringLiteral("Бр. файлове: 4"));
    EXPECT_TRUE(form->HasFilesToApply());
    EXPECT_TRUE(ApplyEnabled());

    // Nothing newer: the apply action is disabled.
    db->SetEnvVar(EnvVar::NZOKLastUpdateDrugs, QStringLiteral("16.03.2011"));
    // Once the drug date matches the newer file and the disease date matches MKBPHARM, no row
    // reads N and apply is disabled.
    db->SetEnvVar(EnvVar::NZOKLastUpdateDisease, QStringLiteral("01.03.2011"));
    form->SetFolder(folder, false);
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("MKBPHARM-01-03-2011.NIU=D"), QStringLiteral("DRUGS-15-03-2011.NDU=O"),
                                   QStringLiteral("DRUGS-16-03-2011.NDU=O"), QStringLiteral("UPD.FIX=O")}));
    EXPECT_FALSE(form->HasFilesToApply());
    EXPECT_FALSE(ApplyEnabled());
}

TEST_F(MainFormFileListTest, PendingSystemRequestsEmptyTheListWithAWarning)
{
    Put(QStringLiteral("DRUGS-16-03-2011.NDU"));
    form->SetFolder(folder, false);
    ASSERT_TRUE(ApplyEnabled());
    // One unprocessed request; the warning must state its count of 1.
    db->ExecSQL(QStringLiteral("INSERT INTO ACTION_REQUEST (NOM_ID, ACTION_ID, IS_PROCESSED) VALUES (6, 1, 'F')"));

    form->SetFolder(folder, false);
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("Съществуват 1 неприключени системни заявки.\r\n"
                                                  "Моля, изчакайте обработката да приключи!")});
    EXPECT_EQ(watcher.seen[0].caption, QStringLiteral("Предупреждение"));
    EXPECT_EQ(Grid()->rowCount(), 0);
    EXPECT_FALSE(form->HasFilesToApply());
    EXPECT_FALSE(ApplyEnabled());
    EXPECT_EQ(Status(), QStringLiteral("Бр. файлове: 0"));
}

// After an apply run the silent re-listing empties the list while the run's
// requests wait: the columns keep their widths and the list area says how
// many requests wait and that the files come back; once they are processed
// the next listing shows the files and no note.
TEST_F(MainFormFileListTest, AListEmptiedByPendingRequestsSaysWhy)
{
    Put(QStringLiteral("DRUGS-16-03-2011.NDU"));
    form->SetFolder(folder, false);
    auto *grid = form->findChild<QTableView *>(QStringLiteral("dgrFileList"));
    auto *note = grid->findChild<QLabel *>(QStringLiteral("lblPendingRequests"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isHidden());
    QList<int> widths;
    for (int column = 0; column < Grid()->columnCount(); ++column)
        widths << grid->columnWidth(column);

    const struct
    {
        int pending;
        const char *count;
    } cases[] = {{1, "1 системна заявка"}, {3, "3 системни заявки"}};
    // Earlier requests are first marked processed, so exactly c.pending wait. The note uses the
    // singular form for 1 and the plural for 3.
    for (const auto &c : cases) {
        db->ExecSQL(QStringLiteral("UPDATE ACTION_REQUEST SET IS_PROCESSED = 'T'"));
        for (int i = 0; i < c.pending; ++i)
            db->ExecSQL(QStringLiteral("INSERT INTO ACTION_REQUEST (NOM_ID, ACTION_ID, IS_PROCESSED) VALUES (6, 1, 'F')"));
        // The true argument gives the silent listing, which must show no box.
        form->SetFolder(folder, true);
        EXPECT_EQ(Grid()->rowCount(), 0);
        QList<int> kept;
        for (int column = 0; column < Grid()->columnCount(); ++column)
            kept << grid->columnWidth(column);
        // The emptied list must keep the column widths measured while it had rows.
        EXPECT_EQ(kept, widths) << c.pending;
        EXPECT_FALSE(note->isHidden()) << c.pending;
        EXPECT_EQ(note->text(), QStringLiteral("Списъкът е празен: чакат обработка ") + QString::fromUtf8(c.count) +
                                    QStringLiteral(".\nФайловете ще се покажат отново, когато заявките бъдат обработени "
                                                   "и папката бъде избрана отново."));
    }
    EXPECT_TRUE(watcher.seen.isEmpty()); // the silent listing shows no box

    db->ExecSQL(QStringLiteral("UPDATE ACTION_REQUEST SET IS_PROCESSED = 'T'"));
    form->SetFolder(folder, false);
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("DRUGS-16-03-2011.NDU=N")});
    EXPECT_TRUE(note->isHidden());
}

// A folder that does not exist, and the floppy drive of a machine without one, list the program folder.
TEST_F(MainFormFileListTest, AMissingFolderListsTheProgramFolder)
{
    Put(QStringLiteral("DRUGS-16-03-2011.NDU"));
    form->SetFolder(folder, false);
    // The floppy case relies on the machine having no such folder.
    ASSERT_FALSE(QFileInfo::exists(TMainForm::FloppyDriveFolder()));

    // The missing folder makes SetFolder return false and sets the scan folder to the program
    // folder with a trailing slash.
    EXPECT_FALSE(form->SetFolder(folder + QStringLiteral("/none"), false));
    EXPECT_EQ(form->FilesManager()->ScanDir, options->AppDir + QLatin1Char('/'));
    form->findChild<QPushButton *>(QStringLiteral("btnFromFloppy"))->click();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Актуализации на НЗОК [") + options->AppDir + QStringLiteral("/]"));
    // Two identical boxes, one from the missing folder and one from the floppy button.
    EXPECT_EQ(Texts(), QStringList(2, QStringLiteral("Директорията не съдържа актуализационни файлове!")));
    EXPECT_EQ(Grid()->rowCount(), 0);
    EXPECT_FALSE(ApplyEnabled());
}

// A folder whose files cannot be read shows the error and never the rows of the folder listed before.
TEST_F(MainFormFileListTest, AFailedScanLeavesNothingToApply)
{
    Put(QStringLiteral("DRUGS-16-03-2011.NDU"));
    form->SetFolder(folder, false);
    ASSERT_EQ(Grid()->rowCount(), 1);
    // 31.02.2011 is no valid date, so the next scan throws.
    Put(QStringLiteral("BAD.FIX"), "<nzok_update_date>31.02.2011</nzok_update_date>");

    EXPECT_ANY_THROW(form->SetFolder(folder, false));
    // The row listed before the failing scan must be gone as well.
    EXPECT_EQ(Grid()->rowCount(), 0);
    EXPECT_FALSE(ApplyEnabled());
}

// An apply run through the window: the new rows in list order, the log, the error, the list read again.
TEST_F(MainFormFileListTest, ApplyRunsTheNewRowsAndListsTheFolderAgain)
{
    // An old-variant disease list: decoded and applied without further work.
    UpdateTestApp::EncodeOldFormat("01.03.2011\tx\r\n", folder + QStringLiteral("/MKB.NIU"));
    Put(QStringLiteral("DRUGS-15-03-2011.NDU"), "A12|x\r\n");
    Put(QStringLiteral("UPD.FIX"), "<nzok_update_date>20.03.2011</nzok_update_date><fix_index>1</fix_index>");
    form->SetFolder(folder, false);
    ASSERT_EQ(Rows(), (QStringList{QStringLiteral("MKB.NIU=N"), QStringLiteral("DRUGS-15-03-2011.NDU=N"),
                                   QStringLiteral("UPD.FIX=O")}));
    // Meanwhile the drug list of that date reached the database.
    db->SetEnvVar(EnvVar::NZOKLastUpdateDrugs, QStringLiteral("15.03.2011"));

    form->findChild<QPushButton *>(QStringLiteral("btnApply"))->click();
    EXPECT_EQ(Texts(), QStringList{kStale});
    const QStringList lines = form->ProcessForm()->Lines();
    // Nine lines: start, one line not checked here, two copies, the disease file, an empty line,
    // the drug file, end, and the error.
    ASSERT_EQ(lines.size(), 9) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Начало на процеса: ")));
    EXPECT_EQ(lines.mid(2, 5), (QStringList{QStringLiteral("Копиране на файл: MKB.NIU"),
                                            QStringLiteral("Копиране на файл: DRUGS-15-03-2011.NDU"),
                                            QStringLiteral("Прилагане на файл: MKB.NIU - ном. заболявания - 01.03.2011"),
                                            QString(),
                                            QStringLiteral("Прилагане на файл: DRUGS-15-03-2011.NDU - ном. лекарства - 15.03.2011")}));
    EXPECT_TRUE(lines[7].startsWith(QStringLiteral("Край на процеса: ")));
    EXPECT_EQ(lines[8], QStringLiteral("Грешка: ") + kStale);

    // Read again after the failed run: the drug list is no longer offered.
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("MKB.NIU=N"), QStringLiteral("DRUGS-15-03-2011.NDU=O"),
                                   QStringLiteral("UPD.FIX=O")}));
    // After the failure, the log window stays open with Close enabled and Save Log shown, and the
    // right panel is usable again.
    EXPECT_TRUE(form->ProcessForm()->isVisible());
    EXPECT_TRUE(form->ProcessForm()->findChild<QPushButton *>(QStringLiteral("btnClose"))->isEnabled());
    EXPECT_FALSE(form->ProcessForm()->findChild<QPushButton *>(QStringLiteral("btnSaveLog"))->isHidden());
    EXPECT_TRUE(form->findChild<QWidget *>(QStringLiteral("panRight"))->isEnabled());

    // A second run applies what is left and ends with the success line.
    watcher.seen.clear();
    form->findChild<QPushButton *>(QStringLiteral("btnApply"))->click();
    EXPECT_TRUE(watcher.seen.isEmpty());
    // The second run's lines follow the first run's nine. There are seven, the sixth being the
    // success line and the last the end line.
    const QStringList second = form->ProcessForm()->Lines().mid(lines.size());
    ASSERT_EQ(second.size(), 7) << second.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(second[5], QStringLiteral("Актуализационният процес приключи успешно!"));
    EXPECT_TRUE(second[6].startsWith(QStringLiteral("Край на процеса: ")));
}

TEST_F(MainFormFileListTest, TheSingleFileOfAMissingNameIsRefused)
{
    const QString missing = folder + QStringLiteral("/none.FXC");
    // A missing file gives an error box naming the full path on its second line.
    form->ApplySingleFile(missing);
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("Избраният файл не съществува!\r\n") + missing});
    EXPECT_EQ(watcher.seen[0].caption, QStringLiteral("Грешка"));

    watcher.seen.clear();
    Put(QStringLiteral("fix.FXC"), "<nzok_update_date>15.03.2011</nzok_update_date><fix_index>2</fix_index>");
    form->ApplySingleFile(folder + QStringLiteral("/fix.FXC"));
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("OK!")});
    // Applying the fix file records its bare file name in NZOK_UPDATE_FIX.
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT FILE_NAME FROM NZOK_UPDATE_FIX")).toString(), QStringLiteral("fix.FXC"));
}

// "От Интернет": the files of the update server's catalogue are downloaded and listed as new.
TEST_F(MainFormFileListTest, FromInternetListsTheDownloadedFilesAsNew)
{
    ScopedTempDir temp;
    UpdateServerSite site;
    // The update server's address is read from the database, so pointing the variable at the local
    // site redirects the download.
    db->SetEnvVar(EnvVar::TarnaHttpMFolderPath, site.Base());
    site.PublishCatalogue(
        {{QStringLiteral("DRUG-PRESC-01-03-2011.DPU"), QStringLiteral("DRUG-PRESC-01-03-2011.DPU"), QStringLiteral("01.03.2011")},
         {QStringLiteral("STICKERS-01-03-2011.DDU"), QStringLiteral("STICKERS-01-03-2011.DDU"), QStringLiteral("01.03.2011")}});
    site.PutFile(QStringLiteral("DRUG-PRESC-01-03-2011.DPU"), "p");
    site.PutFile(QStringLiteral("STICKERS-01-03-2011.DDU"), "s");
    QPushButton *fromInternet = form->findChild<QPushButton *>(QStringLiteral("btnFromInternet"));
    ASSERT_TRUE(fromInternet->isEnabled());

    fromInternet->click();
    EXPECT_TRUE(watcher.seen.isEmpty()) << Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("DRUG-PRESC-01-03-2011.DPU=N"), QStringLiteral("STICKERS-01-03-2011.DDU=N")}));
    // The files are downloaded under the temporary folder set up by ScopedTempDir, whose path
    // opens the title.
    EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("Актуализации на НЗОК [") + temp.Path()));
    EXPECT_TRUE(ApplyEnabled());
    // Afterwards the download window is hidden and closable again, and the status panel is empty.
    EXPECT_FALSE(form->DownloadForm()->isVisible());
    EXPECT_TRUE(form->DownloadForm()->AllowClose());
    EXPECT_TRUE(form->findChild<QWidget *>(QStringLiteral("panRight"))->isEnabled());
    EXPECT_TRUE(Status().isEmpty());

    // Without a catalogue on the server: its box, and the list stays as it was.
    QFile::remove(site.FilesFolder() + QStringLiteral("ANZOKUPDATES.ZIP"));
    fromInternet->click();
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("Грешка при сваляне на списъка с актуализационни файлове!")});
    EXPECT_EQ(watcher.seen.first().caption, QStringLiteral("Грешка"));
    EXPECT_FALSE(form->DownloadForm()->isVisible());
    EXPECT_TRUE(form->findChild<QWidget *>(QStringLiteral("panRight"))->isEnabled());
    // The two rows of the earlier download remain.
    EXPECT_EQ(Rows().size(), 2);
}
