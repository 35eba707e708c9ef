/*
 * Builds the widgets around a seller's order cards: the summary header with its figures, the
 * placeholder list and the empty state. The tab arrives as an int and is cast to SellerOrderTab to
 * choose texts, with unmatched values falling back to the texts for all orders. Figures and texts
 * are read once while a widget is built, so new figures need a new header. The header and the
 * empty state do not load anything themselves; their reload buttons call the function they were
 * given.
 */
#include "features/seller/presentation/orders/seller_orders_summary.h"

#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/purchase_money_formatter.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace porlu::features::seller {

using namespace core;

namespace {

constexpr int kSummaryChipIcon = 16;
// A fixed number, whatever the height of the view; cards beyond the lower edge are cut off.
constexpr int kSkeletonOrderCards = 5;
constexpr int kSellerOrderCardsWidth = 980;

// Keeps the family of the context widget but replaces its size and weight. The size is in pixels,
// so it does not follow the context's point size.
QFont summaryChipFont(const QWidget *context)
{
    QFont font = context->font();
    font.setPixelSize(12);
    font.setBold(true);
    return font;
}

struct SellerOrdersTabLook {
    QString icon;
    QString title;
    QString subtitle;
};

// The default case serves the tab with all orders and also any number outside the enum, so a
// caller gets a usable look for every tab value.
SellerOrdersTabLook sellerOrdersEmptyLook(int tab)
{
    const auto &l10n = l10n::catalogue();
    switch (static_cast<SellerOrderTab>(tab)) {
    case SellerOrderTab::pending:
        return {u"task_alt"_qs, l10n.sellerOrderEmptyPendingTitle(), l10n.sellerOrderEmptyPendingSubtitle()};
    case SellerOrderTab::shipping:
        return {u"local_shipping_outlined"_qs, l10n.sellerOrderEmptyShippingTitle(),
                l10n.sellerOrderEmptyShippingSubtitle()};
    case SellerOrderTab::completed:
        return {u"verified"_qs, l10n.sellerOrderEmptyCompletedTitle(), l10n.sellerOrderEmptyCompletedSubtitle()};
    default: return {u"receipt_long_outlined"_qs, l10n.noOrders(), l10n.sellerOrderEmptyAllSubtitle()};
    }
}

// Mirrors the outline of an order card: two title lines with a chip at the right, a wide block,
// then two buttons. The card is returned without a parent and belongs to the layout the caller
// adds it to.
QWidget *sellerOrderSkeletonCard()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(6);
    titles->addWidget(new SkeletonLoading(180, 18, 4), 0, Qt::AlignLeft);
    titles->addWidget(new SkeletonLoading(140, 12, 4), 0, Qt::AlignLeft);
    header->addLayout(titles, 1);
    header->addWidget(new SkeletonLoading(88, 24, 12), 0, Qt::AlignTop | Qt::AlignRight);
    column->addLayout(header);
    column->addSpacing(4);
    column->addWidget(new SkeletonLoading(kInfinite, 72, 8));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // The stretch comes before the two blocks and so pushes them to the right edge.
    buttons->addStretch(1);
    buttons->addWidget(new SkeletonLoading(96, 40, 8));
    buttons->addWidget(new SkeletonLoading(112, 40, 8));
    column->addLayout(buttons);
    auto *card = new FrontstageCard(content);
    card->setObjectName(u"sellerOrderSkeletonCard"_qs);
    // The lower margin is the gap between cards, because the column that holds them has a spacing
    // of 0.
    card->setMargin(QMargins(0, 0, 0, 12));
    card->setPadding(QMargins(16, 14, 16, 16));
    return card;
}

} // namespace

