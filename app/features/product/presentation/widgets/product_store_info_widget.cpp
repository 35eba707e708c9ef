/*
 * Builds a rounded card with a header, a name row and, when the store summary has a rating, a
 * rating row. The constructor lays everything out once from the product and keeps only the seller
 * id and the router for later. A click on the header's button runs navigateToStore, which hands
 * those two to openSellerStore, and paintEvent fills the card behind the child widgets.
 */
#include "features/product/presentation/widgets/product_store_info_widget.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "features/product/presentation/utils/product_detail_format.h"

#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::product {

using namespace core;

// The seller id comes from the product itself, not from its store summary, so the button has its
// target even when product.store is absent. The router is a plain pointer that this widget does
// not own.
ProductStoreInfoWidget::ProductStoreInfoWidget(const api::Product &product, AppRouter *router, QWidget *parent)
    : QWidget(parent)
    , m_sellerId(product.sellerId)
    , m_router(router)
{
    setObjectName(u"productStoreInfoWidget"_qs);
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new IconLabel(u"store_mall_directory_outlined"_qs, 20, scheme.primary, this));
    header->addWidget(makePlainLabel(l.storeInfo(), themeTextStyle(this, TextStyle::titleMedium, 700), this));
    header->addStretch();
    m_viewStore = makeTextButton(l.viewStore(), this, u"visibility_outlined"_qs);
    m_viewStore->setObjectName(u"productViewStoreButton"_qs);
    connect(m_viewStore, &QPushButton::clicked, this, [this] { navigateToStore(); });
    header->addWidget(m_viewStore);
    layout->addLayout(header);

    const std::optional<api::PublicStoreSummaryResponse> &store = product.store;
    // A missing store, a missing name and a name of only spaces all end as an empty string here,
    // which the next line turns into the unknown-store text.
    const QString name = store && store->name ? store->name->trimmed() : QString();
    layout->addWidget(buildStoreInfoRow(l.storeName(), name.isEmpty() ? l.unknownStore() : name));
    // The test is for presence, not value: a rating of 0 still gets a row, reading 0.0. Without a
    // rating m_rating stays null, and so does ratingRow().
    if (store && store->rating)
        layout->addWidget(buildStoreRatingRow(*store->rating));
}

// Also points m_name at the value label made here, so a second call would move nameValue() to the
// newer row.
QWidget *ProductStoreInfoWidget::buildStoreInfoRow(const QString &label, const QString &value)
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QLabel *caption = makePlainLabel(
        label + u"："_qs, themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, kitScheme(this).onSurfaceVariant),
        row);
    layout->addWidget(caption, 0, Qt::AlignTop);
    m_name = makePlainLabel(value, themeTextStyle(this, TextStyle::bodyMedium, 500), row);
    m_name->setObjectName(u"productStoreName"_qs);
    m_name->setWordWrap(true);
    layout->addWidget(m_name, 1, Qt::AlignTop);
    return row;
}

QWidget *ProductStoreInfoWidget::buildStoreRatingRow(double rating)
{
    m_rating = new QWidget(this);
    m_rating->setObjectName(u"productStoreRatingRow"_qs);
    auto *layout = new QHBoxLayout(m_rating);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    const AppColorScheme &scheme = kitScheme(this);
    layout->addWidget(makePlainLabel(l10n::catalogue().storeRatingLabel(),
                                     themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, scheme.onSurfaceVariant),
                                     m_rating));
    layout->addWidget(new IconLabel(u"star_rounded"_qs, 16, scheme.primary, m_rating));
    // One decimal is kept whatever the value: 4 reads 4.0 and 4.66 reads 4.7.
    QLabel *value =
        makePlainLabel(QString::number(rating, 'f', 1), themeTextStyle(this, TextStyle::bodyMedium, 600), m_rating);
    value->setObjectName(u"productStoreRating"_qs);
    layout->addWidget(value);
    layout->addStretch();
    return m_rating;
}

void ProductStoreInfoWidget::navigateToStore()
{
    openSellerStore(m_router, m_sellerId);
}

// Qt paints a parent before its children, so the fill lies under the labels and the button.
void ProductStoreInfoWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = kitScheme(this).surfaceContainerHighest;
    paintRoundedFrame(painter, QRectF(rect()), 12, fill, fill, 0);
}

} // namespace porlu::features::product

#include "moc_product_store_info_widget.cpp"
