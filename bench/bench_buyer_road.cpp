// The buyer's road as a person walks it: the real program's window against the sandbox marketplace running
// as its own process on loopback, driven by clicks on the widgets the user sees. For each action (sign-in,
// add to cart, open cart, theme switch, language switch, role switch, sign-out) it measures, from the click
// until the result shows and the window has been quiet for a while, the UI thread's longest stretch of
// work without waiting for events (a stall) and its busy time in all. The sandbox works in its own process,
// so the time spent waiting for it is not counted. Beside each action, in the same run and by the same meter, a
// bare Qt window does the least the action needs: it builds, lays out and paints as many labels as the program's
// window showed after the action, with the texts the window showed then (a Chinese page costs its shaping in both)
// and, in place of as many of them, the pictures it showed, drawn at their shown size; or, for the theme switch,
// restyles as many. An action that puts another page in place of the one shown (the
// sign-in, opening the cart, the sign-out, the role switch) does that in a bare stacked widget: the new page's labels
// go in over a page of as many labels as the window showed before, which the switch hides, and as many of the old
// page's widgets as the action destroyed go with it. Each action starts once the toast of the one before has left on
// its own timer. The budget: each stall
// within twice the bare one and within two frames; for the role switch and the sign-out the busy time within twice
// the bare one too.
// `bench_buyer_road [runs]` (default 3) prints the median of each.
#include "bench_mode.h"
#include "stall_meter.h"

#include "core/async/detached_task.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/router/router_view.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/ui_kit/app_bar_buttons.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/page_load.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/product_card.h"
#include "features/auth/presentation/login_page.h"
#include "features/cart/presentation/pages/cart_page.h"
#include "features/product/presentation/pages/product_list_page.h"
#include "features/profile/presentation/pages/profile/profile_role_switch_section.h"
#include "features/profile/presentation/pages/profile_page.h"
#include "features/profile/presentation/pages/profile_widgets/profile_list_tiles.h"
#include "program/app_widget.h"
#include "program/locator_setup.h"
#include "program/program_hooks.h"
#include "program/startup.h"

#include "porlu/config/app_settings.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTest>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace porlu;
using namespace porlu::core;
using namespace porlu::features::profile;
using porlu::features::auth::LoginPage;
using porlu::features::cart::CartPage;
using porlu::features::product::ProductListPage;

namespace {

// The short mode waits less for the window to be quiet: it checks that every action finishes, not its time.
const int kQuietMs = porlu::bench::sized(600, 150);
// Each action's longest stall within this many times the bare window's (CONTRIBUTING.md: it stands beside the 50 ms
// of a frozen-window budget, and means the same on a slow machine and a fast one).
constexpr double kBudgetRatio = 2.0;
// And never longer than two frames, however slow the bare window is.
constexpr double kTwoFramesMs = 2 * 1000.0 / 60.0;
// The actions that tear a page down and build another, whose busy time in all stays within the same ratio too: the
// work they set off after the first frame (old pages torn down, lists filled) is what a user feels as a sluggish
// window.
const QStringList kBusyBudgeted{u"role switch"_qs, u"sign-out"_qs};

// The least work of an action, as a bare window does it.
enum class BareWork {
    build,
    restyle,
    // A new page made current over the page shown before.
    replace
};

const QStringList kActions{u"sign-in"_qs,         u"add to cart"_qs, u"open cart"_qs, u"theme switch"_qs,
                           u"language switch"_qs, u"role switch"_qs, u"sign-out"_qs};

struct Picture {
    QSize shown;
    QImage image;
};

struct Measure {
    double longestMs = 0;
    double busyMs = 0;
    bool ok = false;
    // The widgets the window showed once the result did, and before the action; those the action destroyed.
    int widgets = 0;
    int widgetsBefore = 0;
    int widgetsGone = 0;
    // The texts the window's labels and buttons showed once the result did, and its pictures.
    QStringList texts;
    QList<Picture> pictures;
};

BareWork bareWorkOf(const QString &action)
{
    if (action == u"theme switch"_qs)
        return BareWork::restyle;
    static const QStringList replacing{u"sign-in"_qs, u"open cart"_qs, u"sign-out"_qs, u"role switch"_qs};
    return replacing.contains(action) ? BareWork::replace : BareWork::build;
}

int shownWidgets(QWidget *root)
{
    if (!root)
        return 0;
    int count = 0;
    for (const QWidget *widget : root->findChildren<QWidget *>())
        count += widget->isVisible() ? 1 : 0;
    return count;
}

QStringList shownTexts(QWidget *root)
{
    QStringList texts;
    if (!root)
        return texts;
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (!widget->isVisible())
            continue;
        QString text;
        if (auto *label = qobject_cast<QLabel *>(widget))
            text = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            text = button->text();
        if (!text.isEmpty())
            texts.append(text);
    }
    return texts;
}

