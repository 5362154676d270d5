/*
 * A dialog for editing two scripts, a MySQL one for the central database and a Firebird one for
 * the pharmacies, with a destination pharmacy. The scripts can be loaded from and saved to a .csf
 * file, or sent as a system operation. ShowEditor opens a new TDMBase connection in PrepareEditor,
 * which also fills the destinations and relocks both memos. It then runs the dialog modally, and a
 * scope guard drops the connection however the dialog ends. Each memo stays read-only while its
 * lock box is checked. Saving and sending both need a destination; RequiredDestination throws when
 * none is selected.
 */
#include "SQLEditorForm.h"

#include "ObjectComboBox.h"
#include "WindowHelpers.h"
#include "business/SQLDataPack.h"
#include "db/DMBase.h"
#include "foundation/Errors.h"
#include "foundation/PrintfFormat.h"
#include "foundation/TextLinesFile.h"
#include "sqleditor/DualSQLFile.h"
#include "sqleditor/PharmacyDestinations.h"
#include "sqleditor/SQLEditorTexts.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

// The one name filter used by both the open dialog and the save dialog.
const QString kDualSQLFilter = QStringLiteral(".csf files (*.csf)");

// The lines of a memo as its owner sees them: a line break at the very end starts no line.
QStringList MemoLines(const QPlainTextEdit &memo)
{
    return SplitTextLines(memo.toPlainText());
}

// A final line break is appended, so MemoLines reads the same list back: {"a","b"} becomes
// "a\nb\n", which reads back as two lines. An empty list gives empty text.
void SetMemoLines(QPlainTextEdit &memo, const QStringList &lines)
{
    memo.setPlainText(lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

} // namespace

TSQLEditorForm::TSQLEditorForm(const TOptions *options, QWidget *parent) : QDialog(parent), m_options(options)
{
    setObjectName(QStringLiteral("SQLEditorForm"));
    setWindowTitle(QStringLiteral("SQL редактор"));
    // Adds minimise and maximise buttons to the dialog frame.
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    resize(829, 655);
    CreateLayout();
    CentreOnDesktop(*this);
}

TSQLEditorForm::~TSQLEditorForm() = default;

// Wraps a pointer to a handler member in a lambda, so every action goes through MakeGuardedAction
// with m_ui.
QAction *TSQLEditorForm::MakeAction(const QString &name, const QString &caption, void (TSQLEditorForm::*handler)())
{
    return MakeGuardedAction(this, m_ui, name, caption, [this, handler] { (this->*handler)(); });
}

// Memos start read-only, which matches their lock boxes starting checked.
QPlainTextEdit *TSQLEditorForm::MakeMemo(QWidget *parent, const QString &name)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    memo->setFont(font);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setReadOnly(true);
    return memo;
}

void TSQLEditorForm::CreateLayout()
{
    acAddLinesSeparator = MakeAction(QStringLiteral("acAddLinesSeparator"), QStringLiteral("Добави терм."),
                                     &TSQLEditorForm::acAddLinesSeparatorExecute);
    acLoadDblSQLFile = MakeAction(QStringLiteral("acLoadDblSQLFile"), QStringLiteral("Зареди файл"),
                                  &TSQLEditorForm::acLoadDblSQLFileExecute);
    acSaveDblSQLFile = MakeAction(QStringLiteral("acSaveDblSQLFile"), QStringLiteral("Запиши файл"),
                                  &TSQLEditorForm::acSaveDblSQLFileExecute);
    acSendSQLCmd = MakeAction(QStringLiteral("acSendSQLCmd"), QStringLiteral("Изпрати"), &TSQLEditorForm::acSendSQLCmdExecute);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter"));
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(CreateMySQLPane());
    splitter->addWidget(CreateFirebirdPane());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(splitter, 1);
    layout->addWidget(CreateBottomPanel());
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false); // Enter belongs to the memos, never to a button

    OpenDialog = new QFileDialog(this, QStringLiteral("Изберете файл"));
    OpenDialog->setObjectName(QStringLiteral("OpenDialog"));
    OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog->setFileMode(QFileDialog::AnyFile); // a missing file is reported by the load
    OpenDialog->setNameFilter(kDualSQLFilter);
    OpenDialog->setOptions(QFileDialog::DontUseNativeDialog);

    SaveDialog = new QFileDialog(this, QStringLiteral("Посочете файл"));
    SaveDialog->setObjectName(QStringLiteral("SaveDialog"));
    SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog->setNameFilter(kDualSQLFilter);
    // The save asks its own overwrite question.
    SaveDialog->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
}

