/*
 * Puts the console together from a frame chosen by width, a tab area that outlives each frame, and
 * the current tab's page inside that area. Every tab change goes through switchToTab, which
 * records the tab, swaps the page and emits navigationChanged. No page is built until
 * chooseLayout, run on a show or a resize, has made a frame. A page reaches back through the
 * callbacks in its AdminTabContext or by posting to AdminTabNavigation. Tab and menu state live in
 * this class, not in the widgets, so they survive a change of frame and releaseAppearance.
 */
#include "features/admin/shell/admin_shell_page.h"

#include "features/admin/framework/admin_page_state.h"
#include "features/admin/shell/admin_shell_frames.h"
#include "features/admin/shell/admin_tab_navigation.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/auth/current_user_provider.h"
#include "core/router/app_router.h"
#include "core/router/routes.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/utils/responsive_helper.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::admin {

using namespace core;

namespace {

// The sign-in page as a whole new stack (a braced list inside a coroutine trips g++ 12).
QList<PageRouteInfo> adminSignInStack()
{
    QList<PageRouteInfo> stack;
    stack.append(LoginRoute());
    return stack;
}

// Wires up only the cancel button. The caller finds the confirm button by its object name and
// connects it, so that name must stay the same in both places.
QDialog *adminLogoutDialog(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(u"adminLogoutDialog"_qs);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->setWindowTitle(l.confirmLogout());
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(16);
    auto *title = core::makeTextLabel(l.confirmLogout(), dialog);
    QFont font = title->font();
    font.setPixelSize(18);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    column->addWidget(title);
    auto *question = core::makeTextLabel(l.confirmLogoutFromAdmin(), dialog);
    question->setObjectName(u"adminLogoutQuestion"_qs);
    question->setWordWrap(true);
    column->addWidget(question);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton *cancel = makeTextButton(l.cancel(), dialog);
    cancel->setObjectName(u"adminLogoutCancelButton"_qs);
    cancel->setAccessibleName(l.cancelLogoutSemantics());
    QPushButton *confirm = makeFilledButton(l.confirm(), dialog);
    confirm->setObjectName(u"adminLogoutConfirmButton"_qs);
    confirm->setAccessibleName(l.confirmLogoutSemantics());
    row->addWidget(cancel);
    row->addWidget(confirm);
    column->addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return dialog;
}

} // namespace

