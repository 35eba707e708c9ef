/*
 * Loads the buyer's creator subscriptions and shows them as cards, or shows a progress bar, an
 * empty panel or an error panel instead. The constructor builds the lasting frame (refresh button,
 * scroll area, pull indicator) and starts the first load; the app bar follows on the first show.
 * Each load changes m_loading, m_error and m_subscriptions and then calls render(), which throws
 * the old content away and builds it anew from those three. Code that changes one of them must
 * call render() itself, as nothing watches them.
 */
#include "features/product/presentation/pages/creator_subscriptions_page.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/utils/logger_config.h"
#include "features/product/presentation/pages/creator_subscriptions/creator_subscription_card.h"

#include "porlu/api/api/creator_subscription_controller_api.h"

#include "localizations_scope.h"

#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::product {

// The router and the subscriptions API are held by reference, so the page relies on both outliving
// its direct use of them.
CreatorSubscriptionsPage::CreatorSubscriptionsPage(core::AppRouter &router, CreatorSubscriptionsPageServices services,
                                                   QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_services(services)
    , m_log(core::LoggerConfig::getLogger(u"CreatorSubscriptionsPage"_qs))
{
    const auto &l = l10n::catalogue();
    setObjectName(u"creatorSubscriptionsPage"_qs);
    // A child widget does not paint its palette's Window colour by itself; without this the
    // background colour set below would not show.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, core::ThemeHelper::getBackgroundColor(this));
    setPalette(palette);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Made here although the app bar that holds it comes later, because render() uses it without a
    // null check and already runs in this constructor.
    m_refreshButton = new QToolButton(this);
    m_refreshButton->setObjectName(u"creatorSubscriptionsRefreshButton"_qs);
    m_refreshButton->setAutoRaise(true);
    m_refreshButton->setIcon(core::kitIcon(u"refresh"_qs, core::kitScheme(this).onSurface, 24));
    m_refreshButton->setIconSize(QSize(24, 24));
    m_refreshButton->setToolTip(core::plainToolTip(l.refresh()));
    m_refreshButton->setAccessibleName(l.refresh());
    connect(m_refreshButton, &QToolButton::clicked, this,
            [this] { m_load.launch(loadSubscriptions(), u"CreatorSubscriptionsPage.loadSubscriptions"_qs); });

    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"creatorSubscriptionsScroll"_qs);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *inner = new QWidget;
    inner->setObjectName(u"creatorSubscriptionsList"_qs);
    m_column = new QVBoxLayout(inner);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(0);
    // The stretch stays last and takes the spare height, which keeps short content at the top.
    // render() inserts above it.
    m_column->addStretch(1);
    scroll->setWidget(inner);
    // A pull receives the load's task itself, while the button hands the same kind of task to
    // m_load.
    m_refresh = new core::RefreshIndicator(
        scroll, [this] { return loadSubscriptions(); }, this, 2.5);
    outer->addWidget(m_refresh, 1);

    // m_loading starts out true, so this first pass already shows the progress bar.
    render();
    m_load.launch(loadSubscriptions(), u"CreatorSubscriptionsPage.loadSubscriptions"_qs);
}

void CreatorSubscriptionsPage::showEvent(QShowEvent *event)
{
    // Show events come again whenever the page is shown anew, so the check on m_bar keeps a second
    // bar from being inserted.
    QWidget::showEvent(event);
    // The page is on the router's stack only once it shows, so the back button is decided here.
    if (m_bar)
        return;
    // The back handler is stored in the bar and may be called late; the QPointer turns null if the
    // router is destroyed. canPop is fixed for the bar here but asked again at the press, since
    // the stack may have changed.
    QPointer<core::AppRouter> routerRef(&m_router);
    core::AppBarOptions bar;
    bar.titles = l10n::catalogue().creatorSubscriptionsTitle();
    bar.actions = {m_refreshButton};
    bar.canPop = m_router.canPop();
    bar.onBack = [routerRef] {
        if (routerRef && routerRef->canPop())
            routerRef->pop();
    };
    m_bar = core::AppBarBase::build(this, std::move(bar));
    // The cast relies on the constructor having installed a QVBoxLayout. Index 0 puts the bar
    // above the scroll area.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, m_bar);
}

