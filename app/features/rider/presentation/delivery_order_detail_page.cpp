/*
 * Shows one delivery order to its rider and carries out what the rider does with it: report
 * progress, open navigation, copy the number, look at the position. Two independent loads fill the
 * page, one for the order and one for the position, and render() turns the resulting fields into
 * exactly one body: skeleton, error panel, not-found panel or the cards. A new order load rebuilds
 * that whole body, while a new position is only passed to the map already on show. Reports run
 * dialog, request and reload in that order, so the cards come back with the status the server now
 * holds. Callbacks that may outlast a redraw take copies of their texts and, mostly, a QPointer to
 * the page.
 */
#include "features/rider/presentation/delivery_order_detail_page.h"

#include "features/rider/domain/delivery_order_helpers.h"
#include "features/rider/presentation/widgets/delivery_widgets.h"
#include "features/rider/presentation/widgets/simple_delivery_map.h"

#include "app_localizations.h"
#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/router/route_loop_fixer.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/line_breaks.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/api_error_parser.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "core/utils/purchase_money_formatter.h"
#include "localizations_scope.h"
#include "porlu/api/api/delivery_api.h"
#include "porlu/api/api/member_orders_api.h"
#include "porlu/api/api_exception.h"

#include <QClipboard>
#include <QDialog>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace porlu::features::rider {

using namespace core;