// Label and value are joined once, so "Orders" and "20" give "Orders 20" both on screen and as the
// accessible name. The colour is kept because paintEvent derives the border and the fill from it.
SummaryChip::SummaryChip(const QString &icon, const QString &label, const QString &value, QColor colour,
                         QWidget *parent)
    : QWidget(parent)
    , m_text(label + u' ' + value)
    , m_colour(colour)
{
    setObjectName(u"SummaryChip"_qs);
    setAccessibleName(m_text);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 5, 12, 5);
    row->setSpacing(6);
    row->addWidget(new IconLabel(icon, kSummaryChipIcon, colour));
    auto *text = core::makeTextLabel(m_text);
    text->setObjectName(u"summaryChipText"_qs);
    // Plain text keeps characters such as < in a label or value from being read as markup.
    text->setTextFormat(Qt::PlainText);
    text->setFont(summaryChipFont(this));
    setTextColour(text, colour);
    row->addWidget(text);
    // Fixed in both directions holds the chip at its size hint, so spare room does not stretch the
    // pill.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SummaryChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen of width 1 is centred on its path, so half a pixel is taken off each side to keep the
    // border sharp and inside the widget. A 100 by 28 chip gets a 99 by 27 box, and the corner
    // radius below is then 13.5, which makes the ends half circles.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(withOpacity(m_colour, 0.20), 1));
    painter.setBrush(withOpacity(m_colour, 0.08));
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

// Shares the fallback of the empty state: a tab that matches no case gets the title for all
// orders.
QString SellerOrdersSummaryHeader::titleOf(int tab)
{
    const auto &l10n = l10n::catalogue();
    switch (static_cast<SellerOrderTab>(tab)) {
    case SellerOrderTab::pending: return l10n.sellerOrderPendingOverview();
    case SellerOrderTab::shipping: return l10n.sellerOrderShippingOverview();
    case SellerOrderTab::completed: return l10n.sellerOrderCompletedOverview();
    default: return l10n.sellerOrderAllOverview();
    }
}

// An empty onReload is allowed; the button is still shown and a click then does nothing. The
// summary is copied into chip texts here and not referenced afterwards.
SellerOrdersSummaryHeader::SellerOrdersSummaryHeader(int tab, const SellerOrdersSummary &summary,
                                                     std::function<void()> onReload, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"SellerOrdersSummaryHeader"_qs);
    const auto &l10n = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    QLabel *title = makePlainLabel(titleOf(tab), themeTextStyle(this, TextStyle::titleMedium, 700));
    title->setObjectName(u"sellerOrdersSummaryTitle"_qs);
    titleRow->addWidget(title, 1);
    auto *reload = new PaintedToolButton;
    reload->setObjectName(u"sellerOrdersSummaryReload"_qs);
    reload->setIcon(kitIcon(u"refresh"_qs, scheme.onSurfaceVariant, 20));
    reload->setIconSize(QSize(20, 20));
    reload->setToolTip(core::plainToolTip(l10n.reload()));
    reload->setAccessibleName(l10n.reload());
    reload->setCursor(Qt::PointingHandCursor);
    reload->setBox(Qt::transparent, Qt::transparent, -1);
    reload->setHoverFill(withOpacity(scheme.onSurface, 0.08));
    reload->setFixedSize(36, 36);
    // The function is moved into the connection, which ends with the header because this is its
    // context object. The check matters because calling an empty std::function throws.
    connect(reload, &QToolButton::clicked, this, [onReload = std::move(onReload)] {
        if (onReload)
            onReload();
    });
    titleRow->addWidget(reload);
    column->addLayout(titleRow);

    auto *chips = new QWidget;
    auto *flow = new FlowLayout(chips, 8, 8, false);
    flow->setContentsMargins(0, 0, 0, 0);
    // Captures by reference, which is fine because the lambda is used only within this
    // constructor. The given name replaces the one SummaryChip sets for itself, so the four chips
    // can be told apart.
    const auto addChip = [&](const QString &icon, const QString &label, const QString &value, QColor colour,
                             const QString &name) {
        auto *chip = new SummaryChip(icon, label, value, colour);
        chip->setObjectName(name);
        flow->addWidget(chip);
    };
    addChip(u"receipt_long_outlined"_qs, l10n.sellerOrderCurrentCount(), QString::number(summary.count), scheme.primary,
            u"sellerOrdersCountChip"_qs);
    // The error colour appears only when something is waiting: 0 urgent orders give the primary
    // colour, 3 give the error colour.
    addChip(u"priority_high"_qs, l10n.sellerDashboardNeedsAction(), QString::number(summary.urgent),
            summary.urgent > 0 ? scheme.error : scheme.primary, u"sellerOrdersUrgentChip"_qs);
    addChip(u"local_shipping_outlined"_qs, l10n.delivering(), QString::number(summary.shipping), scheme.primary,
            u"sellerOrdersShippingChip"_qs);
    addChip(u"payments_outlined"_qs, l10n.sellerOrderPageAmount(), PurchaseMoneyFormatter::amount(summary.amount),
            scheme.primary, u"sellerOrdersAmountChip"_qs);
    column->addWidget(chips);

    auto *card = new FrontstageCard(content, this);
    card->setObjectName(u"sellerOrdersSummaryCard"_qs);
    card->setMargin(QMargins(0, 4, 0, 12));
    card->setPadding(QMargins(16, 14, 16, 14));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
}

