/*
 * Builds a row for one favourite product, along with the placeholders shown while there is no
 * picture or no data. favoriteStoreName finds a store name among the favourites, and
 * FavoriteListItem takes such a name and falls back to the seller's number when it is empty. The
 * row is filled once, from the product passed in, and reports taps and removal through the two
 * callbacks without changing any list itself. FavoriteItemSkeleton repeats the row's frame with
 * grey blocks, and FavoriteListSkeleton stacks several of them; a change to the row's margins or
 * gaps has to be made in the skeleton too.
 */
#include "features/product/presentation/pages/favorites/favorite_list_item.h"

#include "core/product/domain/product_price_helper.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/purchase_money_formatter.h"

#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::product {

namespace {

// A rounded box in the surface's highest container colour with a faint picture icon.
class ImagePlaceholderBox final : public QWidget
{
public:
    explicit ImagePlaceholderBox(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(u"favoriteImagePlaceholder"_qs);
        setFixedSize(FavoriteListItem::kThumbnailSize, FavoriteListItem::kThumbnailSize);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Read at each paint, so the box uses the scheme in force at that moment.
        const core::AppColorScheme &scheme = core::kitScheme(this);
        painter.setPen(Qt::NoPen);
        painter.setBrush(scheme.surfaceContainerHighest);
        painter.drawRoundedRect(rect(), 8, 8);
        // The pixmap is made for the screen's pixel ratio to stay sharp, then drawn into a 28 by
        // 28 target centred in the box: at a width of 80 it runs from 40 - 14 = 26 to 54.
        const QPixmap icon = core::kitIconPixmap(u"image_outlined"_qs, core::withOpacity(scheme.onSurfaceVariant, 0.6),
                                                 28, devicePixelRatioF());
        painter.drawPixmap(QRectF(width() / 2.0 - 14, height() / 2.0 - 14, 28, 28), icon, icon.rect());
    }
};

// A block of fixed size without margins; bars that need a margin construct SkeletonLoading
// directly.
QWidget *skeletonBlock(qreal width, qreal height, qreal radius, QWidget *parent)
{
    auto *block = new core::SkeletonLoading(width, height, radius, {}, parent);
    return block;
}

} // namespace

QWidget *makeFavoriteImagePlaceholder(QWidget *, QWidget *parent)
{
    return new ImagePlaceholderBox(parent);
}

// Prefers the product's own store name, then takes the first usable name from a favourite of the
// same seller. For a product of seller 7 without a store and favourites of seller 3 ("A"), seller
// 7 (blank) and seller 7 ("B"), the result is "B". Empty when no favourite helps.
QString favoriteStoreName(const api::Product &product, const QList<api::Product> &favorites)
{
    const auto nameOf = [](const api::Product &saved) {
        // Trimming makes a name of spaces count as missing, so the search goes on.
        return saved.store ? saved.store->name.value_or(QString()).trimmed() : QString();
    };
    if (QString own = nameOf(product); !own.isEmpty())
        return own;
    for (const api::Product &other : favorites) {
        if (other.sellerId != product.sellerId)
            continue;
        if (QString known = nameOf(other); !known.isEmpty())
            return known;
    }
    return {};
}

