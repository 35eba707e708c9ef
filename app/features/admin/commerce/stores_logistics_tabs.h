/*
 * Declares three admin list pages, one over stores and two over delivery riders, each built on
 * BaseManagementPage with its row type as the template argument. The overrides supply titles,
 * cards, filter bars, columns and rows, while the methods beside them take filter changes and row
 * actions. Each page keeps its loaded rows and date filters in its own fields, and searchParam()
 * is const, so building a query leaves them unchanged. Status changes, removals and forms come in
 * pairs: a public method taking the row by reference and a private coroutine taking it by value.
 */
#pragma once

#include "features/admin/framework/presentation/base_management_page.h"
#include "features/admin/framework/utils/admin_list_load.h"
#include "features/admin/framework/utils/timed_stat_cache.h"

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/app_toast.h"

#include "porlu/api/model/admin_store_search_param.h"
#include "porlu/api/model/deliveryer.h"
#include "porlu/api/model/deliveryer_search_param.h"
#include "porlu/api/model/store_response_dto.h"

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace porlu::api {
// Forward declarations are enough because the service structs below hold only references, which
// spares includers the API headers.
class AdminDeliveryApi;
class AdminStoresApi;
} // namespace porlu::api

namespace porlu::features::admin {

// ---- stores ---------------------------------------------------------------------------------------------

struct AdminStoresServices {
    // A reference, so the struct cannot be default-constructed or reassigned, and every copy names
    // the same API object. That object has to outlive the page.
    api::AdminStoresApi &stores;
};

// Unlike the two rider pages, this one does not override isLoading(), so the base's answer holds
// here.
class StoreManagementPage : public BaseManagementPage<api::StoreResponseDTO>
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    // The clock defaults to an empty std::function, and calling an empty one throws
    // std::bad_function_call. Code that uses m_clock therefore depends on a substitute or a check
    // for the default case.
    StoreManagementPage(AdminStoresServices services, QWidget *parent = nullptr,
                        std::shared_ptr<AdminPageState> state = nullptr, Clock clock = {});
    ~StoreManagementPage() override;

    QString pageTitle() const override;
    QList<QWidget *> statisticsCards(QWidget *parent) override;
    QList<QWidget *> queryFormBar(QWidget *parent) override;
    QStringList statusList() const override;
    QList<AdminDataTableColumn> columns() override;
    QList<api::StoreResponseDTO> dataList() const override;
    QList<AdminCell> buildDataRowCells(const api::StoreResponseDTO &store) override;
    QWidget *buildCard(const api::StoreResponseDTO &store, QWidget *parent) override;
    QWidget *buildActionButtons(const api::StoreResponseDTO &store, QWidget *parent) override;
    QCoro::Task<> onRefresh() override;

    // The body of the next search, from the filters the bar shows.
    api::AdminStoreSearchParam searchParam() const;
    // Hands out the member itself, not a copy. References to single stores inside it end when the
    // list is replaced, so copy a store that must survive a reload.
    const QList<api::StoreResponseDTO> &stores() const { return m_stores; }
    void onSearch();
    void onClear();
    void setDateRange(const QDateTime &start, const QDateTime &end);
    // Three-valued: nullopt means no status is chosen, which is not the same as false for disabled
    // stores.
    void setStatus(std::optional<bool> active);

    // The figures of the three cards: all loaded stores, the enabled and the disabled ones.
    qint64 totalStores();
    qint64 enabledStores();
    qint64 disabledStores();

    // "Active", "Disabled" or "-" for a store without a status.
    static QString statusText(const std::optional<bool> &active);
    // The label of a status in the filter, the status choice and the form.
    static QString statusLabel(bool active);
    static QString ratingText(const std::optional<double> &rating);
    // The form's owner and e-mail rules: the message, or none when the text passes.
    static std::optional<QString> ownerIdError(const QString &text);
    static std::optional<QString> emailError(const QString &text);

