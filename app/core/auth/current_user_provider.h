#pragma once

#include "porlu/api/log_text.h"

#include "core/async/coroutine_scope.h"
#include "porlu/api/model/user_info.h"

#include <QCoroTask>

#include <QObject>
#include <QString>

#include <optional>

namespace porlu::core {

class IAuthService;

// The signed-in user's record as an observable asynchronous value: loading, then the record (or
// nothing), or an error. Computed by IAuthService.getProfile; an authorization failure goes to the
// 403 funnel without its message and gives nothing. A recomputation keeps the last outcome readable
// (value, error, hasSettled) until the new one arrives. The sign-out forgets it, so the next user's
// first page computes it afresh instead of showing the previous user's record.
class CurrentUserProvider : public QObject
{
    Q_OBJECT

public:
    enum class Status {
        Loading,
        Data,
        Error
    };

    explicit CurrentUserProvider(IAuthService &auth, QObject *parent = nullptr);

    Status status() const { return m_status; }
    const std::optional<api::UserInfo> &value() const { return m_value; }
    // The last load's failure, for the log.
    const LogText &error() const { return m_error; }
    // Whether a computation ended since the value was created or forgotten; until then nothing is known.
    bool hasSettled() const { return m_settled; }
    // The last computation that ended failed (its text is error()).
    bool hasFailed() const { return m_settled && m_failed; }
    bool isComputing() const { return m_computing; }

    // Computes the value again; the latest refresh wins: an earlier one still running ends with Cancelled.
    QCoro::Task<> refresh();
    // Starts the first computation unless one ran or runs since the value was last forgotten.
    void watch();
    // Computes again in the background (the watchers hear `changed`).
    void invalidate();
    // The same for a change announced by the server: while a computation runs, every such call made
    // meanwhile ends in one more computation after it, so a flood of them and the pages that hear them
    // share one read.
    void invalidateCoalesced();
    // Drops what is known; a computation still running keeps no record it reads for the one before.
    void forget();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> compute(bool fromServer);

    IAuthService &m_auth;
    Status m_status = Status::Loading;
    std::optional<api::UserInfo> m_value;
    LogText m_error;
    bool m_settled = false;
    bool m_failed = false;
    bool m_computing = false;
    bool m_started = false;
    bool m_readAgain = false;
    quint64 m_epoch = 0; // moves on at every forget
    CoroutineScope m_load;
};

} // namespace porlu::core
