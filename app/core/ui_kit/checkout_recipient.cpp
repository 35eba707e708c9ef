/*
 * Fills three plain text fields with the recipient's data and checks them before an order goes on,
 * using the placeholder texts themselves as the mark of a missing value. loadRecipientData writes
 * the fields, the page may change them as they are public, and validateCheckoutData reads them and
 * reports through the toast helpers. The product card is separate: its static builders share no
 * state with the recipient and hand back widgets without a parent.
 */
#include "core/ui_kit/checkout_recipient.h"

#include "core/async/attempt.h"
#include "core/auth/auth_interfaces.h"
#include "core/services/key_value_store.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/purchase_money_formatter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace porlu::core {

CheckoutRecipient::CheckoutRecipient(QWidget *page, IAuthService &authService, IKeyValueStore &preferences)
    : m_page(page)
    , m_auth(authService)
    , m_preferences(preferences)
{}

// Three outcomes: a failed request resets all fields to placeholders, an account fills name and
// phone, and a successful answer without an account falls back to the stored preferences.
QCoro::Task<> CheckoutRecipient::loadRecipientData(std::optional<double>, std::optional<double>)
{
    // A copy in the coroutine's own frame: the page owns this object, so once the page is gone
    // after the await, even reading m_page would touch freed memory.
    QPointer<QWidget> page = m_page;
    auto profile = co_await attempt(m_auth.getProfile());
    if (!page)
        co_return;
    if (!profile) {
        recipientName = kNamePlaceholder;
        recipientPhone = kPhonePlaceholder;
        deliveryAddress = kAddressPlaceholder;
        co_return;
    }
    if (const std::optional<api::UserInfo> &account = *profile) {
        recipientName = account->username && !account->username->isEmpty() ? *account->username : kNamePlaceholder;
        // The account record carries no phone number: its e-mail address stands in.
        recipientPhone = account->email && !account->email->isEmpty() ? *account->email : kPhonePlaceholder;
        // deliveryAddress is left as it was, so after a first load it still holds its placeholder
        // and validation stops there until an address is set.
        co_return;
    }
    // value_or replaces only an absent entry; a stored empty string is kept and counts as missing
    // in validateCheckoutData.
    recipientName = m_preferences.getString(u"receiverName"_qs).value_or(kNamePlaceholder);
    recipientPhone = m_preferences.getString(u"receiverPhone"_qs).value_or(kPhonePlaceholder);
    deliveryAddress = m_preferences.getString(u"selectedAddress"_qs).value_or(kAddressPlaceholder);
}

// Checks in a fixed order and stops at the first gap, so one call shows at most one toast. Only
// presence is tested: an e-mail address in recipientPhone passes, and so does text made of spaces.
bool CheckoutRecipient::validateCheckoutData(const QVariant &deliveryOption)
{
    const auto missing = [](const QString &value, const QString &placeholder) {
        return value.isEmpty() || value == placeholder;
    };
    if (missing(recipientName, kNamePlaceholder)) {
        showError(u"Please set recipient name"_qs);
        return false;
    }
    if (missing(recipientPhone, kPhonePlaceholder)) {
        showError(u"Please set phone number"_qs);
        return false;
    }
    if (missing(deliveryAddress, kAddressPlaceholder)) {
        showError(u"Please set delivery address"_qs);
        return false;
    }
    // A default QVariant is invalid; a valid one that holds a null pointer also counts as no
    // choice.
    if (!deliveryOption.isValid() || deliveryOption.isNull()) {
        showError(u"Please select a delivery method"_qs);
        return false;
    }
    return true;
}

void CheckoutRecipient::showError(const QString &message)
{
    AppToast::error(m_page.data(), message);
}

void CheckoutRecipient::showSuccess(const QString &message)
{
    AppToast::success(m_page.data(), message);
}

// Does nothing once the page is gone, as can happen when an awaited operation ends late. An
// operationName of "Payment" gives the message "Payment failed".
void CheckoutRecipient::showOperationError(std::exception_ptr error, const QString &operationName)
{
    if (!m_page)
        return;
    ErrorDisplayHelper::showError(m_page.data(), error, operationName + u" failed"_qs);
}

namespace {
class ShadowCard : public QWidget
{
public:
    ShadowCard(QColor fill, QColor border, QColor shadow)
        : m_fill(fill)
        , m_border(border)
        , m_shadow(shadow)
    {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The frame ends 4 above the widget's bottom edge, which leaves room for the shadow inside
        // the widget, where painting is clipped.
        paintRoundedFrame(painter, QRectF(rect()).adjusted(0, 0, 0, -4), 8, m_fill, m_border, 1, m_shadow, 2, 8);
    }

private:
    QColor m_fill, m_border, m_shadow;
};

QLabel *chip(const QString &css, QWidget *parent)
{
    auto *label = core::makeTextLabel(parent);
    // Plain text, so markup characters in a SKU are shown as they are.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(css);
    return label;
}
} // namespace

