/*
 * Gives a sub-page its painted background, its empty column and its back button.
 */
#include "features/profile/presentation/pages/profile_widgets/subpage_frame.h"

#include "core/theme/app_theme.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/plain_text.h"

#include <QPalette>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::profile {

using namespace core;

QVBoxLayout *subpageColumn(QWidget *page)
{
    // A plain QWidget does not fill its own background by default; with this on, it paints the
    // palette's Window colour set below. That colour is read once, at this call.
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, ThemeHelper::getBackgroundColor(page));
    page->setPalette(palette);
    // Installs the page's layout, so the page must not have one yet.
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

QToolButton *subpageBackButton(QWidget *page, const QString &label, std::function<void()> onBack)
{
    // The page is the context: no click reaches a page that is gone.
    const QPointer<QWidget> alive(page);
    // The handler owns onBack, and an empty onBack makes the click do nothing.
    return core::makeBackButton(page, label, [alive, onBack = std::move(onBack)] {
        if (alive && onBack)
            onBack();
    }, page);
}

} // namespace porlu::features::profile
