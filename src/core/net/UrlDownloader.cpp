/*
 * Downloads one URL into a file through a blocking call that spins a local event loop around a
 * single QNetworkReply. Download checks the URL and the busy flag and opens a temporary part file
 * beside the target. Handlers for readyRead, downloadProgress and an idle timer then write chunks,
 * report progress and abort on silence or on a failed write. After the loop, ReplyFailure turns
 * the reply's status, error and length into a Bulgarian message. Only an empty message lets the
 * part file be flushed, renamed over the target and given ordinary permissions;
 * IsPlainDownloadName separately vets file names taken from outside.
 */
#include "UrlDownloader.h"

#include "foundation/Cp1251.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryFile>
#include <QTimer>

#include <cerrno>
#include <cstdio>

namespace {

constexpr int kMaxRedirects = 5;
constexpr int kHttpOk = 200;

// Every download uses this request: Qt's cache is neither read nor written, redirects stay on the
// same origin up to kMaxRedirects, and the no-cache headers ask proxies for a fresh copy.
QNetworkRequest PlainGetRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    // Asked for explicitly, so the body is stored byte for byte as the
    // server holds the file (Qt would otherwise ask for and unpack gzip).
    request.setRawHeader("Accept-Encoding", "identity");
    return request;
}

// What went wrong with a finished reply, or an empty text when the whole
// body arrived with status 200.
QString ReplyFailure(QNetworkReply &reply, const QString &shownUrl, qint64 stored)
{
    // The checks run from the most specific cause outward: an unfollowed redirect, a non-200
    // status, a network error, a missing HTTP status, then a short body. The status is 0 when the
    // reply carries no HTTP status at all.
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString reason = QString::fromLatin1(reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
    const QUrl redirect = QUrl::fromEncoded(reply.rawHeader("Location"));
    // A 3xx with a Location still on the finished reply means the redirect was not followed. The
    // target is resolved against the reply's URL, so a relative Location is shown as a full
    // address.
    if (status / 100 == 3 && !redirect.isEmpty()) // a redirect the policy did not follow
        return QStringLiteral("Адресът %1 пренасочва към друг сървър (%2); пренасочването не е следвано.")
            .arg(shownUrl, reply.url().resolved(redirect).toDisplayString());
    // A real status other than 200 is reported before the network error, so a 404 reads as "404
    // Not Found" rather than Qt's error text. trimmed drops the trailing blank when the reason
    // phrase is empty.
    if (status != 0 && status != kHttpOk)
        return QStringLiteral("Сървърът отговори на %1 с %2 %3.").arg(shownUrl).arg(status).arg(reason).trimmed();
    switch (reply.error()) {
    case QNetworkReply::NoError:
        break;
    case QNetworkReply::InsecureRedirectError:
        return QStringLiteral("Адресът %1 пренасочва от https към http; пренасочването не е следвано.").arg(shownUrl);
    case QNetworkReply::TooManyRedirectsError:
        return QStringLiteral("Адресът %1 пренасочва повече от %2 пъти.").arg(shownUrl).arg(kMaxRedirects);
    default:
        return QStringLiteral("Грешка при сваляне на %1: %2").arg(shownUrl, reply.errorString());
    }
    // Reached with NoError but status 0: the reply finished without any HTTP response.
    if (status != kHttpOk)
        return QStringLiteral("Сървърът не върна отговор по HTTP за %1.").arg(shownUrl);
    // When Content-Length is sent, it must equal the bytes written to the part file. For example,
    // 1000 announced and 640 stored is reported as a cut transfer. Without the header the length
    // is not checked.
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() != stored)
        return QStringLiteral("Прехвърлянето на %1 е прекъснато: получени %2 от %3 байта.")
            .arg(shownUrl)
            .arg(stored)
            .arg(length.toLongLong());
    return {};
}

} // namespace

TUrlDownloader::TUrlDownloader() = default;
TUrlDownloader::~TUrlDownloader() = default;