// The fixed 88 by 88 matches the product picture, so the card keeps its layout whichever of the
// two is used. The caller has to give the box a parent.
QWidget *ProductCheckoutComponents::buildPlaceholderImage(QWidget *context)
{
    const AppColorScheme &scheme = kitScheme(context);
    auto *box = core::makeTextLabel();
    box->setObjectName(u"checkoutImagePlaceholder"_qs);
    box->setFixedSize(88, 88);
    box->setAlignment(Qt::AlignCenter);
    box->setPixmap(kitIconPixmap(u"image_outlined"_qs, withOpacity(scheme.onSurface, 0.3), 36, 2.0));
    box->setStyleSheet(
        u"QLabel { background: %1; border-radius: 8px; }"_qs.arg(cssColor(scheme.surfaceContainerLowest)));
    return box;
}

QWidget *ProductCheckoutComponents::buildProductCard(const QString &productName, const std::optional<QString> &imageUrl,
                                                     const QString &unitPriceText, const QString &currency,
                                                     int quantity, const std::optional<QString> &skuText,
                                                     const std::optional<QString> &brand, QWidget *context)
{
    const AppColorScheme &scheme = kitScheme(context);
    auto *card = new ShadowCard(scheme.surface, withOpacity(scheme.outline, 0.1), withOpacity(scheme.shadow, 0.05));
    card->setObjectName(u"checkoutProductCard"_qs);
    auto *row = new QHBoxLayout(card);
    // The bottom margin is 16 plus the 4 that ShadowCard leaves under its frame, so the padding
    // inside the frame is even.
    row->setContentsMargins(16, 16, 16, 20);
    row->setSpacing(16);
    QWidget *picture = nullptr;
    // Without a usable address no image widget is made; with one, the placeholder is handed to it
    // as well.
    if (imageUrl && !imageUrl->isEmpty())
        picture = new ProductCachedImage(imageUrl, 88, 88, ImageFit::cover, ProductCachedImageSize::thumbnail,
                                         buildPlaceholderImage(context), 8);
    else
        picture = buildPlaceholderImage(context);
    row->addWidget(picture, 0, Qt::AlignTop);
    auto *details = new QVBoxLayout;
    // No automatic spacing: each optional line adds its own gap, so a missing SKU or brand leaves
    // no hole.
    details->setSpacing(0);
    auto *name = new ElidedLabel(productName, 2, card);
    name->setObjectName(u"checkoutProductName"_qs);
    TextStyleSpec nameStyle;
    nameStyle.size = 17;
    nameStyle.weight = 600;
    nameStyle.lineHeight = 1.3;
    nameStyle.colour = scheme.onSurface;
    applyTextStyle(name, nameStyle);
    details->addWidget(name);
    details->addSpacing(6);
    if (skuText && !skuText->isEmpty()) {
        auto *sku =
            chip(u"QLabel { background: %1; border-radius: 6px; padding: 3px 8px; font-size: 11px; color: %2; }"_qs.arg(
                     cssColor(withOpacity(scheme.primaryContainer, 0.3)), cssColor(scheme.primary)),
                 card);
        sku->setObjectName(u"checkoutSku"_qs);
        sku->setText(u"SKU: "_qs + *skuText);
        details->addWidget(sku, 0, Qt::AlignLeft);
        details->addSpacing(6);
    }
    if (brand) {
        TextStyleSpec brandStyle;
        brandStyle.size = 13;
        brandStyle.weight = 400;
        brandStyle.colour = withOpacity(scheme.onSurface, 0.6);
        auto *brandLabel = makePlainLabel(*brand, brandStyle, card);
        brandLabel->setObjectName(u"checkoutBrand"_qs);
        details->addWidget(brandLabel);
        details->addSpacing(8);
    }
    auto *chips = new QHBoxLayout;
    chips->setSpacing(12);
    // A price text that is not a number shows as 0.00.
    bool ok = false;
    const QString priceText = unitPriceText.trimmed();
    priceText.toDouble(&ok);
    api::Number price(0);
    if (ok) {
        try {
            price = api::Number::parse(QStringView(priceText));
        } catch (const std::exception &) {
            price = api::Number(0);
        }
    }
    auto *priceChip =
        chip(u"QLabel { background: %1; border-radius: 8px; padding: 4px 8px; font-size: 16px; font-weight: 700;"
             " color: %2; }"_qs.arg(cssColor(withOpacity(scheme.primary, 0.1)), cssColor(scheme.primary)),
             card);
    priceChip->setObjectName(u"checkoutPrice"_qs);
    priceChip->setText(PurchaseMoneyFormatter::amount(price, currency));
    chips->addWidget(priceChip);
    auto *quantityChip = chip(
        u"QLabel { background: %1; border-radius: 8px; padding: 2px 6px; font-size: 13px; font-weight: 500;"
        " color: %2; }"_qs.arg(cssColor(scheme.surfaceContainerHighest), cssColor(withOpacity(scheme.onSurface, 0.8))),
        card);
    quantityChip->setObjectName(u"checkoutQuantity"_qs);
    quantityChip->setText(u"x"_qs + QString::number(quantity));
    chips->addWidget(quantityChip);
    // Takes the spare width, which keeps both chips at their natural size on the left.
    chips->addStretch(1);
    details->addLayout(chips);
    // The details get all the width the picture leaves; adding them to the card's layout also
    // gives their labels the card as parent.
    row->addLayout(details, 1);
    return card;
}

} // namespace porlu::core
