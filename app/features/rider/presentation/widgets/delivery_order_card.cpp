/*
 * Builds a card widget for one delivery record in a single pass: the constructor lays out header,
 * hint and info rows, then adds a footer with fee, distance and at most one button. The card keeps
 * its own record and nothing here updates it, so showing a changed order takes a new card. Wording
 * depends on the status through three parallel switches over the localisation catalogue. One
 * helper decides which info rows exist, and both the widgets and the static text list draw on it,
 * so the two agree. Clicks leave the card only through the two callbacks, which receive the order
 * id.
 */
#include "features/rider/presentation/widgets/delivery_order_card.h"

#include "features/rider/domain/delivery_order_helpers.h"
#include "features/rider/presentation/widgets/delivery_widgets.h"

#include "app_localizations.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/purchase_money_formatter.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::rider {

using namespace core;
using Status = api::DeliveryDetailStatusEnum;

namespace {

// Keeps one decimal even for whole values: 3.14 gives "3.1" and 2 gives "2.0". QString::number
// ignores the user's locale, so the separator is a point in every language.
QString oneDecimalKm(double value)
{
    return QString::number(value, 'f', 1);
}

struct CardInfoRow {
    QString icon;
    QString text;
};

// Pick-up, shipping address, verification code and creation time always get a row; the other seven
// rows appear only when their optional field is set. A row's index therefore depends on the
// record: creation time is row 3 without receiver name and phone, and row 5 with both.
QList<CardInfoRow> cardInfoRows(const api::DeliveryDetail &order)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    QList<CardInfoRow> rows;
    // A missing address and an empty one are treated alike; both end in the default pick-up text.
    // The verification code below works the same way.
    const QString pickup = order.pickupAddress.value_or(QString());
    rows.append({u"location_on"_qs, l.deliveryPickupLocation(pickup.isEmpty() ? l.defaultPickupAddress() : pickup)});
    rows.append({u"location_on_outlined"_qs, l.deliveryShippingLocation(order.shippingAddress)});
    // Presence is tested, not content, so a name that is set but empty still produces a row.
    if (order.receiverName)
        rows.append({u"person"_qs, l.receiverName(*order.receiverName)});
    if (order.receiverPhone)
        rows.append({u"phone"_qs, l.receiverPhone(*order.receiverPhone)});
    const QString code = order.verifyCode.value_or(QString());
    rows.append({u"shield"_qs, l.deliveryVerificationCodeValue(code.isEmpty() ? l.notGenerated() : code)});
    rows.append({u"schedule"_qs, l.deliveryCreateTime(formatDeliveryDateTime(order.createdAt))});
    if (order.pickingUpTime)
        rows.append({u"access_time"_qs, l.deliveryPickupTime(formatDeliveryDateTime(order.pickingUpTime))});
    if (order.deliveringTime)
        rows.append({u"local_shipping"_qs, l.deliveryDeliveringTime(formatDeliveryDateTime(order.deliveringTime))});
    if (order.deliveredTime)
        rows.append({u"check_circle"_qs, l.deliveryDeliveredTime(formatDeliveryDateTime(order.deliveredTime))});
    // The test is again for presence, so a distance of zero is shown as "0.0" and not dropped.
    if (order.pickupDistance)
        rows.append({u"straighten"_qs, l.pickupDistance(oneDecimalKm(*order.pickupDistance))});
    if (order.deliveryDistance)
        rows.append({u"route"_qs, l.deliveryDistance(oneDecimalKm(*order.deliveryDistance))});
    return rows;
}

// The footer's band: a thin line above and the rounded bottom corners of the card.
class CardFooterBand : public QWidget
{
public:
    CardFooterBand(QColor fill, QColor line)
        : m_fill(fill)
        , m_line(line)
    {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const QRectF r = QRectF(rect());
        // Runs clockwise from the top left. The two curves take the rectangle's own bottom corners
        // as control points, which rounds them over 8 px while the top stays square against the
        // body. In a band 200 wide and 60 high, the right curve goes from (200, 52) to (192, 60).
        path.moveTo(r.topLeft());
        path.lineTo(r.topRight());
        path.lineTo(r.right(), r.bottom() - 8);
        path.quadTo(r.bottomRight(), QPointF(r.right() - 8, r.bottom()));
        path.lineTo(r.left() + 8, r.bottom());
        path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - 8));
        path.closeSubpath();
        painter.fillPath(path, m_fill);
        painter.setPen(QPen(m_line, 1));
        // A 1 px pen centred on y = 0.5 covers exactly the first pixel row. At y = 0 half of it
        // would fall outside the widget and antialiasing would leave a paler line.
        painter.drawLine(QPointF(r.left(), 0.5), QPointF(r.right(), 0.5));
    }

