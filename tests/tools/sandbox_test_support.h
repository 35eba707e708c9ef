// A seeded sandbox marketplace in the test process on a free loopback port, and the HTTP calls a client makes
// to it, shared by the sandbox's endpoint tests.
#pragma once

#include "sandbox_marketplace.h"

#include "porlu/api/json_parse.h"
#include "test_paths.h"

#include <QDateTime>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <functional>
#include <memory>

namespace porlu::test {

// Every seeded account's password in these tests.
inline const QString kSandboxTestPassword = QStringLiteral("sandbox-test-pass");

// What the sandbox answered.
struct SandboxAnswer {
    int status = 0;
    QByteArray body;
    // The body as JSON; null when it is none.
    api::Json json() const { return api::tryParseJson(body).value_or(api::Json()); }
    // The "code" of an error answer; empty when there is none.
    QString code() const
    {
        const api::Json value = json();
        const auto found = value.is_object() ? value.find("code") : value.end();
        return value.is_object() && found != value.end() && found->is_string()
                   ? QString::fromStdString(found->get<std::string>())
                   : QString();
    }
};

class SandboxSession
{
public:
    // The clock stays at the start's second unless `now` is given.
    bool start(QString *error, std::function<qint64()> now = {})
    {
        sandbox::SandboxOptions options;
        options.password = kSandboxTestPassword;
        options.seedDir = porlu::test::sandboxSeedDir();
        options.heartbeatIntervalMs = 0;
        const qint64 startedAt = QDateTime::currentSecsSinceEpoch();
        options.now = now ? std::move(now) : std::function<qint64()>([startedAt] { return startedAt; });
        m_sandbox = std::make_unique<sandbox::SandboxMarketplace>(options);
        return m_sandbox->loadSeed(error) && m_sandbox->listen(0);
    }
    void stop() { m_sandbox.reset(); }

    QString origin() const { return m_sandbox->origin(); }
    // The running sandbox, for its log lines.
    sandbox::SandboxMarketplace &marketplace() { return *m_sandbox; }

    // A JSON request, with the bearer token when one is given; waits at most ten seconds.
    SandboxAnswer call(const QByteArray &method, const QString &path, const QByteArray &body = {},
                       const QString &token = {})
    {
        QNetworkRequest request(QUrl(origin() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
        QNetworkReply *reply = m_nam.sendCustomRequest(request, method, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        SandboxAnswer answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = reply->readAll();
        reply->deleteLater();
        return answer;
    }

    // The access token of a seeded account; empty when the sign-in is refused.
    QString signIn(const QByteArray &username)
    {
        const api::Json json =
            call("POST", QStringLiteral("/api/auth/login"),
                 "{\"username\":\"" + username + "\",\"password\":\"" + kSandboxTestPassword.toLatin1() + "\"}")
                .json();
        const api::Json &data = json.contains("data") ? json["data"] : json;
        return data.contains("token") && data["token"].is_string()
                   ? QString::fromStdString(data["token"].get<std::string>())
                   : QString();
    }

private:
    std::unique_ptr<sandbox::SandboxMarketplace> m_sandbox;
    QNetworkAccessManager m_nam;
};

} // namespace porlu::test
