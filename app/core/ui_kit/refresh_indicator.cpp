#include "core/ui_kit/refresh_indicator.h"

#include "core/async/attempt.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/lazy_list_view.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace porlu::core {

namespace {

KitClock *g_refreshClock = nullptr;

KitClock &refreshClock()
{
    return g_refreshClock ? *g_refreshClock : KitClock::system();
}

// One wheel gesture of a window, kept by the window: a refresh that rebuilds the list under the wheel leaves the
// gesture going on over the new list.
class WheelPullGesture : public QObject
{
public:
    explicit WheelPullGesture(QObject *window)
        : QObject(window)
    {
        setObjectName(u"wheelPullGesture"_qs);
    }

    static WheelPullGesture &of(QWidget *window)
    {
        for (QObject *child : window->children()) {
            if (auto *gesture = dynamic_cast<WheelPullGesture *>(child))
                return *gesture;
        }
        return *new WheelPullGesture(window);
    }

    // Whether this turn may pull; every turn keeps the gesture going until the wheel rests.
    bool turn(Qt::ScrollPhase phase)
    {
        if (phase == Qt::ScrollBegin)
            m_pulled = false;
        const bool mayPull = !m_pulled;
        if (phase == Qt::ScrollEnd) {
            end();
        } else {
            KitClock &clock = refreshClock();
            if (!m_rest || m_restClock != &clock) {
                delete m_rest;
                m_rest = clock.createTimer(this);
                m_restClock = &clock;
                connect(m_rest, &KitTimer::timeout, this, [this] { m_pulled = false; });
            }
            m_rest->start(RefreshIndicator::kWheelRestMs);
        }
        return mayPull;
    }
    void pulled() { m_pulled = true; }
    void end()
    {
        m_pulled = false;
        if (m_rest)
            m_rest->stop();
    }

private:
    bool m_pulled = false;
    KitTimer *m_rest = nullptr;
    KitClock *m_restClock = nullptr;
};

} // namespace

void RefreshIndicator::setClock(KitClock *clock)
{
    g_refreshClock = clock;
}

RefreshIndicator::RefreshIndicator(QAbstractScrollArea *list, RefreshAction onRefresh, QWidget *parent,
                                   qreal strokeWidth)
    : QWidget(parent)
    , m_list(list)
    , m_onRefresh(std::move(onRefresh))
{
    setObjectName(u"refreshIndicator"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_spinner = new ProgressSpinner(24, strokeWidth, this);
    m_spinner->setObjectName(u"refreshIndicatorSpinner"_qs);
    m_spinner->hide();
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    list->setParent(this);
    column->addWidget(list, 1);
    // Only the direct list's viewport is watched, so nested lists do not pull.
    list->viewport()->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
}

qreal RefreshIndicator::strokeWidth() const
{
    return m_spinner->strokeWidth();
}

bool RefreshIndicator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const QScrollBar *bar = m_list->verticalScrollBar();
        // A reversed list starts at its bottom: the pull is there, and a turn up at its top asks for older rows.
        const auto *lazy = qobject_cast<const LazyListView *>(m_list);
        const bool pulled = lazy && lazy->isReversed() ? wheel->angleDelta().y() < 0 && bar->value() == bar->maximum()
                                                       : wheel->angleDelta().y() > 0 && bar->value() == bar->minimum();
        WheelPullGesture &gesture = WheelPullGesture::of(window());
        const bool mayPull = gesture.turn(wheel->phase());
        if (pulled && mayPull) {
            gesture.pulled();
            refresh();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RefreshIndicator::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5) {
        refresh();
        return;
    }
    QWidget::keyPressEvent(event);
}

void RefreshIndicator::refresh()
{
    if (m_refreshing || !m_onRefresh)
        return;
    m_scope.launch(runRefresh(), u"RefreshIndicator.refresh"_qs);
}

namespace {
// A refresh whose load a newer load of its page overtook has ended all the same.
QCoro::Task<> endedEvenIfOvertaken(RefreshIndicator::RefreshAction action)
{
    try {
        co_await action();
    } catch (const Cancelled &) {
    }
}
} // namespace

QCoro::Task<> RefreshIndicator::runRefresh()
{
    m_refreshing = true;
    ++m_refreshCount;
    m_spinner->show();
    auto outcome = co_await m_scope.guard(attempt(endedEvenIfOvertaken(m_onRefresh)));
    m_refreshing = false;
    m_spinner->hide();
    outcome.rethrowIfFailed(); // reported by the scope
    Q_EMIT refreshFinished();
}

} // namespace porlu::core
