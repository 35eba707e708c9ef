/*
 * Shows sellers the state of their storefront home and lets them edit, browse, submit or disable
 * it. Data takes one path: a repository call answers, the answer replaces m_home, and render()
 * throws the old body away and builds a new one from the member fields. Nothing is patched in
 * place, so a change to the home, the error or a progress flag becomes visible only after
 * render(). The build methods read the same small queries, such as canSubmit() and publicUrl(),
 * that the actions check again before they act. Editing and previewing happen on other pages,
 * reached through the router.
 */
#include "features/store/presentation/storefront_home/seller_storefront_home_page.h"

#include "features/store/presentation/storefront_home/seller_storefront_home_edit_page.h"
#include "features/store/presentation/storefront_home/seller_storefront_home_preview_page.h"
#include "features/store/presentation/storefront_home/storefront_home_widgets.h"

#include "core/async/attempt.h"
#include "core/data/repositories/storefront_home_repository.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"
#include "porlu/config/app_settings.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::store {

using namespace core;

namespace {

// Upper limit for the column of cards; wider windows leave the rest as empty space at both sides.
constexpr int kHomeColumnWidth = 920;
constexpr int kHomeStatusTextWidth = 620;
// From this window width on the list gets 24 pixels of horizontal padding instead of 16.
constexpr int kHomeWideWindow = 900;
// Below this window width the copy button goes under the status texts.
constexpr int kHomeStatusSideBySide = 640;
// Written as alpha, red, green, blue, so the leading FF means opaque. Read with QColor::fromRgba,
// which keeps the alpha byte; the plain QRgb constructor of QColor ignores it.
constexpr QRgb kHomeReviewingColour = 0xFFFF9800;
constexpr QRgb kHomePublishedColour = 0xFF4CAF50;

// A missing value and one made only of whitespace count the same, so a draft of " \n" is treated
// as no draft. The trimmed copy serves the test only; callers go on using the text as stored.
bool blankHomeHtml(const std::optional<QString> &html)
{
    return !html || html->trimmed().isEmpty();
}

// Plain text format keeps Qt from guessing that a string with angle brackets is rich text. The
// size is set in pixels after the weight on a copy of the label's font, so the family stays the
// label's own.
QLabel *homeBoldLabel(const QString &text, QWidget *parent)
{
    auto *label = core::makeTextLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont bold = label->font();
    bold.setWeight(QFont::Bold);
    bold.setPixelSize(16);
    label->setFont(bold);
    return label;
}

QLabel *homeBodyLabel(const QString &text, QWidget *parent)
{
    QLabel *label = makePlainLabel(text, UIText::bodyMedium(parent), parent);
    label->setWordWrap(true);
    setTextColour(label, kitScheme(parent).onSurfaceVariant);
    return label;
}

QPushButton *homeTonalButton(const QString &label, const QString &icon, QWidget *context)
{
    QPushButton *button = makeFilledButton(label, context, icon);
    setButtonTone(button, ButtonTone::tonal);
    return button;
}

// The breakpoints compare against the whole window, not this page, because a child page being
// constructed has not been laid out yet and its own width says nothing. The widget's width is only
// the fallback for a window without a width.
int homeWindowWidth(const QWidget *widget)
{
    const QWidget *frame = widget->window();
    return frame && frame->width() > 0 ? frame->width() : widget->width();
}

} // namespace

