/*
 * Shows the seller's dashboard: a header, a queue of open tasks and a readiness card.
 * loadSellerHomeData fetches the order counts and the profile side by side, stores the results in
 * m_values and calls render(). render() replaces the whole widget tree with one built from
 * m_values, m_loading and the current form, so the widgets hold no state that must survive. A
 * change of the unread total, of the loading flag or of the form ends in the same render().
 * queueItems and readinessItems turn the values into plain items, and the build methods turn those
 * into tiles.
 */
#include "features/seller/presentation/seller_home_tab_page.h"

#include "app_localizations.h"
#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/error/unified_403_handler.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/responsive_helper.h"
#include "localizations_scope.h"
#include "porlu/api/api/member_orders_api.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace porlu::features::seller {

using namespace core;

namespace {

constexpr int kTileSpacing = 8;
constexpr int kTileRadius = 12;

// The radius of 14 is half the minimum height of 28, which gives the chip round ends; change the
// two together. The background is the text colour at 14 percent opacity, so one colour sets the
// whole look.
QLabel *chip(const QString &text, QColor colour, const QString &objectName)
{
    auto *label = core::makeTextLabel(text);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setMinimumHeight(28);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(u"QLabel { color: %1; background: %2; border-radius: 14px; padding: 2px 10px;"
                         " font-weight: 600; }"_qs.arg(cssColor(colour), cssColor(withOpacity(colour, 0.14))));
    return label;
}

// The "i" mark: its tooltip (and what a screen reader reads) is the explanation.
QLabel *infoMark(const QString &detail, int size, const QWidget *context, const QString &objectName)
{
    auto *mark = new IconLabel(u"info_outline"_qs, size, kitScheme(context).onSurfaceVariant);
    mark->setObjectName(objectName);
    mark->setToolTip(core::plainToolTip(detail));
    mark->setAccessibleName(detail);
    return mark;
}

// The Ignored width policy lets the label become narrower than its text. A long title is then cut
// off instead of widening the tile, so the label needs a layout that gives it the free width.
QLabel *oneLine(const QString &text, const TextStyleSpec &style)
{
    QLabel *label = makePlainLabel(text, style);
    label->setWordWrap(false);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

// Reads the colours at each paint, so the tile keeps no colour of its own and a repaint is enough
// to pick up a changed scheme.
void paintTile(QWidget *tile, bool highlighted)
{
    QPainter painter(tile);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppColorScheme &scheme = kitScheme(tile);
    // The highlight is mixed into the fill beforehand, so one opaque rectangle is drawn in both
    // states.
    const QColor fill = highlighted ? blendOver(scheme.surfaceContainerLow, withOpacity(scheme.onSurface, 0.06))
                                    : scheme.surfaceContainerLow;
    painter.setPen(QPen(withOpacity(scheme.outlineVariant, 0.6), 1));
    painter.setBrush(fill);
    // The pen is one pixel wide and centred on the outline. Moving the outline in by half a pixel
    // keeps the line within the tile: at a width of 100 it covers 0 to 1 on the left and 99 to 100
    // on the right.
    painter.drawRoundedRect(QRectF(tile->rect()).adjusted(0.5, 0.5, -0.5, -0.5), kTileRadius, kTileRadius);
}

// A tile that is no control of its own.
class PlainTile : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override { paintTile(this, false); }
};

// The narrow form of a task: the whole tile is the button.
class TileButton : public QAbstractButton
{
public:
    explicit TileButton(QWidget *parent = nullptr)
        : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the tile when the pointer enters or leaves; paintEvent relies on that
        // for its underMouse() test.
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::StrongFocus);
    }
    // The size follows the row laid out inside the tile. The base class answers only until a
    // layout has been set.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QAbstractButton::sizeHint(); }
    QSize minimumSizeHint() const override
    {
        return layout() ? layout()->minimumSize() : QAbstractButton::minimumSizeHint();
    }

