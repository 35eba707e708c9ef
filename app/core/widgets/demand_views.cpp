/*
 * Builds the widgets that demand pages are made of: a page frame with a message bar, cards for
 * demands and offers, placeholder panels and a draggable bottom sheet. The builder functions read
 * values from API responses, take colours and fonts from the theme of the `context` widget, and
 * return a new widget that the caller must put in a layout or parent. Small text and chip helpers
 * feed the cards, which are wrapped in a tinted panel or a FrontstageCard. Callbacks passed in are
 * moved into the widget that fires them. DemandScaffold and ResizableSheetPanel keep state after
 * construction: the first tracks its body, message and timer, the second its height fraction and
 * current drag.
 */
#include "core/widgets/demand_views.h"

#include "core/demand/domain/demand_labels.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace porlu::core::demand {

// `textStyle` is a TextStyle value carried as an int and cast back without a range check, so
// callers pass int(TextStyle::...). `context` only supplies the theme; it does not become the
// label's parent.
QLabel *demandText(const QString &text, QWidget *context, int textStyle, std::optional<int> weight, QColor colour)
{
    QLabel *label = makePlainLabel(text, themeTextStyle(context, TextStyle(textStyle), weight, colour));
    // Much of the text shown comes from server responses, so markup in it must appear literally
    // instead of being rendered.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

namespace {

// The counterpart of demandText for text held to a number of lines, so that a long title or
// description does not stretch its card.
QWidget *demandElided(const QString &text, int lines, QWidget *context, TextStyle style,
                      std::optional<int> weight = std::nullopt, QColor colour = QColor())
{
    auto *label = new ElidedLabel(text, lines);
    applyTextStyle(label, themeTextStyle(context, style, weight, colour));
    return label;
}

// Puts the chips in a flow layout with gaps of 6, so a card can be given as many chips as its data
// calls for. The list order is the display order.
QWidget *demandRow(const QList<QWidget *> &chips)
{
    auto *row = new QWidget;
    auto *flow = new FlowLayout(row, 6, 6, false);
    flow->setContentsMargins(0, 0, 0, 0);
    for (QWidget *chip : chips)
        flow->addWidget(chip);
    return row;
}

} // namespace

// Builds the bar, the body host and the hidden message line once; setBody and showSnackBar later
// only change their content. Without `onBack` the app bar options keep their defaults for going
// back.
DemandScaffold::DemandScaffold(const QString &title, QWidget *action, std::function<void()> onBack, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"demandScaffold"_qs);
    AppBarOptions options;
    options.titles = title;
    if (action)
        options.actions = {action};
    if (onBack) {
        options.canPop = true;
        options.onBack = std::move(onBack);
    }
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(AppBarBase::build(this, std::move(options)));
    auto *centre = new QHBoxLayout;
    centre->setContentsMargins(0, 0, 0, 0);
    m_bodyHost = new QWidget;
    m_bodyHost->setObjectName(u"demandScaffoldBody"_qs);
    // The host takes the full width up to this cap, and beyond it Qt centres the item in its cell.
    // In a page 1500 wide the host is 1180 wide with 160 free on each side.
    m_bodyHost->setMaximumWidth(kMaxBodyWidth);
    m_bodyLayout = new QVBoxLayout(m_bodyHost);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(m_bodyHost, 1);
    column->addLayout(centre, 1);

    // The message line is a child of the frame but in none of its layouts, so it floats over the
    // body and needs placeSnackBar to set its size and position.
    m_snackBar = new QWidget(this);
    m_snackBar->setObjectName(u"demandSnackBar"_qs);
    m_snackBar->setAttribute(Qt::WA_StyledBackground, true);
    const AppColorScheme &scheme = kitScheme(this);
    // The id selector limits the background and rounding to the bar itself; a bare declaration
    // would also reach the label and the button inside it.
    m_snackBar->setStyleSheet(
        u"#demandSnackBar { background: %1; border-radius: 6px; }"_qs.arg(cssColor(scheme.inverseSurface)));
    auto *snackRow = new QHBoxLayout(m_snackBar);
    snackRow->setContentsMargins(16, 10, 8, 10);
    m_snackText = demandText(QString(), this, int(TextStyle::bodyMedium), std::nullopt, scheme.onInverseSurface);
    m_snackText->setObjectName(u"demandSnackBarText"_qs);
    snackRow->addWidget(m_snackText, 1);
    m_snackAction = makeTextButton(QString(), this);
    m_snackAction->setObjectName(u"demandSnackBarAction"_qs);
    // The bar is hidden and the handler taken out of the member before it runs. So it runs once
    // per message, and a handler that shows a message of its own does not have the new bar hidden
    // or the new handler cleared afterwards.
    connect(m_snackAction, &QPushButton::clicked, this, [this] {
        m_snackBar->hide();
        if (auto handler = std::exchange(m_snackHandler, {}))
            handler();
    });
    snackRow->addWidget(m_snackAction);
    m_snackBar->hide();
    m_snackTimer = new QTimer(this);
    m_snackTimer->setSingleShot(true);
    connect(m_snackTimer, &QTimer::timeout, m_snackBar.data(), &QWidget::hide);
}