QList<Picture> shownPictures(QWidget *root)
{
    QList<Picture> pictures;
    if (!root)
        return pictures;
    for (auto *picture : root->findChildren<CachedNetworkImage *>()) {
        if (picture->isVisible() && picture->state() == CachedNetworkImage::State::loaded && !picture->image().isNull())
            pictures.append({picture->size(), picture->image()});
    }
    return pictures;
}

// A picture drawn into its box, the least a shown picture costs.
class BarePicture : public QWidget
{
public:
    explicit BarePicture(const Picture &picture)
        : m_image(picture.image)
    {
        setFixedSize(picture.shown);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(rect()), m_image);
    }

private:
    QImage m_image;
};

// Counts the paint events of one widget.
class PaintCount : public QObject
{
public:
    void watch(QWidget *widget)
    {
        if (m_widget)
            m_widget->removeEventFilter(this);
        m_widget = widget;
        m_paints = 0;
        widget->installEventFilter(this);
    }
    int paints() const { return m_paints; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint)
            ++m_paints;
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_widget;
    int m_paints = 0;
};

// `count` widgets: the pictures, then labels showing `texts` in turn (numbered items without them).
QWidget *labelPage(int count, QList<QLabel *> &labels, const QStringList &texts = {},
                   const QList<Picture> &pictures = {})
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    labels.clear();
    const int drawn = qMin(int(pictures.size()), count - 1);
    for (int i = 0; i < count; ++i) {
        QWidget *item = nullptr;
        if (i < drawn) {
            item = new BarePicture(pictures.at(i));
        } else {
            auto *label = new QLabel(texts.isEmpty() ? u"Item %1"_qs.arg(i) : texts.at(i % texts.size()));
            labels.append(label);
            item = label;
        }
        grid->addWidget(item, i / 8, i % 8);
    }
    return page;
}

// A bare window of `action.widgets` labels with its texts doing `work`, measured from the start of the work until
// the last label has been painted and the window is quiet, as an action of the road is. A replacing work's window
// first shows a page of `action.widgetsBefore` labels; the switch destroys `action.widgetsGone` of them.
Measure bareAction(UiStallMeter &meter, BareWork work, const Measure &action)
{
    const int count = qMax(1, action.widgets);
    std::unique_ptr<QWidget> window;
    QList<QLabel *> labels;
    const auto build = [&] {
        window.reset(labelPage(count, labels, action.texts, action.pictures));
        window->resize(1280, 900);
        window->show();
    };
    PaintCount painted;
    Measure m;
    QStackedWidget *stack = nullptr;
    QPointer<QWidget> doomed;
    if (work == BareWork::replace) {
        stack = new QStackedWidget;
        window.reset(stack);
        auto *old = new QWidget;
        auto *rows = new QVBoxLayout(old);
        QList<QLabel *> kept;
        rows->addWidget(labelPage(qMax(1, action.widgetsBefore - action.widgetsGone), kept));
        if (action.widgetsGone > 0) {
            doomed = labelPage(action.widgetsGone, labels);
            rows->addWidget(doomed);
        }
        labels = kept;
        stack->addWidget(old);
        stack->resize(1280, 900);
        stack->show();
    } else if (work != BareWork::build) {
        build();
    }
    if (work != BareWork::build) {
        painted.watch(labels.last());
        if (!runUntil(
                meter, [&] { return painted.paints() > 0; }, 20000, kQuietMs))
            return m;
    }
    meter.start();
    switch (work) {
    case BareWork::build:
        build();
        painted.watch(labels.last());
        break;
    case BareWork::restyle:
        painted.watch(labels.last());
        window->setStyleSheet(u"QWidget { background: #202124; color: #e8eaed; }"_qs);
        break;
    case BareWork::replace: {
        QWidget *next = labelPage(count, labels, action.texts, action.pictures);
        stack->addWidget(next);
        stack->setCurrentWidget(next);
        if (doomed)
            doomed->deleteLater();
        painted.watch(labels.last());
        break;
    }
    }
    m.ok = runUntil(
        meter, [&] { return painted.paints() > 0; }, 20000, kQuietMs);
    meter.stop();
    m.longestMs = meter.longestMs();
    m.busyMs = meter.busyMs();
    m.widgets = count;
    return m;
}

