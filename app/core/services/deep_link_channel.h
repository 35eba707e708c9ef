#pragma once

#include <QJsonValue>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

class QLocalServer;
class QLocalSocket;

namespace porlu::core {

// Links handed to the program by the operating system, e.g. the return from a Google sign-in in the
// browser ("com.porlumarket.oauth://..."). The first start of the program listens on a per-user local
// server; a second start passes its address argument to it and exits. Only the current user can connect.
//
// Each message is one line of UTF-8 JSON: {"method": "handleDeepLink", "arguments": <link or {"url": link}>}.
class DeepLinkChannel : public QObject
{
    Q_OBJECT

public:
    static inline const QString kChannelName = QStringLiteral("com.porlumarket/deep_link");
    static inline const QString kMethod = QStringLiteral("handleDeepLink");
    static inline const QString kOAuth2Scheme = QStringLiteral("com.porlumarket.oauth://");

    // `serverName` empty: the per-user default.
    explicit DeepLinkChannel(const QString &serverName = {}, QObject *parent = nullptr);
    ~DeepLinkChannel() override;

    // The user's own server name: a socket in the user's private runtime directory on Unix,
    // a pipe name carrying the user name on Windows.
    static QString defaultServerName();
    QString serverName() const { return m_serverName; }

    // Becomes the running instance. False when another instance already listens (or listening fails);
    // a socket left behind by a crashed instance is removed and taken over.
    bool listen();
    bool isListening() const;

    // For the second start: hands the link to the running instance. False when none answers, or when
    // what answers under the name is not the current user's.
    bool sendToRunningInstance(const QString &link, int timeoutMs = 2000) const;

    // The link of one call: the argument's "url" when it is a map, the argument itself when it is text.
    static std::optional<QString> linkFromArguments(const QJsonValue &arguments);
    // Trims blanks and one pair of surrounding double quotes (a shell may pass the link quoted).
    static QString normalizeLink(const QString &link);
    static bool isOAuth2Callback(const QString &link);

Q_SIGNALS:
    // A non-empty, normalized link; an OAuth2 callback at most once per process.
    void deepLinkReceived(const QString &link);

private:
    void onNewConnection();
    // Delivers the link of one message; else what was wrong with it, for the one line a refused connection
    // logs (a message for another method is ignored without a word).
    std::optional<QString> handleMessage(const QByteArray &line);
    // Whether the other end of a connection, either way round, runs as the current user.
    static bool peerIsCurrentUser(QLocalSocket *socket);

    QString m_serverName;
    QLocalServer *m_server = nullptr;
};

// True the first time a given OAuth2 callback address is claimed in this process, false after:
// the same sign-in return may arrive from the command line and over the channel, and its one-time
// token must be exchanged only once.
bool claimOAuth2CallbackOnce(const QString &link);

} // namespace porlu::core
