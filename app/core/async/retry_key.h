#pragma once

#include "porlu/api/api_client.h"

#include <QByteArray>
#include <QString>

#include <exception>

namespace porlu::core {

// The Idempotency-Key of one user action across the attempts the user asks for. An attempt that got no answer may
// have been carried out; the next attempt at the same action carries its key, so a server that keeps keys answers
// it with the first answer instead of doing it twice. Once an answer came (or the action changed), the next attempt
// is a new action with a key of its own.
class RetryKey
{
public:
    // The headers of an attempt at the action `action` names (its request body, or what else tells it apart).
    api::HeaderMap headersFor(const QByteArray &action);
    // How the attempt ended: null for an answer that carried it out; a failure keeps the key only when no
    // answer came to a request that left (a refusal is an answer: a server keeps it under the key too).
    void attemptEnded(const std::exception_ptr &failure);
    bool pending() const { return !m_key.isEmpty(); }

private:
    QByteArray m_action;
    QString m_key;
};

} // namespace porlu::core