// Builds the parts that outlive every render: the app bar with its reload button and the empty
// body layout. render() uses both m_reloadAction and m_bodyLayout without a null check, so they
// must exist before the first call, and the locale connection is made after them too.
SellerStorefrontHomePage::SellerStorefrontHomePage(AppRouter &router, api::StorefrontHomeApi &storefrontHomes,
                                                   QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_repository(StorefrontHomeRepository::create(storefrontHomes))
{
    const auto &l = l10n::catalogue();
    setObjectName(u"sellerStorefrontHomePage"_qs);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ThemeHelper::getBackgroundColor(this));
    setPalette(palette);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_reloadAction = new QToolButton(this);
    m_reloadAction->setObjectName(u"storefrontHomeReloadAction"_qs);
    m_reloadAction->setAutoRaise(true);
    m_reloadAction->setIcon(kitIcon(u"refresh"_qs, kitScheme(this).onSurface, 24));
    m_reloadAction->setIconSize(QSize(24, 24));
    m_reloadAction->setToolTip(core::plainToolTip(l.reload()));
    m_reloadAction->setAccessibleName(l.reload());
    m_reloadAction->setCursor(Qt::PointingHandCursor);
    connect(m_reloadAction, &QToolButton::clicked, this, &SellerStorefrontHomePage::startLoad);
    // The back handler is stored in the bar, so it holds a QPointer that turns null if the router
    // is destroyed first. It asks canPop() again on each press, since bar.canPop holds only the
    // answer from construction time.
    QPointer<AppRouter> routerRef(&router);
    AppBarOptions bar;
    bar.titles = l.storefrontHomeTitle();
    bar.actions = {m_reloadAction};
    bar.canPop = router.canPop();
    bar.onBack = [routerRef] {
        if (routerRef && routerRef->canPop())
            routerRef->pop();
    };
    outer->addWidget(AppBarBase::build(this, std::move(bar)));
    m_bodyLayout = new QVBoxLayout;
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(m_bodyLayout, 1);
    connect(&l10n::LocalizationsScope::instance(), &l10n::LocalizationsScope::localeChanged, this,
            [this] { render(); });
    // Fills the body at once, so the page is not blank before the load begins; loadHome() then
    // renders again with its own state.
    render();
    startLoad();
}

SellerStorefrontHomePage::~SellerStorefrontHomePage() = default;

// Shared entry for the first load, the reload action and the retry button, so all three go through
// the same overlap handling in loadHome().
void SellerStorefrontHomePage::startLoad()
{
    m_load.launch(loadHome(), u"SellerStorefrontHomePage.loadHome"_qs);
}

QCoro::Task<> SellerStorefrontHomePage::loadHome()
{
    // Of overlapping loads only the newest applies its answer.
    m_load.begin();
    // Set before the render so that the body turns into the spinner, also on a reload that had
    // cards on screen. An earlier error is dropped here, otherwise it would come back after a
    // successful answer.
    m_loading = true;
    m_error.reset();
    render();
    auto answer = co_await m_load.guard(attempt(m_repository->getMyHome()));
    m_loading = false;
    // m_home is left as it was on failure. The error view still wins, because render() looks at
    // m_error before it builds cards.
    if (!answer) {
        m_error = l10n::catalogue().storefrontHomeLoadFailed();
        render();
        m_load.show(LoadState::error);
        co_return;
    }
    m_home = *answer;
    render();
    // A successful answer may hold no home at all. The load state is then empty, yet the body
    // still shows the cards, with shownStatus() falling back to EMPTY, so the seller can open the
    // editor from there.
    m_load.show(m_home ? LoadState::content : LoadState::empty);
}

// Checks canSubmit() again because the button reflects the last render, not necessarily the
// present state. The answer carries the updated home, so the new status appears without a second
// load; on failure m_home is untouched and the old status stays on screen.
QCoro::Task<> SellerStorefrontHomePage::submitReview()
{
    if (!canSubmit())
        co_return;
    const auto &l = l10n::catalogue();
    // The flag goes up before the render so the rebuilt button carries the spinner, and comes down
    // before the next one, on both outcomes, so the spinner goes away.
    m_submitting = true;
    render();
    auto answer = co_await m_actions.guard(attempt(m_repository->submitReview()));
    m_submitting = false;
    if (answer) {
        m_home = *answer;
        render();
        AppToast::success(this, l.storefrontHomeSubmittedForReview());
    } else {
        render();
        AppToast::error(this,
                        l.storefrontHomeSubmitReviewFailed(answer.describe(l10n::catalogue().pleaseTryAgainLater())));
    }
}

