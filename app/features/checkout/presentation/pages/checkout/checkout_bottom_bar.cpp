/*
 * Shows the order total, an included shipping fee, the readiness state and the payment button in a
 * bar that paints its own shadow and surface. The constructor creates every widget once, and
 * setData then rewrites their texts, colours and enabled state. Each resize goes through
 * applyLayout, which turns the same box layout between a row and a column instead of rebuilding
 * it.
 */
#include "features/checkout/presentation/pages/checkout/checkout_bottom_bar.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/purchase_money_formatter.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>

namespace porlu::features::checkout {

namespace {

constexpr int kButtonMinWidth = 144;
constexpr int kButtonMinHeight = 44;
// Shared by the layout's top margin and paintEvent, so the strip kept free of children is exactly
// the strip that is shaded.
constexpr int kShadowHeight = 6;

} // namespace

CheckoutBottomBar::CheckoutBottomBar(std::function<void()> onPlaceOrder, QWidget *parent)
    : QWidget(parent)
    , m_onPlaceOrder(std::move(onPlaceOrder))
{
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(this);
    setObjectName(u"checkoutBottomBar"_qs);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, kShadowHeight, 0, 0);
    m_content = new QWidget(this);
    m_content->setObjectName(u"checkoutBottomBarContent"_qs);
    outer->addWidget(m_content);

    m_totalSection = new QWidget(m_content);
    m_totalSection->setObjectName(u"checkoutTotalSection"_qs);
    auto *total = new QVBoxLayout(m_totalSection);
    total->setContentsMargins(0, 0, 0, 0);
    total->setSpacing(2);
    m_totalLabel = core::makePlainLabel(QString(), core::UIText::bodyMedium(this), m_totalSection);
    m_totalLabel->setObjectName(u"checkoutTotalLabel"_qs);
    m_totalAmount = core::makePlainLabel(
        QString(), core::themeTextStyle(this, core::TextStyle::titleLarge, QFont::Bold, scheme.primary),
        m_totalSection);
    m_totalAmount->setObjectName(u"checkoutTotalAmount"_qs);
    m_shippingFee = core::makePlainLabel(
        QString(), core::themeTextStyle(this, core::TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant),
        m_totalSection);
    m_shippingFee->setObjectName(u"checkoutShippingFeeIncluded"_qs);
    m_readiness = new QWidget(m_totalSection);
    m_readiness->setObjectName(u"checkoutReadinessSummary"_qs);
    auto *readiness = new QHBoxLayout(m_readiness);
    readiness->setContentsMargins(0, 2, 0, 0);
    readiness->setSpacing(6);
    m_readinessIcon = new core::IconLabel(u"verified"_qs, 16, scheme.primary, m_readiness);
    m_readinessText = core::makePlainLabel(QString(), core::UIText::bodySmall(this), m_readiness);
    m_readinessText->setObjectName(u"checkoutReadinessText"_qs);
    m_readinessText->setWordWrap(true);
    readiness->addWidget(m_readinessIcon, 0, Qt::AlignTop);
    readiness->addWidget(m_readinessText, 1);
    total->addWidget(m_totalLabel);
    total->addWidget(m_totalAmount);
    total->addWidget(m_shippingFee);
    total->addWidget(m_readiness);

    m_button = core::makeFilledButton(l.checkoutConfirmPayment(), m_content, u"lock"_qs);
    m_button->setObjectName(u"checkoutConfirmPaymentButton"_qs);
    m_button->setAccessibleName(l.checkoutConfirmPayment());
    m_button->setMinimumSize(kButtonMinWidth, kButtonMinHeight);
    // The spinner is a child of the button but in no layout, so setData and resizeEvent place it
    // by hand.
    m_spinner = new core::ProgressSpinner(16, 2, m_button);
    m_spinner->setColor(scheme.onSurfaceVariant);
    m_spinner->hide();
    connect(m_button, &QPushButton::clicked, this, [this] {
        // The callback may be empty, and calling an empty std::function would throw.
        if (m_button->isEnabled() && m_onPlaceOrder)
            m_onPlaceOrder();
    });

    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, m_content);
    m_layout->setContentsMargins(16, 12, 16, 12);
    m_layout->setSpacing(12);
    m_layout->addWidget(m_totalSection, 1);
    m_layout->addWidget(m_button, 0, Qt::AlignVCenter);
    // These two calls come last because they touch the labels, button, spinner and layout created
    // above. Here setData receives m_data itself, so its assignment is a self-assignment that
    // changes nothing.
    setData(m_data);
    applyLayout(width());
}

