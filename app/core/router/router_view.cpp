#include "core/router/router_view.h"

#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/router/appearance_follower.h"
#include "core/router/kept_page.h"
#include "core/router/not_found_page.h"
#include "core/router/page_registry.h"
#include "core/router/ready_page.h"
#include "core/router/routes.h"
#include "core/theme/theme_follow.h"
#include "core/ui_kit/plain_text.h"
#include "core/utils/logger_config.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace porlu::core {

namespace {

// The page modules loaded in this run; a module loads once and stays loaded.
QSet<QString> &loadedModules()
{
    static QSet<QString> loaded;
    return loaded;
}

// The page's scroll areas, the page itself among them when it is one.
QList<QAbstractScrollArea *> scrollAreasOf(QWidget *page)
{
    QList<QAbstractScrollArea *> areas = page->findChildren<QAbstractScrollArea *>();
    if (auto *own = qobject_cast<QAbstractScrollArea *>(page))
        areas.prepend(own);
    return areas;
}

QCoro::Task<> popAsked(QPointer<AppRouter> router)
{
    if (router)
        co_await router->maybePop();
}

} // namespace

RouterView::RouterView(AppRouter &router, QWidget *parent)
    : QStackedWidget(parent)
    , m_router(router)
{
    setObjectName(QStringLiteral("routerView"));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    connect(&m_router, &AppRouter::stackChanged, this, &RouterView::sync);
    qApp->installEventFilter(this);
    sync();
}

namespace {

void paintAgain(QWidget *window)
{
    window->setUpdatesEnabled(true);
    // The update request Qt sends as the window's updates come back paints nothing after a hold (the test of the
    // hold shows it): a request of its own paints the window.
    QCoreApplication::postEvent(window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

} // namespace

void RouterView::holdPaint()
{
    QWidget *top = window();
    if (m_heldWindow || !top->isVisible() || !top->updatesEnabled())
        return;
    m_heldWindow = top;
    top->setUpdatesEnabled(false);
    const quint64 hold = ++m_paintHold;
    // On the window's clock: a view that goes first (its window stays) leaves no window held.
    QTimer::singleShot(kMaxPaintHoldMs, top, [self = QPointer<RouterView>(this), top, hold] {
        if (self)
            self->releasePaint(hold);
        else if (!top->updatesEnabled())
            paintAgain(top);
    });
}

void RouterView::releasePaint(quint64 hold)
{
    if (hold != m_paintHold || !m_heldWindow)
        return;
    paintAgain(std::exchange(m_heldWindow, nullptr));
}

void RouterView::holdUntilReady(QWidget *page)
{
    // Its first paint waits for its short answers, a short while at most, instead of painting it twice.
    const auto *ready = dynamic_cast<const ReadyPage *>(page);
    if (ready && !ready->isReady())
        holdPaint();
}

void RouterView::releasePaintWhenReady(QWidget *page)
{
    if (!m_heldWindow)
        return;
    auto *ready = dynamic_cast<ReadyPage *>(page);
    if (!ready || ready->isReady()) {
        releasePaint(m_paintHold);
        return;
    }
    QPointer<RouterView> self(this);
    ready->whenReady([self, hold = m_paintHold] {
        if (self)
            self->releasePaint(hold);
    });
}

bool RouterView::isBackKey(const QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        return true;
    if (event->key() == Qt::Key_Back)
        return true;
    if (event->key() == Qt::Key_Left && event->modifiers() == Qt::AltModifier)
        return true;
    return event->matches(QKeySequence::Back);
}

bool RouterView::goBack()
{
    if (!m_router.canPop())
        return false;
    startDetached(popAsked(&m_router), u"back gesture"_qs);
    return true;
}

void RouterView::keyPressEvent(QKeyEvent *event)
{
    if (isBackKey(event) && goBack()) {
        event->accept();
        return;
    }
    QStackedWidget::keyPressEvent(event);
}

bool RouterView::eventFilter(QObject *watched, QEvent *event)
{
    // Alt+Left means back even inside a text field, which would take it as a cursor move; Escape stays the
    // field's and the page's first (a sheet, a search), and reaches the view only when they leave it.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool altLeft = key->key() == Qt::Key_Left && key->modifiers() == Qt::AltModifier;
        if ((altLeft || key->key() == Qt::Key_Back) && static_cast<QWidget *>(watched)->window() == window()
            && goBack())
            return true;
    }
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        const auto *press = static_cast<QMouseEvent *>(event);
        auto *widget = static_cast<QWidget *>(watched);
        // Only a press on this view's own window: a dialog above it keeps its own.
        if (press->button() == Qt::BackButton && widget->window() == window() && goBack())
            return true;
    }
    return QStackedWidget::eventFilter(watched, event);
}

