#pragma once

#include <QString>

#include <functional>

class QToolButton;
class QVBoxLayout;
class QWidget;

namespace porlu::features::profile {

// The frame the profile's sub-pages share: the page painted on the theme's background, with one column without
// margins or spacing for its bar and body.
QVBoxLayout *subpageColumn(QWidget *page);

// The page's "backButton": the back arrow, `label` as its tooltip and accessible name, `onBack` on a click.
QToolButton *subpageBackButton(QWidget *page, const QString &label, std::function<void()> onBack);

} // namespace porlu::features::profile