protected:
    // Keyboard focus lights the tile as hover and press do, so a user who moves with the Tab key
    // sees where they are.
    void paintEvent(QPaintEvent *) override { paintTile(this, underMouse() || isDown() || hasFocus()); }
};

// A titled card of the dashboard: title with its "i", subtitle, the trailing view at the top right, the body.
FrontstageCard *dashboardSection(const QString &title, const QString &subtitle, const QString &info, QWidget *trailing,
                                 QWidget *body, const QString &objectName, const QWidget *context)
{
    // The names of the title, the info mark and the subtitle are made from objectName:
    // "sellerFulfillmentQueue" gives "sellerFulfillmentQueueTitle" and so on. The trailing view
    // may be null, but the body is added without a test and must exist.
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    QLabel *heading = makePlainLabel(title, themeTextStyle(context, TextStyle::titleMedium, 900));
    heading->setObjectName(objectName + u"Title"_qs);
    titleRow->addWidget(heading, 0);
    titleRow->addWidget(infoMark(info, 20, context, objectName + u"Info"_qs), 0, Qt::AlignVCenter);
    // Takes up the free width, which keeps the info mark right beside the title instead of at the
    // far edge.
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    QLabel *sub = makePlainLabel(
        subtitle, themeTextStyle(context, TextStyle::bodySmall, std::nullopt, kitScheme(context).onSurfaceVariant));
    sub->setObjectName(objectName + u"Subtitle"_qs);
    sub->setWordWrap(true);
    texts->addWidget(sub);
    top->addLayout(texts, 1);
    if (trailing)
        top->addWidget(trailing, 0, Qt::AlignTop);
    column->addLayout(top);
    column->addSpacing(16);
    column->addWidget(body);
    auto *card = new FrontstageCard(inner);
    card->setObjectName(objectName);
    card->setMargin(QMargins());
    card->setPadding(QMargins(12, 12, 12, 12));
    return card;
}

} // namespace

// A free coroutine, not a capturing lambda one: g++ 12 frees those frames twice.
static QCoro::Task<> reloadDashboard(QPointer<SellerHomeTabPage> page)
{
    // The guarded pointer is a parameter by value, so the coroutine frame holds its own copy. When
    // the page is already gone the task ends without loading.
    if (page)
        co_await page->loadSellerHomeData();
}

QString SellerDashboardValues::storeName() const
{
    // A name made of spaces becomes empty here and so counts as no name, both in the header and in
    // the readiness card.
    return profile && profile->storeName ? profile->storeName->trimmed() : QString();
}

bool SellerDashboardValues::maintenance() const
{
    // Without a profile, or without the flag in it, the shop counts as open, so the card gives no
    // maintenance notice before the first load.
    return profile && profile->sellerMaintenance.value_or(false);
}

qint64 SellerDashboardValues::unread() const
{
    // A known chat total wins even when it is 0: with a chat total of 0 and 5 in the profile, the
    // result is 0.
    if (chatUnread)
        return *chatUnread;
    return profile ? profile->unreadMessageCount.value_or(0) : 0;
}

