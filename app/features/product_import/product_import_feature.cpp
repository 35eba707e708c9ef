/*
 * Wires the product import area into the application at startup: it prepares the converter
 * registry, offers a file picker to the locator and hands the page registry one builder for each
 * of three routes. Each import page builder looks up its services in the locator when it runs and
 * passes them to the new page in a plain struct, so the pages themselves never see the locator.
 */
#include "features/product_import/product_import_feature.h"

#include "features/product_import/domain/converters/converter_registry.h"
#include "features/product_import/presentation/ai_product_import_setup_page.h"
#include "features/product_import/presentation/narrow/product_import_page.h"
#include "features/product_import/presentation/workbench/pc_file_loader.h"
#include "features/product_import/presentation/workbench/product_import_pc_page.h"

#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/services/file_upload_service.h"
#include "core/services/key_value_store.h"
#include "core/ui_kit/kit_services.h"
#include "core/ui_kit/product_preview_dialog.h"

#include "porlu/api/api/products_api.h"

namespace porlu::features::product_import {

using namespace core;

void registerProductImport(ServiceLocator &locator, PageRegistry &pages)
{
    // Pages build TemplateStorage over the preference store and run TemplateExecutor, whose JavaScript
    // runtime starts on first use.
    ConverterRegistry::initialize();
    // The platform's file dialog, unless a twin was registered first.
    locator.registerLazySingleton<IProductFilePicker>([] { return std::make_unique<DesktopProductFilePicker>(); });

    // The builder keeps a reference to the locator, which must therefore outlive the registered
    // builders. ProductsApi and IKeyValueStore are looked up only when a page is built, so they
    // may be registered after this function has run.
    pages.registerPage<ProductImportPCRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        // KitServices is optional: without it a default one is used and the page still opens. The
        // productViews callback captures its own copy, so a KitServices registered later reaches
        // only pages built after that.
        const KitServices *kit = locator.tryGet<KitServices>();
        KitServices services = kit ? *kit : KitServices{};
        return new ProductImportPCRoutePage(
            ProductImportPcServices{
                .products = &locator.get<api::ProductsApi>(),
                .store = &locator.get<IKeyValueStore>(),
                .picker = &locator.get<IProductFilePicker>(),
                .router = &router,
                .productViews = [services] { return KitServices::use(services.productDetailViews); },
            },
            parent);
    });

    // Unlike the workbench, this page takes the upload service and no preference store.
    pages.registerPage<ProductImportRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        const KitServices *kit = locator.tryGet<KitServices>();
        KitServices services = kit ? *kit : KitServices{};
        return new ProductImportRoutePage(
            ProductImportServices{
                .products = &locator.get<api::ProductsApi>(),
                .uploads = &locator.get<FileUploadService>(),
                .picker = &locator.get<IProductFilePicker>(),
                .router = &router,
                .productViews = [services] { return KitServices::use(services.productDetailViews); },
            },
            parent);
    });

    // Needs only the router, so nothing is captured and no locator registration is required to
    // open it.
    pages.registerPage<AiProductImportSetupRoute>([](AppRouter &router, QWidget *parent) -> QWidget * {
        return new AiProductImportSetupRoutePage(AiProductImportSetupServices{.router = &router, .writeClipboard = {}},
                                                 parent);
    });
}

} // namespace porlu::features::product_import