AdminShellPage::AdminShellPage(AppRouter &router, AdminShellServices services, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_services(services)
    , m_pageState(adminPageStateProvider().watch())
{
    setObjectName(u"adminShellPage"_qs);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tabArea = new QWidget(this);
    m_tabArea->setObjectName(u"adminTabArea"_qs);
    auto *area = new QVBoxLayout(m_tabArea);
    area->setContentsMargins(0, 0, 0, 0);
    // It belongs to no layout yet, so it stays hidden until chooseLayout has put it into a frame.
    m_tabArea->hide();
    // A request posted before the console opened is not acted on; only later changes are.
    connect(&AdminTabNavigation::instance(), &AdminTabNavigation::requestedTabChanged, this,
            &AdminShellPage::handleExternalTabRequest);
    if (m_services.currentUser) {
        connect(m_services.currentUser, &CurrentUserProvider::changed, this, &AdminShellPage::navigationChanged);
        // Detached, so the constructor does not wait for the account. The connection above comes
        // first so that the result reaches the menus.
        startDetached(m_services.currentUser->refresh(), u"AdminShellPage.currentUser"_qs);
    }
}

// The body runs while the members are still alive. Left to QWidget's own child clean-up, the page
// would go only after m_pageState had been released.
AdminShellPage::~AdminShellPage()
{
    // The tab page goes first: it may still read the shared list state while it is taken down.
    delete m_page.data();
}

// A closed drawer is only hidden and stays allocated, so its existence alone does not mean it is
// open.
bool AdminShellPage::isDrawerOpen() const
{
    return m_drawer && m_drawer->isVisible();
}

QString AdminShellPage::accountName() const
{
    const CurrentUserProvider *user = m_services.currentUser;
    if (!user || user->status() != CurrentUserProvider::Status::Data || !user->value())
        return u"..."_qs;
    const QString name = user->value()->username.value_or(QString());
    return name.isEmpty() ? u"..."_qs : name;
}

QString AdminShellPage::breadcrumb() const
{
    return adminBreadcrumb(m_currentTab, l10n::catalogue());
}

// Tries the bar's keys in order and returns the first position whose group lists the current tab:
// a tab listed under the third key gives 2.
int AdminShellPage::bottomNavIndex() const
{
    const QStringList keys = AdminNavigationConfig::bottomBarGroupKeys();
    const QList<NavGroup> groups = AdminNavigationConfig::groupedItems();
    for (int position = 0; position < keys.size(); ++position) {
        for (const NavGroup &group : groups) {
            if (group.key == keys[position] && group.lists(m_currentTab))
                return position;
        }
    }
    return -1;
}

// A tab inside a group also opens that group in the menu, while a top-level tab leaves the open
// group as it was. The page is swapped before the signal, so listeners already see the new one.
void AdminShellPage::switchToTab(AdminNavType tab)
{
    m_currentTab = tab;
    if (!AdminNavigationConfig::isTopLevel(tab)) {
        if (const std::optional<NavGroup> group = AdminNavigationConfig::groupOf(tab))
            m_expandedGroupKey = group->key;
    }
    showCurrentPage();
    Q_EMIT navigationChanged();
}

// A single optional key holds the state, so opening one group closes the one that was open.
void AdminShellPage::toggleExpansion(const QString &groupKey, bool expanded)
{
    if (expanded)
        m_expandedGroupKey = groupKey;
    else
        m_expandedGroupKey.reset();
    Q_EMIT navigationChanged();
}

void AdminShellPage::toggleSidebar()
{
    m_sidebarCollapsed = !m_sidebarCollapsed;
    Q_EMIT navigationChanged();
}

void AdminShellPage::openUserTransactions(qint64 memberId)
{
    // Stored before the switch, because showCurrentPage copies it into the context of a page it
    // builds.
    m_pendingTransactionUserId = memberId;
    // Must be read before switchToTab: afterwards m_pageTab is the transactions tab in both cases.
    const bool shown = m_page && m_pageTab == AdminNavType::transactions;
    switchToTab(AdminNavType::transactions);
    // Already shown, the page takes the new id as a new argument; a new page got it when it was built.
    if (shown) {
        // The cast yields null for a page without this interface, such as the placeholder, and the
        // id is then not passed on.
        if (auto *page = dynamic_cast<IAdminTransactionsTabPage *>(m_page.data()))
            page->setInitialUserId(m_pendingTransactionUserId);
    }
}

// For member 42, openUserTransactions stores 42, the page receives it and reports it taken, and
// this empties the field, so the next visit starts with no member.
void AdminShellPage::clearPendingTransactionUserId()
{
    if (!m_pendingTransactionUserId)
        return;
    // The page keeps what it applied; only a later visit builds it without an id.
    m_pendingTransactionUserId.reset();
}

// A position outside the group keys opens the drawer: with four keys, positions 0 to 3 are groups
// and 4 is the drawer. A group's position leads to its first item, even when another item of that
// group is current.
void AdminShellPage::onBottomNavTap(int position)
{
    const QStringList keys = AdminNavigationConfig::bottomBarGroupKeys();
    if (position < 0 || position >= keys.size()) {
        openDrawer();
        return;
    }
    for (const NavGroup &group : AdminNavigationConfig::groupedItems()) {
        if (group.key == keys[position]) {
            if (!group.items.isEmpty())
                switchToTab(group.items.first());
            return;
        }
    }
}

// The wide frame has its sidebar, so this does nothing there. The drawer is made on first use and
// then kept until dropFrames.
void AdminShellPage::openDrawer()
{
    if (isWide())
        return;
    if (!m_drawer)
        m_drawer = new AdminDrawer(*this, this);
    // No layout here sizes the drawer, so it is fitted to the console at each opening and again in
    // resizeEvent.
    m_drawer->setGeometry(rect());
    m_drawer->show();
    m_drawer->raise();
}

void AdminShellPage::closeDrawer()
{
    if (m_drawer)
        m_drawer->hide();
}

// clear() changes the request to none, which emits the same signal and enters this method a second
// time; the empty check ends that inner call. Clearing also lets the same tab be requested again
// later.
void AdminShellPage::handleExternalTabRequest()
{
    const std::optional<AdminNavType> requested = AdminTabNavigation::instance().requestedTab();
    if (!requested)
        return;
    switchToTab(*requested);
    AdminTabNavigation::clear();
}

void AdminShellPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Runs before the drawer is resized, since a change of layout deletes the drawer.
    chooseLayout();
    if (m_drawer)
        m_drawer->setGeometry(rect());
}

void AdminShellPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    chooseLayout();
}

// Returns early only if the width class is unchanged and a frame exists, so the first call and the
// one after releaseAppearance both build.
void AdminShellPage::chooseLayout()
{
    const bool wide = ResponsiveHelper::isDesktop(this);
    if (m_wide && *m_wide == wide && m_frame)
        return;
    m_wide = wide;
    // The tab area, with the page in it, moves to the new frame; the page itself stays as it is.
    m_tabArea->setParent(this);
    // Only after the tab area has been moved out: it is a child of the old frame and would be
    // deleted with it, page included.
    dropFrames();
    if (wide)
        buildWide();
    else
        buildNarrow();
    // Changing a widget's parent hides it, so it has to be shown again.
    m_tabArea->show();
    showCurrentPage();
}

// The tab area must already be outside the frame. Deletion is immediate and the QPointers turn
// null by themselves, including those to the bars inside the frame; chooseLayout and
// showCurrentPage rely on m_frame being null afterwards.
void AdminShellPage::dropFrames()
{
    if (m_drawer) {
        m_drawer->hide();
        delete m_drawer.data();
    }
    if (m_frame) {
        m_frame->hide();
        delete m_frame.data();
    }
}

