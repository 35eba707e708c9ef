/*
 * Lays out one cart line once, in the constructor: a square picture on the left and a column of
 * texts on the right. A line with an image address gets a cached picture with a grey box as its
 * failure view, and a line without one gets the grey box itself. The texts are read from the item
 * while building and the item is not kept, so a changed line needs a new widget.
 */
#include "features/checkout/presentation/pages/checkout/checkout_product_item.h"

#include "core/cart/domain/cart_summary_helpers.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/purchase_money_formatter.h"
#include "features/checkout/presentation/pages/checkout/checkout_tinted_box.h"

#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace porlu::features::checkout {

using namespace core;

namespace {

// Shared by the picture and its grey boxes, so a failed or missing image takes the same room as a
// loaded one.
constexpr int kImageSize = 60;

// A grey rounded square with an icon: the picture's stand-in and its failure view.
QLabel *greyBox(const QString &icon, const QWidget *context)
{
    // The context only supplies the colours and does not become the parent; the caller has to hand
    // the box to something that owns it.
    const AppColorScheme &scheme = kitScheme(context);
    auto *box = core::makeTextLabel();
    box->setFixedSize(kImageSize, kImageSize);
    box->setAlignment(Qt::AlignCenter);
    box->setPixmap(kitIconPixmap(icon, scheme.onSurfaceVariant, 24, 2.0));
    box->setStyleSheet(u"QLabel { background: %1; border-radius: 8px; }"_qs.arg(cssColor(scheme.surfaceContainerHigh)));
    return box;
}

} // namespace

CheckoutProductItem::CheckoutProductItem(const api::CartItemResponse &item, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"checkoutProductItem"_qs);
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *row = new QHBoxLayout(this);
    // Only the bottom has a margin, which sets stacked lines apart without a layout spacing.
    row->setContentsMargins(0, 0, 0, 12);
    row->setSpacing(12);

    QWidget *picture = nullptr;
    // An empty address counts as no image, so it shows the plain image icon and not the broken
    // one.
    if (item.productImage && !item.productImage->isEmpty()) {
        QLabel *failed = greyBox(u"broken_image_outlined"_qs, this);
        failed->setObjectName(u"checkoutProductItemBrokenImage"_qs);
        picture = new ProductCachedImage(item.productImage, kImageSize, kImageSize, ImageFit::cover,
                                         ProductCachedImageSize::thumbnail, failed, 8, new QWidget);
    } else {
        picture = greyBox(u"image_outlined"_qs, this);
        picture->setObjectName(u"checkoutProductItemNoImage"_qs);
    }
    // The size is set for both kinds of picture, so the texts start at the same x in every line:
    // 60 plus the spacing of 12.
    picture->setFixedSize(kImageSize, kImageSize);
    row->addWidget(picture, 0, Qt::AlignTop);

    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    auto *title = new ElidedLabel(item.productTitle ? *item.productTitle : l.unknownProduct(), 2);
    title->setObjectName(u"checkoutProductItemTitle"_qs);
    applyTextStyle(title, themeTextStyle(this, TextStyle::bodyMedium, 600, scheme.onSurface));
    column->addWidget(title);
    auto *quantity = makePlainLabel(l.quantity() + u": "_qs + QString::number(item.quantity.value_or(0)),
                                    themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant));
    quantity->setObjectName(u"checkoutProductItemQuantity"_qs);
    column->addWidget(quantity);
    // The specification is the one optional row; without it the subtotal moves up to follow the
    // quantity.
    const QString specification = core::cartItemVisibleSpecification(item);
    if (!specification.isEmpty()) {
        auto *shown = new CheckoutElidedLine(specification, Qt::AlignLeft);
        shown->setObjectName(u"checkoutProductItemSpecification"_qs);
        applyTextStyle(shown, themeTextStyle(this, TextStyle::bodySmall, 600, scheme.primary));
        column->addWidget(shown);
    }
    // Amount and currency are both derived from the same item, so the figure is not shown in
    // another line's currency.
    auto *subtotal =
        makePlainLabel(PurchaseMoneyFormatter::amount(core::cartItemSubtotal(item), core::cartItemCurrency(item)),
                       themeTextStyle(this, TextStyle::bodyMedium, 700, scheme.primary));
    subtotal->setObjectName(u"checkoutProductItemSubtotal"_qs);
    column->addWidget(subtotal);
    // The texts take all the width that the picture leaves.
    row->addLayout(column, 1);
}

} // namespace porlu::features::checkout

#include "moc_checkout_product_item.cpp"
