#pragma once

#include "core/async/coroutine_scope.h"
#include "core/async/retry_key.h"
#include "core/ui_kit/page_load.h"

#include "porlu/api/model/order.h"
#include "porlu/api/model/order_item.h"
#include "porlu/api/model/product.h"

#include <QCoroTask>

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace porlu::api {
class MemberOrdersApi;
class ProductsApi;
class ReviewsApi;
} // namespace porlu::api

namespace porlu::core {
class AppRouter;
class AppTextField;
class Logger;
class ProgressSpinner;
} // namespace porlu::core

namespace porlu::features::orders {

struct OrderRatingPageServices {
    api::MemberOrdersApi &orders;
    api::ReviewsApi &reviews;
    api::ProductsApi &products;
};

// The buyer rates one order ("/orders/:id/rating"): one to five stars, an optional comment of at most
// 500 characters and the anonymous choice, below the order's items. A sent review closes the page.
class OrderRatingPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxCommentLength = 500;
    static constexpr int kMaxFormWidth = 600;
    // The load error that stands for an order the server does not have; never shown as such.
    static inline const QString kOrderNotFound = QStringLiteral("order_not_found");

    OrderRatingPage(core::AppRouter &router, OrderRatingPageServices services, QString id, QWidget *parent = nullptr);

    const QString &orderId() const { return m_id; }
    core::LoadState shown() const { return m_load.state(); }
    int rating() const { return m_rating; }
    bool isAnonymous() const { return m_anonymous; }
    bool isSubmitting() const { return m_submitting; }
    bool isLoading() const { return m_loading; }
    const std::optional<QString> &submitError() const { return m_submitError; }
    const std::optional<QString> &loadError() const { return m_loadError; }
    const std::optional<api::Order> &order() const { return m_order; }
    const std::optional<api::Product> &product() const { return m_product; }
    core::AppTextField *commentField() const { return m_comment; }

    // Never fails; ends when its outcome is shown, or when a newer load or the page's end dropped it.
    QCoro::Task<> fetchOrder();
    void submitRating();
    void setRating(int rating);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void renderShown();
    void buildOrderInfo();
    QWidget *buildRatingStars();
    QWidget *buildCommentField();
    QWidget *buildAnonymousToggle();
    QWidget *buildStatePanel();
    void refreshStars();
    void refreshSubmit();
    void showAnonymousInfo();
    QCoro::Task<> fetchProduct(qint64 productId);
    QCoro::Task<> runSubmit();
    // After a review whose answer was lost: the order as the server has it tells whether the review was taken.
    QCoro::Task<> confirmAfterLostAnswer();

    core::AppRouter &m_router;
    OrderRatingPageServices m_services;
    QString m_id;
    core::Logger &m_log;

    int m_rating = 5;
    bool m_anonymous = false;
    bool m_submitting = false;
    std::optional<QString> m_submitError;
    std::optional<api::Order> m_order;
    QList<api::OrderItem> m_orderItems;
    std::optional<api::Product> m_product;
    bool m_loading = true;
    std::optional<QString> m_loadError;
    bool m_started = false;

    // Loading shows the form with a placeholder in its order section.
    core::PageLoad m_load;
    core::CoroutineScope m_actions;
    core::RetryKey m_submitKey; // a send again of a review whose answer was lost is that same review
    QWidget *m_form = nullptr;
    QWidget *m_statePanel = nullptr;
    QWidget *m_orderSection = nullptr;
    QList<QToolButton *> m_stars;
    QLabel *m_starCount = nullptr;
    core::AppTextField *m_comment = nullptr;
    QCheckBox *m_anonymousBox = nullptr;
    QLabel *m_errorBox = nullptr;
    QPushButton *m_submit = nullptr;
    core::ProgressSpinner *m_spinner = nullptr;
};

} // namespace porlu::features::orders
