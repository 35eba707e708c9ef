#include "core/services/deep_link_channel.h"

#include "porlu/api/json_parse.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <memory>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif
#if defined(Q_OS_LINUX)
#include <sys/socket.h>
#endif

namespace porlu::core {

namespace {
Q_LOGGING_CATEGORY(lcDeepLink, "DeepLinkService")

// A link is short; anything longer is not a link and is dropped rather than buffered without end.
constexpr qsizetype kMaxMessageBytes = 64 * 1024;

// Beside the socket, or in the temporary folder where a bare name puts it (and for pipe names).
QString takeOverLockPath(const QString &serverName)
{
    const QString lockName = serverName + QStringLiteral(".lock");
    if (QFileInfo(serverName).isAbsolute())
        return lockName;
    return QDir(QDir::tempPath()).filePath(lockName);
}
} // namespace

bool claimOAuth2CallbackOnce(const QString &link)
{
    // All of the program's own work runs on the UI thread, so a plain set suffices.
    static QSet<QString> claimed;
    if (claimed.contains(link))
        return false;
    claimed.insert(link);
    return true;
}

DeepLinkChannel::DeepLinkChannel(const QString &serverName, QObject *parent)
    : QObject(parent)
    , m_serverName(serverName.isEmpty() ? defaultServerName() : serverName)
{}

DeepLinkChannel::~DeepLinkChannel() = default;

QString DeepLinkChannel::defaultServerName()
{
#if defined(Q_OS_WIN)
    QString user = qEnvironmentVariable("USERNAME");
    if (user.isEmpty())
        user = QStringLiteral("user");
    return QStringLiteral("porlu-deep-link-") + user;
#else
    // The runtime directory belongs to the user alone (Qt makes sure it is mode 0700).
    const QString runtimeDir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtimeDir.isEmpty())
        return QDir(runtimeDir).filePath(QStringLiteral("porlu-deep-link"));
    // No runtime directory: a name in the temporary folder, per user, protected by the access option.
    return QStringLiteral("porlu-deep-link-") + QString::number(::getuid());
#endif
}

bool DeepLinkChannel::isListening() const
{
    return m_server && m_server->isListening();
}

bool DeepLinkChannel::listen()
{
    if (isListening())
        return true;
    if (!m_server) {
        m_server = new QLocalServer(this);
        // Unix: the socket is created user-only; Windows: the pipe's access list names the user alone.
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &DeepLinkChannel::onNewConnection);
    }
    // Asking, clearing and listening is one step: two starts at the same moment would otherwise both
    // find silence, and the later listen would replace the earlier one's socket under the same name.
    QLockFile takeOver(takeOverLockPath(m_serverName));
    // The step takes well under a second; an older lock is one a crashed start left behind.
    takeOver.setStaleLockTime(3000);
    if (!takeOver.tryLock(5000)) {
        qCWarning(lcDeepLink).noquote() << QStringLiteral("⚠️ [DEEP_LINK] 初始化深度链接服务失败: ")
                                               + QStringLiteral("another start holds the channel's lock");
        return false;
    }
    // Someone answering means another instance runs. Asked first, because a user-only socket is
    // created aside and renamed into place, which would silently replace a live one.
    QLocalSocket probe;
    probe.connectToServer(m_serverName);
    if (probe.waitForConnected(500)) {
        probe.disconnectFromServer();
        return false;
    }
    // Silence: whatever is left under the name is the socket of a crashed instance.
    QLocalServer::removeServer(m_serverName);
    if (m_server->listen(m_serverName))
        return true;
    qCWarning(lcDeepLink).noquote() << QStringLiteral("⚠️ [DEEP_LINK] 初始化深度链接服务失败: ")
                                           + m_server->errorString();
    return false;
}

bool DeepLinkChannel::sendToRunningInstance(const QString &link, int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // The link may carry a sign-in's one-time token: it goes only to the user's own instance.
    if (!peerIsCurrentUser(&socket)) {
        qCWarning(lcDeepLink) << "⚠️ [DEEP_LINK] the channel's name is held by another user, link not sent";
        socket.abort();
        return false;
    }
    const QJsonObject call{{QStringLiteral("method"), kMethod}, {QStringLiteral("arguments"), link}};
    socket.write(QJsonDocument(call).toJson(QJsonDocument::Compact) + '\n');
    const bool written = socket.waitForBytesWritten(timeoutMs) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return written;
}