namespace {

// Used for both the skeleton and the real cards, so the cards keep their distance when one
// replaces the other.
constexpr int kDeliveryDetailGap = 16;

// The order as the page shows it: the delivery and, when the rider's endpoint gave it, the server's states.
struct LoadedDeliveryOrder {
    // Empty after the history fallback; the task card then has no server actions to go by and the
    // status alone decides whether a report is offered.
    std::optional<api::OrderQueryResult> result;
    // Filled on both paths, so a LoadedDeliveryOrder without a delivery does not exist: a failed
    // search throws instead.
    api::DeliveryDetail detail;
};

// Fixed notation with six decimals, whatever the value's own length: the default position 22.3193,
// 114.1694 reads "22.319300, 114.169400".
QString riderPositionText(const GeoPosition &position)
{
    return QString::number(position.latitude, 'f', 6) + u", "_qs + QString::number(position.longitude, 'f', 6);
}

// The rider's endpoint first; without a delivery in its answer, the first page of the rider's history.
QCoro::Task<LoadedDeliveryOrder> fetchDeliveryOrder(api::MemberOrdersApi &orders, api::DeliveryApi &delivery,
                                                    Logger &log, QString orderId)
{
    // An exception from this call leaves the coroutine at once; the history is tried only when the
    // call answers without a delivery.
    std::optional<api::OrderQueryResult> result = co_await orders.getOrderByDeliveryer(orderId);
    if (result && result->deliveryDetail) {
        log.info(u"Order detail loaded successfully through order metadata: orderId=%1, status=%2"_qs.arg(
            result->deliveryDetail->orderId, result->deliveryDetail->status.wireText()));
        // The detail is copied out because result keeps its own deliveryDetail too: the page reads
        // the delivery from one field and the action states from the other.
        api::DeliveryDetail detail = *result->deliveryDetail; // before the result moves
        co_return LoadedDeliveryOrder{std::move(result), std::move(detail)};
    }
    // From here on the first answer is dropped, even if it held action states, because it named no
    // delivery to show beside them.
    api::DeliveryHistoryParam param;
    param.page = 1;
    param.size = DeliveryOrderDetailPage::kHistoryFallbackSize;
    const std::optional<api::PageDeliveryDetail> page = co_await delivery.getDeliveryHistory(param);
    // No page at all and a page without entries throw different messages, which keeps the two
    // apart in the log; the page shows both through the same error panel.
    if (!page)
        throw std::runtime_error("Unable to load order information: API returned empty");
    // The server's empty flag is optional. When it is missing it counts as false and the content
    // itself decides, so an unflagged empty page is still caught here.
    if (page->empty.value_or(false) || page->content.isEmpty())
        throw std::runtime_error("Order not found: delivery history is empty");
    log.info(u"Received delivery history page: totalElements=%1, totalPages=%2, currentPage=%3, contentSize=%4"_qs
                 .arg(page->totalElements.value_or(0))
                 .arg(page->totalPages.value_or(0))
                 .arg(page->number.value_or(0))
                 .arg(page->content.size()));
    // The match is on the exact order id, and the first hit ends the search.
    for (const api::DeliveryDetail &entry : page->content) {
        if (entry.orderId == orderId) {
            log.info(u"Order detail loaded successfully: orderId=%1, status=%2"_qs.arg(entry.orderId,
                                                                                       entry.status.wireText()));
            // nullopt marks the delivery as coming from the history, which carries no action
            // states.
            co_return LoadedDeliveryOrder{std::nullopt, entry};
        }
    }
    // Only the first page is searched.
    log.warning(u"Order %1 not found in first page. Total pages: %2, Current page: %3"_qs.arg(orderId)
                    .arg(page->totalPages.value_or(0))
                    .arg(page->number.value_or(0)));
    // Thrown rather than returned as "none", so an order beyond the searched page ends in
    // loadOrderDetail's error branch, with its retry button.
    throw std::runtime_error("Order is not present in current delivery history");
}

// The device's position, else the saved one; none when neither can be had.
QCoro::Task<std::optional<GeoPosition>> findRiderPosition(LocationService *location, Logger &log)
{
    // The location service is optional. Without it the caller gets none, as when neither position
    // is known, and falls back to the default position.
    if (!location)
        co_return std::nullopt;
    // A device answer wins over the saved one, which is not even asked for then. An exception here
    // passes to the caller, skipping the saved position as well.
    if (const std::optional<UserLocation> current = co_await location->getCurrentLocation()) {
        const GeoPosition position{current->latitude, current->longitude};
        log.info(u"Current location loaded: "_qs + riderPositionText(position));
        co_return position;
    }
    if (const std::optional<UserLocation> saved = co_await location->getSavedLocation()) {
        const GeoPosition position{saved->latitude, saved->longitude};
        log.info(u"Using saved location: "_qs + riderPositionText(position));
        co_return position;
    }
    // None is an ordinary outcome, told apart from an exception by loadCurrentLocation, which logs
    // the one as a warning and the other as an error.
    co_return std::nullopt;
}

// Takes the QPointer by value so that the coroutine holds its own copy; the indicator's callback
// can fire when the page is already gone. When the page is gone or already loading, the task ends
// at once without a request.
QCoro::Task<> reloadDeliveryOrderDetail(QPointer<DeliveryOrderDetailPage> page)
{
    // A pull while the order is loading waits for that load rather than starting it over.
    if (page && !page->isLoading())
        co_await page->loadOrderDetail();
}

// A free function rather than a member, so that nothing in it touches the page after the router
// has begun to replace it. The pointer is checked because the router may be gone too.
QCoro::Task<> leaveDeliveryOrderDetail(QPointer<AppRouter> router)
{
    if (router)
        co_await DetailBackNavigation::toDeliveryOrders(*router);
}

// Gives the system's fixed-width face the size of the body text, so that ids, amounts and
// addresses line up with the labels beside them. Only the size is taken over; weight and family
// stay those of the system font.
QFont riderMonospace(const QWidget *context)
{
    // The system's fixed font brings its own size, which need not match the kit's, hence the
    // correction below. If the body font reports neither a pixel nor a point size, this one stays.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFont body = UIText::bodyMedium(context).font();
    // The kit's styles are sized in pixels; a point size is only there when the style has none.
    if (body.pixelSize() > 0)
        font.setPixelSize(body.pixelSize());
    else if (body.pointSizeF() > 0)
        font.setPointSizeF(body.pointSizeF());
    return font;
}

QLabel *riderSectionHeading(const QString &text, const QWidget *context, const QString &objectName)
{
    QLabel *label = makePlainLabel(text, themeTextStyle(context, TextStyle::titleMedium, 700));
    label->setObjectName(objectName);
    label->setWordWrap(true);
    return label;
}

// Builds the frame shared by the cards. The outer margin is zero because the columns around the
// cards already space them by kDeliveryDetailGap.
FrontstageCard *riderDetailCard(QWidget *inner, const QString &objectName, const QWidget *context)
{
    auto *card = new FrontstageCard(inner);
    card->setObjectName(objectName);
    card->setMargin(QMargins());
    card->setPadding(QMargins(16, 16, 16, 16));
    // In the dark theme the card gets 5 % white over the surface colour, so it stands out from the
    // page, whose background is that same surface. The light theme keeps the card's own colour.
    if (kitIsDark(context))
        card->setBackgroundColor(blendOver(kitScheme(context).surface, withOpacity(Qt::white, 0.05)));
    return card;
}

// Returns the widget and hands its layout back through column, which must not be null. Callers add
// rows through the layout and pass the widget on to a card; until then it has no parent.
QWidget *riderCardColumn(QVBoxLayout **column)
{
    auto *inner = new QWidget;
    *column = new QVBoxLayout(inner);
    (*column)->setContentsMargins(0, 0, 0, 0);
    (*column)->setSpacing(12);
    return inner;
}

// The kit's filled button: in either theme its label takes the ink that reads on the theme's primary.
QPushButton *riderFilledButton(const QString &text, const QWidget *context, const QString &icon = {})
{
    return makeFilledButton(text, const_cast<QWidget *>(context), icon);
}

// A block of placeholders for one information card: a heading bar, then lines stopping short by 32 each.
QWidget *deliveryDetailInfoSkeletonCard(int lines, int lineHeight)
{
    QVBoxLayout *column = nullptr;
    QWidget *inner = riderCardColumn(&column);
    column->addWidget(new SkeletonLoading(120, 18, 6), 0, Qt::AlignLeft);
    // Counting from 1 makes even the first line stop short of the heading's edge: three lines get
    // right margins of 32, 64 and 96.
    for (int i = 1; i <= lines; ++i)
        column->addWidget(new SkeletonLoading(kInfinite, lineHeight, 6, QMargins(0, 0, 32 * i, 0)));
    auto *card = new FrontstageCard(inner);
    card->setObjectName(u"deliveryDetailInfoSkeletonCard"_qs);
    card->setMargin(QMargins());
    card->setPadding(QMargins(16, 16, 16, 16));
    return card;
}

// Copies the arrangement of buildDetail() so that little moves when the order arrives: task, order
// info with three rows, addresses with two taller rows, map, customer with two rows, actions. A
// card added, removed or moved there needs the same change here.
QWidget *deliveryOrderDetailSkeleton()
{
    auto *list = new QWidget;
    list->setObjectName(u"deliveryOrderDetailSkeleton"_qs);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kDeliveryDetailGap);
    {
        QVBoxLayout *status = nullptr;
        QWidget *inner = riderCardColumn(&status);
        auto *head = new QHBoxLayout;
        auto *titles = new QVBoxLayout;
        titles->addWidget(new SkeletonLoading(180, 22, 6));
        titles->addWidget(new SkeletonLoading(72, 24, 12));
        head->addLayout(titles, 1);
        head->addWidget(new SkeletonLoading(120, 40, 8), 0, Qt::AlignTop);
        status->addLayout(head);
        status->addWidget(new SkeletonLoading(kInfinite, 44, 8));
        status->addWidget(new SkeletonLoading(kInfinite, 58, 8));
        status->addWidget(new SkeletonLoading(kInfinite, 58, 8));
        column->addWidget(riderDetailCard(inner, u"deliveryDetailStatusSkeletonCard"_qs, list));
    }
    column->addWidget(deliveryDetailInfoSkeletonCard(3, 18));
    column->addWidget(deliveryDetailInfoSkeletonCard(2, 52));
    {
        QVBoxLayout *map = nullptr;
        QWidget *inner = riderCardColumn(&map);
        map->addWidget(new SkeletonLoading(120, 18, 6), 0, Qt::AlignLeft);
        // Takes the height from the map widget itself, so the cards below the map stay in place
        // when it appears.
        map->addWidget(new SkeletonLoading(kInfinite, SimpleDeliveryMap::kHeight, 12));
        column->addWidget(riderDetailCard(inner, u"deliveryDetailMapSkeletonCard"_qs, list));
    }
    column->addWidget(deliveryDetailInfoSkeletonCard(2, 18));
    {
        auto *inner = new QWidget;
        auto *row = new QHBoxLayout(inner);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addStretch(1);
        row->addWidget(new SkeletonLoading(144, 40, 8));
        row->addWidget(new SkeletonLoading(144, 40, 8));
        column->addWidget(riderDetailCard(inner, u"deliveryDetailActionsSkeletonCard"_qs, list));
    }
    // Takes up spare height, so the cards keep their own heights instead of being stretched.
    column->addStretch(1);
    return list;
}

// The page's scrolling frame: the list padding, the content centred at the top and at most 980 wide.
QScrollArea *deliveryDetailScroll(QWidget *content, const QWidget *context, const QString &objectName)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(objectName);
    // Lets the scroll area resize its content to the visible width. Without it, word wrap and the
    // width-dependent button card would have no page width to follow.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that came and went would change the width available to the content, and with it the
    // wrapping and the height that decide whether the bar is needed.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *viewport = new QWidget;
    auto *row = new QHBoxLayout(viewport);
    row->setContentsMargins(frontstageListPadding(context, 16, 16, 16));
    // The limit applies to the content, not to the viewport, so on wide windows the scroll bar
    // stays at the window's edge.
    content->setMaximumWidth(DeliveryOrderDetailPage::kMaxContentWidth);
    // Equal stretches either side centre it once it reaches its maximum width.
    row->addStretch(0);
    row->addWidget(content, 1, Qt::AlignTop);
    row->addStretch(0);
    scroll->setWidget(viewport);
    return scroll;
}

