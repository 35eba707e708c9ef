/*
 * Declares a thin shell around PublicProductPreviewPage: it keeps the product id and a plain
 * pointer to the inner page, which is created as the shell's child and so is deleted by Qt
 * together with it.
 */
#pragma once

#include "features/product/presentation/pages/public_product_preview_page.h"

#include <QWidget>

namespace porlu::features::product {

// The page of "/preview/products/:productId": the public preview of that product.
class PublicProductPreviewRoutePage : public QWidget
{
    Q_OBJECT

public:
    PublicProductPreviewRoutePage(core::AppRouter &router, qint64 productId, PublicProductPreviewPageServices services,
                                  QWidget *parent = nullptr);

    qint64 productId() const { return m_productId; }
    PublicProductPreviewPage *page() const { return m_page; }

private:
    qint64 m_productId;
    PublicProductPreviewPage *m_page;
};

} // namespace porlu::features::product
