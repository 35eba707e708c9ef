#include "features/admin/commerce/store_management_state.h"

#include "features/admin/framework/admin_number_text.h"
#include "features/admin/framework/admin_page_state.h"

#include "core/async/attempt.h"

#include "porlu/api/api/admin_stores_api.h"
#include "porlu/api/model/admin_store_create_param.h"
#include "porlu/api/model/admin_store_update_param.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QPointer>

namespace porlu::features::admin {

using namespace core;

namespace {

const QString kStoreStateTotalKey = u"total"_qs;
const QString kStoreStateEnabledKey = u"enabled"_qs;
const QString kStoreStateDisabledKey = u"disabled"_qs;

} // namespace

StoreManagementState::StoreManagementState(const api::AdminStoresApi &stores, std::shared_ptr<AdminPageState> pageState,
                                           QWidget *failureTarget, Clock clock, QObject *parent)
    : QObject(parent)
    , m_stores(stores)
    , m_pageState(pageState)
    , m_load(failureTarget, std::move(pageState), u"加載商店列表失敗: "_qs)
    , m_stats(std::move(clock))
{}

StoreManagementState::~StoreManagementState() = default;

QString StoreManagementState::statusLabel(bool active)
{
    const auto &l = l10n::catalogue();
    return active ? l.enabled() : l.disabled();
}

QString StoreManagementState::statusText(const std::optional<bool> &active)
{
    if (!active)
        return u"-"_qs;
    const auto &l = l10n::catalogue();
    return *active ? l.userStatusActive() : l.disabled();
}

QString StoreManagementState::ratingText(const std::optional<double> &rating)
{
    return rating ? AdminNumberText::fixed(api::Number(*rating), 1) : u"0.0"_qs;
}

std::optional<QString> StoreManagementState::ownerIdError(const QString &text)
{
    const std::optional<qint64> id = readAdminInteger(text);
    if (!id || *id < 1)
        return u"請輸入有效用戶ID"_qs;
    return std::nullopt;
}

std::optional<QString> StoreManagementState::emailError(const QString &text)
{
    if (text.isEmpty() || !text.contains(u'@'))
        return u"Enter a valid email address"_qs;
    return std::nullopt;
}

api::AdminStoreSearchParam StoreManagementState::searchParam() const
{
    api::AdminStoreSearchParam param;
    param.page = m_pageState->currentPage();
    param.size = m_pageState->pageSize();
    if (m_form.startDate)
        param.startDate = api::WireDateTime::fromQDateTime(*m_form.startDate);
    if (m_form.endDate)
        param.endDate = api::WireDateTime::fromQDateTime(*m_form.endDate);
    param.isActive = m_form.active;
    return param;
}

QCoro::Task<> StoreManagementState::load()
{
    const AdminListLoad::Ticket ticket = m_load.begin();
    auto reply = co_await m_load.await(m_stores.searchStores1(searchParam()));
    if (!reply) {
        m_loadError = adminFailureText(m_load.failurePrefix(), reply.failure());
        Q_EMIT loadFailed();
        co_return;
    }
    m_loadError.reset();
    m_rows = reply->has_value() ? (*reply)->content : QList<api::StoreResponseDTO>();
    m_stats.clear();
    // An answer without a total keeps the one shown.
    if (reply->has_value() && (*reply)->totalElements)
        m_pageState->updatePagination(std::nullopt, std::nullopt, int(*(*reply)->totalElements));
    Q_EMIT rowsLoaded();
}

void StoreManagementState::reload()
{
    m_load.launch(load(), u"StoreManagementPage.reload"_qs);
}

void StoreManagementState::search()
{
    m_pageState->updatePagination(1);
    m_load.launch(load(), u"StoreManagementPage.search"_qs);
}

void StoreManagementState::computeStats()
{
    qint64 enabled = 0;
    qint64 disabled = 0;
    for (const api::StoreResponseDTO &store : std::as_const(m_rows)) {
        if (store.isActive == true)
            ++enabled;
        else if (store.isActive == false)
            ++disabled;
    }
    m_stats.store({{kStoreStateTotalKey, qint64(m_rows.size())},
                   {kStoreStateEnabledKey, enabled},
                   {kStoreStateDisabledKey, disabled}});
}

qint64 StoreManagementState::statCount(const QString &key)
{
    if (!m_stats.isFresh())
        computeStats();
    return m_stats.count(key).value_or(0);
}

qint64 StoreManagementState::totalStores()
{
    return statCount(kStoreStateTotalKey);
}

qint64 StoreManagementState::enabledStores()
{
    return statCount(kStoreStateEnabledKey);
}

qint64 StoreManagementState::disabledStores()
{
    return statCount(kStoreStateDisabledKey);
}

QCoro::Task<StoreActionResult> StoreManagementState::changeStatus(qint64 storeId, bool active)
{
    QCoro::Task<std::optional<api::StoreResponseDTO>> call =
        active ? m_stores.enableStore(storeId) : m_stores.disableStore(storeId);
    auto outcome = co_await m_actions.guard(attempt(std::move(call)));
    if (!outcome) {
        co_return StoreActionResult{.message = adminFailureText(u"更新商店狀態失敗: "_qs, outcome.failure()),
                                    .failure = outcome.failure()};
    }
    reload();
    co_return StoreActionResult{.done = true, .message = u"商店狀態已更新為: "_qs + statusText(active)};
}

QCoro::Task<StoreActionResult> StoreManagementState::deleteStore(qint64 storeId)
{
    auto outcome = co_await m_actions.guard(attempt(m_stores.deleteStore(storeId)));
    if (!outcome) {
        co_return StoreActionResult{.message = adminFailureText(u"刪除商店失敗: "_qs, outcome.failure()),
                                    .failure = outcome.failure()};
    }
    reload();
    co_return StoreActionResult{.done = true, .message = u"商店已刪除"_qs};
}

QCoro::Task<StoreActionResult> StoreManagementState::createStore(qint64 ownerUserId, StoreFormValues values)
{
    api::AdminStoreCreateParam param;
    param.ownerUserId = ownerUserId;
    param.store.name = values.name;
    param.store.description = values.description;
    param.store.address = values.address;
    param.store.phone = values.phone;
    param.store.email = values.email;
    param.store.businessHours = values.businessHours;
    param.isActive = values.active;
    auto outcome = co_await m_actions.guard(attempt(m_stores.createStoreByAdmin(std::move(param))));
    if (!outcome) {
        co_return StoreActionResult{.message = adminFailureText(u"新增商店失敗: "_qs, outcome.failure()),
                                    .failure = outcome.failure()};
    }
    reload();
    co_return StoreActionResult{.done = true, .message = u"商店已新增"_qs};
}

QCoro::Task<StoreActionResult> StoreManagementState::updateStore(qint64 storeId, StoreFormValues values)
{
    api::AdminStoreUpdateParam param;
    param.name = values.name;
    param.description = values.description;
    param.address = values.address;
    param.phone = values.phone;
    param.email = values.email;
    param.businessHours = values.businessHours;
    param.isActive = values.active;
    auto outcome = co_await m_actions.guard(attempt(m_stores.updateStoreByAdmin(storeId, std::move(param))));
    if (!outcome) {
        co_return StoreActionResult{.message = adminFailureText(u"更新商店失敗: "_qs, outcome.failure()),
                                    .failure = outcome.failure()};
    }
    reload();
    co_return StoreActionResult{.done = true, .message = u"商店更新成功"_qs};
}

} // namespace porlu::features::admin

#include "moc_store_management_state.cpp"
