#pragma once

#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/base_management_page.h"

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/review.h"
#include "porlu/api/model/review_search_param.h"
#include "porlu/api/model/review_statistics_dto.h"

#include <QDateTime>

#include <optional>

class QComboBox;
class QLineEdit;

namespace porlu::api {
class ReviewsApi;
}

namespace porlu::core {
class PageRegistry;
}

namespace porlu::features::admin {

class AdminStatCard;
class AdminTabRegistry;
class DateRangePickerField;
struct QueryDateRangeSettings;

struct ReviewManagementServices {
    const api::ReviewsApi &reviews;
};

// What the filter bar and the query form hold; none until given.
struct ReviewFilters {
    std::optional<qint64> reviewerId;
    std::optional<qint64> reviewedUserId;
    std::optional<qint64> productId;
    std::optional<QString> orderId;
    std::optional<qint64> minRating;
    std::optional<qint64> maxRating;
    std::optional<bool> replied;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
};

// The reviews buyers left on orders: statistics loaded once, a filter bar searched on demand, a review-time
// range, and single deletions after a confirmation. The rows are sorted on the client.
class ReviewManagementPage : public BaseManagementPage<api::Review>
{
    Q_OBJECT

public:
    static constexpr QStringView kDateFormat = u"yyyy-MM-dd HH:mm:ss";

    ReviewManagementPage(ReviewManagementServices services, QWidget *parent = nullptr,
                         std::shared_ptr<AdminPageState> state = nullptr);
    ~ReviewManagementPage() override;

    QString pageTitle() const override;
    QStringList statusList() const override;
    QList<QWidget *> statisticsCards(QWidget *parent) override;
    QList<QWidget *> filterBarItems(QWidget *parent) override;
    QList<QWidget *> queryFormBar(QWidget *parent) override;
    QList<AdminDataTableColumn> columns() override;
    QCoro::Task<> onRefresh() override;

    QList<api::Review> dataList() const override;
    QList<AdminCell> buildDataRowCells(const api::Review &row) override;
    QWidget *buildCard(const api::Review &row, QWidget *parent) override;
    QWidget *buildActionButtons(const api::Review &row, QWidget *parent) override;

    // The search body from the filters as they are now.
    api::ReviewSearchParam searchParam() const;
    // The four cards' texts: total, not replied, average rating, reply rate.
    QStringList statTexts() const;
    const ReviewFilters &filters() const { return m_filters; }
    const QList<api::Review> &rows() const { return m_rows; }

    void onSearch();
    void onClear();
    void onReset();
    void deleteReview(const api::Review &review);

protected:
    void firstLoad() override;

private:
    QueryDateRangeSettings rangeSettings();
    void clearFilters();
    void refreshStatistics();
    QCoro::Task<> loadReviews();
    QCoro::Task<> loadStatistics();
    QCoro::Task<> runDelete(api::Review review);
    QWidget *buildStatusChip(const api::Review &row, QWidget *parent) const;

    ReviewManagementServices m_services;
    AdminListLoad m_load;
    core::CoroutineScope m_actions;
    QList<api::Review> m_rows;
    std::optional<api::ReviewStatisticsDTO> m_statistics;
    qint64 m_total = 0;
    ReviewFilters m_filters;
    QList<QPointer<AdminStatCard>> m_cards;
    QList<QPointer<QLineEdit>> m_fields;
    QPointer<QComboBox> m_repliedBox;
    QPointer<DateRangePickerField> m_rangeField;
};

// The reviews tab and the page of "/admin/reviews".
void registerReviewTabs(std::function<ReviewManagementServices()> services, core::PageRegistry &pages,
                        AdminTabRegistry &tabs);

} // namespace porlu::features::admin
