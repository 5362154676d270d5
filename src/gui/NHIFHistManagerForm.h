#pragma once

#include "ProgressInfoForm.h"
#include "foundation/OperatorInterface.h"
#include "history/HistoryFileList.h"

#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QSortFilterProxyModel;
class QSqlQuery;
class QStandardItemModel;
class QStatusBar;
class QTableView;
class TDMBase;
class TGroupedHeaderView;
class THistoryFileListModel;
class TOptions;

// The history manager window: the recorded history periods above, the
// history data files of a folder or of the update server below, and their
// apply, shown in the two-level progress window. It serves as the operator
// interface of the engines of its apply.
class TNHIFHistManagerForm : public QDialog, public IProgressInfoHistoryWindow, public IOperatorInterface
{
    Q_OBJECT
public:
    // `database` is the main window's connection; neither it nor `options` is owned.
    TNHIFHistManagerForm(TDMBase *database, const TOptions &options, QWidget *parent = nullptr);
    ~TNHIFHistManagerForm() override;

    TDMBase *Database;
    // The folder whose history data files are listed; empty at first.
    QString DataFilesFolder;
    TProgressInfoForm *ProgressInfo() const { return m_progressInfo.get(); }

    void RefreshPeriods();
    void LoadDataFileList(bool silent);

    // Action handlers.
    void acFromHDDExecute();
    void acFromInternetExecute();
    void acUpdateExecute();
    // The enabling rules of the actions.
    void alMainUpdate();
    void dgrdNZOKDataFilesSortMarkingChanged();

    // IProgressInfoHistoryWindow: both lists are read again.
    void ProgressInfoClosed() override;

    // IOperatorInterface: boxes over this window, progress as the sub-step.
    TMsgDlgBtn ShowMessageBox(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons) override;
    void BeginProgress(const QString &text) override;
    void SetProgress(int percent) override;
    void EndProgress() override;
    void ShowStatus(const QString &text) override;
    void ProcessMessages() override;

    // Whether the Ctrl key is held down; tests replace it.
    std::function<bool()> CtrlDown;
    // The folder picker: the chosen folder, empty when cancelled; tests replace it.
    std::function<QString(const QString &initialFolder)> ChooseFolder;

    // The data-file rows in the grid's order, and the current one (-1 without one).
    QList<THistoryFileRow> DataFileRows() const;
    int CurrentDataFileRow() const;
    void SetCurrentDataFileRow(int row);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateLayout();
    QAction *MakeAction(const QString &name, const QString &caption, void (TNHIFHistManagerForm::*handler)());
    // Runs an action handler; an error it raises is shown in an error box.
    void Guarded(const std::function<void()> &handler);
    void ShowPeriodFooters(int count);
    QString DataFilePath(const QString &fileName) const;
    void ApplyContainer(const QString &fileName);

    const TOptions &m_options;
    std::unique_ptr<TProgressInfoForm> m_progressInfo;
    std::unique_ptr<QSqlQuery> m_periodsQuery;
    QString m_progressText; // of the engines' progress, shown as the sub-step

    QTableView *dgrdNHIFPeriods = nullptr;
    QStandardItemModel *dsNHIFPeriods = nullptr;
    QList<QLabel *> m_periodFooters;
    QTableView *dgrdNZOKDataFiles = nullptr;
    TGroupedHeaderView *m_dataFilesHeader = nullptr;
    THistoryFileListModel *mtblNZOKDataFiles = nullptr;
    QSortFilterProxyModel *dsNZOKDataFiles = nullptr;
    QStatusBar *sbMain = nullptr;

    QAction *acShowDifferences = nullptr;
    QAction *acFromHDD = nullptr;
    QAction *acFromInternet = nullptr;
    QAction *acUpdate = nullptr;
};