// Passing null leaves the frame empty. The old body is deleted at once, not through the event
// loop, so a call made from a signal of a widget inside that body would destroy the sender while
// it is still emitting.
void DemandScaffold::setBody(QWidget *body)
{
    // The QPointer is null when the body was already destroyed elsewhere, which avoids deleting it
    // twice.
    if (m_body)
        delete m_body.data();
    m_body = body;
    if (body)
        m_bodyLayout->addWidget(body);
    m_snackBar->raise();
}

// Reads the host and not the body, so the value is available, and capped at kMaxBodyWidth, even
// while no body is set.
int DemandScaffold::bodyWidth() const
{
    return m_bodyHost->width();
}

// A bar that is still a child is deleted by the QWidget destructor. The null check covers a window
// that was torn down first and took the lent bar with it.
DemandScaffold::~DemandScaffold()
{
    // Lent to the window while a sheet was open: it goes with the page.
    if (m_snackBar && m_snackBar->parentWidget() != this)
        delete m_snackBar.data();
}

// There is one bar and no queue: a new message replaces the text, the action and the handler of
// the previous one, whose action is then dropped without being run. Once lent to the window, the
// bar stays its child for later messages too.
void DemandScaffold::showSnackBar(const QString &text, const QString &actionLabel, std::function<void()> action)
{
    // On the window, so that it shows above a sheet the page opened.
    if (QWidget *host = window(); host != this && m_snackBar->parentWidget() != host)
        m_snackBar->setParent(host);
    m_snackText->setText(text);
    m_snackHandler = std::move(action);
    m_snackAction->setText(actionLabel);
    m_snackAction->setVisible(!actionLabel.isEmpty());
    // A timer left from an earlier message must not close this one. With a plain message at 0 s
    // and one with an action at 3 s, the second would otherwise vanish at 4 s.
    m_snackTimer->stop();
    if (actionLabel.isEmpty())
        m_snackTimer->start(kSnackBarMs);
    // Placed after the text and button are set, because both decide the bar's height. The show()
    // below is also needed after a change of parent, since setParent hides a widget.
    placeSnackBar();
    m_snackBar->show();
    m_snackBar->raise();
}

QString DemandScaffold::snackBarText() const
{
    return snackBarShown() ? m_snackText->text() : QString();
}

// isHidden() reports the bar's own hidden flag, so a message set before the page is on screen
// already counts as shown; isVisible() would be false until then.
bool DemandScaffold::snackBarShown() const
{
    return m_snackBar && !m_snackBar->isHidden();
}

// The search starts at the widget itself, so a scaffold passed in returns itself, and the nearest
// one wins when they are nested. A null widget gives null.
DemandScaffold *DemandScaffold::of(const QWidget *widget)
{
    for (QWidget *w = const_cast<QWidget *>(widget); w; w = w->parentWidget())
        if (auto *scaffold = qobject_cast<DemandScaffold *>(w))
            return scaffold;
    return nullptr;
}

