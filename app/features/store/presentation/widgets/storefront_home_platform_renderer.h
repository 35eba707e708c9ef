#pragma once

#include "core/async/coroutine_scope.h"
#include "features/store/domain/storefront_home_block_parser.h"

#include "porlu/api/model/product.h"

#include <QCoroTask>

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace porlu::api {
class ProductsApi;
}
namespace porlu::core {
class AppRouter;
class IProductQuickActions;
class IStorePurchaseViews;
class StorefrontHtmlPreview;
} // namespace porlu::core

namespace porlu::features::store {

// What the product blocks of a storefront home use: the catalogue search, the router that opens a product,
// and the quick add of the product area (the SKU sheet and the one-unit add). Any may be missing: without
// products no block searches, without a router a tap opens nothing, without quick actions an add fails.
struct StorefrontHomeRendererServices {
    api::ProductsApi *products = nullptr;
    core::AppRouter *router = nullptr;
    core::IStorePurchaseViews *purchaseViews = nullptr;
    std::function<const core::IProductQuickActions *()> quickActions;
};

// The card template filled for one product: every placeholder replaced in turn by its escaped value.
QString renderProductTemplate(const QString &cardTemplate, const api::Product &product);

// One button of a custom card: opens the product or adds it to the cart.
class StorefrontActionButton : public QWidget
{
    Q_OBJECT

public:
    struct Options {
        StorefrontActionType type = StorefrontActionType::openProduct;
        QString label;
        std::function<void()> onOpenProduct;
        bool isCreatorSubscription = false;
        std::function<void()> onAddToCart; // none: the product cannot be bought quickly
        std::function<void()> onQuickAddUnavailable;
        bool isAdding = false;
        bool requiresSkuSelection = false;
    };
    explicit StorefrontActionButton(Options options, QWidget *parent = nullptr);

    QPushButton *button() const { return m_button; }
    QString iconName() const { return m_icon; }
    QString shownLabel() const { return m_label; }

private:
    void press();

    Options m_options;
    QPushButton *m_button = nullptr;
    QString m_icon;
    QString m_label;
};

// A product drawn with the seller's card template: the filled template as source text, then its action
// buttons (or the two default ones). A tap anywhere on the card opens the product.
class CustomStorefrontProductCard : public QWidget
{
    Q_OBJECT

public:
    struct Options {
        QString html;
        bool isCreatorSubscription = false;
        std::function<void()> onOpenProduct;
        std::function<void()> onAddToCart;
        std::function<void()> onQuickAddUnavailable;
        bool isAdding = false;
        bool requiresSkuSelection = false;
    };
    explicit CustomStorefrontProductCard(Options options, QWidget *parent = nullptr);

    core::StorefrontHtmlPreview *preview() const { return m_preview; }
    const QList<StorefrontActionButton *> &actionButtons() const { return m_buttons; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Options m_options;
    core::StorefrontHtmlPreview *m_preview = nullptr;
    QList<StorefrontActionButton *> m_buttons;
};

// One `porlu-product-list` block: its title and description, and the store's products loaded from the server
// as platform cards or custom cards, with the loading, empty and error states.
class StorefrontProductListBlock : public QWidget
{
    Q_OBJECT

public:
    StorefrontProductListBlock(std::optional<qint64> sellerId, ProductListSegment settings,
                               StorefrontHomeRendererServices services, QWidget *parent = nullptr);

    // New settings from a rebuild: a new search only when the seller, the limit or the template changed.
    void apply(std::optional<qint64> sellerId, const ProductListSegment &settings);

    const ProductListSegment &settings() const { return m_settings; }
    std::optional<qint64> sellerId() const { return m_sellerId; }
    bool isLoading() const { return m_loading; }
    const std::optional<QString> &errorText() const { return m_error; }
    const QList<api::Product> &products() const { return m_products; }
    int columns() const { return m_columns; }
    QWidget *stateView() const { return m_state; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *descriptionLabel() const { return m_description; }

    // The grid's columns for the width available to it.
    static int columnsFor(qreal availableWidth);
    // A custom cell's height for its width, by the width available to the grid.
    static qreal customCellHeight(qreal cellWidth, qreal availableWidth);

    void loadProducts();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> search(api::ProductsApi *products, qint64 sellerId, int limit);
    void buildHeader();
    void buildState();
    void fitState();
    QWidget *buildGrid();
    qreal availableGridWidth() const;
    void openProduct(qint64 productId);
    void quickAdd(const api::Product &product);
    QCoro::Task<> handleQuickAddToCart(api::Product product);
    void showQuickAddUnavailable();
    bool canQuickPurchase(const api::Product &product) const;

    std::optional<qint64> m_sellerId;
    ProductListSegment m_settings;
    StorefrontHomeRendererServices m_services;
    core::CoroutineScope m_search;
    core::CoroutineScope m_actions;
    QList<api::Product> m_products;
    bool m_loading = true;
    std::optional<QString> m_error;
    QSet<qint64> m_adding;
    int m_columns = 0;

    QWidget *m_content = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_description = nullptr;
    QWidget *m_state = nullptr;
};

// Draws a storefront-home document on a white page: each free HTML segment as its source text, each product
// block with the store's live products. At least as high as the room it is given, or `minHeight` when that room
// is unbounded; with `scrollable` it scrolls its page itself.
class StorefrontHomePlatformRenderer : public QWidget
{
    Q_OBJECT

public:
    StorefrontHomePlatformRenderer(QString html, qreal minHeight, std::optional<qint64> sellerId, bool scrollable,
                                   StorefrontHomeRendererServices services, QWidget *parent = nullptr);

    // A rebuild with new inputs: an unchanged text is not parsed again, and the blocks keep their products
    // unless their seller, limit or template changed.
    void setInputs(QString html, std::optional<qint64> sellerId);

    const QString &html() const { return m_html; }
    qreal minHeight() const { return m_minHeight; }
    std::optional<qint64> sellerId() const { return m_sellerId; }
    bool isScrollable() const { return m_scrollable; }
    QScrollArea *scrollArea() const { return m_scroll; }
    QWidget *page() const { return m_page; }
    const QList<StorefrontHomeSegment> &segments() const { return m_segments; }
    int parseCount() const { return m_parseCount; }
    QList<core::StorefrontHtmlPreview *> htmlPreviews() const;
    // The text of the first free HTML box, or none when the document has none.
    QLabel *sourceText() const;
    const QList<StorefrontProductListBlock *> &blocks() const { return m_blocks; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    void applyPreviewHeights();
    int windowWidth() const;

    QString m_html;
    qreal m_minHeight;
    std::optional<qint64> m_sellerId;
    bool m_scrollable;
    StorefrontHomeRendererServices m_services;
    QList<StorefrontHomeSegment> m_segments;
    int m_parseCount = 0;

    QScrollArea *m_scroll = nullptr;
    QWidget *m_page = nullptr;
    QVBoxLayout *m_column = nullptr;
    QList<QPointer<core::StorefrontHtmlPreview>> m_previews;
    QList<HtmlSegment> m_previewSegments;
    QList<StorefrontProductListBlock *> m_blocks;
};

} // namespace porlu::features::store