// The sandbox server named by PORLU_SANDBOX_SERVER, else the one of this build tree.
QString serverProgram()
{
    const QString named = qEnvironmentVariable("PORLU_SANDBOX_SERVER");
    return !named.isEmpty()
               ? named
               : QCoreApplication::applicationDirPath() + u"/../tools/sandbox-server/porlu-sandbox-server"_qs;
}

// The sandbox as its own process, so its work never lands on the measured thread.
class Sandbox
{
public:
    ~Sandbox()
    {
        if (!m_process)
            return;
        m_process->terminate();
        if (!m_process->waitForFinished(5000))
            m_process->kill();
        m_process->waitForFinished(5000);
    }

    bool start(const QString &password)
    {
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(m_process.get(), &QProcess::readyRead, m_process.get(),
                         [this] { m_output += QString::fromUtf8(m_process->readAll()); });
        m_process->start(serverProgram(), {u"--port"_qs, u"0"_qs, u"--password"_qs, password});
        if (!m_process->waitForStarted(10000))
            return false;
        static const QRegularExpression listening(u"listening on 127\\.0\\.0\\.1:(\\d+)"_qs);
        QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired()) {
            const QRegularExpressionMatch match = listening.match(m_output);
            if (match.hasMatch()) {
                m_port = static_cast<quint16>(match.captured(1).toUInt());
                return true;
            }
            m_process->waitForReadyRead(50);
        }
        return false;
    }

    quint16 port() const { return m_port; }
    const QString &output() const { return m_output; }

private:
    std::unique_ptr<QProcess> m_process;
    QString m_output;
    quint16 m_port = 0;
};

QCoro::Task<> finish(QCoro::Task<> task, bool *done, bool *failed)
{
    try {
        co_await std::move(task);
    } catch (...) {
        *failed = true;
    }
    *done = true;
}

LocatorStores memoryStores()
{
    LocatorStores stores;
    stores.openPreferenceStore = [] { return std::make_unique<MemoryKeyValueStore>(); };
    stores.openSecureStore = [] { return std::make_unique<MemorySecureStore>(); };
    return stores;
}

template<class T>
T *named(QObject *root, const QString &name)
{
    return root ? root->findChild<T *>(name) : nullptr;
}

// One walk of the road, the program started afresh.
class Road
{
public:
    // The sandbox keeps its cart between runs: each run adds another product, so that the badge rises.
    Road(UiStallMeter &meter, QString password, int run)
        : m_meter(meter)
        , m_password(std::move(password))
        , m_run(run)
    {}
    ~Road()
    {
        delete m_window.data();
        QTest::qWait(100);
        ServiceLocator::instance().reset();
        m_startup.reset();
    }

