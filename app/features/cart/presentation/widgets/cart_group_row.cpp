/*
 * Builds one store's section of the cart as a tree of widgets, filled once from the content it is
 * given. The constructor stacks header, optional warning, item cards and footer, and joins the
 * check box and the checkout button to the two callbacks. Later changes of quantity, selection or
 * warning need a new row, since no method here updates the labels. Painting draws only the rounded
 * border, whose colour depends on the stored warning.
 */
#include "features/cart/presentation/widgets/cart_group_row.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "features/cart/presentation/widgets/cart_item_card.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::cart {

// Adding the cards to the column makes them children of this row, so deleting the row also deletes
// the cards still in it. The content is moved into m_content first, and the body reads it only
// from there.
CartGroupRow::CartGroupRow(CartGroupRowContent content, const QList<CartItemCard *> &cards,
                           std::function<void()> onToggle, std::function<void()> onCheckout, QWidget *parent)
    : QFrame(parent)
    , m_content(std::move(content))
{
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(parent ? parent : this);
    setObjectName(u"cartSellerGroup_"_qs + m_content.key);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    // Outside selection mode no box is made and checkBox() returns null.
    if (m_content.isSelectionMode) {
        m_check = new CartGroupCheckBox(this);
        m_check->setObjectName(u"cartGroupCheckBox"_qs);
        m_check->setTristate(true);
        m_check->setCheckState(m_content.selection);
        // The box does not step its own state, so it keeps showing the given selection after a
        // click. The lambda holds its own copy of the callback, and an empty callback makes the
        // click do nothing.
        connect(m_check, &QCheckBox::clicked, this, [onToggle] {
            if (onToggle)
                onToggle();
        });
        header->addWidget(m_check);
    }
    header->addWidget(new core::IconLabel(u"storefront"_qs, 22, scheme.primary, this));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_title = core::makePlainLabel(
        m_content.title, core::themeTextStyle(this, core::TextStyle::titleSmall, 600, scheme.onSurface), this);
    m_title->setObjectName(u"cartGroupTitle"_qs);
    // With the Ignored policy the length of the title no longer sets a minimum width, so a long
    // store name cannot push the row wider than the list.
    m_title->setMinimumWidth(1);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titles->addWidget(m_title);
    auto *quantity = core::makePlainLabel(
        l.cartGroupItemCount(m_content.quantity),
        core::themeTextStyle(this, core::TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant), this);
    quantity->setObjectName(u"cartGroupQuantity"_qs);
    titles->addWidget(quantity);
    header->addLayout(titles, 1);
    column->addLayout(header);

    // Tests only for presence, as drawsErrorBorder() does, so the box and the error border appear
    // together.
    if (m_content.checkoutWarning) {
        m_warning = new QWidget(this);
        m_warning->setObjectName(u"cartGroupCheckoutWarning"_qs);
        m_warning->setAttribute(Qt::WA_StyledBackground, true);
        // The id selector keeps the background and radius off the icon and text inside the box.
        m_warning->setStyleSheet(u"QWidget#cartGroupCheckoutWarning { background: %1; border-radius: 8px; }"_qs.arg(
            core::cssColor(scheme.errorContainer)));
        auto *row = new QHBoxLayout(m_warning);
        row->setContentsMargins(10, 8, 10, 8);
        row->addWidget(new core::IconLabel(u"info_outline"_qs, 18, scheme.onErrorContainer, m_warning), 0,
                       Qt::AlignTop);
        auto *text = core::makePlainLabel(
            *m_content.checkoutWarning,
            core::themeTextStyle(this, core::TextStyle::bodySmall, std::nullopt, scheme.onErrorContainer), m_warning);
        text->setObjectName(u"cartGroupCheckoutWarningText"_qs);
        text->setWordWrap(true);
        row->addWidget(text, 1);
        column->addWidget(m_warning);
    }

    // The cards show with the row: a card shown into a row not shown yet would lay itself out for nothing.
    for (CartItemCard *card : cards)
        column->addWidget(card);

    auto *footer = new QHBoxLayout;
    auto *sums = new QVBoxLayout;
    sums->setSpacing(2);
    sums->addWidget(core::makePlainLabel(
        l.cartStoreSubtotal(),
        core::themeTextStyle(this, core::TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant), this));
    auto *subtotal = core::makePlainLabel(
        m_content.subtotal, core::themeTextStyle(this, core::TextStyle::titleMedium, 700, scheme.primary), this);
    subtotal->setObjectName(u"cartGroupSubtotal"_qs);
    sums->addWidget(subtotal);
    footer->addLayout(sums, 1);
    m_checkout = core::makeFilledButton(l.cartCheckoutButton(), this, u"shopping_cart_checkout"_qs);
    m_checkout->setObjectName(u"checkoutSellerGroup_"_qs + m_content.key);
    // Only a store without items disables the button. With a warning it stays enabled, and the
    // click still reaches onCheckout.
    m_checkout->setEnabled(m_content.hasItems);
    connect(m_checkout, &QPushButton::clicked, this, [onCheckout] {
        if (onCheckout)
            onCheckout();
    });
    footer->addWidget(m_checkout, 0, Qt::AlignVCenter);
    column->addLayout(footer);
}

void CartGroupRow::paintEvent(QPaintEvent *)
{
    const core::AppColorScheme &scheme = core::kitScheme(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A one-pixel line is centred on its path, so the half-pixel inset keeps it inside the widget:
    // at width 300 the path runs from 0.5 to 299.5 and the line covers 0 to 300.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    core::paintRoundedFrame(painter, frame, 8, Qt::transparent, drawsErrorBorder() ? scheme.error : scheme.outline, 1);
}

} // namespace porlu::features::cart

#include "moc_cart_group_row.cpp"
