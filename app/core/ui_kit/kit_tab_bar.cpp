/*
 * Styles a tab bar with a sheet whose colours are written in as text, so it must be called again
 * after a theme change.
 */
#include "core/ui_kit/kit_tab_bar.h"

#include "core/ui_kit/kit_theme.h"

#include <QTabBar>

namespace porlu::core {

void styleKitTabBar(QTabBar *tabBar)
{
    const AppColorScheme &scheme = kitScheme(tabBar);
    tabBar->setDrawBase(false);
    // The unselected tab's transparent 2px line keeps its height equal to the selected one's.
    tabBar->setStyleSheet(
        u"QTabBar::tab { background: transparent; border: none; border-bottom: 2px solid transparent; "
        "padding: 12px 16px; color: %1; font-weight: 600; }"
        "QTabBar::tab:selected { color: %2; border-bottom: 2px solid %2; }"_qs.arg(cssColor(scheme.onSurfaceVariant),
                                                                                   cssColor(scheme.primary)));
}

} // namespace porlu::core