QWidget *RouterView::currentPage() const
{
    if (m_router.stack().isEmpty())
        return nullptr;
    return m_pages.value(m_router.stack().last().id);
}

QWidget *RouterView::buildPage(int stackIndex)
{
    const AppRouter::StackEntry &entry = m_router.stack().at(stackIndex);
    if (entry.page)
        return entry.page(m_router, entry.id, this);
    const RouteEntry *tableEntry = entryForRoute(entry.data.name());
    const PageInfo *page = tableEntry ? tableEntry->page : nullptr;
    if (!page)
        return new NotFoundPage(m_router, this);
    if (page->deferred && !loadedModules().contains(page->name)) {
        auto *placeholder = core::makeTextLabel(this);
        placeholder->setObjectName(QStringLiteral("deferredPagePlaceholder"));
        placeholder->setAlignment(Qt::AlignCenter);
        placeholder->setText(QStringLiteral("…"));
        const quint64 id = entry.id;
        QTimer::singleShot(0, this, [this, id] { finishDeferred(id); });
        return placeholder;
    }
    try {
        return PageRegistry::instance().build(*page, entry.data, m_router, this);
    } catch (const std::exception &e) {
        LoggerConfig::getLogger(QStringLiteral("AppRouter"))
            .warning(QStringLiteral("Cannot build ") + entry.data.name() + QStringLiteral(": ") + logTextOf(e));
        return new NotFoundPage(m_router, this);
    }
}

void RouterView::finishDeferred(quint64 entryId)
{
    const auto &stack = m_router.stack();
    for (int i = 0; i < stack.size(); ++i) {
        if (stack.at(i).id != entryId)
            continue;
        if (const RouteEntry *tableEntry = entryForRoute(stack.at(i).data.name()))
            loadedModules().insert(tableEntry->page->name);
        QPointer<QWidget> old = m_pages.take(entryId);
        if (old) {
            removeWidget(old);
            old->deleteLater();
        }
        sync();
        return;
    }
}

void RouterView::releasePages(bool themeOnly)
{
    m_holding = true;
    const bool tearingDown = isTearingDown();
    // Deleted now: kept or on their way out, they would take the new look for nothing, and a kept page would come
    // back in the old one.
    for (const Retired &gone : std::exchange(m_retired, {}))
        delete gone.page.data();
    if (tearingDown)
        finishTeardown();
    for (const QPointer<QWidget> &page : std::exchange(m_kept, {}))
        delete page.data();
    m_releasedScroll.clear();
    // A page that shows the new look in place keeps everything it holds, its scroll positions among them.
    const auto showsInPlace = [themeOnly](const QWidget *page) {
        return followsTheme(page) && (themeOnly || followsLanguage(page));
    };
    QWidget *shown = currentPage();
    if (shown && !showsInPlace(shown)) {
        for (QAbstractScrollArea *area : scrollAreasOf(shown)) {
            if (!area->objectName().isEmpty() && area->isVisible() && area->verticalScrollBar()->value() > 0)
                m_releasedScroll.insert(area->objectName(), area->verticalScrollBar()->value());
        }
    }
    for (auto it = m_pages.begin(); it != m_pages.end();) {
        QWidget *page = it.value();
        if (showsInPlace(page)) {
            ++it;
            continue;
        }
        if (auto *follower = dynamic_cast<AppearanceFollower *>(page)) {
            if (!(themeOnly ? follower->keepForTheme() : follower->keepForLanguage()))
                follower->releaseAppearance();
            m_released.insert(it.key());
            ++it;
            continue;
        }
        // Deleted now, not later: the new style sheet would otherwise be applied to them as well.
        if (page) {
            removeWidget(page);
            delete page;
        }
        it = m_pages.erase(it);
    }
}

void RouterView::restorePages()
{
    m_holding = false;
    sync();
    if (m_releasedScroll.isEmpty())
        return;
    // A user who changed the theme halfway down a page stays where they were: the rebuilt page's areas of the same
    // name scroll back as soon as their content is tall enough, within the first second.
    QTimer::singleShot(0, this, [this, scroll = std::exchange(m_releasedScroll, {})] {
        QWidget *shown = currentPage();
        if (!shown)
            return;
        for (QAbstractScrollArea *area : scrollAreasOf(shown)) {
            const auto found = scroll.constFind(area->objectName());
            if (found == scroll.constEnd())
                continue;
            QScrollBar *bar = area->verticalScrollBar();
            const int wanted = *found;
            if (bar->maximum() >= wanted) {
                bar->setValue(wanted);
                continue;
            }
            auto *waiting = new QObject(bar);
            connect(bar, &QScrollBar::rangeChanged, waiting, [bar, wanted, waiting](int, int maximum) {
                if (maximum < wanted)
                    return;
                bar->setValue(wanted);
                waiting->deleteLater();
            });
            QTimer::singleShot(1000, waiting, &QObject::deleteLater);
        }
    });
}

