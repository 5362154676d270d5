/*
 * Runs the history manager window. An upper grid lists the periods read from the central database,
 * and a lower grid lists the history data files read from a folder, with their apply marks. Files
 * come from a chosen folder or from an Internet fetch. Актуализирай applies the marked containers
 * in ascending start date; with Ctrl held it applies only the current file, whatever its mark.
 * Engine progress goes through this window's operator interface to a progress window, and
 * ProgressInfoClosed re-reads both grids. An application-wide event filter re-evaluates the update
 * action whenever Ctrl is pressed or released.
 */
#include "NHIFHistManagerForm.h"

#include "WindowHelpers.h"
#include "ExecWaitForm.h"
#include "FrontWindow.h"
#include "GroupedHeaderView.h"
#include "HistoryFileListModel.h"
#include "QtMessageBox.h"
#include "db/DMBase.h"
#include "foundation/DateTimeText.h"
#include "foundation/Errors.h"
#include "foundation/FileUtils.h"
#include "foundation/PrintfFormat.h"
#include "history/HistoryApply.h"
#include "history/HistoryFetch.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Columns of the periods grid. The footer labels use the same indexes, and RefreshPeriods maps the
// sort column onto a query field in this order.
enum PeriodColumn { colPeriodStart, colPeriodEnd, colPeriodUpdated, PeriodColumnCount };

// Every grid built here is read-only, selects one whole row at a time, hides row numbers and
// stretches its last column.
QTableView *MakeGrid(QWidget *parent, const QString &name)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setWordWrap(false);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

} // namespace

TNHIFHistManagerForm::TNHIFHistManagerForm(TDMBase *database, const TOptions &options, QWidget *parent)
    : QDialog(parent), Database(database), m_options(options)
{
    setObjectName(QStringLiteral("NHIFHistManagerForm"));
    setWindowTitle(QStringLiteral("История на НЗОК актуализации"));
    resize(760, 560);
    // queryKeyboardModifiers reads the keyboard state at the moment of the call, so the answer
    // does not depend on which widget last received a key event.
    CtrlDown = [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier); };
    ChooseFolder = [this](const QString &initialFolder) {
        return QFileDialog::getExistingDirectory(FrontWindow(this), QStringLiteral("Избери пътя до файла"), initialFolder);
    };
    // Runs before alMainUpdate, which reads the action and the file model this creates.
    CreateLayout();
    // FormCreate: the progress window, told whenever it closes.
    m_progressInfo = std::make_unique<TProgressInfoForm>(this);
    // The progress window keeps a pointer back to this window; the destructor clears it before the
    // progress window is released.
    m_progressInfo->SetHistoryWindow(this);
    // Installed on the whole application, so Ctrl is seen whichever widget has the focus.
    qApp->installEventFilter(this); // the Ctrl key changes what "Актуализирай" may do
    alMainUpdate();
}

TNHIFHistManagerForm::~TNHIFHistManagerForm()
{
    // The filter is removed first, so no key event reaches this window while it is being
    // destroyed.
    qApp->removeEventFilter(this);
    m_periodsQuery.reset();
    // Clearing the back pointer before the reset leaves the progress window with no pointer to
    // this window while it is destroyed.
    m_progressInfo->SetHistoryWindow(nullptr);
    m_progressInfo.reset();
}

QAction *TNHIFHistManagerForm::MakeAction(const QString &name, const QString &caption,
                                          void (TNHIFHistManagerForm::*handler)())
{
    std::function<void()> run;
    // A null handler, as for Изменения, leaves run empty when it is handed to MakeGuardedAction.
    if (handler)
        run = [this, handler] { (this->*handler)(); };
    return MakeGuardedAction(this, *this, name, caption, run);
}

