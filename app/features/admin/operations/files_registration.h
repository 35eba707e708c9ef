#pragma once

#include "features/admin/operations/app_version_management_page.h"
#include "features/admin/operations/file_management_page.h"

#include <functional>

namespace porlu::core {
class PageRegistry;
} // namespace porlu::core

namespace porlu::features::admin {

class AdminTabRegistry;

struct FilesTabServices {
    std::function<FileManagementServices()> files;
    std::function<AppVersionServices()> versions;
};

// The files tab and "/admin/files", and the app versions tab.
void registerFilesTabs(FilesTabServices services, core::PageRegistry &pages, AdminTabRegistry &tabs);

} // namespace porlu::features::admin
