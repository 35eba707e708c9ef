#pragma once

// What every journey stands on: the sandbox server as its own process with a password of this run, the program
// pointed at it in English and brought up whole, and the moves a person makes in it (finding what is shown,
// clicking it, opening a path, signing a role in on the sign-in page). A journey's test class derives from it
// beside QObject and keeps only its own steps.

#include "auth_test_support.h"
#include "failure_text_guard.h"
#include "program_test_support.h"
#include "sandbox_process.h"
#include "test_patience.h"

#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/router/routes.h"
#include "core/services/sse/sse_connection_monitoring.h"
#include "core/services/sse/sse_service.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/base_scaffold.h"
#include "features/auth/presentation/login_page.h"

#include "localizations_scope.h"
#include "porlu/config/app_settings.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <utility>

namespace porlu::test {

// How a journey wants the sandbox and the program brought up.
struct JourneyStart {
    // Arguments for the sandbox beyond its port and password.
    QStringList sandboxArguments;
    // Run once the sandbox listens, just before the program starts: settings the program reads at its start.
    std::function<void()> beforeTheProgram;
    // The event stream reconnects and retries within 50 ms, so that no step waits out the program's own delays.
    bool quickStreamRetries = true;
    // The window's size once the program runs; empty: the size RunningProgram gives it.
    QSize windowSize;
    // The pointer goes to a control before each click, as a hand on the mouse would: where a click straight after
    // a page gave way is otherwise taken for the end of the press that left that page.
    bool pointerMovesBeforeAClick = false;
};

// Every toast message shown while it lives, so that a step can look for its toast after its display time has run
// out on a slow machine.
class ToastLog : public QObject
{
public:
    ToastLog() { qApp->installEventFilter(this); }
    ~ToastLog() override { qApp->removeEventFilter(this); }
    void clear() { m_messages.clear(); }
    const QStringList &messages() const { return m_messages; }
    bool saw(const QString &message) const { return m_messages.contains(message); }
    QString seen() const { return m_messages.join(u" | "_qs); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *toast = qobject_cast<core::AppToastWidget *>(watched))
                m_messages.append(toast->message());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QStringList m_messages;
};

class JourneyFixture
{
protected:
    // The sandbox, then the program against it; from initTestCase, whose failure skips the journey.
    void startJourney(const JourneyStart &how = {})
    {
        QVERIFY2(qEnvironmentVariableIsSet("PORLU_SANDBOX_SERVER"),
                 "PORLU_SANDBOX_SERVER names the sandbox server program (CTest sets it)");
        m_password = u"e2e-"_qs + QString::number(QRandomGenerator::system()->generate64(), 36);
        const bool listening = m_sandbox.start(m_password, 0, how.sandboxArguments);
        QVERIFY2(listening, qPrintable(m_sandbox.tail()));
        config::AppSettings::setApiBaseUrl(apiBase());
        l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        useProgramTestTimings();
        MessageCapture::install();
        m_pointerMovesFirst = how.pointerMovesBeforeAClick;
        if (how.beforeTheProgram)
            how.beforeTheProgram();
        QVERIFY(m_program.start());
        auto &locator = core::ServiceLocator::instance();
        locator.get<core::SseInitializationCoordinator>().setWaits(30, 30);
        if (how.quickStreamRetries) {
            core::SseTiming timing;
            timing.reconnectBaseMs = 50;
            timing.retryDelayUnitMs = 50;
            locator.get<core::SseService>().setTiming(timing);
        }
        if (how.windowSize.isValid())
            m_program.window->resize(how.windowSize);
    }

    // From cleanupTestCase: the program first, while the sandbox still answers its sign-out.
    void stopJourney()
    {
        MessageCapture::uninstall();
        m_program.stop();
        m_sandbox.stop();
    }

    // The sandbox stopped and started anew on its port with this run's password, as a restarted server.
    void restartSandbox(const QStringList &arguments = {})
    {
        const quint16 port = m_sandbox.port();
        m_sandbox.stop();
        const bool listening = m_sandbox.start(m_password, port, arguments);
        QVERIFY2(listening, qPrintable(m_sandbox.tail()));
    }

    // From init() and cleanup(): what each step showed is judged on its own.
    void beginStep() { m_shownTexts.clear(); }
    void endStep()
    {
        const QStringList raw = m_shownTexts.rawTexts();
        QVERIFY2(raw.isEmpty(), qPrintable(u"the journey showed program text:\n"_qs + raw.join(u'\n')));
    }

    // The lines of the run's log that tell of an error nothing caught; empty when there are none.
    static QString uncaughtErrors()
    {
        QStringList found;
        for (const QString &message : std::as_const(MessageCapture::messages())) {
            if (message.contains(u"Uncaught error"_qs))
                found << message;
        }
        return found.join(u'\n');
    }

