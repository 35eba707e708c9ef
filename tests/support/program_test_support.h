#pragma once

// The program as main() brings it up, for tests that drive it whole: its own start-up hooks and every real
// service over in-memory stores.

#include "auth_test_support.h"
#include "image_picker_twin.h"
#include "product_file_picker_twin.h"
#include "test_patience.h"

#include "core/router/router_view.h"
#include "core/ui_kit/app_text_field.h"
#include "features/auth/presentation/login_page.h"
#include "program/program_hooks.h"
#include "program/startup.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace porlu::test {

// A click on a control once it is shown with a size and enabled: one added this turn is laid out a turn later,
// one on a loading page is disabled, and either takes no click. A control that is ready is clicked at once,
// with no turn of the event loop in between that could rebuild it.
inline void clickWhenReady(QWidget *widget)
{
    if (!widget) {
        qWarning("no widget to click: it was not found");
        return;
    }
    QPointer<QWidget> target(widget);
    if (!porlu::test::waitFor(
            [&] { return !target || (target->isVisible() && !target->rect().isEmpty() && target->isEnabled()); }, 5000))
        qWarning("clicking a widget that was never shown enabled with a size");
    if (!target) {
        qWarning("the widget to click was deleted before the click");
        return;
    }
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
}

inline core::LocatorStores memoryStores()
{
    core::LocatorStores stores;
    stores.openPreferenceStore = [] { return std::make_unique<core::MemoryKeyValueStore>(); };
    stores.openSecureStore = [] { return std::make_unique<core::MemorySecureStore>(); };
    return stores;
}

// Types the name and password into the sign-in page's password form and presses the sign-in button; false
// when the page is not the sign-in page or its form does not show.
[[nodiscard]] inline bool signInThroughLoginPage(QWidget *page, const QString &username, const QString &password)
{
    if (!qobject_cast<features::auth::LoginPage *>(page))
        return false;
    QTest::mouseClick(child<QPushButton>(page, "switchToUsernamePasswordLoginButton"), Qt::LeftButton);
    if (!porlu::test::waitFor([page] { return child<QWidget>(page, "usernamePasswordLoginForm")->isVisible(); }))
        return false;
    QLineEdit *name = child<core::AppTextField>(page, "usernameField")->lineEdit();
    QLineEdit *secret = child<core::AppTextField>(page, "passwordField")->lineEdit();
    name->clear();
    secret->clear();
    QTest::keyClicks(name, username);
    QTest::keyClicks(secret, password);
    QTest::mouseClick(child<QPushButton>(page, "loginButton"), Qt::LeftButton);
    return true;
}

class RunningProgram
{
public:
    ~RunningProgram() { stop(); }

    // Starts the program and waits for its window and the background start after the first frame.
    [[nodiscard]] bool start()
    {
        core::ServiceLocator::instance().reset();
        startup = std::make_unique<core::AppStartup>(core::ServiceLocator::instance(), core::programStartupHooks());
        startup->installUncaughtErrorHandler();
        startup->setQuitWithoutWindow(false);
        startup->setBackgroundDelayMs(0);
        bool backgroundDone = false;
        QObject::connect(startup.get(), &core::AppStartup::backgroundFinished, startup.get(),
                         [&backgroundDone] { backgroundDone = true; });
        const auto stores = [this] {
            core::LocatorStores chosen = chooseStores ? chooseStores() : memoryStores();
            chosen.registerFirst = [this](core::ServiceLocator &locator) {
                guardClock.registerRouter(locator);
                // The kit's image picker answers what the test scripts, in place of the platform's dialog.
                locator.registerInstance<core::IImageFilePicker>(imagePicker);
                // The workbench's file dialog likewise.
                locator.registerInstance<features::product_import::IProductFilePicker>(productFilePicker);
            };
            return chosen;
        };
        if (!runTask(startup->run(stores)).ok())
            return false;
        window = startup->appWidget();
        if (!window)
            return false;
        window->resize(1200, 900);
        return porlu::test::waitFor([&] { return backgroundDone; }, 5000) && startup->backgroundStarted();
    }

    // Before a navigation that follows the last one closely: the guard would refuse it.
    [[nodiscard]] bool letTheGuardRest() { return guardClock.letTheGuardRest(); }

    QWidget *currentPage() const { return window ? window->routerView()->currentPage() : nullptr; }

    // The window first, then the services, once the stream and the sign-out have settled.
    void stop()
    {
        if (!startup)
            return;
        delete window.data();
        QTest::qWait(100);
        resetServices();
        startup.reset();
    }

    // The stores of the next start; none: fresh memory stores.
    std::function<core::LocatorStores()> chooseStores;
    RouteGuardClock guardClock;
    ScriptedImagePicker imagePicker;
    ScriptedProductFilePicker productFilePicker;
    std::unique_ptr<core::AppStartup> startup;
    QPointer<core::AppWidget> window;
};

} // namespace porlu::test
