// The sandbox marketplace server: the marketplace's REST API and event stream on loopback, answered from
// memory and seeded at every start. Prints its port and the sign-in details on its first lines.
#include "sandbox_marketplace.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdio>

#include <unistd.h>

using porlu::sandbox::SandboxMarketplace;
using porlu::sandbox::SandboxOptions;

namespace {

// Turns the command line into SandboxOptions, loads the seed and binds the port, and only then
// prints the address and sign-in lines, so whoever reads them knows the port is already bound. Bad
// option values end the process with exit code 2, a damaged seed or a port that can't be bound
// with 1. After that one event loop runs everything: the marketplace's log lines go to the
// standard output, and, if asked for, commands from the standard input go to applyControl.
void printLine(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    // Standard output is block-buffered when it is a pipe, so without the flush a parent process
    // waiting for the port would see nothing yet.
    std::fflush(stdout);
}

QString randomPassword()
{
    // l, o, I, O, 0 and 1 are left out because they are easily confused when a password is copied
    // by hand. 56 characters remain.
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString password;
    // sizeof counts the closing zero byte too, 57 in all, so the bound is 56 and the index runs
    // from 0 to 55.
    for (int i = 0; i < 12; ++i)
        password += QChar::fromLatin1(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet) - 1)]);
    return password;
}

} // namespace

int main(int argc, char *argv[])
{
    // Images are drawn with fonts, which need a GUI application but never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen in this constructor, so the variable has to be set before it.
    // A value already in the environment is kept.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("porlu-sandbox-server"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Porlu Market sandbox marketplace server (loopback only)"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1; 0 for a free one."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption passwordOption(
        QStringLiteral("password"),
        QStringLiteral("Password of every demo account (else PORLU_SANDBOX_PASSWORD, else a random one)."),
        QStringLiteral("password"));
    const QCommandLineOption lifetimeOption(QStringLiteral("token-lifetime"),
                                            QStringLiteral("Seconds an access token stays valid (default 3600)."),
                                            QStringLiteral("seconds"), QStringLiteral("3600"));
    const QCommandLineOption sessionOption(
        QStringLiteral("session-lifetime"),
        QStringLiteral("Seconds a sign-in's session (and its refresh tokens) lasts (default 30 days)."),
        QStringLiteral("seconds"), QStringLiteral("2592000"));
    const QCommandLineOption heartbeatOption(QStringLiteral("heartbeat-interval"),
                                             QStringLiteral("Milliseconds between heartbeats (default 30000)."),
                                             QStringLiteral("ms"), QStringLiteral("30000"));
    const QCommandLineOption recordOption(
        QStringLiteral("record-exchanges"),
        QStringLiteral("Append every REST exchange to this file as a JSON line (for tests: it keeps what was sent)."),
        QStringLiteral("file"));
    const QCommandLineOption controlsOption(
        QStringLiteral("controls-on-stdin"),
        QStringLiteral("Read commands from the standard input, one a line (for tests): \"hold <path prefix, or *> "
                       "<ms>\" leaves requests there unanswered for that long, \"answer\" ends the hold."));
    parser.addOptions(
        {portOption, passwordOption, lifetimeOption, sessionOption, heartbeatOption, recordOption, controlsOption});
    // Ends the process itself for --help and for unknown options, so the code below sees only
    // options it declared.
    parser.process(app);

    // Each conversion needs its own flag because a failed one returns 0, and 0 is a valid port:
    // "--port abc" would otherwise quietly pick a free one.
    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    bool lifetimeOk = false;
    const qint64 lifetime = parser.value(lifetimeOption).toLongLong(&lifetimeOk);
    bool sessionOk = false;
    const qint64 session = parser.value(sessionOption).toLongLong(&sessionOk);
    bool heartbeatOk = false;
    const int heartbeat = parser.value(heartbeatOption).toInt(&heartbeatOk);
    // The upper port bound protects the cast to quint16 below, which would turn 70000 into 4464.
    if (!portOk || port > 65535 || !lifetimeOk || lifetime < 1 || !sessionOk || session < 1 || !heartbeatOk
        || heartbeat < 100) {
        std::fputs("porlu-sandbox-server: --port takes 0 to 65535, the lifetimes a positive number of seconds, "
                   "--heartbeat-interval at least 100 ms\n",
                   stderr);
        return 2;
    }

    SandboxOptions options;
    options.password =
        parser.isSet(passwordOption) ? parser.value(passwordOption) : qEnvironmentVariable("PORLU_SANDBOX_PASSWORD");
    // Reached when neither source gave a password, and also for an explicit empty --password,
    // which hides the environment variable because the option counts as set.
    if (options.password.isEmpty())
        options.password = randomPassword();
    options.accessTokenLifetimeSecs = lifetime;
    options.sessionLifetimeSecs = session;
    options.heartbeatIntervalMs = heartbeat;
    options.exchangeLogPath = parser.value(recordOption);

    SandboxMarketplace sandbox(options);
    QString error;
    if (!sandbox.loadSeed(&error)) {
        std::fprintf(stderr, "porlu-sandbox-server: the seed is damaged: %s\n", qPrintable(error));
        return 1;
    }
    if (!sandbox.listen(static_cast<quint16>(port))) {
        std::fprintf(stderr, "porlu-sandbox-server: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    // The port is asked of the marketplace, not taken from the option: with --port 0 the number
    // exists only once listen has succeeded.
    printLine(QStringLiteral("Porlu Market sandbox listening on 127.0.0.1:%1").arg(sandbox.port()));
    printLine(QStringLiteral("API base URL: %1/api").arg(sandbox.origin()));
    // The two-argument arg fills both markers in one pass, so a password that itself contains "%1"
    // is printed unchanged.
    printLine(QStringLiteral("Sign in as %1 with the password: %2")
                  .arg(sandbox.accountNames().join(QStringLiteral(", ")), options.password));
    // Connected after the lines above, so those stay the first ones on the output.
    QObject::connect(&sandbox, &SandboxMarketplace::logLine, &app, printLine);

    // The controls come from whoever started the server, through its standard input; nothing on the network
    // can make it silent.
    QSocketNotifier controls(STDIN_FILENO, QSocketNotifier::Read);
    controls.setEnabled(parser.isSet(controlsOption));
    // Holds the unfinished end of a line between two reads. The lambda takes it by reference,
    // which works because main's locals outlive app.exec().
    QByteArray pending;
    QObject::connect(&controls, &QSocketNotifier::activated, &app, [&] {
        char chunk[4096];
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        // A signal interrupted the read. The input is still waiting, so the notifier fires again.
        if (got < 0 && errno == EINTR)
            return;
        // A closed input stays readable for ever, so a notifier left enabled would fire without
        // pause and keep the loop busy.
        if (got <= 0) {
            controls.setEnabled(false); // the input closed: no more commands
            return;
        }
        pending.append(chunk, got);
        qsizetype end = 0;
        // A read may bring several commands or half of one: "hold * 50\nans" runs the first and
        // leaves "ans" for the next read to complete.
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            QString refusal;
            if (!line.isEmpty() && !sandbox.applyControl(line, &refusal))
                printLine(QStringLiteral("control not understood: %1").arg(refusal));
        }
        // No newline is left in the buffer here, so its size is that of one unfinished line. The
        // limit keeps an endless line from filling the memory.
        if (pending.size() > 4096) {
            printLine(QStringLiteral("control not understood: a line over 4096 bytes"));
            pending.clear();
        }
    });
    return app.exec();
}
