/*
 * Loads the whole list of exchange-rate ranges, keeps it for the page and turns single rates and
 * statuses into text. reload() launches load(), which stores either the rows or a failure text and
 * then emits the matching signal. The page state is shared with the load helper and is given the
 * row count after a successful load.
 */
#include "features/admin/finance/admin_exchange_rate_range_state.h"

#include "features/admin/framework/admin_number_text.h"
#include "features/admin/framework/admin_page_state.h"

#include "core/data/repositories/admin_exchange_rate_range_repository.h"

namespace porlu::features::admin {

// pageState is copied into m_pageState before it is moved into m_load. Members are initialised in
// declaration order, so m_pageState must stay declared ahead of m_load.
AdminExchangeRateRangeState::AdminExchangeRateRangeState(core::AdminExchangeRateRangeRepository &repository,
                                                         std::shared_ptr<AdminPageState> pageState, QObject *parent)
    : QObject(parent)
    , m_repository(repository)
    , m_pageState(pageState)
    , m_load(nullptr, std::move(pageState), QString())
{}

AdminExchangeRateRangeState::~AdminExchangeRateRangeState() = default;

QString AdminExchangeRateRangeState::rateText(const std::optional<api::Number> &rate)
{
    if (!rate)
        return u"-"_qs;
    return AdminNumberText::fixed(*rate, 6);
}

QString AdminExchangeRateRangeState::statusText(const std::optional<api::ExchangeRateRangeStatusEnum> &status)
{
    using S = api::ExchangeRateRangeStatusEnum;
    // A missing status is switched on as the unknown value, so both end in the default text.
    switch (status ? status->value() : S::unknown_default_open_api) {
    case S::ACTIVE: return u"啟用"_qs;
    case S::PENDING: return u"待審核"_qs;
    case S::APPROVED: return u"已批准"_qs;
    case S::REJECTED: return u"已拒絕"_qs;
    default: return u"未知"_qs;
    }
}

QCoro::Task<> AdminExchangeRateRangeState::load()
{
    const AdminListLoad::Ticket ticket = m_load.begin();
    auto reply = co_await m_load.awaitQuietly(m_repository.getAllRanges());
    if (!reply) {
        // Set before the signal, so that a slot can read loadError(). m_rows is not touched on
        // this path.
        m_loadError = adminFailureText(u"加載匯率範圍失敗: "_qs, reply.failure());
        Q_EMIT loadFailed();
        co_return;
    }
    m_loadError.reset();
    m_rows = *reply;
    m_pageState->updatePagination(std::nullopt, std::nullopt, int(m_rows.size()));
    Q_EMIT rowsLoaded();
}

void AdminExchangeRateRangeState::reload()
{
    m_load.launch(load(), u"AdminExchangeRateRangePage.refresh"_qs);
}

} // namespace porlu::features::admin

#include "moc_admin_exchange_rate_range_state.cpp"
