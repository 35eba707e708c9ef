#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <vector>

namespace porlu::api {

// A failure reported to the global handlers. Nothing in the client builds one today; the registry only
// collects handlers that start-up installs.
struct SdkError {
    int code = 0;
    QString message;
};

class GlobalErrorHandler
{
public:
    using Handler = std::function<QCoro::Task<void>(SdkError)>;

    void addHandler(Handler handler) { m_handlers.push_back(std::move(handler)); }
    const std::vector<Handler> &handlers() const { return m_handlers; }

private:
    std::vector<Handler> m_handlers;
};

GlobalErrorHandler &globalErrorHandler();

} // namespace porlu::api
