/*
 * Renders storefront HTML that was handed over in two static values, or fetches it from the server
 * when that text is blank. The constructor copies the static values and then goes either straight
 * to render() or through startFallback() to loadPreviewFallback(), which calls render() for the
 * spinner and again for the result. A successful load writes its text and seller back into the
 * static values for the next opening. Going back runs as a detached task, because it can remove
 * this very page from the router's stack.
 */
#include "features/store/presentation/storefront_home/seller_storefront_home_preview_page.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/data/repositories/storefront_home_repository.h"
#include "core/router/app_router.h"
#include "core/router/routes.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace porlu::features::store {

using namespace core;

// Shared by all instances of the page. The constructor copies both and leaves them set, so whoever
// sets a new text must set its seller too, or the earlier seller stays paired with it.
std::optional<QString> SellerStorefrontHomePreviewPage::pendingHtml;
std::optional<qint64> SellerStorefrontHomePreviewPage::pendingSellerId;

namespace {

// Text of white space alone counts as blank, so a value of two spaces and a line break is treated
// like no text.
bool blankPreviewHtml(const std::optional<QString> &html)
{
    return !html || html->trimmed().isEmpty();
}

// A free function on a guarded router pointer rather than a member: the pops below can destroy the
// page while this is still running.
QCoro::Task<> replaceWithStorefrontHome(QPointer<AppRouter> router)
{
    if (!router)
        co_return;
    // Opened from the status page (through its editor): back down to that page, asking each page on the way,
    // so that its own back leads on to where the seller came from rather than into the editor again.
    qsizetype status = -1;
    // Starts below the top entry, which is the preview, and takes the nearest status page. With
    // the stack home, status, editor, preview the size is 4, so the search begins at index 2 and
    // stops with status = 1; the loop below then pops while the size is over 2, leaving home and
    // status. If none is found status stays -1 and nothing is popped.
    for (qsizetype i = router->stack().size() - 2; i >= 0 && status < 0; --i) {
        if (router->stack().at(i).data.name() == SellerStorefrontHomeRoute::name)
            status = i;
    }
    while (status >= 0 && router && router->stack().size() > status + 1) {
        // A page that refuses to go ends the whole trip back, and the seller stays on that page.
        // The loop condition checks the router again after each wait, since it may be gone by
        // then.
        if (!co_await router->maybePop())
            co_return;
    }
    // A status page loads afresh: in place of the one come back to, or of the preview.
    if (router)
        co_await router->replace(SellerStorefrontHomeRoute());
}

} // namespace

// Pages already open keep showing their own copies in m_html and m_sellerId.
void SellerStorefrontHomePreviewPage::clearPending()
{
    pendingHtml.reset();
    pendingSellerId.reset();
}

SellerStorefrontHomePreviewPage::SellerStorefrontHomePreviewPage(AppRouter &router,
                                                                 SellerStorefrontHomePreviewServices services,
                                                                 QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_repository(StorefrontHomeRepository::create(services.storefrontHomes))
    , m_rendererServices(std::move(services.renderer))
    , m_html(pendingHtml)
    , m_sellerId(pendingSellerId)
{
    setObjectName(u"sellerStorefrontHomePreviewPage"_qs);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ThemeHelper::getBackgroundColor(this));
    setPalette(palette);
    // Must come before the first render(), which passes these services on to the renderer.
    m_rendererServices.router = &m_router;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    AppBarOptions bar;
    bar.titles = l10n::catalogue().storefrontHomePreviewTitle();
    bar.canPop = true;
    bar.onBack = [this] { goBackToHome(); };
    m_appBar = AppBarBase::build(this, std::move(bar));
    outer->addWidget(m_appBar);
    m_bodyLayout = new QVBoxLayout;
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(m_bodyLayout, 1);
    // Comes last because both branches lead to render(), which measures m_appBar and adds its view
    // to m_bodyLayout.
    if (blankPreviewHtml(m_html))
        startFallback();
    else
        render();
}

SellerStorefrontHomePreviewPage::~SellerStorefrontHomePreviewPage() = default;

// Shared by the constructor and the Reload button of the empty panel.
void SellerStorefrontHomePreviewPage::startFallback()
{
    m_load.launch(loadPreviewFallback(), u"SellerStorefrontHomePreviewPage.loadPreviewFallback"_qs);
}

