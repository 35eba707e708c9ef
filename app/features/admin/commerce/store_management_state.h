#pragma once

#include "features/admin/framework/utils/admin_list_load.h"
#include "features/admin/framework/utils/timed_stat_cache.h"

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/admin_store_search_param.h"
#include "porlu/api/model/store_response_dto.h"

#include <QCoroTask>

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace porlu::api {
class AdminStoresApi;
} // namespace porlu::api

namespace porlu::features::admin {

class AdminPageState;

// The query form's values; absent until chosen and after Clear.
struct StoreQueryForm {
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<bool> active;
};

// What the create or edit form sends.
struct StoreFormValues {
    QString name;
    QString description;
    QString address;
    QString phone;
    QString email;
    QString businessHours;
    bool active = true;
};

// How a store action ended: done with its success text, or refused with the failure in words.
struct StoreActionResult {
    bool done = false;
    QString message;
    std::exception_ptr failure;
};

// What the store page knows and does apart from its widgets: the query form, the server page of stores, the
// search it sends, the cards' counts, the load error, and the status, delete, create and edit requests.
class StoreManagementState : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    // A load's failure shows as a toast on `failureTarget` while it is visible (none: no toast).
    StoreManagementState(const api::AdminStoresApi &stores, std::shared_ptr<AdminPageState> pageState,
                         QWidget *failureTarget = nullptr, Clock clock = {}, QObject *parent = nullptr);
    ~StoreManagementState() override;

    // "Active", "Disabled" or "-" for a store without a status.
    static QString statusText(const std::optional<bool> &active);
    // The label of a status in the filter, the status choice and the form.
    static QString statusLabel(bool active);
    static QString ratingText(const std::optional<double> &rating);
    // The form's owner and e-mail rules: the message, or none when the text passes.
    static std::optional<QString> ownerIdError(const QString &text);
    static std::optional<QString> emailError(const QString &text);

    StoreQueryForm &form() { return m_form; }
    const StoreQueryForm &form() const { return m_form; }
    void clearForm() { m_form = StoreQueryForm(); }
    const QList<api::StoreResponseDTO> &rows() const { return m_rows; }
    // Why the last load failed, in words; none after a load that succeeded.
    const std::optional<QString> &loadError() const { return m_loadError; }
    AdminListLoad &listLoad() { return m_load; }

    // The body of the next search: the current page and the form's filters.
    api::AdminStoreSearchParam searchParam() const;
    // Asks for the current page. Only the newest load applies its answer; a failure keeps the rows.
    QCoro::Task<> load();
    // Loads again, unawaited.
    void reload();
    // Back to the first page, then loads.
    void search();

    // The figures of the three cards: all loaded stores, the enabled and the disabled ones; kept for a minute.
    qint64 totalStores();
    qint64 enabledStores();
    qint64 disabledStores();

    // Each reloads the list once done.
    QCoro::Task<StoreActionResult> changeStatus(qint64 storeId, bool active);
    QCoro::Task<StoreActionResult> deleteStore(qint64 storeId);
    QCoro::Task<StoreActionResult> createStore(qint64 ownerUserId, StoreFormValues values);
    QCoro::Task<StoreActionResult> updateStore(qint64 storeId, StoreFormValues values);

Q_SIGNALS:
    // A load applied the server's page: the rows, the total and the counts are new.
    void rowsLoaded();
    // A load failed; loadError() says why.
    void loadFailed();

private:
    void computeStats();
    qint64 statCount(const QString &key);

    const api::AdminStoresApi &m_stores;
    std::shared_ptr<AdminPageState> m_pageState;
    AdminListLoad m_load;
    core::CoroutineScope m_actions;
    QList<api::StoreResponseDTO> m_rows;
    StoreQueryForm m_form;
    std::optional<QString> m_loadError;
    TimedStatCache m_stats;
};

} // namespace porlu::features::admin
