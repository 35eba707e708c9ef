/*
 * Carries out the auto-reply operations as pairs: a public method wraps a lambda in ApiWrapper,
 * and the lambda starts the private coroutine that logs, awaits the endpoint and logs again. Reads
 * use the plain wrapper, while changes add a function that builds the error text. The optional
 * results travel to the caller unopened, so an empty one is not treated as a failure here. The
 * service has to outlive the tasks it returns, as their lambdas hold its pointer.
 */
#include "core/services/auto_reply_service.h"

#include "core/error/unified_403_handler.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api/auto_reply_api.h"
#include "porlu/api/errors.h"

namespace porlu::core {

namespace {

// Builds the message function for a change: the prefix names the operation, and the description of
// the caught failure follows it directly, which is why the prefixes end in a colon and a blank.
std::function<LogText(const std::exception_ptr &)> autoReplyFailure(QString prefix)
{
    return [prefix = std::move(prefix)](const std::exception_ptr &failure) {
        return prefix + api::describeFailureForLog(failure);
    };
}

} // namespace

// Both members are references, so the endpoint object and the logger have to outlive the service.
AutoReplyService::AutoReplyService(api::AutoReplyApi &api)
    : m_api(api)
    , m_logger(LoggerConfig::getLogger(QStringLiteral("AutoReplyService")))
{}

QCoro::Task<std::optional<api::PageAutoReplyConfig>> AutoReplyService::callSearch(std::optional<QString> keyword,
                                                                                  qint64 page)
{
    m_logger.info(u"Searching auto reply configs..."_qs);
    api::AutoReplyConfigSearchRequest request;
    // An absent keyword stays absent in the request, distinct from a keyword that is an empty
    // string.
    request.keyword = std::move(keyword);
    request.page = page;
    // The caller picks the page but not its size, so page numbers always count in steps of
    // kPageSize.
    request.size = kPageSize;
    std::optional<api::PageAutoReplyConfig> result = co_await m_api.searchConfigs(std::move(request));
    // Reached only when the await did not throw; an empty result is logged as a success too. The
    // other calls follow the same pattern.
    m_logger.info(u"Auto reply configs searched successfully"_qs);
    co_return result;
}

// The config is taken by value so that the coroutine frame owns it; a reference could dangle once
// the coroutine suspends.
QCoro::Task<std::optional<api::AutoReplyConfig>> AutoReplyService::callCreate(api::AutoReplyConfig config)
{
    m_logger.info(u"Creating auto reply config..."_qs);
    std::optional<api::AutoReplyConfig> result = co_await m_api.createConfig(std::move(config));
    m_logger.info(u"Auto reply config created successfully"_qs);
    co_return result;
}

QCoro::Task<std::optional<api::AutoReplyConfig>> AutoReplyService::callUpdate(qint64 id, api::AutoReplyConfig config)
{
    m_logger.info(u"Updating auto reply config with id: "_qs + QString::number(id));
    // The id alone names the rule to change; the config is passed on without being read here.
    std::optional<api::AutoReplyConfig> result = co_await m_api.updateReplyConfig(id, std::move(config));
    m_logger.info(u"Auto reply config updated successfully"_qs);
    co_return result;
}

QCoro::Task<std::optional<api::AutoReplyConfig>> AutoReplyService::callToggle(qint64 id, bool enabled)
{
    // The wanted state is given outright, not derived from the current one. For id 7 and false the
    // line ends in "id: 7 to enabled: false".
    m_logger.info(u"Toggling auto reply config with id: "_qs + QString::number(id) + u" to enabled: "_qs
                  + (enabled ? u"true"_qs : u"false"_qs));
    std::optional<api::AutoReplyConfig> result = co_await m_api.toggleConfig(id, enabled);
    m_logger.info(u"Auto reply config toggled successfully"_qs);
    co_return result;
}

QCoro::Task<std::optional<api::AutoReplyDeleteResponse>> AutoReplyService::callDelete(qint64 id)
{
    m_logger.info(u"Deleting auto reply config with id: "_qs + QString::number(id));
    std::optional<api::AutoReplyDeleteResponse> result = co_await m_api.deleteConfig(id);
    m_logger.info(u"Auto reply config deleted successfully"_qs);
    co_return result;
}

QCoro::Task<std::optional<api::AutoReplyStats>> AutoReplyService::callStats()
{
    m_logger.info(u"Getting auto reply stats..."_qs);
    std::optional<api::AutoReplyStats> result = co_await m_api.getStats1();
    m_logger.info(u"Auto reply stats fetched successfully"_qs);
    co_return result;
}

QCoro::Task<std::optional<api::AutoReplyResetStatsResponse>> AutoReplyService::callResetStats()
{
    m_logger.info(u"Resetting auto reply stats..."_qs);
    std::optional<api::AutoReplyResetStatsResponse> result = co_await m_api.resetStats();
    m_logger.info(u"Auto reply stats reset successfully"_qs);
    co_return result;
}

QCoro::Task<std::optional<api::PageAutoReplyConfig>> AutoReplyService::searchConfigs(std::optional<QString> keyword,
                                                                                     qint64 page)
{
    // Keyword and page are copied into the lambda, since the parameters of this plain method end
    // when it returns the task.
    return ApiWrapper::wrap<std::optional<api::PageAutoReplyConfig>>(
        [this, keyword, page] { return callSearch(keyword, page); });
}

QCoro::Task<std::optional<api::AutoReplyConfig>> AutoReplyService::createConfig(api::AutoReplyConfig config)
{
    // The captured config is const inside the lambda, so callCreate receives a copy and the
    // capture stays intact.
    return ApiWrapper::wrapWithCustomError<std::optional<api::AutoReplyConfig>>(
        [this, config] { return callCreate(config); },
        autoReplyFailure(QStringLiteral("Failed to create auto reply config: ")));
}

QCoro::Task<std::optional<api::AutoReplyConfig>> AutoReplyService::updateConfig(qint64 id, api::AutoReplyConfig config)
{
    return ApiWrapper::wrapWithCustomError<std::optional<api::AutoReplyConfig>>(
        [this, id, config] { return callUpdate(id, config); },
        autoReplyFailure(QStringLiteral("Failed to update auto reply config: ")));
}

QCoro::Task<std::optional<api::AutoReplyConfig>> AutoReplyService::toggleConfig(qint64 id, bool enabled)
{
    return ApiWrapper::wrapWithCustomError<std::optional<api::AutoReplyConfig>>(
        [this, id, enabled] { return callToggle(id, enabled); },
        autoReplyFailure(QStringLiteral("Failed to toggle auto reply config: ")));
}

QCoro::Task<std::optional<api::AutoReplyDeleteResponse>> AutoReplyService::deleteConfig(qint64 id)
{
    return ApiWrapper::wrapWithCustomError<std::optional<api::AutoReplyDeleteResponse>>(
        [this, id] { return callDelete(id); },
        autoReplyFailure(QStringLiteral("Failed to delete auto reply config: ")));
}

QCoro::Task<std::optional<api::AutoReplyStats>> AutoReplyService::getStats()
{
    // As a read this takes no message function, so the failure keeps its own form.
    return ApiWrapper::wrap<std::optional<api::AutoReplyStats>>([this] { return callStats(); });
}

QCoro::Task<std::optional<api::AutoReplyResetStatsResponse>> AutoReplyService::resetStats()
{
    // Resetting changes server data, so it is wrapped like the other changes although it takes no
    // arguments and also concerns the statistics.
    return ApiWrapper::wrapWithCustomError<std::optional<api::AutoReplyResetStatsResponse>>(
        [this] { return callResetStats(); }, autoReplyFailure(QStringLiteral("Failed to reset auto reply stats: ")));
}

} // namespace porlu::core