// Centres a state panel in both directions. A maxWidth of 0 means no limit: the error panel passes
// 520, the not-found panel 0.
QWidget *centredDeliveryPanel(QWidget *panel, int maxWidth)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(24, 24, 24, 24);
    column->addStretch(1);
    if (maxWidth > 0)
        panel->setMaximumWidth(maxWidth);
    column->addWidget(panel, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

} // namespace

// ---- rows ----

DeliveryInfoRow::DeliveryInfoRow(const QString &label, const QString &value, QWidget *parent,
                                 std::function<void()> onCopy)
    : QWidget(parent)
{
    // The parent serves first as the source of theme and fonts; once the row is added to a card's
    // column, Qt moves it under that card's widget.
    setObjectName(u"deliveryInfoRow"_qs);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    constexpr int captionWidth = 80;
    // Created empty because the wrapping below measures with the label's own font, which exists
    // only once the label has its style.
    QLabel *caption = makePlainLabel(
        QString(), themeTextStyle(parent, TextStyle::bodyMedium, 600, kitScheme(parent).onSurfaceVariant));
    // A fixed width puts the values of stacked rows at the same left edge, however long their
    // captions are.
    caption->setFixedWidth(captionWidth);
    // The kit's lines, set as they are: Qt's own wrap cuts a Thai compound ("หมายเลขคำ / สั่งซื้อ").
    caption->setText(core::wrapLines(label + u":"_qs, caption->fontMetrics(), captionWidth).join(u'\n'));
    caption->setObjectName(u"deliveryInfoRowCaption"_qs);
    row->addWidget(caption, 0, Qt::AlignTop);
    QLabel *shown = makePlainLabel(value, UIText::bodyMedium(parent));
    shown->setObjectName(u"deliveryInfoRowValue"_qs);
    shown->setFont(riderMonospace(parent));
    shown->setWordWrap(true);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Without a copy button the value takes the whole remaining width. With one it gets stretch 0,
    // so the button follows right after the text and the stretch added at the end takes the rest.
    row->addWidget(shown, onCopy ? 0 : 1, Qt::AlignTop);
    if (onCopy) {
        auto *copy = new QToolButton;
        copy->setObjectName(u"deliveryInfoRowCopyButton"_qs);
        copy->setIcon(kitIcon(u"content_copy"_qs, kitScheme(parent).primary, 16));
        copy->setAutoRaise(true);
        copy->setCursor(Qt::PointingHandCursor);
        copy->setToolTip(core::plainToolTip(l10n::catalogue().copyLabel(label)));
        // The button shows an icon and no text, so its tooltip doubles as the name that assistive
        // technology reads out.
        copy->setAccessibleName(copy->toolTip());
        // The callback is copied into the connection and lives as long as the button, independent
        // of the constructor's argument.
        connect(copy, &QToolButton::clicked, this, [onCopy] { onCopy(); });
        row->addWidget(copy, 0, Qt::AlignTop);
        row->addStretch(1);
    }
}

// The button depends on offerNavigation alone, not on whether a callback was given, so a caller
// without an address can pass false and still hand over its callback.
DeliveryAddressRow::DeliveryAddressRow(const QString &label, const QString &address, const QString &icon,
                                       bool offerNavigation, std::function<void()> onNavigate, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"deliveryAddressRow"_qs);
    const AppColorScheme &scheme = kitScheme(parent);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new IconLabel(icon, 22, scheme.primary), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(
        makePlainLabel(label + u":"_qs, themeTextStyle(parent, TextStyle::bodyMedium, 600, scheme.onSurfaceVariant)));
    QLabel *shown = makePlainLabel(address, UIText::bodyMedium(parent));
    shown->setObjectName(u"deliveryAddressRowValue"_qs);
    shown->setFont(riderMonospace(parent));
    shown->setWordWrap(true);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(shown);
    // The stretch of 1 gives the spare width to the texts, which keeps the button at its own size
    // on the far side.
    row->addLayout(texts, 1);
    if (offerNavigation) {
        QPushButton *navigate = makeOutlinedButton(l10n::catalogue().navigate(), parent, u"navigation"_qs);
        navigate->setObjectName(u"deliveryAddressRowNavigate"_qs);
        // An empty std::function throws when called, so a row offered without a callback ignores
        // the click instead.
        connect(navigate, &QPushButton::clicked, this, [onNavigate] {
            if (onNavigate)
                onNavigate();
        });
        row->addWidget(navigate, 0, Qt::AlignVCenter);
    }
}

// ---- navigation actions ----

