#pragma once

#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/base_management_page.h"
#include "features/admin/framework/timed_stat_cache.h"

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/pickup_store.h"
#include "porlu/api/model/pickup_store_search_param.h"
#include "porlu/api/model/pickup_store_sync_check_response.h"
#include "porlu/api/model/pickup_store_sync_response.h"

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QDialog;

namespace porlu::api {
class PickupStoresApi;
} // namespace porlu::api

namespace porlu::core {
class KitClock;
class KitTimer;
} // namespace porlu::core

namespace porlu::features::admin {

struct AdminPickupStoresServices {
    api::PickupStoresApi &pickupStores;
    // Where the delayed reload after a started synchronisation takes its time from; none: the event loop's.
    core::KitClock *clock = nullptr;
};

// The convenience-store pickup points of the server's directory: filters by chain, code, keyword, city and
// district, one store's details, the comparison with the chain's source and the 7-ELEVEN synchronisation.
class PickupStoreManagementPage : public BaseManagementPage<api::PickupStore>
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;
    // The directory search counts its pages from 1, as the console's pager does.
    static constexpr qint64 kSearchFirstPage = 1;
    static constexpr int kSyncReloadDelayMs = 2000;
    static inline const QString kSevenEleven = u"SEVEN_ELEVEN"_qs;

    // `clock` dates the kept store count; none: the system's.
    PickupStoreManagementPage(AdminPickupStoresServices services, QWidget *parent = nullptr,
                              std::shared_ptr<AdminPageState> state = nullptr, Clock clock = {});
    ~PickupStoreManagementPage() override;

    QString pageTitle() const override;
    QList<QWidget *> statisticsCards(QWidget *parent) override;
    QList<QWidget *> queryFormBar(QWidget *parent) override;
    QList<AdminDataTableColumn> columns() override;
    QList<api::PickupStore> dataList() const override;
    bool isLoading() const override { return m_listLoading || m_actionsLoading > 0; }
    QList<AdminCell> buildDataRowCells(const api::PickupStore &store) override;
    QWidget *buildCard(const api::PickupStore &store, QWidget *parent) override;
    QWidget *buildActionButtons(const api::PickupStore &store, QWidget *parent) override;
    QCoro::Task<> onRefresh() override;

    // "7-ELEVEN", "全家便利商店", "萊爾富", "OK超商", else the wire value.
    static QString chainLabel(const QString &storeType);
    static QString chainLabel(const api::PickupStore &store);
    // "啟用" or "停用".
    static QString statusLabel(bool active);
    // The chains of the type filter, in menu order.
    static QStringList chains();
    // The result text of an all-stores synchronisation; none without an answer is "Sync task started".
    static QString syncResultText(const std::optional<api::PickupStoreSyncResponse> &response);
    // "yyyy-MM-dd HH:mm" in the zone the record came in.
    static QString storeDateText(const api::WireDateTime &value);

    // The body of the next search, from the filters and the pager.
    api::PickupStoreSearchParam searchParam() const;
    const QList<api::PickupStore> &stores() const { return m_stores; }
    const std::optional<QString> &storeType() const { return m_storeType; }
    const std::optional<QString> &city() const { return m_city; }
    void setStoreType(const std::optional<QString> &type);
    void setStoreCode(const QString &text);
    void setKeyword(const QString &text);
    void setCity(const QString &text);
    void setDistrict(const QString &text);
    void onSearch();
    void onClear();

    qint64 storeCount();
    void showStoreDetails(const api::PickupStore &store);
    void syncStores();
    void checkSync();
    QDialog *openDialog() const { return m_dialog; }
    bool isReloadPending() const;

private:
    QCoro::Task<> loadData(bool showLoading);
    QCoro::Task<> runSync();
    QCoro::Task<> runCheck();
    void launchLoad(bool showLoading, const QString &context);
    void showSyncStatus(const api::PickupStoreSyncCheckResponse &check);
    void followLoading();
    // Rebuilds the bar when a field appears or goes, keeping the typing in the named field.
    void rebuildKeepingFocus(const QString &fieldName);

    AdminPickupStoresServices m_services;
    Clock m_clock;
    AdminListLoad m_load;
    QList<api::PickupStore> m_stores;
    std::optional<QString> m_storeType = kSevenEleven;
    std::optional<QString> m_storeCode;
    std::optional<QString> m_keyword;
    std::optional<QString> m_city;
    std::optional<QString> m_district;
    TimedStatCache m_stats;
    bool m_listLoading = false;
    int m_actionsLoading = 0;
    core::KitTimer *m_reloadTimer;
    QPointer<QDialog> m_dialog;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::admin
