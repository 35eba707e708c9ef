/*
 * Builds a card with a row of three figures above a column of detail rows, once, in the
 * constructor. Both parts are read from the store and product count that the card keeps as
 * members. Only the product count changes afterwards: buildFigures() leaves its value label in
 * m_productValue, and setProductCount() rewrites that label without rebuilding anything. Missing
 * numbers are shown as zero, while a missing text leaves out its row.
 */
#include "features/store/presentation/widgets/store_stats_card.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"

#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace porlu::features::store {

namespace {

// One figure: icon, value and label in a column.
class StoreStatItem final : public QWidget
{
public:
    // The key ends both object names: "products" gives storeStat_products for the item and
    // storeStatValue_products for its number.
    StoreStatItem(const QString &label, const QString &value, const QString &icon, QColor iconColour,
                  const QString &key, QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(u"storeStat_"_qs + key);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        column->addWidget(new core::IconLabel(icon, 20, iconColour, this), 0, Qt::AlignHCenter);
        valueLabel = core::makePlainLabel(value, core::themeTextStyle(this, core::TextStyle::bodyLarge, 700), this);
        valueLabel->setObjectName(u"storeStatValue_"_qs + key);
        // The label's own font is copied and only its pixel size replaced, so the other font
        // settings it already carries are kept.
        QFont font = valueLabel->font();
        font.setPixelSize(16);
        valueLabel->setFont(font);
        valueLabel->setAlignment(Qt::AlignCenter);
        column->addWidget(valueLabel);
        auto *caption = core::makePlainLabel(label,
                                             core::themeTextStyle(this, core::TextStyle::labelSmall, std::nullopt,
                                                                  core::kitScheme(this).onSurfaceVariant),
                                             this);
        QFont small = caption->font();
        small.setPixelSize(11);
        caption->setFont(small);
        caption->setAlignment(Qt::AlignCenter);
        column->addWidget(caption);
    }

    // Public because the card keeps the product item's label to change its text later. The label
    // belongs to the item and lives as long as it does.
    QLabel *valueLabel;
};

// One detail: the label, a full-width colon and the value as the server sent it.
QLabel *detailRow(const QString &label, const QString &value, const QString &key, QWidget *parent)
{
    auto *row = core::makePlainLabel(label + u"："_qs + value,
                                     core::themeTextStyle(parent, core::TextStyle::bodyMedium), parent);
    row->setObjectName(u"storeDetail_"_qs + key);
    QFont font = row->font();
    font.setPixelSize(13);
    row->setFont(font);
    // Wrapping lets a long address or description grow downwards instead of widening the card.
    row->setWordWrap(true);
    row->setContentsMargins(0, 0, 0, 4);
    return row;
}

} // namespace

StoreStatsCard::StoreStatsCard(api::StoreResponseDTO store, qint64 productCount, QWidget *parent)
    : core::FrontstageCard(nullptr, parent)
    , m_store(std::move(store))
    , m_productCount(productCount)
{
    setObjectName(u"storeStatsCard"_qs);
    setMargin(QMargins(16, 16, 16, 8));
    setPadding(QMargins(16, 16, 16, 16));
    auto *body = new QWidget(this);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // Both builders read m_store and m_productCount, so they may run only after the initialiser
    // list has filled them.
    column->addWidget(buildFigures());
    column->addWidget(buildDetails());
    setChild(body);
}

QString StoreStatsCard::ratingText(const api::StoreResponseDTO &store)
{
    // Fixed notation keeps the decimal on whole ratings and rounds the rest: 5 gives "5.0" and
    // 4.86 gives "4.9".
    return QString::number(store.rating.value_or(0.0), 'f', 1);
}

QString StoreStatsCard::replyRateText(const api::StoreResponseDTO &store)
{
    // The rate is printed without scaling, so it has to arrive as a percentage: 98 gives "98%",
    // whereas 0.98 would not.
    return QString::number(store.responseRate.value_or(0)) + u'%';
}

void StoreStatsCard::setProductCount(qint64 productCount)
{
    // The number is stored as well as shown, so productCount() agrees with the label. The label
    // pointer is null until buildFigures() has run.
    m_productCount = productCount;
    if (m_productValue)
        m_productValue->setText(QString::number(productCount));
}

QWidget *StoreStatsCard::buildFigures()
{
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(this);
    auto *figures = new QWidget(this);
    auto *row = new QHBoxLayout(figures);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The three items share the stretch factor 1, which divides the row evenly between them.
    row->addWidget(new StoreStatItem(l.storeStatsRating(), ratingText(m_store), u"star_rounded"_qs,
                                     QColor::fromRgb(0xFBBF24), u"rating"_qs, figures),
                   1);
    auto *products = new StoreStatItem(l.productsLabel(), QString::number(m_productCount), u"inventory_2_outlined"_qs,
                                       scheme.primary, u"products"_qs, figures);
    // Kept for setProductCount(), the one place that changes a figure after the card is built.
    m_productValue = products->valueLabel;
    row->addWidget(products, 1);
    row->addWidget(new StoreStatItem(l.replyRate(), replyRateText(m_store), u"chat_bubble_outline"_qs, scheme.tertiary,
                                     u"replyRate"_qs, figures),
                   1);
    return figures;
}

QWidget *StoreStatsCard::buildDetails()
{
    const auto &l = l10n::catalogue();
    auto *details = new QWidget(this);
    details->setObjectName(u"storeDetails"_qs);
    auto *column = new QVBoxLayout(details);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // A field the store has, even an empty one, gets its row.
    const auto add = [&](const std::optional<QString> &value, const QString &label, const QString &key) {
        // Only an absent value is skipped. An empty string passes this test and yields a row with
        // the label and colon alone.
        if (value)
            column->addWidget(detailRow(label, *value, key, details));
    };
    add(m_store.description, l.description(), u"description"_qs);
    add(m_store.address, l.storeAddress(), u"address"_qs);
    add(m_store.phone, l.storePhone(), u"phone"_qs);
    add(m_store.email, l.storeEmail(), u"email"_qs);
    add(m_store.businessHours, l.businessHoursLabel(), u"businessHours"_qs);
    // Unlike the texts above, the two counts get a row even when the store has none, and then read
    // 0.
    column->addWidget(
        detailRow(l.viewCount(), QString::number(m_store.viewCount.value_or(0)), u"viewCount"_qs, details));
    column->addWidget(
        detailRow(l.ratingCount(), QString::number(m_store.ratingCount.value_or(0)), u"ratingCount"_qs, details));
    return details;
}

} // namespace porlu::features::store

#include "moc_store_stats_card.cpp"