void DemandScaffold::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeSnackBar();
    // Deferred to the next turn of the event loop, so that a listener which rebuilds the body does
    // so outside the resize handling. Using `this` as context drops the call if the page is
    // destroyed first.
    QTimer::singleShot(0, this, [this] {
        const int w = bodyWidth();
        // Listeners hear only of real changes. Going from 1300 to 1500 wide leaves the body at
        // 1180 and emits nothing, while the initial -1 makes the first resize report its width.
        if (w != m_lastBodyWidth) {
            m_lastBodyWidth = w;
            Q_EMIT bodyWidthChanged(w);
        }
    });
}

// Spontaneous hides come from the window system, as when the window is minimised; they leave the
// message and its timer alone. For other hides the timer stops along with the bar, and the pending
// action is not run.
void DemandScaffold::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A page covered by another takes its message along; one lent to the window would stay on top.
    if (!event->spontaneous() && m_snackBar) {
        m_snackTimer->stop();
        m_snackBar->hide();
    }
}

// Works whether the bar belongs to the frame or to the window, and also while it is hidden. It has
// to run again whenever the text, the button or the page size changes.
void DemandScaffold::placeSnackBar()
{
    // Keeps 16 free on both sides, with limits of 560 and 120. A page 400 wide gives a bar of 368,
    // one 1000 wide gives 560, and one 100 wide gives 120, since the lower limit is applied last.
    const int barWidth = std::min(width() - 32, 560);
    m_snackBar->setFixedWidth(std::max(barWidth, 120));
    // The action may have just been hidden or shown: size the bar from the layout as it is now.
    m_snackBar->layout()->activate();
    m_snackBar->adjustSize();
    // move() takes coordinates of the bar's parent: the frame's own origin while it is a child,
    // else the frame's position inside the window. In a frame of 1000 by 700 at the origin, a bar
    // of 560 by 44 lands at 220, 640.
    const QPoint origin = m_snackBar->parentWidget() == this ? QPoint() : mapTo(window(), QPoint());
    m_snackBar->move(origin.x() + (this->width() - m_snackBar->width()) / 2,
                     origin.y() + height() - m_snackBar->height() - 16);
}

// The radius is far larger than half the chip's height, which gives round ends at whatever height
// the font leads to. An empty `icon` leaves the icon out along with its space.
QWidget *demandChip(const QString &text, QWidget *context, const QString &icon)
{
    const AppColorScheme &scheme = kitScheme(context);
    auto *chip = new RoundedPanel(scheme.surfaceContainerHigh, scheme.outlineVariant, 999);
    chip->setObjectName(u"demandChip"_qs);
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(10, 4, 10, 4);
    row->setSpacing(4);
    if (!icon.isEmpty())
        row->addWidget(new IconLabel(icon, 14, scheme.primary));
    QLabel *label = demandText(text, context, int(TextStyle::labelSmall), QFont::Bold, scheme.onSurface);
    // demandText turns wrapping on, so it has to be switched off here to keep the chip on a single
    // line.
    label->setWordWrap(false);
    row->addWidget(label);
    // Maximum lets the chip shrink but not grow past its size hint, so a wide row does not stretch
    // the pill.
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return chip;
}

// The chip is not checkable until told so, and reports no selected state before that;
// makeDemandChoiceChip takes care of it.
DemandChoiceChip::DemandChoiceChip(const QString &label, QWidget *parent)
    : QPushButton(label, parent)
{
    // The static initialiser registers the class with the accessibility support once, when the
    // first chip is created, and later chips skip it.
    static const bool accessible = (registerTappableAccessible(staticMetaObject), true);
    Q_UNUSED(accessible)
    // Its chosen state is a selection as assistive technology sees it.
    connect(this, &QAbstractButton::toggled, this, [this] { announceTappableStateChange(this, false, true); });
}

