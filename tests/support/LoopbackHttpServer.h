#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <utility>

class QObject;
class QTcpServer;
class QThread;

// A small HTTP/1.1 server on 127.0.0.1 for download tests. It runs in a
// thread of its own, so it also answers while the test thread blocks (on a
// download or on the console program). GET requests get the files below
// `root` (missing ones 404), or the canned response set for their path.
// Every answer closes its connection.
class LoopbackHttpServer
{
public:
    struct Response
    {
        Response(int status = 200, QByteArray body = {}, qint64 declaredLength = -1)
            : status(status), body(std::move(body)), declaredLength(declaredLength)
        {
        }

        int status;
        QByteArray body;
        qint64 declaredLength;       // Content-Length sent; -1: the body's size.
                                     // Larger than the body: the transfer is cut short.
        QByteArray headers;          // extra header lines, each ending in "\r\n"
        bool stall = false;          // only the header is sent; the connection stays open and silent
    };

    explicit LoopbackHttpServer(const QString &root = {});
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer &) = delete;
    LoopbackHttpServer &operator=(const LoopbackHttpServer &) = delete;

    quint16 Port() const { return m_port; }
    // "http://127.0.0.1:<port>"
    QString BaseUrl() const;

    // `path` as requested, e.g. "/m/nzok_updates/X.DLU" (no query).
    void Set(const QString &path, const Response &response);
    void Redirect(const QString &path, const QString &location, int status = 302);

    // The paths requested so far, in order, and their raw request heads.
    QStringList Requests() const;
    QList<QByteArray> RequestHeads() const;

    // A loopback port on which nothing listens (taken and given back).
    static quint16 UnusedPort();

private:
    QByteArray Answer(const QByteArray &head, bool &stall);

    QString m_root;
    QThread *m_thread = nullptr;
    QObject *m_context = nullptr;
    QTcpServer *m_server = nullptr;
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    QMap<QString, Response> m_responses;
    QStringList m_requests;
    QList<QByteArray> m_heads;
};
