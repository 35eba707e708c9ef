// Which operations of the API description (api/openapi) the sandbox answers, asked of the running sandbox: a
// request to every operation, with each path parameter filled in, is answered by an endpoint unless its reply
// is the sandbox's own "no endpoint". Every operation the program calls is answered; the README names each of
// the others, and names no operation the sandbox does answer.
#include "sandbox_test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <optional>

using porlu::api::Json;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

namespace {

struct Operation {
    QString method;
    QString path;
    QString id;
    QString text() const { return method + u' ' + path; }
};

// The checkout: the seed folder is tools/sandbox-server/seed in it.
QDir treeRoot()
{
    QDir dir(porlu::test::sandboxSeedDir());
    dir.cd(u"../../.."_qs);
    return dir;
}

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The operations of the description files, from their "paths:" sections: a path at two blanks, its methods
// at four and the operation's id at six.
QList<Operation> describedOperations()
{
    static const QRegularExpression pathLine(u"^  (/\\S*):\\s*$"_qs);
    static const QRegularExpression methodLine(u"^    (get|post|put|delete|patch):\\s*$"_qs);
    static const QRegularExpression idLine(u"^      operationId:\\s*(\\w+)"_qs);
    QList<Operation> operations;
    const QDir dir(treeRoot().filePath(u"api/openapi"_qs));
    for (const QString &name : dir.entryList({u"*.yaml"_qs}, QDir::Files, QDir::Name)) {
        bool inPaths = false;
        QString path;
        for (const QString &line : readText(dir.filePath(name)).split(u'\n')) {
            if (line.startsWith(u"paths:"_qs)) {
                inPaths = true;
                continue;
            }
            if (!line.isEmpty() && !line.front().isSpace() && !line.startsWith(u'#'))
                inPaths = false;
            if (!inPaths)
                continue;
            if (const auto found = pathLine.match(line); found.hasMatch()) {
                path = found.captured(1);
            } else if (const auto method = methodLine.match(line); method.hasMatch()) {
                operations.append({method.captured(1).toUpper(), path, QString()});
            } else if (const auto id = idLine.match(line); id.hasMatch() && !operations.isEmpty()) {
                operations.last().id = id.captured(1);
            }
        }
    }
    return operations;
}

// Every source text of the program: its pages and the services they call through.
QString programSources()
{
    QString all;
    QDirIterator it(treeRoot().filePath(u"app"_qs), {u"*.cpp"_qs, u"*.h"_qs}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        all += readText(it.next());
    return all;
}

bool calledIn(const QString &sources, const QString &operationId)
{
    const QRegularExpression call(u"\\b"_qs + QRegularExpression::escape(operationId) + u"(WithHttpInfo)?\\("_qs);
    return call.match(sources).hasMatch();
}

// The sandbox README's list of operations the sandbox does not answer: the lines "- `METHOD /path`" after its
// heading; nothing when the heading is missing.
std::optional<QSet<QString>> readmeUnanswered()
{
    static const QRegularExpression entry(u"^\\s*- `((?:GET|POST|PUT|DELETE|PATCH) /\\S+)`"_qs);
    QSet<QString> named;
    bool inList = false;
    for (const QString &line : readText(treeRoot().filePath(u"tools/sandbox-server/README.md"_qs)).split(u'\n')) {
        if (line.contains(u"operations of the API description that the sandbox does not answer"_qs)) {
            inList = true;
            continue;
        }
        if (!inList)
            continue;
        const auto found = entry.match(line);
        if (found.hasMatch())
            named.insert(found.captured(1));
        else if (!line.trimmed().isEmpty() && !line.startsWith(u"  "_qs))
            break;
    }
    if (!inList)
        return std::nullopt;
    return named;
}

} // namespace

class SandboxOperationsTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;
    QList<Operation> m_unanswered;
    int m_described = 0;

    // Asked as the signed-in role that may use it, with "1" for each path parameter and an empty object as
    // body: whatever the endpoint makes of that, only the sandbox's own "no endpoint" means none answered.
    bool answered(const Operation &operation, const QString &token)
    {
        static const QRegularExpression parameter(u"\\{[^}]+\\}"_qs);
        QString path = operation.path;
        path.replace(parameter, u"1"_qs);
        const QByteArray body = operation.method == u"GET" || operation.method == u"DELETE" ? QByteArray() : "{}";
        const SandboxAnswer answer = m_session.call(operation.method.toLatin1(), u"/api"_qs + path, body, token);
        const Json json = answer.json();
        const bool noEndpoint =
            answer.status == 404 && json.is_object()
            && QString::fromStdString(json.value("message", std::string())).startsWith(u"No endpoint "_qs);
        return answer.status != 0 && !noEndpoint;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
        const QList<Operation> operations = describedOperations();
        m_described = int(operations.size());
        QVERIFY2(m_described > 300, qPrintable(QString::number(m_described)));
        for (const Operation &operation : operations) {
            // A fresh sign-in each time: an operation may well end the session it was sent with.
            const QString token = m_session.signIn(operation.path.startsWith(u"/admin/"_qs) ? "admin" : "buyer");
            QVERIFY(!token.isEmpty());
            if (!answered(operation, token))
                m_unanswered.append(operation);
        }
    }

    void cleanupTestCase() { m_session.stop(); }

    void theProbeTellsAnAnsweredOperationFromNone()
    {
        const QString admin = m_session.signIn("admin");
        QVERIFY(answered({u"POST"_qs, u"/admin/exchange-rate-range/all"_qs, u"getAllRanges"_qs}, admin));
        QVERIFY(answered({u"GET"_qs, u"/auth/me"_qs, u"getCurrentUser"_qs}, m_session.signIn("buyer")));
        QVERIFY(!answered({u"POST"_qs, u"/no/such/operation"_qs, QString()}, admin));
        QVERIFY(!answered({u"POST"_qs, u"/admin/no/such/operation"_qs, QString()}, admin));
    }

    void everyOperationTheProgramCallsIsAnswered()
    {
        const QString sources = programSources();
        QStringList missing;
        for (const Operation &operation : std::as_const(m_unanswered)) {
            if (calledIn(sources, operation.id))
                missing << operation.text() + u" ("_qs + operation.id + u')';
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u", "_qs)));
    }

    void theReadmeNamesExactlyTheOperationsLeftUnanswered()
    {
        QSet<QString> unanswered;
        for (const Operation &operation : std::as_const(m_unanswered))
            unanswered.insert(operation.text());
        const std::optional<QSet<QString>> listed = readmeUnanswered();
        QVERIFY2(listed, "the sandbox's README lists the operations it does not answer");
        const QSet<QString> named = *listed;
        const QSet<QString> notInReadme = unanswered - named;
        const QSet<QString> inReadmeOnly = named - unanswered;
        QStringList unnamed(notInReadme.begin(), notInReadme.end());
        QStringList answeredAfterAll(inReadmeOnly.begin(), inReadmeOnly.end());
        unnamed.sort();
        answeredAfterAll.sort();
        QVERIFY2(unnamed.isEmpty(), qPrintable(u"not named in the README: "_qs + unnamed.join(u", "_qs)));
        QVERIFY2(answeredAfterAll.isEmpty(),
                 qPrintable(u"named in the README, yet answered: "_qs + answeredAfterAll.join(u", "_qs)));
        QVERIFY(unanswered.size() < m_described);
    }
};

QTEST_MAIN(SandboxOperationsTest)
#include "tst_sandbox_operations.moc"