void AdminShellPage::buildWide()
{
    auto *frame = new QWidget(this);
    frame->setObjectName(u"adminWideFrame"_qs);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sidebar = new AdminSidebar(*this, frame);
    row->addWidget(m_sidebar);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new AdminHeaderBar(*this, frame);
    column->addWidget(m_header);
    column->addWidget(m_tabArea, 1);
    // The column has no parent widget until it joins the row; this call is what makes the tab area
    // a child of the frame.
    row->addLayout(column, 1);
    layout()->addWidget(frame);
    // Built while the console shows (a resize across 1100): a new child is not shown by its layout.
    frame->show();
    m_frame = frame;
}

// Makes no drawer: openDrawer creates it when it is first wanted.
void AdminShellPage::buildNarrow()
{
    auto *frame = new QWidget(this);
    frame->setObjectName(u"adminNarrowFrame"_qs);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = new AdminMobileAppBar(*this, frame);
    column->addWidget(m_appBar);
    column->addWidget(m_tabArea, 1);
    m_bottomBar = new AdminBottomBar(*this, frame);
    column->addWidget(m_bottomBar);
    layout()->addWidget(frame);
    // Built while the console shows (a resize across 1100): a new child is not shown by its layout.
    frame->show();
    m_frame = frame;
}

void AdminShellPage::showCurrentPage()
{
    if (!m_frame)
        return; // built with the first frame
    if (m_page && m_pageTab == m_currentTab)
        return;
    dropPage();
    // The page may keep copies of the callbacks and call them late, so they hold a guarded pointer
    // instead of a bare this.
    QPointer<AdminShellPage> self(this);
    const AdminTabContext context{
        .router = m_router,
        .openUserTransactions =
            [self](qint64 memberId) {
                if (self)
                    self->openUserTransactions(memberId);
            },
        .initialUserId = m_currentTab == AdminNavType::transactions ? m_pendingTransactionUserId : std::nullopt,
        .onUserIdConsumed =
            [self] {
                if (self)
                    self->clearPendingTransactionUserId();
            },
        .onBackToUsers =
            [self] {
                if (self)
                    self->switchToTab(AdminNavType::users);
            },
    };
    QWidget *page = m_services.tabs.create(m_currentTab, context, m_tabArea);
    // A tab without a usable factory still gets a page, so m_page is set for whichever tab is
    // current.
    if (!page) {
        page = new FrontstageStatePanel(adminTabIcon(m_currentTab), localizedLabel(m_currentTab, l10n::catalogue()),
                                        QString(), std::nullopt, nullptr, {}, m_tabArea);
        page->setObjectName(u"adminTabPlaceholder"_qs);
    }
    m_page = page;
    m_pageTab = m_currentTab;
    m_tabArea->layout()->addWidget(page);
    page->show();
}

// The page leaves m_page and the tab area at once, so a new one can take its place while the old
// one waits for the event loop to delete it.
void AdminShellPage::dropPage()
{
    if (!m_page)
        return;
    QWidget *page = m_page;
    m_page = nullptr;
    // Later, not now: the switch may come from inside the page (its back button, a tab request it posted).
    page->hide();
    page->setParent(nullptr);
    page->deleteLater();
}

void AdminShellPage::handleLogout()
{
    QDialog *dialog = adminLogoutDialog(this);
    auto *confirm = dialog->findChild<QPushButton *>(u"adminLogoutConfirmButton"_qs);
    connect(confirm, &QPushButton::clicked, this, [this, confirm] {
        // One sign-out at a time: the dialog stays until the sign-in page replaces the console with it.
        confirm->setEnabled(false);
        // The button lives in a dialog that deletes itself, but the coroutine belongs to the
        // console and does not use the dialog.
        m_actions.launch(logout(), u"AdminShellPage.logout"_qs);
    });
    // open() returns at once; the answer arrives through the connection above.
    dialog->open();
}

// attempt turns an exception into a result, so a failed sign-out is reported and the move to the
// sign-in page still follows. The whole stack is replaced, so going back cannot return to the
// console.
QCoro::Task<> AdminShellPage::logout()
{
    const auto done = co_await m_actions.guard(attempt(m_services.auth.logout()));
    // The sign-out has already dropped the local session when it raises (a token it could not read is cleared
    // too): the console must not stay open over a session that is gone.
    if (!done)
        reportUncaughtError(done.failure(), u"AdminShellPage.logout"_qs);
    co_await m_actions.guard(attempt(m_router.replaceAll(adminSignInStack())));
}

// Takes down the page and frame but keeps the tab, open group, sidebar flag and pending id. As in
// chooseLayout, the tab area is rescued before the frames go. The page itself is built afresh on
// return.
void AdminShellPage::releaseAppearance()
{
    closeDrawer();
    dropPage();
    m_tabArea->setParent(this);
    m_tabArea->hide();
    dropFrames();
    m_wide.reset();
}

void AdminShellPage::restoreAppearance()
{
    chooseLayout();
}

} // namespace porlu::features::admin

#include "moc_admin_shell_page.cpp"
