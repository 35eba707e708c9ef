#pragma once

namespace porlu::core {
class PageRegistry;
class ServiceLocator;
} // namespace porlu::core

namespace porlu::features::product_import {

// Registers the product import area: the import engine (files, templates, the sandboxed JavaScript engine,
// the built-in converter and the batch creation) and, as they come, its pages.
void registerProductImport(core::ServiceLocator &locator, core::PageRegistry &pages);

} // namespace porlu::features::product_import