    void showStoreDetails(const api::StoreResponseDTO &store);
    void changeStatus(const api::StoreResponseDTO &store);
    void deleteStore(const api::StoreResponseDTO &store);
    // No store: the create form.
    void openStoreForm(const std::optional<api::StoreResponseDTO> &store);
    // Null when no dialog is open, because m_dialog clears itself once the dialog is destroyed.
    QDialog *openDialog() const { return m_dialog; }

private:
    QCoro::Task<> loadData();
    // The store is taken by value so that it lives in the coroutine frame. A reference into
    // m_stores could dangle if the list changed while the coroutine was suspended.
    QCoro::Task<> runStatusChange(api::StoreResponseDTO store);
    QCoro::Task<> runDelete(api::StoreResponseDTO store);
    QCoro::Task<> runForm(std::optional<api::StoreResponseDTO> store);
    void computeStats();
    QWidget *statusCell(const api::StoreResponseDTO &store, const QString &prefix, QWidget *parent);

    AdminStoresServices m_services;
    Clock m_clock;
    AdminListLoad m_load;
    QList<api::StoreResponseDTO> m_stores;
    // An empty optional stands for an end of the range that is not set, so no special date is
    // needed for that.
    std::optional<QDateTime> m_startDate;
    std::optional<QDateTime> m_endDate;
    std::optional<bool> m_status;
    TimedStatCache m_stats;
    // Qt owns the dialog's lifetime through its parent or a delete on close; QPointer turns null
    // at that point instead of dangling.
    QPointer<QDialog> m_dialog;
    // Declared last, so C++ destroys it first, while the lists, filters and services above still
    // exist. Add new fields above it to keep that order.
    core::CoroutineScope m_actions;
};

// ---- delivery riders ------------------------------------------------------------------------------------

struct AdminDeliveryServices {
    // Both rider pages take this struct. The same lifetime rule applies as for the stores: the API
    // object is borrowed, not owned.
    api::AdminDeliveryApi &delivery;
};

// riders() gives the loaded list as it is held. dataList() is a separate method, and
// passesClientFilters() judges riders one by one, so do not assume that the loaded and the shown
// riders are the same.
class DeliveryManagementPage : public BaseManagementPage<api::Deliveryer>
{
    Q_OBJECT

public:
    DeliveryManagementPage(AdminDeliveryServices services, QWidget *parent = nullptr,
                           std::shared_ptr<AdminPageState> state = nullptr);
    ~DeliveryManagementPage() override;

    QString pageTitle() const override;
    QList<QWidget *> statisticsCards(QWidget *parent) override;
    QList<QWidget *> queryFormBar(QWidget *parent) override;
    QStringList statusList() const override;
    QList<AdminDataTableColumn> columns() override;
    QList<api::Deliveryer> dataList() const override;
    bool isLoading() const override { return m_loading; }
    QList<AdminCell> buildDataRowCells(const api::Deliveryer &rider) override;
    QWidget *buildCard(const api::Deliveryer &rider, QWidget *parent) override;
    QWidget *buildActionButtons(const api::Deliveryer &rider, QWidget *parent) override;
    QCoro::Task<> onRefresh() override;

    // The status word of the filter to the search's two flags.
    static std::optional<bool> enabledFromStatus(const QString &status);
    // One status word answers two separate questions. An empty result means the word says nothing
    // about that flag, which differs from false.
    static std::optional<bool> isDeliveringFromStatus(const QString &status);
    // Areas typed at commas of both widths and line breaks: trimmed, empty pieces and repeats dropped.
    static QStringList parseDeliveryAreas(const QString &text);
    static QString formatLocation(const api::Deliveryer &rider);
    static QString formatRiderDate(const api::WireDateTime &value);
    static QString statusWord(bool enabled);
    // The areas offered by the area filter; the first matches every rider.
    static QStringList serviceAreas();

    api::DeliveryerSearchParam searchParam() const;
    const QList<api::Deliveryer> &riders() const { return m_riders; }
    const std::optional<QString> &errorText() const { return m_error; }
    void onSearch();
    void onClear();
    void setServiceArea(const QString &area);
    void setUpdateRange(const QDateTime &start, const QDateTime &end);
    void setWorkingStatus(const QString &status);

