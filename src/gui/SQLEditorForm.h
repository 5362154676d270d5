#pragma once

#include "WindowOperator.h"

#include <QDialog>

#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QFileDialog;
class QKeyEvent;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;
class TDMBase;
class TObjectComboBox;
class TOptions;

// The SQL editor: the operator writes a MySQL script for the central database
// and a Firebird script for the pharmacies, chooses all pharmacies or one,
// keeps the pair in a dual-SQL file (".csf") and sends it as a
// system-operation request. It works on a connection of its own that lives
// while the window is open.
class TSQLEditorForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSQLEditorForm(const TOptions *options, QWidget *parent = nullptr);
    ~TSQLEditorForm() override;

    // Connects, sets the start state, shows the window modally and closes the
    // connection when it closes. A failed connection is shown instead.
    void ShowEditor();
    // The steps around the modal run: PrepareEditor connects (a failure
    // raises the connection error), fills the destination list, checks both
    // "само за четене" boxes; ReleaseEditor closes the connection.
    void PrepareEditor();
    void ReleaseEditor();
    TDMBase *DB() const { return m_db.get(); }

    // Action handlers; errors pass to the caller (the actions show them).
    void acAddLinesSeparatorExecute();
    void acLoadDblSQLFileExecute();
    void acSaveDblSQLFileExecute();
    void acSendSQLCmdExecute();
    void cbMySQLLinesLockedClick();
    void cbFBSQLLockedClick();

    // The scripts of `fileName` into the memos and the destination list.
    void LoadDualSQLFile(const QString &fileName);
    // The memos and the destination into `fileName`; false when the
    // operator kept an existing file. No destination is refused.
    bool SaveDualSQLFile(const QString &fileName);
    // Raises the memos' scripts for the selected destination; the new request's number.
    int RaiseSystemOperation(const QString &remark);

    QStringList MySQLLines() const;
    QStringList FirebirdLines() const;
    void SetMySQLLines(const QStringList &lines);
    void SetFirebirdLines(const QStringList &lines);
    // The key of the selected destination; none when nothing is selected.
    std::optional<int> SelectedDestination() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void CreateLayout();
    // The object names and the heading of a script's pane.
    struct TScriptPane
    {
        QString pane;
        QString headingName;
        QString heading;
        QString lock;
        QString memo;
    };
    // A script's pane: its heading and the "само за четене" box over the memo; answers its layout.
    QVBoxLayout *CreateScriptPane(const TScriptPane &names, QCheckBox *&lock, void (TSQLEditorForm::*lockClick)(),
                                  QPlainTextEdit *&memo);
    QWidget *CreateMySQLPane();
    QWidget *CreateFirebirdPane();
    QWidget *CreateBottomPanel();
    QAction *MakeAction(const QString &name, const QString &caption, void (TSQLEditorForm::*handler)());
    QPlainTextEdit *MakeMemo(QWidget *parent, const QString &name);
    // The selected destination; none is refused with a message.
    int RequiredDestination() const;

    const TOptions *m_options;
    TWindowOperator m_ui{*this};
    std::unique_ptr<TDMBase> m_db;

    QCheckBox *cbMySQLLinesLocked = nullptr;
    QPlainTextEdit *memMySQL = nullptr;
    QCheckBox *cbFBSQLLocked = nullptr;
    QPlainTextEdit *memFirebird = nullptr;
    TObjectComboBox *cbxDestPharmacy = nullptr;
    QFileDialog *OpenDialog = nullptr;
    QFileDialog *SaveDialog = nullptr;

    QAction *acAddLinesSeparator = nullptr;
    QAction *acLoadDblSQLFile = nullptr;
    QAction *acSaveDblSQLFile = nullptr;
    QAction *acSendSQLCmd = nullptr;
};
