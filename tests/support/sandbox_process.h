#pragma once

// The sandbox server as a child process of a journey, and requests straight to it beside the program,
// as another person's client sends them.

#include "porlu/api/json.h"
#include "porlu/api/json_parse.h"
#include "test_patience.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>
#include <utility>

namespace porlu::test {

// The sandbox server as a child process, with everything it printed.
class SandboxProcess
{
public:
    ~SandboxProcess() { stop(); }

    bool start(const QString &password, quint16 port, QStringList extra = {})
    {
        const QString program = qEnvironmentVariable("PORLU_SANDBOX_SERVER");
        if (program.isEmpty())
            return false;
        m_output.clear();
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(m_process.get(), &QProcess::readyRead, m_process.get(),
                         [this] { m_output += m_process->readAll(); });
        // The test command has one journey record its REST exchanges for the check against the API description.
        const QString exchanges = qEnvironmentVariable("PORLU_SANDBOX_EXCHANGES");
        if (!exchanges.isEmpty())
            extra << u"--record-exchanges"_qs << exchanges;
        // Its controls (a hold of its answers) through its standard input, which only this process writes.
        m_process->start(program, QStringList{u"--port"_qs, QString::number(port), u"--password"_qs, password,
                                              u"--controls-on-stdin"_qs}
                                      + extra);
        if (!m_process->waitForStarted(10000))
            return false;
        static const QRegularExpression listening(u"listening on 127\\.0\\.0\\.1:(\\d+)"_qs);
        QRegularExpressionMatch match;
        if (!porlu::test::waitFor([&] { return (match = listening.match(output())).hasMatch(); }, 15000))
            return false;
        m_port = static_cast<quint16>(match.captured(1).toUInt());
        return true;
    }

    void stop()
    {
        if (!m_process)
            return;
        m_process->terminate();
        if (!m_process->waitForFinished(5000))
            m_process->kill();
        m_process->waitForFinished(5000);
        m_process.reset();
    }

    quint16 port() const { return m_port; }
    // Decoded whole, so a character split between two reads of the pipe comes out intact.
    QString output() const { return QString::fromUtf8(m_output); }

    // The end of the log, for a failure's message.
    QString tail() const { return output().right(1500); }

    // The server logs a request once it has answered it, and its log reaches this process through a pipe,
    // so a line may arrive a little after the client has seen the answer.
    bool printed(const QString &text, int timeoutMs = 10000) const
    {
        return porlu::test::waitFor([&] { return output().contains(text); }, timeoutMs);
    }

    // A silent server: requests under the path prefix (every path when it is empty) are read and left unanswered
    // until answerAgain() or for that long; true once the server says it holds them.
    bool holdAnswers(const QString &pathPrefix, int forMs)
    {
        return control(u"hold "_qs + (pathPrefix.isEmpty() ? u"*"_qs : pathPrefix) + u' ' + QString::number(forMs),
                       u"holding the answers to "_qs);
    }
    // What the hold kept is carried out and answered; true once the server says so.
    bool answerAgain() { return control(u"answer"_qs, u"answering again"_qs); }

private:
    bool control(const QString &line, const QString &confirmation)
    {
        if (!m_process)
            return false;
        const qsizetype before = output().count(confirmation);
        m_process->write(line.toUtf8() + '\n');
        return porlu::test::waitFor([&] { return output().count(confirmation) > before; }, 10000);
    }

    std::unique_ptr<QProcess> m_process;
    QByteArray m_output;
    quint16 m_port = 0;
};

// A request straight to the sandbox, with the account's session where a token is given: its status and its answer
// (null when it is not JSON). A POST when it has a body to send, a GET otherwise.
inline std::pair<int, api::Json> askSandbox(const QString &url, const std::optional<QByteArray> &body,
                                            const QString &token)
{
    QNetworkAccessManager nam;
    QNetworkRequest request{QUrl(url)};
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
    QNetworkReply *reply = nullptr;
    if (body) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        reply = nam.post(request, *body);
    } else {
        reply = nam.get(request);
    }
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Generous: a sign-in hashes its password, slow under the sanitizers on a busy machine.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const api::Json json = api::tryParseJson(reply->readAll()).value_or(api::Json());
    delete reply;
    return {status, json};
}

// A JSON POST straight to the sandbox: its status and its answer (null when it is not JSON).
inline std::pair<int, api::Json> postToSandbox(const QString &url, const QByteArray &body, const QString &token = {})
{
    return askSandbox(url, body, token);
}

// A GET straight to the sandbox: its status and its answer (null when it is not JSON).
inline std::pair<int, api::Json> getFromSandbox(const QString &url, const QString &token = {})
{
    return askSandbox(url, std::nullopt, token);
}

// The access token of an account signed in over REST; empty when refused.
inline QString sandboxTokenOf(const QString &apiBase, const QString &username, const QString &password)
{
    api::Json credentials = api::Json::object();
    credentials["username"] = username.toStdString();
    credentials["password"] = password.toStdString();
    const auto [status, json] =
        postToSandbox(apiBase + QStringLiteral("/auth/login"), QByteArray::fromStdString(credentials.dump()));
    const api::Json &data = json.is_object() && json.contains("data") ? json["data"] : json;
    return status == 200 && data.is_object() && data.contains("token") && data["token"].is_string()
               ? QString::fromStdString(data["token"].get<std::string>())
               : QString();
}

} // namespace porlu::test
