#pragma once

#include "features/seller/presentation/rating/seller_rating_stats.h"

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/page_load.h"

#include "porlu/api/model/review.h"

#include <QCoroTask>

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QStackedWidget;

namespace porlu::api {
class ReviewsApi;
}

namespace porlu::core {
class LazyListView;
class Logger;
} // namespace porlu::core

namespace porlu::features::seller {

class SellerReplyDialog;

struct SellerRatingPageServices {
    api::ReviewsApi &reviews;
};

// "/seller/rating", the seller's reviews: one search of the first hundred, their statistics, seven local
// filter chips and the review cards, built as they scroll into view. A review without a seller reply can be
// answered; the answer goes out for that one review and the list loads again.
class SellerRatingPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr qint64 kPageSize = 100;

    SellerRatingPage(SellerRatingPageServices services, std::function<void()> onBack, QWidget *parent = nullptr);

    bool isLoading() const { return m_loading; }
    const std::optional<QString> &error() const { return m_error; }
    const QList<api::Review> &allReviews() const { return m_allReviews; }
    const QList<api::Review> &shownReviews() const { return m_shownReviews; }
    const QString &selectedFilter() const { return m_selectedFilter; }
    const QList<RatingFilterOption> &filterOptions() const { return m_filterOptions; }
    const RatingStats &stats() const { return m_stats; }
    // loading (skeleton), error, or content (statistics, chips and the list, whatever it holds).
    const core::PageLoad &load() const { return m_load; }
    core::LazyListView *list() const { return m_list; }

    QCoro::Task<> loadReviews();
    void filterReviews(const QString &value);
    SellerReplyDialog *showReplyDialog(const api::Review &review);
    QCoro::Task<> replyToReview(qint64 reviewId, QString text);

private:
    void initializeFilterOptions();
    void startLoad();
    void render();
    QWidget *buildRow(int row);
    QWidget *buildFilterRow();
    QWidget *buildEmptyList();
    QWidget *buildFailure();

    SellerRatingPageServices m_services;
    core::Logger &m_logger;
    bool m_loading = false;
    std::optional<QString> m_error;
    QList<api::Review> m_allReviews;
    QList<api::Review> m_shownReviews;
    QString m_selectedFilter = QStringLiteral("all");
    QList<RatingFilterOption> m_filterOptions;
    RatingStats m_stats;

    QStackedWidget *m_body = nullptr;
    QPointer<QWidget> m_stateView; // the skeleton or the failure view
    core::LazyListView *m_list = nullptr;
    core::PageLoad m_load;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::seller
