/*
 * Paints placeholders for loading tables and card lists, and builds the message shown for an empty
 * list. Each bar registers with one shared ticker when shown and leaves it when hidden or
 * destroyed. The ticker's timer only asks the registered bars to repaint, and each bar works out
 * the position of its highlight from its own clock. The table and card loaders just arrange such
 * bars, so they need no animation code of their own.
 */
#include "features/admin/framework/admin_skeleton_loader.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

namespace porlu::features::admin {

using namespace core;

namespace {

// The one frame timer of every shown skeleton bar.
class AdminSkeletonTicker
{
public:
    static AdminSkeletonTicker &instance()
    {
        static AdminSkeletonTicker ticker;
        return ticker;
    }
    // The timer is created with the first bar and started again whenever a bar joins while it is
    // stopped. The set holds plain pointers, so a bar must be removed before it dies.
    void add(AdminSkeletonBar *bar)
    {
        m_bars.insert(bar);
        if (!m_timer) {
            m_timer = new QTimer;
            m_timer->setInterval(AdminSkeletonBar::kFrameMs);
            QObject::connect(m_timer, &QTimer::timeout, [this] {
                // update() only schedules a paint, so no bar joins or leaves the set during this
                // loop.
                for (AdminSkeletonBar *shown : std::as_const(m_bars))
                    shown->update();
            });
        }
        if (!m_timer->isActive())
            m_timer->start();
    }
    // The timer stops with the last bar, so hidden skeletons cost no wake-ups. The object is kept
    // for the next add.
    void remove(AdminSkeletonBar *bar)
    {
        m_bars.remove(bar);
        if (m_bars.isEmpty() && m_timer)
            m_timer->stop();
    }
    int count() const { return int(m_bars.size()); }
    bool running() const { return m_timer && m_timer->isActive(); }

private:
    QSet<AdminSkeletonBar *> m_bars;
    QTimer *m_timer = nullptr; // lives for the process, like the ticker
};

// The three bars with their gaps and margins need 3 * 14 + 2 * 12 + 2 * 16 = 98 pixels of the
// fixed card height. The stretch takes what remains, so the bars stay at the top.
QWidget *skeletonCardFrame(QWidget *parent)
{
    auto *card =
        new RoundedPanel(kitScheme(parent).surface, withOpacity(kitScheme(parent).outlineVariant, 0.6), 12, parent);
    card->setObjectName(u"adminCardSkeleton"_qs);
    card->setFixedHeight(AdminCardSkeletonList::kCardHeight);
    auto *lines = new QVBoxLayout(card);
    lines->setContentsMargins(16, 16, 16, 16);
    lines->setSpacing(12);
    for (const int width : {150, 200, 100})
        lines->addWidget(new AdminSkeletonBar(width, 14, card), 0, Qt::AlignLeft);
    lines->addStretch(1);
    return card;
}

} // namespace

AdminSkeletonBar::AdminSkeletonBar(int width, int height, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"adminSkeletonBar"_qs);
    setFixedSize(width, height);
    // The rounded corners leave pixels unpainted, so the parent's background must be drawn beneath
    // the bar.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

AdminSkeletonBar::~AdminSkeletonBar()
{
    // The base destructor can no longer reach this class's hideEvent, so a bar destroyed while
    // visible has to leave the ticker here. Otherwise the next timeout would use a dangling
    // pointer.
    stopTicking();
}

int AdminSkeletonBar::tickingBars()
{
    return AdminSkeletonTicker::instance().count();
}

bool AdminSkeletonBar::isTimerRunning()
{
    return AdminSkeletonTicker::instance().running();
}

// Gives the position within the current sweep, from 0 up to but not including 1. After two and a
// quarter periods it is 0.25. The cast comes before the division, as dividing integers would
// always give 0.
qreal AdminSkeletonBar::phase() const
{
    if (!m_ticking)
        return 0;
    return qreal(m_clock.elapsed() % kPeriodMs) / kPeriodMs;
}

void AdminSkeletonBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A repeated show event must not restart the clock, or the highlight would jump back to the
    // start. After a hide the sweep does begin again from 0.
    if (!m_ticking) {
        m_ticking = true;
        m_clock.start();
        AdminSkeletonTicker::instance().add(this);
    }
}

void AdminSkeletonBar::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    stopTicking();
}

void AdminSkeletonBar::stopTicking()
{
    if (!m_ticking)
        return;
    m_ticking = false;
    AdminSkeletonTicker::instance().remove(this);
}

void AdminSkeletonBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    // Half the height, but at most 6: a bar 14 high gets 6, one 8 high gets 4.
    const qreal radius = qMin(box.height() / 2, 6.0);
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    const bool dark = kitIsDark(this);
    painter.fillPath(path, dark ? QColor(255, 255, 255, 26) : QColor(0, 0, 0, 20));
    const qreal v = phase();
    QLinearGradient sweep(box.topLeft(), box.topRight());
    const QColor clear(255, 255, 255, 0);
    const QColor soft(255, 255, 255, 77); // white at 30 %
    sweep.setColorAt(0, clear);
    // Gradient positions must lie between 0 and 1, and the two ends are set separately as clear.
    // At v = 0.5 the stops are 0.2, 0.5 and 0.8. At v = 0.1 the one at -0.2 is dropped, and at v =
    // 0.9 the one at 1.2, so the highlight is cut off at the bar's edge.
    const auto stop = [&sweep](qreal at, const QColor &colour) {
        if (at > 0 && at < 1)
            sweep.setColorAt(at, colour);
    };
    stop(v - 0.3, clear);
    stop(v, soft);
    stop(v + 0.3, clear);
    sweep.setColorAt(1, clear);
    painter.fillPath(path, sweep);
}

