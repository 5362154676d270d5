/*
 * Opens the history manager window modally over the front window.
 */
#include "MainForm.h"

#include "FrontWindow.h"
#include "NHIFHistManagerForm.h"

void TMainForm::acNZOKHistoryExecute()
{
    TNHIFHistManagerForm form(m_db.get(), *m_options, FrontWindow(this));
    form.exec();
}
