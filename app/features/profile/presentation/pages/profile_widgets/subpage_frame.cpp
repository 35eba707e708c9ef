#include "features/profile/presentation/pages/profile_widgets/subpage_frame.h"

#include "core/theme/app_theme.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/plain_text.h"

#include <QPalette>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::profile {

using namespace core;

QVBoxLayout *subpageColumn(QWidget *page)
{
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, ThemeHelper::getBackgroundColor(page));
    page->setPalette(palette);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

QToolButton *subpageBackButton(QWidget *page, const QString &label, std::function<void()> onBack)
{
    auto *back = new QToolButton(page);
    back->setObjectName(QStringLiteral("backButton"));
    back->setIcon(materialIcon(kitBackIconName()));
    back->setToolTip(core::plainToolTip(label));
    back->setAccessibleName(label);
    // The page is the context: no click reaches a page that is gone.
    QObject::connect(back, &QToolButton::clicked, page, std::move(onBack));
    return back;
}

} // namespace porlu::features::profile
