/*
 * Shows the request status window modally over the main window.
 */
#include "MainForm.h"

#include "RequestStatusForm.h"

void TMainForm::acRequestStatusExecute()
{
    TRequestStatusForm form(*m_db, *m_options, this);
    form.exec();
}
