#pragma once

#include "porlu/api/model/product.h"

#include <QCoroTask>

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace porlu::core {

// The product page's own views, which the preview embeds; the product area provides them.
class IProductDetailViews
{
public:
    virtual ~IProductDetailViews() = default;
    virtual QWidget *productImages(const api::Product &product, int selectedIndex,
                                   std::function<void(int)> onSelected) = 0;
    virtual QWidget *productInfo(const api::Product &product,
                                 std::function<QString(const api::Number &)> formatPrice) = 0;
    virtual QWidget *shippingInfo(const api::Product &product,
                                  std::function<QString(const api::Number &)> formatPrice) = 0;
};

// A product as a buyer would see it, in a dialog of at most 600 by 800, with the caller's actions.
class ProductPreviewDialog : public QDialog
{
    Q_OBJECT

public:
    using PriceFormatter = std::function<QString(const api::Number &)>;

    ProductPreviewDialog(const api::Product &product, const QString &title, QList<QWidget *> actions,
                         IProductDetailViews *views, QWidget *exchangeRateHint = nullptr,
                         PriceFormatter formatPrice = {}, QWidget *parent = nullptr);

    // Opens it modally (a tap outside closes it); completes when it closes. Without the product views
    // it shows only its title and the actions.
    static QCoro::Task<> show(QWidget *context, IProductDetailViews *views, QList<QWidget *> actions,
                              const api::Product &product, const QString &title, QWidget *exchangeRateHint = nullptr,
                              PriceFormatter formatPrice = {});

    int selectedImageIndex() const { return m_selectedImageIndex; }
    PriceFormatter priceFormatter() const { return m_format; }
    QWidget *footer() const { return m_footer; }

private:
    void rebuildImages();

    api::Product m_product;
    IProductDetailViews *m_views;
    PriceFormatter m_format;
    int m_selectedImageIndex = 0;
    QWidget *m_imagesSlot = nullptr;
    QWidget *m_footer = nullptr;
};

} // namespace porlu::core
