/*
 * A worker thread owns the QTcpServer and all its sockets, and the constructor creates them
 * through a blocking call into that thread. Each socket gathers bytes until the request head is
 * complete, then Answer builds the whole reply. Answer and the test-facing setters and getters
 * share the canned responses and the request log under m_mutex, because they run on different
 * threads. The destructor deletes the server in its thread before stopping the thread.
 */
#include "LoopbackHttpServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

#include <memory>
#include <stdexcept>

namespace {

QByteArray ReasonPhrase(int status)
{
    // Any status not listed still gets a reason phrase, the word "Status".
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    default: return "Status";
    }
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer(const QString &root) : m_root(root)
{
    m_thread = new QThread;
    // The context object only anchors invokeMethod calls, so the server is created in the worker
    // thread and its sockets live there too.
    m_context = new QObject;
    m_context->moveToThread(m_thread);
    m_thread->start();
    // The blocking connection makes the constructor wait until listen has run, so m_port is
    // already set when it is checked below.
    QMetaObject::invokeMethod(
        m_context,
        [this] {
            m_server = new QTcpServer;
            // Partial request heads are kept per socket; the map is shared by the lambdas and
            // lives as long as any of them.
            auto buffers = std::make_shared<QHash<QTcpSocket *, QByteArray>>();
            QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this, buffers] {
                while (QTcpSocket *socket = m_server->nextPendingConnection()) {
                    // The socket's buffer is dropped when its client disconnects, so the map does
                    // not keep dead sockets.
                    QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, buffers] {
                        buffers->remove(socket);
                        socket->deleteLater();
                    });
                    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffers] {
                        QByteArray &buffer = (*buffers)[socket];
                        buffer += socket->readAll();
                        // Nothing is answered until the blank line that ends the head arrives; any
                        // request body is not read.
                        const qsizetype end = buffer.indexOf("\r\n\r\n");
                        if (end < 0)
                            return;
                        bool stall = false;
                        socket->write(Answer(buffer.left(end + 4), stall));
                        buffer.clear();
                        // A stalled response leaves the connection open, so the client waits for a
                        // body that never comes.
                        if (!stall)
                            socket->disconnectFromHost();
                    });
                }
            });
            // Port 0 lets the system pick a free port; if listen fails, m_port stays 0 and the
            // constructor throws.
            if (m_server->listen(QHostAddress::LocalHost, 0))
                m_port = m_server->serverPort();
        },
        Qt::BlockingQueuedConnection);
    if (m_port == 0)
        throw std::runtime_error("the loopback HTTP server cannot listen");
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The server is deleted in the thread that owns it, before that thread is stopped.
    QMetaObject::invokeMethod(m_context, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_context;
    delete m_thread;
}

QString LoopbackHttpServer::BaseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void LoopbackHttpServer::Set(const QString &path, const Response &response)
{
    QMutexLocker lock(&m_mutex);
    m_responses.insert(path, response);
}

void LoopbackHttpServer::Redirect(const QString &path, const QString &location, int status)
{
    Response response;
    response.status = status;
    response.headers = "Location: " + location.toUtf8() + "\r\n";
    Set(path, response);
}

QStringList LoopbackHttpServer::Requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

QList<QByteArray> LoopbackHttpServer::RequestHeads() const
{
    QMutexLocker lock(&m_mutex);
    return m_heads;
}

// The port is found free while probe listens and released when probe is destroyed, so nothing
// listens there afterwards.
quint16 LoopbackHttpServer::UnusedPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("no free loopback port");
    return probe.serverPort(); // closed when `probe` goes
}

QByteArray LoopbackHttpServer::Answer(const QByteArray &head, bool &stall)
{
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    const QByteArray target = requestLine.value(1);
    // For "GET /a%20b?x=1 HTTP/1.1", the target is "/a%20b?x=1", the query is cut off, and the
    // path is "/a b".
    const QString path = QUrl::fromPercentEncoding(target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?')));
    Response response;
    {
        QMutexLocker lock(&m_mutex);
        // Every request is logged, even one that then gets 403 or 404.
        m_requests.append(path);
        m_heads.append(head);
        // A canned response wins; otherwise a path with a ".." segment gets 403, and only then is
        // the file read from the root.
        if (m_responses.contains(path)) {
            response = m_responses.value(path);
        } else if (path.split(QLatin1Char('/')).contains(QLatin1String(".."))) {
            response.status = 403;
        } else {
            QFile file(m_root + path);
            // With no root, anything not canned is answered 404.
            if (m_root.isEmpty() || !QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
                response.status = 404;
            else
                response.body = file.readAll();
        }
    }
    stall = response.stall;
    // A declared length of 50 with a 10-byte body makes the client see the transfer cut short; a
    // stall always declares 1000.
    const qint64 length = stall ? 1000 : response.declaredLength >= 0 ? response.declaredLength : response.body.size();
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + ReasonPhrase(response.status) +
                        "\r\nContent-Length: " + QByteArray::number(length) + "\r\nConnection: close\r\n" +
                        response.headers + "\r\n";
    if (!stall)
        answer += response.body;
    return answer;
}
