/*
 * Shows the ways a product can be shipped, with fee and expected delivery dates, in a panel with a
 * confirm button. buildShippingOptions first turns the product into plain rows without widgets,
 * then the constructor makes one card per row through buildShippingOption. Destination, cards and
 * the optional free-shipping line sit in a scroll area, while title and button stay outside it.
 * The contents are built once from the product passed in. heightForWidth adds up the same parts,
 * so its numbers must stay in step with the constructor's layout.
 */
#include "features/product/presentation/widgets/shipping_options_popup.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/locale_date_format.h"

#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace porlu::features::product {

using namespace core;

namespace {

// The LL makes the whole product 64-bit: 3,600,000,000 does not fit into a 32-bit int.
constexpr qint64 kMicrosPerHour = 3600LL * 1000 * 1000;

// Only a fee of exactly 0 counts as free; 0.01 is still shown as a price.
bool isZero(const api::Number &fee)
{
    return fee.toDouble() == 0;
}

// A card's frame: tinted with a primary border when free, else the surface with a faint border.
class OptionCard : public QWidget
{
public:
    OptionCard(bool free, QWidget *parent)
        : QWidget(parent)
        , m_free(free)
    {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppColorScheme &scheme = kitScheme(this);
        const QColor fill = m_free ? withOpacity(scheme.primaryContainer, 0.35) : scheme.surface;
        const QColor border = m_free ? scheme.primary : withOpacity(scheme.outlineVariant, 0.6);
        // The border is 1 pixel wide and centred on its path, so the rectangle is drawn in by half
        // a pixel to keep the whole stroke inside the widget.
        paintRoundedFrame(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, fill, border, 1);
    }

private:
    bool m_free;
};

} // namespace

// A product that gives no estimate is treated as taking 7 days.
qint64 deliveryDaysOf(const api::Product &product)
{
    return product.estimatedDeliveryDays.value_or(7);
}

// The range starts the given number of days from now and ends 48 hours later: on 1 March, 7 days
// give 8 March to 10 March. The UTC flag of the current time is passed on, so both ends are read
// in the same zone as the start. The texts carry month and day but no year.
QString getLocalizedDeliveryDateRange(qint64 days)
{
    const api::WireDateTime now = DateTimeFormatter::now();
    const qint64 startMicros = now.microsecondsSinceEpoch() + days * 24 * kMicrosPerHour;
    const auto start = api::WireDateTime::fromMicrosecondsSinceEpoch(startMicros, now.isUtc());
    const auto end = api::WireDateTime::fromMicrosecondsSinceEpoch(startMicros + 48 * kMicrosPerHour, now.isUtc());
    return formatDateSkeleton(start, u"MMMd") + u" - "_qs + formatDateSkeleton(end, u"MMMd");
}

QString ShippingOptionsPopup::getLocalizedServiceTypeName(const QString &serviceType)
{
    const auto &l = l10n::catalogue();
    if (serviceType == u"HOME_DELIVERY")
        return l.shippingHomeDelivery();
    if (serviceType == u"SEVEN_ELEVEN")
        return l.sevenEleven();
    if (serviceType == u"FAMILY_MART")
        return l.familyMart();
    if (serviceType == u"HILIFE")
        return l.hilife();
    if (serviceType == u"OK_MART")
        return l.okMart();
    // An unknown type is shown by its raw code, so its row still has a name. A newly supported
    // type needs a case here and in getLocalizedServiceTypeDesc, or it gets the general logistics
    // text there.
    return serviceType;
}

QString ShippingOptionsPopup::getLocalizedServiceTypeDesc(const QString &serviceType)
{
    const auto &l = l10n::catalogue();
    if (serviceType == u"HOME_DELIVERY")
        return l.homeDeliveryService();
    if (serviceType == u"SEVEN_ELEVEN" || serviceType == u"FAMILY_MART" || serviceType == u"HILIFE"
        || serviceType == u"OK_MART")
        return l.convenienceStorePickupService();
    return l.logisticsDeliveryService();
}