// The context is used just to work out the list padding and does not become the parent; the caller
// has to take ownership of the returned view.
QWidget *buildSellerOrdersSkeletonList(int tab, const QWidget *context)
{
    auto *view = new QWidget;
    view->setObjectName(u"sellerOrdersSkeleton_"_qs + QString::number(tab));
    auto *row = new QHBoxLayout(view);
    row->setContentsMargins(frontstageListPadding(context, 8));
    auto *cards = new QWidget;
    // Caps the column on wide windows. In a viewport 1400 wide the cards take 980, and the scroll
    // area's alignment leaves 210 free on either side.
    cards->setMaximumWidth(kSellerOrderCardsWidth);
    auto *column = new QVBoxLayout(cards);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < kSkeletonOrderCards; ++i)
        column->addWidget(sellerOrderSkeletonCard());
    // Takes up the height left below the last card, so the cards are not spread apart in a tall
    // view.
    column->addStretch(1);
    // The scroll area lets the cards be taller than the view without forcing the view to grow to
    // their full height.
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll->setWidget(cards);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which switches the background fill of its widget on; set earlier,
    // this would be undone and the column would paint over what lies behind it.
    cards->setAutoFillBackground(false);
    row->addWidget(scroll, 1);
    // Not a list: what does not fit is cut off.
    clipToGivenHeight(view);
    return view;
}

// Returned without a parent, so the caller takes ownership. As in the summary header, onReload may
// be empty.
QWidget *buildSellerOrdersEmptyState(int tab, std::function<void()> onReload)
{
    const SellerOrdersTabLook look = sellerOrdersEmptyLook(tab);
    const auto &l10n = l10n::catalogue();
    auto *state = new QWidget;
    state->setObjectName(u"sellerOrdersEmptyState_"_qs + QString::number(tab));
    const AppColorScheme &scheme = kitScheme(state);
    auto *column = new QVBoxLayout(state);
    column->setContentsMargins(24, 96, 24, 24);
    column->setSpacing(12);
    column->addWidget(new IconLabel(look.icon, 56, scheme.primary), 0, Qt::AlignHCenter);
    QLabel *title = makePlainLabel(look.title, themeTextStyle(state, TextStyle::titleMedium, 700));
    title->setObjectName(u"sellerOrdersEmptyTitle"_qs);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    column->addWidget(title);
    QLabel *subtitle = makePlainLabel(
        look.subtitle, themeTextStyle(state, TextStyle::bodyMedium, std::nullopt, scheme.onSurfaceVariant));
    subtitle->setObjectName(u"sellerOrdersEmptySubtitle"_qs);
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setWordWrap(true);
    // Keeps the wrapped lines short enough to read: in a column 900 wide the subtitle still takes
    // at most 520.
    subtitle->setMaximumWidth(520);
    auto *subtitleRow = new QHBoxLayout;
    subtitleRow->addWidget(subtitle);
    column->addLayout(subtitleRow);
    column->addSpacing(8);
    QPushButton *reload = makeFilledButton(l10n.reload(), state, u"refresh"_qs);
    reload->setObjectName(u"sellerOrdersEmptyReload"_qs);
    // With state as the context object, the connection and the function it holds go away together
    // with the widget.
    QObject::connect(reload, &QPushButton::clicked, state, [onReload = std::move(onReload)] {
        if (onReload)
            onReload();
    });
    column->addWidget(reload, 0, Qt::AlignHCenter);
    // Collects the spare height at the bottom, so the content stays at its 96 pixel offset from
    // the top instead of spreading out.
    column->addStretch(1);
    return state;
}

} // namespace porlu::features::seller

#include "moc_seller_orders_summary.cpp"
