/*
 * Fills the quote box once, in the constructor, from one checkout preview; nothing here updates it
 * afterwards, so a new preview needs a new widget. The constructor first settles whether there is
 * anything to show, then the colours, then adds the rows from top to bottom. Optional values pass
 * through static helpers that turn a missing one into a placeholder text. The empty state decided
 * at the start is read again at paint time, so both places must agree on it.
 */
#include "features/checkout/presentation/pages/checkout/proxy_checkout_price_breakdown.h"

#include "core/checkout/domain/checkout_preview_warning_filter.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/purchase_money_formatter.h"

#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace porlu::features::checkout {

using namespace core;

namespace {

// Nothing is trimmed, so a text of spaces counts as text and gets its label.
bool hasProxyText(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

// The row is created without a parent and goes to the box when the column layout takes it in. The
// context widget lends its theme and nothing else, which is why the box passes itself.
QWidget *priceRow(const QString &label, const QString &value, QWidget *context, bool strong = false)
{
    const AppColorScheme &scheme = kitScheme(context);
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(8);
    // The label has the stretch, so it takes the spare width and pushes the amount to the right
    // edge.
    layout->addWidget(
        makePlainLabel(label, themeTextStyle(context, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant)), 1);
    auto *shown = new CheckoutElidedLine(value, Qt::AlignRight);
    shown->setObjectName(u"proxyCheckoutValue"_qs);
    applyTextStyle(shown, strong ? themeTextStyle(context, TextStyle::bodyMedium, 700, scheme.primary)
                                 : themeTextStyle(context, TextStyle::bodyMedium, 500, scheme.onSurface));
    layout->addWidget(shown);
    return row;
}

} // namespace

ProxyCheckoutPriceBreakdown::ProxyCheckoutPriceBreakdown(const api::CartItemResponse &item,
                                                         const api::CheckoutPreflightResponse &preview, QWidget *parent)
    : CheckoutTintedBox(QColor(), QColor(), parent)
{
    setObjectName(u"proxyCheckoutBreakdown_"_qs + (item.productId ? QString::number(*item.productId) : QString()));
    const std::optional<api::ProxyOrderState> &proxy = preview.proxyOrder;
    const std::optional<api::ProxyPricingBreakdown> breakdown =
        proxy ? proxy->pricingBreakdown : std::optional<api::ProxyPricingBreakdown>();
    // A proxy order with just a note, or a preview with just warnings, still counts as empty. The
    // return comes before the warnings are read, so such a box reports no alert and no visible
    // warnings, and it has no layout.
    if (!preview.pricing && !breakdown && !(proxy && proxy->sourcePlatform)) {
        m_empty = true;
        setFixedSize(0, 0);
        return;
    }
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    // The filtered list is kept because it serves twice: it decides the colours here and gives the
    // warning rows at the end, so the box cannot turn red over a warning it does not list.
    m_warnings = core::visibleCheckoutPreviewWarnings(preview.warnings);
    m_alert = !m_warnings.isEmpty() || (proxy && proxy->marginStatus == u"BAD"_qs);
    if (m_alert)
        setColors(scheme.errorContainer, scheme.error);
    else
        setColors(scheme.surfaceContainerHighest, scheme.outline);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);

    auto *title = new QHBoxLayout;
    title->setSpacing(6);
    title->addWidget(new IconLabel(u"receipt_long_outlined"_qs, 18, scheme.primary));
    // The proxy order's platform wins over the one in the breakdown. A platform that is present
    // but empty wins too, and platformName then gives the generic name.
    const std::optional<QString> code = proxy && proxy->sourcePlatform
                                            ? proxy->sourcePlatform
                                            : (breakdown ? breakdown->externalPlatform : std::optional<QString>());
    auto *titleLabel = makePlainLabel(l.checkoutProxyQuoteTitle(platformName(code, l)),
                                      themeTextStyle(this, TextStyle::bodyMedium, 700, scheme.onSurface));
    titleLabel->setObjectName(u"proxyCheckoutTitle"_qs);
    titleLabel->setWordWrap(true);
    title->addWidget(titleLabel, 1);
    column->addLayout(title);

    if (proxy && hasProxyText(proxy->fulfillmentNote)) {
        auto *note = makePlainLabel(*proxy->fulfillmentNote,
                                    themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurface));
        note->setObjectName(u"proxyCheckoutFulfillmentNote"_qs);
        note->setWordWrap(true);
        column->addWidget(note);
    }
    if (preview.address && hasProxyText(preview.address->buyerMessage)) {
        auto *message =
            makePlainLabel(*preview.address->buyerMessage,
                           themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant));
        message->setObjectName(u"proxyCheckoutBuyerMessage"_qs);
        message->setWordWrap(true);
        column->addWidget(message);
    }
    // With pricing all three rows appear, and an amount missing from it shows as a dash. Without
    // pricing the rows are left out altogether.
    if (const std::optional<api::PricingState> &pricing = preview.pricing) {
        column->addWidget(priceRow(l.productPrice(), money(pricing->priceUsdt, pricing->settlementCurrency), this));
        column->addWidget(
            priceRow(l.shippingFee(), money(pricing->shippingFeeUsdt, pricing->settlementCurrency), this));
        column->addWidget(priceRow(l.checkoutFinalPayable(),
                                   money(pricing->orderAmountUsdt, pricing->settlementCurrency), this, true));
    }
    // The proxy order's own time is preferred to the breakdown's. When neither has one the row is
    // dropped, so the dash of formatDateTime does not come up here.
    const std::optional<api::WireDateTime> checkedAt =
        proxy && proxy->priceCheckedAt ? proxy->priceCheckedAt
                                       : (breakdown ? breakdown->priceCheckedAt : std::optional<api::WireDateTime>());
    if (checkedAt)
        column->addWidget(priceRow(l.checkoutPriceCheckedAt(), formatDateTime(checkedAt), this));
    for (const QString &warning : std::as_const(m_warnings)) {
        auto *shown = makePlainLabel(warning, themeTextStyle(this, TextStyle::bodySmall, 600, scheme.error));
        shown->setObjectName(u"proxyCheckoutWarning"_qs);
        shown->setWordWrap(true);
        column->addWidget(shown);
    }
}

QString ProxyCheckoutPriceBreakdown::platformName(const std::optional<QString> &code, const l10n::AppLocalizations &l)
{
    if (!hasProxyText(code))
        return l.checkoutProxyPlatform();
    // The comparison is exact: "COSTCO_TW" is renamed, while "costco_tw" would be shown as it
    // came.
    if (*code == u"COSTCO_TW"_qs)
        return u"Costco TW"_qs;
    if (*code == u"MAKRO_TH"_qs)
        return u"Makro TH"_qs;
    return *code;
}

QString ProxyCheckoutPriceBreakdown::money(const std::optional<api::Number> &value,
                                           const std::optional<QString> &currency)
{
    if (!value)
        return u"-"_qs;
    return PurchaseMoneyFormatter::amount(*value, currency);
}

QString ProxyCheckoutPriceBreakdown::formatDateTime(const std::optional<api::WireDateTime> &value)
{
    if (!value)
        return u"-"_qs;
    return DateTimeFormatter::format(value, DateTimeFormatType::dateTime, u"yyyy-MM-dd HH:mm"_qs);
}

void ProxyCheckoutPriceBreakdown::paintEvent(QPaintEvent *event)
{
    // An empty box returned from the constructor before setColors, so it has no colours of its own
    // to paint with.
    if (!m_empty)
        CheckoutTintedBox::paintEvent(event);
}

} // namespace porlu::features::checkout

#include "moc_proxy_checkout_price_breakdown.cpp"