SellerHomeTabPage::SellerHomeTabPage(AppRouter &router, api::MemberOrdersApi &orders, IAuthService &auth,
                                     UserPreferences *unread, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_orders(orders)
    , m_auth(auth)
    , m_unread(unread)
{
    setObjectName(u"sellerHomeTabPage"_qs);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(u"sellerHomeScroll"_qs);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPointer<SellerHomeTabPage> self(this);
    // The indicator gets the task itself, whereas the first load and the refresh button launch
    // theirs on m_scope.
    auto *refresh = new RefreshIndicator(m_scroll, [self] { return reloadDashboard(self); });
    refresh->setObjectName(u"sellerHomeRefreshIndicator"_qs);
    outer->addWidget(refresh);
    // Gives the page its content before the first answer arrives. The load launched at the end of
    // the constructor then renders again.
    render();
    if (m_unread) {
        connect(m_unread, &UserPreferences::changed, this, [this] {
            const qint64 total = m_unread->totalUnreadCount();
            // During a load the change is skipped, because a load that succeeds reads the total
            // itself at its end. Outside a load an equal total is skipped too, which saves
            // building the tree again; a total that was not yet set never compares equal.
            if (m_loading || m_values.chatUnread == total)
                return;
            m_values.chatUnread = total;
            render();
        });
    }
    m_scope.launch(loadSellerHomeData(), u"SellerHomeTabPage.load"_qs);
}

SellerHomeTabPage::Form SellerHomeTabPage::currentForm() const
{
    // The width is that of the window, not of this page, so a sidebar next to the page does not
    // change the form. A width that is neither desktop nor mobile gives the tablet form.
    const qreal width = ResponsiveHelper::windowWidth(this);
    if (ResponsiveHelper::isDesktop(width))
        return Form::desktop;
    return ResponsiveHelper::isMobile(width) ? Form::mobile : Form::tablet;
}

QList<SellerQueueItem> SellerHomeTabPage::queueItems() const
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    // The method changes nothing itself; the cast is there because the tap handlers call members
    // that are not const. They hold a guarded pointer, so a tap after the page is gone does
    // nothing.
    QPointer<SellerHomeTabPage> self(const_cast<SellerHomeTabPage *>(this));
    const auto toOrders = [self] {
        if (self)
            self->openOrdersTab();
    };
    // The order of the appends is the order on screen. With 2 orders to ship, no unread messages
    // and 1 order in progress, the list is shipping, after-sales, in progress: three items.
    QList<SellerQueueItem> items;
    if (m_values.pendingOrders >= 1)
        // The count is of orders to ship only; "Needs action" names the orders tab, which holds returns and
        // disputes too, so the chip says what it counts.
        items.append({u"local_shipping_outlined"_qs, m_values.pendingOrders, l.sellerDashboardPendingShipmentTitle(),
                      l.sellerDashboardToShip(), l.sellerDashboardPendingShipmentDetail(),
                      QColor::fromRgba(kSellerNeedsSellerColour), l.sellerDashboardShipNowAction(), toOrders});
    // Added whatever the values are, so the queue is never empty. It has no count, and its chip
    // shows "!" in that place.
    items.append({u"assignment_return"_qs, std::nullopt, l.sellerDashboardAfterSalesTitle(),
                  l.sellerDashboardNeedsReview(), l.sellerDashboardAfterSalesDetail(),
                  QColor::fromRgba(kSellerAfterSalesColour), l.view(), toOrders});
    if (m_values.unread() >= 1)
        items.append({u"chat_bubble_outline"_qs, m_values.unread(), l.sellerDashboardUnreadMessagesTitle(),
                      l.sellerDashboardAwaitingReply(), l.sellerDashboardUnreadMessagesDetail(),
                      QColor::fromRgba(kSellerUnderwayColour), l.ratingReply(), [self] {
                          if (self)
                              self->openChat();
                      }});
    if (m_values.inProgressOrders >= 1)
        items.append({u"sync"_qs, m_values.inProgressOrders, l.deliveryInProgressTab(), l.sellerDashboardTracking(),
                      l.sellerDashboardInProgressDetail(), QColor::fromRgba(kSellerUnderwayColour),
                      l.sellerDashboardTrackAction(), toOrders});
    return items;
}

