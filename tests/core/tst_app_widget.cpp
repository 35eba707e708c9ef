// The root window offscreen: both themes, a language switch that retitles the open page, one restyle per
// real change of the look only, a minimum of its own, the root
// navigator key, the lifecycle actions on the event stream, and the OAuth2 re-check on resume.
#include "core/app/app_foreground_notifier.h"
#include "core/di/service_locator.h"
#include "core/providers/language_provider.h"
#include "core/router/app_router.h"
#include "core/router/not_found_page.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/services/user_preferences.h"
#include "program/app_widget.h"
#include "program/lean_localizations.h"
#include "program/locator_setup.h"
#include "program/startup.h"

#include "coro_test.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace porlu::core;
using porlu::test::runTask;

namespace {

// Drives the root window against a service locator filled with in-memory stores and checks what a
// user would notice: title, pages, palette, texts, scroll position, window size and lifecycle
// calls. Tests of the window begin with open(), which registers the services, shows the window and
// starts the router. They then change preferences, routes or window state and wait with the QTRY
// macros, because a new look is applied in a later turn of the event loop. cleanup() destroys the
// window and then the services, so the next test starts from default preferences.
QCoro::Task<> countCheck(int *count)
{
    // QCoro tasks start eagerly, so the count goes up at the call itself, even if nobody awaits
    // the task.
    ++*count;
    co_return;
}

// Counts the paints of the widgets it watches.
class LabelPaints : public QObject
{
public:
    // Keyed by the watched object's address without owning it. A widget that was never painted has
    // no entry, and value() then gives 0.
    QHash<const QObject *, int> paints;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints[watched];
        // The base class answers false, which lets the paint go on to the widget; answering true
        // would leave the label undrawn.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// One instance serves the whole run, so the window is held in a pointer that open() fills and
// cleanup() empties after each test or data row.
class AppWidgetTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppWidget> m_window;

    // Returns the window shown, with the router already started. Services are registered before
    // the window asks for them, and the window exists before the first route arrives. The
    // reference is valid until cleanup() or the next open().
    AppWidget &open()
    {
        ServiceLocator::instance().reset();
        LocatorStores stores;
        // The factories make new, empty stores, so preferences start at their defaults and the run
        // leaves the user's own settings alone.
        stores.openPreferenceStore = [] { return std::make_unique<MemoryKeyValueStore>(); };
        stores.openSecureStore = [] { return std::make_unique<MemorySecureStore>(); };
        // On failure QVERIFY runs a bare return, which does not compile in a function that returns
        // a reference; the lambda gives it a void function to leave.
        [&] { QVERIFY(runTask(setupLocator(ServiceLocator::instance(), stores)).ok()); }();
        m_window = std::make_unique<AppWidget>(appWidgetServices(ServiceLocator::instance()));
        // theWindowKeepsItsOwnMinimum() compares against this size, so change both together.
        m_window->resize(900, 640);
        m_window->show();
        // Runs start() to its end, so callers can read the route stack at once without waiting.
        runTask(ServiceLocator::instance().get<AppRouter>().start());
        return *m_window;
    }

    // Writes below the working directory, for people to look at. The result of the save is not
    // checked, so a missing picture fails no test.
    void saveShot(const QString &name)
    {
        // QPixmap::save() does not create directories; mkpath() also succeeds when the directory
        // is already there.
        QDir().mkpath(u"screenshots"_qs);
        m_window->grab().save(u"screenshots/"_qs + name + u".png"_qs);
    }

private Q_SLOTS:
    // The window goes first because it works on services taken from the locator; the other order
    // would destroy them under it. Qt Test calls this after a failed test too.
    void cleanup()
    {
        m_window.reset();
        ServiceLocator::instance().reset();
    }

