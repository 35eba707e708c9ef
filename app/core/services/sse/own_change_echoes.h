#pragma once

#include "porlu/api/json_fwd.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace porlu::core {

// The live events a page's own change brings back. The page reloads once after its change, and that reload
// reads what the events announce; an event it expects is taken here, once, by its type and the id it names
// (its "productId" or "orderId"), instead of reloading the list a second time.
class OwnChangeEchoes
{
public:
    // Before the change is sent: one event of each type naming `id` (an empty id: naming anything) is its echo.
    void expect(const QStringList &types, const QString &id);
    // The change failed or named another id in its answer: none of its echoes is waited for any more.
    void forget(const QString &id);
    // Whether the event is an expected echo; if so it is taken and not expected again.
    bool absorb(const QString &type, const api::Json &payload);
    bool isEmpty() const { return m_expected.isEmpty(); }

    // The id an event names, as text: its "productId" or "orderId"; empty when it names none.
    static QString idOf(const api::Json &payload);

private:
    struct Echo {
        QString type;
        QString id;
    };
    QList<Echo> m_expected;
};

} // namespace porlu::core
