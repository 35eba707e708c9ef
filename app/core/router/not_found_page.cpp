#include "core/router/not_found_page.h"

#include "core/async/detached_task.h"
#include "core/router/app_router.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace porlu::core {

namespace {

QCoro::Task<> replaceWith(QPointer<AppRouter> router, QString path)
{
    if (router)
        co_await router->replacePath(path);
}

QCoro::Task<> backOrHome(QPointer<AppRouter> router)
{
    if (!router)
        co_return;
    if (router->canPop()) {
        co_await router->maybePop(); // the top route may refuse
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

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("notFoundTitle"));
    m_title->setProperty("role", QStringLiteral("appBarTitle"));
    m_title->setContentsMargins(16, 14, 16, 14);
    layout->addWidget(m_title);

    auto *body = new QHBoxLayout;
    body->addStretch(1);
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("notFoundStatePanel"));
    panel->setMaximumWidth(480);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setSpacing(12);
    auto *icon = new QLabel(panel);
    icon->setObjectName(QStringLiteral("notFoundIcon"));
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(48, 48));
    panelLayout->addWidget(icon);
    m_panelTitle = new QLabel(panel);
    m_panelTitle->setObjectName(QStringLiteral("notFoundPanelTitle"));
    m_panelTitle->setAlignment(Qt::AlignCenter);
    m_panelTitle->setWordWrap(true);
    panelLayout->addWidget(m_panelTitle);
    m_panelText = new QLabel(panel);
    m_panelText->setObjectName(QStringLiteral("notFoundPanelDescription"));
    m_panelText->setAlignment(Qt::AlignCenter);
    m_panelText->setWordWrap(true);
    panelLayout->addWidget(m_panelText);

    m_home = new QPushButton(panel);
    m_home->setObjectName(QStringLiteral("notFoundHomeButton"));
    m_home->setProperty("variant", QStringLiteral("filled"));
    m_home->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    m_back = new QPushButton(panel);
    m_back->setObjectName(QStringLiteral("notFoundBackButton"));
    m_back->setProperty("variant", QStringLiteral("outlined"));
    m_back->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    m_help = new QPushButton(panel);
    m_help->setObjectName(QStringLiteral("notFoundHelpButton"));
    m_help->setProperty("variant", QStringLiteral("text"));
    m_help->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    for (QPushButton *button : {m_home, m_back, m_help})
        panelLayout->addWidget(button);

    body->addWidget(panel, 0, Qt::AlignVCenter);
    body->addStretch(1);
    layout->addStretch(1);
    layout->addLayout(body);
    layout->addStretch(2);

    connect(m_home, &QPushButton::clicked, this, &NotFoundPage::goHome);
    connect(m_back, &QPushButton::clicked, this, &NotFoundPage::goBack);
    connect(m_help, &QPushButton::clicked, this, &NotFoundPage::goHelp);
    connect(&l10n::LocalizationsScope::instance(), &l10n::LocalizationsScope::localeChanged, this,
            &NotFoundPage::retranslate);
    retranslate();
}

QString NotFoundPage::title() const
{
    return m_title->text();
}

void NotFoundPage::retranslate()
{
    const l10n::AppLocalizations &l = *l10n::AppLocalizations::of();
    m_title->setText(l.txte91321086b());
    m_panelTitle->setText(l.notFoundPanelTitle());
    m_panelText->setText(l.notFoundPanelDescription());
    m_home->setText(l.txt0b6995b82f());
    m_back->setText(l.notFoundBackButton());
    m_help->setText(l.customerServiceCenter());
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
