/*
 * Wraps the store preview in a route-level widget: seller id and services go straight to the inner
 * page, which does its own loading and drawing.
 */
#include "features/store/presentation/public_store_preview_route_page.h"

#include <QVBoxLayout>

namespace porlu::features::store {

PublicStorePreviewRoutePage::PublicStorePreviewRoutePage(core::AppRouter &router, qint64 sellerId,
                                                         PublicStorePreviewPageServices services, QWidget *parent)
    : QWidget(parent)
    , m_sellerId(sellerId)
    , m_page(new PublicStorePreviewPage(router, sellerId, std::move(services), this))
{
    setObjectName(u"publicStorePreviewRoutePage"_qs);
    auto *layout = new QVBoxLayout(this);
    // The layout's default margins would leave a border round the page.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
}

} // namespace porlu::features::store

#include "moc_public_store_preview_route_page.cpp"
