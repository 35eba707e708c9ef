/*
 * Fills a card that heads an order: a tinted icon and, beside it, a heading with a status chip, a
 * description and the order's times. Both constructors end in the second one, which settles the
 * next step and the status colour in its initialiser list and then runs build() once. build()
 * reads those two members, so it must not run before they are set. A built card does not follow
 * later changes to the order, because the order itself is not kept.
 */
#include "features/seller/presentation/orders/seller_order_status_card.h"

#include "app_localizations.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/date_time_formatter.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace porlu::features::seller {

using namespace core;

namespace {

constexpr int kStatusIconBox = 44;

// No parent is passed here; the layout that takes the label gives it one.
QLabel *statusCardText(const QString &text, const TextStyleSpec &style, const QString &objectName)
{
    QLabel *label = makePlainLabel(text, style);
    label->setObjectName(objectName);
    return label;
}

} // namespace

// Delegates so that the scheme is known before m_statusColor is initialised. It is looked up
// through the parent because this object is not constructed yet.
SellerOrderStatusCard::SellerOrderStatusCard(const api::Order &order, std::optional<api::OrderNextStep> nextStep,
                                             QWidget *parent)
    : SellerOrderStatusCard(order, std::move(nextStep), kitScheme(parent), parent)
{}

// The base starts with a null child because the content depends on members set after it. The
// scheme is read during construction and not stored, so the reference has to live only that long.
SellerOrderStatusCard::SellerOrderStatusCard(const api::Order &order, std::optional<api::OrderNextStep> nextStep,
                                             const AppColorScheme &scheme, QWidget *parent)
    : FrontstageCard(nullptr, parent)
    , m_nextStep(sellerNextStep(l10n::catalogue(), order.status, nextStep))
    , m_statusColor(getOrderStatusColor(scheme, order.status))
{
    setObjectName(u"sellerOrderStatusCard"_qs);
    build(order, scheme);
}

void SellerOrderStatusCard::build(const api::Order &order, const AppColorScheme &scheme)
{
    const l10n::AppLocalizations &texts = l10n::catalogue();
    const QColor muted = sellerMutedColor(scheme);
    setPadding(QMargins(16, 16, 16, 16));
    setBorderColor(withOpacity(m_statusColor, 0.3));
    // Maximum makes the size hint the upper limit of the height, so a taller layout leaves free
    // space instead of stretching the card.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);

    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    auto *icon = new IconDisc(u"receipt_long_outlined"_qs, kStatusIconBox, 24, withOpacity(m_statusColor, 0.12),
                              m_statusColor, body);
    icon->setCornerRadius(8);
    icon->setObjectName(u"sellerOrderStatusIcon"_qs);
    // Top alignment keeps the icon level with the heading when a wrapped description makes the
    // column taller.
    row->addWidget(icon, 0, Qt::AlignTop);

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    row->addLayout(column, 1);

    // The title and the chip share one line height, so their texts sit on one centre line when they fit.
    auto *heading = new QWidget(body);
    auto *headingFlow = new FlowLayout(heading, 8, 4, false);
    headingFlow->setContentsMargins(0, 0, 0, 0);
    QLabel *title = statusCardText(m_nextStep.title, UIText::headingSmall(this), u"sellerOrderNextStepTitle"_qs);
    QLabel *statusChip =
        statusCardText(getOrderStatusText(texts, order.status),
                       themeTextStyle(this, TextStyle::bodySmall, 600, m_statusColor), u"sellerOrderStatusChip"_qs);
    statusChip->setAlignment(Qt::AlignCenter);
    statusChip->setStyleSheet(u"QLabel { color: %1; background: %2; border-radius: 8px; padding: 4px 8px; }"_qs.arg(
        cssColor(m_statusColor), cssColor(withOpacity(m_statusColor, 0.1))));
    // Measured after the style sheet is set, since its 4px padding above and below counts towards
    // the chip's hint. With hints of 28 and 24, both labels become 28 high.
    const int lineHeight = qMax(title->sizeHint().height(), statusChip->sizeHint().height());
    title->setFixedHeight(lineHeight);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    statusChip->setFixedHeight(lineHeight);
    headingFlow->addWidget(title);
    headingFlow->addWidget(statusChip);
    column->addWidget(heading);

    QLabel *description =
        statusCardText(m_nextStep.description, themeTextStyle(this, TextStyle::bodySmall, std::nullopt, muted),
                       u"sellerOrderDetailNextStepSummary"_qs);
    description->setWordWrap(true);
    column->addWidget(description);

    auto *times = new QWidget(body);
    auto *timesFlow = new FlowLayout(times, 16, 4, false);
    timesFlow->setContentsMargins(0, 0, 0, 0);
    const TextStyleSpec timeStyle = themeTextStyle(this, TextStyle::bodySmall, std::nullopt, muted);
    timesFlow->addWidget(statusCardText(texts.createdAt() + u": "_qs
                                            + DateTimeFormatter::format(order.createdAt, DateTimeFormatType::dateTime),
                                        timeStyle, u"sellerOrderCreatedAt"_qs));
    // Compared as the server sent them: a change within the same minute still counts.
    if (order.updatedAt != order.createdAt) {
        m_updated = statusCardText(
            texts.sellerOrderLastUpdated(DateTimeFormatter::format(order.updatedAt, DateTimeFormatType::dateTime)),
            timeStyle, u"sellerOrderUpdatedAt"_qs);
        timesFlow->addWidget(m_updated);
    }
    column->addWidget(times);
    // Attached last, once everything under body is in place.
    setChild(body);
}

} // namespace porlu::features::seller

#include "moc_seller_order_status_card.cpp"