// Nothing here ties chips together: a caller that wants a single choice has to uncheck the others
// or group the chips itself.
QPushButton *makeDemandChoiceChip(const QString &label, QWidget *context)
{
    const AppColorScheme &scheme = kitScheme(context);
    auto *chip = new DemandChoiceChip(label);
    chip->setCheckable(true);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setMinimumHeight(34);
    // The disabled rule stands last and sets only the text colour, so a chip that is both chosen
    // and disabled keeps its fill and gets the dimmed text.
    chip->setStyleSheet(u"QPushButton { color: %1; background: transparent; border: 1px solid %2; border-radius: 8px;"
                        " padding: 6px 14px; font-weight: 600; }"
                        " QPushButton:checked { color: %3; background: %4; border-color: %4; }"
                        " QPushButton:disabled { color: %5; }"_qs.arg(
                            cssColor(scheme.onSurfaceVariant), cssColor(scheme.outline),
                            cssColor(scheme.onSecondaryContainer), cssColor(scheme.secondaryContainer),
                            cssColor(withOpacity(scheme.onSurface, 0.38))));
    return chip;
}

// Each mode falls back to the other count when its own is absent, and to 0 when both are. With no
// offers listed, offerCount 5 and visibleOfferCount 2, `all` gives 5 and `visibleToBuyer` gives 2.
// With 3 offers listed, `all` gives 3 whatever the server counted.
qint64 demandCardOfferCount(const api::DemandDetailResponse &demand, DemandCardOffers offers)
{
    if (offers == DemandCardOffers::all) {
        if (!demand.offers.isEmpty())
            return demand.offers.size();
        return demand.offerCount.value_or(demand.visibleOfferCount.value_or(0));
    }
    return demand.visibleOfferCount.value_or(demand.offerCount.value_or(0));
}

// Lays out badge, text column and `trailing` in one row. `onTap` may be empty, in which case no
// tap handler is set, and `trailing` may be null. The object name carries the demand's id, so a
// demand without one leaves the name unset here.
FrontstageCard *makeDemandCard(const api::DemandDetailResponse &demand, std::function<void()> onTap, QWidget *trailing,
                               QWidget *context, DemandCardOffers offers)
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(context);
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *badge = new IconDisc(u"saved_search"_qs, 44, 22, withOpacity(scheme.primary, 0.12), scheme.primary);
    badge->setCornerRadius(10);
    row->addWidget(badge, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(6);
    const QString title = demand.title.value_or(demand.sourceSearchKeyword.value_or(l.demandUntitledDemand()));
    column->addWidget(demandElided(title, 2, context, TextStyle::titleMedium, QFont::Bold));
    column->addWidget(demandElided(demand.description.value_or(l.demandWaitingSellerOffer()), 2, context,
                                   TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant));
    // The status meant for the buyer, when sent, takes the place of the internal one. Both are
    // brought to wire text because statusLabel looks up its label from that.
    const QString status = demand.buyerFacingStatus ? demand.buyerFacingStatus->wireText() : wireTextOf(demand.status);
    QList<QWidget *> chips{demandChip(statusLabel(status), context),
                           demandChip(l.demandOfferCount(demandCardOfferCount(demand, offers)), context)};
    if (demand.expiresAt)
        chips.append(demandChip(l.wishPoolDeadline(date(*demand.expiresAt)), context));
    column->addWidget(demandRow(chips));
    // The labels and chips in the column have no parent widget until this call: adding the layout
    // to `row` hands them to `content`.
    row->addLayout(column, 1);
    if (trailing)
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    auto *card = new FrontstageCard(content);
    card->setMargin(QMargins(0, 0, 0, 8));
    card->setPadding(QMargins(14, 14, 14, 14));
    if (onTap)
        card->setOnTap(std::move(onTap));
    if (demand.id)
        card->setObjectName(u"demandCard_"_qs + QString::number(*demand.id));
    return card;
}

