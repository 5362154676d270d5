#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkAccessManager;

// Fetches one file of the update server with a plain HTTP GET.
//
// - No cache anywhere on the way: Qt keeps no cache for it, and the request
//   asks every proxy for the server's current copy ("Cache-Control:
//   no-cache", "Pragma: no-cache"). The body is stored as sent (no transfer
//   compression is asked for).
// - Redirects are followed only within the same server (scheme, host and
//   port), at most five of them.
// - A transfer that receives nothing for Timeout milliseconds is given up.
// - The body goes to a hidden temporary file of the target's folder
//   (".kc_download_XXXXXX.part") that is renamed to the target only when the
//   whole body arrived with status 200; any failure removes it, so a failed
//   or cut transfer never leaves a file that looks whole, and an older file
//   of the target's name stays as it was.
//
// Download blocks its caller but runs a local event loop meanwhile, so it
// works on the main thread without a running event loop in the caller, and
// windows keep painting (and timers run) while it waits; callers that must
// not be re-entered disable their actions for the time of the download.
// A QCoreApplication must exist.
class TUrlDownloader
{
public:
    // Called as bytes arrive: received so far and the total, -1 when the
    // server does not tell it.
    using ProgressCallback = std::function<void(qint64 received, qint64 total)>;

    static constexpr int kDefaultTimeoutMs = 30000;

    TUrlDownloader();
    ~TUrlDownloader();
    TUrlDownloader(const TUrlDownloader &) = delete;
    TUrlDownloader &operator=(const TUrlDownloader &) = delete;

    void SetProgressCallback(ProgressCallback callback) { m_progress = std::move(callback); }
    // Milliseconds without any data after which a transfer fails.
    void SetTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

    // Downloads `url` (http or https) into `targetFile`, whose folder must
    // exist. True when the file was stored whole; otherwise false with a
    // Bulgarian `error` that names the URL and the reason, and no file of
    // that name was written.
    bool Download(const QUrl &url, const QString &targetFile, QString &error);

private:
    std::unique_ptr<QNetworkAccessManager> m_manager;
    ProgressCallback m_progress;
    int m_timeoutMs = kDefaultTimeoutMs;
    bool m_busy = false;
};

// Whether `name`, taken from a URL or a catalogue, may be used as the name of
// a file in a download folder: not empty, not "." or "..", no "/" or "\",
// no control characters (C0, DEL or C1), and only characters Windows-1251
// can hold.
bool IsPlainDownloadName(const QString &name);