    void titleAndInitialRoute()
    {
        AppWidget &window = open();
        QCOMPARE(window.windowTitle(), u"Porlu Market"_qs);
        // The whole list is compared: with empty stores nobody is signed in, and LoginRoute must
        // be alone on the stack.
        QCOMPARE(ServiceLocator::instance().get<AppRouter>().stackNames(), QStringList{u"LoginRoute"_qs});
        // Until its page is built, a route shows the not-found page.
        QVERIFY(qobject_cast<NotFoundPage *>(window.routerView()->currentPage()));
        QVERIFY(ServiceLocator::instance().isRegistered<RootNavigatorKey>());
        // The update notices float above the pages, built once the first frame is on screen.
        QTRY_VERIFY(window.hasUpdateNotices());
        // The search is limited to direct children because the notices must belong to the window
        // itself; inside the router view they would be part of a page.
        QVERIFY(window.findChild<QWidget *>(u"updateAvailableBannerLayer"_qs, Qt::FindDirectChildrenOnly));
        QVERIFY(window.findChild<QWidget *>(u"autoUpdateNotification"_qs, Qt::FindDirectChildrenOnly));
        QCOMPARE(ServiceLocator::instance().get<RootNavigatorKey>().key.data(), &window);
    }

    // The notices floating above the pages are built in the user's language, not in the one in effect
    // before the window applied it.
    void updateNoticeSpeaksTheUsersLanguage()
    {
        // Another language in effect before the window applies the user's.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        AppWidget &window = open();
        // The stores are empty, so zh_TW is the default language and differs from the English set
        // above.
        QCOMPARE(window.appliedLocale().name(), u"zh_TW"_qs);
        QTRY_VERIFY(window.hasUpdateNotices());
        auto *notice = window.findChild<QWidget *>(u"autoUpdateNotification"_qs, Qt::FindDirectChildrenOnly);
        QVERIFY(notice);
        QStringList texts;
        for (const QLabel *label : notice->findChildren<QLabel *>())
            texts << label->text();
        // Taken straight from the Chinese class, so the expected text does not depend on the
        // locale in effect.
        const QString title = porlu::l10n::AppLocalizationsZhTw().autoUpdateInstalledTitle();
        // If both languages had the same text, finding it in the notice would prove nothing.
        QVERIFY(title != porlu::l10n::AppLocalizationsEn().autoUpdateInstalledTitle());
        QVERIFY2(texts.contains(title), qPrintable(texts.join(u" | "_qs)));
    }

