#pragma once

#include "features/admin/commerce/store_management_state.h"

#include "features/admin/framework/presentation/base_management_page.h"

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/store_response_dto.h"

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace porlu::api {
class AdminStoresApi;
} // namespace porlu::api

namespace porlu::features::admin {

struct AdminStoresServices {
    api::AdminStoresApi &stores;
};

class StoreManagementPage : public BaseManagementPage<api::StoreResponseDTO>
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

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
    api::AdminStoreSearchParam searchParam() const { return m_state.searchParam(); }
    const QList<api::StoreResponseDTO> &stores() const { return m_state.rows(); }
    void onSearch();
    void onClear();
    void setDateRange(const QDateTime &start, const QDateTime &end);
    void setStatus(std::optional<bool> active);

    // The figures of the three cards: all loaded stores, the enabled and the disabled ones.
    qint64 totalStores() { return m_state.totalStores(); }
    qint64 enabledStores() { return m_state.enabledStores(); }
    qint64 disabledStores() { return m_state.disabledStores(); }

    static QString statusText(const std::optional<bool> &active) { return StoreManagementState::statusText(active); }
    static QString statusLabel(bool active) { return StoreManagementState::statusLabel(active); }
    static QString ratingText(const std::optional<double> &rating) { return StoreManagementState::ratingText(rating); }
    static std::optional<QString> ownerIdError(const QString &text) { return StoreManagementState::ownerIdError(text); }
    static std::optional<QString> emailError(const QString &text) { return StoreManagementState::emailError(text); }

    void showStoreDetails(const api::StoreResponseDTO &store);
    void changeStatus(const api::StoreResponseDTO &store);
    void deleteStore(const api::StoreResponseDTO &store);
    // No store: the create form.
    void openStoreForm(const std::optional<api::StoreResponseDTO> &store);
    QDialog *openDialog() const { return m_dialog; }
    StoreManagementState &state() { return m_state; }

private:
    QCoro::Task<> runStatusChange(api::StoreResponseDTO store);
    QCoro::Task<> runDelete(api::StoreResponseDTO store);
    QCoro::Task<> runForm(std::optional<api::StoreResponseDTO> store);
    void tell(const StoreActionResult &result);
    QWidget *statusCell(const api::StoreResponseDTO &store, const QString &prefix, QWidget *parent);

    StoreManagementState m_state;
    QPointer<QDialog> m_dialog;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::admin