// A negative column count is treated as 0, which leaves empty rows with their separating lines.
TableSkeletonLoader::TableSkeletonLoader(int columnCount, QWidget *parent)
    : QWidget(parent)
    , m_columnCount(qMax(columnCount, 0))
{
    setObjectName(u"tableSkeletonLoader"_qs);
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (int row = 0; row < kRowCount; ++row) {
        auto *line = new QWidget(this);
        line->setObjectName(u"tableSkeletonRow"_qs);
        line->setFixedHeight(kRowHeight);
        auto *cells = new QHBoxLayout(line);
        cells->setContentsMargins(12, 0, 12, 0);
        cells->setSpacing(12);
        for (int column = 0; column < m_columnCount; ++column) {
            auto *cell = new QWidget(line);
            auto *holder = new QHBoxLayout(cell);
            holder->setContentsMargins(0, 0, 0, 0);
            auto *bar = new AdminSkeletonBar(100 + 10 * column, 12, cell);
            // The cell, not the bar, decides the row's width: a narrow cell cuts its bar.
            bar->setMinimumWidth(0);
            bar->setMaximumWidth(100 + 10 * column);
            bar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            holder->addWidget(bar, 0, Qt::AlignLeft | Qt::AlignVCenter);
            // An ignored width hint leaves the division to the stretch factors alone: one share
            // for the first column and two for each other. With four columns in a row 760 wide,
            // margins and gaps take 60 and the remaining 700 splits into 100, 200, 200 and 200.
            cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            cells->addWidget(cell, column == 0 ? 1 : 2);
        }
        rows->addWidget(line);
    }
    rows->addStretch(1);
}

void TableSkeletonLoader::paintEvent(QPaintEvent *)
{
    // A faint line under every row.
    QPainter painter(this);
    const QColor line = withOpacity(kitScheme(this).outlineVariant, 0.5);
    // Each line covers the last pixel of its row, so with rows 48 high the first would be at y =
    // 47. This relies on the zero margins and spacing set in the constructor.
    for (int row = 1; row <= kRowCount; ++row)
        painter.fillRect(QRect(0, row * kRowHeight - 1, width(), 1), line);
}

// With shrinkWrap the cards sit directly in this widget's layout, so its height hint is that of
// all cards and the gaps between them. Without it they go into a scroll area that can be smaller
// than its content.
AdminCardSkeletonList::AdminCardSkeletonList(bool shrinkWrap, QWidget *parent)
    : QWidget(parent)
    , m_shrinkWrap(shrinkWrap)
{
    setObjectName(u"adminCardSkeletonList"_qs);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QWidget *column = this;
    QScrollArea *scroller = nullptr;
    if (!shrinkWrap) {
        scroller = new QScrollArea(this);
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setWidgetResizable(true);
        // Created without a parent because setWidget hands its ownership to the scroll area.
        column = new QWidget;
        scroller->setWidget(column);
        outer->addWidget(scroller);
    }
    auto *cards = shrinkWrap ? outer : new QVBoxLayout(column);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(12);
    for (int card = 0; card < kCardCount; ++card)
        cards->addWidget(skeletonCardFrame(column));
    // Keeps the cards at the top when the viewport is taller than the list.
    if (!shrinkWrap)
        cards->addStretch(1);
}

// The content lies in a scroll area, so a long text stays reachable in a low window. Horizontal
// scrolling is off, and both labels wrap to the width available instead.
EmptyStateWidget::EmptyStateWidget(const QString &icon, const QString &title, const QString &subtitle, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_subtitle(subtitle)
{
    setObjectName(u"emptyStateWidget"_qs);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 32, 24, 32);
    column->setSpacing(12);
    column->setAlignment(Qt::AlignCenter);
    column->addWidget(new IconLabel(icon, 80, kitScheme(this).onSurfaceVariant.lighter(130), content), 0,
                      Qt::AlignHCenter);
    QLabel *heading = makePlainLabel(title, UIText::headingMedium(this), content);
    heading->setObjectName(u"emptyStateTitle"_qs);
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    // The font is changed on a copy and set back, which adds bold and keeps the size and family of
    // the heading style.
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    column->addWidget(heading);
    QLabel *body = makePlainLabel(subtitle, UIText::bodyMedium(this), content);
    body->setObjectName(u"emptyStateSubtitle"_qs);
    body->setAlignment(Qt::AlignCenter);
    body->setWordWrap(true);
    column->addWidget(body);
    scroller->setWidget(content);
    outer->addWidget(scroller);
    setMinimumHeight(240);
}

} // namespace porlu::features::admin

#include "moc_admin_skeleton_loader.cpp"
