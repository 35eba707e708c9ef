#pragma once

#include "features/admin/commerce/ai_draft_dialog.h"
#include "features/admin/framework/admin_form_dialog.h"
#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/base_management_page.h"
#include "features/admin/framework/timed_stat_cache.h"

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/product.h"

#include <QColor>
#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace porlu::api {
class AdminProductsApi;
class ProductsApi;
} // namespace porlu::api

namespace porlu::core {
class AppRouter;
class IProductDetailViews;
} // namespace porlu::core

namespace porlu::features::admin {

class AdminStatCard;
class DateRangePickerField;
class DropdownField;
class StatusDropdownField;

// The look of a status chip: icon, background, border and foreground, and the label.
struct StatusConfig {
    QString icon;
    QColor background;
    QColor border;
    QColor foreground;
    QString label;

    static StatusConfig getStatusConfig(const QString &statusCode);
};

// A rounded chip with the status's icon and label.
class ProductStatusChip : public QWidget
{
    Q_OBJECT

public:
    explicit ProductStatusChip(const QString &statusCode, QWidget *parent = nullptr);
    const StatusConfig &config() const { return m_config; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StatusConfig m_config;
};

// The chip and a small edit button that asks for a status change.
class ProductStatusWithEdit : public QWidget
{
    Q_OBJECT

public:
    ProductStatusWithEdit(const api::Product &product, std::function<void(const api::Product &)> onEdit,
                          QWidget *parent = nullptr);
};

// The narrow-window form of a product row: image, title, price, status chip and six facts; no actions.
class ProductCard : public QWidget
{
    Q_OBJECT

public:
    ProductCard(const api::Product &product, QWidget *parent = nullptr);

    // The date as received, "yyyy-MM-dd"; "-" for none.
    static QString formatDate(const std::optional<api::WireDateTime> &value);
};

struct AdminProductPageServices {
    api::AdminProductsApi &adminApi;
    api::ProductsApi &productsApi;
    core::AppRouter &router;
    core::IProductDetailViews *productViews = nullptr;
    IAdminAiDraftGenerator *draftGenerator = nullptr;
    // Local time now unless set; the statistic cards count "today" by it.
    std::function<QDateTime()> clock;
};

// Every product of the marketplace page by page, filtered by creation time, status and category, with the
// edit, status change and deletion of each.
class AdminProductManagementPage : public BaseManagementPage<api::Product>
{
    Q_OBJECT

public:
    enum class StatType {
        newProducts,
        onSaleProducts,
    };

    explicit AdminProductManagementPage(AdminProductPageServices services, QWidget *parent = nullptr,
                                        std::shared_ptr<AdminPageState> state = nullptr);
    ~AdminProductManagementPage() override;

    QString pageTitle() const override;
    QList<QWidget *> statisticsCards(QWidget *parent) override;
    QList<QWidget *> actionButtonBar(QWidget *parent) override;
    QList<QWidget *> queryFormBar(QWidget *parent) override;
    QList<AdminDataTableColumn> columns() override;
    QCoro::Task<> onRefresh() override;
    QStringList statusList() const override;
    QList<api::Product> dataList() const override;
    QList<AdminCell> buildDataRowCells(const api::Product &product) override;
    QWidget *buildCard(const api::Product &product, QWidget *parent) override;
    QWidget *buildActionButtons(const api::Product &product, QWidget *parent) override;

    const QList<api::Product> &products() const { return m_products; }
    std::optional<qint64> calculateStats(StatType type);
    AdminListLoad &listLoad() { return m_load; }

    // The filters as the query bar holds them.
    void setDateRange(const QDateTime &start, const QDateTime &end);
    void setStatusFilter(const QString &status);
    void setCategoryFilter(const QString &category);
    void onSearch();
    void onClear();

    // The row actions, as their buttons start them.
    void showProductDetails(const api::Product &product);
    void showProductFormDialog(const api::Product &product);
    static void showAsListed(QDialog *dialog, const api::Product &product);
    void handleDelete(const api::Product &product);
    void handleStatusChange(const api::Product &product);
    void openAiDraft();
    void openReports();

private:
    QCoro::Task<> loadData(QVariantMap filters);
    QVariantMap currentFilters() const;
    void refreshCards();
    void showFilters();
    void showSnackBar(const QString &message, bool isError = false);
    QString productValue(const QString &field, const api::Product &product) const;
    QCoro::Task<> runDetails(api::Product product);
    QCoro::Task<> runEdit(api::Product product);
    QCoro::Task<> submitEdit(FormStateData entered, api::Product product);
    QCoro::Task<> runDelete(api::Product product);
    QCoro::Task<> runStatusChange(api::Product product);
    QCoro::Task<> updateProductStatus(api::Product product, api::ProductStatusEnum status);
    QCoro::Task<> runAiDraft();

    AdminProductPageServices m_services;
    QList<api::Product> m_products;
    std::optional<QDateTime> m_startDate;
    std::optional<QDateTime> m_endDate;
    std::optional<QString> m_statusFilter;
    std::optional<QString> m_categoryFilter;
    TimedStatCache m_stats;
    FormCheckboxMap m_carrierFlags;
    FormControllerMap m_carrierFees;
    QPointer<AdminStatCard> m_totalCard;
    QPointer<AdminStatCard> m_newCard;
    QPointer<AdminStatCard> m_onSaleCard;
    QPointer<DateRangePickerField> m_dateField;
    QPointer<StatusDropdownField> m_statusField;
    QPointer<DropdownField> m_categoryField;
    AdminListLoad m_load;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::admin
