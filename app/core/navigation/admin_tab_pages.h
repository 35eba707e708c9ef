#pragma once

class QWidget;

namespace porlu::core {

class AppRouter;

// The administrators' demand-pool page, which the demand area provides and the admin console shows as one of
// its tabs; without a registration the tab shows its placeholder. The console builds a new page on every visit.
class IAdminDemandPoolTab
{
public:
    virtual ~IAdminDemandPoolTab() = default;
    virtual QWidget *createPage(AppRouter &router, QWidget *parent) = 0;
};

} // namespace porlu::core