// Clears the old error and renders before waiting, so a reload replaces the cards or the error
// panel with the progress bar at once. A failure leaves m_subscriptions as it was, but render()
// tests m_error first, so the old cards stay hidden until a load succeeds.
QCoro::Task<> CreatorSubscriptionsPage::loadSubscriptions()
{
    m_load.begin();
    m_loading = true;
    m_error.reset();
    render();
    api::CreatorSubscriptionControllerApi *api = &m_services.subscriptions;
    // A pull while a load ran: only the newest load writes its result and ends the progress bar.
    auto answer = co_await m_load.guard(core::attempt(api->listMine1()));
    m_loading = false;
    if (!answer) {
        m_log.warning(u"Failed to load creator subscriptions"_qs, answer.describeForLog());
        m_error = l10n::catalogue().creatorSubscriptionsLoadFailed();
        render();
        // The panel stays on the page, and the toast adds a notice for a user who has scrolled or
        // looked elsewhere.
        core::AppToast::error(this, *m_error);
        co_return;
    }
    // A successful answer without a body counts as an empty list and leads to the empty panel, not
    // to an error.
    m_subscriptions = answer->value_or(QList<api::CreatorSubscriptionResponse>());
    render();
}

// The card is returned without a parent; the caller must add it to a layout, which then gives it
// one.
QWidget *CreatorSubscriptionsPage::buildStatePanel(const QString &objectName, const QString &icon, const QString &title,
                                                   const QString &message, std::optional<QColor> iconColor,
                                                   QList<QWidget *> actions)
{
    auto *panel = new core::FrontstageStatePanel(icon, title, message, iconColor, nullptr, std::move(actions));
    auto *card = new core::FrontstageCard(panel);
    card->setObjectName(objectName);
    card->setPadding(QMargins(20, 20, 20, 20));
    return card;
}

// The order of the branches is the priority: loading hides an error, and an error hides the list.
void CreatorSubscriptionsPage::render()
{
    const auto &l = l10n::catalogue();
    m_refreshButton->setEnabled(!m_loading);
    if (m_content) {
        // The retry button lives inside this content and its click reaches render() before the
        // handler returns. Deleting at once would destroy the button during its own signal, so the
        // content is hidden now and deleted from the event loop.
        m_content->hide();
        m_content->deleteLater();
        m_content = nullptr;
    }
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    core::LoadState shown = core::LoadState::content;
    if (m_loading) {
        shown = core::LoadState::loading;
        content->setObjectName(u"creatorSubscriptionsLoading"_qs);
        auto *bar = new QProgressBar(content);
        bar->setObjectName(u"creatorSubscriptionsProgress"_qs);
        // Equal limits of 0 make Qt show a busy bar without a percentage, as the length of the
        // load is unknown.
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setFixedHeight(4);
        column->addWidget(bar);
    } else if (m_error) {
        shown = core::LoadState::error;
        content->setObjectName(u"creatorSubscriptionsError"_qs);
        QPushButton *retry = core::makeTextButton(l.retry(), content, u"refresh"_qs);
        retry->setObjectName(u"creatorSubscriptionsRetryButton"_qs);
        retry->setIconSize(QSize(18, 18));
        connect(retry, &QPushButton::clicked, this,
                [this] { m_load.launch(loadSubscriptions(), u"CreatorSubscriptionsPage.loadSubscriptions"_qs); });
        column->addWidget(buildStatePanel(
            u"creatorSubscriptionsErrorStatePanel"_qs, u"error_outline"_qs, l.creatorSubscriptionsLoadFailed(),
            l.creatorSubscriptionsLoadFailedDescription(), core::kitScheme(this).error, {retry}));
    } else if (m_subscriptions.isEmpty()) {
        shown = core::LoadState::empty;
        content->setObjectName(u"creatorSubscriptionsEmpty"_qs);
        column->addWidget(buildStatePanel(u"creatorSubscriptionsEmptyStatePanel"_qs, u"workspace_premium_outlined"_qs,
                                          l.creatorSubscriptionsEmpty(), l.creatorSubscriptionsEmptyDescription(),
                                          std::nullopt, {}));
    } else {
        content->setObjectName(u"creatorSubscriptionsCards"_qs);
        // Each card's handler holds this weak pointer, so a click after the router is gone does
        // nothing.
        QPointer<core::AppRouter> routerRef(&m_router);
        for (const api::CreatorSubscriptionResponse &subscription : m_subscriptions) {
            column->addWidget(new CreatorSubscriptionCard(subscription, [routerRef](qint64 productId) {
                if (routerRef)
                    core::openRoute(*routerRef, core::UserProductDetailRoute(productId),
                                    u"CreatorSubscriptionsPage.viewProduct"_qs);
            }));
            column->addSpacing(16);
        }
    }
    m_content = content;
    // Index 0 keeps the content above the stretch added in the constructor.
    m_column->insertWidget(0, content);
    m_load.show(shown);
}

} // namespace porlu::features::product

#include "moc_creator_subscriptions_page.cpp"