// Sets `lock` and `memo` through the reference parameters and returns the pane's layout; callers
// reach the pane through the layout's parentWidget() and add their own rows below the memo.
QVBoxLayout *TSQLEditorForm::CreateScriptPane(const TScriptPane &names, QCheckBox *&lock,
                                              void (TSQLEditorForm::*lockClick)(), QPlainTextEdit *&memo)
{
    auto *pane = new QWidget(this);
    pane->setObjectName(names.pane);
    // The heading says which database the script is for: the two look alike.
    auto *heading = new QLabel(names.heading, pane);
    heading->setObjectName(names.headingName);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    lock = new QCheckBox(QStringLiteral("само за четене"), pane);
    lock->setObjectName(names.lock);
    lock->setChecked(true);
    // The handler ignores the toggled value and reads the check box itself, so PrepareEditor can
    // also call it directly.
    connect(lock, &QCheckBox::toggled, this, lockClick);
    memo = MakeMemo(pane, names.memo);
    heading->setBuddy(memo);
    auto *top = new QHBoxLayout;
    top->addWidget(heading);
    top->addStretch();
    top->addWidget(lock);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(memo, 1);
    return layout;
}

QWidget *TSQLEditorForm::CreateMySQLPane()
{
    const TScriptPane names{QStringLiteral("panMySQL"), QStringLiteral("lblMySQL"),
                            QStringLiteral("MySQL скрипт – за централната база данни"),
                            QStringLiteral("cbMySQLLinesLocked"), QStringLiteral("memMySQL")};
    // acAddLinesSeparator must already exist here, which is why CreateLayout creates the actions
    // before the panes.
    QVBoxLayout *pane = CreateScriptPane(names, cbMySQLLinesLocked, &TSQLEditorForm::cbMySQLLinesLockedClick, memMySQL);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(MakeActionButton(pane->parentWidget(), acAddLinesSeparator));
    buttons->addStretch();
    pane->addLayout(buttons);
    return pane->parentWidget();
}

QWidget *TSQLEditorForm::CreateFirebirdPane()
{
    const TScriptPane names{QStringLiteral("panFirebird"), QStringLiteral("lblFirebird"),
                            QStringLiteral("Firebird скрипт – за базите данни на аптеките"),
                            QStringLiteral("cbFBSQLLocked"), QStringLiteral("memFirebird")};
    QVBoxLayout *pane = CreateScriptPane(names, cbFBSQLLocked, &TSQLEditorForm::cbFBSQLLockedClick, memFirebird);
    auto *label = new QLabel(QStringLiteral("За Аптека :"), pane->parentWidget());
    label->setObjectName(QStringLiteral("lblDestPharmacy"));
    // The combo stays empty until PrepareEditor fills it from the connected database.
    cbxDestPharmacy = new TObjectComboBox(pane->parentWidget());
    cbxDestPharmacy->setObjectName(QStringLiteral("cbxDestPharmacy"));
    label->setBuddy(cbxDestPharmacy);
    auto *destination = new QHBoxLayout;
    destination->addWidget(label);
    destination->addWidget(cbxDestPharmacy, 1);
    pane->addLayout(destination);
    return pane->parentWidget();
}

QWidget *TSQLEditorForm::CreateBottomPanel()
{
    auto *panBottom = new QWidget(this);
    panBottom->setObjectName(QStringLiteral("panBottom"));
    auto *layout = new QHBoxLayout(panBottom);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(MakeActionButton(panBottom, acLoadDblSQLFile));
    layout->addWidget(MakeActionButton(panBottom, acSaveDblSQLFile));
    layout->addStretch();
    layout->addWidget(MakeActionButton(panBottom, acSendSQLCmd)); // at the right edge
    return panBottom;
}

void TSQLEditorForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept(); // Escape never closes the editor and its unsaved scripts
        return;
    }
    QDialog::keyPressEvent(event);
}

void TSQLEditorForm::ShowEditor()
{
    // The scope guard runs when PrepareEditor throws as well as after exec returns, so no
    // connection outlives a showing of the editor.
    ShowErrorsOf(m_ui, [this] {
        const auto release = qScopeGuard([this] { ReleaseEditor(); });
        PrepareEditor();
        exec();
    });
}

void TSQLEditorForm::PrepareEditor()
{
    // A new connection is made for each showing. The error message is copied before reset(),
    // because reset() destroys the object that holds it.
    m_db = std::make_unique<TDMBase>(m_options);
    if (!m_db->Connected()) {
        const QString message = m_db->ConnectionErrorMessage();
        m_db.reset();
        throw EDatabaseError(message);
    }
    cbxDestPharmacy->clear();
    for (const TPharmacyDestination &destination : ReadPharmacyDestinations(*m_db))
        cbxDestPharmacy->AddObject(destination.Name, destination.Key);
    cbxDestPharmacy->setCurrentIndex(0);
    // setChecked(true) emits no toggled signal when the box is already checked, so each click
    // handler is called directly to make sure its memo is read-only again.
    cbMySQLLinesLocked->setChecked(true);
    cbMySQLLinesLockedClick();
    cbFBSQLLocked->setChecked(true);
    cbFBSQLLockedClick();
}

void TSQLEditorForm::ReleaseEditor()
{
    m_db.reset();
}

void TSQLEditorForm::cbMySQLLinesLockedClick()
{
    memMySQL->setReadOnly(cbMySQLLinesLocked->isChecked());
}