// Follows the same steps as submitReview(), but passes only for a published home. The returned
// home replaces m_home, which updates the chip, the description and the choice of buttons
// together.
QCoro::Task<> SellerStorefrontHomePage::disablePublishedHome()
{
    if (!canDisable())
        co_return;
    const auto &l = l10n::catalogue();
    m_disabling = true;
    render();
    auto answer = co_await m_actions.guard(attempt(m_repository->disableMyHome()));
    m_disabling = false;
    if (answer) {
        m_home = *answer;
        render();
        AppToast::success(this, l.storefrontHomePublishedDisabled());
    } else {
        render();
        AppToast::error(this, l.storefrontHomeDisableFailed(answer.describe(l10n::catalogue().pleaseTryAgainLater())));
    }
}

// The address needs only the seller's id, not a published home: id 42 gives the site's address
// followed by /#/storefront/home/42. Without a home or an id there is no address, and callers must
// handle nullopt.
std::optional<QString> SellerStorefrontHomePage::publicUrl() const
{
    if (!m_home || !m_home->sellerId)
        return std::nullopt;
    return config::AppSettings::webSiteUrl() + u"/#/storefront/home/"_qs + QString::number(*m_home->sellerId);
}

// The button is disabled when the seller id is missing, but this public path checks for itself and
// answers with a warning, leaving the clipboard alone.
void SellerStorefrontHomePage::copyPublicUrl()
{
    const auto &l = l10n::catalogue();
    const std::optional<QString> url = publicUrl();
    if (!url) {
        AppToast::warning(this, l.storefrontHomeSellerIdMissing());
        return;
    }
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(*url);
    AppToast::success(this, l.storefrontHomePublicUrlCopied());
}

// The draft comes first, so a seller with both texts previews the newest work and not what
// visitors see. The published text serves only when the draft is blank; with both blank the result
// is nullopt.
std::optional<QString> SellerStorefrontHomePage::browseHtml() const
{
    if (!m_home)
        return std::nullopt;
    if (!blankHomeHtml(m_home->draftHtml))
        return m_home->draftHtml;
    if (!blankHomeHtml(m_home->publishedHtml))
        return m_home->publishedHtml;
    return std::nullopt;
}

// Folds "no home" and "home without a status" into EMPTY, so the chip and the description need no
// null handling. canSubmit() and canDisable() read m_home->status directly and refuse a missing
// status.
SellerStorefrontHomePage::Status SellerStorefrontHomePage::shownStatus() const
{
    return m_home && m_home->status ? *m_home->status : Status(Status::EMPTY);
}

bool SellerStorefrontHomePage::canSubmit() const
{
    if (isBusy() || !m_home || !m_home->status)
        return false;
    const Status::Value status = m_home->status->value();
    // Excludes two states rather than listing the allowed ones: draft, published and disabled
    // homes pass, and so does a status value this client does not know.
    return status != Status::EMPTY && status != Status::REVIEWING;
}

bool SellerStorefrontHomePage::canDisable() const
{
    return !isBusy() && m_home && m_home->status && m_home->status->value() == Status::PUBLISHED;
}

QString SellerStorefrontHomePage::statusDescription() const
{
    const auto &l = l10n::catalogue();
    switch (shownStatus().value()) {
    case Status::EMPTY: return l.storefrontHomeStatusEmptyDescription();
    case Status::DRAFT: return l.storefrontHomeStatusDraftDescription();
    case Status::REVIEWING: return l.storefrontHomeStatusReviewingDescription();
    case Status::PUBLISHED: return l.storefrontHomeStatusPublishedDescription();
    case Status::DISABLED: return l.storefrontHomeStatusDisabledDescription();
    // An unknown status leaves the switch and gets the general text below. With no default label,
    // the compiler can warn when the enum gains a value that has no case here.
    case Status::unknown_default_open_api: break;
    }
    return l.storefrontHomeStatusUnknownDescription();
}

// Rebuilds only when the window crosses 640, compared with the arrangement stored on the view by
// render(). Going from 700 to 650 does nothing, 700 to 639 renders once. Loading and error views
// have no status card, so they are left alone.
void SellerStorefrontHomePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The status card puts the copy button beside or under its texts by the window's width.
    if (m_view && !m_loading && !m_error
        && m_view->property("statusSideBySide").toBool() != (homeWindowWidth(this) >= kHomeStatusSideBySide))
        render();
}

void SellerStorefrontHomePage::openEditor()
{
    openRoute(m_router, SellerStorefrontHomeEditRoute(), u"SellerStorefrontHomePage.openEditor"_qs);
}