// Pickup types, when the product has some, give one row each, and the product's general shipping
// fee is then not used. Otherwise there is a standard row and perhaps a free one: a fee of 60, a
// threshold of 1000 and 7 days give a row at 60 with 7 days and a free row with 9. The formatter
// is called only for that free row and must not be empty then.
QList<ShippingOptionRow> ShippingOptionsPopup::buildShippingOptions(const api::Product &product,
                                                                    const PriceFormatter &formatPrice)
{
    const qint64 days = deliveryDaysOf(product);
    QList<ShippingOptionRow> rows;
    if (!product.pickupServiceTypes.isEmpty()) {
        for (const auto &type : product.pickupServiceTypes) {
            const QString text = type.wireText();
            // Fees are looked up by the type's wire text; a type without an entry gets a fee of 0,
            // and its row is therefore marked free.
            const api::Number *fee = product.pickupServiceTypeFees.find(text);
            const api::Number value = fee ? *fee : api::Number(0);
            rows.append(
                {getLocalizedServiceTypeName(text), getLocalizedServiceTypeDesc(text), value, isZero(value), days});
        }
        return rows;
    }
    const auto &l = l10n::catalogue();
    const api::Number fee = product.shippingFee.value_or(api::Number(0));
    rows.append({l.standardShipping(), l.regularShippingService(), fee, isZero(fee), days});
    // With a fee of 0 the standard row is already free, so a second free row would say nothing
    // new.
    if (product.freeShippingThreshold && !isZero(fee)) {
        rows.append({l.freeShipping(), l.freeShippingOnOrdersOver(formatPrice(*product.freeShippingThreshold)),
                     api::Number(0), true, days + 2});
    }
    return rows;
}

// Only products with pickup types get this line, since for the others buildShippingOptions already
// turns the threshold into a row. One fee above 0 is enough; when all are 0 there is nothing the
// threshold could waive.
bool ShippingOptionsPopup::showsFreeShippingLine(const api::Product &product)
{
    if (product.pickupServiceTypes.isEmpty() || !product.freeShippingThreshold)
        return false;
    for (const auto &entry : product.pickupServiceTypeFees) {
        if (entry.second.toDouble() > 0)
            return true;
    }
    return false;
}

ShippingOptionsPopup::ShippingOptionsPopup(const api::Product &product, PriceFormatter formatPrice,
                                           std::function<void()> onConfirm, QWidget *parent)
    : QWidget(parent)
    , m_onConfirm(std::move(onConfirm))
{
    setObjectName(u"shippingOptionsPopup"_qs);
    // Replaced before its first use, because calling an empty std::function throws.
    if (!formatPrice)
        formatPrice = formatProductPrice;
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    QLabel *title = makePlainLabel(l10n::catalogue().shippingFeeInformation(),
                                   themeTextStyle(this, TextStyle::titleMedium, 600), this);
    title->setObjectName(u"shippingOptionsTitle"_qs);
    m_title = title;
    layout->addWidget(title);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"shippingOptionsScroll"_qs);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget;
    m_content->setObjectName(u"shippingOptionsContent"_qs);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildShippingDestination());
    column->addSpacing(12);
    const QList<ShippingOptionRow> rows = buildShippingOptions(product, formatPrice);
    for (int i = 0; i < rows.size(); ++i) {
        QWidget *card = buildShippingOption(rows[i], formatPrice);
        card->setObjectName(u"shippingOption_%1"_qs.arg(i));
        m_cards.append(card);
        column->addWidget(card);
        // The last card is followed by a gap only for pickup products. There the free-shipping
        // line ends up 12 + 4 = 16 below the last card.
        if (i + 1 < rows.size() || !product.pickupServiceTypes.isEmpty())
            column->addSpacing(12);
    }
    // This check also guarantees that the threshold is set, which the dereference below relies on.
    if (showsFreeShippingLine(product)) {
        column->addSpacing(4);
        m_freeLine = buildFreeShippingInfo(formatPrice(*product.freeShippingThreshold));
        column->addWidget(m_freeLine);
    }
    column->addSpacing(16);
    column->addStretch();
    m_scroll->setWidget(m_content);
    // Only the scroll area stretches, so when height is short the cards scroll while the title and
    // the confirm button stay in view.
    layout->addWidget(m_scroll, 1);
    m_confirm = buildOkButton();
    layout->addWidget(m_confirm);
}

QWidget *ShippingOptionsPopup::buildShippingDestination()
{
    auto *row = new QWidget;
    row->setObjectName(u"shippingDestination"_qs);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    const QColor muted = kitScheme(this).onSurfaceVariant;
    layout->addWidget(new IconLabel(u"location_on"_qs, 18, muted, row));
    QLabel *text = makePlainLabel(l10n::catalogue().shippingToTaipeiTaiwan(), UIText::bodyMedium(this), row);
    layout->addWidget(text, 1);
    layout->addWidget(new IconLabel(u"chevron_right"_qs, 18, muted, row));
    return row;
}