DeliveryNavigationActions::DeliveryNavigationActions(QList<QPushButton *> buttons, QWidget *parent)
    : QWidget(parent)
    , m_buttons(std::move(buttons))
{
    // No layout manages the buttons: as children they are deleted with this widget, and place()
    // sets their geometry.
    for (QPushButton *button : m_buttons)
        button->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag the surrounding layout would not ask heightForWidth(), and the card would
    // keep one height whether the buttons stack or share a line.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Measures and arranges with the same arithmetic: heightForWidth() calls it with apply false,
// resizeEvent() with true. Keeping both in one function guarantees that the height asked for fits
// the arrangement made. It returns the total height, 0 without buttons.
int DeliveryNavigationActions::place(int width, bool apply) const
{
    if (m_buttons.isEmpty())
        return 0;
    // Below kRowFrom the buttons stack, each as wide as the widget and as high as its own hint.
    if (width < kRowFrom) {
        int y = 0;
        for (QPushButton *button : m_buttons) {
            const int h = button->sizeHint().height();
            if (apply)
                button->setGeometry(0, y, width, h);
            y += h + kGap;
        }
        // The loop adds a gap after the last button too; it is taken off here. With no buttons
        // this would be negative, which the early return prevents.
        return y - kGap;
    }
    // Lines filled from the start, each then pushed to the end.
    QList<QList<QPushButton *>> lines(1);
    // Width taken on the current line so far, counting gaps between buttons but none after the
    // last.
    int used = 0;
    for (QPushButton *button : m_buttons) {
        // A button wider than the widget is cut to its width. The second pass repeats the same
        // limit, so the two passes agree on the widths.
        const int w = std::min(width, button->sizeHint().width());
        // An empty line accepts a button whatever its width, so no line stays empty. If the gap
        // were 8 and the width 700, buttons of 300, 300 and 200 would give 300 + 8 + 300 = 608,
        // which fits, then 608 + 8 + 200 = 816, which starts a second line.
        if (!lines.last().isEmpty() && used + kGap + w > width) {
            lines.append(QList<QPushButton *>());
            used = 0;
        }
        used += (lines.last().isEmpty() ? 0 : kGap) + w;
        lines.last().append(button);
    }
    int y = 0;
    for (const QList<QPushButton *> &line : lines) {
        // Starts one gap below zero because the loop adds a gap for each button. If the gap were
        // 8, buttons of 100 and 120 would give -8 + 108 + 128 = 228, that is 100 + 8 + 120.
        int lineWidth = -kGap;
        int lineHeight = 0;
        for (QPushButton *button : line) {
            lineWidth += kGap + std::min(width, button->sizeHint().width());
            // Buttons on one line all get the height of the tallest.
            lineHeight = std::max(lineHeight, button->sizeHint().height());
        }
        // What the line leaves free goes in front of it, which pushes the line against the right
        // edge. It cannot be negative, since the first pass closed each line before it grew past
        // the width.
        int x = width - lineWidth;
        for (QPushButton *button : line) {
            const int w = std::min(width, button->sizeHint().width());
            if (apply)
                button->setGeometry(x, y, w, lineHeight);
            x += w + kGap;
        }
        y += lineHeight + kGap;
    }
    return y - kGap;
}

// Asks for enough width to hold all buttons on one line, and never for less than kRowFrom, so the
// preferred form is the row. The sum counts one gap more than needed, which does no more than
// leave a little room.
QSize DeliveryNavigationActions::sizeHint() const
{
    int width = 0;
    for (QPushButton *button : m_buttons)
        width += button->sizeHint().width() + kGap;
    width = std::max(kRowFrom, width);
    return QSize(width, heightForWidth(width));
}

// A zero minimum lets the surrounding layout make this narrower than the row, which is what brings
// the stacked form about.
QSize DeliveryNavigationActions::minimumSizeHint() const
{
    return QSize(0, 0);
}

int DeliveryNavigationActions::heightForWidth(int width) const
{
    return place(width, false);
}

void DeliveryNavigationActions::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The object name tells which form is on show and changes with the width, so code looking the
    // widget up by name must reckon with both.
    setObjectName(isRow() ? u"deliveryOrderActionsWrap"_qs : u"deliveryOrderActionsColumn"_qs);
    place(width(), true);
}

// ---- the page ----