// The product is read only during construction, so a change to it needs a new row. onRemove may be
// empty; onOpen is passed on to the card as it is.
FavoriteListItem::FavoriteListItem(const api::Product &product, const QString &storeName, std::function<void()> onOpen,
                                   std::function<void()> onRemove, QWidget *parent)
    : QWidget(parent)
{
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(this);
    setObjectName(u"favoriteItem_"_qs + QString::number(product.id));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Without pictures the placeholder is the thumbnail itself; otherwise only the first picture
    // is used, and a placeholder is handed to the image widget. Both ways m_thumbnail is set.
    if (product.imageUrls.isEmpty()) {
        m_thumbnail = makeFavoriteImagePlaceholder(this, body);
    } else {
        auto *image = new core::ProductCachedImage(product.imageUrls.items().first(), kThumbnailSize, kThumbnailSize,
                                                   core::ImageFit::cover, core::ProductCachedImageSize::thumbnail,
                                                   makeFavoriteImagePlaceholder(this), 8, nullptr, body);
        image->setObjectName(u"favoriteThumbnail"_qs);
        image->setFixedSize(kThumbnailSize, kThumbnailSize);
        m_thumbnail = image;
    }
    row->addWidget(m_thumbnail, 0, Qt::AlignTop);
    row->addSpacing(12);

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    // The title is cut after two lines here, but the remove button's label and the card's semantic
    // label carry it in full.
    auto *title = new core::ElidedLabel(product.title, 2, body);
    title->setObjectName(u"favoriteTitle"_qs);
    core::applyTextStyle(title, core::themeTextStyle(this, core::TextStyle::titleMedium, 600));
    texts->addWidget(title);
    // The formatted text is kept in the member as well, so it matches what the label was given.
    m_price = core::PurchaseMoneyFormatter::amount(core::ProductPriceHelper::getUsdtPrice(product));
    auto *price = core::makePlainLabel(
        m_price, core::themeTextStyle(this, core::TextStyle::bodyLarge, 700, scheme.primary), body);
    price->setObjectName(u"favoritePrice"_qs);
    texts->addWidget(price);
    // The store's name when the favourites know it; its seller's number only without one.
    m_seller = storeName.isEmpty() ? l.sellerId() + u": "_qs + QString::number(product.sellerId) : storeName;
    auto *seller = core::makePlainLabel(
        m_seller,
        core::themeTextStyle(this, core::TextStyle::bodySmall, std::nullopt, core::withOpacity(scheme.onSurface, 0.6)),
        body);
    seller->setObjectName(u"favoriteSeller"_qs);
    texts->addWidget(seller);
    // Takes the spare height below the texts, so they stay level with the top of the thumbnail.
    texts->addStretch(1);
    row->addLayout(texts, 1);

    m_remove = new QToolButton(body);
    m_remove->setObjectName(u"favoriteRemoveButton"_qs);
    m_remove->setAutoRaise(true);
    m_remove->setIcon(core::kitIcon(u"favorite"_qs, scheme.error, 24));
    m_remove->setIconSize(QSize(24, 24));
    // The product's title is part of the label because each row has such a button; with the action
    // alone, a screen reader could not tell them apart.
    const QString removeLabel = l.removeFromFavoritesTooltip() + u" "_qs + product.title;
    m_remove->setToolTip(core::plainToolTip(removeLabel));
    m_remove->setAccessibleName(removeLabel);
    m_remove->setCursor(Qt::PointingHandCursor);
    connect(m_remove, &QToolButton::clicked, this, [onRemove] {
        if (onRemove)
            onRemove();
    });
    row->addWidget(m_remove, 0, Qt::AlignVCenter);
    row->addSpacing(4);
    auto *chevron =
        new core::IconLabel(u"chevron_right"_qs, 24, core::withOpacity(scheme.onSurfaceVariant, 0.72), body);
    chevron->setObjectName(u"favoriteChevron"_qs);
    chevron->setAccessibleName(QString());
    row->addWidget(chevron, 0, Qt::AlignVCenter);

    m_card = new core::FrontstageCard(body, this);
    m_card->setObjectName(u"favoriteCard"_qs);
    // The bottom margin of 8 is the gap between rows, as the list skeleton adds no spacing of its
    // own.
    m_card->setMargin(QMargins(0, 0, 0, 8));
    m_card->setPadding(QMargins(12, 12, 12, 12));
    m_card->setSemanticLabel(l.viewProduct(product.title));
    // onOpen is moved from here, so it must not be used after this line.
    m_card->setOnTap(std::move(onOpen));
    outer->addWidget(m_card);
}

// Margins and padding equal those of FavoriteListItem, so the frame keeps its place when real rows
// replace the skeleton. The text bars with their gaps take 18 + 4 + 18 + 4 + 13 = 57, less than
// the 80 of the picture block, which therefore sets the height.
FavoriteItemSkeleton::FavoriteItemSkeleton(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"favoriteItemSkeleton"_qs);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(skeletonBlock(80, 80, 8, body), 0, Qt::AlignTop);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(4);
    // This bar and the last one have no fixed width but right margins of 48 and 96, which gives
    // them uneven ends like lines of text.
    lines->addWidget(new core::SkeletonLoading(core::kInfinite, 18, 6, QMargins(0, 0, 48, 0), body));
    lines->addWidget(skeletonBlock(112, 18, 6, body));
    lines->addWidget(new core::SkeletonLoading(core::kInfinite, 13, 6, QMargins(0, 0, 96, 0), body));
    lines->addStretch(1);
    row->addLayout(lines, 1);
    row->addWidget(skeletonBlock(48, 48, 24, body), 0, Qt::AlignVCenter);
    // Takes 8 back from the row's spacing of 12, leaving the gap of 4 that the real row has
    // between the remove button and the chevron.
    row->addSpacing(-8);
    row->addWidget(skeletonBlock(24, 24, 12, body), 0, Qt::AlignVCenter);
    auto *card = new core::FrontstageCard(body, this);
    card->setMargin(QMargins(0, 0, 0, 8));
    card->setPadding(QMargins(12, 12, 12, 12));
    outer->addWidget(card);
}

FavoriteListSkeleton::FavoriteListSkeleton(int count, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"favoriteListSkeleton"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // A count of zero or less adds nothing and leaves an empty widget.
    for (int i = 0; i < count; ++i)
        column->addWidget(new FavoriteItemSkeleton(this));
}

} // namespace porlu::features::product

#include "moc_favorite_list_item.cpp"
