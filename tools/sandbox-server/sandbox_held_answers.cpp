// A silent server for tests: requests read and left unanswered on a path, or on every path, for a while.
#include "sandbox_marketplace.h"

#include <QRegularExpression>

namespace porlu::sandbox {

void SandboxMarketplace::holdAnswers(const QByteArray &pathPrefix, int forMs)
{
    // One hold at a time: what the one before held is not left waiting on a path nobody holds any more.
    if (m_holdingAnswers)
        answerAgain();
    m_holdingAnswers = true;
    m_heldPrefix = pathPrefix;
    m_holdEnds.start(qMax(1, forMs));
    Q_EMIT logLine(QStringLiteral("holding the answers to %1 for %2 ms")
                       .arg(pathPrefix.isEmpty() ? QStringLiteral("every path") : QString::fromUtf8(pathPrefix))
                       .arg(forMs));
}

void SandboxMarketplace::answerAgain()
{
    // Told even when nothing was held: whoever sent the control waits for its word.
    if (!m_holdingAnswers) {
        Q_EMIT logLine(QStringLiteral("answering again (0 held)"));
        return;
    }
    m_holdingAnswers = false;
    m_holdEnds.stop();
    m_heldPrefix.clear();
    const int held = m_http.heldReplies();
    Q_EMIT logLine(QStringLiteral("answering again (%1 held)").arg(held));
    m_http.releaseHeldReplies();
}

bool SandboxMarketplace::applyControl(const QString &line, QString *error)
{
    const QStringList words = line.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() == 1 && words.first() == u"answer") {
        answerAgain();
        return true;
    }
    bool numberOk = false;
    const int forMs = words.size() == 3 ? words.at(2).toInt(&numberOk) : 0;
    // A path as the server sees it: from the root, without a query.
    static const QRegularExpression path(QStringLiteral("^(\\*|/[A-Za-z0-9._~%/-]*)$"));
    if (words.size() == 3 && words.first() == u"hold" && path.match(words.at(1)).hasMatch() && numberOk && forMs > 0) {
        holdAnswers(words.at(1) == u"*" ? QByteArray() : words.at(1).toUtf8(), forMs);
        return true;
    }
    if (error)
        *error = QStringLiteral("expected \"hold <path prefix, or *> <milliseconds>\" or \"answer\"");
    return false;
}

} // namespace porlu::sandbox