// The route object takes no arguments, so the text and seller id are handed over in static
// members, which must be set before the route opens. Both are assigned every time, even to
// nullopt, so that nothing from an earlier preview stays behind.
void SellerStorefrontHomePage::openPreview()
{
    SellerStorefrontHomePreviewPage::pendingHtml = browseHtml();
    SellerStorefrontHomePreviewPage::pendingSellerId = m_home ? m_home->sellerId : std::nullopt;
    openRoute(m_router, SellerStorefrontHomePreviewRoute(), u"SellerStorefrontHomePage.openPreview"_qs);
}

// Picks one of three bodies: loading wins over an error, and an error over the cards.
void SellerStorefrontHomePage::render()
{
    // The old view may contain the very button whose click led here, since a QCoro task runs up to
    // its first suspension inside the click handler. Deleting it directly would destroy the sender
    // in mid-signal, so deletion waits for the event loop; hiding takes it out of the layout
    // meanwhile.
    if (m_view) {
        m_view->hide();
        m_view->deleteLater();
    }
    // These point into the view that is about to go, so they are cleared before building. Some
    // stay null by design: m_url, m_reviewNote and m_disable exist only when their conditions
    // hold, and buildPublishFlowCard() relies on m_disable being null.
    m_chip = nullptr;
    m_description = nullptr;
    m_url = nullptr;
    m_reviewNote = nullptr;
    m_copy = nullptr;
    m_editTile = nullptr;
    m_browseTile = nullptr;
    m_submit = nullptr;
    m_disable = nullptr;
    m_retry = nullptr;
    m_reloadAction->setEnabled(!isBusy());
    if (m_loading) {
        auto *body = new QWidget(this);
        body->setObjectName(u"storefrontHomeLoading"_qs);
        auto *column = new QVBoxLayout(body);
        column->addWidget(new ProgressSpinner(36, 4, body), 0, Qt::AlignCenter);
        m_view = body;
    } else if (m_error) {
        m_view = buildError();
    } else {
        m_view = buildCards();
    }
    // Remembers which arrangement this view was built for; resizeEvent() compares against it. It
    // must use the same test as buildStatusCard().
    m_view->setProperty("statusSideBySide", homeWindowWidth(this) >= kHomeStatusSideBySide);
    m_bodyLayout->addWidget(m_view);
}

// Dereferences m_error, so it may be called only while an error is set, as render() ensures. The
// stretches above and below keep the panel in the vertical middle.
QWidget *SellerStorefrontHomePage::buildError()
{
    const auto &l = l10n::catalogue();
    auto *body = new QWidget(this);
    body->setObjectName(u"storefrontHomeError"_qs);
    m_retry = makeFilledButton(l.walletRetry(), body, u"refresh"_qs);
    m_retry->setObjectName(u"storefrontHomeRetryButton"_qs);
    connect(m_retry, &QPushButton::clicked, this, &SellerStorefrontHomePage::startLoad);
    auto *panel = new FrontstageStatePanel(u"error_outline"_qs, l.storefrontHomeLoadFailedTitle(), *m_error,
                                           kitScheme(this).error, nullptr, {m_retry}, body);
    auto *holder = new QVBoxLayout(body);
    holder->setContentsMargins(24, 24, 24, 24);
    holder->addStretch(1);
    holder->addWidget(panel, 0, Qt::AlignCenter);
    holder->addStretch(1);
    return body;
}

QWidget *SellerStorefrontHomePage::buildCards()
{
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"storefrontHomeScroll"_qs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    const int horizontal = homeWindowWidth(this) >= kHomeWideWindow ? 24 : 16;
    row->setContentsMargins(frontstageListPadding(this, horizontal, 24));
    auto *column = new QWidget(holder);
    column->setMaximumWidth(kHomeColumnWidth);
    auto *cards = new QVBoxLayout(column);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(16);
    cards->addWidget(buildStatusCard());
    cards->addWidget(buildPrimaryActionsCard());
    cards->addWidget(buildPublishFlowCard());
    cards->addStretch(1);
    // The column takes all the width until it reaches its maximum of 920; only then do the two
    // zero stretches share the rest. In a row of 1120 each side gets 100, which keeps the cards
    // centred.
    row->addStretch(0);
    row->addWidget(column, 1);
    row->addStretch(0);
    scroll->setWidget(holder);
    return scroll;
}

