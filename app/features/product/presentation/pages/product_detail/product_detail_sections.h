#pragma once

#include "features/product/presentation/utils/product_detail_format.h"

#include "porlu/api/model/product.h"

#include <QBoxLayout>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;

namespace porlu::core {
class AppRouter;
}

namespace porlu::features::product {

// The section header of the product page's cards: an icon on a tinted badge, a title and a subtitle.
class ProductSectionHeader : public QWidget
{
    Q_OBJECT

public:
    ProductSectionHeader(const QString &icon, const QString &title, const QString &subtitle, QWidget *parent = nullptr);
};

// A rounded pill with an icon and a bold label; the compact one (tags) is smaller.
class ProductInfoPill : public QWidget
{
    Q_OBJECT

public:
    ProductInfoPill(const QString &icon, const QString &label, bool compact, QWidget *parent = nullptr);
    QString label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
};

// Five stars and "4.7 · 12 則評價".
class ProductRatingLine : public QWidget
{
    Q_OBJECT

public:
    explicit ProductRatingLine(const api::Product &product, QWidget *parent = nullptr);
    static QString ratingText(const api::Product &product);
};

// The summary card: title, category, rating, price, the stock, sales, views and duration pills, and tags.
class ProductSummaryPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ProductSummaryPanel(const api::Product &product, QWidget *parent = nullptr);

    static QString stockLabel(const api::Product &product);
    // At most four of the comma-separated tags, trimmed, blank pieces dropped.
    static QStringList visibleTags(const api::Product &product);

    QList<ProductInfoPill *> pills() const { return m_pills; }
    QList<ProductInfoPill *> tagPills() const { return m_tags; }
    QLabel *priceLabel() const { return m_price; }

private:
    QList<ProductInfoPill *> m_pills;
    QList<ProductInfoPill *> m_tags;
    QLabel *m_price = nullptr;
};

// One candidate row of the product's specifications table.
struct ProductSpecData {
    QString label;
    std::optional<QString> value;
};

class ProductSpecRow : public QWidget
{
    Q_OBJECT

public:
    ProductSpecRow(const QString &label, const QString &value, bool showDivider, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_divider;
};

// The description card with the product's specifications table.
class ProductDescriptionAndSpecsSection : public QWidget
{
    Q_OBJECT

public:
    explicit ProductDescriptionAndSpecsSection(const api::Product &product, QWidget *parent = nullptr);

    // None for no SKU or a single one; the first of two or more.
    static std::optional<QString> primarySku(const api::Product &product);
    // The table's rows in order, those without a value dropped.
    static QList<std::pair<QString, QString>> specRows(const api::Product &product);
    // The description as shown: trimmed, or "目前沒有商品描述。".
    static QString descriptionText(const api::Product &product);

    QLabel *descriptionLabel() const { return m_description; }

private:
    QLabel *m_description = nullptr;
};

// The seller card shown while the product carries no store summary.
class ProductSellerFallbackCard : public QWidget
{
    Q_OBJECT

public:
    ProductSellerFallbackCard(const api::Product &product, core::AppRouter *router, QWidget *parent = nullptr);
};

// The store card when the product carries a store summary, else the fall-back card.
QWidget *makeProductSellerInfoSlot(const api::Product &product, core::AppRouter *router, QWidget *parent = nullptr);

// The wide layout's information grid: description beside the shipping summary and seller from 960 offered
// pixels (7 : 5), else the side column above the description.
class DesktopProductInformationGrid : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWideFrom = 960;

    DesktopProductInformationGrid(const api::Product &product, PriceFormatter formatPrice, core::AppRouter *router,
                                  QWidget *parent = nullptr);
    bool isSideBySide() const { return m_sideBySide; }
    QWidget *sideColumn() const { return m_side; }
    QWidget *descriptionSection() const { return m_description; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange(bool sideBySide);

    QBoxLayout *m_layout;
    QWidget *m_side;
    QWidget *m_description;
    bool m_sideBySide = false;
    bool m_arranged = false;
};

// Whether the product is a creator subscription (its screens show creator content instead of shipping).
bool isCreatorProduct(const api::Product &product);
// A card of the page with the given inner spacing.
QWidget *wrapInCard(QWidget *child, int padding, QWidget *parent = nullptr);

} // namespace porlu::features::product