private:
    QColor m_fill;
    QColor m_line;
};

} // namespace

DeliveryOrderCard::DeliveryOrderCard(api::DeliveryDetail order, QColor surfaceColor, bool isDark,
                                     std::function<void(const QString &)> onAccept,
                                     std::function<void(const QString &)> onDetails, QWidget *parent)
    : QWidget(parent)
    , m_order(std::move(order))
    , m_isDark(isDark)
    , m_onAccept(std::move(onAccept))
    , m_onDetails(std::move(onDetails))
{
    // Reads the member because the parameter has already been moved from; the same holds for every
    // later use of the order in this constructor.
    setObjectName(u"deliveryOrderCard_"_qs + m_order.orderId);
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(parent);
    const qreal tint = isDark ? 0.16 : 0.10;

    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    // Zero margins here, together with the empty padding set on the frame below, let the footer
    // band reach the card's sides. The body brings its own 14 px inset instead.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *body = new QWidget;
    auto *content = new QVBoxLayout(body);
    content->setContentsMargins(14, 14, 14, 12);
    content->setSpacing(10);

    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(makeRiderIconBadge(u"route"_qs, scheme.primary, 40, 22, 10), 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel *title = makePlainLabel(taskTitle(m_order.status), themeTextStyle(parent, TextStyle::titleMedium, 800));
    title->setObjectName(u"deliveryOrderCardTitle"_qs);
    title->setWordWrap(true);
    titles->addWidget(title);
    auto *number = new ElidedLabel(l.orderNumberWithValue(m_order.orderId), 1);
    number->setObjectName(u"deliveryOrderCardNumber"_qs);
    applyTextStyle(number, themeTextStyle(parent, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant));
    titles->addWidget(number);
    // The stretch gives the titles all the width that badge and chip leave over, so a long title
    // wraps between them rather than pushing the chip out.
    header->addLayout(titles, 1);
    QLabel *chip = makeRiderPill(statusText(m_order.status), scheme.primary, u"deliveryOrderCardStatus"_qs);
    header->addWidget(chip, 0, Qt::AlignTop);
    content->addLayout(header);

    QLabel *hint = makePlainLabel(taskHint(m_order.status),
                                  themeTextStyle(parent, TextStyle::bodyMedium, std::nullopt, scheme.onSurfaceVariant));
    hint->setObjectName(u"deliveryOrderCardHint"_qs);
    hint->setWordWrap(true);
    content->addWidget(hint);

    const QList<CardInfoRow> rows = cardInfoRows(m_order);
    for (int i = 0; i < rows.size(); ++i) {
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        auto *icon = new IconDisc(rows[i].icon, 28, 16, withOpacity(scheme.primary, tint), scheme.primary);
        icon->setCornerRadius(6);
        icon->setFixedSize(28, 28);
        row->addWidget(icon, 0, Qt::AlignTop);
        QLabel *text = makePlainLabel(rows[i].text, themeTextStyle(parent, TextStyle::bodyMedium));
        // The suffix is the row's position in cardInfoRows(), so label i shows the same text as
        // entry i of infoTexts() for this record.
        text->setObjectName(u"deliveryOrderCardInfo_"_qs + QString::number(i));
        text->setWordWrap(true);
        // Matches the 28 px icon disc, so a one-line row is as tall as its icon; wrapped text may
        // grow beyond it.
        text->setMinimumHeight(28);
        row->addWidget(text, 1);
        content->addLayout(row);
    }
    column->addWidget(body);
    // Inserting the footer into the layout also gives it its parent, as buildFooter() returns it
    // without one.
    column->addWidget(buildFooter());

    auto *card = new FrontstageCard(inner);
    card->setObjectName(u"deliveryOrderCardFrame"_qs);
    card->setMargin(QMargins(0, 0, 0, 12));
    card->setPadding(QMargins());
    card->setBackgroundColor(surfaceColor);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
}

// Needs m_order and m_isDark to be set, which the initialiser list ensures before the constructor
// calls it. A pending order gets the accept button and one being picked up gets the details
// button; with any other status the figures stand alone.
QWidget *DeliveryOrderCard::buildFooter()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *footer = new CardFooterBand(withOpacity(scheme.primary, m_isDark ? 0.08 : 0.04),
                                      withOpacity(scheme.outlineVariant, 0.8));
    footer->setObjectName(u"deliveryOrderCardFooter"_qs);
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(14, 10, 14, 12);
    row->setSpacing(8);
    auto *figures = new QVBoxLayout;
    figures->setSpacing(2);
    QLabel *fee =
        makePlainLabel(l.deliveryFee(PurchaseMoneyFormatter::value(api::Number(calculateDeliveryFee(m_order)))),
                       themeTextStyle(this, TextStyle::titleSmall, 800, scheme.primary));
    fee->setObjectName(u"deliveryOrderCardFee"_qs);
    figures->addWidget(fee);
    // This figure comes from a domain helper applied to the whole record, whereas the distance
    // rows in the body print the record's own distance fields and vanish when those are unset.
    QLabel *distance =
        makePlainLabel(l.deliveryDistance(oneDecimalKm(calculateDistance(m_order))),
                       themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant));
    distance->setObjectName(u"deliveryOrderCardDistance"_qs);
    figures->addWidget(distance);
    row->addLayout(figures, 1);
    const QString id = m_order.orderId;
    if (m_order.status == Status::PENDING) {
        QPushButton *accept = makeFilledButton(l.acceptOrder(), this);
        accept->setObjectName(u"deliveryOrderCardAccept"_qs);
        accept->setFixedHeight(36);
        // The callback is checked at the click, not when the button is made: with an empty
        // callback the button still appears and a click does nothing. Passing the card as context
        // ends the connection when the card is destroyed.
        connect(accept, &QPushButton::clicked, this, [this, id] {
            if (m_onAccept)
                m_onAccept(id);
        });
        row->addWidget(accept, 0, Qt::AlignVCenter);
    } else if (m_order.status == Status::PICKING_UP) {
        QPushButton *details = makeOutlinedButton(l.details(), this);
        details->setObjectName(u"deliveryOrderCardDetails"_qs);
        details->setFixedHeight(36);
        connect(details, &QPushButton::clicked, this, [this, id] {
            if (m_onDetails)
                m_onDetails(id);
        });
        row->addWidget(details, 0, Qt::AlignVCenter);
    }
    return footer;
}