void TNHIFHistManagerForm::CreateLayout()
{
    acShowDifferences = MakeAction(QStringLiteral("acShowDifferences"), QStringLiteral("Изменения"), nullptr);
    acFromHDD = MakeAction(QStringLiteral("acFromHDD"), QStringLiteral("От твърд диск..."),
                           &TNHIFHistManagerForm::acFromHDDExecute);
    acFromInternet = MakeAction(QStringLiteral("acFromInternet"), QStringLiteral("От Интернет"),
                                &TNHIFHistManagerForm::acFromInternetExecute);
    acUpdate = MakeAction(QStringLiteral("acUpdate"), QStringLiteral("Актуализирай"),
                          &TNHIFHistManagerForm::acUpdateExecute);

    // Upper pane: the periods with their footer, "Изменения" to the right.
    auto *panPeriods = new QWidget(this);
    panPeriods->setObjectName(QStringLiteral("panPeriods"));
    dgrdNHIFPeriods = MakeGrid(panPeriods, QStringLiteral("dgrdNHIFPeriods"));
    dsNHIFPeriods = new QStandardItemModel(0, PeriodColumnCount, this);
    dsNHIFPeriods->setObjectName(QStringLiteral("dsNHIFPeriods"));
    dsNHIFPeriods->setHorizontalHeaderLabels({QStringLiteral("Начална дата"), QStringLiteral("Крайна дата"),
                                              QStringLiteral("Дата на посл. актуализиране")});
    dgrdNHIFPeriods->setModel(dsNHIFPeriods);
    QHeaderView *periodHeader = dgrdNHIFPeriods->horizontalHeader();
    periodHeader->setSectionsClickable(true); // the marking takes effect at the next reading
    periodHeader->setSortIndicatorShown(true);
    // The initial mark is start date ascending, the same as RefreshPeriods' default order.
    periodHeader->setSortIndicator(colPeriodStart, Qt::AscendingOrder);
    periodHeader->resizeSection(colPeriodStart, 150);
    periodHeader->resizeSection(colPeriodEnd, 150);

    auto *panFooter = new QWidget(panPeriods);
    panFooter->setObjectName(QStringLiteral("panPeriodsFooter"));
    auto *footerLayout = new QHBoxLayout(panFooter);
    footerLayout->setContentsMargins(0, 0, 0, 0);
    footerLayout->setSpacing(0);
    // One sunken label per period column. Only the last label stretches; the others take their
    // column's width from fitFooters.
    for (int column = 0; column < PeriodColumnCount; ++column) {
        auto *footer = new QLabel(panFooter);
        footer->setObjectName(QStringLiteral("lblPeriodsFooter%1").arg(column));
        footer->setFrameShape(QFrame::Panel);
        footer->setFrameShadow(QFrame::Sunken);
        footerLayout->addWidget(footer, column == PeriodColumnCount - 1 ? 1 : 0);
        m_periodFooters << footer;
    }
    // Keeps every footer except the last as wide as its grid column, so the footers line up under
    // the columns. It runs again on each column resize.
    auto fitFooters = [this] {
        for (int column = 0; column + 1 < PeriodColumnCount; ++column)
            m_periodFooters[column]->setFixedWidth(dgrdNHIFPeriods->horizontalHeader()->sectionSize(column));
    };
    connect(periodHeader, &QHeaderView::sectionResized, this, fitFooters);
    fitFooters();

    auto *periodsLeft = new QVBoxLayout;
    periodsLeft->setSpacing(0);
    periodsLeft->addWidget(dgrdNHIFPeriods, 1);
    periodsLeft->addWidget(panFooter);
    auto *periodsButtons = new QVBoxLayout;
    periodsButtons->addWidget(MakeActionButton(panPeriods, acShowDifferences));
    periodsButtons->addStretch();
    auto *periodsLayout = new QHBoxLayout(panPeriods);
    periodsLayout->setContentsMargins(4, 4, 4, 4);
    periodsLayout->addLayout(periodsLeft, 1);
    periodsLayout->addLayout(periodsButtons);

    // Lower pane: the data files, the operations to the right, the status bar below.
    auto *panDataFiles = new QWidget(this);
    panDataFiles->setObjectName(QStringLiteral("panDataFiles"));
    dgrdNZOKDataFiles = MakeGrid(panDataFiles, QStringLiteral("dgrdNZOKDataFiles"));
    // The two date columns share the group title Актуализация above their own titles.
    m_dataFilesHeader = new TGroupedHeaderView(THistoryFileListModel::colStartDate, THistoryFileListModel::colEndDate,
                                               QStringLiteral("Актуализация"), dgrdNZOKDataFiles);
    dgrdNZOKDataFiles->setHorizontalHeader(m_dataFilesHeader);
    mtblNZOKDataFiles = new THistoryFileListModel(this);
    mtblNZOKDataFiles->setObjectName(QStringLiteral("mtblNZOKDataFiles"));
    dsNZOKDataFiles = new QSortFilterProxyModel(this);
    dsNZOKDataFiles->setObjectName(QStringLiteral("dsNZOKDataFiles"));
    dsNZOKDataFiles->setSourceModel(mtblNZOKDataFiles);
    // The proxy sorts on SortRole, so dates compare as dates. Compared as dd.MM.yyyy text,
    // 01.12.2020 would come before 02.01.2019 even though it is later.
    dsNZOKDataFiles->setSortRole(THistoryFileListModel::SortRole);
    dgrdNZOKDataFiles->setModel(dsNZOKDataFiles);
    m_dataFilesHeader->setStretchLastSection(true);
    m_dataFilesHeader->resizeSection(THistoryFileListModel::colMustApply, 70);
    m_dataFilesHeader->resizeSection(THistoryFileListModel::colFileName, 260);
    m_dataFilesHeader->resizeSection(THistoryFileListModel::colStartDate, 110);
    // Section -1 marks no column, so the files start in the order they were read.
    m_dataFilesHeader->setSortIndicator(-1, Qt::AscendingOrder);
    // A header click first sorts the file grid, then re-reads the periods; a query error there is
    // shown in a box.
    connect(m_dataFilesHeader, &QHeaderView::sortIndicatorChanged, this, [this](int column, Qt::SortOrder order) {
        dsNZOKDataFiles->sort(column, order);
        Guarded([this] { dgrdNZOKDataFilesSortMarkingChanged(); });
    });
    // alMainUpdate follows the current row, model resets and re-sorts, since each of them can
    // change which row's mark it reads.
    connect(dgrdNZOKDataFiles->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { alMainUpdate(); });
    connect(dsNZOKDataFiles, &QAbstractItemModel::modelReset, this, [this] { alMainUpdate(); });
    connect(dsNZOKDataFiles, &QAbstractItemModel::layoutChanged, this, [this] { alMainUpdate(); });

    auto *dataButtons = new QVBoxLayout;
    for (QAction *action : {acFromHDD, acFromInternet, acUpdate})
        dataButtons->addWidget(MakeActionButton(panDataFiles, action));
    dataButtons->addStretch();
    auto *dataRow = new QHBoxLayout;
    dataRow->addWidget(dgrdNZOKDataFiles, 1);
    dataRow->addLayout(dataButtons);
    sbMain = new QStatusBar(panDataFiles);
    sbMain->setObjectName(QStringLiteral("sbMain"));
    sbMain->setSizeGripEnabled(false);
    for (int panel = 0; panel < 2; ++panel) {
        auto *label = new QLabel(sbMain);
        label->setMinimumWidth(200);
        sbMain->addWidget(label);
    }
    auto *dataLayout = new QVBoxLayout(panDataFiles);
    dataLayout->setContentsMargins(4, 4, 4, 0);
    dataLayout->addLayout(dataRow, 1);
    dataLayout->addWidget(sbMain);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("splPanes"));
    splitter->addWidget(panPeriods);
    splitter->addWidget(panDataFiles);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
}

