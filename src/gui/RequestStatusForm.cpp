/*
 * Builds the request-status dialog and its per-request detail window. The constructor lays out a
 * filter row, two grids in a vertical splitter and a button row, fills the pharmacy choice from
 * m_query, then refreshes once. A refresh builds a TRequestFilter from the widgets, reads a report
 * through m_query into m_report, and rebuilds both models from it. The request grid's current row
 * yields CurrentRequestID, which enables the open action. Opening a request reads its detail
 * through m_query and shows it in TRequestDetailForm, which shows an error, two scripts or an
 * object copy depending on the detail.
 */
#include "RequestStatusForm.h"

#include "WindowHelpers.h"
#include "ObjectComboBox.h"
#include "updates/RunSummary.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Date-time format shared by both grids and by the detail heading.
const QString kMoment = QStringLiteral("dd.MM.yyyy hh:mm:ss");

// Every cell is read-only; number cells are right-aligned. The model takes ownership of each item
// once it is appended.
QStandardItem *Cell(const QString &text, bool number = false)
{
    auto *item = new QStandardItem(text);
    item->setEditable(false);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QStandardItem *NumberCell(int value)
{
    return Cell(QString::number(value), true);
}

QTableView *MakeGrid(QWidget *parent, const QString &name, QStandardItemModel *model)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setWordWrap(false);
    grid->verticalHeader()->setVisible(false);
    // Rows are the font height plus 6 pixels, so the grids stay compact whatever font is in use.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

QPlainTextEdit *ReadOnlyText(QWidget *parent, const QString &name, const QString &text)
{
    auto *edit = new QPlainTextEdit(text, parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 9));
    return edit;
}

// Puts a caption label above `body`. The body gets stretch 1, so it takes all the extra height.
QWidget *Titled(QWidget *parent, const QString &title, QWidget *body)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(title, box));
    layout->addWidget(body, 1);
    return box;
}

} // namespace

TRequestStatusForm::TRequestStatusForm(TDMBase &database, const TOptions &options, QWidget *parent)
    : QDialog(parent), m_query(database, options), m_ui(*this)
{
    setObjectName(QStringLiteral("RequestStatusForm"));
    setWindowTitle(QStringLiteral("Състояние на заявките"));
    // The order matters: FillPharmacyChoice and acRefreshExecute both use widgets that
    // CreateLayout creates, and the refresh reads the combo that FillPharmacyChoice fills.
    CreateLayout();
    resize(1060, 600);
    FillPharmacyChoice();
    acRefreshExecute();
}

