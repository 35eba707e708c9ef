#pragma once

#include "features/seller/presentation/order_detail/seller_order_detail_actions.h"

#include "core/async/coroutine_scope.h"
#include "core/services/sse/global_event_bus.h"
#include "core/ui_kit/page_load.h"

#include "porlu/api/model/order.h"
#include "porlu/api/model/order_query_result.h"

#include <QCoroTask>

#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;

namespace porlu::api {
class MemberDisputesApi;
class MemberOrdersApi;
} // namespace porlu::api

namespace porlu::core {
class AppRouter;
class FileUploadService;
class IImageFilePicker;
class IUrlLauncher;
class Logger;
class SseService;
} // namespace porlu::core

namespace porlu::features::seller {

class SellerOrderActionCard;

struct SellerOrderDetailPageServices {
    api::MemberOrdersApi &orders;
    api::MemberDisputesApi &disputes;
    core::FileUploadService &uploads;
    core::IUrlLauncher &launcher;
    core::IImageFilePicker *picker = nullptr; // none: the desktop file dialog
    core::SseService *events = nullptr;       // none: no live reloads
};

// The placeholder cards of the detail while it loads.
class SellerOrderDetailSkeleton : public QWidget
{
    Q_OBJECT

public:
    explicit SellerOrderDetailSkeleton(QWidget *parent = nullptr);
};

// One placeholder card: a title bar, then text lines or a picture beside two lines.
class SellerSkeletonCard : public QWidget
{
    Q_OBJECT

public:
    SellerSkeletonCard(int lineCount, bool showItemRow, QWidget *parent = nullptr);
    int lineCount() const { return m_lineCount; }
    bool showsItemRow() const { return m_showItemRow; }

private:
    int m_lineCount;
    bool m_showItemRow;
};

// The page's two groups of cards: side by side, three parts to two and 16 apart, from 820 of width;
// narrower, the first above the second. Each group is as tall as its cards.
class SellerOrderDetailGroups : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSideBySideFrom = 820;
    static constexpr int kGap = 16;

    SellerOrderDetailGroups(QWidget *left, QWidget *right, QWidget *parent = nullptr);

    static bool sideBySideAt(int width) { return width >= kSideBySideFrom; }
    bool isSideBySide() const { return sideBySideAt(width()); }
    QWidget *left() const { return m_left; }
    QWidget *right() const { return m_right; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QWidget *m_left;
    QWidget *m_right;
};

// One of the seller's orders ("/seller/orders/:orderId"): its status and next step, the products, the
// delivery, the dispute, the order number and note, the buyer and the money, and the actions the server
// allows. It loads on opening, on a pull, after each of its actions and on every live order event; only the
// newest of overlapping loads is shown, and the skeleton stays until it has come. Back returns to the orders
// tab of the seller workspace.
class SellerOrderDetailPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxContentWidth = 980;

    SellerOrderDetailPage(core::AppRouter &router, SellerOrderDetailPageServices services, QString orderId,
                          QWidget *parent = nullptr);
    ~SellerOrderDetailPage() override;

    // The live events the page reloads on, in the order it subscribes to them.
    static const QStringList &eventTypes();

    const QString &orderId() const { return m_orderId; }
    core::LoadState shown() const { return m_load.state(); }
    const core::PageLoad &pageLoad() const { return m_load; }
    // A load or an action holds the page in its skeleton.
    bool isLoading() const { return m_loadRunning || m_actionRunning; }
    const std::optional<QString> &errorText() const { return m_error; }
    const std::optional<api::OrderQueryResult> &orderResult() const { return m_orderResult; }
    const std::optional<api::Order> &order() const { return m_order; }
    QLabel *titleLabel() const { return m_title; }
    // Null while the page shows no such card.
    SellerOrderActionCard *actionCard() const { return m_actionCard; }
    QWidget *contentColumn() const { return m_column; }
    bool groupsSideBySide() const;

    // Never fails; ends when its outcome is shown, or when a newer load or the page's end dropped it.
    QCoro::Task<> loadOrderDetails();
    void reload();
    // A fresh set of the page's operations.
    SellerOrderDetailActions actions();

private:
    void subscribeToOrderEvents();
    void setActionRunning(bool running);
    void render();
    QWidget *buildContent();
    QWidget *buildDisputeInfoCard();
    void launchAction(QCoro::Task<> task, const QString &context);

    core::AppRouter &m_router;
    SellerOrderDetailPageServices m_services;
    QString m_orderId;
    core::Logger &m_log;
    bool m_loadRunning = false;
    bool m_actionRunning = false;
    bool m_closing = false;
    std::optional<QString> m_error;
    std::optional<api::OrderQueryResult> m_orderResult;
    std::optional<api::Order> m_order;
    std::vector<core::EventSubscription> m_subscriptions;

    QLabel *m_title = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_column = nullptr;
    SellerOrderDetailGroups *m_groups = nullptr;
    SellerOrderActionCard *m_actionCard = nullptr;
    core::PageLoad m_load;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::seller
