/*
 * Shows the storefront home a seller has published, or a "not published" view with a reload
 * button. The constructor starts the request at once; loadHome() stores either the answer or an
 * error text, and render() picks the view from m_loading, m_error and m_home. Non-blank HTML goes
 * to the platform renderer, while a failure, a missing answer and blank HTML all end in the same
 * view.
 */
#include "features/store/presentation/public_storefront_home_page.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/data/repositories/storefront_home_repository.h"
#include "core/error/unified_403_handler.h"
#include "core/router/app_router.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/utils/logger_config.h"
#include "features/store/presentation/widgets/storefront_home_platform_renderer.h"

#include "localizations_scope.h"

#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <functional>

namespace porlu::features::store {

namespace {

// Gives the renderer a usable height even before the window has one: the window's own height if
// positive, else the free height of the primary screen, else 800 when there is no screen.
int windowHeight(const QWidget *widget)
{
    if (const QWidget *window = widget->window(); window && window->height() > 0)
        return window->height();
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().height() : 800;
}

} // namespace

PublicStorefrontHomePage::PublicStorefrontHomePage(core::AppRouter &router, qint64 sellerId,
                                                   PublicStorefrontHomePageServices services, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_sellerId(sellerId)
    , m_log(core::LoggerConfig::getLogger(u"PublicStorefrontHomePage"_qs))
    , m_repository(core::StorefrontHomeRepository::create(services.storefrontHomes))
    , m_rendererServices(std::move(services.renderer))
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(u"publicStorefrontHomePage"_qs);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, core::ThemeHelper::getBackgroundColor(this));
    setPalette(palette);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    render();
    m_load.launch(loadHome(), u"PublicStorefrontHomePage.loadHome"_qs);
}

PublicStorefrontHomePage::~PublicStorefrontHomePage() = default;

// Runs at construction and for each reload. It resets the error first, since a leftover one would
// outweigh a fresh answer in render().
QCoro::Task<> PublicStorefrontHomePage::loadHome()
{
    m_load.begin();
    m_loading = true;
    m_error.reset();
    render();
    core::StorefrontHomeRepository *repository = m_repository.get();
    const qint64 sellerId = m_sellerId;
    using Answer = std::optional<api::PublicStorefrontHomeResponse>;
    // A rejected authorization is only reported here: nobody is signed out by a public page.
    // g++ 12 mishandles lambda temporaries inside a co_await expression, so the call is a local.
    std::function<QCoro::Task<Answer>()> call = [repository, sellerId] { return repository->getPublished(sellerId); };
    auto answer = co_await m_load.guard(core::attempt(core::ApiWrapper::wrap<Answer>(std::move(call), false)));
    if (!answer) {
        // Whatever the cause, the same text: the server's own message is not shown.
        m_error = l10n::catalogue().publishedStorefrontHomeNotFound();
    } else {
        // The answer may be empty although the request succeeded; render() then shows the general
        // description instead of an error text.
        m_home = std::move(*answer);
    }
    m_loading = false;
    render();
}

// The deletion is deferred because the reload button leads here through loadHome(), and its own
// click is still being handled when its view is replaced.
void PublicStorefrontHomePage::showView(QWidget *view)
{
    if (m_view) {
        m_view->hide();
        m_view->deleteLater();
    }
    m_view = view;
    m_layout->addWidget(m_view);
}

// Builds a new view on every call, from the state members alone.
void PublicStorefrontHomePage::render()
{
    // These point into the view that is about to go; the branches below set again those that the
    // new view has.
    m_appBar = nullptr;
    m_renderer = nullptr;
    m_reload = nullptr;
    if (m_loading) {
        auto *body = new QWidget(this);
        body->setObjectName(u"publicStorefrontHomeLoading"_qs);
        auto *column = new QVBoxLayout(body);
        column->addWidget(new core::ProgressSpinner(36, 4, body), 0, Qt::AlignCenter);
        showView(body);
        m_load.show(core::LoadState::loading);
    } else if (!m_error && m_home && m_home->html && !m_home->html->trimmed().isEmpty()) {
        // The document as it came, not trimmed.
        StorefrontHomeRendererServices services = m_rendererServices;
        // Set on the local copy, so the stored services stay as they were passed in. The trimmed
        // text serves only for the test above: HTML of "  \n" counts as blank and never gets here.
        services.router = &m_router;
        m_renderer =
            new StorefrontHomePlatformRenderer(*m_home->html, windowHeight(this), m_sellerId, true, services, this);
        showView(m_renderer);
        m_load.show(core::LoadState::content);
    } else {
        showView(buildNotPublished());
        // A failed request is reported as notFound too; the two cases differ only in the text of
        // the panel.
        m_load.show(core::LoadState::notFound);
    }
}

// Builds the app bar, the message and the reload button, and sets m_appBar and m_reload for the
// new view.
QWidget *PublicStorefrontHomePage::buildNotPublished()
{
    const auto &l = l10n::catalogue();
    auto *body = new QWidget(this);
    body->setObjectName(u"publicStorefrontHomeNotPublished"_qs);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The back handler holds a guarded pointer rather than the page, so it stays harmless if the
    // router is gone when it runs.
    QPointer<core::AppRouter> routerRef(&m_router);
    core::AppBarOptions bar;
    bar.titles = l.publicStorefrontHomeTitle();
    // Taken when the view is built; the handler asks again at the click, because the route stack
    // can have changed in between.
    bar.canPop = m_router.canPop();
    bar.onBack = [routerRef] {
        if (routerRef && routerRef->canPop())
            routerRef->pop();
    };
    m_appBar = core::AppBarBase::build(this, std::move(bar));
    // The bar was built with the page as parent; adding it to the column moves it into the body,
    // so it is deleted together with this view.
    column->addWidget(m_appBar);
    m_reload = core::makeFilledButton(l.reload(), body, u"refresh_rounded"_qs);
    m_reload->setObjectName(u"publicStorefrontHomeReloadButton"_qs);
    m_reload->setAccessibleName(l.reload());
    connect(m_reload, &QPushButton::clicked, this,
            [this] { m_load.launch(loadHome(), u"PublicStorefrontHomePage.loadHome"_qs); });
    // After a failure the panel shows the text of m_error, otherwise the description for a home
    // that is not published.
    auto *panel = new core::FrontstageStatePanel(u"storefront"_qs, l.storefrontHomeNotPublishedTitle(),
                                                 m_error.value_or(l.storefrontHomeNotPublishedDescription()),
                                                 std::nullopt, nullptr, {m_reload}, body);
    auto *holder = new QVBoxLayout;
    holder->setContentsMargins(24, 24, 24, 24);
    // Equal stretches above and below keep the panel in the middle of the space under the app bar.
    holder->addStretch(1);
    holder->addWidget(panel, 0, Qt::AlignCenter);
    holder->addStretch(1);
    column->addLayout(holder, 1);
    return body;
}

} // namespace porlu::features::store

#include "moc_public_storefront_home_page.cpp"
