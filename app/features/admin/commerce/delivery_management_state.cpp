/*
 * Turns the page's filters into a rider search, keeps the returned page of riders and derives the
 * visible rows and card figures from it. Filtering happens in two stages: the status goes to the
 * server through searchParam(), while area and update time are applied afterwards by shownRows().
 * search() and reload() both end in load(), which stores its result before emitting a signal, so
 * listeners can read the state at once. Page number, page size and selected status live in the
 * shared page state, not here.
 */
#include "features/admin/commerce/delivery_management_state.h"

#include "features/admin/framework/admin_page_state.h"

#include "porlu/api/api/admin_delivery_api.h"
#include "porlu/api/model/page_deliveryer.h"

#include <QRegularExpression>

namespace porlu::features::admin {

namespace {

// These words are both the filter's options and the keys compared in the two flag functions below,
// so the choices and the comparisons have to keep using the same constants.
const QString kRiderStateTakingOrders = u"接單中"_qs;
const QString kRiderStateResting = u"休息中"_qs;
const QString kRiderStateDisabled = u"已停用"_qs;

} // namespace

DeliveryManagementState::DeliveryManagementState(api::AdminDeliveryApi &delivery,
                                                 std::shared_ptr<AdminPageState> pageState, QWidget *dialogContext,
                                                 QObject *parent)
    : RiderListState(
        delivery, std::move(pageState), u"獲取數據時發生錯誤: "_qs, dialogContext,
        {.taskName = u"DeliveryManagementPage"_qs,
         .statusFailed = u"更新跑腿狀態失敗: "_qs,
         .enabledDone = u"跑腿已啟用"_qs,
         .disabledDone = u"跑腿已停用"_qs,
         .revokeTitle = u"確認撤銷跑腿身份"_qs,
         .revokeQuestion = u"的跑腿身份嗎？"_qs,
         .revokeFailed = u"撤銷跑腿身份失敗: "_qs,
         .revokeDone = u"跑腿身份已撤銷"_qs,
         .formTitle = u"編輯跑腿"_qs,
         .enabledWord = statusWord(true),
         .disabledWord = statusWord(false),
         .updateDone = u"跑腿已更新"_qs},
        [this] { reload(false, u"DeliveryManagementPage.reload"_qs); }, parent)
    , m_form{.serviceArea = serviceAreas().first()}
{}

DeliveryManagementState::~DeliveryManagementState() = default;

QStringList DeliveryManagementState::statusList()
{
    return {AdminPageState::allStatuses(), kRiderStateTakingOrders, kRiderStateResting, kRiderStateDisabled};
}

QStringList DeliveryManagementState::serviceAreas()
{
    return {AdminPageState::allStatuses(), u"台北市"_qs, u"新北市"_qs, u"桃園市"_qs, u"台中市"_qs, u"高雄市"_qs};
}

// Together with isDeliveringFromStatus this maps 接單中 to true and true, 休息中 to true and unset, 已停用
// to false and unset. Any other word, the all entry included, leaves both unset.
std::optional<bool> DeliveryManagementState::enabledFromStatus(const QString &status)
{
    if (status == kRiderStateDisabled)
        return false;
    if (status == kRiderStateTakingOrders || status == kRiderStateResting)
        return true;
    return std::nullopt;
}

std::optional<bool> DeliveryManagementState::isDeliveringFromStatus(const QString &status)
{
    if (status == kRiderStateTakingOrders)
        return true;
    return std::nullopt;
}

// "台北市, 新北市，台北市" splits into three pieces and gives 台北市 and 新北市: trimming removes the space before
// the repeat check, and the first occurrence fixes the order.
QStringList DeliveryManagementState::parseDeliveryAreas(const QString &text)
{
    static const QRegularExpression separators(u"[,，\\n]"_qs);
    QStringList areas;
    for (const QString &piece : text.split(separators)) {
        const QString area = piece.trimmed();
        if (!area.isEmpty() && !areas.contains(area))
            areas.append(area);
    }
    return areas;
}

// Both coordinates are needed; one alone counts as not provided. Six decimals are written even
// when they are zeros, so 25.5 becomes 25.500000.
QString DeliveryManagementState::formatLocation(const api::Deliveryer &rider)
{
    if (!rider.latitude || !rider.longitude)
        return u"未提供"_qs;
    return QString::number(*rider.latitude, 'f', 6) + u", "_qs + QString::number(*rider.longitude, 'f', 6);
}

QString DeliveryManagementState::formatRiderDate(const api::WireDateTime &value)
{
    // As sent, without turning it into local time.
    const QDateTime time = value.toQDateTime();
    if (!time.isValid())
        return u"-"_qs;
    return time.toString(u"yyyy-MM-dd HH:mm"_qs);
}

QString DeliveryManagementState::statusWord(bool enabled)
{
    return enabled ? u"啟用"_qs : u"停用"_qs;
}

// Resets the filters without loading and without touching the page number; call search()
// afterwards to fetch matching rows.
void DeliveryManagementState::clearForm()
{
    m_form = RiderQueryForm{.serviceArea = serviceAreas().first()};
    m_pageState->updateSelectedStatus(AdminPageState::allStatuses());
}

api::DeliveryerSearchParam DeliveryManagementState::searchParam() const
{
    api::DeliveryerSearchParam param;
    param.enabled = enabledFromStatus(m_pageState->selectedStatus());
    param.isDelivering = isDeliveringFromStatus(m_pageState->selectedStatus());
    return param;
}

QCoro::Task<> DeliveryManagementState::load(bool showLoading)
{
    const AdminListLoad::Ticket ticket = m_load.begin();
    if (showLoading) {
        m_loading = true;
        m_loadError.reset();
        Q_EMIT loadStarted();
    }
    // Page, size and status are read before the wait, so filter changes made while the request
    // runs do not alter it.
    const qint64 page = m_pageState->currentPage();
    const qint64 size = m_pageState->pageSize();
    auto reply = co_await m_load.awaitQuietly(m_delivery.searchDeliveryers(searchParam(), page, size));
    m_loading = false;
    if (!reply) {
        m_loadError = adminFailureText(m_load.failurePrefix(), reply.failure());
        Q_EMIT loadFailed();
        co_return;
    }
    // A successful reply may still hold no page; that counts as an empty list with a total of 0,
    // not as a failure.
    m_rows = reply->has_value() ? (*reply)->content : QList<api::Deliveryer>();
    const qint64 total = reply->has_value() ? (*reply)->totalElements.value_or(0) : 0;
    // The total is the server's count and ignores the area and time filters: 3 visible riders out
    // of 20 loaded do not shrink the pagination. It is updated before rowsLoaded so that listeners
    // see rows and total from the same answer.
    m_pageState->updatePagination(std::nullopt, std::nullopt, int(total));
    m_loadError.reset();
    Q_EMIT rowsLoaded();
}

void DeliveryManagementState::reload(bool showLoading, const QString &context)
{
    m_load.launch(load(showLoading), context);
}

void DeliveryManagementState::search()
{
    // Must come before the reload, since load() takes the current page from the page state.
    m_pageState->updatePagination(1);
    reload(true, u"DeliveryManagementPage.search"_qs);
}

// The first service area means no area filter. Both time bounds are inclusive, and a rider without
// a valid update time fails as soon as either bound is set but passes when neither is.
bool DeliveryManagementState::passesClientFilters(const api::Deliveryer &rider) const
{
    // The search cannot carry the area or the update time: both narrow the loaded page.
    if (m_form.serviceArea != serviceAreas().first() && !rider.deliveryAreas.contains(m_form.serviceArea))
        return false;
    const QDateTime updated = rider.updatedAt.toQDateTime();
    if (m_form.startTime && (!updated.isValid() || updated < *m_form.startTime))
        return false;
    if (m_form.endTime && (!updated.isValid() || updated > *m_form.endTime))
        return false;
    return true;
}

QList<api::Deliveryer> DeliveryManagementState::shownRows() const
{
    QList<api::Deliveryer> shown;
    for (const api::Deliveryer &rider : m_rows) {
        if (passesClientFilters(rider))
            shown.append(rider);
    }
    return shown;
}

// Counts the loaded page, not the server's total or the filtered rows. The figures overlap: an
// enabled rider with an order and both coordinates adds one to active, delivering and online
// alike. An empty order id does not count as delivering.
RiderStatValues DeliveryManagementState::statValues() const
{
    RiderStatValues values{.total = m_rows.size()};
    for (const api::Deliveryer &rider : std::as_const(m_rows)) {
        if (rider.enabled)
            ++values.active;
        if (rider.deliveringOrderId && !rider.deliveringOrderId->isEmpty())
            ++values.delivering;
        if (rider.latitude && rider.longitude)
            ++values.online;
    }
    return values;
}

} // namespace porlu::features::admin

#include "moc_delivery_management_state.cpp"