QWidget *RouterView::keptPage(const QString &routeName) const
{
    return m_kept.value(routeName);
}

bool RouterView::keep(quint64 entryId, QWidget *page, const QSet<QString> &names)
{
    // A route that stays on the stack (a new home over the old one) gets a page of its own, as before.
    const QString name = m_routeNames.value(entryId);
    if (!page || name.isEmpty() || names.contains(name) || !dynamic_cast<KeptPage *>(page)
        || m_pageAccounts.value(entryId) != m_account || m_kept.value(name))
        return false;
    m_kept.insert(name, page);
    return true;
}

QWidget *RouterView::takeKept(int stackIndex)
{
    const AppRouter::StackEntry &entry = m_router.stack().at(stackIndex);
    if (entry.page)
        return nullptr;
    QPointer<QWidget> page = m_kept.take(entry.data.name());
    auto *kept = dynamic_cast<KeptPage *>(page.data());
    if (!kept)
        return nullptr;
    const RouteEntry *tableEntry = entryForRoute(entry.data.name());
    const PageInfo *info = tableEntry ? tableEntry->page : nullptr;
    kept->reopen(entry.data, info && info->argsFor ? info->argsFor(entry.data) : nullptr);
    return page;
}

void RouterView::dropKeptPages(quint64 account)
{
    for (const QPointer<QWidget> &page : std::exchange(m_kept, {}))
        retire(page, account);
}

void RouterView::retire(QWidget *page, quint64 account)
{
    if (!page)
        return;
    removeWidget(page);
    page->hide();
    m_retired.append({page, account});
    // Two turns on: the window is painted without the page first, then the page goes.
    if (m_retired.size() == 1)
        QTimer::singleShot(0, this, [this] { QTimer::singleShot(0, this, &RouterView::deleteNextRetired); });
}

void RouterView::deleteNextRetired()
{
    const bool tearingDown = isTearingDown();
    while (!m_retired.isEmpty()) {
        QPointer<QWidget> page = m_retired.first().page;
        if (!page) {
            m_retired.removeFirst();
            continue;
        }
        // A shell goes a built tab a turn, then its frame.
        if (auto *kept = dynamic_cast<KeptPage *>(page.data()); kept && kept->dropPart())
            break;
        m_retired.removeFirst();
        delete page.data();
        break;
    }
    if (!m_retired.isEmpty())
        QTimer::singleShot(0, this, &RouterView::deleteNextRetired);
    // The new look and the sign-in page that waited come each on a turn of its own.
    if (tearingDown && !isTearingDown())
        QTimer::singleShot(0, this, &RouterView::finishTeardown);
}

void RouterView::finishTeardown()
{
    Q_EMIT teardownFinished();
    if (m_buildAfterTeardown)
        QTimer::singleShot(0, this, &RouterView::buildAfterTeardown);
}

bool RouterView::isTearingDown() const
{
    return std::any_of(m_retired.begin(), m_retired.end(),
                       [this](const Retired &gone) { return gone.page && gone.account != m_account; });
}

void RouterView::buildAfterTeardown()
{
    if (!m_buildAfterTeardown)
        return;
    m_buildAfterTeardown = false;
    // Built on this turn, laid out and shown on the next.
    m_showNextTurn = true;
    sync();
    m_showNextTurn = false;
}

void RouterView::showTop()
{
    QWidget *shown = currentPage();
    if (!shown || currentWidget() == shown) {
        releasePaintWhenReady(shown);
        return;
    }
    if (indexOf(shown) < 0)
        addWidget(shown);
    setCurrentWidget(shown);
    Q_EMIT pageShown(shown);
    releasePaintWhenReady(shown);
}

bool RouterView::leavesSignIn(const QSet<quint64> &live) const
{
    for (auto it = m_pages.cbegin(); it != m_pages.cend(); ++it) {
        if (it.value() && !live.contains(it.key()) && m_routeNames.value(it.key()) == LoginRoute::name.toString())
            return true;
    }
    return false;
}

void RouterView::showAfterSignIn()
{
    if (!m_showAfterSignIn)
        return;
    // The window keeps what it shows until the page has been laid out, a turn on: its layouts and its first
    // paint come each on a turn of their own.
    QWidget *top = window();
    const bool hold = top->updatesEnabled();
    if (hold)
        top->setUpdatesEnabled(false);
    sync();
    if (hold)
        QTimer::singleShot(0, top, [top] { paintAgain(top); });
}