void TSQLEditorForm::cbFBSQLLockedClick()
{
    memFirebird->setReadOnly(cbFBSQLLocked->isChecked());
}

void TSQLEditorForm::acAddLinesSeparatorExecute()
{
    // While the loop runs, the title shows its progress and painting of the memo is off. The guard
    // restores both even if the loop throws.
    const QString caption = windowTitle();
    memMySQL->setUpdatesEnabled(false);
    const auto restore = qScopeGuard([this, caption] {
        memMySQL->setUpdatesEnabled(true);
        setWindowTitle(caption);
    });
    QTextDocument *document = memMySQL->document();
    // The count comes from MySQLLines, which leaves out the empty block after a final line break:
    // "a\nb\n" has three blocks but a count of 2, so the trailing empty block gets no separator.
    const int count = int(MySQLLines().size());
    QTextCursor cursor(document);
    cursor.beginEditBlock(); // one step to undo
    for (int i = 0; i < count; ++i) {
        setWindowTitle(caption + FormatPrintf(QStringLiteral(" %d от %d"), {i, count}));
        m_ui.ProcessMessages();
        const QTextBlock line = document->findBlockByNumber(i);
        if (!line.isValid())
            break;
        // A line that already contains kStatementLimit is skipped, so running the action twice
        // adds nothing more. position + length - 1 is the end of the line's text, just before the
        // block separator.
        if (!line.text().contains(kStatementLimit)) {
            cursor.setPosition(line.position() + line.length() - 1);
            cursor.insertText(kStatementLimit);
        }
    }
    cursor.endEditBlock();
}

void TSQLEditorForm::acLoadDblSQLFileExecute()
{
    // A dialog accepted without a selected file does nothing.
    if (OpenDialog->exec() != QDialog::Accepted || OpenDialog->selectedFiles().isEmpty())
        return;
    LoadDualSQLFile(OpenDialog->selectedFiles().constFirst());
}

void TSQLEditorForm::acSaveDblSQLFileExecute()
{
    // RequiredDestination throws EKCentralError when no destination is selected, so the save
    // dialog never opens in that case.
    RequiredDestination(); // no file is asked for what cannot be saved
    if (SaveDialog->exec() != QDialog::Accepted || SaveDialog->selectedFiles().isEmpty())
        return;
    SaveDualSQLFile(WithDualSQLExtension(SaveDialog->selectedFiles().constFirst()));
}

void TSQLEditorForm::acSendSQLCmdExecute()
{
    // When both scripts are empty, an error is shown and no operation is raised.
    if (MySQLLines().isEmpty() && FirebirdLines().isEmpty()) {
        ShowError(m_ui, EmptyRequestText());
        return;
    }
    // The operation is raised with an empty remark; only a positive number counts as success.
    const int number = RaiseSystemOperation(QString());
    if (number > 0)
        ShowMessageBox(m_ui, RequestRaisedText(number), TMsgDlgType::mtCustom);
    else
        ShowError(m_ui, RequestFailedText());
}

void TSQLEditorForm::LoadDualSQLFile(const QString &fileName)
{
    const TDualSQLFile file = ReadDualSQLFile(fileName);
    // The destination is changed only when the file names one; otherwise the current choice is
    // kept.
    if (file.HasDestination)
        cbxDestPharmacy->SelectByKeyText(file.DestinationText);
    SetFirebirdLines(file.Firebird);
    SetMySQLLines(file.MySQL);
}

bool TSQLEditorForm::SaveDualSQLFile(const QString &fileName)
{
    return ::SaveDualSQLFile(m_ui, fileName, MySQLLines(), RequiredDestination(), FirebirdLines());
}

int TSQLEditorForm::RaiseSystemOperation(const QString &remark)
{
    // A connection exists only between PrepareEditor and the end of ShowEditor, so sending at any
    // other time fails this check.
    KcAssert(m_db != nullptr, QStringLiteral("TSQLEditorForm: the editor has no connection"));
    return ::RaiseSystemOperation(*m_db, *m_options, FirebirdLines(), MySQLLines(), remark, RequiredDestination());
}

int TSQLEditorForm::RequiredDestination() const
{
    const std::optional<int> key = SelectedDestination();
    if (!key)
        throw EKCentralError(NoDestinationText());
    return *key;
}

// Empty when no entry with a key is selected; RequiredDestination turns that case into an
// exception.
std::optional<int> TSQLEditorForm::SelectedDestination() const
{
    return cbxDestPharmacy->SelectedKey();
}

QStringList TSQLEditorForm::MySQLLines() const
{
    return MemoLines(*memMySQL);
}

QStringList TSQLEditorForm::FirebirdLines() const
{
    return MemoLines(*memFirebird);
}

void TSQLEditorForm::SetMySQLLines(const QStringList &lines)
{
    SetMemoLines(*memMySQL, lines);
}

void TSQLEditorForm::SetFirebirdLines(const QStringList &lines)
{
    SetMemoLines(*memFirebird, lines);
}
