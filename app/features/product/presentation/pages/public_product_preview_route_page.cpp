/*
 * Wraps the public preview page in a widget for its route: the constructor creates the inner page
 * with the router, product id and services it was given, then lays it out without margins so it
 * fills the wrapper.
 */
#include "features/product/presentation/pages/public_product_preview_route_page.h"

#include <QVBoxLayout>

namespace porlu::features::product {

PublicProductPreviewRoutePage::PublicProductPreviewRoutePage(core::AppRouter &router, qint64 productId,
                                                             PublicProductPreviewPageServices services, QWidget *parent)
    : QWidget(parent)
    , m_productId(productId)
    , m_page(new PublicProductPreviewPage(router, productId, std::move(services), this))
{
    setObjectName(u"publicProductPreviewRoutePage"_qs);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
}

} // namespace porlu::features::product

#include "moc_public_product_preview_route_page.cpp"
