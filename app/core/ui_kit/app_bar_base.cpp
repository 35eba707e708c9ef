/*
 * Assembles an app bar as a column: a toolbar row of fixed height and, under it, an optional
 * bottom widget. The row holds a leading box, the title and an actions box, and the widgets passed
 * in the options are re-parented into the bar, which deletes them with itself. The bar's
 * background is read from the context's theme once, while a back button made here binds its icon
 * to later theme switches.
 */
#include "core/ui_kit/app_bar_base.h"

#include "core/theme/theme_follow.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::core {

QWidget *AppBarBase::build(QWidget *context, AppBarOptions options)
{
    const AppThemeData &theme = kitTheme(context);
    const AppColorScheme &scheme = theme.colorScheme;
    // A title that is set but empty counts as none: no label is made and no spacing is added.
    const bool hasTitleText = options.titles && !options.titles->isEmpty();
    const bool hasTitle = options.titleWidget || hasTitleText;
    const bool hasLeading = options.leading != nullptr;
    const bool hasActions = !options.actions.isEmpty();

    auto *bar = new QWidget(context);
    bar->setObjectName(u"appBar"_qs);
    keepClearOfToasts(bar);
    // A plain child widget does not paint its Window colour by itself; without this the palette
    // set below would not show.
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, ThemeHelper::getSurfaceColor(theme));
    bar->setPalette(palette);
    auto *column = new QVBoxLayout(bar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *toolbar = new QWidget(bar);
    toolbar->setObjectName(u"appBarToolbar"_qs);
    const bool onlyBottom = !hasTitle && !hasLeading && !hasActions && options.bottom;
    toolbar->setFixedHeight(onlyBottom ? 0 : kToolbarHeight);
    auto *row = new QHBoxLayout(toolbar);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(0);

    QWidget *leading = options.leading;
    // A leading widget from the caller wins over the implied back button. The object name set here
    // replaces the one makeBackButton gave.
    if (!leading && options.canPop) {
        QToolButton *back = makeBackButton(context, l10n::catalogue().notFoundBackButton(), options.onBack, toolbar);
        back->setObjectName(u"appBarBackButton"_qs);
        leading = back;
    }
    auto *leadingBox = new QWidget(toolbar);
    leadingBox->setObjectName(u"appBarLeading"_qs);
    auto *leadingLayout = new QHBoxLayout(leadingBox);
    leadingLayout->setContentsMargins(0, 0, 0, 0);
    if (leading) {
        leading->setParent(leadingBox);
        leadingLayout->addWidget(leading, 0, Qt::AlignCenter);
        // Without a width from the caller the box is as wide as the toolbar is high, 56, so a lone
        // icon sits in a square.
        leadingBox->setFixedWidth(options.leadingWidth.value_or(kToolbarHeight));
    } else {
        leadingBox->setFixedWidth(0);
    }
    row->addWidget(leadingBox);

    auto *actionsBox = new QWidget(toolbar);
    actionsBox->setObjectName(u"appBarActions"_qs);
    auto *actionsLayout = new QHBoxLayout(actionsBox);
    actionsLayout->setContentsMargins(0, 0, 0, 0);
    actionsLayout->setSpacing(0);
    // The actions keep the order of the list. Entries must not be null, as each is dereferenced.
    for (QWidget *action : options.actions) {
        action->setParent(actionsBox);
        actionsLayout->addWidget(action);
    }

    // The title is centred over the whole bar; balance the sides so it stays centred.
    QWidget *title = options.titleWidget;
    int spacing = 0;
    if (!title && hasTitleText) {
        TextStyleSpec look = themeTextStyle(context, TextStyle::titleMedium, 500, scheme.onSurface);
        auto *label = makePlainLabel(*options.titles, look, toolbar);
        label->setObjectName(u"appBarTitle"_qs);
        title = label;
        spacing = kTitleSpacing;
    }
    row->addSpacing(spacing);
    if (title) {
        title->setParent(toolbar);
        title->setProperty("appBarTitleSpacing", spacing);
        row->addStretch(1);
        row->addWidget(title, 0, Qt::AlignCenter);
        row->addStretch(1);
    } else {
        // Without a title one stretch takes the free width and pushes the actions to the far end.
        row->addStretch(1);
    }
    row->addSpacing(spacing);
    row->addWidget(actionsBox);
    bar->setProperty("titleSpacing", title ? spacing : 0);
    column->addWidget(toolbar);
    if (options.bottom) {
        options.bottom->setParent(bar);
        column->addWidget(options.bottom);
    }
    return bar;
}

QToolButton *makeBackButton(QWidget *context, const QString &label, std::function<void()> onBack, QWidget *parent)
{
    auto *back = new QToolButton(parent);
    back->setObjectName(u"backButton"_qs);
    back->setAutoRaise(true);
    back->setFocusPolicy(Qt::TabFocus);
    back->setCursor(Qt::PointingHandCursor);
    back->setIconSize(QSize(AppBarBase::kBackIconSize, AppBarBase::kBackIconSize));
    back->setToolTip(plainToolTip(label));
    back->setAccessibleName(label);
    // Until a layout takes it in, the button reads the theme from the page it is made for.
    const QPointer<QWidget> page(context);
    // The binding runs once right here, when a button made without a parent has no ancestors to
    // read a theme from, so the page is asked. On a later run a button with a parent reads through
    // its own parents. The page may be deleted before the button, hence the QPointer.
    followTheme(back, [back, page] {
        const QWidget *themed = back->parentWidget() || !page ? back : page.data();
        back->setIcon(kitIcon(kitBackIconName(), kitTheme(themed).appBarIcon, AppBarBase::kBackIconSize));
    });
    // AppBarOptions leaves onBack empty by default, and calling an empty std::function throws.
    QObject::connect(back, &QToolButton::clicked, back, [onBack = std::move(onBack)] {
        if (onBack)
            onBack();
    });
    return back;
}

} // namespace porlu::core
