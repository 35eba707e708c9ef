#pragma once

#include "features/admin/shell/admin_navigation_config.h"

#include <QObject>

#include <optional>

namespace porlu::features::admin {

// The process-wide channel through which a page asks the console for another tab. The console is its only
// listener: it switches to the requested tab and clears the request. Listeners hear only of a change, so a
// request for the tab already requested tells nobody.
class AdminTabNavigation : public QObject
{
    Q_OBJECT

public:
    static AdminTabNavigation &instance();

    std::optional<AdminNavType> requestedTab() const { return m_requested; }

    static void request(AdminNavType tab);
    static void clear();

Q_SIGNALS:
    void requestedTabChanged();

private:
    AdminTabNavigation() = default;
    void setRequested(std::optional<AdminNavType> tab);

    std::optional<AdminNavType> m_requested;
};

} // namespace porlu::features::admin
