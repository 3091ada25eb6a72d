#include "app/ProjectHandOver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The message: this word, a blank, the path, a line end. The receipt: "OK".
constexpr QByteArrayView OpenWord = "OPEN ";
constexpr QByteArrayView Receipt = "OK\n";

// A client that says nothing is dropped after this long.
constexpr int IdleMilliseconds = 5000;

} // namespace

TProjectHandOver::TProjectHandOver(QObject* parent) : QObject(parent) {}

TProjectHandOver::~TProjectHandOver() = default;

QString TProjectHandOver::ChannelName(const QString& lockFileName)
{
    QString name = lockFileName;
    if (name.endsWith(u".lock"_s))
        name.chop(5);
    return name + u".socket"_s;
}

bool TProjectHandOver::Listen(const QString& channel)
{
    delete FServer;
    FServer = new QLocalServer(this);
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    // The caller holds the single-instance lock: a socket that is there
    // belongs to an instance that ended without removing it.
    QLocalServer::removeServer(channel);
    if (!FServer->listen(channel)) {
        delete FServer;
        FServer = nullptr;
        return false;
    }
    connect(FServer, &QLocalServer::newConnection, this, &TProjectHandOver::Accept);
    return true;
}

bool TProjectHandOver::IsListening() const
{
    return FServer != nullptr && FServer->isListening();
}

void TProjectHandOver::Accept()
{
    while (QLocalSocket* socket = FServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Receive(socket); });
        QTimer::singleShot(IdleMilliseconds, socket, [socket] { socket->abort(); });
        Receive(socket);
    }
}

void TProjectHandOver::Receive(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > MaxMessageBytes)
            socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(MaxMessageBytes + 1);
    if (!line.startsWith(OpenWord) || !line.endsWith('\n') || line.contains('\0')) {
        socket->abort();
        return;
    }
    const QString file =
        QString::fromUtf8(line.sliced(OpenWord.size(), line.size() - OpenWord.size() - 1));
    if (file.isEmpty() || !QDir::isAbsolutePath(file)) {
        socket->abort();
        return;
    }
    socket->write(Receipt.data(), Receipt.size());
    socket->flush();
    socket->disconnectFromServer();
    emit ProjectRequested(QDir::cleanPath(file));
}

bool TProjectHandOver::Send(const QString& channel, const QString& file, int timeoutMilliseconds)
{
    QByteArray message = OpenWord.toByteArray() + file.toUtf8() + '\n';
    if (file.isEmpty() || !QDir::isAbsolutePath(file) || message.size() > MaxMessageBytes)
        return false;
    const QDeadlineTimer deadline(timeoutMilliseconds);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(channel);
        if (!socket.waitForConnected(int(deadline.remainingTime()))) {
            // The running instance may hold its lock but not listen yet.
            QThread::msleep(100);
            continue;
        }
        socket.write(message);
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            return false;
        QByteArray answer;
        while (!answer.contains('\n') && socket.waitForReadyRead(int(deadline.remainingTime())))
            answer += socket.readAll();
        // The receipt may come with the other side's closing.
        answer += socket.readAll();
        return answer == Receipt.toByteArray();
    }
    return false;
}