    bool start()
    {
        ServiceLocator::instance().reset();
        m_startup = std::make_unique<AppStartup>(ServiceLocator::instance(), programStartupHooks());
        m_startup->setQuitWithoutWindow(false);
        bool background = false;
        QObject::connect(m_startup.get(), &AppStartup::backgroundFinished, m_startup.get(),
                         [&background] { background = true; });
        bool done = false;
        bool failed = false;
        startDetached(finish(m_startup->run(memoryStores), &done, &failed), u"bench start-up"_qs);
        if (!idle([&done] { return done; }, 30000) || failed || !m_startup->appWidget())
            return false;
        m_window = m_startup->appWidget();
        m_window->resize(1280, 900);
        return idle([&background] { return background; }, 30000);
    }

    // Every action in the order a person takes them: the buyer's six, then the seller's role switch.
    QMap<QString, Measure> walk()
    {
        QMap<QString, Measure> out;
        out[u"sign-in"_qs] = signIn(u"buyer"_qs, true);
        if (!out[u"sign-in"_qs].ok)
            return out;
        out[u"add to cart"_qs] = addToCart();
        out[u"open cart"_qs] = openCart();
        if (!openProfile())
            return out;
        out[u"theme switch"_qs] = switchTheme();
        out[u"language switch"_qs] = switchLanguage();
        out[u"sign-out"_qs] = signOut();
        if (!signIn(u"seller"_qs, false).ok || !openProfile())
            return out;
        out[u"role switch"_qs] = switchRole();
        return out;
    }

private:
    QString path() const
    {
        const AppRouter &router = ServiceLocator::instance().get<AppRouter>();
        return router.stack().isEmpty() ? QString() : router.stack().last().data.path;
    }
    QWidget *page() const { return m_window ? m_window->routerView()->currentPage() : nullptr; }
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

    // Waits outside any measure.
    bool idle(const std::function<bool()> &done, int timeoutMs = 20000)
    {
        return runUntil(m_meter, done, timeoutMs, kQuietMs);
    }

    bool toastOnScreen() const
    {
        const auto toasts = m_window->findChildren<AppToastWidget *>(QString(), Qt::FindDirectChildrenOnly);
        return std::any_of(toasts.cbegin(), toasts.cend(), [](const QWidget *toast) { return toast->isVisible(); });
    }

    // One measured action: act() as the user, then until shown() holds and the window is quiet. It starts once the
    // toast of the action before has left on its own timer, whose fade is that action's, not this one's.
    Measure measure(const std::function<void()> &act, const std::function<bool()> &shownResult)
    {
        Measure m;
        if (!idle([this] { return !toastOnScreen(); }, 10000))
            return m;
        m.widgetsBefore = shownWidgets(m_window);
        QList<QPointer<QWidget>> before;
        for (QWidget *widget : m_window->findChildren<QWidget *>())
            before.append(widget);
        m_meter.start();
        act();
        m.ok = runUntil(m_meter, shownResult, 20000, kQuietMs);
        m_meter.stop();
        if (!m.ok)
            std::fprintf(stderr, "bench_buyer_road: the result did not show within 20 s (at %s)\n", qPrintable(path()));
        m.longestMs = m_meter.longestMs();
        m.busyMs = m_meter.busyMs();
        m.widgets = shownWidgets(m_window);
        m.widgetsGone = int(std::count_if(before.cbegin(), before.cend(), [](const auto &w) { return w.isNull(); }));
        m.texts = shownTexts(m_window);
        m.pictures = shownPictures(m_window);
        return m;
    }

    static Measure failed(const char *why)
    {
        std::fprintf(stderr, "bench_buyer_road: %s\n", why);
        return {};
    }

    void click(QWidget *widget, QPoint at = QPoint())
    {
        if (widget)
            QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
    }