    // Goes from dark to light and checks the application palette, which is shared by all widgets,
    // besides the window's own flag.
    void themes()
    {
        AppWidget &window = open();
        auto &preferences = ServiceLocator::instance().get<UserPreferences>();
        // While the system theme is followed the dark flag has no effect, so following is switched
        // off first.
        QVERIFY(runTask(preferences.setSystemTheme(false)).ok());
        QVERIFY(runTask(preferences.setDarkMode(true)).ok());
        QTRY_VERIFY(window.isDarkApplied());
        QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(0xFF0A0A0A));
        saveShot(u"app_widget_dark"_qs);
        QVERIFY(runTask(preferences.setDarkMode(false)).ok());
        QTRY_VERIFY(!window.isDarkApplied());
        QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(0xFFF8F9FA));
        saveShot(u"app_widget_light"_qs);
        // Following the system ignores the dark flag.
        QVERIFY(runTask(preferences.setDarkMode(true)).ok());
        QVERIFY(runTask(preferences.setSystemTheme(true)).ok());
        // The dark flag is still true here, so this shows that following the system wins over it,
        // not that the flag was cleared.
        QCOMPARE(preferences.themeModeCalculated(), ThemeMode::System);
    }

    // A page takes its title when it is built, so a language switch has to replace the page
    // object. The test therefore compares titles on two different objects.
    void languageSwitchRetitlesTheOpenPage()
    {
        AppWidget &window = open();
        auto *page = qobject_cast<NotFoundPage *>(window.routerView()->currentPage());
        QVERIFY(page);
        QCOMPARE(window.appliedLocale().name(), u"zh_TW"_qs);
        QCOMPARE(page->title(), u"頁面不存在"_qs);
        // Languages are set with a hyphen, while QLocale::name() reports an underscore: "en-US"
        // comes back as "en_US".
        QVERIFY(runTask(ServiceLocator::instance().get<LanguageProvider>().setLanguage(u"en-US"_qs)).ok());
        QTRY_COMPARE(window.appliedLocale().name(), u"en_US"_qs);
        // The open page is built again in the new language.
        page = qobject_cast<NotFoundPage *>(window.routerView()->currentPage());
        // The rebuild destroyed the first page, which is why currentPage() is read again instead
        // of using the old pointer.
        QVERIFY(page);
        QCOMPARE(page->title(), u"Page not found"_qs);
        // The toolkit's own texts: Traditional Chinese only for Chinese locales.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Cancel"_qs);
        // A language the program does not know falls back to zh_TW, and the toolkit's texts must
        // turn Chinese with it.
        QVERIFY(runTask(ServiceLocator::instance().get<LanguageProvider>().setLanguage(u"xx-YY"_qs)).ok());
        QTRY_COMPARE(window.appliedLocale().name(), u"zh_TW"_qs);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"取消"_qs);
    }

    void onlyANewThemeOrLanguageRebuildsThePage()
    {
        AppWidget &window = open();
        auto &preferences = ServiceLocator::instance().get<UserPreferences>();
        // A QPointer turns null when the page is destroyed. A plain pointer could not tell a kept
        // page from a new one at the same address.
        QPointer<QWidget> page = window.routerView()->currentPage();
        QVERIFY(page);
        const QColor windowColour = qApp->palette().color(QPalette::Window);
        // Counts, the account record and the same theme again change nothing on screen.
        preferences.updateCartItemCount(3);
        preferences.updateUnreadMessageCount(5);
        QVERIFY(runTask(preferences.setUserInfo(nlohmann::ordered_json{{"id", 7}, {"username", "amy"}})).ok());
        QVERIFY(runTask(preferences.setSystemTheme(false)).ok());
        // Checked before events run: no restyle may even be queued. The turn below then shows that
        // nothing posted replaced the page either.
        QVERIFY(!window.isAppearancePending());
        QCoreApplication::processEvents();
        QCOMPARE(window.routerView()->currentPage(), page.data());
        QVERIFY(page);

        // Both flags written in one go give one restyle, after the writer has returned.
        QSignalSpy shown(window.routerView(), &RouterView::pageShown);
        QVERIFY(runTask(preferences.setDarkMode(true)).ok());
        QVERIFY(runTask(ServiceLocator::instance().get<LanguageProvider>().setLanguage(u"en-US"_qs)).ok());
        // Pending but not yet dark: the two writes only schedule the restyle, so the old look is
        // still in effect here.
        QVERIFY(window.isAppearancePending());
        QVERIFY(!window.isDarkApplied());
        QTRY_VERIFY(!window.isAppearancePending());
        QVERIFY(window.isDarkApplied());
        QCOMPARE(window.appliedLocale().name(), u"en_US"_qs);
        // Two changes, theme and language, but one page shown; a count of 2 would mean a restyle
        // for each write.
        QCOMPARE(shown.count(), 1);
        QVERIFY(!page);
        QVERIFY(window.routerView()->currentPage());
        QVERIFY(qApp->palette().color(QPalette::Window) != windowColour);
    }

    // The page is made by a factory that remembers nothing, so a rebuilt page starts at the top.
    // Finding it at 900 again means that the position was carried over from the destroyed page.
    void aNewThemeKeepsTheShownPageWhereItWasScrolled()
    {
        AppWidget &window = open();
        auto &router = ServiceLocator::instance().get<AppRouter>();
        auto &preferences = ServiceLocator::instance().get<UserPreferences>();
        // A page rebuilt from nothing, as every page is for a new look.
        auto pushed = router.pushPage(
            [](AppRouter &, quint64, QWidget *parent) -> QWidget * {
                auto *area = new QScrollArea(parent);
                area->setObjectName(u"tallPageScroll"_qs);
                // Needs no parent, since setWidget() below hands it to the scroll area.
                auto *content = new QWidget;
                content->setMinimumHeight(4000);
                area->setWidget(content);
                return area;
            },
            u"tallPage"_qs);
        QAbstractScrollArea *area = nullptr;
        // The assignment sits inside the macro so that the current page is read again at each
        // attempt; until the pushed page is up, the cast gives null.
        QTRY_VERIFY((area = qobject_cast<QAbstractScrollArea *>(window.routerView()->currentPage()))
                    && area->isVisible());
        // The range is known only after layout, and setValue() clamps to it: 900 set too early
        // would become a smaller value.
        QTRY_VERIFY(area->verticalScrollBar()->maximum() > 1000);
        area->verticalScrollBar()->setValue(900);
        QPointer<QWidget> before = area;
        QVERIFY(runTask(preferences.setSystemTheme(false)).ok());
        // Flips whatever theme is applied, so the look changes for certain, whichever one the
        // system had given.
        QVERIFY(runTask(preferences.setDarkMode(!window.isDarkApplied())).ok());
        QTRY_VERIFY(!window.isAppearancePending());
        // The old page must be gone; otherwise its untouched scroll bar would satisfy the check
        // below.
        QVERIFY(!before);
        auto *rebuilt = qobject_cast<QAbstractScrollArea *>(window.routerView()->currentPage());
        QVERIFY(rebuilt);
        QTRY_COMPARE(rebuilt->verticalScrollBar()->value(), 900);
    }

    // Shows a page that demands 2000 by 2400 in a window of 900 by 640. The page's minimum must
    // neither become the window's nor make it grow.
    void theWindowKeepsItsOwnMinimum()
    {
        AppWidget &window = open();
        auto *tall = new QWidget;
        tall->setMinimumSize(2000, 2400);
        window.routerView()->addWidget(tall);
        window.routerView()->setCurrentWidget(tall);
        QCoreApplication::processEvents();
        QCOMPARE(window.minimumSize(), QSize(AppWidget::kMinimumWidth, AppWidget::kMinimumHeight));
        QCOMPARE(window.size(), QSize(900, 640));
        // Smaller than the page's minimum in both directions. It is accepted because the window's
        // own minimum is no larger than 400 by 500.
        window.resize(400, 500);
        QCoreApplication::processEvents();
        QCOMPARE(window.size(), QSize(400, 500));
    }

    // A page built in a posted call (a reply's continuation) while the window's paint is already queued: the paint
    // draws it, and the repaints its widgets posted themselves when shown draw nothing again.
    void aPageShownWhileAPaintIsQueuedIsPaintedOnce()
    {
        AppWidget &window = open();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Lets the paints and late building of the start run out, so that the order set up below
        // is not mixed with them.
        QTest::qWait(50);
        auto *page = new QWidget;
        auto *grid = new QGridLayout(page);
        // Destroyed before the labels, which live until cleanup(). Qt drops a destroyed event
        // filter from the objects it watched.
        LabelPaints counter;
        QList<QLabel *> labels;
        // Fills six rows of four: label 23 lands in row 5, column 3.
        for (int i = 0; i < 24; ++i) {
            auto *label = new QLabel(u"Item %1"_qs.arg(i));
            label->installEventFilter(&counter);
            grid->addWidget(label, i / 4, i % 4);
            labels << label;
        }
        window.routerView()->addWidget(page);
        // Something on the page shown now asks for a paint: the window's paint is queued from here.
        window.routerView()->currentWidget()->update(0, 0, 1, 1);
        // Queued, so the switch happens inside the event loop, after the paint was requested, as
        // it would for a network reply.
        QMetaObject::invokeMethod(
            &window, [&window, page] { window.routerView()->setCurrentWidget(page); }, Qt::QueuedConnection);
        QTRY_VERIFY(counter.paints.value(labels.last()) > 0);
        // The repaints the shown labels posted themselves, and the paint they would queue, come within these turns.
        for (int turn = 0; turn < 4; ++turn)
            QCoreApplication::processEvents();
        // Exactly one: 0 means a label was left out of the paint, 2 that its own repaint drew it
        // again.
        for (const QLabel *label : std::as_const(labels))
            QCOMPARE(counter.paints.value(label), 1);
    }

    void notFoundBackActsAsHomeWhenAlone()
    {
        AppWidget &window = open();
        auto &router = ServiceLocator::instance().get<AppRouter>();
        QVERIFY(*runTask(router.replacePath(u"/nowhere"_qs)).value);
        auto *page = window.routerView()->currentPage();
        QVERIFY(qobject_cast<NotFoundPage *>(page));
        // The button is found by its object name, so the test does not depend on the language of
        // its text.
        QTest::mouseClick(page->findChild<QPushButton *>(u"notFoundBackButton"_qs), Qt::LeftButton);
        QTRY_COMPARE(router.stackNames(), QStringList{u"UserHomeRoute"_qs});
        // On top of another page, Back returns to it.
        runTask(router.replaceAll({CartRoute()}));
        auto pushed = router.pushPath(u"/games"_qs);
        // The extra parentheses keep the comma between the braces from splitting the macro's
        // arguments.
        QCOMPARE(router.stackNames(), (QStringList{u"CartRoute"_qs, u"NotFoundRoute"_qs}));
        QTest::mouseClick(window.routerView()->currentPage()->findChild<QPushButton *>(u"notFoundBackButton"_qs),
                          Qt::LeftButton);
        QTRY_COMPARE(router.stackNames(), QStringList{u"CartRoute"_qs});
    }

    // The first visit to a deferred page shows a placeholder while the page loads; a later visit
    // must show the page directly. The test uses a router and view of its own, and opens the
    // window for the services that come with it.
    void deferredPageShowsPlaceholderOnce()
    {
        AppWidget &window = open();
        auto &router = ServiceLocator::instance().get<AppRouter>();
        AppRouter bare(nullptr, nullptr); // no guards: the point is the page loading
        RouterView view(bare);
        QVERIFY(*runTask(bare.replacePath(u"/admin/users"_qs)).value);
        QCOMPARE(view.currentPage()->objectName(), u"deferredPagePlaceholder"_qs);
        QTRY_VERIFY(view.currentPage() && view.currentPage()->objectName() != u"deferredPagePlaceholder"_qs);
        QVERIFY(*runTask(bare.replacePath(u"/home"_qs)).value);
        QVERIFY(*runTask(bare.replacePath(u"/admin/users"_qs)).value);
        // Checked without waiting, unlike the first visit, so even a brief placeholder would fail
        // here.
        QVERIFY(view.currentPage()->objectName() != u"deferredPagePlaceholder"_qs);
        Q_UNUSED(window);
        Q_UNUSED(router);
    }

    void lifecycle()
    {
        AppWidget &window = open();
        bool connected = false;
        int pauses = 0, resumes = 0, disconnects = 0, checks = 0;
        AppLifecycleHooks hooks;
        hooks.isStreamConnected = [&] { return connected; };
        hooks.pauseStream = [&] { ++pauses; };
        hooks.resumeStream = [&] { ++resumes; };
        hooks.disconnectStream = [&] { ++disconnects; };
        // countCheck() counts when it is called, so the number shows whether the re-check has
        // started.
        hooks.checkOAuth2Callback = [&checks] { return countCheck(&checks); };
        window.setLifecycleHooks(hooks);

        window.handleLifecycleState(AppLifecycleState::hidden);
        QCOMPARE(pauses, 0); // nothing to pause while not connected
        connected = true;
        window.handleLifecycleState(AppLifecycleState::paused);
        QCOMPARE(pauses, 1);
        window.handleLifecycleState(AppLifecycleState::inactive);
        // Compares the sum, so that inactive may cause neither a pause, a resume nor a disconnect;
        // the 1 is the pause from before.
        QCOMPARE(pauses + resumes + disconnects, 1);
        window.handleLifecycleState(AppLifecycleState::resumed);
        QCOMPARE(resumes, 1);
        QCOMPARE(checks, 0);
        // The re-check waits its delay: a timer due earlier still finds it not run.
        int checksAtEarlierTimer = -1;
        // Compares the order of two timers instead of measured time, so a slow machine does not
        // upset the result.
        QTimer::singleShot(AppWidget::kOAuth2RecheckDelayMs / 2, this,
                           [&checks, &checksAtEarlierTimer] { checksAtEarlierTimer = checks; });
        QTRY_COMPARE_WITH_TIMEOUT(checks, 1, 10000);
        QCOMPARE(checksAtEarlierTimer, 0);
        window.handleLifecycleState(AppLifecycleState::detached);
        QCOMPARE(disconnects, 1);
    }

    // "returns" is the number of signals expected. Losing the focus to another window does not
    // count as leaving the foreground, hence 0.
    void foregroundNotifierFollowsTheWindow_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("returns");
        QTest::newRow("restored from minimised") << u"minimise"_qs << 1;
        QTest::newRow("shown again after being hidden") << u"hide"_qs << 1;
        QTest::newRow("another window takes the focus") << u"focus"_qs << 0;
    }
    void foregroundNotifierFollowsTheWindow()
    {
        QFETCH(QString, change);
        QFETCH(int, returns);
        AppWidget &window = open();
        // The first show must be complete before the spy exists, or its events could be counted as
        // a return.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        AppForegroundNotifier &notifier = ServiceLocator::instance().get<AppForegroundNotifier>();
        QSignalSpy spy(&notifier, &AppForegroundNotifier::returnedToForeground);
        // The first show is no return.
        QCOMPARE(spy.count(), 0);
        QWidget other;
        if (change == u"minimise"_qs) {
            // The platform answers each change in turn, as it does when a person minimises and restores.
            window.showMinimized();
            QCoreApplication::processEvents();
            window.showNormal();
        } else if (change == u"hide"_qs) {
            window.hide();
            QCoreApplication::processEvents();
            window.show();
        } else {
            other.show();
            QVERIFY(QTest::qWaitForWindowExposed(&other));
            QApplication::setActiveWindow(&other);
            // The focus goes away and comes back, so a notifier that followed activation would
            // signal here.
            QApplication::setActiveWindow(&window);
        }
        QCoreApplication::processEvents();
        QCOMPARE(spy.count(), returns);
        QCOMPARE(notifier.isAway(), false);
    }

    void leanLocalizations_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("supported");
        QTest::addColumn<QString>("formatLocale");
        QTest::newRow("zh_CN") << u"zh_CN"_qs << true << u"zh_CN"_qs;
        QTest::newRow("th_TH") << u"th_TH"_qs << true << u"th_TH"_qs;
        QTest::newRow("en_US") << u"en_US"_qs << true << u"en_US"_qs;
        // German has no texts of its own here, yet dates and numbers may still follow it: the
        // format locale is kept although supported is false.
        QTest::newRow("de_DE") << u"de_DE"_qs << false << u"de_DE"_qs;
    }

    void leanLocalizations()
    {
        QFETCH(QString, locale);
        QFETCH(bool, supported);
        QFETCH(QString, formatLocale);
        QCOMPARE(LeanLocalizations::isSupported(QLocale(locale)), supported);
        // A missing format locale turns into an empty string, which matches no row and so fails.
        QCOMPARE(LeanLocalizations::resolveFormatLocale(QLocale(locale)).value_or(QString()), formatLocale);
        QCOMPARE(LeanLocalizations::usesChineseTexts(QLocale(locale)), locale.startsWith(u"zh"_qs));
    }
};

// QTEST_MAIN creates the QApplication that widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(AppWidgetTest)
#include "tst_app_widget.moc"
