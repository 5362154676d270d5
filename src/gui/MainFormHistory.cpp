#include "MainForm.h"

#include "NHIFHistManagerForm.h"

void TMainForm::acNZOKHistoryExecute()
{
    TNHIFHistManagerForm form(m_db.get(), *m_options, this);
    form.exec();
}