void TNHIFHistManagerForm::Guarded(const std::function<void()> &handler)
{
    ShowErrorsOf(*this, handler);
}

void TNHIFHistManagerForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The periods are read each time the window is shown; a failure is shown in a box and the
    // window still opens.
    Guarded([this] { RefreshPeriods(); });
}

bool TNHIFHistManagerForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only the Ctrl key itself triggers an update; the event then goes on to the base class
    // filter.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Control)
            alMainUpdate();
    }
    return QDialog::eventFilter(watched, event);
}

void TNHIFHistManagerForm::RefreshPeriods()
{
    const QHeaderView *header = dgrdNHIFPeriods->horizontalHeader();
    const QStringList fields{QStringLiteral("START_DATE"), QStringLiteral("END_DATE"), QStringLiteral("LAST_UPDATE_DATE")};
    // Without a valid sort mark the periods come by START_DATE. For example, a descending mark on
    // column 2 gives ORDER BY LAST_UPDATE_DATE DESC.
    QString order = QStringLiteral("START_DATE");
    const int marked = header->sortIndicatorSection();
    if (marked >= 0 && marked < fields.size())
        order = fields[marked] + (header->sortIndicatorOrder() == Qt::DescendingOrder ? QStringLiteral(" DESC")
                                                                                        : QStringLiteral(" ASC"));
    // The old query is dropped before the new one is opened.
    m_periodsQuery.reset();
    m_periodsQuery = std::make_unique<QSqlQuery>(Database->OpenQuery(
        QStringLiteral("SELECT ID, START_DATE, END_DATE, LAST_UPDATE_DATE FROM NHIF_PERIOD_CENTRAL ORDER BY ") + order));
    // The grid is rebuilt from scratch; the query's ID field is not put into any column.
    dsNHIFPeriods->removeRows(0, dsNHIFPeriods->rowCount());
    while (m_periodsQuery->next()) {
        QList<QStandardItem *> items;
        // Dates show as day.month.year; for example, 2020-03-01 shows as 01.03.2020.
        items << new QStandardItem(m_periodsQuery->value(1).toDate().toString(QStringLiteral("dd.MM.yyyy")))
              << new QStandardItem(m_periodsQuery->value(2).toDate().toString(QStringLiteral("dd.MM.yyyy")))
              << new QStandardItem(DateTimeToStr(m_periodsQuery->value(3).toDateTime()));
        dsNHIFPeriods->appendRow(items);
    }
    // Only the first footer carries text, the period count, for example Брой периоди: 3; the other
    // two are cleared.
    ShowPeriodFooters(dsNHIFPeriods->rowCount());
    alMainUpdate();
}