QList<SellerReadinessItem> SellerHomeTabPage::readinessItems() const
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const bool named = !m_values.storeName().isEmpty();
    const bool open = !m_values.maintenance();
    // One order waiting or under way is enough to make this row ask for attention.
    const bool fulfilling = m_values.pendingOrders == 0 && m_values.inProgressOrders == 0;
    // The fourth row is ready in any case, since a number of completed orders is neither good nor
    // bad. The score therefore runs from 1/4 to 4/4.
    return {
        {l.sellerDashboardStoreStatusLabel(), named ? l.sellerDashboardStoreCreated() : l.sellerDashboardNeedsSetup(),
         named ? l.sellerDashboardStoreCreatedDetail() : l.sellerDashboardStoreNeedsSetupDetail(), named},
        {l.sellerDashboardBusinessStatusLabel(),
         open ? l.sellerDashboardOpenForBusiness() : l.adminColdWalletMaintenance(),
         open ? l.sellerDashboardOpenForBusinessDetail() : l.sellerDashboardMaintenanceDetail(), open},
        {l.deliveryFulfillmentStatus(), fulfilling ? l.sellerDashboardNormal() : l.sellerDashboardNeedsAttention(),
         l.sellerDashboardFulfillmentStatusDetail(), fulfilling},
        {l.sellerDashboardCompletedTodayLabel(), QString::number(m_values.completedOrders),
         l.sellerDashboardCompletedTodayDetail(), true},
    };
}

QCoro::Task<> SellerHomeTabPage::loadSellerHomeData()
{
    // Marks this load as the newest before anything is requested, so an earlier one that is still
    // waiting gives way at its next guard.
    m_load.restart();
    setLoading(true);
    // Both start now; the second is awaited after the first, so the slower one sets the pace.
    QCoro::Task<std::optional<api::SellerOrderStatsDTO>> statsTask = m_orders.getSellerOrderStats();
    QCoro::Task<std::optional<api::UserInfo>> profileTask = m_auth.getProfile(false);
    // attempt() turns an exception into an outcome, so a failed first request does not skip the
    // wait for the second. The outcomes are looked at only when both are in.
    auto stats = co_await m_load.guard(attempt(std::move(statsTask)));
    auto profile = co_await m_load.guard(attempt(std::move(profileTask)));
    // This page lives and no newer load began.
    const OutcomeFailure *failed = !stats     ? static_cast<const OutcomeFailure *>(&stats)
                                   : !profile ? static_cast<const OutcomeFailure *>(&profile)
                                              : nullptr;
    if (failed) {
        const std::exception_ptr failure = failed->failure();
        // m_values has not been touched at this point, so the render shows the figures of the last
        // successful load again.
        setLoading(false);
        // A refused permission goes to the shared handler, started on its own because this
        // coroutine ends right after. Any other failure becomes a toast, with the general loading
        // text as the fallback.
        if (Unified403Handler::is403Error(failure))
            startDetached(Unified403Handler::handle403Error(QPointer<QWidget>(this)),
                          u"SellerHomeTabPage.authorization"_qs);
        else
            AppToast::error(this, ErrorDisplayHelper::getErrorMessage(failure, l10n::catalogue().loadFailed()));
        co_return;
    }
    // Success may still bring no counters, as the outcome holds an optional. Missing counters, and
    // missing fields within them, count as 0.
    const std::optional<api::SellerOrderStatsDTO> &counters = *stats;
    const qint64 pending = counters ? counters->pendingOrders.value_or(0) : 0;
    const qint64 underway = counters ? counters->inProgressOrders.value_or(0) : 0;
    const qint64 total = counters ? counters->totalOrders.value_or(0) : 0;
    m_values.pendingOrders = pending;
    m_values.inProgressOrders = underway;
    // What is neither to ship nor under way counts as completed. A total of 10 with 3 and 2 gives
    // 5; a total of 4 with the same two would give -1 and is raised to 0.
    m_values.completedOrders = std::max<qint64>(total - pending - underway, 0);
    m_values.profile = *profile;
    // The profile read has given the account's figure to the preferences; the sessions' counts win over it.
    if (m_unread)
        m_values.chatUnread = m_unread->totalUnreadCount();
    // Set directly rather than through setLoading(), which returns early when the flag is
    // unchanged. The new values have to be drawn in either case, and this way they are drawn once.
    m_loading = false;
    render();
}

void SellerHomeTabPage::setLoading(bool loading)
{
    // A second load that starts while one is running causes no extra render here.
    if (m_loading == loading)
        return;
    m_loading = loading;
    render();
}

void SellerHomeTabPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Within one form the layouts adapt by themselves; the tree is rebuilt only when the width
    // crosses into another form. Until the first render no form is recorded, and resize events
    // pass without effect.
    if (m_renderedForm && *m_renderedForm != currentForm())
        render();
}

void SellerHomeTabPage::render()
{
    const Form form = currentForm();
    m_renderedForm = form;
    // Read before the old tree is taken away, since the bar falls back once its content is gone.
    // The value is put back at the end, and the bar limits it when the new content is shorter.
    const int scrolled = m_scroll->verticalScrollBar() ? m_scroll->verticalScrollBar()->value() : 0;
    auto *viewport = new QWidget;
    viewport->setObjectName(u"sellerHomeViewport"_qs);
    auto *centred = new QHBoxLayout(viewport);
    const int edge = form == Form::desktop ? 24 : 16;
    centred->setContentsMargins(frontstageListPadding(this, edge, edge, edge));
    // m_content and m_column are set anew on each render and belong to the new viewport. A pointer
    // to a widget of the old tree must not be kept across a render.
    m_content = new QWidget;
    m_content->setObjectName(u"sellerHomeContent"_qs);
    m_content->setMaximumWidth(kMaxContentWidth);
    centred->addStretch(0);
    centred->addWidget(m_content, 1, Qt::AlignTop);
    centred->addStretch(0);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addWidget(buildHeader());
    m_column->addSpacing(24);
    QWidget *queue = buildQueueCard();
    QWidget *readiness = buildReadinessCard();
    if (form == Form::desktop) {
        auto *row = new QHBoxLayout;
        row->setSpacing(16);
        // The stretch factors share the width 11 to 10: of 1050 pixels left after the gap, the
        // queue gets 550 and the readiness card 500. Aligning to the top keeps the shorter card at
        // its own height.
        row->addWidget(queue, 11, Qt::AlignTop);
        row->addWidget(readiness, 10, Qt::AlignTop);
        m_column->addLayout(row);
    } else {
        m_column->addWidget(queue);
        m_column->addSpacing(16);
        m_column->addWidget(readiness);
    }
    m_column->addStretch(1);
    // takeWidget() hands the old tree back to the caller, so it has to be deleted here. On the
    // first render there is none, and deleting null does nothing.
    delete m_scroll->takeWidget();
    m_scroll->setWidget(viewport);
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

QWidget *SellerHomeTabPage::buildHeader()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    QLabel *title = makePlainLabel(l.sellerDashboardHeaderTitle(), themeTextStyle(this, TextStyle::headlineSmall, 900));
    title->setObjectName(u"sellerCommandHeaderTitle"_qs);
    title->setWordWrap(true);
    column->addWidget(title);
    // The first readiness row makes the same test on the store name, so the header and that row
    // agree.
    const QString description = m_values.storeName().isEmpty() ? l.sellerDashboardHeaderSetupDescription()
                                                               : l.sellerDashboardHeaderStoreDescription();
    QLabel *text = makePlainLabel(
        description, themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, kitScheme(this).onSurfaceVariant));
    text->setObjectName(u"sellerCommandHeaderDescription"_qs);
    text->setWordWrap(true);
    column->addWidget(text);
    auto *card = new FrontstageCard(inner);
    card->setObjectName(u"sellerCommandHeader"_qs);
    card->setMargin(QMargins());
    card->setPadding(QMargins(16, 16, 16, 16));
    card->setBorderColor(withOpacity(QColor::fromRgba(kSellerFineColour), 0.24));
    return card;
}

