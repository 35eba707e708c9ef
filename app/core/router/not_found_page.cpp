/*
 * Builds a full-page message with a bar on top and a centred panel with three buttons, and turns
 * each click into a navigation that runs detached from the page. One method creates all the
 * widgets: the constructor runs it once and each change of locale runs it again. The click
 * handlers pass the router to file-local coroutines as a QPointer, which is checked before use, so
 * a running navigation holds no reference to the page.
 */
#include "core/router/not_found_page.h"

#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::core {

namespace {

// The path is taken by value because the coroutine's frame must own it: it can still be needed
// after the click handler has returned.
QCoro::Task<> replaceWith(QPointer<AppRouter> router, QString path)
{
    if (router)
        co_await router->replacePath(path);
}

// With nothing to pop, the path is replaced with /home, so the button still leads somewhere when
// this page is alone on the stack.
QCoro::Task<> backOrHome(QPointer<AppRouter> router)
{
    if (!router)
        co_return;
    if (router->canPop()) {
        co_await router->maybePop(); // the top route may refuse
        // Ends here even after a refused pop; falling through would send the user home against
        // that refusal.
        co_return;
    }
    co_await router->replacePath(u"/home"_qs);
}

} // namespace

NotFoundPage::NotFoundPage(AppRouter &router, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
{
    setObjectName(QStringLiteral("notFoundScaffold"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    connect(&l10n::LocalizationsScope::instance(), &l10n::LocalizationsScope::localeChanged, this,
            &NotFoundPage::rebuild);
    rebuild();
}

QString NotFoundPage::title() const
{
    return m_title;
}

// The kit's bar and panel take their texts when built, so a change of language builds them again.
void NotFoundPage::rebuild()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    // Both are null on the first run, where delete does nothing. Later, deleting a widget also
    // takes it out of the layout, so the new bar and body go into an empty layout, top to bottom.
    delete m_bar;
    delete m_body;
    m_title = l.pageNotFound();
    AppBarOptions bar;
    bar.titles = m_title;
    m_bar = AppBarBase::build(this, std::move(bar));
    m_bar->setObjectName(QStringLiteral("notFoundAppBar"));
    layout->addWidget(m_bar);

    m_body = new QWidget(this);
    auto *row = new QHBoxLayout(m_body);
    row->setContentsMargins(24, 24, 24, 24);
    QPushButton *home = makeFilledButton(l.backToHome(), this, QStringLiteral("home_outlined"));
    home->setObjectName(QStringLiteral("notFoundHomeButton"));
    QPushButton *back = makeOutlinedButton(l.notFoundBackButton(), this, kitBackIconName());
    back->setObjectName(QStringLiteral("notFoundBackButton"));
    QPushButton *help = makeTextButton(l.customerServiceCenter(), this, QStringLiteral("support_agent_outlined"));
    help->setObjectName(QStringLiteral("notFoundHelpButton"));
    QList<QWidget *> actions;
    actions << home << back << help;
    auto *panel =
        new FrontstageStatePanel(QStringLiteral("travel_explore_outlined"), l.notFoundPanelTitle(),
                                 l.notFoundPanelDescription(), kitScheme(this).error, nullptr, actions, m_body);
    panel->setObjectName(QStringLiteral("notFoundStatePanel"));
    panel->setMaximumWidth(480);
    // Shares the width 1:4:1. With 600 pixels inside the margins the panel's share is 400, spacing
    // aside; with 1200 it would be 800, so the 480 cap applies and the side stretches take the
    // rest.
    row->addStretch(1);
    row->addWidget(panel, 4, Qt::AlignVCenter);
    row->addStretch(1);
    layout->addWidget(m_body, 1);

    connect(home, &QPushButton::clicked, this, &NotFoundPage::goHome);
    connect(back, &QPushButton::clicked, this, &NotFoundPage::goBack);
    connect(help, &QPushButton::clicked, this, &NotFoundPage::goHelp);
}

void NotFoundPage::goHome()
{
    startDetached(replaceWith(&m_router, QStringLiteral("/home")), QStringLiteral("not-found page: home"));
}

void NotFoundPage::goBack()
{
    startDetached(backOrHome(&m_router), QStringLiteral("not-found page: back"));
}

void NotFoundPage::goHelp()
{
    startDetached(replaceWith(&m_router, QStringLiteral("/help")), QStringLiteral("not-found page: help"));
}

} // namespace porlu::core