QWidget *ShippingOptionsPopup::buildShippingOption(const ShippingOptionRow &option, const PriceFormatter &formatPrice)
{
    const AppColorScheme &scheme = kitScheme(this);
    // The card has no parent until the constructor adds it to the column, so colours and text
    // styles are looked up through the popup instead.
    auto *card = new OptionCard(option.isFree, nullptr);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    auto *top = new QHBoxLayout;
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    QLabel *name = makePlainLabel(option.name, themeTextStyle(this, TextStyle::bodyMedium, 600), card);
    name->setObjectName(u"shippingOptionName"_qs);
    names->addWidget(name);
    // Without a description no label is made, so no blank line is left under the name.
    if (!option.description.isEmpty()) {
        QLabel *description =
            makePlainLabel(option.description,
                           themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant), card);
        description->setObjectName(u"shippingOptionDescription"_qs);
        description->setWordWrap(true);
        names->addWidget(description);
    }
    top->addLayout(names, 1);
    // The isFree flag, not the fee, decides here: a free row shows the localized word in the
    // primary colour and its fee is never formatted.
    QLabel *price = makePlainLabel(
        option.isFree ? l10n::catalogue().free() : formatPrice(option.fee),
        themeTextStyle(this, TextStyle::bodyMedium, 600, option.isFree ? scheme.primary : scheme.onSurface), card);
    price->setObjectName(u"shippingOptionPrice"_qs);
    top->addWidget(price, 0, Qt::AlignTop);
    layout->addLayout(top);
    QLabel *range = makePlainLabel(
        l10n::catalogue().estimatedDeliveryTime() + u": "_qs + getLocalizedDeliveryDateRange(option.days),
        themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant), card);
    range->setObjectName(u"shippingOptionRange"_qs);
    layout->addWidget(range);
    return card;
}

// Expects the threshold already formatted as a price, as it goes into the sentence unchanged.
QWidget *ShippingOptionsPopup::buildFreeShippingInfo(const QString &threshold)
{
    auto *row = new QWidget;
    row->setObjectName(u"shippingFreeLine"_qs);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    const QColor muted = kitScheme(this).onSurfaceVariant;
    layout->addWidget(new IconLabel(u"sell_outlined"_qs, 16, muted, row));
    QLabel *text = makePlainLabel(l10n::catalogue().freeShippingOnOrdersOver(threshold),
                                  themeTextStyle(this, TextStyle::bodySmall, std::nullopt, muted), row);
    text->setObjectName(u"shippingFreeLineText"_qs);
    text->setWordWrap(true);
    layout->addWidget(text, 1);
    return row;
}

QPushButton *ShippingOptionsPopup::buildOkButton()
{
    QPushButton *button = makeFilledButton(l10n::catalogue().confirm(), this);
    button->setObjectName(u"shippingOptionsConfirm"_qs);
    button->setMinimumHeight(44);
    // The callback may be empty, so it is tested at each click. The popup does nothing else here;
    // closing it is up to the callback.
    connect(button, &QPushButton::clicked, this, [this] {
        if (m_onConfirm)
            m_onConfirm();
    });
    return button;
}

// Worked out by hand because a scroll area's own size hint does not grow with all of its content.
// At width 360 the content gets 360 - 16 - 16 = 328. With a title of 24, content of 300 and a
// button of 44 the result is 16 + 24 + 12 + 300 + 12 + 44 + 16 = 424. The two 12s repeat the
// layout spacing set in the constructor and must change with it.
int ShippingOptionsPopup::heightForWidth(int width) const
{
    const QMargins margins = layout()->contentsMargins();
    const int inner = width - margins.left() - margins.right();
    // The cards' wrapped texts decide, and never less than the content asks for.
    const int wrapped = m_content->layout()->hasHeightForWidth() ? m_content->layout()->heightForWidth(inner) : 0;
    const int content = std::max(wrapped, m_content->sizeHint().height());
    return margins.top() + m_title->sizeHint().height() + 12 + content + 12 + m_confirm->sizeHint().height()
           + margins.bottom();
}

// Draws a panel with rounded top corners and square bottom ones. The path runs from the bottom
// left up and around to the bottom right, and each curve uses the true corner as its control
// point, starting and ending 8 pixels away from it.
void ShippingOptionsPopup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppColorScheme &scheme = kitScheme(this);
    QPainterPath path;
    // Left, top and right are drawn in by half a pixel to keep the 1 pixel outline whole; the
    // bottom is not, so the panel reaches the lower edge of the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, 0);
    path.moveTo(r.bottomLeft());
    path.lineTo(r.left(), r.top() + 8);
    path.quadTo(r.topLeft(), QPointF(r.left() + 8, r.top()));
    path.lineTo(r.right() - 8, r.top());
    path.quadTo(r.topRight(), QPointF(r.right(), r.top() + 8));
    path.lineTo(r.bottomRight());
    path.closeSubpath();
    painter.fillPath(path, scheme.surface);
    painter.setPen(QPen(withOpacity(scheme.outlineVariant, 0.6), 1));
    painter.drawPath(path);
}

} // namespace porlu::features::product

#include "moc_shipping_options_popup.cpp"
