/*
 * Declares an asynchronous service whose public methods each have a private counterpart that does
 * the actual request. The public half adds the error handling, so code outside the class cannot
 * reach the bare request.
 */
#pragma once

#include "porlu/api/model/auto_reply_config.h"
#include "porlu/api/model/auto_reply_delete_response.h"
#include "porlu/api/model/auto_reply_reset_stats_response.h"
#include "porlu/api/model/auto_reply_stats.h"
#include "porlu/api/model/page_auto_reply_config.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace porlu::api {
class AutoReplyApi;
}

namespace porlu::core {

class Logger;

// The operations console's auto-reply rules. Reads re-raise the endpoint's failure after the
// authorization funnel has seen it; changes raise a plain exception whose message names the operation.
class AutoReplyService
{
public:
    // Rows requested per page; a caller that works out page counts should use this constant, for
    // example 45 rules fill three pages.
    static constexpr qint64 kPageSize = 20;

    // The endpoint class outlives the service.
    explicit AutoReplyService(api::AutoReplyApi &api);

    // An absent keyword is passed on as absent, and the page number goes to the endpoint
    // unchecked.
    QCoro::Task<std::optional<api::PageAutoReplyConfig>> searchConfigs(std::optional<QString> keyword, qint64 page);
    QCoro::Task<std::optional<api::AutoReplyConfig>> createConfig(api::AutoReplyConfig config);
    QCoro::Task<std::optional<api::AutoReplyConfig>> updateConfig(qint64 id, api::AutoReplyConfig config);
    // Takes the state to set, so the caller has to know which one it wants.
    QCoro::Task<std::optional<api::AutoReplyConfig>> toggleConfig(qint64 id, bool enabled);
    QCoro::Task<std::optional<api::AutoReplyDeleteResponse>> deleteConfig(qint64 id);
    QCoro::Task<std::optional<api::AutoReplyStats>> getStats();
    QCoro::Task<std::optional<api::AutoReplyResetStatsResponse>> resetStats();

private:
    // These run without the wrapper: a failure leaves them as the endpoint raised it, after the
    // starting log line but before the success line.
    QCoro::Task<std::optional<api::PageAutoReplyConfig>> callSearch(std::optional<QString> keyword, qint64 page);
    QCoro::Task<std::optional<api::AutoReplyConfig>> callCreate(api::AutoReplyConfig config);
    QCoro::Task<std::optional<api::AutoReplyConfig>> callUpdate(qint64 id, api::AutoReplyConfig config);
    QCoro::Task<std::optional<api::AutoReplyConfig>> callToggle(qint64 id, bool enabled);
    QCoro::Task<std::optional<api::AutoReplyDeleteResponse>> callDelete(qint64 id);
    QCoro::Task<std::optional<api::AutoReplyStats>> callStats();
    QCoro::Task<std::optional<api::AutoReplyResetStatsResponse>> callResetStats();

    // Held by reference and not owned.
    api::AutoReplyApi &m_api;
    Logger &m_logger;
};

} // namespace porlu::core
