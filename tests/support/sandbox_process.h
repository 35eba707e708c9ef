#pragma once

// The sandbox marketplace server as a child process of an end-to-end journey, with everything it printed.
// CTest names the program in PORLU_SANDBOX_SERVER.

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>

#include <memory>

namespace porlu::test {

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
        m_process->start(program, QStringList{u"--port"_qs, QString::number(port), u"--password"_qs, password} + extra);
        if (!m_process->waitForStarted(10000))
            return false;
        static const QRegularExpression listening(u"listening on 127\\.0\\.0\\.1:(\\d+)"_qs);
        QRegularExpressionMatch match;
        if (!QTest::qWaitFor([&] { return (match = listening.match(output())).hasMatch(); }, 15000))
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
        return QTest::qWaitFor([&] { return output().contains(text); }, timeoutMs);
    }

private:
    std::unique_ptr<QProcess> m_process;
    QByteArray m_output;
    quint16 m_port = 0;
};

} // namespace porlu::test