// Rows appear only for the data that is there, so cards of different offers may differ in height.
// `action` may be null, and otherwise becomes part of the card.
FrontstageCard *makeOfferCard(const api::DemandOfferResponse &offer, QWidget *action,
                              const std::optional<QString> &label, QWidget *context)
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(context);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    if (label) {
        auto *top = new QHBoxLayout;
        top->addWidget(demandText(*label, context, int(TextStyle::labelLarge), QFont::Bold, scheme.primary), 1);
        // The recommendation chip shares the row of the label, so it is shown only on cards that
        // were given one.
        if (hasText(offer.recommendationLabel)) {
            QWidget *chip = demandChip(*offer.recommendationLabel, context);
            chip->setObjectName(u"offerRecommendationChip"_qs);
            top->addWidget(chip);
        }
        column->addLayout(top);
    }
    column->addWidget(demandText(offer.candidateProductTitle.value_or(l.demandCandidateOfferLabel()), context,
                                 int(TextStyle::titleMedium), QFont::Bold));
    // The estimated total is preferred to the bare price, and either is shown in the price
    // currency. A price of 100 with a total of 112 shows 112.
    QLabel *price = demandText(money(offer.totalEstimatedAmount ? offer.totalEstimatedAmount : offer.priceAmount,
                                     wireTextOf(offer.priceCurrency)),
                               context, int(TextStyle::titleMedium), QFont::Bold, scheme.primary);
    price->setObjectName(u"offerPrice"_qs);
    column->addWidget(price);
    // The choice goes by presence, not content: a buyer-facing note that is present but empty
    // means no note at all, and the seller's note is not shown in its stead.
    const std::optional<QString> note = offer.buyerFacingNote ? offer.buyerFacingNote : offer.sellerNote;
    if (note && !note->isEmpty()) {
        QLabel *noteLabel =
            demandText(*note, context, int(TextStyle::bodySmall), std::nullopt, scheme.onSurfaceVariant);
        noteLabel->setObjectName(u"offerNote"_qs);
        column->addWidget(noteLabel);
    }
    QList<QWidget *> chips{demandChip(statusLabel(wireTextOf(offer.status)), context)};
    if (offer.estimatedDeliveryTime && !offer.estimatedDeliveryTime->isEmpty())
        chips.append(demandChip(*offer.estimatedDeliveryTime, context));
    // The fee may carry its own currency; without one it is taken to be in the currency of the
    // price.
    if (offer.shippingFeeAmount)
        chips.append(
            demandChip(l.demandShippingFee(money(offer.shippingFeeAmount, offer.shippingFeeCurrency
                                                                              ? offer.shippingFeeCurrency->wireText()
                                                                              : wireTextOf(offer.priceCurrency))),
                       context));
    if (hasText(offer.warrantyText))
        chips.append(demandChip(l.demandWarranty(*offer.warrantyText), context));
    if (hasText(offer.returnPolicyText))
        chips.append(demandChip(l.demandReturnPolicy(*offer.returnPolicyText), context));
    // The chip only says that there is a source link; the address itself is not put on the card.
    if (hasText(offer.sourceUrl))
        chips.append(demandChip(l.demandIncludesSourceLink(), context));
    if (offer.offerExpiresAt)
        chips.append(demandChip(l.demandValidUntil(dateTime(offer.offerExpiresAt)), context));
    column->addWidget(demandRow(chips));
    if (action)
        column->addWidget(action, 0, Qt::AlignRight);
    auto *card = new FrontstageCard(content);
    card->setMargin(QMargins(0, 0, 0, 8));
    card->setPadding(QMargins(14, 14, 14, 14));
    if (offer.id)
        card->setObjectName(u"offerCard_"_qs + QString::number(*offer.id));
    return card;
}

