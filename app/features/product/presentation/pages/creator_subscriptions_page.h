#pragma once

#include "porlu/api/model/creator_subscription_response.h"

#include "core/ui_kit/page_load.h"

#include <QCoroTask>

#include <QList>
#include <QWidget>

#include <optional>

class QProgressBar;
class QToolButton;
class QVBoxLayout;

namespace porlu::api {
class CreatorSubscriptionControllerApi;
}
namespace porlu::core {
class AppRouter;
class Logger;
class RefreshIndicator;
} // namespace porlu::core

namespace porlu::features::product {

struct CreatorSubscriptionsPageServices {
    api::CreatorSubscriptionControllerApi &subscriptions;
};

// "/creator-subscriptions": the signed-in buyer's creator subscriptions, one card each with the product,
// whether it is active, its status, renewals, paid amount and validity, and a way to the product. It
// reloads from the app bar, by a pull and from the error panel; of overlapping loads only the newest counts.
class CreatorSubscriptionsPage : public QWidget
{
    Q_OBJECT

public:
    CreatorSubscriptionsPage(core::AppRouter &router, CreatorSubscriptionsPageServices services,
                             QWidget *parent = nullptr);

    bool isLoading() const { return m_loading; }
    const std::optional<QString> &errorText() const { return m_error; }
    const QList<api::CreatorSubscriptionResponse> &subscriptions() const { return m_subscriptions; }
    // Loading, the cards (content), empty or error; of overlapping loads only the newest applies.
    const core::PageLoad &load() const { return m_load; }

    QToolButton *refreshButton() const { return m_refreshButton; }
    core::RefreshIndicator *refreshIndicator() const { return m_refresh; }
    QWidget *content() const { return m_content; }

    QCoro::Task<> loadSubscriptions();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void render();
    QWidget *buildStatePanel(const QString &objectName, const QString &icon, const QString &title,
                             const QString &message, std::optional<QColor> iconColor, QList<QWidget *> actions);

    core::AppRouter &m_router;
    CreatorSubscriptionsPageServices m_services;
    core::Logger &m_log;

    bool m_loading = true;
    std::optional<QString> m_error;
    QList<api::CreatorSubscriptionResponse> m_subscriptions;
    core::PageLoad m_load;

    QWidget *m_bar = nullptr;
    QToolButton *m_refreshButton = nullptr;
    core::RefreshIndicator *m_refresh = nullptr;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_content = nullptr;
};

} // namespace porlu::features::product