QWidget *SellerStorefrontHomePage::buildStatusCard()
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *content = new QWidget;
    const bool sideBySide = homeWindowWidth(this) >= kHomeStatusSideBySide;
    auto *layout = new QBoxLayout(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    auto *texts = new QWidget(content);
    texts->setMaximumWidth(kHomeStatusTextWidth);
    auto *column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    titleRow->addWidget(homeBoldLabel(l.storefrontHomeStatusTitle(), texts));
    const Status status = shownStatus();
    // The outline colour stands for a missing, empty or unknown status; only the four states named
    // below replace it.
    QColor colour = scheme.outline;
    if (m_home && m_home->status) {
        switch (status.value()) {
        case Status::DRAFT: colour = scheme.primary; break;
        case Status::REVIEWING: colour = QColor::fromRgba(kHomeReviewingColour); break;
        case Status::PUBLISHED: colour = QColor::fromRgba(kHomePublishedColour); break;
        case Status::DISABLED: colour = scheme.error; break;
        default: break;
        }
    }
    m_chip = new StatusChip(SellerStorefrontHomeEditPage::statusLabel(status, l), colour, texts);
    m_chip->setObjectName(u"storefrontHomeStatusChip"_qs);
    titleRow->addWidget(m_chip);
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    m_description = homeBodyLabel(statusDescription(), texts);
    m_description->setObjectName(u"storefrontHomeStatusDescription"_qs);
    column->addWidget(m_description);
    if (const std::optional<QString> url = publicUrl()) {
        m_url = core::makeTextLabel(*url, texts);
        m_url->setObjectName(u"storefrontHomePublicUrl"_qs);
        m_url->setTextFormat(Qt::PlainText);
        m_url->setWordWrap(true);
        // The address can be selected with mouse or keyboard, so it can be copied by hand as well
        // as with the button.
        m_url->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPixelSize(12);
        m_url->setFont(mono);
        column->addWidget(m_url);
    }
    // The note is the last review's word: while the home waits for a new review it no longer applies.
    const bool inReview =
        m_home && m_home->status && *m_home->status == api::StorefrontHomeResponseStatusEnum::REVIEWING;
    // The note is text from the response, so it is shown as plain text and any markup in it
    // appears literally.
    if (m_home && m_home->reviewNote && !m_home->reviewNote->isEmpty() && !inReview) {
        m_reviewNote = core::makeTextLabel(l.storefrontHomeReviewNote(*m_home->reviewNote), texts);
        m_reviewNote->setObjectName(u"storefrontHomeReviewNote"_qs);
        m_reviewNote->setTextFormat(Qt::PlainText);
        m_reviewNote->setWordWrap(true);
        QFont bold = m_reviewNote->font();
        bold.setWeight(QFont::Bold);
        bold.setPixelSize(12);
        m_reviewNote->setFont(bold);
        setTextColour(m_reviewNote, scheme.error);
        column->addWidget(m_reviewNote);
    }
    layout->addWidget(texts, 1);

    // Only the label depends on this. The address copied is the same before and after publishing;
    // until then it is called the expected one.
    const bool published = m_home && m_home->status && m_home->status->value() == Status::PUBLISHED;
    m_copy = homeTonalButton(published ? l.storefrontHomeCopyPublicUrl() : l.storefrontHomeCopyExpectedUrl(),
                             u"link"_qs, content);
    m_copy->setObjectName(u"storefrontHomeCopyUrlButton"_qs);
    m_copy->setEnabled(m_home && m_home->sellerId);
    connect(m_copy, &QPushButton::clicked, this, &SellerStorefrontHomePage::copyPublicUrl);
    layout->addWidget(m_copy, 0, sideBySide ? Qt::AlignTop | Qt::AlignRight : Qt::AlignLeft);
    auto *card = new FrontstageCard(content);
    card->setObjectName(u"storefrontHomeStatusCard"_qs);
    card->setPadding(QMargins(20, 18, 20, 18));
    return card;
}