    Measure signIn(const QString &username, bool measured)
    {
        if (!idle([this] { return qobject_cast<LoginPage *>(page()) && page()->isVisible(); }))
            return {};
        QWidget *login = page();
        click(named<QPushButton>(login, u"switchToUsernamePasswordLoginButton"_qs));
        if (!idle([login] {
                auto *form = named<QWidget>(login, u"usernamePasswordLoginForm"_qs);
                return form && form->isVisible();
            }))
            return {};
        QLineEdit *name = named<AppTextField>(login, u"usernameField"_qs)->lineEdit();
        QLineEdit *secret = named<AppTextField>(login, u"passwordField"_qs)->lineEdit();
        name->clear();
        secret->clear();
        QTest::keyClicks(name, username);
        QTest::keyClicks(secret, m_password);
        const auto home = [this] {
            if (path() == u"/login"_qs || !page())
                return false;
            // The buyer sees the feed's first page; another role its own home.
            auto *feed = shown<ProductListPage>();
            return !feed || (!feed->products().isEmpty() && feed->isVisible());
        };
        const auto press = [this, login] { click(named<QPushButton>(login, u"loginButton"_qs)); };
        if (!measured) {
            press();
            Measure m;
            m.ok = idle(home);
            return m;
        }
        return measure(press, home);
    }

    CartButton *feedCartButton() const
    {
        auto *feed = shown<ProductListPage>();
        return feed ? feed->findChild<CartButton *>() : nullptr;
    }

    Measure addToCart()
    {
        auto *feed = shown<ProductListPage>();
        CartButton *cart = feedCartButton();
        if (!feed || !cart)
            return {};
        // A shown card whose quick add puts the product in the cart without asking for a SKU.
        UIProductCard *card = nullptr;
        int skip = m_run;
        for (auto *candidate : feed->findChildren<UIProductCard *>()) {
            if (candidate->objectName().startsWith(u"productItem_"_qs) && candidate->isVisible()
                && candidate->quickAddButton() && candidate->quickAddButton()->isEnabled()
                && candidate->data().canQuickAdd && !candidate->data().requiresSkuSelection && skip-- == 0) {
                card = candidate;
                break;
            }
        }
        if (!card)
            return {};
        const int before = cart->badge()->count();
        QPointer<QToolButton> button = card->quickAddButton();
        return measure([this, button] { click(button); },
                       [this, before] {
                           CartButton *now = feedCartButton();
                           return now && now->badge()->count() > before;
                       });
    }

    Measure openCart()
    {
        QPointer<CartButton> cart = feedCartButton();
        if (!cart)
            return {};
        return measure([this, cart] { click(cart); },
                       [this] {
                           auto *page = shown<CartPage>();
                           return page && page->isVisible() && !page->isLoading()
                                  && page->load().state() == porlu::core::LoadState::content;
                       });
    }

    // Back home and onto the tab that holds the profile, clicking the rail as the user does.
    bool openProfile()
    {
        if (auto *cart = shown<CartPage>()) {
            click(cart->backButton());
            if (!idle([this] { return !shown<CartPage>(); }))
                return false;
        }
        for (int entry = 5; entry >= 0; --entry) {
            auto *rail = named<QWidget>(page(), u"baseScaffoldRailEntry_%1"_qs.arg(entry));
            if (!rail || !rail->isVisible())
                continue;
            click(rail);
            if (idle(
                    [this] {
                        auto *profile = shown<ProfilePage>();
                        return profile && profile->isVisible();
                    },
                    5000))
                return true;
        }
        return false;
    }

    Measure switchTheme()
    {
        auto *profile = shown<ProfilePage>();
        auto *tile = named<SecurityListTile>(profile, u"themeSettingTile"_qs);
        if (!tile)
            return {};
        const QString before = tile->subtitle();
        click(tile);
        QDialog *dialog = nullptr;
        if (!idle([&] { return (dialog = named<QDialog>(m_window, u"themeDialog"_qs)) && dialog->isVisible(); }))
            return {};
        // The other of light and dark than what shows now.
        const bool dark = before == l10n::catalogue().darkThemeDisplay();
        QRadioButton *radio =
            named<QRadioButton>(named<QWidget>(dialog, dark ? u"lightOption"_qs : u"darkOption"_qs), u"radio"_qs);
        if (!radio)
            return {};
        QPointer<QRadioButton> choice = radio;
        return measure([this, choice] { click(choice); },
                       [this, before] {
                           auto *now = named<SecurityListTile>(shown<ProfilePage>(), u"themeSettingTile"_qs);
                           return now && now->subtitle() != before && !named<QDialog>(m_window, u"themeDialog"_qs);
                       });
    }