// Validation comes before anything is created, so a bad URL or a call made while another download
// runs leaves no temporary file behind.
bool TUrlDownloader::Download(const QUrl &url, const QString &targetFile, QString &error)
{
    const QString shownUrl = url.toDisplayString();
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        error = QStringLiteral("Невалиден адрес за сваляне „%1“.").arg(shownUrl);
        return false;
    }
    // The local event loop below can run UI code that calls Download again on the same object;
    // m_busy turns such a nested call into an error.
    if (m_busy) {
        error = QStringLiteral("Друго сваляне още не е завършило; %1 не е свален.").arg(shownUrl);
        return false;
    }
    const QFileInfo target(targetFile);
    // The part file is created in the target's own folder so that the final rename stays within
    // one file system. QTemporaryFile deletes it when `part` is destroyed, unless auto-remove is
    // switched off.
    QTemporaryFile part(target.absolutePath() + QStringLiteral("/.kc_download_XXXXXX.part"));
    if (!part.open()) {
        error = QStringLiteral("Временният файл за %1 не може да бъде създаден в %2: %3")
                    .arg(shownUrl, QDir::toNativeSeparators(target.absolutePath()), part.errorString());
        return false;
    }

    // The manager is created on first use and kept, so later downloads reuse it.
    if (!m_manager)
        m_manager = std::make_unique<QNetworkAccessManager>();
    m_busy = true;
    std::unique_ptr<QNetworkReply> reply(m_manager->get(PlainGetRequest(url)));

    QEventLoop loop;
    // Every chunk and every progress signal restart the idle timer, so m_timeoutMs limits silence,
    // not the whole transfer. On expiry the timer aborts the reply, which finishes it and so ends
    // the loop.
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(m_timeoutMs);
    bool timedOut = false;
    QString writeError;
    QObject::connect(&idle, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        idle.start();
        const QByteArray chunk = reply->readAll();
        // Chunks are always read so the reply is drained. They are kept only while the status is
        // 200 and no write has failed, so an error page never ends up in the part file.
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != kHttpOk || !writeError.isEmpty())
            return; // an error page is not the file
        // A short write records the reason and stops the transfer.
        if (part.write(chunk) != chunk.size()) {
            writeError = part.errorString();
            reply->abort();
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64 total) {
        idle.start();
        if (m_progress)
            m_progress(received, total);
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    idle.start();
    // The loop is entered only if the reply has not already finished, so it does not wait for a
    // finished signal that has already passed.
    if (!reply->isFinished())
        loop.exec();
    // m_busy is cleared before any of the early returns below, so a failed download does not block
    // the next one.
    idle.stop();
    m_busy = false;

    // A write failure or a timeout causes the abort itself, so their own reason is reported in
    // place of the cancellation error that ReplyFailure would give.
    if (!writeError.isEmpty())
        error = QStringLiteral("Грешка при записа на %1: %2").arg(QDir::toNativeSeparators(part.fileName()), writeError);
    else if (timedOut)
        error = QStringLiteral("Сървърът не изпрати данни за %1 в продължение на %2 секунди.")
                    .arg(shownUrl)
                    .arg(m_timeoutMs / 1000.0);
    else
        error = ReplyFailure(*reply, shownUrl, part.size());
    // Flushing happens only once the transfer looked whole, so buffered bytes reach the file
    // before the rename.
    if (error.isEmpty() && !part.flush())
        error = QStringLiteral("Грешка при записа на %1: %2").arg(QDir::toNativeSeparators(part.fileName()), part.errorString());
    if (!error.isEmpty())
        return false; // the temporary file goes with `part`

    // Auto-remove is turned off and the file is closed before the rename, so QTemporaryFile
    // neither deletes the renamed file nor keeps it open. From here on, a failure removes the part
    // file by hand.
    part.setAutoRemove(false);
    part.close();
    if (std::rename(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(targetFile).constData()) != 0) {
        // errno is read at once, before QFile::remove can change it.
        const QString reason = qt_error_string(errno);
        QFile::remove(part.fileName());
        error = QStringLiteral("Файлът %1 не може да бъде създаден: %2").arg(QDir::toNativeSeparators(targetFile), reason);
        return false;
    }
    // A temporary file is private to its owner; the downloaded file gets
    // the usual mode of a new file.
    QFile::setPermissions(targetFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                          QFileDevice::ReadOther);
    return true;
}

// Names that could leave the folder or refer to it ('.', '..', or any separator) are refused
// first, then any control character. Whatever remains is left to Cp1251::canEncode. For example,
// "a/b.zip" and a name holding U+0085 are refused.
bool IsPlainDownloadName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        // C0 and C1 control characters: Windows-1251 holds U+0098 (its
        // undefined byte 0x98 round-trips), so the code page alone lets it in.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 ||
            (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
            return false;
    }
    return Cp1251::canEncode(name);
}