DeliveryOrderDetailPage::DeliveryOrderDetailPage(AppRouter &router, DeliveryOrderDetailPageServices services,
                                                 QString orderId, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_services(std::move(services))
    , m_orderId(std::move(orderId))
    , m_log(LoggerConfig::getLogger(u"DeliveryOrderDetailPage"_qs))
{
    // The router and the references and pointers in the services are used by later callbacks and
    // coroutines, so they have to remain valid while the page is in use.
    setObjectName(u"deliveryOrderDetailPage"_qs);
    // A child widget does not paint its palette's window colour by itself; without this the
    // surface colour set below would not show.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kitScheme(this).surface);
    setPalette(palette);
    const l10n::AppLocalizations &l = l10n::catalogue();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Leaving runs detached and holds only the router, because the navigation can take this page
    // away while it is still under way.
    QToolButton *back = makeBackButton(this, l.backToDeliveryOrders(), [this] {
        // The workspace's orders tab takes this page's place, whatever opened it.
        startDetached(leaveDeliveryOrderDetail(QPointer<AppRouter>(&m_router)), u"DeliveryOrderDetailPage.back"_qs);
    });
    back->setObjectName(u"deliveryOrderDetailBackToOrdersButton"_qs);
    QLabel *title = makePlainLabel(l.deliveryOrderDetail(), UIText::headingSmall(this));
    title->setObjectName(u"deliveryOrderDetailTitle"_qs);
    column->addWidget(AppBarBase::build(this, AppBarOptions{.titleWidget = title, .leading = back}));
    // Puts a first body under the app bar before either load starts, so both find the layout
    // complete.
    render();
    // Side by side: the order and the position touch different fields.
    m_load.launch(loadOrderDetail(), u"DeliveryOrderDetailPage.loadOrderDetail"_qs);
    // The position may arrive before the order. It then waits in m_currentLocation, and
    // buildMapCard() hands it to the map when that is built.
    m_locationLoad.launch(loadCurrentLocation(), u"DeliveryOrderDetailPage.loadCurrentLocation"_qs);
}

// The dialog is a child of the page and would otherwise be deleted by the base class, after the
// page's own members are gone. Its refresh button calls back into the page, so it goes first.
DeliveryOrderDetailPage::~DeliveryOrderDetailPage()
{
    if (m_locationDialog)
        delete m_locationDialog.data();
}

// Serves the retry button. A QCoro task runs as soon as it is called, up to its first suspension,
// so the state is already reset and the skeleton drawn when launch() receives it.
void DeliveryOrderDetailPage::reload()
{
    m_load.launch(loadOrderDetail(), u"DeliveryOrderDetailPage.reload"_qs);
}

// Reached from the map and from the location dialog. It leaves the order's state alone, so the
// cards stay on show while the position is sought.
void DeliveryOrderDetailPage::refreshLocation()
{
    m_locationLoad.launch(loadCurrentLocation(), u"DeliveryOrderDetailPage.refreshLocation"_qs);
}

// Draws the skeleton, waits for the order, then draws the outcome. A failure does not escape: it
// becomes m_error and an error panel, so callers that await this go on normally in either case.
QCoro::Task<> DeliveryOrderDetailPage::loadOrderDetail()
{
    m_load.begin(LoadState::loading);
    // An order from an earlier load stays in m_deliveryDetail meanwhile; render() tests the
    // loading flag first, so the skeleton wins over it.
    m_isLoading = true;
    m_error.reset();
    render();
    m_log.info(u"Loading delivery order detail for order: "_qs + m_orderId);
    auto loaded =
        co_await m_load.guard(attempt(fetchDeliveryOrder(m_services.orders, m_services.delivery, m_log, m_orderId)));
    // Has to be cleared before either render() below, which would otherwise draw the skeleton
    // again.
    m_isLoading = false;
    if (!loaded) {
        m_log.severe(u"Error loading order detail: "_qs + loaded.describeForLog());
        // The log gets the full description of the failure, while m_error gets a message meant for
        // display, with the given sentence as its fallback.
        m_error = ErrorDisplayHelper::getErrorMessage(loaded.failure(),
                                                      u"Failed to load delivery details. Refresh later."_qs);
        render();
        co_return;
    }
    // Both fields are replaced together, even when the new result is empty. Otherwise action
    // states from an earlier load could be combined with a delivery that came from the history.
    m_orderResult = std::move(loaded->result);
    m_deliveryDetail = std::move(loaded->detail);
    render();
}

// Ends with a position in every case that runs to the end: the one found, or the default after a
// failure or an empty answer. m_currentLocation is therefore empty only until the first search has
// finished.
QCoro::Task<> DeliveryOrderDetailPage::loadCurrentLocation()
{
    m_locationLoad.begin();
    m_log.info(u"Loading current location..."_qs);
    auto found = co_await m_locationLoad.guard(attempt(findRiderPosition(m_services.location, m_log)));
    // Two levels are unpacked here: found tells whether the search failed, *found whether it had a
    // position, and **found is that position.
    if (!found) {
        m_log.severe(u"Error loading current location: "_qs + found.describeForLog());
        m_currentLocation = kDefaultDeliveryPosition;
    } else if (*found) {
        m_currentLocation = **found;
    } else {
        m_currentLocation = kDefaultDeliveryPosition;
        m_log.warning(u"Using default location: "_qs + riderPositionText(kDefaultDeliveryPosition));
    }
    // Content even after a failure, since the default position stands in and no error is shown for
    // it.
    m_locationLoad.show(LoadState::content);
    // There is no map while the skeleton or a panel is on show. When there is one it is updated in
    // place, without render(), which would rebuild the cards and lose the scroll position.
    if (m_map)
        m_map->setCurrentLocation(m_currentLocation);
}

// Rebuilds everything below the app bar from the current fields. The order of the tests matters:
// loading hides an earlier error or order, and an error hides an order kept from before.
void DeliveryOrderDetailPage::render()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    QWidget *body = nullptr;
    // The old map goes with the old body. Cleared first, so a position arriving while no map is on
    // show is not sent to a widget about to be deleted; buildMapCard() sets it again.
    m_map = nullptr;
    LoadState shown = LoadState::content;
    if (m_isLoading) {
        shown = LoadState::loading;
        body = deliveryDetailScroll(deliveryOrderDetailSkeleton(), this, u"deliveryOrderDetailSkeletonScroll"_qs);
    } else if (m_error) {
        shown = LoadState::error;
        QPushButton *retry = riderFilledButton(l.walletRetry(), this, u"refresh"_qs);
        retry->setObjectName(u"deliveryOrderDetailRetryButton"_qs);
        retry->setIconSize(QSize(16, 16));
        retry->setMinimumSize(120, 44);
        retry->setAccessibleName(l.reloadDeliveryOrderDetail());
        connect(retry, &QPushButton::clicked, this, &DeliveryOrderDetailPage::reload);
        auto *panel = new FrontstageStatePanel(u"error_outline"_qs, l.loadOrderDetailFailed(),
                                               l.deliveryOrderDetailLoadFailedDescription(), kitScheme(this).error,
                                               nullptr, {retry});
        panel->setObjectName(u"deliveryOrderDetailErrorPanel"_qs);
        body = centredDeliveryPanel(panel, 520);
    } else if (!m_deliveryDetail) {
        // Neither loading, nor failed, nor holding an order. A load that finds nothing does not
        // come here, because fetchDeliveryOrder() throws in that case and the error panel is
        // shown.
        shown = LoadState::notFound;
        auto *panel = new FrontstageStatePanel(u"receipt_long"_qs, l.deliveryOrderNotFound(),
                                               l.deliveryOrderNotFoundDescription());
        panel->setObjectName(u"deliveryOrderDetailNotFoundPanel"_qs);
        body = centredDeliveryPanel(panel, 0);
    } else {
        body = buildDetail();
    }
    m_load.show(shown);
    // Relies on the constructor having installed a QVBoxLayout on the page; another kind of layout
    // there would make this cast invalid.
    auto *column = static_cast<QVBoxLayout *>(layout());
    // On the first call there is no old body to remove.
    if (m_body) {
        column->removeWidget(m_body);
        // A button of the old body may be the sender of what redraws.
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = body;
    // The stretch gives the body all the height the app bar leaves.
    column->addWidget(m_body, 1);
}

// Needs m_deliveryDetail to be set: the card builders below read it without a check. render()
// calls this only in the branch where it is.
QWidget *DeliveryOrderDetailPage::buildDetail()
{
    auto *list = new QWidget;
    list->setObjectName(u"deliveryOrderDetailColumn"_qs);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kDeliveryDetailGap);
    column->addWidget(buildTaskCard());
    column->addWidget(buildOrderInfoCard());
    column->addWidget(buildAddressCard());
    column->addWidget(buildMapCard());
    column->addWidget(buildCustomerCard());
    column->addWidget(buildNavigationCard());
    column->addStretch(1);

    // The refresh indicator wraps the scroll area, and the holder gives render() one widget to
    // swap for both.
    auto *holder = new QWidget;
    holder->setObjectName(u"deliveryOrderDetailContent"_qs);
    auto *holderColumn = new QVBoxLayout(holder);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    QScrollArea *scroll = deliveryDetailScroll(list, this, u"deliveryOrderDetailScroll"_qs);
    // The indicator keeps the callback, and a reload it starts deletes the body it sits in, so the
    // callback refers to the page through a guarded pointer.
    QPointer<DeliveryOrderDetailPage> self(this);
    auto *refresh = new RefreshIndicator(scroll, [self] { return reloadDeliveryOrderDetail(self); });
    refresh->setObjectName(u"deliveryOrderDetailRefreshIndicator"_qs);
    holderColumn->addWidget(refresh);
    return holder;
}

// A tinted box with icon and heading in the given colour and the text below in the ordinary body
// style. The text label is named after the panel, with "Body" appended.
QWidget *DeliveryOrderDetailPage::buildTaskInfoPanel(const QColor &colour, const QString &icon, const QString &body,
                                                     const QString &heading, const QString &objectName)
{
    QWidget *panel = makeRiderTintedBox(colour, 0.06, 0.0, 8);
    panel->setObjectName(objectName);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    auto *head = new QHBoxLayout;
    head->setSpacing(6);
    head->addWidget(new IconLabel(icon, 18, colour));
    head->addWidget(makePlainLabel(heading, themeTextStyle(this, TextStyle::labelLarge, 700, colour)), 1);
    column->addLayout(head);
    QLabel *text = makePlainLabel(body, UIText::bodyMedium(this));
    text->setObjectName(objectName + u"Body"_qs);
    text->setWordWrap(true);
    column->addWidget(text);
    return panel;
}