QWidget *makeDemandEmptyPanel(const QString &icon, const QString &title, const QString &message, QWidget *context)
{
    const AppColorScheme &scheme = kitScheme(context);
    auto *panel = new QWidget;
    panel->setObjectName(u"demandEmptyPanel"_qs);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 32, 24, 32);
    column->setSpacing(8);
    // Icon, title and text stay together in the middle of a tall panel rather than spread over its height.
    column->addStretch(1);
    column->addWidget(new IconLabel(icon, 48, scheme.onSurfaceVariant), 0, Qt::AlignHCenter);
    QLabel *titleLabel = demandText(title, context, int(TextStyle::titleMedium), QFont::Bold);
    titleLabel->setObjectName(u"demandEmptyTitle"_qs);
    // This centres the text within a label that keeps the column's full width. Aligning the label
    // in the layout instead would shrink it to its size hint and make the text wrap earlier.
    titleLabel->setAlignment(Qt::AlignHCenter);
    column->addWidget(titleLabel);
    QLabel *messageLabel =
        demandText(message, context, int(TextStyle::bodyMedium), std::nullopt, scheme.onSurfaceVariant);
    messageLabel->setObjectName(u"demandEmptyMessage"_qs);
    messageLabel->setAlignment(Qt::AlignHCenter);
    column->addWidget(messageLabel);
    column->addStretch(1);
    return panel;
}

// The retry button is drawn in any case and does nothing when `retry` is empty. The message is
// held to 4 lines, so a long error text does not push the button far down.
QWidget *makeDemandErrorPanel(const QString &message, std::function<void()> retry, QWidget *context)
{
    const AppColorScheme &scheme = kitScheme(context);
    auto *panel = new QWidget;
    panel->setObjectName(u"demandErrorPanel"_qs);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 32, 24, 32);
    column->setSpacing(10);
    column->addWidget(new IconLabel(u"error_outline"_qs, 48, scheme.error), 0, Qt::AlignHCenter);
    auto *text = new ElidedLabel(message, 4);
    text->setObjectName(u"demandErrorMessage"_qs);
    applyTextStyle(text, themeTextStyle(context, TextStyle::bodyMedium));
    column->addWidget(text);
    QPushButton *button = makeFilledButton(l10n::catalogue().walletRetry(), context, u"refresh"_qs);
    button->setObjectName(u"demandRetryButton"_qs);
    // The lambda owns the callback, and with the panel as context the connection ends when the
    // panel is destroyed.
    QObject::connect(button, &QPushButton::clicked, panel, [retry = std::move(retry)] {
        if (retry)
            retry();
    });
    column->addWidget(button, 0, Qt::AlignHCenter);
    return panel;
}