// Both tiles are disabled while the page is busy. Browsing does not depend on there being any
// HTML: openPreview() passes nullopt in that case.
QWidget *SellerStorefrontHomePage::buildPrimaryActionsCard()
{
    const auto &l = l10n::catalogue();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(homeBoldLabel(l.storefrontHomePrimaryActionsTitle(), content));
    column->addWidget(homeBodyLabel(l.storefrontHomePrimaryActionsDescription(), content));
    auto *tiles = new QWidget(content);
    auto *flow = new FlowLayout(tiles, 12, 12, false);
    flow->setContentsMargins(0, 4, 0, 0);
    m_editTile =
        new ActionTileButton(u"code"_qs, l.storefrontHomeEditHtmlTitle(), l.storefrontHomeEditHtmlDescription(), tiles);
    m_editTile->setObjectName(u"storefrontHomeEditTile"_qs);
    m_editTile->setEnabled(!isBusy());
    connect(m_editTile, &QPushButton::clicked, this, &SellerStorefrontHomePage::openEditor);
    flow->addWidget(m_editTile);
    m_browseTile = new ActionTileButton(u"open_in_new"_qs, l.storefrontHomeBrowseTitle(),
                                        l.storefrontHomeBrowseDescription(), tiles);
    m_browseTile->setObjectName(u"storefrontHomeBrowseTile"_qs);
    m_browseTile->setEnabled(!isBusy());
    connect(m_browseTile, &QPushButton::clicked, this, &SellerStorefrontHomePage::openPreview);
    flow->addWidget(m_browseTile);
    column->addWidget(tiles);
    auto *card = new FrontstageCard(content);
    card->setObjectName(u"storefrontHomePrimaryActionsCard"_qs);
    card->setPadding(QMargins(20, 18, 20, 18));
    return card;
}

QWidget *SellerStorefrontHomePage::buildPublishFlowCard()
{
    const auto &l = l10n::catalogue();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(homeBoldLabel(l.storefrontHomePublishFlowTitle(), content));
    column->addWidget(homeBodyLabel(l.storefrontHomePublishFlowDescription(), content));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    // While submitting, the icon is left out because the spinner takes its place. The spinner is
    // positioned by hand, outside any layout: 16 wide from x 10 it ends at 26, and the left
    // padding of 34 keeps the label 8 pixels clear of it.
    m_submit = makeFilledButton(l.storefrontHomeSubmitReview(), content, m_submitting ? QString() : u"rate_review"_qs);
    m_submit->setObjectName(u"storefrontHomeSubmitReviewButton"_qs);
    m_submit->setEnabled(canSubmit());
    if (m_submitting) {
        auto *spinner = new ProgressSpinner(16, 2, m_submit);
        spinner->setObjectName(u"storefrontHomeSubmitSpinner"_qs);
        spinner->move(10, 12);
        setButtonPadding(m_submit, QMargins(34, 10, 20, 10));
    }
    connect(m_submit, &QPushButton::clicked, this,
            [this] { m_actions.launch(submitReview(), u"SellerStorefrontHomePage.submitReview"_qs); });
    // The disable button is not created at all unless the home can be disabled, whereas the submit
    // button is always there and merely greyed out.
    if (canDisable()) {
        m_disable = makeOutlinedButton(l.storefrontHomeDisablePublishedPage(), content, u"visibility_off"_qs);
        m_disable->setObjectName(u"storefrontHomeDisableButton"_qs);
        connect(m_disable, &QPushButton::clicked, this, [this] {
            m_actions.launch(disablePublishedHome(), u"SellerStorefrontHomePage.disablePublishedHome"_qs);
        });
    }
    buttons->addWidget(m_submit);
    if (m_disable)
        buttons->addWidget(m_disable);
    column->addLayout(buttons);
    auto *card = new FrontstageCard(content);
    card->setObjectName(u"storefrontHomePublishFlowCard"_qs);
    card->setPadding(QMargins(20, 18, 20, 18));
    return card;
}

} // namespace porlu::features::store

#include "moc_seller_storefront_home_page.cpp"