void RouterView::sync()
{
    if (m_holding)
        return;
    // What the view showed before this change: a page it replaces, once gone, leaves the stack's current widget to
    // whichever page comes next.
    const QPointer<QWidget> shownBefore = currentWidget();
    const bool hadPage = shownBefore != nullptr;
    const auto &stack = m_router.stack();
    QSet<quint64> live;
    QSet<QString> names;
    for (const AppRouter::StackEntry &entry : stack) {
        live.insert(entry.id);
        if (!entry.page)
            names.insert(entry.data.name());
    }
    const bool signingIn = names.contains(LoginRoute::name.toString());
    // A new account may sign in from here: what the pages of the last one kept goes, and the pages still on the
    // stack are not kept when they leave.
    if (signingIn) {
        dropKeptPages(m_account++);
    } else {
        // The last account's pages that are still on their way out go before any page is built for the next one:
        // they may hold what they share with it (a profile they watch stays loaded while they live).
        const bool tearingDown = isTearingDown();
        for (auto it = m_retired.begin(); it != m_retired.end();) {
            if (it->account == m_account) {
                ++it;
                continue;
            }
            const QPointer<QWidget> page = it->page;
            it = m_retired.erase(it);
            delete page.data();
        }
        m_buildAfterTeardown = false;
        if (tearingDown)
            Q_EMIT teardownFinished();
    }
    m_showAfterSignIn = false;
    if (!stack.isEmpty() && !m_showNextTurn && !m_pages.value(stack.last().id) && leavesSignIn(live)
        && !m_kept.value(stack.last().data.name())) {
        // Signed in: the first page of the account is built on this turn while the sign-in page still shows, and
        // takes its place, laid out, on the next; its first paint comes on the turn after, so that none of the
        // three makes a long stretch.
        const int topIndex = int(stack.size()) - 1;
        const AppRouter::StackEntry &top = stack.at(topIndex);
        const quint64 topId = top.id;
        QWidget *page = buildPage(topIndex);
        m_pages.insert(topId, page);
        if (!top.page) {
            m_routeNames.insert(topId, top.data.name());
            m_pageAccounts.insert(topId, m_account);
        }
        m_showAfterSignIn = true;
        QTimer::singleShot(0, this, &RouterView::showAfterSignIn);
        return;
    }
    for (auto it = m_pages.begin(); it != m_pages.end();) {
        if (!live.contains(it.key())) {
            if (!keep(it.key(), it.value(), names))
                retire(it.value(), m_pageAccounts.value(it.key(), m_account));
            m_released.remove(it.key());
            m_routeNames.remove(it.key());
            m_pageAccounts.remove(it.key());
            it = m_pages.erase(it);
        } else {
            ++it;
        }
    }
    if (stack.isEmpty())
        return;
    // Only the top page is built; the ones below it wait until they are shown.
    const int topIndex = int(stack.size()) - 1;
    const AppRouter::StackEntry &top = stack.at(topIndex);
    const quint64 topId = top.id;
    if (!m_pages.value(topId)) {
        // After a sign-out the sign-in page waits until the last account's pages are gone, a part a turn: the look
        // the sign-out brings back then applies to a window holding nothing, and the page is built in it.
        if (m_buildAfterTeardown || (signingIn && isTearingDown())) {
            m_buildAfterTeardown = true;
            holdPaint();
            return;
        }
        m_buildAfterTeardown = false;
        QWidget *page = takeKept(topIndex);
        const bool built = !page;
        if (built)
            page = buildPage(topIndex);
        if (built && !m_showNextTurn)
            addWidget(page);
        m_pages.insert(topId, page);
        if (!top.page) {
            m_routeNames.insert(topId, top.data.name());
            m_pageAccounts.insert(topId, m_account);
        }
        // Built after a teardown: laid out and shown on the next turn, so that neither makes a long stretch.
        if (built && m_showNextTurn) {
            QTimer::singleShot(0, this, &RouterView::showTop);
            return;
        }
    } else if (m_released.remove(topId)) {
        if (auto *follower = dynamic_cast<AppearanceFollower *>(m_pages.value(topId).data()))
            follower->restoreAppearance();
    }
    if (QWidget *shown = currentPage()) {
        // A page in place of one that is gone (a role switch's home), not one pushed over a page that stays.
        const bool replaces =
            hadPage && shownBefore != shown && (!shownBefore || !m_pages.values().contains(shownBefore.data()));
        if (indexOf(shown) < 0)
            addWidget(shown);
        setCurrentWidget(shown);
        Q_EMIT pageShown(shown);
        if (replaces)
            holdUntilReady(shown);
        releasePaintWhenReady(shown);
    }
}

} // namespace porlu::core