// Any status beyond the five named ones, including one the API adds later, falls to the neutral
// tracking title.
QString DeliveryOrderCard::taskTitle(Status status)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    switch (status.value()) {
    case Status::PENDING: return l.deliveryTaskPendingTitle();
    case Status::PICKING_UP: return l.deliveryTaskPickingUpTitle();
    case Status::DELIVERING: return l.deliveryTaskDeliveringTitle();
    case Status::DELIVERED: return l.deliveryTaskDeliveredTitle();
    case Status::CANCELLED: return l.deliveryTaskCancelledTitle();
    default: return l.deliveryTaskTrackingTitle();
    }
}

// Branches exactly like taskTitle(). A newly supported status has to be added to both, or the card
// would pair a specific title with the generic tracking hint.
QString DeliveryOrderCard::taskHint(Status status)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    switch (status.value()) {
    case Status::PENDING: return l.deliveryCardPendingHint();
    case Status::PICKING_UP: return l.deliveryCardPickingUpHint();
    case Status::DELIVERING: return l.deliveryCardDeliveringHint();
    case Status::DELIVERED: return l.deliveryCardDeliveredHint();
    case Status::CANCELLED: return l.deliveryCardCancelledHint();
    default: return l.deliveryCardTrackingHint();
    }
}

// Supplies the chip's short text. Its fallback says the status is unknown, while title and hint
// speak of tracking for the same value.
QString DeliveryOrderCard::statusText(Status status)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    switch (status.value()) {
    case Status::PENDING: return l.pendingStatus();
    case Status::PICKING_UP: return l.pickingUpStatus();
    case Status::DELIVERING: return l.deliveringStatus();
    case Status::DELIVERED: return l.deliveredStatus();
    case Status::CANCELLED: return l.orderCancelled();
    default: return l.unknownStatus();
    }
}

// Needs no widget: it rebuilds the rows from the record and keeps their order, leaving out the
// icons.
QStringList DeliveryOrderCard::infoTexts(const api::DeliveryDetail &order)
{
    QStringList texts;
    for (const CardInfoRow &row : cardInfoRows(order))
        texts << row.text;
    return texts;
}

} // namespace porlu::features::rider

#include "moc_delivery_order_card.cpp"
