#include "features/admin/commerce/delivery_service_management_state.h"

#include "features/admin/framework/admin_page_state.h"

#include "porlu/api/api/admin_delivery_api.h"
#include "porlu/api/model/page_deliveryer.h"

namespace porlu::features::admin {

namespace {

const QString kErrandStateStandby = u"待命"_qs;
const QString kErrandStateDelivering = u"配送中"_qs;
const QString kErrandStateResting = u"休息中"_qs;
const QString kErrandStateDisabled = u"已停用"_qs;
const QString kErrandStateUnknown = u"Unknown"_qs;

} // namespace

DeliveryServiceManagementState::DeliveryServiceManagementState(api::AdminDeliveryApi &delivery,
                                                               std::shared_ptr<AdminPageState> pageState,
                                                               QWidget *dialogContext, QObject *parent)
    : RiderListState(
        delivery, std::move(pageState), u"加載配送員數據失敗: "_qs, dialogContext,
        {.taskName = u"DeliveryServiceManagementPage"_qs,
         .statusFailed = u"更新配送員狀態失敗: "_qs,
         .enabledDone = u"配送員已啟用"_qs,
         .disabledDone = u"配送員已停用"_qs,
         .revokeTitle = u"確認撤銷配送員身份"_qs,
         .revokeQuestion = u"的配送員身份嗎？"_qs,
         .revokeFailed = u"撤銷配送員身份失敗: "_qs,
         .revokeDone = u"配送員身份已撤銷"_qs,
         .formTitle = u"編輯配送員"_qs,
         .enabledWord = u"啟用"_qs,
         .disabledWord = u"停用"_qs,
         .updateDone = u"配送員已更新"_qs},
        [this] { reload(); }, parent)
{}

DeliveryServiceManagementState::~DeliveryServiceManagementState() = default;

QStringList DeliveryServiceManagementState::statusList()
{
    return {AdminPageState::allStatuses(), kErrandStateStandby, kErrandStateDelivering, kErrandStateResting,
            kErrandStateDisabled};
}

QString DeliveryServiceManagementState::riderStatus(const api::Deliveryer &rider)
{
    if (!rider.enabled)
        return kErrandStateDisabled;
    if (rider.deliveringOrderId && !rider.deliveringOrderId->isEmpty())
        return kErrandStateDelivering;
    return kErrandStateStandby;
}

std::optional<bool> DeliveryServiceManagementState::enabledFromStatus(const QString &status)
{
    if (status == AdminPageState::allStatuses())
        return std::nullopt;
    return status != kErrandStateDisabled;
}

std::optional<bool> DeliveryServiceManagementState::isDeliveringFromStatus(const QString &status)
{
    if (status == AdminPageState::allStatuses() || status == kErrandStateDisabled)
        return std::nullopt;
    return status == kErrandStateDelivering;
}

QString DeliveryServiceManagementState::locationText(const api::Deliveryer &rider)
{
    if (!rider.latitude || !rider.longitude)
        return kErrandStateUnknown;
    return QString::number(*rider.latitude, 'f', 6) + u", "_qs + QString::number(*rider.longitude, 'f', 6);
}

QString DeliveryServiceManagementState::areasText(const api::Deliveryer &rider)
{
    const QString areas = riderAreasText(rider);
    return areas.isEmpty() ? kErrandStateUnknown : areas;
}

void DeliveryServiceManagementState::clearForm()
{
    m_form = ErrandQueryForm();
    m_pageState->updateSelectedStatus(AdminPageState::allStatuses());
}

api::DeliveryerSearchParam DeliveryServiceManagementState::searchParam() const
{
    api::DeliveryerSearchParam param;
    param.enabled = enabledFromStatus(m_pageState->selectedStatus());
    param.isDelivering = isDeliveringFromStatus(m_pageState->selectedStatus());
    if (m_form.startDate)
        param.startDate = api::WireDateTime::fromQDateTime(*m_form.startDate);
    if (m_form.endDate)
        param.endDate = api::WireDateTime::fromQDateTime(*m_form.endDate);
    return param;
}

QCoro::Task<> DeliveryServiceManagementState::load()
{
    const AdminListLoad::Ticket ticket = m_load.begin();
    m_loading = true;
    Q_EMIT loadStarted();
    const qint64 page = m_pageState->currentPage();
    const qint64 size = m_pageState->pageSize();
    auto reply = co_await m_load.awaitQuietly(m_delivery.searchDeliveryers(searchParam(), page, size));
    m_loading = false;
    if (!reply) {
        m_loadError = adminFailureText(m_load.failurePrefix(), reply.failure());
        Q_EMIT loadFailed();
        co_return;
    }
    m_loadError.reset();
    m_rows = reply->has_value() ? (*reply)->content : QList<api::Deliveryer>();
    const qint64 total = reply->has_value() ? (*reply)->totalElements.value_or(0) : 0;
    m_pageState->updatePagination(std::nullopt, std::nullopt, int(total));
    Q_EMIT rowsLoaded();
}

void DeliveryServiceManagementState::reload()
{
    m_load.launch(load(), u"DeliveryServiceManagementPage.load"_qs);
}

void DeliveryServiceManagementState::search()
{
    m_pageState->updatePagination(1);
    reload();
}

} // namespace porlu::features::admin

#include "moc_delivery_service_management_state.cpp"