// Combines two sources: the texts that follow from the status, and the action states sent with the
// order. With an empty m_orderResult the card shows the status texts alone.
QWidget *DeliveryOrderDetailPage::buildTaskCard()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    // The status is optional here; a value outside the known ones, or none, still yields texts and
    // a colour, so the card needs no branch for it.
    const DeliveryStatus status = m_deliveryDetail->status;
    const DeliveryTaskUiCopy copy = getDeliveryTaskUiCopy(l, status);
    const QColor colour = getDeliveryStatusColor(scheme, status);
    QVBoxLayout *column = nullptr;
    QWidget *inner = riderCardColumn(&column);

    auto *head = new QHBoxLayout;
    head->setSpacing(12);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(6);
    QLabel *title = makePlainLabel(copy.taskTitle, themeTextStyle(this, TextStyle::titleLarge, 700));
    title->setObjectName(u"deliveryOrderDetailTaskTitle"_qs);
    title->setWordWrap(true);
    titles->addWidget(title);
    titles->addWidget(makeRiderPill(getDeliveryStatusText(l, status), colour, u"deliveryOrderDetailStatusChip"_qs), 0,
                      Qt::AlignLeft);
    head->addLayout(titles, 1);
    // With server states present the update action decides, so the button can be missing although
    // the status by itself would offer a report.
    if (canUpdateStatus(m_orderResult, copy)) {
        QPushButton *report = riderFilledButton(copy.primaryActionLabel, this);
        report->setObjectName(u"deliveryOrderDetailReportButton"_qs);
        report->setAccessibleName(l.adminOrderActionUpdateDelivery());
        connect(report, &QPushButton::clicked, this, &DeliveryOrderDetailPage::showStatusUpdateDialog);
        head->addWidget(report, 0, Qt::AlignTop);
    }
    column->addLayout(head);

    QWidget *summary = makeRiderTintedBox(colour, 0.08, 0.0, 8);
    summary->setObjectName(u"deliveryOrderDetailNextStepSummary"_qs);
    auto *summaryRow = new QHBoxLayout(summary);
    summaryRow->setContentsMargins(12, 10, 12, 10);
    summaryRow->setSpacing(8);
    summaryRow->addWidget(new IconLabel(u"route"_qs, 20, colour), 0, Qt::AlignTop);
    QLabel *next = makePlainLabel(copy.nextStepText, UIText::bodyMedium(this));
    next->setObjectName(u"deliveryOrderDetailNextStepText"_qs);
    next->setWordWrap(true);
    summaryRow->addWidget(next, 1);
    column->addWidget(summary);

    // The proof text depends on the server too: fields that the update action requires are named
    // after the standard wording.
    column->addWidget(buildTaskInfoPanel(
        colour, u"verified"_qs, proofRequirementText(l, copy.proofRequirement, deliveryUpdateAction(m_orderResult)),
        l.deliveryProofRequirement(), u"deliveryOrderDetailProofPanel"_qs));
    column->addWidget(buildTaskInfoPanel(scheme.error, u"report_problem"_qs, copy.exceptionRecovery,
                                         l.deliveryExceptionHandling(), u"deliveryOrderDetailExceptionPanel"_qs));
    // This panel and the blocked one appear only when the server sent something for them; no empty
    // box is left otherwise.
    if (const std::optional<QString> backend = backendNextStepMessage(m_orderResult))
        column->addWidget(buildTaskInfoPanel(scheme.primary, u"flag"_qs, *backend, l.deliveryBackendNextStep(),
                                             u"deliveryOrderDetailBackendNextStepPanel"_qs));
    if (const std::optional<QString> blocked = blockedActionText(m_orderResult)) {
        // A scheme may leave onSurfaceVariant unset. An invalid QColor would give no usable tint,
        // so the ordinary text colour takes over.
        const QColor muted = scheme.onSurfaceVariant.isValid() ? scheme.onSurfaceVariant : scheme.onSurface;
        column->addWidget(buildTaskInfoPanel(muted, u"lock"_qs, *blocked, l.temporarilyUnavailable(),
                                             u"deliveryOrderDetailBlockedPanel"_qs));
    }
    return riderDetailCard(inner, u"deliveryOrderDetailTaskCard"_qs, this);
}

QWidget *DeliveryOrderDetailPage::buildOrderInfoCard()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    QVBoxLayout *column = nullptr;
    QWidget *inner = riderCardColumn(&column);
    column->addWidget(riderSectionHeading(l.deliveryOrderInfo(), this, u"deliveryOrderInfoHeading"_qs));
    QPointer<DeliveryOrderDetailPage> self(this);
    // Copied, because the click handler can run after a reload has replaced m_deliveryDetail.
    const QString id = m_deliveryDetail->orderId;
    // The handler fetches the label from the catalogue again at the click, which spares it from
    // holding the reference l beyond this function.
    auto *number = new DeliveryCopyableInfoRow(
        l.orderNumber(), id,
        [self, id] {
            if (self)
                self->copyToClipboard(id, l10n::catalogue().orderNumber());
        },
        this);
    number->setObjectName(u"deliveryOrderNumberRow"_qs);
    column->addWidget(number);
    // The fee its card and the earnings count, not a placeholder.
    auto *fee = new DeliveryInfoRow(
        l.deliveryFeeLabel(),
        core::PurchaseMoneyFormatter::amount(api::Number(calculateDeliveryFee(*m_deliveryDetail))), this);
    fee->setObjectName(u"deliveryOrderFeeRow"_qs);
    column->addWidget(fee);
    auto *created =
        new DeliveryInfoRow(l.depositCreateTime(), formatDeliveryDateTime(m_deliveryDetail->createdAt), this);
    created->setObjectName(u"deliveryOrderCreatedRow"_qs);
    column->addWidget(created);
    return riderDetailCard(inner, u"deliveryOrderInfoCard"_qs, this);
}

QWidget *DeliveryOrderDetailPage::buildAddressCard()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    QVBoxLayout *column = nullptr;
    QWidget *inner = riderCardColumn(&column);
    column->addWidget(riderSectionHeading(l.addressInfo(), this, u"deliveryAddressInfoHeading"_qs));
    QPointer<DeliveryOrderDetailPage> self(this);
    // A missing address and one made of blanks are treated alike: "not set" as the text and no
    // navigation button.
    const QString pickup = m_deliveryDetail->pickupAddress.value_or(QString()).trimmed();
    auto *pickupRow = new DeliveryAddressRow(
        l.pickupAddress(), pickup.isEmpty() ? l.notSet() : pickup, u"location_on_outlined"_qs, !pickup.isEmpty(),
        [self, pickup] {
            if (self)
                self->navigateToAddress(pickup);
        },
        this);
    pickupRow->setObjectName(u"deliveryPickupAddressRow"_qs);
    column->addWidget(pickupRow);
    const QString shipping = m_deliveryDetail->shippingAddress;
    auto *shippingRow = new DeliveryAddressRow(
        l.shippingAddress(), shipping, u"location_on"_qs, true,
        [self, shipping] {
            if (self)
                self->navigateToAddress(shipping);
        },
        this);
    shippingRow->setObjectName(u"deliveryShippingAddressRow"_qs);
    column->addWidget(shippingRow);
    return riderDetailCard(inner, u"deliveryAddressCard"_qs, this);
}

