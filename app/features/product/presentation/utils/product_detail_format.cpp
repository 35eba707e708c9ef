/*
 * Turns product model values into what the product page displays, and opens the seller's store
 * from it. The functions keep no state. A rating passes from productRating, which makes it finite,
 * through filledStars, which makes it a whole count, to the row of icons.
 */
#include "features/product/presentation/utils/product_detail_format.h"

#include "core/async/detached_task.h"
#include "core/constants/product_categories.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/utils/purchase_money_formatter.h"

#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QPointer>

#include <cmath>

namespace porlu::features::product {

using namespace core;

QString formatProductPrice(const api::Number &amount)
{
    return PurchaseMoneyFormatter::amount(amount);
}

QString productCategoryName(const api::Product &product)
{
    const QString wire = product.category.wireText();
    const std::optional<core::ProductCategoryEnum> value = core::ProductCategoryEnum::fromWireText(wire);
    // A wire text the enum does not know is returned unchanged.
    if (!value)
        return wire;
    return ProductCategories::getLocalizedCategoryNameByEnum(l10n::catalogue(), *value);
}

double productRating(const api::Product &product)
{
    if (!product.rating)
        return 0;
    const double value = product.rating->toDouble();
    // NaN or infinity counts as no rating.
    return std::isfinite(value) ? value : 0;
}

int filledStars(double rating)
{
    // 4.9 gives 4, 7.2 gives 5 and -0.5 gives 0. The rating must not be NaN, which the clamp would
    // let through to the cast.
    return static_cast<int>(std::clamp(std::floor(rating), 0.0, 5.0));
}

QWidget *makeRatingStars(double rating, int size, QWidget *context, QWidget *parent)
{
    // The row belongs to parent; without one the caller must place or delete it. The context only
    // supplies the theme.
    auto *row = new QWidget(parent);
    row->setObjectName(u"productRatingStars"_qs);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const AppColorScheme &scheme = kitScheme(context);
    const QColor colour = scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary;
    const int filled = filledStars(rating);
    for (int i = 0; i < 5; ++i) {
        auto *star = new IconLabel(i < filled ? u"star_rounded"_qs : u"star_border"_qs, size, colour, row);
        star->setObjectName(i < filled ? u"starFilled"_qs : u"starOutlined"_qs);
        layout->addWidget(star);
    }
    return row;
}

void openSellerStore(AppRouter *router, qint64 sellerId)
{
    if (router)
        openRoute(*router, u"/store/%1?from=product"_qs.arg(sellerId), u"ProductDetail.openSellerStore"_qs);
}

} // namespace porlu::features::product