    Measure switchLanguage()
    {
        auto *tile = named<QWidget>(shown<ProfilePage>(), u"languageSettingTile"_qs);
        if (!tile)
            return failed("language: no language tile on the profile page");
        click(tile);
        // The first language offered that is not the current one.
        QPointer<QRadioButton> choice;
        if (!idle([&] {
                for (auto *dialog : m_window->findChildren<QDialog *>()) {
                    if (!dialog->isVisible())
                        continue;
                    for (auto *radio : dialog->findChildren<QRadioButton *>()) {
                        if (radio->objectName().startsWith(u"languageOption_"_qs) && !radio->isChecked() && !choice)
                            choice = radio;
                    }
                }
                return !choice.isNull();
            }))
            return failed("language: the language dialog did not open");
        auto changed = std::make_shared<bool>(false);
        QMetaObject::Connection watch =
            QObject::connect(&l10n::LocalizationsScope::instance(), &l10n::LocalizationsScope::localeChanged,
                             [changed] { *changed = true; });
        const Measure m = measure([this, choice] { click(choice); }, [changed] { return *changed; });
        QObject::disconnect(watch);
        return m;
    }

    Measure signOut()
    {
        QPushButton *logout = named<QPushButton>(shown<ProfilePage>(), u"logoutButton"_qs);
        if (!logout)
            return {};
        click(logout);
        QDialog *confirm = nullptr;
        if (!idle([&] { return (confirm = named<QDialog>(m_window, u"logoutDialog"_qs)) && confirm->isVisible(); }))
            return {};
        QPointer<QPushButton> yes = named<QPushButton>(confirm, u"confirmButton"_qs);
        return measure([this, yes] { click(yes); },
                       [this] { return path() == u"/login"_qs && qobject_cast<LoginPage *>(page()); });
    }

    Measure switchRole()
    {
        auto *profile = shown<ProfilePage>();
        if (!profile)
            return {};
        const QString from = path();
        // The seller lands on one of its homes; the card of the other one switches.
        RoleCard *target = nullptr;
        for (const QString &name : {u"sellerRoleCard"_qs, u"buyerRoleCard"_qs}) {
            auto *card = named<RoleCard>(profile, name);
            if (card && card->isVisible() && card->isEnabled() && card->hasTapAction() && !target)
                target = card;
        }
        if (!target)
            return {};
        click(target);
        QDialog *confirm = nullptr;
        if (!idle([&] { return (confirm = named<QDialog>(m_window, u"switchRoleDialog"_qs)) && confirm->isVisible(); }))
            return {};
        QPointer<QPushButton> yes = named<QPushButton>(confirm, u"confirmButton"_qs);
        return measure(
            [this, yes] { click(yes); },
            [this, from] { return path() != from && path() != u"/login"_qs && page() && page()->isVisible(); });
    }

    UiStallMeter &m_meter;
    QString m_password;
    int m_run;
    std::unique_ptr<AppStartup> m_startup;
    QPointer<AppWidget> m_window;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const int runs = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : porlu::bench::sized(3, 1);

    const QString password = u"bench-"_qs + QString::number(QRandomGenerator::system()->generate64(), 36);
    Sandbox sandbox;
    if (!sandbox.start(password)) {
        std::fprintf(stderr, "The sandbox did not start:\n%s\n", qPrintable(sandbox.output()));
        return 1;
    }
    config::AppSettings::setApiBaseUrl(QStringLiteral("http://127.0.0.1:%1/api").arg(sandbox.port()));

