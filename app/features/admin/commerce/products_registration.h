#pragma once

#include <functional>

namespace porlu::api {
class AdminProductsApi;
class ProductsApi;
} // namespace porlu::api

namespace porlu::core {
class AdminReportsRepository;
class IProductDetailViews;
class PageRegistry;
} // namespace porlu::core

namespace porlu::features::admin {

class AdminTabRegistry;
class IAdminAiDraftGenerator;

// What the products pages take from the program, looked up each time a page is built.
struct CommerceProductServices {
    api::AdminProductsApi &adminProducts;
    api::ProductsApi &products;
    core::AdminReportsRepository &reports;
    core::IProductDetailViews *productViews = nullptr;
    IAdminAiDraftGenerator *draftGenerator = nullptr;
};

// The products tab, its own route, and the product reports page.
void registerCommerceProductTabs(std::function<CommerceProductServices()> services, core::PageRegistry &pages,
                                 AdminTabRegistry &tabs);

} // namespace porlu::features::admin