void TNHIFHistManagerForm::ShowPeriodFooters(int count)
{
    m_periodFooters[colPeriodStart]->setText(FormatPrintf(QStringLiteral("Брой периоди: %d"), {count}));
    m_periodFooters[colPeriodEnd]->clear();
    m_periodFooters[colPeriodUpdated]->clear();
}

void TNHIFHistManagerForm::LoadDataFileList(bool silent)
{
    // With no folder chosen yet, the program folder is used.
    if (DataFilesFolder.isEmpty())
        DataFilesFolder = QCoreApplication::applicationDirPath();
    DataFilesFolder = IncludeTrailingBackslash(DataFilesFolder);
    const QStringList names = HistoryDataFileNames(DataFilesFolder);
    // A folder with no history files leaves the grid unchanged. A silent call shows no error box.
    if (names.isEmpty()) {
        if (!silent)
            ShowError(*this, QStringLiteral("Директорията не съдържа информация за история на актуализациите!"));
        return; // the list keeps what it showed
    }
    QList<THistoryFileRow> rows;
    {
        TExecWaitForm wait(this);
        wait.setWindowFlag(Qt::WindowStaysOnTopHint);
        wait.SetShowCancel(false);
        wait.SetMessage(QStringLiteral("Прочитане..."));
        wait.show();
        wait.repaint();
        ProcessMessages();
        // The callback shows which of the files is being read, for example 2 of 5, and lets
        // messages run so the wait window repaints.
        rows = ReadHistoryFileRows(*Database, DataFilesFolder, names, [this, &wait](int i, int count) {
            wait.SetMessage(FormatPrintf(QStringLiteral("Прочитане на %d от %d..."), {i, count}));
            ProcessMessages();
        });
    }
    ProcessMessages();
    // SetRows marks the list as open, which alMainUpdate needs before it can enable Актуализирай.
    mtblNZOKDataFiles->SetRows(rows);
}