bool DeepLinkChannel::peerIsCurrentUser(QLocalSocket *socket)
{
#if defined(Q_OS_LINUX)
    // For accepted connections the socket's permissions already keep others out and the credentials
    // confirm it; for a connection we opened they name whoever listens under the name.
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::geteuid();
#else
    Q_UNUSED(socket);
    return true; // the pipe's or socket's access list admits the current user only
#endif
}

void DeepLinkChannel::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsCurrentUser(socket)) {
            qCWarning(lcDeepLink) << "⚠️ [DEEP_LINK] connection from another user refused";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto buffer = std::make_shared<QByteArray>();
        // A connection that sent something unusable is closed with one line in the log, however much it sent.
        auto refused = std::make_shared<bool>(false);
        const auto refuse = [socket, buffer, refused](const QString &why) {
            qCWarning(lcDeepLink).noquote() << QStringLiteral("⚠️ [DEEP_LINK] connection refused: ") + why;
            *refused = true;
            buffer->clear();
            socket->abort();
        };
        const auto drain = [this, socket, buffer, refused, refuse] {
            if (*refused)
                return;
            buffer->append(socket->readAll());
            qsizetype end;
            while ((end = buffer->indexOf('\n')) >= 0) {
                const QByteArray line = buffer->left(end);
                buffer->remove(0, end + 1);
                if (const std::optional<QString> why = handleMessage(line)) {
                    refuse(*why);
                    return;
                }
            }
            if (buffer->size() > kMaxMessageBytes)
                refuse(QStringLiteral("message too long"));
        };
        connect(socket, &QLocalSocket::readyRead, this, drain);
        // A sender that closes without a final line break still delivers its message.
        connect(socket, &QLocalSocket::disconnected, this, [this, buffer, refused] {
            if (!*refused && !buffer->trimmed().isEmpty()) {
                if (const std::optional<QString> why = handleMessage(*buffer))
                    qCWarning(lcDeepLink).noquote()
                        << QStringLiteral("⚠️ [DEEP_LINK] connection refused: ") + why.value();
            }
            *refused = true;
            buffer->clear();
        });
        if (socket->bytesAvailable() > 0)
            drain();
    }
}

std::optional<QString> DeepLinkChannel::linkFromArguments(const QJsonValue &arguments)
{
    if (arguments.isObject()) {
        const QJsonValue url = arguments.toObject().value(QStringLiteral("url"));
        if (url.isString())
            return url.toString();
        return std::nullopt;
    }
    if (arguments.isString())
        return arguments.toString();
    return std::nullopt;
}

QString DeepLinkChannel::normalizeLink(const QString &link)
{
    QString trimmed = link.trimmed();
    if (trimmed.size() >= 2 && trimmed.startsWith(u'"') && trimmed.endsWith(u'"'))
        trimmed = trimmed.mid(1, trimmed.size() - 2);
    return trimmed;
}

bool DeepLinkChannel::isOAuth2Callback(const QString &link)
{
    return link.startsWith(kOAuth2Scheme);
}

std::optional<QString> DeepLinkChannel::handleMessage(const QByteArray &line)
{
    if (!api::jsonDepthWithinLimit(line))
        return QStringLiteral("JSON nested too deeply");
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(line, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return QStringLiteral("not JSON (") + parseError.errorString() + QLatin1Char(')');
    if (!document.isObject())
        return QStringLiteral("not a JSON object");
    const QJsonObject call = document.object();
    if (call.value(QStringLiteral("method")).toString() != kMethod)
        return std::nullopt; // only one method is served
    const std::optional<QString> raw = linkFromArguments(call.value(QStringLiteral("arguments")));
    const QString link = raw ? normalizeLink(*raw) : QString();
    if (link.isEmpty())
        return QStringLiteral("the link is empty or not text");
    if (isOAuth2Callback(link) && !claimOAuth2CallbackOnce(link)) {
        qCInfo(lcDeepLink) << "ℹ️ [DEEP_LINK] OAuth2 callback already handled, ignored";
        return std::nullopt;
    }
    Q_EMIT deepLinkReceived(link);
    return std::nullopt;
}

} // namespace porlu::core