QWidget *SellerHomeTabPage::buildQueueCard()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const QList<SellerQueueItem> items = queueItems();
    QWidget *trailing = nullptr;
    // While a load runs, a text takes the button's place, so this card cannot start a second one.
    // Both loading changes render the page, which is what swaps the two.
    if (m_loading) {
        trailing = makePlainLabel(
            l.updating(), themeTextStyle(this, TextStyle::labelMedium, std::nullopt, kitScheme(this).onSurfaceVariant));
        trailing->setObjectName(u"sellerFulfillmentQueueUpdating"_qs);
    } else {
        QPushButton *refresh = makeTextButton(l.refresh(), this, u"refresh"_qs);
        refresh->setObjectName(u"sellerFulfillmentQueueRefresh"_qs);
        QPointer<SellerHomeTabPage> self(this);
        connect(refresh, &QPushButton::clicked, this, [self] {
            if (self)
                self->m_scope.launch(self->loadSellerHomeData(), u"SellerHomeTabPage.refresh"_qs);
        });
        trailing = refresh;
    }
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kTileSpacing);
    for (int i = 0; i < items.size(); ++i)
        column->addWidget(buildQueueTile(items[i], i));
    // The subtitle counts tiles, not orders or messages: 5 orders to ship and 3 unread messages,
    // with none in progress, give 3, as after-sales is among them.
    return dashboardSection(l.sellerDashboardTodayTasksTitle(),
                            l.sellerDashboardAttentionCount(static_cast<int>(items.size())),
                            l.sellerDashboardTodayTasksInfo(), trailing, body, u"sellerFulfillmentQueue"_qs, this);
}

QWidget *SellerHomeTabPage::buildReadinessCard()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const QList<SellerReadinessItem> items = readinessItems();
    // An unnamed shop that is open and has no orders waiting or under way scores 3/4.
    const auto ready = std::count_if(items.begin(), items.end(), [](const SellerReadinessItem &i) { return i.ok; });
    QLabel *score =
        chip(u"%1/%2"_qs.arg(ready).arg(items.size()), kitScheme(this).primary, u"sellerStoreReadinessScore"_qs);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kTileSpacing);
    for (int i = 0; i < items.size(); ++i)
        column->addWidget(buildReadinessTile(items[i], i));
    return dashboardSection(l.sellerDashboardOperationsStatusTitle(), l.sellerDashboardOperationsStatusSubtitle(),
                            l.sellerDashboardOperationsStatusInfo(), score, body, u"sellerStoreReadinessCard"_qs, this);
}