void TNHIFHistManagerForm::acFromHDDExecute()
{
    // The dialog starts at the current folder; an empty answer leaves both the folder and the list
    // unchanged.
    const QString folder = ChooseFolder(DataFilesFolder);
    if (folder.isEmpty())
        return;
    DataFilesFolder = folder;
    LoadDataFileList(false);
}

void TNHIFHistManagerForm::acFromInternetExecute()
{
    if (m_progressInfo->isHidden())
        m_progressInfo->show();
    // Always, also when an error passes: the progress window is emptied and
    // closed, which reads both lists again.
    struct CleanUp
    {
        TProgressInfoForm &progress;
        ~CleanUp()
        {
            progress.SetMainProgress(QString(), 0, 100);
            progress.SetSubProgress(QString(), 0, 100);
            progress.ClearLog();
            progress.Close();
        }
    } cleanUp{*m_progressInfo};
    // Run gets the program folder and reports one of three outcomes, each handled below; in every
    // case the clean-up above still runs.
    THistoryFetch fetch(*Database, *m_progressInfo);
    switch (fetch.Run(QCoreApplication::applicationDirPath())) {
    case THistoryFetchOutcome::ListDownloadFailed:
        m_progressInfo->hide(); // the box ends the operation: nothing may stand in front of it
        ShowError(*this, QStringLiteral("Грешка при сваляне на описателен файл!"));
        break;
    case THistoryFetchOutcome::NothingToApply:
        m_progressInfo->Close();
        ShowError(*this, QStringLiteral("Няма неприложени актуализационни данни!"));
        break;
    case THistoryFetchOutcome::FilesDownloaded:
        // The lower grid switches to the download folder and is read silently, so a folder without
        // history files shows no box.
        DataFilesFolder = fetch.DownloadFolder;
        LoadDataFileList(true);
        break;
    }
}

QString TNHIFHistManagerForm::DataFilePath(const QString &fileName) const
{
    return IncludeTrailingBackslash(DataFilesFolder) + fileName;
}

void TNHIFHistManagerForm::ApplyContainer(const QString &fileName)
{
    // Each container gets an apply engine of its own, which reports to this window and to the
    // progress window.
    THistoryApply apply(*Database, m_options, *this, *m_progressInfo);
    apply.ApplyHistoryContainer(DataFilePath(fileName));
}

void TNHIFHistManagerForm::acUpdateExecute()
{
    if (m_progressInfo->isHidden())
        m_progressInfo->show();
    // The previous run's log is cleared before the new run starts.
    m_progressInfo->ClearLog();
    ProcessMessages();
    // With Ctrl held, only the current row is applied and nothing else runs. The row index and
    // DataFileRows both follow the grid's sorted order, so the index points at the row the
    // operator sees.
    if (CtrlDown()) {
        const int current = CurrentDataFileRow();
        if (current >= 0)
            ApplyContainer(DataFileRows()[current].FileName); // whatever its mark
        return;
    }
    // In ascending order of the first day, whatever order the grid shows.
    const QList<THistoryFileRow> ordered = RowsToApply(mtblNZOKDataFiles->Rows());
    QList<THistoryFileRow> all = mtblNZOKDataFiles->Rows();
    // stable_sort keeps files with the same start date in the order they were read.
    std::stable_sort(all.begin(), all.end(),
                     [](const THistoryFileRow &a, const THistoryFileRow &b) { return a.StartDate < b.StartDate; });
    {
        // The header's signals are blocked, so clearing the sort mark does not re-read the
        // periods. The proxy sort is then cleared, and the rows are reset in start-date order.
        const QSignalBlocker blocker(m_dataFilesHeader);
        m_dataFilesHeader->setSortIndicator(-1, Qt::AscendingOrder);
        dsNZOKDataFiles->sort(-1);
        mtblNZOKDataFiles->SetRows(all);
    }
    // ordered was taken before the reset, so the grid's new order does not affect this loop.
    for (const THistoryFileRow &row : ordered)
        ApplyContainer(row.FileName);
}