namespace {

// Shared by the pending and the matched-result cards. Its top-level layout must remain a box
// layout, because makeMatchedResultCard appends a button to it.
QWidget *demandTintedCard(const QString &objectName, const QString &icon, const QString &title,
                          const QString &description, QWidget *context)
{
    const AppColorScheme &scheme = kitScheme(context);
    auto *card = new RoundedPanel(withOpacity(scheme.primary, 0.08), withOpacity(scheme.primary, 0.3), 10);
    card->setObjectName(objectName);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    row->addWidget(new IconLabel(icon, 28, scheme.primary), 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(demandText(title, context, int(TextStyle::titleSmall), QFont::Bold));
    column->addWidget(
        demandText(description, context, int(TextStyle::bodySmall), std::nullopt, scheme.onSurfaceVariant));
    row->addLayout(column, 1);
    return card;
}

} // namespace

QWidget *makeConversionPendingCard(qint64 offerId, QWidget *context)
{
    const auto &l = l10n::catalogue();
    return demandTintedCard(u"conversionPendingCard"_qs, u"pending_actions"_qs, l.demandConversionPendingTitle(),
                            l.demandConversionPendingDescription(offerId), context);
}

// Callers must be ready for null, which means no product, no order and no selected offer. A
// selected offer alone gives the pending card, which has no button even when `showActions` is set.
QWidget *makeMatchedResultCard(const api::DemandDetailResponse &demand, bool showActions,
                               std::function<void(QString path)> openPath, QWidget *context)
{
    const auto &l = l10n::catalogue();
    if (!demand.matchedProductId && !hasText(demand.matchedOrderId))
        return demand.selectedOfferId ? makeConversionPendingCard(*demand.selectedOfferId, context) : nullptr;
    QWidget *card = nullptr;
    if (demand.matchedOrderId)
        card = demandTintedCard(u"matchedResultCard"_qs, u"shopping_bag"_qs, l.demandMatchedOrderCreated(),
                                l.demandMatchedOrderDescription(*demand.matchedOrderId), context);
    else
        card = demandTintedCard(u"matchedResultCard"_qs, u"shopping_bag"_qs, l.demandMatchedProductLinked(),
                                l.demandMatchedProductDescription(demand.matchedProductId.value_or(0)), context);
    if (!showActions)
        return card;
    QString path;
    QPushButton *button = nullptr;
    // An order takes precedence over a product, as in the card's text. Order "A12" with product 7
    // opens /orders/A12, while product 7 alone opens /products/7.
    if (demand.matchedOrderId) {
        button = makeFilledButton(l.demandViewOrder(), context, u"receipt_long"_qs);
        button->setObjectName(u"demandViewOrderButton"_qs);
        path = u"/orders/"_qs + *demand.matchedOrderId;
    } else if (demand.matchedProductId) {
        button = makeFilledButton(l.demandGoBuy(), context, u"shopping_cart_checkout"_qs);
        button->setObjectName(u"demandGoBuyButton"_qs);
        path = u"/products/"_qs + QString::number(*demand.matchedProductId);
    }
    if (button) {
        QObject::connect(button, &QPushButton::clicked, card, [openPath = std::move(openPath), path] {
            if (openPath)
                openPath(path);
        });
        // The cast relies on demandTintedCard having set a QHBoxLayout; the button becomes the
        // last item, to the right of the text in a left-to-right layout.
        static_cast<QBoxLayout *>(card->layout())->addWidget(button, 0, Qt::AlignVCenter);
    }
    return card;
}

// The scope comes first and is left out when the requirement names neither all offers nor a single
// one. When both are given, the flag for all offers wins over the offer id. The free text is added
// only if it is not empty, so no separator is left dangling.
QString missingRequirementLine(const api::DemandMissingRequirementResponse &requirement)
{
    const auto &l = l10n::catalogue();
    QStringList parts;
    if (requirement.appliesToAllOffers.value_or(false))
        parts.append(l.demandAllOffers());
    else if (requirement.offerId)
        parts.append(l.demandOfferNumber(*requirement.offerId));
    parts.append(missingRequirementLabel(wireTextOf(requirement.missingRequirementType)));
    parts.append(l.demandSeverityLabel(severityLabel(wireTextOf(requirement.severity))));
    if (requirement.missingRequirementText && !requirement.missingRequirementText->isEmpty())
        parts.append(*requirement.missingRequirementText);
    return parts.join(u" · "_qs);
}

QWidget *makeMissingRequirementsList(const QList<api::DemandMissingRequirementResponse> &requirements, QWidget *context)
{
    if (requirements.isEmpty())
        return nullptr;
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(context);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(demandText(l.demandMissingRecordedTitle(), context, int(TextStyle::titleSmall), QFont::Bold));
    column->addWidget(demandText(l.demandMissingRecordedDescription(), context, int(TextStyle::bodySmall), std::nullopt,
                                 scheme.onSurfaceVariant));
    // Numbers the lines from 0 in list order, so a name such as missingRequirementLine_0 stands
    // for a position and not for a particular requirement.
    int index = 0;
    for (const auto &requirement : requirements) {
        auto *row = new QHBoxLayout;
        row->addWidget(new IconLabel(u"flag"_qs, 16, scheme.primary), 0, Qt::AlignTop);
        QLabel *line = demandText(missingRequirementLine(requirement), context, int(TextStyle::bodyMedium));
        line->setObjectName(u"missingRequirementLine_"_qs + QString::number(index++));
        row->addWidget(line, 1);
        column->addLayout(row);
    }
    auto *card = new FrontstageCard(content);
    card->setObjectName(u"missingRequirementsList"_qs);
    card->setMargin(QMargins(0, 0, 0, 8));
    card->setPadding(QMargins(14, 14, 14, 14));
    return card;
}

// `initialFraction` is stored as given; the limits are applied by setHeightFraction. The panel
// becomes the parent of `content`, which gets the height left below the handle.
ResizableSheetPanel::ResizableSheetPanel(qreal initialFraction, QWidget *content, QWidget *parent)
    : QWidget(parent)
    , m_fraction(initialFraction)
{
    setObjectName(u"resizableSheetPanel"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(0);
    m_handle = new QWidget;
    m_handle->setObjectName(u"sheetDragHandle"_qs);
    m_handle->setFixedHeight(20);
    m_handle->setCursor(Qt::SizeVerCursor);
    // The handle is a plain QWidget with no mouse handling of its own, so its events are caught
    // here and handled in eventFilter.
    m_handle->installEventFilter(this);
    column->addWidget(m_handle);
    column->addWidget(content, 1);
}

// Clamps to between a quarter and the whole of the parent's height and keeps the bottom edge on
// the parent's. In a parent 800 high, 0.5 gives height 400 at y 400, and 0.1 becomes 0.25, so 200
// at y 600. Without a parent only the fraction is stored.
void ResizableSheetPanel::setHeightFraction(qreal fraction)
{
    m_fraction = std::clamp(fraction, 0.25, 1.0);
    if (QWidget *host = parentWidget()) {
        const int height = int(host->height() * m_fraction);
        setGeometry(x(), host->height() - height, width(), height);
    }
}

// The height follows the host and the fraction rather than the content, so a layout that asks for
// it gets the same height as setHeightFraction computes.
QSize ResizableSheetPanel::sizeHint() const
{
    const QWidget *host = parentWidget() ? parentWidget() : window();
    return QSize(QWidget::sizeHint().width(), int(host->height() * m_fraction));
}

void ResizableSheetPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppColorScheme &scheme = kitScheme(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(scheme.surface);
    // The rectangle reaches 16 below the panel, so the lower rounded corners are clipped away and
    // only the top ones show.
    painter.drawRoundedRect(rect().adjusted(0, 0, 0, 16), 16, 16);
    painter.setBrush(withOpacity(scheme.onSurfaceVariant, 0.4));
    // The 8 is the column's top margin from the constructor, so the two must change together. With
    // the handle 20 high the grip starts at y 16 and is 4 high, centred on the handle.
    const QRect grip(width() / 2 - 20, 8 + m_handle->height() / 2 - 2, 40, 4);
    painter.drawRoundedRect(grip, 2, 2);
}

bool ResizableSheetPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_handle) {
        if (event->type() == QEvent::MouseButtonPress) {
            // Global coordinates are needed because the handle moves with the panel during the
            // drag; local ones would shift with each resize and make the sheet jitter.
            m_dragFrom = static_cast<QMouseEvent *>(event)->globalPosition().toPoint().y();
            m_dragFraction = m_fraction;
            return true;
        }
        if (event->type() == QEvent::MouseMove && m_dragFrom && parentWidget()) {
            const int dy = static_cast<QMouseEvent *>(event)->globalPosition().toPoint().y() - *m_dragFrom;
            // Computed from the state at the press and not from the last move, so rounding and
            // clamping do not add up. Moving up is a negative dy and enlarges the sheet: in a
            // parent 800 high, starting at 0.5, 80 pixels up gives 0.6. The max() prevents
            // division by zero.
            setHeightFraction(m_dragFraction - qreal(dy) / std::max(1, parentWidget()->height()));
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            // An empty m_dragFrom means no drag is under way, so later moves over the handle are
            // ignored until the next press.
            m_dragFrom.reset();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace porlu::core::demand
