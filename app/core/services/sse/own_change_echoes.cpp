/*
 * Keeps a short, oldest-first list of the events a page's own change is expected to bring back,
 * and takes out one entry for each event that matches it.
 */
#include "core/services/sse/own_change_echoes.h"

#include "porlu/api/json.h"

namespace porlu::core {

namespace {

// A server that never sends the echoes must not leave the page deaf to its later events.
constexpr qsizetype kMaxExpected = 16;

// Integer and text ids compare alike: 42 and "42" both give "42". Other values give an empty text,
// which counts as no id.
QString idText(const api::Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_number_integer())
        return QString::number(value.get<qint64>());
    return QString();
}

} // namespace

void OwnChangeEchoes::expect(const QStringList &types, const QString &id)
{
    for (const QString &type : types)
        m_expected.append(Echo{type, id});
    // The oldest go first: with 16 waiting, expecting two more types drops the first two.
    while (m_expected.size() > kMaxExpected)
        m_expected.removeFirst();
}

void OwnChangeEchoes::forget(const QString &id)
{
    m_expected.removeIf([&id](const Echo &echo) { return echo.id == id; });
}

bool OwnChangeEchoes::absorb(const QString &type, const api::Json &payload)
{
    const QString id = idOf(payload);
    for (qsizetype at = 0; at < m_expected.size(); ++at) {
        const Echo &echo = m_expected.at(at);
        if (echo.type == type && (echo.id.isEmpty() || echo.id == id)) {
            // One entry is spent per event, so a second identical event is absorbed only if it was
            // expected twice.
            m_expected.removeAt(at);
            return true;
        }
    }
    return false;
}

QString OwnChangeEchoes::idOf(const api::Json &payload)
{
    if (!payload.is_object())
        return QString();
    // "productId" wins when both are present; "orderId" is read if it is missing or unusable.
    for (const char *key : {"productId", "orderId"}) {
        const auto found = payload.find(key);
        if (found != payload.end()) {
            const QString text = idText(*found);
            if (!text.isEmpty())
                return text;
        }
    }
    return QString();
}

} // namespace porlu::core