void TNHIFHistManagerForm::alMainUpdate()
{
    const int current = CurrentDataFileRow();
    // The mark N is the one that makes a row due for applying. For example, a current row marked
    // otherwise enables the action only while Ctrl is held.
    const bool mustApply = current >= 0 && DataFileRows()[current].MustApply == QLatin1String("N");
    // Enabled only for an open, non-empty list, and then only for a current row marked N or with
    // Ctrl down.
    acUpdate->setEnabled(mtblNZOKDataFiles->IsOpen() && mtblNZOKDataFiles->rowCount() > 0 && (mustApply || CtrlDown()));
}

void TNHIFHistManagerForm::dgrdNZOKDataFilesSortMarkingChanged()
{
    RefreshPeriods();
}

void TNHIFHistManagerForm::ProgressInfoClosed()
{
    // Both grids are re-read, the file list silently. The periods are read a second time through
    // the sort handler, and a failure in any step is shown in a box.
    Guarded([this] {
        RefreshPeriods();
        LoadDataFileList(true);
        dgrdNZOKDataFilesSortMarkingChanged();
    });
}

QList<THistoryFileRow> TNHIFHistManagerForm::DataFileRows() const
{
    QList<THistoryFileRow> rows;
    // Maps each proxy row to its source row, so the rows come in the order the grid shows them.
    for (int row = 0; row < dsNZOKDataFiles->rowCount(); ++row)
        rows << mtblNZOKDataFiles->Rows()[dsNZOKDataFiles->mapToSource(dsNZOKDataFiles->index(row, 0)).row()];
    return rows;
}

int TNHIFHistManagerForm::CurrentDataFileRow() const
{
    const QModelIndex current = dgrdNZOKDataFiles->currentIndex();
    if (current.isValid())
        return current.row();
    return dsNZOKDataFiles->rowCount() > 0 ? 0 : -1; // the table stands on its first row
}

void TNHIFHistManagerForm::SetCurrentDataFileRow(int row)
{
    // The row is a proxy row in the grid's order, set through the file name column.
    dgrdNZOKDataFiles->setCurrentIndex(dsNZOKDataFiles->index(row, THistoryFileListModel::colFileName));
}

TMsgDlgBtn TNHIFHistManagerForm::ShowMessageBox(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons)
{
    // While the window is hidden the box gets no parent instead of this window.
    return ShowQtMessageBox(isVisible() ? this : nullptr, text, type, buttons);
}

void TNHIFHistManagerForm::BeginProgress(const QString &text)
{
    // The text is kept so SetProgress can repeat it with each new percent on a 0 to 100 bar.
    m_progressText = text;
    m_progressInfo->SetSubProgress(text, 0, 100);
}

void TNHIFHistManagerForm::SetProgress(int percent)
{
    // The percent goes through CheckProgressPercent before it reaches the sub-progress bar.
    CheckProgressPercent(percent);
    m_progressInfo->SetSubProgress(m_progressText, percent, 100);
}

void TNHIFHistManagerForm::EndProgress()
{
    // Between stages the sub-progress line shows "..." at zero until the next BeginProgress.
    m_progressText = QStringLiteral("...");
    m_progressInfo->SetSubProgress(m_progressText, 0, 100);
}

void TNHIFHistManagerForm::ShowStatus(const QString &text)
{
    // A status text replaces the sub-progress text and resets its bar to zero.
    BeginProgress(text);
}

void TNHIFHistManagerForm::ProcessMessages()
{
    QCoreApplication::processEvents();
}