void CheckoutBottomBar::setData(const CheckoutBottomBarData &data)
{
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(this);
    m_data = data;
    m_totalLabel->setText(data.itemCount < 1 ? l.productImportStatTotal() : l.checkoutItemTotal(data.itemCount));
    m_totalAmount->setText(core::PurchaseMoneyFormatter::amount(data.total));
    // A fee of zero or less hides the label. Its old text stays in place until a positive fee
    // replaces it.
    const bool withFee = data.shippingFee.isPositive();
    m_shippingFee->setVisible(withFee);
    if (withFee)
        m_shippingFee->setText(l.checkoutShippingFeeIncluded(core::PurchaseMoneyFormatter::amount(data.shippingFee)));
    if (data.readinessIssues.isEmpty()) {
        m_readinessIcon->setIcon(u"verified"_qs, scheme.primary);
        m_readinessText->setText(l.checkoutReadinessReady());
        core::applyTextStyle(m_readinessText, core::themeTextStyle(this, core::TextStyle::bodySmall, std::nullopt,
                                                                   scheme.onSurfaceVariant));
    } else {
        m_readinessIcon->setIcon(u"info"_qs, scheme.error);
        // Only the first issue is spelled out, next to the number of all issues: three issues show
        // the count 3 and the first text. Calling first() needs the non-empty list this branch
        // guarantees.
        m_readinessText->setText(l.checkoutReadinessIssues(data.readinessIssues.size(), data.readinessIssues.first()));
        core::applyTextStyle(m_readinessText,
                             core::themeTextStyle(this, core::TextStyle::bodySmall, std::nullopt, scheme.error));
    }
    // Loading disables the button even when nothing else holds the order back, so a second click
    // cannot place it again while loading is set.
    const bool enabled = !data.isLoading && data.readinessIssues.isEmpty();
    m_button->setEnabled(enabled);
    // The lock icon gives way while loading, as the spinner is drawn at the button's left edge.
    m_button->setIcon(data.isLoading ? QIcon() : core::kitIcon(u"lock"_qs, scheme.onPrimary, 18));
    m_spinner->setVisible(data.isLoading);
    // Centres the spinner vertically: in a button 44 high, a spinner 16 high sits at y = 14.
    m_spinner->move(12, (m_button->height() - m_spinner->height()) / 2);
}

void CheckoutBottomBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyLayout(event->size().width());
    // The button's height can differ after a resize, so the spinner is centred again.
    m_spinner->move(12, (m_button->height() - m_spinner->height()) / 2);
}

void CheckoutBottomBar::applyLayout(int width)
{
    const bool row = width >= kRowMinWidth;
    // Resizes that stay on the same side of kRowMinWidth end here. The property lets the first
    // call through even if m_row already holds the wanted value, so the settings below are applied
    // at least once.
    if (row == m_row && m_content->property("laidOut").toBool())
        return;
    m_content->setProperty("laidOut", true);
    m_row = row;
    m_layout->setDirection(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_layout->setStretchFactor(m_totalSection, row ? 1 : 0);
    // In a column the alignment is cleared because an aligned widget keeps to its size hint;
    // without it, the expanding policy below lets the button fill the width.
    m_layout->setAlignment(m_button, row ? Qt::AlignVCenter : Qt::Alignment());
    m_button->setSizePolicy(row ? QSizePolicy::Minimum : QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The arrangement in use carries its key.
    m_layout->setObjectName(row ? u"checkoutBottomBarRow"_qs : u"checkoutBottomBarColumn"_qs);
}

void CheckoutBottomBar::paintEvent(QPaintEvent *)
{
    const core::AppColorScheme &scheme = core::kitScheme(this);
    QPainter painter(this);
    // A light shadow above the bar, then the surface.
    for (int i = 0; i < kShadowHeight; ++i) {
        QColor shade = scheme.shadow;
        // Opacity grows downwards, from about 0.008 in the top line (0.05 * 1 / 6) to 0.05 in the
        // line that touches the surface.
        shade.setAlphaF(0.05 * qreal(i + 1) / kShadowHeight);
        painter.fillRect(QRect(0, i, width(), 1), shade);
    }
    painter.fillRect(rect().adjusted(0, kShadowHeight, 0, 0), scheme.surface);
}

} // namespace porlu::features::checkout

#include "moc_checkout_bottom_bar.cpp"