QWidget *DeliveryOrderDetailPage::buildMapCard()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    QVBoxLayout *column = nullptr;
    QWidget *inner = riderCardColumn(&column);
    column->addWidget(riderSectionHeading(l.deliveryMap(), this, u"deliveryMapHeading"_qs));
    QPointer<DeliveryOrderDetailPage> self(this);
    // Designated initialisers must follow the order in which the struct declares its members. The
    // coordinates are passed as text or as none when half a pair is missing, and currentLocation
    // may still be empty; loadCurrentLocation() supplies it later through m_map.
    m_map = new SimpleDeliveryMap(
        SimpleDeliveryMapParams{
            .pickupLocation = latLngString(m_deliveryDetail->pickupLatitude, m_deliveryDetail->pickupLongitude),
            .deliveryLocation = latLngString(m_deliveryDetail->shippingLatitude, m_deliveryDetail->shippingLongitude),
            .deliveryStatus = m_deliveryDetail->status,
            .currentLocation = m_currentLocation,
            .onRefreshLocation =
                [self] {
                    if (self)
                        self->refreshLocation();
                },
            .onShowLocationInfo =
                [self] {
                    if (self)
                        self->showLocationInfo();
                },
        },
        m_services.tileUrlTemplate, m_services.tileCacheDirectory, this);
    column->addWidget(m_map);
    return riderDetailCard(inner, u"deliveryMapCard"_qs, this);
}

QWidget *DeliveryOrderDetailPage::buildCustomerCard()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    QVBoxLayout *column = nullptr;
    QWidget *inner = riderCardColumn(&column);
    column->addWidget(riderSectionHeading(l.deliveryCustomerInfo(), this, u"deliveryCustomerInfoHeading"_qs));
    // Trims for display as well as for the test: " Ann " is shown as "Ann", while blanks or no
    // value at all give the "not set" text.
    const auto orNotSet = [&l](const std::optional<QString> &text) {
        const QString trimmed = text.value_or(QString()).trimmed();
        return trimmed.isEmpty() ? l.notSet() : trimmed;
    };
    auto *name = new DeliveryInfoRow(l.deliveryCustomerName(), orNotSet(m_deliveryDetail->receiverName), this);
    name->setObjectName(u"deliveryCustomerNameRow"_qs);
    column->addWidget(name);
    auto *phone = new DeliveryInfoRow(l.deliveryCustomerPhone(), orNotSet(m_deliveryDetail->receiverPhone), this);
    phone->setObjectName(u"deliveryCustomerPhoneRow"_qs);
    column->addWidget(phone);
    return riderDetailCard(inner, u"deliveryCustomerCard"_qs, this);
}

// One button for each address that can be navigated to. The address is captured by value, so a
// later reload does not change where a button already on show leads.
QWidget *DeliveryOrderDetailPage::buildNavigationCard()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    QPointer<DeliveryOrderDetailPage> self(this);
    QList<QPushButton *> buttons;
    const QString pickup = m_deliveryDetail->pickupAddress.value_or(QString()).trimmed();
    if (!pickup.isEmpty()) {
        QPushButton *button = riderFilledButton(l.navigateToPickupLocation(), this, u"navigation"_qs);
        button->setObjectName(u"deliveryNavigateToPickupButton"_qs);
        button->setAccessibleName(l.navigateToLabel(l.pickupAddress()));
        connect(button, &QPushButton::clicked, this, [self, pickup] {
            if (self)
                self->navigateToAddress(pickup);
        });
        buttons << button;
    }
    const QString shipping = m_deliveryDetail->shippingAddress;
    // Trimmed only for the test; the address handed to navigation is the delivery's own text.
    if (!shipping.trimmed().isEmpty()) {
        QPushButton *button = riderFilledButton(l.navigateToDeliveryLocation(), this, u"navigation"_qs);
        button->setObjectName(u"deliveryNavigateToDeliveryButton"_qs);
        button->setAccessibleName(l.navigateToLabel(l.shippingAddress()));
        connect(button, &QPushButton::clicked, this, [self, shipping] {
            if (self)
                self->navigateToAddress(shipping);
        });
        buttons << button;
    }
    // With neither address the list is empty, place() reports a height of 0, and the card holds no
    // buttons.
    auto *actions = new DeliveryNavigationActions(buttons);
    return riderDetailCard(actions, u"deliveryNavigationCard"_qs, this);
}

// Shows the position as it is at this moment. The labels are filled once and do not follow later
// changes.
void DeliveryOrderDetailPage::showLocationInfo()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    // At most one such dialog exists: an earlier one is removed before the new one takes its place
    // in m_locationDialog.
    if (m_locationDialog)
        delete m_locationDialog.data();
    auto *dialog = new QDialog(this);
    m_locationDialog = dialog;
    dialog->setObjectName(u"deliveryLocationInfoDialog"_qs);
    // Closing deletes the dialog, so each call builds a fresh one with current values.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->setWindowTitle(l.locationInfo());
    QPalette palette = dialog->palette();
    palette.setColor(QPalette::Window, scheme.surface);
    dialog->setPalette(palette);
    dialog->setAutoFillBackground(true);
    dialog->setMinimumWidth(300);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 12);
    column->setSpacing(8);
    column->addWidget(makePlainLabel(l.locationInfo(), UIText::headingSmall(this)));
    // Captures scheme by reference, which holds because the helper is used only inside this
    // function and not kept by any connection.
    const auto text = [this, &scheme](const QString &value, int weight, const QString &objectName) {
        QLabel *label = makePlainLabel(value, themeTextStyle(this, TextStyle::bodyMedium, weight, scheme.onSurface));
        label->setObjectName(objectName);
        label->setWordWrap(true);
        return label;
    };
    // Empty means the first search has not finished yet; afterwards at least the default position
    // is there.
    if (!m_currentLocation) {
        column->addWidget(text(l.deliveryLocationUnavailable(), 400, u"deliveryLocationInfoUnavailable"_qs));
    } else {
        column->addWidget(text(l.currentLocation(), 700, u"deliveryLocationInfoCurrent"_qs));
        column->addWidget(text(l.latitudeValue(QString::number(m_currentLocation->latitude, 'f', 6)), 400,
                               u"deliveryLocationInfoLatitude"_qs));
        column->addWidget(text(l.longitudeValue(QString::number(m_currentLocation->longitude, 'f', 6)), 400,
                               u"deliveryLocationInfoLongitude"_qs));
        column->addSpacing(4);
        column->addWidget(text(l.deliveryLocationSource(), 700, u"deliveryLocationInfoSourceHeading"_qs));
        column->addWidget(text(getLocationSource(l, m_currentLocation), 400, u"deliveryLocationInfoSource"_qs));
    }
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    QPushButton *close = makeTextButton(l.adminClose(), dialog);
    close->setObjectName(u"deliveryLocationInfoClose"_qs);
    close->setAccessibleName(l.closeLocationInfo());
    // Push buttons in a QDialog are otherwise candidates for the Enter key. Switched off on both,
    // so Enter neither closes the dialog nor starts a search.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    actions->addWidget(close);
    QPushButton *refresh = makeTextButton(l.refreshLocation(), dialog);
    refresh->setObjectName(u"deliveryLocationInfoRefresh"_qs);
    refresh->setAccessibleName(l.refreshCurrentLocation());
    refresh->setAutoDefault(false);
    // Closes before refreshing, since the numbers in the dialog would otherwise stay those of the
    // old position. The new one appears on the map.
    connect(refresh, &QPushButton::clicked, this, [this, dialog] {
        dialog->reject();
        refreshLocation();
    });
    actions->addWidget(refresh);
    column->addLayout(actions);
    // open() returns at once instead of running its own event loop, so the page's loads go on
    // behind the dialog.
    dialog->open();
}