    UiStallMeter meter;
    struct Figures {
        std::vector<double> longest, busy, bareLongest, bareBusy, widgets, gone;
    };
    QMap<QString, Figures> figures;
    QMap<QString, int> failed;
    for (int run = 0; run < runs; ++run) {
        l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        QMap<QString, Measure> walked;
        {
            Road road(meter, password, run);
            if (!road.start()) {
                std::fprintf(stderr, "The program did not start\n");
                return 1;
            }
            walked = road.walk();
        }
        // The bare window after the program's is gone, each action's work with the widgets it showed.
        for (const QString &action : kActions) {
            const Measure m = walked.value(action);
            const Measure bare = m.ok ? bareAction(meter, bareWorkOf(action), m) : Measure();
            if (!m.ok || !bare.ok) {
                ++failed[action];
                continue;
            }
            Figures &f = figures[action];
            f.longest.push_back(m.longestMs);
            f.busy.push_back(m.busyMs);
            f.bareLongest.push_back(bare.longestMs);
            f.bareBusy.push_back(bare.busyMs);
            f.widgets.push_back(m.widgets);
            f.gone.push_back(m.widgetsGone);
        }
    }

    QTextStream out(stdout);
    out << QStringLiteral("UI thread per action, median of %1 run(s), beside a bare Qt window doing the least the "
                          "action needs with as many widgets; budget: the longest stall within %2x the bare one and "
                          "%3 ms, the busy time of %4 within %2x\n")
               .arg(runs)
               .arg(kBudgetRatio, 0, 'f', 1)
               .arg(kTwoFramesMs, 0, 'f', 1)
               .arg(kBusyBudgeted.join(u" and "_qs));
    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9  %10\n")
               .arg(u"action"_qs, -16)
               .arg(u"widgets"_qs, 8)
               .arg(u"gone"_qs, 5)
               .arg(u"stall ms"_qs, 9)
               .arg(u"bare ms"_qs, 8)
               .arg(u"ratio"_qs, 6)
               .arg(u"busy ms"_qs, 8)
               .arg(u"bare ms"_qs, 8)
               .arg(u"ratio"_qs, 6)
               .arg(u"within budget"_qs);
    bool allFinished = true;
    bool allWithin = true;
    for (const QString &action : kActions) {
        const Figures f = figures.value(action);
        if (f.longest.empty()) {
            out << QStringLiteral("%1 %2\n").arg(action, -16).arg(u"did not finish"_qs, 17);
            allFinished = false;
            continue;
        }
        const double stall = median(f.longest);
        const double bareStall = median(f.bareLongest);
        const double busyMs = median(f.busy);
        const double bareBusy = median(f.bareBusy);
        const double stallRatio = bareStall > 0 ? stall / bareStall : 0;
        const double busyRatio = bareBusy > 0 ? busyMs / bareBusy : 0;
        const bool within = stallRatio <= kBudgetRatio && stall <= kTwoFramesMs
                            && (!kBusyBudgeted.contains(action) || busyRatio <= kBudgetRatio);
        allWithin = allWithin && within;
        allFinished = allFinished && failed.value(action) == 0;
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9  %10%11\n")
                   .arg(action, -16)
                   .arg(median(f.widgets), 8, 'f', 0)
                   .arg(median(f.gone), 5, 'f', 0)
                   .arg(stall, 9, 'f', 1)
                   .arg(bareStall, 8, 'f', 1)
                   .arg(stallRatio, 6, 'f', 2)
                   .arg(busyMs, 8, 'f', 1)
                   .arg(bareBusy, 8, 'f', 1)
                   .arg(busyRatio, 6, 'f', 2)
                   .arg(within ? u"yes"_qs : u"no"_qs)
                   .arg(failed.value(action) ? u" (%1 run(s) did not finish)"_qs.arg(failed.value(action)) : QString());
    }
    out.flush();
    // An action that did not finish is a wrong result; a ratio above the budget fails the full run only.
    if (!allFinished)
        return 2;
    return porlu::bench::verdict(allWithin);
}
