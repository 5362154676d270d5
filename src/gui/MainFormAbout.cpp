/*
 * Shows the program's title and version in an information box with an OK button.
 */
#include "MainForm.h"

#include "foundation/ApplicationTitle.h"
#include "foundation/ProgramVersion.h"

void TMainForm::acAboutExecute()
{
    ShowMessageBox(ApplicationTitle() + QStringLiteral("\nВерсия ") + ProgramVersionText(), TMsgDlgType::mtInformation,
                   TMsgDlgBtn::mbOK);
}