    void openRiderForm(const api::Deliveryer &rider);
    void setRiderEnabled(const api::Deliveryer &rider, bool enabled);
    void revokeRider(const api::Deliveryer &rider);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Callers may omit showLoading here and get true, whereas launchFetch() makes them state it.
    QCoro::Task<> fetchDeliveryData(bool showLoading = true);
    // Takes a copy of the rider, as the store coroutines do, so a reload of m_riders cannot pull
    // it away during a suspension.
    QCoro::Task<> runStatus(api::Deliveryer rider, bool enabled);
    QCoro::Task<> runRevoke(api::Deliveryer rider);
    QCoro::Task<> runForm(api::Deliveryer rider);
    void launchFetch(bool showLoading, const QString &context);
    void showErrorView();
    bool passesClientFilters(const api::Deliveryer &rider) const;

    AdminDeliveryServices m_services;
    AdminListLoad m_load;
    QList<api::Deliveryer> m_riders;
    // Starts true, so isLoading() already reports loading before the first fetch has begun.
    bool m_loading = true;
    std::optional<QString> m_error;
    QString m_serviceArea;
    std::optional<QDateTime> m_startTime;
    std::optional<QDateTime> m_endTime;
    // Clears itself if the view is deleted along with its parent, so test it before use.
    QPointer<QWidget> m_errorView;
    // Last for the same reason as in the store page: it is destroyed before the state above it.
    core::CoroutineScope m_actions;
};

// ---- errand service -------------------------------------------------------------------------------------

// The riders again, as the errand service sees them: its own statuses, columns and card.
class DeliveryServiceManagementPage : public BaseManagementPage<api::Deliveryer>
{
    Q_OBJECT

public:
    DeliveryServiceManagementPage(AdminDeliveryServices services, QWidget *parent = nullptr,
                                  std::shared_ptr<AdminPageState> state = nullptr);
    ~DeliveryServiceManagementPage() override;

    QString pageTitle() const override;
    QList<QWidget *> statisticsCards(QWidget *parent) override;
    QList<QWidget *> queryFormBar(QWidget *parent) override;
    QStringList statusList() const override;
    QList<AdminDataTableColumn> columns() override;
    // Returns every loaded rider without a further filter. QList is implicitly shared, so this
    // return by value does not copy the elements.
    QList<api::Deliveryer> dataList() const override { return m_riders; }
    bool isLoading() const override { return m_loading; }
    QList<AdminCell> buildDataRowCells(const api::Deliveryer &rider) override;
    QWidget *buildCard(const api::Deliveryer &rider, QWidget *parent) override;
    QWidget *buildActionButtons(const api::Deliveryer &rider, QWidget *parent) override;
    QCoro::Task<> onRefresh() override;

    // "已停用", "配送中" or "待命".
    static QString riderStatus(const api::Deliveryer &rider);
    // Same signatures as the pair in DeliveryManagementPage, but separate functions, because this
    // page has its own status words. A change to one pair does not reach the other.
    static std::optional<bool> enabledFromStatus(const QString &status);
    static std::optional<bool> isDeliveringFromStatus(const QString &status);
    // The card's location and areas, "Unknown" when missing.
    static QString locationText(const api::Deliveryer &rider);
    static QString areasText(const api::Deliveryer &rider);

    api::DeliveryerSearchParam searchParam() const;
    const QList<api::Deliveryer> &riders() const { return m_riders; }
    void onSearch();
    void onClear();
    void setDateRange(const QDateTime &start, const QDateTime &end);

    void openRiderForm(const api::Deliveryer &rider);
    void setRiderEnabled(const api::Deliveryer &rider, bool enabled);
    void revokeRider(const api::Deliveryer &rider);

private:
    QCoro::Task<> loadData();
    // By value again, so the rider outlives any change to the list it came from.
    QCoro::Task<> runStatus(api::Deliveryer rider, bool enabled);
    QCoro::Task<> runRevoke(api::Deliveryer rider);
    QCoro::Task<> runForm(api::Deliveryer rider);
    void reload();
    void snack(const QString &message, core::ToastKind kind);

    AdminDeliveryServices m_services;
    AdminListLoad m_load;
    QList<api::Deliveryer> m_riders;
    // True from construction, so the page counts as loading until a load has set it otherwise.
    bool m_loading = true;
    std::optional<QDateTime> m_startDate;
    std::optional<QDateTime> m_endDate;
    // Keep this the last field, so that it is destroyed before the riders and filters.
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::admin