QCoro::Task<> SellerStorefrontHomePreviewPage::loadPreviewFallback()
{
    m_load.begin();
    m_loading = true;
    m_error.reset();
    // render() tests m_loading before the text, so the spinner shows even while m_html still holds
    // an earlier text.
    render();
    auto preview = co_await m_load.guard(attempt(m_repository->preview()));
    // The result has two layers: the outer one tells whether the call worked, the inner optional
    // whether there was a preview. Only a failed call counts as failed here.
    bool failed = !preview;
    std::optional<api::StorefrontHomeResponse> answer;
    if (preview)
        answer = *preview;
    if (preview && !answer) {
        // Nothing to preview yet: the home record may still hold a published text.
        auto home = co_await m_load.guard(attempt(m_repository->getMyHome()));
        // The second call now decides alone: the first one worked but brought nothing, so a
        // failure here fails the whole load.
        failed = !home;
        if (home)
            answer = *home;
    }
    m_loading = false;
    if (failed) {
        // The text and the seller shown before, and the hand-over values, stay as they were.
        m_error = l10n::catalogue().storefrontHomePreviewDraftLoadFailed();
        render();
        m_load.show(LoadState::error);
        co_return;
    }
    // The draft wins over the published text. A draft of blanks falls through to the published
    // one, and when both are blank chosen stays empty and the page ends in the empty state.
    std::optional<QString> chosen;
    if (answer && !blankPreviewHtml(answer->draftHtml))
        chosen = answer->draftHtml;
    else if (answer && !blankPreviewHtml(answer->publishedHtml))
        chosen = answer->publishedHtml;
    m_html = chosen;
    m_sellerId = answer ? answer->sellerId : std::nullopt;
    // Lets the next opening render at once. When nothing was chosen the stored text is empty, so
    // that opening loads again.
    pendingHtml = m_html;
    pendingSellerId = m_sellerId;
    render();
    m_load.show(chosen ? LoadState::content : LoadState::empty);
}

void SellerStorefrontHomePreviewPage::goBackToHome()
{
    // Not launched through m_load, which is a member and goes with the page, while this task has
    // to go on after the page has been popped.
    startDetached(replaceWithStorefrontHome(QPointer<AppRouter>(&m_router)),
                  u"SellerStorefrontHomePreviewPage.goBackToHome"_qs);
}

// Replaces the whole body for the current state, testing in this order: loading, a text to show,
// and otherwise the empty panel, which is where m_error is shown.
void SellerStorefrontHomePreviewPage::render()
{
    if (m_view) {
        m_view->hide();
        // Deleted later, not at once, because a click on the Reload button inside this view can
        // lead here and the button is still sending its signal. Hiding it first keeps the old view
        // from showing beside the new one.
        m_view->deleteLater();
    }
    // These point into the view that is going away; the branches below set again those that the
    // new view has.
    m_renderer = nullptr;
    m_reload = nullptr;
    m_previous = nullptr;
    if (m_loading) {
        auto *body = new QWidget(this);
        body->setObjectName(u"storefrontHomePreviewLoading"_qs);
        auto *column = new QVBoxLayout(body);
        column->addWidget(new ProgressSpinner(36, 4, body), 0, Qt::AlignCenter);
        m_view = body;
    } else if (!blankPreviewHtml(m_html)) {
        auto *scroll = new QScrollArea(this);
        scroll->setObjectName(u"storefrontHomePreviewScroll"_qs);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Before the page has its size, the window's height stands for it.
        const QWidget *frame = window();
        const int pageHeight = height() > 0 ? height() : (frame ? frame->height() : 0);
        // With a page 700 high and a bar of 56 the renderer gets 644. The floor of 1 keeps the
        // value positive when no height is known yet.
        const int available = qMax(1, pageHeight - (m_appBar ? m_appBar->sizeHint().height() : 0));
        // The page scrolls; the renderer is as high as its content, at least the body's height.
        m_renderer = new StorefrontHomePlatformRenderer(*m_html, available, m_sellerId, false, m_rendererServices);
        // The scroll area takes ownership of the renderer, so deleting m_view later deletes both.
        scroll->setWidget(m_renderer);
        m_view = scroll;
    } else {
        m_view = buildEmptyPanel();
    }
    m_bodyLayout->addWidget(m_view);
}

QWidget *SellerStorefrontHomePreviewPage::buildEmptyPanel()
{
    const auto &l = l10n::catalogue();
    auto *body = new QWidget(this);
    body->setObjectName(u"storefrontHomePreviewEmpty"_qs);
    m_reload = makeFilledButton(l.reload(), body, u"refresh"_qs);
    m_reload->setObjectName(u"storefrontHomePreviewReloadButton"_qs);
    setButtonTone(m_reload, ButtonTone::tonal);
    connect(m_reload, &QPushButton::clicked, this, &SellerStorefrontHomePreviewPage::startFallback);
    m_previous = makeFilledButton(l.previousPage(), body, kitBackIconName());
    m_previous->setObjectName(u"storefrontHomePreviewPreviousButton"_qs);
    connect(m_previous, &QPushButton::clicked, this, &SellerStorefrontHomePreviewPage::goBackToHome);
    // The error text takes the place of the usual description, so a failed load and a home without
    // text share this panel, both with Reload and Previous.
    auto *panel = new FrontstageStatePanel(u"preview"_qs, l.storefrontHomePreviewEmptyTitle(),
                                           m_error.value_or(l.storefrontHomePreviewEmptyDescription()), std::nullopt,
                                           nullptr, {m_reload, m_previous}, body);
    auto *holder = new QVBoxLayout(body);
    holder->setContentsMargins(24, 24, 24, 24);
    holder->addStretch(1);
    holder->addWidget(panel, 0, Qt::AlignCenter);
    holder->addStretch(1);
    return body;
}

} // namespace porlu::features::store

#include "moc_seller_storefront_home_preview_page.cpp"
