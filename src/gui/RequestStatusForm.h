#pragma once

#include "WindowOperator.h"
#include "requests/RequestStatus.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QStandardItemModel;
class QTableView;
class TDMBase;
class TObjectComboBox;
class TOptions;

// "Състояние на заявките": the requests newest first with how many pharmacies
// have each delivered and how many still wait, and per pharmacy how many wait
// and the oldest; filters for pending requests, one pharmacy and a first
// day. A request opens to its scripts or its object copy. Reads only.
class TRequestStatusForm : public QDialog
{
    Q_OBJECT
public:
    // Neither `database` (the main window's connection) nor `options` is owned.
    TRequestStatusForm(TDMBase &database, const TOptions &options, QWidget *parent = nullptr);

    // Reads the requests again with the filters as they stand.
    void acRefreshExecute();
    // Opens the current request in a window of its own.
    void acOpenRequestExecute();

    const TRequestStatusReport &Report() const { return m_report; }
    TRequestFilter Filter() const;
    int CurrentRequestID() const;

private:
    void CreateLayout();
    void FillPharmacyChoice();

    TRequestStatusQuery m_query;
    TWindowOperator m_ui;
    TRequestStatusReport m_report;

    QCheckBox *chkPending = nullptr;
    TObjectComboBox *cmbPharmacy = nullptr;
    QCheckBox *chkSince = nullptr;
    QDateEdit *dteSince = nullptr;
    QTableView *dgrRequests = nullptr;
    QTableView *dgrPharmacies = nullptr;
    QLabel *lblShown = nullptr;
    QStandardItemModel *m_requests = nullptr;
    QStandardItemModel *m_pharmacies = nullptr;
    QAction *acRefresh = nullptr;
    QAction *acOpenRequest = nullptr;
};

// One request: its scripts side by side, or its object copy.
class TRequestDetailForm : public QDialog
{
    Q_OBJECT
public:
    explicit TRequestDetailForm(const TRequestDetail &detail, QWidget *parent = nullptr);
};
