// The sandbox's rider applications and published application versions over loopback HTTP: a signed-in
// account applies once with a name and an area, and the download page's list reads every platform's versions.
#include "sandbox_marketplace.h"

#include "porlu/api/json_parse.h"
#include "porlu/api/model/app_version.h"
#include "porlu/api/model/deliveryer.h"

#include <QDateTime>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QTimer>

#include <memory>

using porlu::api::Json;
using porlu::sandbox::SandboxMarketplace;
using porlu::sandbox::SandboxOptions;

namespace {

const QString kPassword = QStringLiteral("sandbox-test-pass");

struct Answer {
    int status = 0;
    QByteArray body;
    Json json() const { return porlu::api::tryParseJson(body).value_or(Json()); }
};

} // namespace

class SandboxRiderAndAppsTest : public QObject
{
    Q_OBJECT

    qint64 m_now = QDateTime::currentSecsSinceEpoch();
    std::unique_ptr<SandboxMarketplace> m_sandbox;
    QNetworkAccessManager m_nam;
    QString m_token;

    Answer call(const QByteArray &method, const QString &path, const QByteArray &body, const QString &token)
    {
        QNetworkRequest request(QUrl(m_sandbox->origin() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
        QNetworkReply *reply = m_nam.sendCustomRequest(request, method, body);
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        Answer answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = reply->readAll();
        reply->deleteLater();
        return answer;
    }

    QString signIn(const QByteArray &username)
    {
        const Json json = call("POST", u"/api/auth/login"_qs,
                               "{\"username\":\"" + username + "\",\"password\":\"" + kPassword.toLatin1() + "\"}", {})
                              .json();
        const Json &data = json.contains("data") ? json["data"] : json;
        return data.contains("token") ? QString::fromStdString(data["token"].get<std::string>()) : QString();
    }

private Q_SLOTS:
    void init()
    {
        SandboxOptions options;
        options.password = kPassword;
        options.seedDir = QStringLiteral(PORLU_SANDBOX_SEED_DIR);
        options.heartbeatIntervalMs = 0;
        options.now = [this] { return m_now; };
        m_sandbox = std::make_unique<SandboxMarketplace>(options);
        QString error;
        QVERIFY2(m_sandbox->loadSeed(&error), qPrintable(error));
        QVERIFY(m_sandbox->listen(0));
        m_token = signIn("buyer");
        QVERIFY(!m_token.isEmpty());
    }

    void cleanup() { m_sandbox.reset(); }

    void riderApplication()
    {
        const QByteArray body = R"({"displayName":"Alice Chen","deliveryAreas":["台北市"],"enabled":true})";
        QCOMPARE(call("POST", u"/api/delivery/register"_qs, body, {}).status, 401);
        QCOMPARE(
            call("POST", u"/api/delivery/register"_qs, R"({"displayName":"  ","deliveryAreas":["台北市"]})", m_token)
                .status,
            400);
        const Answer missingArea =
            call("POST", u"/api/delivery/register"_qs, R"({"displayName":"Alice","deliveryAreas":[]})", m_token);
        QCOMPARE(missingArea.status, 400);
        QVERIFY(missingArea.json()["details"].is_string());
        const Answer applied = call("POST", u"/api/delivery/register"_qs, body, m_token);
        QCOMPARE(applied.status, 200);
        const auto rider = porlu::api::Deliveryer::fromJson(applied.json());
        QVERIFY(rider);
        QCOMPARE(rider->displayName, u"Alice Chen"_qs);
        QVERIFY(rider->deliveryAreas.contains(u"台北市"_qs));
        QVERIFY(rider->enabled);
        QCOMPARE(call("POST", u"/api/delivery/register"_qs, body, m_token).status, 409);
    }

    void publishedVersions()
    {
        const Answer all = call("POST", u"/api/tovin/deployment/apps"_qs, {}, {});
        QCOMPARE(all.status, 200);
        const QList<porlu::api::AppVersion> versions = porlu::api::AppVersion::listFromJson(all.json());
        QCOMPARE(versions.size(), 4);
        QStringList platforms;
        for (const porlu::api::AppVersion &version : versions) {
            platforms << version.platform;
            QVERIFY2(version.downloadUrl.startsWith(m_sandbox->origin() + u"/downloads/"_qs),
                     qPrintable(version.downloadUrl));
        }
        QCOMPARE(platforms, (QStringList{u"windows"_qs, u"android"_qs, u"Windows"_qs, u"WINDOWS"_qs}));
        const Answer windows = call("POST", u"/api/tovin/deployment/apps?platform=windows"_qs, {}, {});
        QCOMPARE(porlu::api::AppVersion::listFromJson(windows.json()).size(), 3);
        const Answer latest = call("POST", u"/api/tovin/deployment/apps?platform=windows&latest=true"_qs, {}, {});
        const QList<porlu::api::AppVersion> newest = porlu::api::AppVersion::listFromJson(latest.json());
        QCOMPARE(newest.size(), 1);
        QCOMPARE(newest.first().version, u"1.3.0"_qs);
    }
};

QTEST_MAIN(SandboxRiderAndAppsTest)
#include "tst_sandbox_rider_and_apps.moc"
