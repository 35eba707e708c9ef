/*
 * Keeps one random key per action: headersFor reuses it while the action bytes match, and
 * attemptEnded drops it unless the write may have been done.
 */
#include "core/async/retry_key.h"

#include "core/async/failure_words.h"

#include <QUuid>

namespace porlu::core {

api::HeaderMap RetryKey::headersFor(const QByteArray &action)
{
    if (m_key.isEmpty() || action != m_action) {
        m_action = action;
        m_key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    }
    return api::idempotencyKeyHeaders(m_key);
}

void RetryKey::attemptEnded(const std::exception_ptr &failure)
{
    if (failure && writeMayHaveBeenDone(failure))
        return;
    m_action.clear();
    m_key.clear();
}

} // namespace porlu::core
