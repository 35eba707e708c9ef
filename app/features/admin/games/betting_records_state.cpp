/*
 * Loads one server page of bets, choosing the request by whether the form holds a market id.
 * load() copies the form and pager values before it waits, so later edits count only for the next
 * load; on success it updates the rows and the pager, then signals.
 */
#include "features/admin/games/betting_records_state.h"

#include "features/admin/framework/admin_page_state.h"

#include "porlu/api/api/betting_api.h"

#include <QWidget>

#include <algorithm>
#include <climits>

namespace porlu::features::admin {

using api::BetResponse;

BettingRecordsState::BettingRecordsState(const api::BettingApi &api, std::shared_ptr<AdminPageState> pageState,
                                         QWidget *failureTarget, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_pageState(pageState)
    , m_load(failureTarget, std::move(pageState), QString())
{}

BettingRecordsState::~BettingRecordsState() = default;

std::optional<qint64> BettingRecordsState::marketIdOf(const QString &typed)
{
    const QString text = typed.trimmed();
    // The digit test also turns away signs, so "-5" gives none while " 42 " gives 42.
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    bool ok = false;
    // Digits alone can still be too large: "99999999999999999999" does not fit a qint64, leaves ok
    // false and gives none.
    const qint64 id = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

QCoro::Task<> BettingRecordsState::load()
{
    const AdminListLoad::Ticket ticket = m_load.begin();
    // The pager counts from one, the server from zero.
    const qint64 page = std::max(0, m_pageState->currentPage() - 1);
    const qint64 size = m_pageState->pageSize();
    const std::optional<qint64> marketId = m_form.marketId;
    const std::optional<QString> status = m_form.status;
    // The market id wins over the status: with id 7 and "WON" the request is for market 7's bets,
    // and the status is not sent.
    QCoro::Task<std::optional<api::PageBetResponse>> call =
        marketId ? m_api.getMarketBets(*marketId, page, size) : m_api.getMyBets(page, size, status);
    auto reply = co_await m_load.await(std::move(call));
    if (!reply) {
        m_loadError = adminFailureText(m_load.failurePrefix(), reply.failure());
        Q_EMIT loadFailed();
        co_return; // the rows stay
    }
    m_loadError.reset();
    // No body is an empty page.
    m_rows = *reply ? (*reply)->content : QList<BetResponse>();
    const qint64 total = *reply ? (*reply)->totalElements.value_or(0) : 0;
    // Negative totals become 0 and those above INT_MAX are capped, since the pager takes an int.
    m_pageState->updatePagination(std::nullopt, std::nullopt, int(std::clamp<qint64>(total, 0, INT_MAX)));
    Q_EMIT rowsLoaded();
}

void BettingRecordsState::search()
{
    // Must precede load(), which reads the page number.
    m_pageState->updatePagination(AdminPageState::kFirstPage);
    m_load.launch(load(), u"BettingRecordsManagementPage.search"_qs);
}

} // namespace porlu::features::admin

#include "moc_betting_records_state.cpp"
