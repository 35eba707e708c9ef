#pragma once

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
// 403 funnel without its message and gives nothing.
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
    const QString &error() const { return m_error; }

    // Computes the value again; the latest refresh wins: an earlier one still running ends with Cancelled.
    QCoro::Task<> refresh();

Q_SIGNALS:
    void changed();

private:
    IAuthService &m_auth;
    Status m_status = Status::Loading;
    std::optional<api::UserInfo> m_value;
    QString m_error;
    CoroutineScope m_load;
};

} // namespace porlu::core
