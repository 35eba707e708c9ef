// The profile page's role cards, role switch, role shortcuts and sign-out against the fake marketplace
// server, with in-memory preference and protected stores and the router's stack inspected; the buyer's
// profile is the one the home shell shows on "/home".
#include "api_barrier.h"
#include "auth_test_support.h"
#include "sse_test_support.h"

#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/auth/auth_service.h"
#include "core/navigation/home_tab_pages.h"
#include "core/providers/avatar_provider.h"
#include "core/providers/language_provider.h"
#include "core/router/page_registry.h"
#include "core/router/route_guard.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/services/sse/sse_service.h"
#include "core/services/user_preferences.h"
#include "core/services/version_check_service.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/base_scaffold.h"
#include "core/ui_kit/modal_backdrop.h"
#include "core/utils/logger_config.h"
#include "features/auth/presentation/login_page.h"
#include "features/features.h"
#include "features/home/presentation/user_home_page.h"
#include "features/orders/presentation/orders_tab_page.h"
#include "features/profile/presentation/pages/profile/profile_actions.h"
#include "features/profile/presentation/pages/profile/profile_logout_section.h"
#include "features/profile/presentation/pages/profile/profile_role_context_panel.h"
#include "features/profile/presentation/pages/profile/profile_role_switch_section.h"
#include "features/profile/presentation/pages/profile/profile_settings_actions.h"
#include "features/profile/presentation/pages/profile_page.h"
#include "features/profile/presentation/pages/profile_widgets/profile_list_tiles.h"
#include "features/profile/presentation/state/display_settings.h"
#include "features/profile/presentation/state/profile_data.h"
#include "features/seller/presentation/seller_home_page.h"

#include "porlu/config/app_settings.h"
#include "test_paths.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

using namespace porlu::core;
using namespace porlu::features::profile;
using porlu::api::Json;
using porlu::test::runTask;
using ProfileRoleSwitchingHome = porlu::api::UserInfoDefaultHomePageEnum;

namespace {

// Counts the paint events of a page and of the widgets in it that came while its window showed no scrim.
class UndimmedPaints : public QObject
{
public:
    // The filter sits on the application because paint events go to each widget separately, and
    // children of the page count as well. The window is taken once, here, so the page must already
    // be inside its final window. QObject's destructor takes the filter off again.
    explicit UndimmedPaints(QWidget *page)
        : m_page(page)
        , m_window(page->window())
    {
        qApp->installEventFilter(this);
    }
    // Counts from construction on, so the object is created just before the click whose effect is
    // measured.
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The type test comes before the cast, since the application also filters events of
        // objects that are not widgets. A paint of a label inside the page adds 1 while no scrim
        // is up, whereas the same paint under the scrim, or one of a widget outside the page, adds
        // nothing.
        if (event->type() == QEvent::Paint && m_page && watched->isWidgetType()
            && (watched == m_page || m_page->isAncestorOf(static_cast<QWidget *>(watched)))
            && !ModalBackdrop::scrimOver(m_window))
            ++paints;
        // The event goes on to its widget, so watching does not alter what is painted.
        return false;
    }

private:
    // The page may be deleted while the filter is still installed, as it is by a sign-out. The
    // pointer then turns null and the counting stops.
    QPointer<QWidget> m_page;
    QPointer<QWidget> m_window;
};

// Looked up at each use instead of being stored at start-up, because initTestCase() sets the
// locale first.
const porlu::l10n::AppLocalizations &profileRoleSwitchingL()
{
    return porlu::l10n::catalogue();
}

// The account record of user 42 with the role keys that are set.
QByteArray account(const std::optional<QString> &storeName, const std::optional<QString> &riderName,
                   bool sellerMaintenance = false, bool deliveryMaintenance = false, qint64 id = 42,
                   const QString &name = u"alice"_qs)
{
    // The keys present in each record. The store and rider names are added below just when they
    // are given, so std::nullopt leaves the key out while an empty string writes it with an empty
    // value. The switching tests depend on that difference.
    Json record = {{"id", id}, {"username", name.toStdString()}, {"role", "USER"}, {"defaultHomePage", "BUYER"}};
    if (storeName)
        record["storeName"] = storeName->toStdString();
    if (riderName)
        record["displayDeliveryerName"] = riderName->toStdString();
    // Both maintenance flags are written even when false, unlike the names above.
    record["sellerMaintenance"] = sellerMaintenance;
    record["deliveryMaintenance"] = deliveryMaintenance;
    return QByteArray::fromStdString(record.dump());
}

// A string other than "SELLER" or "DELIVERYER" gives the buyer, so a misspelt shell in a data row
// would run as the buyer's page without an error.
ProfileRoleSwitchingHome homeOf(const QString &shell)
{
    return shell == u"SELLER"_qs       ? ProfileRoleSwitchingHome(ProfileRoleSwitchingHome::SELLER)
           : shell == u"DELIVERYER"_qs ? ProfileRoleSwitchingHome(ProfileRoleSwitchingHome::DELIVERYER)
                                       : ProfileRoleSwitchingHome(ProfileRoleSwitchingHome::BUYER);
}

// Turns the look into a word so that a failed QCOMPARE prints "disabled" instead of a number. The
// plain case leaves the switch and shares the final return.
QString lookText(RoleCard::Look look)
{
    switch (look) {
    case RoleCard::Look::selected: return u"selected"_qs;
    case RoleCard::Look::disabled: return u"disabled"_qs;
    case RoleCard::Look::plain: break;
    }
    return u"plain"_qs;
}

} // namespace