// The check protects runStatusReport(), which reads the delivery in its first steps without
// testing it.
void DeliveryOrderDetailPage::showStatusUpdateDialog()
{
    if (!m_deliveryDetail)
        return;
    m_actions.launch(runStatusReport(), u"DeliveryOrderDetailPage.statusReport"_qs);
}

QCoro::Task<> DeliveryOrderDetailPage::runStatusReport()
{
    // Built before the await: a temporary inside a co_await expression is not safe with our compiler.
    DeliveryStatusUpdateDialog::Options options;
    // The dialog works with the status as it is now; a reload while it is open does not change
    // what it offers.
    options.status = m_deliveryDetail->status;
    // The position the page found (itself the default when none was): never a made-up one over a real one.
    options.start = m_currentLocation.value_or(kDefaultDeliveryPosition);
    options.tileUrlTemplate = m_services.tileUrlTemplate;
    options.tileCacheDirectory = m_services.tileCacheDirectory;
    // Remembered from the last report, so that the dialog can say from the start that the code is
    // locked.
    options.codeLocked = m_codeLocked;
    QCoro::Task<std::optional<DeliveryStatusReport>> dialog = showDeliveryStatusUpdateDialog(this, std::move(options));
    // None means that the dialog ended without a report, and nothing is sent.
    const std::optional<DeliveryStatusReport> report = co_await m_actions.guard(std::move(dialog));
    if (!report)
        co_return;
    co_await updateOrderStatus(*report);
}

// True only for an API refusal whose body can be parsed and carries this one code. Other
// exceptions, such as a failed connection, and bodies that cannot be read count as not locked, so
// they get the ordinary error message.
bool DeliveryOrderDetailPage::isDeliveryCodeLocked(const std::exception_ptr &failure)
{
    const auto *refusal = failureAs<api::ApiException>(failure);
    if (!refusal)
        return false;
    const std::optional<ApiErrorResponse> body = ApiErrorParser::parse(*refusal);
    return body && body->code == u"VERIFY_CODE_LOCKED"_qs;
}

// Sends the report and, when the server confirms it, loads the order again. The report is taken by
// value, so it lives in the coroutine while the request is under way.
QCoro::Task<> DeliveryOrderDetailPage::updateOrderStatus(DeliveryStatusReport report)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    m_log.info(u"Updating order status to: "_qs + report.reportType.wireText());
    api::UpdateDeliveryOrderParam param;
    param.orderId = m_orderId;
    param.reportType = report.reportType;
    param.remark = report.remark;
    // The position comes from the report, not from m_currentLocation: the dialog started at the
    // page's position, and what it returned is what counts.
    param.currentLocationLatitude = report.latitude;
    param.currentLocationLongitude = report.longitude;
    // The code goes to the server only: never into a log line.
    param.verifyCode = report.verifyCode;
    auto sent = co_await m_actions.guard(attempt(m_services.delivery.updateDeliveryOrder(std::move(param))));
    if (!sent) {
        m_log.severe(u"Error updating order status: "_qs + sent.describeForLog());
        // A code locked by too many wrong tries is told in the program's own words, here and in the dialog
        // the rider opens next.
        m_codeLocked = isDeliveryCodeLocked(sent.failure());
        // The flag was set just above for every failure, so a different error after a lock clears
        // it again.
        if (m_codeLocked)
            AppToast::error(this, l.deliveryVerifyCodeLocked());
        else
            ErrorDisplayHelper::showError(this, sent.failure(), u"Failed to update order status"_qs);
        co_return;
    }
    // An accepted request shows that the code is not locked, even when the answer has no body.
    m_codeLocked = false;
    if (!*sent)
        co_return; // no body: nothing to confirm
    m_log.info(u"Order status updated successfully"_qs);
    // Awaited before the message, so the rider reads it over the new status. Should the reload
    // fail, its error panel is shown and the message still follows, because the update itself went
    // through.
    co_await m_actions.guard(loadOrderDetail());
    AppToast::success(this, l.deliveryOrderStatusUpdated());
}

// runNavigation() takes the address by value, so the coroutine has its own copy after the button
// that passed it is gone.
void DeliveryOrderDetailPage::navigateToAddress(const QString &address)
{
    m_actions.launch(runNavigation(address), u"DeliveryOrderDetailPage.navigate"_qs);
}

QCoro::Task<> DeliveryOrderDetailPage::runNavigation(QString address)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    // Navigation is optional; without the service the rider gets the same message as when no app
    // could be opened.
    if (!m_services.navigation) {
        AppToast::error(this, l.cannotOpenNavigationApp());
        co_return;
    }
    auto opened = co_await m_actions.guard(attempt(m_services.navigation->navigateToLocation(address)));
    if (!opened) {
        m_log.severe(u"Navigation failed: "_qs + opened.describeForLog());
        ErrorDisplayHelper::showError(this, opened.failure(), u"Navigation failed"_qs);
        co_return;
    }
    // Three outcomes are told apart: an exception was handled above with its own message, false
    // means that nothing was opened, and true confirms the start.
    if (*opened)
        AppToast::success(this, l.openingNavigationApp());
    else
        AppToast::error(this, l.cannotOpenNavigationApp());
}

void DeliveryOrderDetailPage::copyToClipboard(const QString &value, const QString &label)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Without a clipboard the rider gets an error, so the success message below is not shown for a
    // copy that never happened.
    if (!clipboard) {
        m_log.warning(u"Copy to clipboard failed: no clipboard"_qs);
        ErrorDisplayHelper::showErrorMessage(this, u"Copy failed"_qs);
        return;
    }
    // The value is copied as given; label serves only the message, which names what was copied.
    clipboard->setText(value);
    AppToast::success(this, l10n::catalogue().copiedLabelToClipboard(label));
}

} // namespace porlu::features::rider

#include "moc_delivery_order_detail_page.cpp"
