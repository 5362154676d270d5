// Updates from the Internet: the main window runs the download flow with its
// download window and lists the download folder.
#include "MainForm.h"

#include "FileDownloadProgressForm.h"
#include "db/DMBase.h"
#include "foundation/AppOptions.h"
#include "updates/InternetUpdates.h"
#include "updates/NZOKFilesManager.h"

#include <algorithm>
#include <climits>

namespace {

// The download window as the flow sees it.
class DownloadFormWindow : public IDownloadWindow
{
public:
    explicit DownloadFormWindow(TFileDownloadProgressForm &form) : m_form(form) {}

    void ShowWindow() override { m_form.show(); }
    void HideWindow() override { m_form.hide(); }
    void ShowFileName(const QString &text) override { m_form.ShowFileName(text); }
    void SetAllowClose(bool allow) override { m_form.SetAllowClose(allow); }
    void SetTransferred(qint64 received, qint64 total) override
    {
        const qint64 maximum = total < 0 ? received : total; // an unknown size shows what came so far
        m_form.SetTransferred(int(std::min<qint64>(received, INT_MAX)), int(std::min<qint64>(maximum, INT_MAX)));
    }

private:
    TFileDownloadProgressForm &m_form;
};

} // namespace

void TMainForm::acFromInternetExecute()
{
    DownloadFormWindow window(*m_downloadForm);
    TInternetUpdates updates(*m_db, *m_filesManager, m_options->AppDir, *this, window);
    // The downloads let window messages run: the actions wait meanwhile.
    panRight->setEnabled(false);
    updates.Execute([this](const QString &folder) { SetFolder(folder, false); });
    panRight->setEnabled(true);
}
