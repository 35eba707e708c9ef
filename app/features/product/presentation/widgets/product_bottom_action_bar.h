#pragma once

#include "porlu/api/model/product.h"

#include <QColor>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;

namespace porlu::core {
class IconLabel;
class ProgressSpinner;
} // namespace porlu::core

namespace porlu::features::product {

// What the product page hands to its action views: the product, the flags they show and the page's handlers.
struct ProductActionInputs {
    api::Product product;
    bool isFromSellerManagement = false;
    bool isAddingToCart = false;
    bool isSubscribing = false;
    bool hasCreatorAccess = false;
    bool canContactSeller = true; // the viewer is not the seller (a guest included)
    std::function<void()> onAddToCart;
    std::function<void()> onBuyNow;
    std::function<void()> onSubscribe;
    std::function<void()> onContactSeller;
    std::function<void()> onEditProduct;
};

// The viewer counts as a guest of the action views only when the product says so.
bool isProductViewerGuest(const api::Product &product);

// A filled button of the action views: an icon (a progress ring while busy) and a one-line caption cut with
// an ellipsis, in its own colours; without a press action it is disabled.
class ProductActionButton : public QPushButton
{
    Q_OBJECT

public:
    ProductActionButton(int minimumHeight, QWidget *parent = nullptr);

    void setContent(const QString &label, const QString &semanticsLabel, const QString &icon, QColor background,
                    QColor foreground);
    void setOnPressed(std::function<void()> onPressed);
    void setLoading(bool loading);

    QString label() const { return m_label; }
    QString iconName() const { return m_icon; }
    bool isLoading() const { return m_loading; }
    // The caption as drawn (elided to the width).
    QString shownLabel() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();

    int m_minimumHeight;
    QString m_label;
    QString m_icon;
    QColor m_background;
    QColor m_foreground;
    bool m_loading = false;
    std::function<void()> m_onPressed;
    core::IconLabel *m_iconLabel;
    core::ProgressSpinner *m_spinner;
    QLabel *m_caption;
};

// The narrow layout's button.
class ProductBottomActionButton : public ProductActionButton
{
    Q_OBJECT

public:
    static constexpr int kMinHeight = 44;
    explicit ProductBottomActionButton(QWidget *parent = nullptr);
};

// The narrow layout's bar at the bottom of the product page: the edit button from the seller's management;
// otherwise add to cart, buy now (or subscribe for a creator product) and contact, sharing the width. It
// decides only what shows, with which caption, and whether a button is busy or enabled; the handlers decide
// the rest.
class ProductBottomActionBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kCompactBelow = 360;
    static constexpr int kHorizontalPadding = 12;

    explicit ProductBottomActionBar(ProductActionInputs inputs, QWidget *parent = nullptr);

    // The busy marks and the viewer's access, as the page changes them.
    void setBusy(bool isAddingToCart, bool isSubscribing, bool hasCreatorAccess);

    // The width its buttons share.
    int availableWidth() const;
    bool isCompact() const { return m_compact; }
    ProductActionButton *button(const QString &key) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    void refresh();
    void pressAddToCart();
    ProductBottomActionButton *addButton(QHBoxLayout *row, const QString &key);

    ProductActionInputs m_inputs;
    bool m_compact = false;
    QPointer<ProductBottomActionButton> m_edit;
    QPointer<ProductBottomActionButton> m_addToCart;
    QPointer<ProductBottomActionButton> m_buyNow;
    QPointer<ProductBottomActionButton> m_subscribe;
    QPointer<ProductBottomActionButton> m_contact;
};

} // namespace porlu::features::product
