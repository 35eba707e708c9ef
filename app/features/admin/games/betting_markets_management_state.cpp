/*
 * Fetches one server page of markets, derives the card texts from it and sends the close, settle
 * and cancel requests. load() builds its request from the form and the shared pager, then replaces
 * the rows and the total before it signals. A sent action ends in finishAction(), which starts a
 * reload once the call has succeeded. Form and pager must be set before a load starts, because it
 * reads them before its first wait.
 */
#include "features/admin/games/betting_markets_management_state.h"

#include "features/admin/framework/admin_number_text.h"
#include "features/admin/framework/admin_page_state.h"

#include "core/async/attempt.h"
#include "core/utils/decimal_amount.h"

#include "porlu/api/api/betting_markets_api.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QWidget>

#include <algorithm>
#include <climits>

namespace porlu::features::admin {

using api::MarketResponse;
using api::MarketResponseStatusEnum;

// m_pageState takes its copy before m_load moves the pointer away, and the declaration order in
// the class decides this; swapped, m_pageState would be null. The API is held by reference and
// must outlive this object.
BettingMarketsManagementState::BettingMarketsManagementState(const api::BettingMarketsApi &api,
                                                             std::shared_ptr<AdminPageState> pageState,
                                                             QWidget *failureTarget, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_pageState(pageState)
    , m_load(failureTarget, std::move(pageState), QString())
{}

BettingMarketsManagementState::~BettingMarketsManagementState() = default;

std::optional<api::MarketSearchRequestStatusEnum> BettingMarketsManagementState::searchStatus(
    const std::optional<QString> &value)
{
    if (!value)
        return std::nullopt;
    // The page's active markets are the server's open ones.
    if (*value == u"ACTIVE")
        return api::MarketSearchRequestStatusEnum::OPEN;
    // An empty string is still a value and gets here; only an absent one means no status filter.
    return api::MarketSearchRequestStatusEnum::fromWireText(*value);
}

QList<std::pair<qint64, QString>> BettingMarketsManagementState::settleOptions(const MarketResponse &row)
{
    QList<std::pair<qint64, QString>> options;
    for (const api::MarketOptionResponse &option : row.options) {
        if (!option.id)
            continue;
        // Without a description, id 7 reads "Option 7"; an empty description is kept as it is.
        options.append(
            {*option.id, option.description ? *option.description : u"Option "_qs + QString::number(*option.id)});
    }
    return options;
}

api::MarketSearchRequest BettingMarketsManagementState::searchRequest() const
{
    // Page 3 of the pager asks for page 2, and a pager at 0 still asks for page 0.
    api::MarketSearchRequest request;
    // The pager counts from one, the server from zero.
    request.page = std::max(0, m_pageState->currentPage() - 1);
    request.size = m_pageState->pageSize();
    request.keyword = m_form.keyword;
    request.status = searchStatus(m_form.status);
    request.category = m_form.category;
    request.featured = m_form.featured;
    return request;
}

QStringList BettingMarketsManagementState::statisticTexts() const
{
    // The sums cover the shown rows, not the whole search. Pools of 10.5, none and 2.25 with two
    // markets open give "3", "2" and "12.75".
    core::DecimalAmount pool;
    int open = 0;
    for (const MarketResponse &row : m_rows) {
        if (row.totalPool)
            pool += core::DecimalAmount::from(*row.totalPool);
        open += row.status == MarketResponseStatusEnum::OPEN;
    }
    return {QString::number(m_rows.size()), QString::number(open), AdminNumberText::fixed(pool, 2)};
}

QCoro::Task<> BettingMarketsManagementState::load()
{
    const AdminListLoad::Ticket ticket = m_load.begin();
    api::MarketSearchRequest request = searchRequest();
    auto reply = co_await m_load.await(m_api.searchMarkets(std::move(request)));
    if (!reply) {
        m_loadError = adminFailureText(m_load.failurePrefix(), reply.failure());
        Q_EMIT loadFailed();
        co_return; // the rows stay
    }
    m_loadError.reset();
    // No body is an empty page.
    m_rows = *reply ? (*reply)->content : QList<MarketResponse>();
    const qint64 total = *reply ? (*reply)->totalElements.value_or(0) : 0;
    // A missing total counts as 0, and one of 3000000000 is capped at 2147483647 to fit an int.
    // The pager is updated before the signal, so listeners find rows and total in step.
    m_pageState->updatePagination(std::nullopt, std::nullopt, int(std::clamp<qint64>(total, 0, INT_MAX)));
    Q_EMIT rowsLoaded();
}

void BettingMarketsManagementState::search()
{
    // The page is reset first because load() reads it; otherwise a new filter would be asked for
    // at the old page number.
    m_pageState->updatePagination(AdminPageState::kFirstPage);
    m_load.launch(load(), u"BettingMarketsManagementPage.search"_qs);
}

void BettingMarketsManagementState::reload()
{
    m_load.launch(load(), u"BettingMarketsManagementPage.reload"_qs);
}

QCoro::Task<MarketActionResult> BettingMarketsManagementState::finishAction(QCoro::Task<> call, QString doneMessage)
{
    auto outcome = co_await m_actions.guard(core::attempt(std::move(call)));
    if (!outcome) {
        co_return MarketActionResult{.message = adminFailureText(QString(), outcome.failure()),
                                     .failure = outcome.failure()};
    }
    // Not awaited: the result returns without waiting for the new rows, and if this reload fails
    // the action still counts as done.
    reload();
    co_return MarketActionResult{.done = true, .message = std::move(doneMessage)};
}

QCoro::Task<MarketActionResult> BettingMarketsManagementState::close(qint64 marketId)
{
    return finishAction(m_api.closeMarket(marketId), l10n::catalogue().txt6af2747ac2());
}

QCoro::Task<MarketActionResult> BettingMarketsManagementState::settle(qint64 marketId, qint64 winningOptionId)
{
    api::ResolveMarketRequest request;
    request.winningOptionId = winningOptionId;
    return finishAction(m_api.resolveMarket(marketId, std::move(request)), l10n::catalogue().txt78428c54d4());
}

QCoro::Task<MarketActionResult> BettingMarketsManagementState::cancel(qint64 marketId, QString reason)
{
    const QString trimmed = reason.trimmed();
    if (trimmed.isEmpty())
        co_return MarketActionResult{.message = u"請輸入取消原因"_qs};
    // The early co_return makes this a coroutine, so it awaits finishAction() where close() and
    // settle() just return its task.
    co_return co_await finishAction(m_api.cancelMarket(marketId, trimmed), l10n::catalogue().txt88735ed11d());
}

} // namespace porlu::features::admin

#include "moc_betting_markets_management_state.cpp"