// Each test calls start() to sign in and show the buyer's home in m_view. It then gets a profile
// page either through openProfile(), in a window of its own beside the router's view, or from
// inside the shell that the router shows. Both ways leave it in m_page, which card(), dialog(),
// answer() and toastText() search, so those helpers need m_page to be set first. Effects on
// navigation are read from the router's stack.
class ProfileRoleSwitchingTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    // Owns the stores the tests inspect. Its guardClock is what settle() moves past the navigation
    // guard's interval.
    porlu::test::AuthHarness m_harness;
    PwaLogUploadService m_logs;
    // Shows the router's pages. It is built anew by start() and dropped in cleanup() before the
    // harness is torn down.
    std::unique_ptr<RouterView> m_view;
    // The separate window of a page made by openProfile(). It stays null in tests that use the
    // profile inside a shell.
    std::unique_ptr<QWidget> m_window;
    // A page in a shell is deleted by a sign-out, so this pointer can become null in the middle of
    // a test. The helpers check it and return null or an empty text then.
    QPointer<ProfilePage> m_page;

    ServiceLocator &locator() { return ServiceLocator::instance(); }
    AppRouter &router() { return locator().get<AppRouter>(); }
    IKeyValueStore &store() { return *m_harness.store; }

    // Signed in as user 42 with this record at "/auth/me"; the router shows the buyer home.
    bool start(const QByteArray &record)
    {
        // The answers are in place before anything is started, since the services and the home
        // page ask for them as soon as they run.
        m_server.onJson("GET", "/auth/me", record);
        m_server.onJson("POST", "/orders/buyer/search", R"({"content":[],"last":true})");
        m_server.onJson("POST", "/auth/logout", "{}");
        QHash<QString, QString> secrets;
        // The token names user 42, the same id as in the record and in the preferences below.
        // These three secrets are the ones protectedStoreIsEmpty() looks for after a sign-out.
        secrets.insert(u"auth_token"_qs, porlu::test::makeJwt(42));
        secrets.insert(u"refresh_token"_qs, u"r"_qs);
        secrets.insert(u"password"_qs, u"p"_qs);
        if (!m_harness.setUp(m_server, secrets))
            return false;
        // The user id is stored before the view exists, so the first page already finds user 42
        // signed in.
        if (!runTask(locator().get<UserPreferences>().setUserId(42)).ok())
            return false;
        // The features register their pages before the view is created and before the first route
        // is set, as the view has to find a page for that route.
        porlu::features::registerFeatures(locator(), PageRegistry::instance());
        m_view = std::make_unique<RouterView>(router());
        m_view->resize(1200, 900);
        m_view->show();
        // True just when the window is exposed and the router has accepted the home route. If the
        // window does not appear, the route is not tried.
        return QTest::qWaitForWindowExposed(m_view.get()) && runTask(router().replaceAll({UserHomeRoute()})).ok();
    }

    // A profile page of that shell in a window of its own, its profile loaded.
    ProfilePage *openProfile(ProfileRoleSwitchingHome shell, int width = 420)
    {
        // Replaces the window of an earlier call together with its page. The height of 1400 leaves
        // room for a long page, and one test shrinks it on purpose to get a scroll range.
        m_window = std::make_unique<QWidget>();
        m_window->resize(width, 1400);
        auto *layout = new QVBoxLayout(m_window.get());
        // A plain pointer that the version service factory below captures by value. The factory is
        // called after this method has returned, so it must not refer to a local by reference.
        IKeyValueStore *kv = m_harness.store;
        m_page = createProfilePage(shell,
                                   ProfilePageServices{
                                       .preferences = locator().get<UserPreferences>(),
                                       .store = *kv,
                                       .auth = locator().get<IAuthService>(),
                                       .avatars = locator().get<AvatarProvider>(),
                                       .profile = locator().get<ProfileDataProvider>(),
                                       .displaySettings = locator().get<DisplaySettingsNotifier>(),
                                       .language = locator().get<LanguageProvider>(),
                                       .router = router(),
                                   },
                                   ProfileSettingsServices{
                                       .auth = locator().get<AuthService>(),
                                       .secureStore = *m_harness.secure,
                                       .logs = m_logs,
                                       .appVersion = AppVersionService::instance(),
                                       .makeVersionService = [kv] { return std::make_unique<VersionService>(kv); },
                                   },
                                   m_window.get());
        // The page was created with the window as its parent and is now given its place there, so
        // resetting m_window deletes it too.
        layout->addWidget(m_page);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return nullptr;
        ProfileDataProvider &profile = locator().get<ProfileDataProvider>();
        // Waits for the loading to end, not for it to succeed. With "/auth/me" answering 500 the
        // status leaves Loading as well and the page is returned, which
        // aFailedRefreshRoutesByTheLoadedProfile() needs.
        if (!porlu::test::waitFor([&profile] { return profile.status() != ProfileDataProvider::Status::Loading; }))
            return nullptr;
        // Gives the page a turn to take up the status that the provider has just reached.
        QCoreApplication::processEvents();
        return m_page;
    }

    // The buyer's profile inside the home shell that the router shows.
    ProfilePage *homeProfile() const
    {
        // Null until the home shell has built its profile tab, so callers poll it inside
        // QTRY_VERIFY and assign m_page in the same expression.
        QWidget *current = m_view ? m_view->currentPage() : nullptr;
        return current ? current->findChild<ProfilePage *>() : nullptr;
    }

    // Looks the card up afresh through the section on every call and gives null when the page or
    // its section is gone.
    RoleCard *card(const char *name) const
    {
        auto *section = m_page ? m_page->findChild<ProfileRoleSwitchSection *>() : nullptr;
        return section ? section->card(QString::fromLatin1(name)) : nullptr;
    }

    // The visibility test matters because a dialog that has been answered can remain a child of
    // the page for a while. Without it, a second question in the same test could be matched to the
    // first dialog.
    QDialog *dialog(const char *name) const
    {
        if (!m_page)
            return nullptr;
        for (QDialog *open : m_page->findChildren<QDialog *>()) {
            if (open->objectName() == QLatin1String(name) && open->isVisible())
                return open;
        }
        return nullptr;
    }

    // Waits for the dialog, because it opens some turns after the tap or the detached call that
    // asks for it, then clicks the named button. False means that no such dialog came. The button
    // must exist in that dialog, since its pointer goes straight to the click.
    bool answer(const char *dialogName, const char *button)
    {
        QDialog *open = nullptr;
        if (!porlu::test::waitFor([&] { return (open = dialog(dialogName)) != nullptr; }))
            return false;
        QTest::mouseClick(open->findChild<QPushButton *>(QString::fromLatin1(button)), Qt::LeftButton);
        return true;
    }

    // An empty text stands for both no toast and no page, which lets callers poll this with
    // QTRY_COMPARE.
    QString toastText() const
    {
        AppToastWidget *toast = m_page ? AppToast::current(m_page) : nullptr;
        return toast ? toast->message() : QString();
    }

    // Navigations closer together than the guard's interval are dropped.
    [[nodiscard]] bool settle() { return m_harness.guardClock.letTheGuardRest(); }

    // Empty while the page or its name label does not exist, so it can be polled while a profile
    // is loading.
    QString shownUsername() const
    {
        auto *name = m_page ? m_page->findChild<QLabel *>(u"usernameText"_qs) : nullptr;
        return name ? name->text() : QString();
    }

    // The protected store holds the tokens and the remembered password, and nothing else here.
    bool protectedStoreIsEmpty() const
    {
        for (const QStringView key :
             {UserPreferences::kAuthTokenKey, UserPreferences::kRefreshTokenKey, UserPreferences::kPasswordKey}) {
            if (m_harness.secure->contains(key.toString()))
                return false;
        }
        return true;
    }

    // Empty until the theme row exists. The subtitle is the name of the theme as the row shows it.
    QString themeRowText() const
    {
        auto *row = m_page ? m_page->findChild<SecurityListTile *>(u"themeSettingTile"_qs) : nullptr;
        return row ? row->subtitle() : QString();
    }

    // Counts the reads of "/auth/me" that the server has logged. A test compares two counts, as
    // signing in and opening the page read it too.
    qsizetype profileReads() const { return porlu::test::requestsTo(m_server, "/auth/me").size(); }

    // Switches through the profile tab of the shell in view, confirmed, and waits for the other shell.
    // The profile tab of the shell in view, opened.
    ProfilePage *openShellProfile()
    {
        // Works in the buyer's and the seller's shell. The profile tab has its own position in
        // each, so the shell's type decides which class is asked for the index. A shell that is
        // not the seller's is treated as the buyer's home.
        QWidget *shell = m_view->currentPage();
        auto *scaffold = shell ? shell->findChild<BaseScaffold *>() : nullptr;
        if (!scaffold)
            return nullptr;
        const bool seller = qobject_cast<porlu::features::seller::SellerHomePage *>(shell) != nullptr;
        scaffold->selectDestination(seller
                                        ? porlu::features::seller::SellerHomePage::indexForTab(UnifiedTabType::profile)
                                        : porlu::features::home::UserHomePage::indexForTab(UnifiedTabType::profile));
        // The tab page is built when it is selected, so the wait assigns m_page on each try and
        // ends once the page is visible. The guard is then given its rest, or the navigation that
        // follows could be dropped.
        if (!porlu::test::waitFor([&] { return (m_page = shell->findChild<ProfilePage *>()) && m_page->isVisible(); })
            || !settle())
            return nullptr;
        return m_page;
    }

    // Opens the profile tab, starts the switch, confirms it and waits for the new shell. The
    // result is the page in view, so a caller can compare it with an earlier pointer to see
    // whether the shell was kept or built again. Null means that a step did not happen in time.
    QWidget *switchShellTo(const QString &role, const QString &routeName)
    {
        // The old shell is remembered before the switch, as "another page is shown" can be decided
        // just by comparing with it.
        QWidget *shell = m_view->currentPage();
        if (!openShellProfile())
            return nullptr;
        // Detached, because switchRole() does not finish until its dialog is answered. Running it
        // to its end here would leave no chance for the click on the next line.
        startDetached(m_page->switchRole(role), u"test switch"_qs);
        if (!answer("switchRoleDialog", "confirmButton"))
            return nullptr;
        // The stack alone is not enough: it can name the new route before the view shows the page.
        // So the wait also asks for a current page that differs from the old shell and is visible.
        if (!porlu::test::waitFor([&] {
                return router().stackNames() == QStringList{routeName} && m_view->currentPage()
                       && m_view->currentPage() != shell && m_view->currentPage()->isVisible();
            }))
            return nullptr;
        return m_view->currentPage();
    }

    // Every text the view holds, shown or kept out of sight.
    QStringList viewTexts() const
    {
        // findChildren() also returns labels of hidden pages, so the shells that the view keeps
        // out of sight are searched as well.
        QStringList texts;
        for (const QLabel *label : m_view->findChildren<QLabel *>())
            texts << label->text();
        return texts;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Moves the standard paths to Qt's test locations, so a run does not touch the user's own
        // settings and data.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        // A fixed version, so the settings part of the page does not depend on how the test
        // program was built.
        AppVersionService::instance().setPackageInfoReader([] { return PackageInfo{u"1.0.0"_qs, u"1"_qs}; });
    }

    void cleanup()
    {
        // A test that failed halfway may leave its dialog open. Rejecting it lets the action that
        // waits for an answer go on while its page is still there.
        for (QDialog *open : m_page ? m_page->findChildren<QDialog *>() : QList<QDialog *>{})
            open->reject();
        // The separate window and the view go before the harness, because their pages hold
        // references to the services and stores that tearDown() takes away.
        m_window.reset();
        m_view.reset();
        m_server.releaseHeldReplies();
        m_server.clearReplies();
        m_harness.tearDown(300);
    }

    // Each row sets the shell, the two roles the account holds and the two maintenance flags, then
    // lists what the three cards must show and do. The lists are read by position in roleTable():
    // 0 is the look, 1 the subtitle, 2 the effect of a tap.
    void roleTable_data()
    {
        QTest::addColumn<QString>("shell");
        QTest::addColumn<bool>("hasStore");
        QTest::addColumn<bool>("hasRider");
        QTest::addColumn<bool>("sellerMaintenance");
        QTest::addColumn<bool>("deliveryMaintenance");
        // Per card: look, subtitle, what a tap does ("none", "switch" or the route it opens).
        QTest::addColumn<QStringList>("buyer");
        QTest::addColumn<QStringList>("seller");
        QTest::addColumn<QStringList>("delivery");
        const QStringList currentBuyer{u"selected"_qs, profileRoleSwitchingL().currentRole(), u"none"_qs};
        const QStringList buyerSwitch{u"plain"_qs, profileRoleSwitchingL().browseProducts(), u"switch"_qs};
        const QStringList sellerApply{u"plain"_qs, profileRoleSwitchingL().needCreateStore(),
                                      u"SellerApplicationRoute"_qs};
        const QStringList riderApply{u"plain"_qs, profileRoleSwitchingL().needRegisterDelivery(),
                                     u"DeliveryRegisterRoute"_qs};
        // The seller's and the rider's card share this expectation while their role is closed for
        // maintenance.
        const QStringList closed{u"disabled"_qs, profileRoleSwitchingL().maintenanceStatus(), u"none"_qs};
        QTest::newRow("buyer without roles")
            << u"BUYER"_qs << false << false << false << false << currentBuyer << sellerApply << riderApply;
        QTest::newRow("buyer with both") << u"BUYER"_qs << true << true << false << false << currentBuyer
                                         << QStringList{u"plain"_qs, profileRoleSwitchingL().startSelling(),
                                                        u"switch"_qs}
                                         << QStringList{u"plain"_qs, profileRoleSwitchingL().startDelivery(),
                                                        u"switch"_qs};
        // For a buyer, seller maintenance closes the card when there is a store. In the next row
        // there is no store and the card still leads to the application.
        QTest::newRow("store in seller maintenance")
            << u"BUYER"_qs << true << false << true << false << currentBuyer << closed << riderApply;
        QTest::newRow("no store in seller maintenance")
            << u"BUYER"_qs << false << false << true << false << currentBuyer << sellerApply << riderApply;
        // The rider's card differs from the seller's: delivery maintenance closes it even for an
        // account that is no rider, as this row and the next show together.
        QTest::newRow("rider maintenance, no rider")
            << u"BUYER"_qs << false << false << false << true << currentBuyer << sellerApply << closed;
        QTest::newRow("rider maintenance, rider")
            << u"BUYER"_qs << true << true << false << true << currentBuyer
            << QStringList{u"plain"_qs, profileRoleSwitchingL().startSelling(), u"switch"_qs} << closed;
        QTest::newRow("seller shell") << u"SELLER"_qs << true << false << false << false << buyerSwitch
                                      << QStringList{u"selected"_qs, profileRoleSwitchingL().currentRole(), u"none"_qs}
                                      << riderApply;
        // In its own shell the seller's card takes the disabled look under maintenance but keeps
        // the "current role" subtitle, so look and subtitle are decided separately.
        QTest::newRow("seller shell in maintenance")
            << u"SELLER"_qs << true << false << true << false << buyerSwitch
            << QStringList{u"disabled"_qs, profileRoleSwitchingL().currentRole(), u"none"_qs} << riderApply;
        QTest::newRow("rider shell") << u"DELIVERYER"_qs << false << true << false << false << buyerSwitch
                                     << sellerApply
                                     << QStringList{u"selected"_qs, profileRoleSwitchingL().currentRole(), u"none"_qs};
    }

    void roleTable()
    {
        QFETCH(QString, shell);
        QFETCH(bool, hasStore);
        QFETCH(bool, hasRider);
        QFETCH(bool, sellerMaintenance);
        QFETCH(bool, deliveryMaintenance);
        QFETCH(QStringList, buyer);
        QFETCH(QStringList, seller);
        QFETCH(QStringList, delivery);
        // The names "Shop" and "Jay" carry no meaning of their own. What counts is whether they
        // are there, since that gives the account its store or its rider role.
        QVERIFY(start(account(hasStore ? std::optional<QString>(u"Shop"_qs) : std::nullopt,
                              hasRider ? std::optional<QString>(u"Jay"_qs) : std::nullopt, sellerMaintenance,
                              deliveryMaintenance)));
        QVERIFY(openProfile(homeOf(shell)));
        const QList<std::pair<const char *, QStringList>> expected{
            {"buyerRoleCard", buyer}, {"sellerRoleCard", seller}, {"deliveryRoleCard", delivery}};
        // The three cards are tapped one after another on the same page, so each branch below must
        // put the router and the dialog back to where they were.
        for (const auto &[name, want] : expected) {
            RoleCard *roleCard = card(name);
            QVERIFY2(roleCard, name);
            QCOMPARE(lookText(roleCard->look()), want[0]);
            // The mark follows from the look: selected gives the check, disabled gives the cancel
            // sign, and plain has none.
            QCOMPARE(roleCard->markIcon(), want[0] == u"selected"_qs   ? u"check_circle"_qs
                                           : want[0] == u"disabled"_qs ? u"cancel"_qs
                                                                       : QString());
            QCOMPARE(roleCard->subtitle(), want[1]);
            QCOMPARE(roleCard->accessibleName(), roleCard->title());
            QCOMPARE(roleCard->accessibleDescription(), want[1]);
            // A card that does nothing when tapped must also be disabled for the keyboard and for
            // assistive tools, so the expected state is derived from the tap column.
            QCOMPARE(roleCard->isEnabled(), want[2] != u"none"_qs);
            // The card before may have navigated, and a second navigation too soon after it would
            // be dropped.
            QVERIFY(settle());
            const QStringList stackBefore = router().stackNames();
            QTest::mouseClick(roleCard, Qt::LeftButton);
            if (want[2] == u"none"_qs) {
                // That nothing happens cannot be waited for, so the loop gets 50 ms in which a
                // dialog or a route could have appeared.
                QTest::qWait(50);
                QVERIFY(!dialog("switchRoleDialog"));
                QCOMPARE(router().stackNames(), stackBefore);
            } else if (want[2] == u"switch"_qs) {
                // The dialog proves that the tap asks for a switch. Cancelling it keeps the role
                // as it is for the next card.
                QVERIFY(answer("switchRoleDialog", "cancelButton"));
                QTRY_VERIFY(!m_page->isSwitchingRole());
            } else {
                QTRY_COMPARE(router().currentRouteName(), want[2]);
                // The pushed page is taken off again, so the next card starts from the same stack.
                QVERIFY(router().pop());
                QTRY_COMPARE(router().stackNames(), stackBefore);
            }
        }
    }

    // The shells reach the profile tab through the interface the profile area registers; each gets the page
    // in its own role, with its settings actions.
    void theRegisteredTabTakesTheShellRole_data()
    {
        QTest::addColumn<QString>("shell");
        QTest::addColumn<QString>("selectedCard");
        QTest::newRow("buyer") << u"BUYER"_qs << u"buyerRoleCard"_qs;
        QTest::newRow("seller") << u"SELLER"_qs << u"sellerRoleCard"_qs;
        QTest::newRow("rider") << u"DELIVERYER"_qs << u"deliveryRoleCard"_qs;
    }

    void theRegisteredTabTakesTheShellRole()
    {
        QFETCH(QString, shell);
        QFETCH(QString, selectedCard);
        QVERIFY(start(account(u"Shop"_qs, u"Jay"_qs)));
        m_window = std::make_unique<QWidget>();
        m_window->resize(420, 1400);
        auto *layout = new QVBoxLayout(m_window.get());
        // The page comes through the registered interface alone, without the services
        // openProfile() passes, so a registration that hands over the wrong role or leaves out the
        // settings actions is noticed.
        QWidget *tab = locator().get<IProfileTabPage>().createTabPage(homeOf(shell), router(), m_window.get());
        m_page = qobject_cast<ProfilePage *>(tab);
        QVERIFY(m_page);
        QCOMPARE(m_page->parentWidget(), m_window.get());
        // The role is checked directly after creation, before a profile has loaded, so it must
        // come from the shell and not from the account, which holds both roles here.
        QCOMPARE(m_page->effectiveRole(), homeOf(shell));
        QVERIFY(m_page->findChild<ProfileSettingsActions *>());
        layout->addWidget(m_page);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // This path does not wait for the profile as openProfile() does, so the card is polled
        // until the page has built it.
        QTRY_VERIFY(card(selectedCard.toLatin1().constData()));
        QTRY_COMPARE(lookText(card(selectedCard.toLatin1().constData())->look()), u"selected"_qs);
    }

    // The stack column shows the rule: an account that still has the role goes to that role's
    // home, which replaces the stack, while one that has lost it gets the application or
    // registration page on top of the buyer's home.
    void switchRoutesByTheRefreshedAccount_data()
    {
        QTest::addColumn<QString>("shell");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("refreshed");
        QTest::addColumn<QStringList>("stack");
        QTest::newRow("seller with a store")
            << u"BUYER"_qs << u"seller"_qs << account(u"Shop"_qs, std::nullopt) << QStringList{u"SellerHomeRoute"_qs};
        // A store name that is present but empty counts as no store: the switch ends at the
        // application page, not at the seller's home.
        QTest::newRow("store name emptied") << u"BUYER"_qs << u"seller"_qs << account(u""_qs, std::nullopt)
                                            << QStringList{u"UserHomeRoute"_qs, u"SellerApplicationRoute"_qs};
        QTest::newRow("rider") << u"BUYER"_qs << u"delivery"_qs << account(std::nullopt, u"Jay"_qs)
                               << QStringList{u"DeliveryRoute"_qs};
        QTest::newRow("rider name gone") << u"BUYER"_qs << u"delivery"_qs << account(std::nullopt, std::nullopt)
                                         << QStringList{u"UserHomeRoute"_qs, u"DeliveryRegisterRoute"_qs};
        QTest::newRow("buyer") << u"SELLER"_qs << u"user"_qs << account(u"Shop"_qs, u"Jay"_qs)
                               << QStringList{u"UserHomeRoute"_qs};
    }

    void switchRoutesByTheRefreshedAccount()
    {
        QFETCH(QString, shell);
        QFETCH(QString, target);
        QFETCH(QByteArray, refreshed);
        QFETCH(QStringList, stack);
        // The page loads an account with both roles, so its cards offer a switch in every row,
        // whatever the refreshed record says later.
        QVERIFY(start(account(u"Shop"_qs, u"Jay"_qs)));
        QVERIFY(openProfile(homeOf(shell)));
        QVERIFY(settle());
        // The record changes after the page has loaded it. From here on the loaded copy and the
        // server disagree, and the resulting stack shows which of them the switch followed.
        m_server.onJson("GET", "/auth/me", refreshed);
        const qsizetype readsBefore = profileReads();
        const QPointer<QWidget> shownBefore = m_view->currentPage();
        RoleCard *roleCard = card(target == u"user"_qs     ? "buyerRoleCard"
                                  : target == u"seller"_qs ? "sellerRoleCard"
                                                           : "deliveryRoleCard");
        QTest::mouseClick(roleCard, Qt::LeftButton);
        // The switch counts as running while its dialog is still asking, and the cards are
        // disabled for that time so that a second switch cannot be started.
        QTRY_VERIFY(m_page->isSwitchingRole());
        QVERIFY(!card("buyerRoleCard")->isEnabled() && !card("sellerRoleCard")->isEnabled());
        QVERIFY(dialog("switchRoleDialog")->findChild<QLabel *>(u"switchRoleQuestion"_qs)->text()
                == profileRoleSwitchingL().confirmSwitchRole(ProfilePage::getRoleDisplayName(target)));
        // The dialog is matched by name and confirmed, after which the refresh, the stored role
        // and the route change follow.
        QVERIFY(answer("switchRoleDialog", "confirmButton"));
        QTRY_VERIFY(m_view->currentPage() != shownBefore);
        QCOMPARE(router().stackNames(), stack);
        // The chosen role is stored even when the account turns out not to have it. In the "store
        // name emptied" row the store holds "seller" while the router shows the application page.
        QCOMPARE(store().getString(u"role"_qs), std::optional<QString>(target));
        QVERIFY(profileReads() > readsBefore); // forced past the five-minute copy
        // The page sits in its own window here, so it can outlive the route change. The flags and
        // the toast are looked at if it does.
        if (m_page) {
            QVERIFY(!m_page->isSwitchingRole() && !m_page->isLoading());
            QCOMPARE(toastText(), profileRoleSwitchingL().roleSwitchSuccess());
        }
    }

    // A switch that leaves the page leaves it as the switch showed it: its role cards are not built again on the
    // way out. One that opens a page over it (a seller's application) shows them settled when it is back.
    void theCardsAreSettledOnlyWhereThePageStays_data()
    {
        QTest::addColumn<QByteArray>("refreshed");
        QTest::addColumn<bool>("stays");
        QTest::newRow("to the seller's home") << account(u"Shop"_qs, std::nullopt) << false;
        QTest::newRow("to the seller's application") << account(u""_qs, std::nullopt) << true;
    }
    void theCardsAreSettledOnlyWhereThePageStays()
    {
        QFETCH(QByteArray, refreshed);
        QFETCH(bool, stays);
        QVERIFY(start(account(u"Shop"_qs, u"Jay"_qs)));
        QVERIFY(openProfile(ProfileRoleSwitchingHome::BUYER));
        QVERIFY(settle());
        m_server.onJson("GET", "/auth/me", refreshed);
        // A second guarded pointer for the observer and the checks below, so they follow this page
        // and do not depend on m_page.
        const QPointer<ProfilePage> page = m_page;
        // What the cards show at the moment the route changes.
        std::optional<bool> enabledWhenLeft;
        // The observer records the first change of the stack and ignores later ones, because the
        // optional is filled by then. It captures locals by reference and is therefore
        // disconnected before the test goes on.
        const QMetaObject::Connection watch = connect(&router(), &AppRouter::stackChanged, this, [&] {
            if (!enabledWhenLeft && page)
                enabledWhenLeft = page->findChild<RoleCard *>(u"sellerRoleCard"_qs)->isEnabled();
        });
        QTest::mouseClick(card("sellerRoleCard"), Qt::LeftButton);
        QVERIFY(answer("switchRoleDialog", "confirmButton"));
        QTRY_VERIFY(enabledWhenLeft.has_value());
        disconnect(watch);
        // In both rows the card is still disabled when the route changes. Settling the cards
        // before that moment would make the page build them again just as it leaves.
        QVERIFY(!*enabledWhenLeft);
        // Accepts either end: the page is gone, or it is still there and the switch has finished.
        QTRY_VERIFY(!page || !page->isSwitchingRole());
        if (!stays)
            return;
        QVERIFY(page && !page->isLoading());
        // Takes the application page away again. With the page back in use, its seller card must
        // be ready for another try.
        QVERIFY(router().pop());
        QTRY_VERIFY(page->isVisible());
        QVERIFY(card("sellerRoleCard")->isEnabled());
    }

    // Switching to the seller's workspace and back shows the same shells with the same tab pages, nothing built
    // again; each comes back on the tab its route names, as a new one would.
    void theShellsSurviveSwitchingBackAndForth()
    {
        // The account has a store, so the switch leads to the seller's home and not to the
        // application page.
        QVERIFY(start(account(u"Shop"_qs, std::nullopt)));
        const QPointer<QWidget> buyer = m_view->currentPage();
        QVERIFY(qobject_cast<porlu::features::home::UserHomePage *>(buyer));
        const QPointer<QWidget> seller = switchShellTo(u"seller"_qs, u"SellerHomeRoute"_qs);
        QVERIFY(qobject_cast<porlu::features::seller::SellerHomePage *>(seller));
        // The shell left behind still exists but is hidden, and the view hands it out under the
        // name of its route.
        QVERIFY(buyer && !buyer->isVisible());
        QCOMPARE(m_view->keptPage(UserHomeRoute::name.toString()), buyer.data());
        // The tab page is remembered as well as the shell, since a kept shell could still have
        // built its tabs anew.
        const QPointer<ProfilePage> buyerProfile = buyer->findChild<ProfilePage *>();
        QVERIFY(buyerProfile);

        // Compares addresses: switchShellTo() returns the page in view, and it has to be the shell
        // from the beginning of the test.
        QCOMPARE(switchShellTo(u"user"_qs, u"UserHomeRoute"_qs), buyer.data());
        QVERIFY(seller && !seller->isVisible());
        QCOMPARE(m_view->keptPage(SellerHomeRoute::name.toString()), seller.data());
        QCOMPARE(buyer->findChild<ProfilePage *>(), buyerProfile.data());
        auto *buyerScaffold = buyer->findChild<BaseScaffold *>();
        // The buyer left from the profile tab, yet the shell comes back on the product tab,
        // because the route of the switch names that one. QTRY is needed as the tab may change
        // some turns after the shell is shown.
        QTRY_COMPARE(buyerScaffold->selectedIndex(),
                     porlu::features::home::UserHomePage::indexForTab(UnifiedTabType::product));

        // The second trip to the seller's side, which shows that the seller's shell is kept just
        // as the buyer's is.
        QCOMPARE(switchShellTo(u"seller"_qs, u"SellerHomeRoute"_qs), seller.data());
        QCOMPARE(seller->findChild<BaseScaffold *>()->selectedIndex(),
                 porlu::features::seller::SellerHomePage::indexForTab(UnifiedTabType::sellerHome));
        QCOMPARE(m_view->keptPage(UserHomeRoute::name.toString()), buyer.data());
    }

    // The kept shells belong to the account: after a sign-out they are gone, and the next account sees nothing of
    // the first one's, in either role.
    void theNextAccountSeesNothingOfTheKeptShells()
    {
        // The store name and the user name are words that the second account does not share, so
        // that the search at the end can look for "alice" and "Attic" anywhere in the view.
        QVERIFY(start(account(u"Alice's Attic"_qs, std::nullopt, false, false, 42, u"alice"_qs)));
        const QPointer<QWidget> buyer = m_view->currentPage();
        const QPointer<QWidget> seller = switchShellTo(u"seller"_qs, u"SellerHomeRoute"_qs);
        QVERIFY(seller);
        QVERIFY(buyer);
        // The seller's profile loads its store's rating too before it shows.
        QTRY_VERIFY(viewTexts().contains(u"alice"_qs));
        QVERIFY(openShellProfile());
        // The sign-out section may come later than the page itself, so the button is waited for
        // before it is clicked.
        QTRY_VERIFY(m_page->findChild<QPushButton *>(u"logoutButton"_qs));
        QTest::mouseClick(m_page->findChild<QPushButton *>(u"logoutButton"_qs), Qt::LeftButton);
        QVERIFY(answer("logoutDialog", "confirmButton"));
        QTRY_COMPARE(router().stackNames(), QStringList{u"LoginRoute"_qs});
        // The view gives up the kept shells with the sign-out, and the deletion itself is waited
        // for separately below, because it can take further turns.
        QVERIFY(!m_view->keptPage(UserHomeRoute::name.toString()));
        QVERIFY(!m_view->keptPage(SellerHomeRoute::name.toString()));
        QTRY_VERIFY(!buyer && !seller);

        // The server speaks for the second account before its token and id are stored, so no load
        // made for user 43 can receive the first account's record.
        m_server.onJson("GET", "/auth/me", account(u"Bob's Barn"_qs, std::nullopt, false, false, 43, u"bob"_qs));
        QVERIFY(runTask(locator().get<UserPreferences>().setToken(porlu::test::makeJwt(43))).ok());
        QVERIFY(runTask(locator().get<UserPreferences>().setUserId(43)).ok());
        QVERIFY(settle());
        QVERIFY(runTask(router().replaceAll({UserHomeRoute(UnifiedTabType::profile)})).ok());
        QTRY_VERIFY((m_page = homeProfile()));
        QTRY_COMPARE(shownUsername(), u"bob"_qs);
        // The seller's role is visited too, since a shell kept for that role would not show up on
        // the buyer's side.
        QVERIFY(switchShellTo(u"seller"_qs, u"SellerHomeRoute"_qs));
        // The second account's name has to be on show before the search. On a page that is still
        // empty, the checks below would pass without having looked at anything.
        QTRY_VERIFY(viewTexts().contains(u"bob"_qs));
        for (const QString &text : viewTexts()) {
            QVERIFY2(!text.contains(u"alice"_qs, Qt::CaseInsensitive), qPrintable(text));
            QVERIFY2(!text.contains(u"Attic"_qs), qPrintable(text));
        }
    }

    // A sign-out takes the last account's shell down a part a turn, its built tabs before its frame, and builds the
    // sign-in page only once the shell is gone.
    void theSignInPageWaitsForTheLastShell()
    {
        QVERIFY(start(account(u"Shop"_qs, std::nullopt)));
        const QPointer<QWidget> buyer = m_view->currentPage();
        QVERIFY(buyer);
        QVERIFY(openShellProfile());
        // Filled by the observers below in the order in which things happen.
        QStringList order;
        // Serves as the context of the connections. It is declared after the list it writes to, so
        // it is destroyed first and the connections end before the list does.
        QObject watch;
        connect(m_page, &QObject::destroyed, &watch, [&order] { order << u"profile tab"_qs; });
        connect(buyer, &QObject::destroyed, &watch, [&order] { order << u"shell"_qs; });
        // The view may show other pages too, so the sign-in page is picked out by its object name.
        connect(m_view.get(), &RouterView::pageShown, &watch, [&order](QWidget *page) {
            if (page->objectName() == u"testLoginPage"_qs)
                order << u"sign-in page"_qs;
        });
        QTRY_VERIFY(m_page->findChild<QPushButton *>(u"logoutButton"_qs));
        QTest::mouseClick(m_page->findChild<QPushButton *>(u"logoutButton"_qs), Qt::LeftButton);
        QVERIFY(answer("logoutDialog", "confirmButton"));
        // Compares the whole list, which fixes the order and also rules out an entry that comes
        // twice.
        QTRY_COMPARE(order, (QStringList{u"profile tab"_qs, u"shell"_qs, u"sign-in page"_qs}));
        QVERIFY(m_view->currentPage() && m_view->currentPage()->isVisible());
        QCOMPARE(router().stackNames(), QStringList{u"LoginRoute"_qs});
    }

    void cancellingChangesNothing()
    {
        QVERIFY(start(account(u"Shop"_qs, std::nullopt)));
        QVERIFY(openProfile(ProfileRoleSwitchingHome::BUYER));
        // Gives the role a known value, so that an unwanted write of "seller" would be seen.
        QVERIFY(runTask(store().setString(u"role"_qs, u"user"_qs)).ok());
        // A copy of the loaded profile, taken before the dialog. The comparison at the end needs
        // the old value even if the provider had since replaced its own.
        const std::optional<ProfileData> before = locator().get<ProfileDataProvider>().value();
        QVERIFY(before);
        // The requests of the sign-in and of the page are dropped from the log, so whatever is in
        // it later was caused by the cancelled switch.
        m_server.clearRequests();
        QTest::mouseClick(card("sellerRoleCard"), Qt::LeftButton);
        QVERIFY(answer("switchRoleDialog", "cancelButton"));
        QTRY_VERIFY(!m_page->isSwitchingRole());
        // An empty log is worth something just when requests already on their way have had time to
        // arrive, and the barrier provides for that.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(store().getString(u"role"_qs), std::optional<QString>(u"user"_qs));
        QVERIFY(locator().get<ProfileDataProvider>().value());
        QCOMPARE(locator().get<ProfileDataProvider>().value()->username, before->username);
        QCOMPARE(locator().get<ProfileDataProvider>().status(), ProfileDataProvider::Status::Data);
        QVERIFY(m_server.requests().isEmpty());
        QCOMPARE(router().stackNames(), QStringList{u"UserHomeRoute"_qs});
        QVERIFY(card("sellerRoleCard")->isEnabled());
    }

    // A switch that starts and is cancelled updates the same section and cards in place: nothing is rebuilt,
    // and the cards keep their sizes, in the row and in the scroller.
    void theRoleCardsStayThroughAStateChange_data()
    {
        // The two widths lie on either side of the limit for the row layout: 420 gives the
        // scroller and 900 gives the row.
        QTest::addColumn<int>("width");
        QTest::newRow("scroller") << 420;
        QTest::newRow("row") << 900;
    }
    void theRoleCardsStayThroughAStateChange()
    {
        QFETCH(int, width);
        QVERIFY(start(account(u"Shop"_qs, std::nullopt)));
        QVERIFY(openProfile(ProfileRoleSwitchingHome::BUYER, width));
        QVERIFY(runTask(store().setString(u"role"_qs, u"user"_qs)).ok());
        QVERIFY(settle());
        // The page lays itself out over several passes (its scroll bar comes with the content): the geometry
        // compared below is read once that is over.
        QTest::qWait(RouteGuard::kMinIntervalMs + 50);
        // Guarded, so a section that has been deleted and replaced reads as null and not as a
        // stale address.
        const QPointer<ProfileRoleSwitchSection> section = m_page->findChild<ProfileRoleSwitchSection *>();
        QVERIFY(section);
        QCOMPARE(section->isRow(), width >= ProfileRoleSwitchSection::kRowFromWidth);
        // Two views of the same cards are kept. The list of raw pointers shows that the section
        // still returns the same objects in the same order, and the guarded ones show that none
        // was deleted, which an address alone cannot tell if it is used again.
        const QList<RoleCard *> cards = section->cards();
        QList<QPointer<RoleCard>> alive;
        QList<QRect> geometries;
        for (RoleCard *each : cards) {
            alive << QPointer<RoleCard>(each);
            geometries << each->geometry();
        }
        // Read together with the cards' positions, before the tap, for the comparison after the
        // cancelled switch.
        const QRect sectionGeometry = section->geometry();
        // Checked twice, once while the dialog is open and once after it is cancelled. It fails
        // when a card is gone, when a second section exists or when the section lists other cards.
        const auto stayed = [&] {
            for (const QPointer<RoleCard> &each : std::as_const(alive)) {
                if (!each)
                    return false;
            }
            return section && m_page->findChildren<ProfileRoleSwitchSection *>().size() == 1
                   && m_page->findChild<ProfileRoleSwitchSection *>() == section.data() && section->cards() == cards;
        };

        QTest::mouseClick(card("sellerRoleCard"), Qt::LeftButton);
        QTRY_VERIFY(m_page->isSwitchingRole());
        // Lets pending layout and deletions run, so a rebuild that was merely put off would be
        // noticed.
        QCoreApplication::processEvents();
        QVERIFY(stayed());
        QVERIFY(!card("buyerRoleCard")->isEnabled() && !card("sellerRoleCard")->isEnabled());
        QVERIFY(section->isVisible());
        QVERIFY(answer("switchRoleDialog", "cancelButton"));
        QTRY_VERIFY(!m_page->isSwitchingRole());
        QCoreApplication::processEvents();
        QVERIFY(stayed());
        QVERIFY(card("sellerRoleCard")->isEnabled());
        QCOMPARE(card("buyerRoleCard")->look(), RoleCard::Look::selected);
        // The positions are compared once the switch is over, when the cards have their first look
        // again.
        QCOMPARE(section->geometry(), sectionGeometry);
        for (qsizetype i = 0; i < cards.size(); ++i)
            QCOMPARE(cards[i]->geometry(), geometries[i]);
        // Saving a picture does not create its folder, so the folder is made first. The width in
        // the name keeps the two rows from overwriting each other's picture.
        QDir().mkpath(porlu::test::outputPath(QStringLiteral("renders")));
        QVERIFY(section->grab().save(
            porlu::test::outputPath(QStringLiteral("renders/profile_role_cards_after_cancel_%1.png")).arg(width)));
    }

    // The tapped card is disabled while its dialog asks: the page behind stays where the user left it rather than
    // scrolling to whatever control the focus moved on to.
    void theSwitchDialogLeavesThePageWhereItWas()
    {
        QVERIFY(start(account(u"Shop"_qs, std::nullopt)));
        QVERIFY(openProfile(ProfileRoleSwitchingHome::BUYER, 900));
        QVERIFY(runTask(store().setString(u"role"_qs, u"user"_qs)).ok());
        QVERIFY(settle());
        // A window of 560 is too low for the page and makes it scrollable, unlike the 1400 that
        // openProfile() gives it.
        m_window->resize(900, 560);
        auto *scroll = m_page->findChild<QScrollArea *>(u"profileScrollView"_qs);
        QVERIFY(scroll);
        // The page needs well over 300 pixels of scroll range, so that a jump towards another
        // control would have room to show in the bar's value.
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 300);
        RoleCard *seller = card("sellerRoleCard");
        QVERIFY(seller);
        // The cards at the top of the view, the rest of the page below it.
        const int cardsAt = seller->mapTo(scroll->widget(), QPoint(0, 0)).y();
        // Puts the cards 20 pixels below the top edge. With a card at 130 the bar is set to 110,
        // and with a card at 10 the result of -10 is raised to 0.
        scroll->verticalScrollBar()->setValue(qMax(0, cardsAt - 20));
        QCoreApplication::processEvents();
        // Read back from the bar and not taken from the calculation, as the bar limits the value
        // to its own range.
        const int before = scroll->verticalScrollBar()->value();
        QTest::mouseClick(seller, Qt::LeftButton);
        QTRY_VERIFY(m_page->isSwitchingRole());
        QTRY_VERIFY(dialog("switchRoleDialog"));
        QCoreApplication::processEvents();
        // Compared while the dialog is open, when the tapped card is disabled and the focus has
        // moved, and again after the dialog is closed, when the focus may return.
        QCOMPARE(scroll->verticalScrollBar()->value(), before);
        QVERIFY(answer("switchRoleDialog", "cancelButton"));
        QTRY_VERIFY(!m_page->isSwitchingRole());
        QCOMPARE(scroll->verticalScrollBar()->value(), before);
    }

    void theCurrentRoleIsInert()
    {
        QVERIFY(start(account(u"Shop"_qs, std::nullopt)));
        QVERIFY(openProfile(ProfileRoleSwitchingHome::SELLER));
        QVERIFY(!card("sellerRoleCard")->isEnabled());
        // The card is both disabled and without an action, so enabling it by mistake would still
        // not start a switch.
        QVERIFY(!card("sellerRoleCard")->hasTapAction());
        // Asked anyway, the switch only says so.
        startDetached(m_page->switchRole(u"seller"_qs), u"test switch"_qs);
        // The message shows that the call was turned down before the question, which is why no
        // dialog is open and no switch is marked as running.
        QTRY_COMPARE(toastText(), profileRoleSwitchingL().alreadyInRole(profileRoleSwitchingL().seller()));
        QVERIFY(!dialog("switchRoleDialog"));
        QVERIFY(!m_page->isSwitchingRole());
    }

    // When the refresh fails, the profile loaded earlier decides. With a store or a rider name in
    // it the switch reaches that home, and with nothing loaded it ends at the application or
    // registration page.
    void aFailedRefreshRoutesByTheLoadedProfile_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("stack");
        QTest::newRow("store loaded") << true << u"seller"_qs << QStringList{u"SellerHomeRoute"_qs};
        QTest::newRow("rider loaded") << true << u"delivery"_qs << QStringList{u"DeliveryRoute"_qs};
        QTest::newRow("nothing loaded, seller")
            << false << u"seller"_qs << QStringList{u"UserHomeRoute"_qs, u"SellerApplicationRoute"_qs};
        QTest::newRow("nothing loaded, rider")
            << false << u"delivery"_qs << QStringList{u"UserHomeRoute"_qs, u"DeliveryRegisterRoute"_qs};
    }

    void aFailedRefreshRoutesByTheLoadedProfile()
    {
        QFETCH(bool, loaded);
        QFETCH(QString, target);
        QFETCH(QStringList, stack);
        QVERIFY(start(account(u"Shop"_qs, u"Jay"_qs)));
        // For the rows without a profile the server fails before the page opens, so its first load
        // already gets nothing.
        if (!loaded)
            m_server.onJson("GET", "/auth/me", R"({"message":"boom"})", 500);
        QVERIFY(openProfile(ProfileRoleSwitchingHome::BUYER));
        // Makes sure of the starting point: a row that claims nothing was loaded must not have
        // picked up the account along the way.
        QCOMPARE(locator().get<ProfileDataProvider>().value()
                     && locator().get<ProfileDataProvider>().value()->userInfoJson,
                 loaded);
        // From here on every read fails in all rows, so the refresh made by the switch cannot
        // supply an account.
        m_server.onJson("GET", "/auth/me", R"({"message":"boom"})", 500);
        QVERIFY(settle());
        // Called directly and not by a tap, because the card of a role that the account lacks
        // opens its application instead of asking for a switch.
        startDetached(m_page->switchRole(target), u"test switch"_qs);
        QVERIFY(answer("switchRoleDialog", "confirmButton"));
        QTRY_COMPARE(router().stackNames(), stack);
        // The role is stored here too, so a failed refresh does not stop the switch halfway.
        QCOMPARE(store().getString(u"role"_qs), std::optional<QString>(target));
    }

    void aFailingSwitchClearsBothFlags()
    {
        QVERIFY(start(account(u"Shop"_qs, std::nullopt)));
        QVERIFY(openProfile(ProfileRoleSwitchingHome::BUYER));
        // Writing the key "role" throws and other keys are left alone, which places the failure
        // after the confirmation and inside the switch.
        m_harness.store->setWriteOutcome(MemoryKeyValueStore::WriteOutcome::Throws, u"role"_qs);
        QTest::mouseClick(card("sellerRoleCard"), Qt::LeftButton);
        QVERIFY(answer("switchRoleDialog", "confirmButton"));
        QTRY_COMPARE(toastText(), profileRoleSwitchingL().roleSwitchFailed());
        // Both flags have to be down again after the error. With either one left set the page
        // would stay busy and its cards could not be tapped.
        QVERIFY(!m_page->isSwitchingRole());
        QVERIFY(!m_page->isLoading());
        QVERIFY(card("sellerRoleCard")->isEnabled());
        // The role could not be stored, so the router must not have moved on to the seller's home.
        QCOMPARE(router().stackNames(), QStringList{u"UserHomeRoute"_qs});
    }

    // Pairs of available width and card width. The cards get wider from 300 to 500, while 500 and
    // 519 share 188. The last row is one pixel short of the width at which the test expects the
    // row layout.
    void cardWidths_data()
    {
        QTest::addColumn<int>("available");
        QTest::addColumn<int>("cardWidth");
        QTest::newRow("300") << 300 << 156;
        QTest::newRow("400") << 400 << 168;
        QTest::newRow("500") << 500 << 188;
        QTest::newRow("519") << 519 << 188;
    }

    void cardWidths()
    {
        QFETCH(int, available);
        QFETCH(int, cardWidth);
        // The formula is checked by itself first, then again below on cards that have really been
        // laid out.
        QCOMPARE(ProfileRoleSwitchSection::scrollerCardWidth(available), cardWidth);
        // The section gets its contents from functions, so it can be run here without a server, an
        // account or a page.
        ProfileRoleSwitchInputs in;
        in.getRoleState = [](const QString &role) { return RoleState{true, false, role == u"user"_qs}; };
        in.getRoleSubtitle = [](const QString &) { return u"x"_qs; };
        // Lives on the stack without a parent and is gone at the end of the row, together with its
        // cards.
        ProfileRoleSwitchSection section(in);
        section.resize(available, 200);
        section.show();
        QVERIFY(QTest::qWaitForWindowExposed(&section));
        QVERIFY(!section.isRow());
        auto *scroller = section.findChild<QScrollArea *>(u"roleCardsHorizontalScroller"_qs);
        QVERIFY(scroller && scroller->isVisible());
        for (RoleCard *roleCard : section.cards()) {
            QCOMPARE(roleCard->width(), cardWidth);
            // In the scroller layout the cards are children of the scrolled content, so they move
            // with it.
            QCOMPARE(roleCard->parentWidget(), scroller->widget());
        }
        // QRect::right() is the last pixel inside the rectangle, hence the extra 1. A card of 156
        // at x 0 ends at 155, and with the next one at 168 the gap is 168 - 155 - 1 = 12.
        QCOMPARE(section.cards()[1]->x() - section.cards()[0]->geometry().right() - 1, 12);

        // One pixel more than the last data row. The same section has to change its layout when it
        // is resized, not just when it is created.
        section.resize(520, 200);
        QTRY_VERIFY(section.isRow());
        QVERIFY(!scroller->isVisible());
        QTRY_COMPARE(section.cards()[0]->width(), section.cards()[2]->width());
        // From the left edge of the first card to the right edge of the third, with 1 added
        // because right() names the last pixel inside. From x 0 to 519 that is 520, so the row
        // fills the section and leaves no rest.
        const int total = section.cards()[2]->geometry().right() + 1 - section.cards()[0]->x();
        QCOMPARE(total, 520);
        QCOMPARE(section.cards()[0]->y(), section.cards()[1]->y());
    }

    // The ids and the places they open are matched by position, so an entry added to one list
    // needs its partner in the other. A "?" in a place separates the path from the query values
    // that must be set.
    void contextPanelEntries_data()
    {
        QTest::addColumn<QString>("shell");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("opens");
        QTest::newRow("seller") << u"SELLER"_qs
                                << QStringList{u"sellerStoreContextAction"_qs, u"sellerRatingContextAction"_qs,
                                               u"sellerPublicDemandPoolContextAction"_qs}
                                << QStringList{u"/seller/store-settings"_qs, u"/seller/rating"_qs,
                                               u"/demands?view=open&role=seller"_qs};
        QTest::newRow("rider") << u"DELIVERYER"_qs
                               << QStringList{u"deliveryHistoryContextAction"_qs, u"deliveryRegisterContextAction"_qs}
                               << QStringList{u"/delivery/history-orders"_qs, u"/delivery/register"_qs};
        QTest::newRow("buyer") << u"BUYER"_qs
                               << QStringList{u"buyerFavoritesContextAction"_qs,
                                              u"buyerPublicDemandPoolContextAction"_qs,
                                              u"buyerAddressesContextAction"_qs, u"buyerPromoContextAction"_qs,
                                              u"buyerCreatorSubscriptionsContextAction"_qs}
                               << QStringList{u"/favorites"_qs, u"/demands?view=open&role=buyer"_qs, u"/address"_qs,
                                              u"/promo-code"_qs, u"/creator-subscriptions"_qs};
    }

    void contextPanelEntries()
    {
        QFETCH(QString, shell);
        QFETCH(QStringList, ids);
        QFETCH(QStringList, opens);
        QVERIFY(start(account(u"Shop"_qs, u"Jay"_qs)));
        QVERIFY(openProfile(homeOf(shell)));
        auto *panel = m_page->findChild<ProfileRoleContextPanel *>(u"profileRoleContextPanel"_qs);
        QVERIFY(panel);
        QStringList shown;
        for (SecurityListTile *tile : panel->findChildren<SecurityListTile *>())
            shown << tile->objectName();
        // Comparing the whole list checks which entries there are and in which order the panel
        // holds them, and an entry of another role would make it fail.
        QCOMPARE(shown, ids);
        for (qsizetype i = 0; i < ids.size(); ++i) {
            auto *tile = panel->findChild<SecurityListTile *>(ids[i]);
            // A divider follows each entry but the last: with three entries, numbers 0 and 1 have
            // one and number 2 has none.
            QCOMPARE(tile->hasDivider(), i + 1 < ids.size());
            QVERIFY(settle());
            QTest::mouseClick(tile, Qt::LeftButton);
            // The home route and the page just opened make 2, so the entry was pushed on top and
            // did not replace the home.
            QTRY_COMPARE(router().stack().size(), qsizetype(2));
            const RouteData &top = router().stack().last().data;
            QString opened = top.path;
            QStringList query;
            // The values come as a map, so each is turned into "key=value" text to be compared
            // with the pieces of the expected address.
            for (auto it = top.route.queryParams().cbegin(); it != top.route.queryParams().cend(); ++it)
                query << it.key() + u'=' + it.value().toString();
            // "/demands?view=open&role=seller" gives the path "/demands" and the pairs "view=open"
            // and "role=seller". Each pair has to be present in any order, and further values are
            // allowed. Places without a "?" are compared by path alone.
            if (opens[i].contains(u'?')) {
                QCOMPARE(opened, opens[i].section(u'?', 0, 0));
                const QStringList wanted = opens[i].section(u'?', 1).split(u'&');
                for (const QString &pair : wanted)
                    QVERIFY2(query.contains(pair), qPrintable(query.join(u',')));
            } else {
                QCOMPARE(opened, opens[i]);
            }
            // Back to the home route, so that the next entry is opened from a stack of 1 again.
            QVERIFY(router().pop());
            QTRY_COMPARE(router().stack().size(), qsizetype(1));
        }
    }

    void logoutKeepsOnlyTheSurvivors()
    {
        QVERIFY(start(account(u"Shop"_qs, std::nullopt)));
        // Fills the store with entries that should outlast a sign-out and others that should not.
        // Some go through the preferences and some are written straight under their key.
        auto &preferences = locator().get<UserPreferences>();
        QVERIFY(runTask(preferences.saveEmail(u"alice@example.com"_qs)).ok());
        QVERIFY(runTask(preferences.saveLastUsername(u"alice"_qs)).ok());
        // The two hint flags get opposite values, so the check at the end shows that the values
        // themselves survive and not merely the keys.
        QVERIFY(runTask(store().setBool(u"passkey_quick_login_hint_v1"_qs, false)).ok());
        QVERIFY(runTask(store().setBool(u"passkey_setup_prompt_dismissed_v1"_qs, true)).ok());
        QVERIFY(runTask(store().setString(u"passkey_quick_login_account_v1"_qs, u"alice"_qs)).ok());
        QVERIFY(runTask(store().setString(u"role"_qs, u"seller"_qs)).ok());
        const QStringList favourites{u"{\"id\":7,\"name\":\"Lamp\"}"_qs, u"{\"id\":9}"_qs};
        QVERIFY(runTask(store().setStringList(u"user_favorites"_qs, favourites)).ok());
        QVERIFY(runTask(store().setStringList(u"search_history"_qs, {u"lamp"_qs})).ok());
        // Following the system is switched off first, then dark mode is chosen, so the calculated
        // theme is dark whatever the machine's own setting is.
        QVERIFY(runTask(preferences.setSystemTheme(false)).ok());
        QVERIFY(runTask(preferences.setDarkMode(true)).ok());
        QVERIFY(runTask(store().setString(u"rememberMe"_qs, u"true"_qs)).ok());
        QVERIFY(runTask(preferences.saveDefaultHomePage(u"SELLER"_qs)).ok());
        // This test uses the profile tab inside the home shell, so that the sign-out also has to
        // replace the shell with the sign-in page.
        QVERIFY(runTask(router().replaceAll({UserHomeRoute(UnifiedTabType::profile)})).ok());
        QTRY_VERIFY((m_page = homeProfile()));
        QTRY_VERIFY(m_page->findChild<ProfileLogoutSection *>());

        // Cancelled: nothing happens.
        QTest::mouseClick(m_page->findChild<QPushButton *>(u"logoutButton"_qs), Qt::LeftButton);
        QVERIFY(answer("logoutDialog", "cancelButton"));
        // Lets a request that was already under way arrive before the absence of a sign-out call
        // is checked.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QVERIFY(porlu::test::requestsTo(m_server, "/auth/logout").isEmpty());
        QVERIFY(store().getString(u"role"_qs));
        QVERIFY(m_harness.secure->value(u"password"_qs));

        QVERIFY(settle());
        QTest::mouseClick(m_page->findChild<QPushButton *>(u"logoutButton"_qs), Qt::LeftButton);
        QVERIFY(answer("logoutDialog", "confirmButton"));
        QTRY_COMPARE(router().stackNames(), QStringList{u"LoginRoute"_qs});
        // The dialog was opened twice but confirmed once, so the server must have seen a single
        // call.
        QCOMPARE(porlu::test::requestsTo(m_server, "/auth/logout").size(), 1);
        QTRY_VERIFY(qobject_cast<porlu::features::auth::LoginPage *>(m_view->currentPage()));
        // Sorted, because the comparison below is made against a list in alphabetical order and
        // should not depend on the order of the store.
        QStringList keys = store().keys();
        keys.sort();
        // The complete list of what stays, so a key that is newly kept, or newly lost, fails here.
        // The role, the search history, the theme flags, the remember-me mark, the home page
        // choice and the user id are gone.
        QCOMPARE(keys, (QStringList{u"last_username"_qs, u"passkey_quick_login_account_v1"_qs,
                                    u"passkey_quick_login_hint_v1"_qs, u"passkey_setup_prompt_dismissed_v1"_qs,
                                    u"saved_email"_qs, u"user_favorites"_qs}));
        // Favourites belong to the device; the search history goes with the rest of the preferences.
        QCOMPARE(store().getStringList(u"user_favorites"_qs), std::optional<QStringList>(favourites));
        // The task's result is an optional around an optional. value_or(std::nullopt) flattens it,
        // so a task that failed and an email that was not saved both compare unequal to the
        // expected text.
        QCOMPARE(runTask(preferences.getSavedEmail()).value.value_or(std::nullopt),
                 std::optional<QString>(u"alice@example.com"_qs));
        QCOMPARE(runTask(preferences.getLastUsername()).value.value_or(std::nullopt),
                 std::optional<QString>(u"alice"_qs));
        QCOMPARE(store().getBool(u"passkey_quick_login_hint_v1"_qs), std::optional<bool>(false));
        QCOMPARE(store().getBool(u"passkey_setup_prompt_dismissed_v1"_qs), std::optional<bool>(true));
        QCOMPARE(store().getString(u"passkey_quick_login_account_v1"_qs), std::optional<QString>(u"alice"_qs));
        QVERIFY(protectedStoreIsEmpty());
        // The stored flags are gone, yet the running program keeps its theme until it restarts, as it keeps its
        // language: the sign-in page shows the look the user left.
        QVERIFY(!store().getBool(UserPreferences::kDarkModeKey.toString()));
        QCOMPARE(preferences.themeModeCalculated(), ThemeMode::Dark);
    }

    void logoutWithoutSurvivorsLeavesAnEmptyStore()
    {
        QVERIFY(start(account(std::nullopt, std::nullopt)));
        // One more entry that must go, besides the user id that start() has stored.
        QVERIFY(runTask(store().setString(u"role"_qs, u"user"_qs)).ok());
        QVERIFY(openProfile(ProfileRoleSwitchingHome::BUYER));
        QVERIFY(settle());
        QTest::mouseClick(m_page->findChild<QPushButton *>(u"logoutButton"_qs), Qt::LeftButton);
        QVERIFY(answer("logoutDialog", "confirmButton"));
        QTRY_COMPARE(router().stackNames(), QStringList{u"LoginRoute"_qs});
        // With none of the surviving entries set beforehand, the sign-out must not write any of
        // them itself, not even with an empty value.
        QCOMPARE(store().keys(), QStringList{});
        QVERIFY(protectedStoreIsEmpty());
    }

    void aFailingLogoutSaysSo()
    {
        QVERIFY(start(account(std::nullopt, std::nullopt)));
        QVERIFY(openProfile(ProfileRoleSwitchingHome::BUYER));
        QVERIFY(settle());
        // No key is named, so the refusal holds for every write. It is set after the page has
        // opened, to leave the start untouched.
        m_harness.store->setWriteOutcome(MemoryKeyValueStore::WriteOutcome::Refused);
        QTest::mouseClick(m_page->findChild<QPushButton *>(u"logoutButton"_qs), Qt::LeftButton);
        QVERIFY(answer("logoutDialog", "confirmButton"));
        QTRY_COMPARE(toastText(), profileRoleSwitchingL().logoutFailed());
        // The failed sign-out leaves the user on the home page instead of showing the sign-in page
        // with data still in the store.
        QCOMPARE(router().stackNames(), QStringList{u"UserHomeRoute"_qs});
        m_harness.store->setWriteOutcome(MemoryKeyValueStore::WriteOutcome::Kept);
    }

    // Confirmed, the sign-out keeps the window dimmed until the profile page is gone: the page is not shown undimmed
    // (painted without the scrim) once more on its way out. A failed one shows it again, with the error.
    void aConfirmedSignOutLeavesThePageDimmed_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("signed out") << false;
        QTest::newRow("failed") << true;
    }

    void aConfirmedSignOutLeavesThePageDimmed()
    {
        QFETCH(bool, fails);
        // Installed before the dialog opens, as the scrim has to come with it.
        QVERIFY(ModalBackdrop::install());
        QVERIFY(start(account(u"Shop"_qs, std::nullopt)));
        QVERIFY(openShellProfile());
        QTRY_VERIFY(m_page->findChild<QPushButton *>(u"logoutButton"_qs));
        QVERIFY(settle());
        // Set after the page is open and its button is there, so it is the sign-out that meets the
        // refusal.
        if (fails)
            m_harness.store->setWriteOutcome(MemoryKeyValueStore::WriteOutcome::Refused);
        QTest::mouseClick(m_page->findChild<QPushButton *>(u"logoutButton"_qs), Qt::LeftButton);
        // The dialog is handled by hand and not through answer(), because the scrim has to be
        // checked and the counting started between its opening and the click.
        QDialog *open = nullptr;
        QVERIFY(porlu::test::waitFor([&] { return (open = dialog("logoutDialog")) != nullptr; }));
        QVERIFY(QTest::qWaitForWindowExposed(open));
        QVERIFY(ModalBackdrop::scrimOver(m_view.get()));
        // Lets paints that were already due run before the count starts, so that they are not
        // blamed on the confirmation.
        QTest::qWait(50);
        const QPointer<ProfilePage> page = m_page;
        // Created right before the click, so the count covers the time from the confirmation to
        // the end of the test.
        UndimmedPaints painted(page);
        QTest::mouseClick(open->findChild<QPushButton *>(u"confirmButton"_qs), Qt::LeftButton);
        // The failing row is also the proof that the counter works: once the scrim is gone the
        // page is painted again and the count rises above 0. Without it, the 0 of the other row
        // could come from a filter that sees nothing.
        if (fails) {
            QTRY_COMPARE(toastText(), profileRoleSwitchingL().logoutFailed());
            QVERIFY(!ModalBackdrop::scrimOver(m_view.get()));
            QTRY_VERIFY(painted.paints > 0);
            // The store accepts writes again before cleanup() runs.
            m_harness.store->setWriteOutcome(MemoryKeyValueStore::WriteOutcome::Kept);
            return;
        }
        QTRY_COMPARE(router().stackNames(), QStringList{u"LoginRoute"_qs});
        QTRY_VERIFY(qobject_cast<porlu::features::auth::LoginPage *>(m_view->currentPage())
                    && m_view->currentPage()->isVisible());
        // The dimming has to end with the page it covered, or the sign-in page would be shown
        // behind it.
        QVERIFY(!ModalBackdrop::scrimOver(m_view.get()));
        QCOMPARE(painted.paints, 0);
    }

    // Confirmed, a role switch keeps the window dimmed while it runs: the profile page it leaves is not painted
    // undimmed again before the new home shows, and the dimming is gone by then.
    void aConfirmedRoleSwitchLeavesThePageDimmed()
    {
        // The shell's own profile tab is used here, as it shares its window with the shell that
        // comes next.
        QVERIFY(ModalBackdrop::install());
        QVERIFY(start(account(u"Shop"_qs, std::nullopt)));
        QVERIFY(openShellProfile());
        // Remembered so that the wait below can tell the seller's shell from the one being left.
        const QPointer<QWidget> shell = m_view->currentPage();
        const QPointer<ProfilePage> page = m_page;
        startDetached(m_page->switchRole(u"seller"_qs), u"test switch"_qs);
        QDialog *open = nullptr;
        QVERIFY(porlu::test::waitFor([&] { return (open = dialog("switchRoleDialog")) != nullptr; }));
        QVERIFY(QTest::qWaitForWindowExposed(open));
        QVERIFY(ModalBackdrop::scrimOver(m_view.get()));
        // As with the sign-out, earlier paints are let through first, and the counter starts just
        // before the click.
        QTest::qWait(50);
        UndimmedPaints painted(page);
        QTest::mouseClick(open->findChild<QPushButton *>(u"confirmButton"_qs), Qt::LeftButton);
        // Waits until the new shell is visible and not merely named in the stack, so the count
        // covers the whole time in which the old page could have come back into view.
        QTRY_VERIFY(router().stackNames() == QStringList{u"SellerHomeRoute"_qs} && m_view->currentPage()
                    && m_view->currentPage() != shell && m_view->currentPage()->isVisible());
        QVERIFY(!ModalBackdrop::scrimOver(m_view.get()));
        // The buyer's shell is kept and hidden, not deleted, so a 0 here means that its page
        // really was not painted without the scrim.
        QCOMPARE(painted.paints, 0);
    }

    void aSecondUserSeesTheirOwnProfile()
    {
        QVERIFY(start(account(std::nullopt, std::nullopt, false, false, 42, u"alice"_qs)));
        // The home is opened on its profile tab through the route, which is also how the second
        // user gets there.
        QVERIFY(runTask(router().replaceAll({UserHomeRoute(UnifiedTabType::profile)})).ok());
        QTRY_VERIFY((m_page = homeProfile()));
        QTRY_COMPARE(shownUsername(), u"alice"_qs);
        QVERIFY(settle());
        QTest::mouseClick(m_page->findChild<QPushButton *>(u"logoutButton"_qs), Qt::LeftButton);
        QVERIFY(answer("logoutDialog", "confirmButton"));
        QTRY_COMPARE(router().stackNames(), QStringList{u"LoginRoute"_qs});

        // The next user signs in during the same run.
        m_server.onJson("GET", "/auth/me", account(std::nullopt, std::nullopt, false, false, 43, u"bob"_qs));
        // The token and the id are written by hand in place of a sign-in through the form. Both
        // must name user 43, like the record on the server.
        QVERIFY(runTask(locator().get<UserPreferences>().setToken(porlu::test::makeJwt(43))).ok());
        QVERIFY(runTask(locator().get<UserPreferences>().setUserId(43)).ok());
        QVERIFY(settle());
        QVERIFY(runTask(router().replaceAll({UserHomeRoute(UnifiedTabType::profile)})).ok());
        QTRY_VERIFY((m_page = homeProfile()));
        // The program has not been restarted, so a profile kept in memory for the first user would
        // show up here as "alice".
        QTRY_COMPARE(shownUsername(), u"bob"_qs);
    }

    // The theme row of the next account's profile names the theme the window shows after the sign-out.
    void theNextAccountSeesTheThemeTheWindowShows()
    {
        QVERIFY(start(account(std::nullopt, std::nullopt, false, false, 42, u"alice"_qs)));
        auto &preferences = locator().get<UserPreferences>();
        auto &display = locator().get<DisplaySettingsNotifier>();
        // The first value is the dark mode and the second is following the system, as the two
        // checks on the state at the end show.
        QVERIFY(runTask(display.setTheme(true, false)).ok());
        QCOMPARE(preferences.themeModeCalculated(), ThemeMode::Dark);
        QVERIFY(runTask(router().replaceAll({UserHomeRoute(UnifiedTabType::profile)})).ok());
        QTRY_VERIFY((m_page = homeProfile()));
        // The row names the dark theme before the sign-out, so the same text afterwards means that
        // it was kept and not that the row had no other text.
        QTRY_COMPARE(themeRowText(), profileRoleSwitchingL().darkThemeDisplay());
        QVERIFY(settle());
        QTest::mouseClick(m_page->findChild<QPushButton *>(u"logoutButton"_qs), Qt::LeftButton);
        QVERIFY(answer("logoutDialog", "confirmButton"));
        QTRY_COMPARE(router().stackNames(), QStringList{u"LoginRoute"_qs});
        // The window keeps the theme it shows until the program restarts, as it keeps its language.
        QCOMPARE(preferences.themeModeCalculated(), ThemeMode::Dark);

        m_server.onJson("GET", "/auth/me", account(std::nullopt, std::nullopt, false, false, 43, u"bob"_qs));
        QVERIFY(runTask(preferences.setToken(porlu::test::makeJwt(43))).ok());
        QVERIFY(runTask(preferences.setUserId(43)).ok());
        QVERIFY(settle());
        QVERIFY(runTask(router().replaceAll({UserHomeRoute(UnifiedTabType::profile)})).ok());
        QTRY_VERIFY((m_page = homeProfile()));
        QTRY_COMPARE(shownUsername(), u"bob"_qs);
        // The row, the state of the display settings and the calculated theme must agree. The
        // first account's choice is no longer in the store, so a row that read the store again
        // would name another theme than the window shows.
        QCOMPARE(themeRowText(), profileRoleSwitchingL().darkThemeDisplay());
        QVERIFY(!display.state().isSystemTheme);
        QVERIFY(display.state().isDarkMode);
        QCOMPARE(preferences.themeModeCalculated(), ThemeMode::Dark);
    }

    void noBuyerSearchAfterSwitchingToTheSellerWorkspace()
    {
        QVERIFY(start(account(u"Shop"_qs, std::nullopt)));
        // A fixed device id makes the address of the stream predictable: user 42 and "dev-1" give
        // "user_42_dev-1" in the reply set on the next line.
        QVERIFY(runTask(store().setString(u"device_id"_qs, u"dev-1"_qs)).ok());
        m_server.on("GET", "/sse/connect/user_42_dev-1", porlu::test::openStreamReply());
        auto &events = locator().get<SseService>();
        QVERIFY(runTask(events.connect(u"42"_qs)).ok());
        // Events sent before the stream is open would reach nobody, so its connection is awaited
        // before anything is pushed.
        QVERIFY(m_server.waitForStream());
        QVERIFY(runTask(router().replaceAll({UserHomeRoute(UnifiedTabType::orders)})).ok());
        // Guarded, since the pointer is used again after the switch, when the check has to show
        // that the page was kept.
        QPointer<porlu::features::orders::OrdersTabPage> orders;
        QTRY_VERIFY((orders = m_view->currentPage()->findChild<porlu::features::orders::OrdersTabPage *>()));
        QTRY_VERIFY(!porlu::test::requestsTo(m_server, "/orders/buyer/search").isEmpty());
        // The home's orders follow the stream while the home is shown.
        QTRY_VERIFY(!orders->viewModel().tab(1).isLoading);
        // The first load of the list is removed from the log, so a search found after this must
        // come from the event.
        m_server.clearRequests();
        // While the home is on show the event does lead to a search. This makes the empty log at
        // the end meaningful: the same event then has no such effect.
        m_server.pushToAllStreams(porlu::http::eventFrame("ORDER_SHIPPED", R"({"orderId":"A1"})"));
        QTRY_VERIFY(!porlu::test::requestsTo(m_server, "/orders/buyer/search").isEmpty());

        // The profile tab is built when the user opens it.
        m_view->currentPage()->findChild<BaseScaffold *>()->selectDestination(3);
        QTRY_VERIFY((m_page = homeProfile()));
        QVERIFY(settle());
        startDetached(m_page->switchRole(u"seller"_qs), u"test switch"_qs);
        QVERIFY(answer("switchRoleDialog", "confirmButton"));
        QTRY_COMPARE(router().stackNames(), QStringList{u"SellerHomeRoute"_qs});
        // The buyer's shell is kept for a switch back, out of sight.
        QTRY_VERIFY(orders && !orders->isVisible());
        // Requests still on their way from the switch arrive before the log is cleared, so they
        // cannot be mistaken for an answer to the event.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        m_server.clearRequests();
        // Declared before the subscription that captures it by reference, so the subscription is
        // destroyed first.
        int shipped = 0;
        const EventSubscription seen =
            locator().get<GlobalEventBus>().on(u"ORDER_SHIPPED"_qs).listen([&shipped](const Json &) { ++shipped; });
        m_server.pushToAllStreams(porlu::http::eventFrame("ORDER_SHIPPED", R"({"orderId":"A1"})"));
        // The event reached the program, and whatever it asked for reached the server.
        QVERIFY(porlu::test::waitFor([&shipped] { return shipped > 0; }));
        // The counter shows that the event was handed out, and the barrier that follows gives a
        // search it might have caused the time to reach the log.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QVERIFY(porlu::test::requestsTo(m_server, "/orders/buyer/search").isEmpty());
        // Closes the stream inside the test, before cleanup() clears the server's replies and
        // takes the services down.
        events.disconnect();
    }

    void rolesRender()
    {
        // A store under seller maintenance and no rider role gives each of the three looks once:
        // selected for the buyer, disabled for the seller and plain for the rider.
        QVERIFY(start(account(u"Shop"_qs, std::nullopt, true, false)));
        QVERIFY(openProfile(ProfileRoleSwitchingHome::BUYER, 600));
        QVERIFY(card("buyerRoleCard")->look() == RoleCard::Look::selected);
        QVERIFY(card("sellerRoleCard")->look() == RoleCard::Look::disabled);
        QVERIFY(card("deliveryRoleCard")->look() == RoleCard::Look::plain);
        auto *section = m_page->findChild<ProfileRoleSwitchSection *>();
        QDir().mkpath(porlu::test::outputPath(QStringLiteral("renders")));
        // The section is drawn into a picture in which the looks are compared by colour, because
        // look() alone does not show that they are painted differently.
        const QImage image = section->grab().toImage();
        QVERIFY(!image.isNull());
        // The three looks differ from one another in the picture too.
        const auto pixelOf = [&](RoleCard *roleCard) {
            // A point 4 pixels in from the card's left edge at half its height, near the border of
            // the card. It is mapped to the section, since that is what the picture shows.
            const QPoint at = roleCard->mapTo(section, QPoint(4, roleCard->height() / 2));
            // The picture is measured in device pixels: at a ratio of 2 the point (4, 40) is found
            // at (8, 80).
            return image.pixelColor(at * image.devicePixelRatio());
        };
        QVERIFY(pixelOf(card("buyerRoleCard")) != pixelOf(card("sellerRoleCard")));
        QVERIFY(pixelOf(card("sellerRoleCard")) != pixelOf(card("deliveryRoleCard")));
        QVERIFY(image.save(porlu::test::outputPath(QStringLiteral("renders/profile_role_cards.png"))));
    }
};

// Supplies main() and the application object for the widgets. The moc include below has to stay
// after the class, which carries Q_OBJECT in a source file.
QTEST_MAIN(ProfileRoleSwitchingTest)
#include "tst_profile_role_switching.moc"