// On a mobile width the whole tile is the button and a chevron marks it. On wider forms the tile
// is passive and carries a button of its own, so there is one control per task either way.
QWidget *SellerHomeTabPage::buildQueueTile(const SellerQueueItem &item, int index)
{
    const bool mobile = currentForm() == Form::mobile;
    QWidget *tile = nullptr;
    if (mobile) {
        auto *button = new TileButton;
        // The handler is copied into the lambda, because the item belongs to a list that ends with
        // buildQueueCard.
        connect(button, &QAbstractButton::clicked, this, [onTap = item.onTap] {
            if (onTap)
                onTap();
        });
        tile = button;
    } else {
        tile = new PlainTile;
    }
    tile->setObjectName(u"sellerQueueItem_%1"_qs.arg(index));
    tile->setAccessibleName(item.title + u"，"_qs + item.detail);
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    auto *disc = new IconDisc(item.icon, 44, 22, withOpacity(item.colour, 0.14), item.colour);
    disc->setCornerRadius(12);
    disc->setObjectName(u"sellerQueueItemIcon"_qs);
    row->addWidget(disc, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    QLabel *title = oneLine(item.title, themeTextStyle(this, TextStyle::titleSmall, 700));
    title->setObjectName(u"sellerQueueItemTitle"_qs);
    texts->addWidget(title);
    auto *statusRow = new QHBoxLayout;
    statusRow->setSpacing(6);
    // A count of 3 puts "3" before the status text; an item without a count gets "!" there.
    const QString count = item.count ? QString::number(*item.count) : u"!"_qs;
    statusRow->addWidget(chip(count + u' ' + item.status, item.colour, u"sellerQueueItemStatus"_qs), 0);
    statusRow->addWidget(infoMark(item.detail, 18, this, u"sellerQueueItemInfo"_qs), 0, Qt::AlignVCenter);
    statusRow->addStretch(1);
    texts->addLayout(statusRow);
    // The text column takes all the free width. It needs the stretch because the one-line title
    // asks for no width of its own.
    row->addLayout(texts, 1);
    if (mobile) {
        auto *pill = new QWidget;
        pill->setObjectName(u"sellerQueueItemChevron"_qs);
        // The margins of 5 on each side leave 30 - 10 = 20, the size of the icon, and the radius
        // of 15 makes the square a circle. A change to one number needs the others changed too.
        pill->setFixedSize(30, 30);
        auto *pillLayout = new QHBoxLayout(pill);
        pillLayout->setContentsMargins(5, 5, 5, 5);
        pillLayout->addWidget(new IconLabel(u"chevron_right"_qs, 20, item.colour));
        // The selector names the widget, so the background does not pass on to the icon inside. It
        // has to match the object name set above.
        pill->setStyleSheet(u"QWidget#sellerQueueItemChevron { background: %1; border-radius: 15px; }"_qs.arg(
            cssColor(withOpacity(item.colour, 0.12))));
        row->addWidget(pill, 0, Qt::AlignVCenter);
    } else if (item.actionLabel) {
        QPushButton *action = makeOutlinedButton(*item.actionLabel, this);
        action->setObjectName(u"sellerQueueItemAction"_qs);
        action->setMinimumSize(76, 40);
        action->setStyleSheet(u"QPushButton { background: transparent; color: %1; border: 1px solid %2;"
                              " border-radius: 8px; padding: 8px 14px; font-weight: 600; }"
                              " QPushButton:hover { background: %3; }"_qs.arg(
                                  cssColor(item.colour), cssColor(withOpacity(item.colour, 0.6)),
                                  cssColor(withOpacity(item.colour, 0.08))));
        connect(action, &QPushButton::clicked, this, [onTap = item.onTap] {
            if (onTap)
                onTap();
        });
        row->addWidget(action, 0, Qt::AlignVCenter);
    }
    return tile;
}

QWidget *SellerHomeTabPage::buildReadinessTile(const SellerReadinessItem &item, int index)
{
    // The one flag picks the colour and the icon together. The value is drawn in that colour too,
    // while the label keeps the normal text colour.
    const QColor colour = QColor::fromRgba(item.ok ? kSellerFineColour : kSellerNeedsSellerColour);
    auto *tile = new PlainTile;
    tile->setObjectName(u"sellerReadinessItem_%1"_qs.arg(index));
    tile->setAccessibleName(item.label + u"，"_qs + item.detail);
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    auto *icon = new IconLabel(item.ok ? u"check_circle"_qs : u"error_outline"_qs, 22, colour);
    icon->setObjectName(u"sellerReadinessItemIcon"_qs);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *label = oneLine(item.label, themeTextStyle(this, TextStyle::titleSmall, 700));
    label->setObjectName(u"sellerReadinessItemLabel"_qs);
    texts->addWidget(label);
    QLabel *value = oneLine(item.value, themeTextStyle(this, TextStyle::bodyMedium, 600, colour));
    value->setObjectName(u"sellerReadinessItemValue"_qs);
    texts->addWidget(value);
    row->addLayout(texts, 1);
    row->addWidget(infoMark(item.detail, 18, this, u"sellerReadinessItemInfo"_qs), 0, Qt::AlignVCenter);
    return tile;
}

void SellerHomeTabPage::openOrdersTab()
{
    // The value "orders" is the one SellerHomePage::tabForQuery() maps to the orders tab, so a
    // rename has to be made in both places.
    openRoute(m_router, u"/seller?tab=orders"_qs, u"SellerHomeTabPage.orders"_qs);
}

void SellerHomeTabPage::openChat()
{
    openRoute(m_router, ChatSessionListRoute(), u"SellerHomeTabPage.chat"_qs);
}

} // namespace porlu::features::seller

#include "moc_seller_home_tab_page.cpp"