void TRequestStatusForm::CreateLayout()
{
    // The actions are created first because the buttons made by MakeActionButton further down are
    // built from them.
    acRefresh = MakeGuardedAction(this, m_ui, QStringLiteral("acRefresh"), QStringLiteral("&Обнови"),
                                  [this] { acRefreshExecute(); });
    acOpenRequest = MakeGuardedAction(this, m_ui, QStringLiteral("acOpenRequest"), QStringLiteral("&Отвори заявката"),
                                      [this] { acOpenRequestExecute(); });
    // The action stays disabled until a row with a positive request id becomes current.
    acOpenRequest->setEnabled(false);

    auto *outer = new QVBoxLayout(this);
    auto *filters = new QHBoxLayout;
    chkPending = new QCheckBox(QStringLiteral("Само неприключените"), this);
    chkPending->setObjectName(QStringLiteral("chkPending"));
    chkPending->setToolTip(QStringLiteral("Заявки, които не са обработени или не са доставени до всички аптеки"));
    filters->addWidget(chkPending);
    filters->addSpacing(12);
    filters->addWidget(new QLabel(QStringLiteral("Аптека:"), this));
    cmbPharmacy = new TObjectComboBox(this);
    cmbPharmacy->setObjectName(QStringLiteral("cmbPharmacy"));
    cmbPharmacy->setMinimumWidth(200);
    filters->addWidget(cmbPharmacy);
    filters->addSpacing(12);
    chkSince = new QCheckBox(QStringLiteral("От дата:"), this);
    chkSince->setObjectName(QStringLiteral("chkSince"));
    filters->addWidget(chkSince);
    // Starts at today, but Filter uses the date only while chkSince is checked; the connect below
    // keeps the editor enabled in step with the check box.
    dteSince = new QDateEdit(QDate::currentDate(), this);
    dteSince->setObjectName(QStringLiteral("dteSince"));
    dteSince->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dteSince->setCalendarPopup(true);
    dteSince->setEnabled(false);
    filters->addWidget(dteSince);
    filters->addStretch();
    filters->addWidget(MakeActionButton(this, acRefresh));
    outer->addLayout(filters);
    connect(chkSince, &QCheckBox::toggled, dteSince, &QWidget::setEnabled);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    // Ten columns matching the labels below. Column 0 holds the request id as text, and
    // CurrentRequestID reads it back from there.
    m_requests = new QStandardItemModel(0, 10, this);
    m_requests->setHorizontalHeaderLabels({QStringLiteral("№"), QStringLiteral("Дата"), QStringLiteral("Вид"),
                                           QStringLiteral("Действие"), QStringLiteral("Доставена"),
                                           QStringLiteral("Чака"), QStringLiteral("Обработена"),
                                           QStringLiteral("За аптека"), QStringLiteral("Файл"),
                                           QStringLiteral("Забележка")});
    dgrRequests = MakeGrid(splitter, QStringLiteral("dgrRequests"), m_requests);
    auto *requestsBox = new QWidget(splitter);
    auto *requestsLayout = new QVBoxLayout(requestsBox);
    requestsLayout->setContentsMargins(0, 0, 0, 0);
    requestsLayout->addWidget(dgrRequests, 1);
    lblShown = new QLabel(requestsBox);
    lblShown->setObjectName(QStringLiteral("lblShown"));
    requestsLayout->addWidget(lblShown);
    splitter->addWidget(requestsBox);

    m_pharmacies = new QStandardItemModel(0, 5, this);
    m_pharmacies->setHorizontalHeaderLabels({QStringLiteral("Аптека"), QStringLiteral("Име"),
                                             QStringLiteral("Чакащи заявки"), QStringLiteral("Най-старата чакаща"),
                                             QStringLiteral("Дата на най-старата")});
    dgrPharmacies = MakeGrid(splitter, QStringLiteral("dgrPharmacies"), m_pharmacies);
    splitter->addWidget(Titled(splitter, QStringLiteral("Чакащи заявки по аптеки"), dgrPharmacies));
    // The request grid gets three parts of the extra height and the pharmacy grid two.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    outer->addWidget(splitter, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(MakeActionButton(this, acOpenRequest));
    buttons->addStretch();
    auto *close = new QPushButton(QStringLiteral("&Затвори"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);
    outer->addLayout(buttons);

    connect(dgrRequests, &QTableView::doubleClicked, acOpenRequest, &QAction::trigger);
    // Changing the current row re-evaluates the action; with no valid current index the id is 0,
    // so the action is disabled.
    connect(dgrRequests->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { acOpenRequest->setEnabled(CurrentRequestID() > 0); });
}

void TRequestStatusForm::FillPharmacyChoice()
{
    // The "all pharmacies" entry carries key 0, the same value that Filter uses when no key is
    // selected at all.
    cmbPharmacy->AddObject(QStringLiteral("Всички аптеки"), 0);
    for (const auto &[id, name] : m_query.Pharmacies())
        cmbPharmacy->AddObject(QStringLiteral("%1 - %2").arg(id).arg(name), id);
    cmbPharmacy->setCurrentIndex(0);
}

TRequestFilter TRequestStatusForm::Filter() const
{
    TRequestFilter filter;
    filter.pendingOnly = chkPending->isChecked();
    // SelectedKey may be empty; value_or(0) then gives the same pharmacy id as the "all
    // pharmacies" entry.
    filter.pharmacyID = cmbPharmacy->SelectedKey().value_or(0);
    // `since` is left unset unless the check box is ticked, whatever date the editor shows.
    if (chkSince->isChecked())
        filter.since = dteSince->date();
    return filter;
}

void TRequestStatusForm::acRefreshExecute()
{
    // The whole report is replaced, and each model is emptied before its rows are appended, so no
    // row survives from an earlier read.
    m_report = m_query.Read(Filter());
    m_requests->removeRows(0, m_requests->rowCount());
    for (const TRequestRow &row : m_report.requests) {
        m_requests->appendRow({NumberCell(row.id), Cell(row.actionDate.toString(kMoment)), Cell(NomKindName(row.nomID)),
                               Cell(ActionName(row.actionID)), NumberCell(row.delivered), NumberCell(row.notDelivered),
                               Cell(row.processed ? QStringLiteral("да") : QStringLiteral("не")),
                               Cell(row.destPharmID > 0 ? QString::number(row.destPharmID) : QStringLiteral("всички")),
                               Cell(row.updateFile), Cell(row.remark)});
        // Column 5 is "Чака"; a request that some pharmacies still wait for gets its count drawn
        // in a distinct colour.
        if (row.notDelivered > 0)
            m_requests->item(m_requests->rowCount() - 1, 5)->setForeground(QColor(0xB0, 0x30, 0x20));
    }
    // The label says when the list is cut short: for example, 500 rows of a total of 1200 gives
    // "Показани са най-новите 500 от 1200 заявки.", while a full list gives only the count.
    lblShown->setText(m_report.requests.size() < m_report.total
                          ? QStringLiteral("Показани са най-новите %1 от %2 заявки.").arg(m_report.requests.size()).arg(m_report.total)
                          : QStringLiteral("Заявки: %1.").arg(m_report.total));
    m_pharmacies->removeRows(0, m_pharmacies->rowCount());
    // A pharmacy without a name gets a placeholder text. When oldestID is 0, the pharmacy has no
    // oldest request, and both "oldest" cells stay blank.
    for (const TPharmacyWait &wait : m_report.pharmacies)
        m_pharmacies->appendRow({NumberCell(wait.pharmacyID),
                                 Cell(wait.name.isEmpty() ? QStringLiteral("(няма я в списъка на аптеките)") : wait.name),
                                 NumberCell(wait.waiting), Cell(wait.oldestID > 0 ? QString::number(wait.oldestID) : QString(), true),
                                 Cell(wait.oldestID > 0 ? wait.oldestDate.toString(kMoment) : QString())});
    dgrRequests->resizeColumnsToContents();
    dgrPharmacies->resizeColumnsToContents();
    // Removing the rows cleared the grid's current index, so the enabled state is checked again
    // after the rebuild.
    acOpenRequest->setEnabled(CurrentRequestID() > 0);
}

int TRequestStatusForm::CurrentRequestID() const
{
    const QModelIndex current = dgrRequests->currentIndex();
    // The id is parsed from the text of column 0; an invalid index, or text that is not a number,
    // gives 0.
    return current.isValid() ? m_requests->item(current.row(), 0)->text().toInt() : 0;
}

void TRequestStatusForm::acOpenRequestExecute()
{
    const int id = CurrentRequestID();
    // This repeats the action's enabled check for callers that invoke the method directly.
    if (id <= 0)
        return;
    // The detail is read afresh on each opening and shown modally, over this form.
    TRequestDetailForm detail(m_query.Detail(id), this);
    detail.exec();
}

TRequestDetailForm::TRequestDetailForm(const TRequestDetail &detail, QWidget *parent) : QDialog(parent)
{
    const TRequestRow &row = detail.request;
    setObjectName(QStringLiteral("RequestDetailForm"));
    setWindowTitle(QStringLiteral("Заявка %1").arg(row.id));
    auto *outer = new QVBoxLayout(this);
    // The first arg fills %1 to %3 with the three strings; the two following args fill %4 and %5
    // with the delivered and waiting counts.
    QString heading = QStringLiteral("%1, %2 от %3. Доставена: %4, чака: %5.")
                          .arg(NomKindName(row.nomID), ActionName(row.actionID), row.actionDate.toString(kMoment))
                          .arg(row.delivered)
                          .arg(row.notDelivered);
    if (!row.remark.isEmpty())
        heading += QStringLiteral("\nЗабележка: ") + row.remark;
    if (!row.updateFile.isEmpty())
        heading += QStringLiteral("\nФайл: ") + row.updateFile;
    auto *header = new QLabel(heading, this);
    header->setObjectName(QStringLiteral("lblRequest"));
    header->setTextInteractionFlags(Qt::TextSelectableByMouse);
    outer->addWidget(header);
    // A system operation shows its error alone when one is set, and otherwise shows both scripts
    // side by side. Any other request shows its object copy.
    if (detail.systemOperation && !detail.error.isEmpty()) {
        auto *error = new QLabel(detail.error, this);
        error->setObjectName(QStringLiteral("lblError"));
        error->setWordWrap(true);
        outer->addWidget(error);
        outer->addStretch();
    } else if (detail.systemOperation) {
        auto *splitter = new QSplitter(Qt::Horizontal, this);
        splitter->addWidget(Titled(splitter, QStringLiteral("Скрипт за аптеките (Firebird)"),
                                   ReadOnlyText(splitter, QStringLiteral("memFirebird"),
                                                detail.firebirdScript.join(QLatin1Char('\n')))));
        splitter->addWidget(Titled(splitter, QStringLiteral("Скрипт за централната база (MySQL)"),
                                   ReadOnlyText(splitter, QStringLiteral("memMySQL"),
                                                detail.mySQLScript.join(QLatin1Char('\n')))));
        outer->addWidget(splitter, 1);
    } else {
        outer->addWidget(Titled(this, QStringLiteral("Копие на обекта"),
                                ReadOnlyText(this, QStringLiteral("memCopy"), detail.CopyText())),
                         1);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Затвори"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer->addWidget(buttons);
    resize(820, 520);
}