    QString sandboxOrigin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_sandbox.port()); }
    QString apiBase() const { return sandboxOrigin() + u"/api"_qs; }

    QWidget *page() const { return m_program.currentPage(); }

    // The shown page of that class, whether it is the routed widget itself or inside it.
    template<class Page>
    Page *shown() const
    {
        QWidget *current = page();
        if (!current)
            return nullptr;
        if (auto *direct = qobject_cast<Page *>(current))
            return direct;
        return current->findChild<Page *>();
    }

    // The visible widget of that name and class in the program's window; none when none shows.
    template<class Widget = QWidget>
    Widget *visible(const QString &name) const
    {
        if (!m_program.window)
            return nullptr;
        for (Widget *widget : m_program.window->findChildren<Widget *>(name)) {
            if (widget->isVisible())
                return widget;
        }
        return nullptr;
    }

    // The widget of that name and class under `root`, shown or not; none without a root.
    template<class Widget = QWidget>
    static Widget *named(const QObject *root, const QString &name)
    {
        return root ? root->findChild<Widget *>(name) : nullptr;
    }

    // As a person clicks: never within the guard's interval of the last navigation, which it would take for a
    // double click and drop, and once the control is shown enabled with a size.
    void click(QWidget *widget)
    {
        QVERIFY2(widget, "no widget to click: it was not found");
        QVERIFY(m_program.letTheGuardRest());
        QPointer<QWidget> target(widget);
        if (m_pointerMovesFirst) {
            QTest::mouseMove(target, target->rect().center());
            QVERIFY2(target, "the widget to click went away as the pointer came");
        }
        clickWhenReady(target);
    }

    // A destination of a page's scaffold: its entry in the navigation rail clicked, or where a narrow window has no
    // rail, chosen as its bar chooses it; true once it is selected.
    [[nodiscard]] bool selectDestination(core::BaseScaffold *scaffold, int index)
    {
        if (!scaffold)
            return false;
        auto *entry = scaffold->findChild<QToolButton *>(u"baseScaffoldRailEntry_%1"_qs.arg(index));
        if (!entry || !entry->isVisible()) {
            scaffold->selectDestination(index);
        } else {
            if (!m_program.letTheGuardRest())
                return false;
            QTest::mouseClick(entry, Qt::LeftButton, {}, entry->rect().center());
        }
        return waitFor([&] { return scaffold->selectedIndex() == index; });
    }

    static QCoro::Task<> openPath(core::AppRouter *router, QString path) { co_await router->pushPath(std::move(path)); }
    static QCoro::Task<> pushRoute(core::AppRouter *router, core::PageRouteInfo route)
    {
        co_await router->push(std::move(route));
    }

    // Starts opening the path past the guard, and leaves it to the step to wait for what comes.
    void startOpening(const QString &path)
    {
        QVERIFY(m_program.letTheGuardRest());
        core::startDetached(openPath(&core::ServiceLocator::instance().get<core::AppRouter>(), path),
                            u"journey: "_qs + path);
    }

    // Opens the path and waits for the router to stand on it; `pattern` is the route's path as the router names
    // it ("/seller/orders/:orderId").
    void open(const QString &path, const QString &pattern = {})
    {
        startOpening(path);
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), pattern.isEmpty() ? path : pattern, 10000);
    }

    // Where a role lands once signed in.
    static QString homeOf(const QString &username)
    {
        if (username == u"admin"_qs)
            return u"/admin"_qs;
        if (username == u"rider"_qs)
            return u"/delivery"_qs;
        if (username.startsWith(u"seller"_qs))
            return u"/seller"_qs;
        return u"/home"_qs;
    }

    // Types the name and this run's password (or `password`) into the sign-in page once it shows, and presses its
    // button; the step checks where that leads.
    void signInOnThePage(const QString &username, const QString &password = {})
    {
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<features::auth::LoginPage *>(page()), 10000);
        QVERIFY(signInThroughLoginPage(page(), username, password.isEmpty() ? m_password : password));
        m_signedIn = username;
    }

    // `username` signed in on the sign-in page and landed where the role lands, past the guard; whoever was signed
    // in signs out first. Nothing happens when that account is signed in already.
    void signInAs(const QString &username)
    {
        if (m_signedIn == username && currentPath() != u"/login"_qs)
            return;
        auto &router = core::ServiceLocator::instance().get<core::AppRouter>();
        if (currentPath() != u"/login"_qs) {
            QVERIFY(runTask(core::ServiceLocator::instance().get<core::IAuthService>().logout()).ok());
            QVERIFY(m_program.letTheGuardRest());
            QVERIFY(runTask(router.replaceAll({core::LoginRoute()})).ok());
            QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/login"_qs, 10000);
        }
        m_signedIn.clear();
        QVERIFY(m_program.letTheGuardRest());
        signInOnThePage(username);
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), homeOf(username), 10000);
        QVERIFY(m_program.letTheGuardRest());
    }

    // Every toast, state panel and dialog the journey shows: none may read as program text.
    FailureTextGuard m_shownTexts;
    SandboxProcess m_sandbox;
    // Every seeded account's password in this run.
    QString m_password;
    RunningProgram m_program;
    // The account the last sign-in on the page was for.
    QString m_signedIn;

private:
    bool m_pointerMovesFirst = false;
};

} // namespace porlu::test
