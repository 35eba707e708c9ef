/*
 * Loads one server page of the USDT ledger at a time and derives the visible slot rows from it.
 * Member and page number go into the request, whereas type and dates are applied locally, so
 * changing those refilters the kept rows at once. Both paths end in applyLocalFilters, which
 * recomputes the shown rows and emits changed.
 */
#include "features/admin/games/slot_bet_records_state.h"

#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/admin_number_text.h"

#include "core/async/attempt.h"
#include "core/utils/decimal_amount.h"

#include "porlu/api/api/default_api.h"
#include "porlu/api/model/page_transaction.h"

#include <algorithm>

namespace porlu::features::admin {

// Keeps a reference to the API, which must therefore outlive this object.
SlotBetRecordsState::SlotBetRecordsState(const api::DefaultApi &wallet, QObject *parent)
    : QObject(parent)
    , m_wallet(wallet)
{}

SlotBetRecordsState::~SlotBetRecordsState() = default;

QList<api::Transaction> SlotBetRecordsState::filterSlotRows(const QList<api::Transaction> &rows, const QString &type,
                                                            const std::optional<QDateTime> &start,
                                                            const std::optional<QDateTime> &end)
{
    QList<api::Transaction> kept;
    for (const api::Transaction &row : rows) {
        const QString wire = row.type.wireText();
        if (wire != kSlotBet && wire != kSlotWin)
            continue;
        if (type != kAllTypes && wire != type)
            continue;
        // Both bounds are inclusive, and a row without a time passes any date filter.
        if (row.createdAt) {
            const qint64 at = row.createdAt->millisecondsSinceEpoch();
            if ((start && at < start->toMSecsSinceEpoch()) || (end && at > end->toMSecsSinceEpoch()))
                continue;
        }
        kept.append(row);
    }
    // Newest first; a row without a time counts as the start of the epoch.
    const auto when = [](const api::Transaction &row) {
        return row.createdAt ? row.createdAt->millisecondsSinceEpoch() : qint64(0);
    };
    // The stable sort leaves rows with equal times in the order the server sent them.
    std::stable_sort(kept.begin(), kept.end(),
                     [&when](const api::Transaction &a, const api::Transaction &b) { return when(a) > when(b); });
    return kept;
}

// Rounds to a whole number and keeps that text if nothing was lost. An amount of 12.00 gives "12",
// while 12.5 differs from its rounded value and gives "12.50". A value that is not finite skips
// the comparison.
QString SlotBetRecordsState::amountText(const api::Number &amount)
{
    const QString whole = AdminNumberText::fixed(amount, 0);
    const core::DecimalAmount value = core::DecimalAmount::from(amount);
    if (!value.isFinite())
        return whole;
    const std::optional<core::DecimalAmount> rounded = core::DecimalAmount::parse(whole);
    return rounded && *rounded == value ? whole : AdminNumberText::fixed(amount, 2);
}

QString SlotBetRecordsState::timeText(const std::optional<api::WireDateTime> &value)
{
    if (!value)
        return u"-"_qs;
    return value->toQDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_qs);
}

QString SlotBetRecordsState::remarkOf(const api::Transaction &row)
{
    if (row.remark && !row.remark->isEmpty())
        return *row.remark;
    if (row.description && !row.description->isEmpty())
        return *row.description;
    return QString();
}

void SlotBetRecordsState::setTypeFilter(const QString &type)
{
    m_typeFilter = type;
    applyLocalFilters();
}

void SlotBetRecordsState::setStartDay(QDate day)
{
    m_start = QDateTime(day, QTime(0, 0));
    applyLocalFilters();
}

void SlotBetRecordsState::setEndDay(QDate day)
{
    m_end = QDateTime(day, QTime(23, 59, 59));
    applyLocalFilters();
}

api::TransactionSearchParam SlotBetRecordsState::searchParam() const
{
    api::TransactionSearchParam param;
    param.page = m_page;
    param.size = kPageSize;
    param.userId = readAdminInteger(m_memberText);
    param.token = u"USDT"_qs;
    return param;
}

// Raises the loading flag and clears the old error before the request, so listeners can show
// progress at once.
QCoro::Task<> SlotBetRecordsState::load()
{
    m_load.restart();
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    api::TransactionSearchParam param = searchParam();
    auto reply = co_await m_load.guard(core::attempt(m_wallet.getTransactionListByAdmin(std::move(param))));
    if (reply) {
        // A successful reply without a body counts as an empty page with a total of 0.
        m_rows = reply->has_value() ? (*reply)->content : QList<api::Transaction>();
        m_total = reply->has_value() ? (*reply)->totalElements.value_or(0) : 0;
    } else {
        m_error = adminFailureText(u"載入 Slot 投注記錄失敗: "_qs, reply.failure());
    }
    // Lowered before the filters run, because their changed signal makes listeners read the flag
    // and the paging checks.
    m_loading = false;
    applyLocalFilters();
}

void SlotBetRecordsState::reload()
{
    m_load.launch(load(), u"SlotBetRecordsPage.load"_qs);
}

void SlotBetRecordsState::search()
{
    // A new search starts over, since the old page number may lie past the end of the new result.
    m_page = kFirstPage;
    reload();
}

void SlotBetRecordsState::reset()
{
    m_memberText.clear();
    m_start.reset();
    m_end.reset();
    m_typeFilter = kAllTypes;
    m_page = kFirstPage;
    reload();
}

void SlotBetRecordsState::previousPage()
{
    if (!hasPreviousPage())
        return;
    --m_page;
    reload();
}

// With a total of 45 and 20 rows a page, pages 1 and 2 can advance (20 and 40 are below 45) and
// page 3 cannot.
void SlotBetRecordsState::nextPage()
{
    if (!hasNextPage())
        return;
    ++m_page;
    reload();
}

void SlotBetRecordsState::applyLocalFilters()
{
    m_shown = filterSlotRows(m_rows, m_typeFilter, m_start, m_end);
    Q_EMIT changed();
}

} // namespace porlu::features::admin

#include "moc_slot_bet_records_state.cpp"
