/*
 * Builds an admin list page around widgets that outlive its layouts and keeps them in step with a
 * shared list state. The first show assembles the page: the section hooks supply their widgets,
 * arrange() frames them, and a posted step then resets the state and starts the first load.
 * Crossing the narrow width runs arrange() again, which throws away the frame but keeps the
 * section widgets, data view and pager. State changes come in through followState(), while rows
 * come from the derived page through populateView(). A request from the pager opens a paging turn
 * that holds the data view's height until settlePaging() sees the load end.
 */
#include "features/admin/framework/base_management_page.h"

#include "features/admin/framework/admin_date_text.h"
#include "features/admin/framework/admin_page_layout.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_pager.h"

#include "core/async/detached_task.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/ui_kit/text_styles.h"

#include <QEasingCurve>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace porlu::features::admin {

using namespace core;

namespace {

// A statistic card's minimum and maximum width from before the narrow grid stretched it.
constexpr const char *kBaseCardWidths = "porluCardWidths";

// The narrow window's fold line of the query form.
class QueryFoldLine : public QWidget
{
public:
    // The texts and icons are made once here; the closing setExpanded() gives them their first
    // colours, so the start and later toggles share one path.
    QueryFoldLine(bool expanded, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent)
        , m_onTap(std::move(onTap))
    {
        setObjectName(u"adminQueryFormToggle"_qs);
        setAccessibleName(u"展開或收合搜尋篩選"_qs);
        setAccessibleDescription(u"button"_qs);
        setCursor(Qt::PointingHandCursor);
        auto *line = new QHBoxLayout(this);
        line->setContentsMargins(4, 8, 4, 8);
        m_icon = new IconLabel(u"search"_qs, 20, palette().color(QPalette::WindowText), this);
        line->addWidget(m_icon);
        m_text = makePlainLabel(u"搜尋篩選"_qs, UIText::bodyLarge(this), this);
        line->addWidget(m_text);
        line->addStretch(1);
        m_arrow = new IconLabel(u"keyboard_arrow_down"_qs, 24, palette().color(QPalette::WindowText), this);
        line->addWidget(m_arrow);
        setExpanded(expanded);
    }

    // Icon and text in the primary colour, semi-bold, while the form is open; the arrow points the way it folds.
    void setExpanded(bool expanded)
    {
        const QColor colour = expanded ? kitScheme(this).primary : palette().color(QPalette::WindowText);
        m_icon->setIcon(u"search"_qs, colour);
        setTextColour(m_text, colour);
        QFont font = m_text->font();
        font.setWeight(expanded ? QFont::DemiBold : QFont::Normal);
        m_text->setFont(font);
        m_arrow->setIcon(expanded ? u"keyboard_arrow_up"_qs : u"keyboard_arrow_down"_qs, colour);
    }

protected:
    // Acts on release, and only inside the line, so a press dragged off it is dropped. The tap
    // runs toggleQueryForm(), which on a narrow page animates the form without rebuilding the
    // frame, so this line survives its own handler.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
    IconLabel *m_icon;
    QLabel *m_text;
    IconLabel *m_arrow;
};

// A spline segment takes two control points and an end point; the end must be (1, 1) for the curve
// to cover the whole run.
QEasingCurve baseFoldEaseInOut()
{
    // The usual ease-in-out: a cubic through (0.42, 0) and (0.58, 1).
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

// Null entries from a hook are dropped here. The guarded pointers turn null by themselves when a
// widget is deleted elsewhere, so the lists never own what they hold.
QList<QPointer<QWidget>> baseGuarded(const QList<QWidget *> &widgets)
{
    QList<QPointer<QWidget>> kept;
    for (QWidget *widget : widgets) {
        if (widget)
            kept.append(widget);
    }
    return kept;
}

} // namespace

// Without a state of its own the page shares the provider's, so its page, size and sort are common
// to the users of that state. No hook is called here: virtual calls in a base constructor would
// not reach the derived page.
BaseManagementPageFrame::BaseManagementPageFrame(QWidget *parent, std::shared_ptr<AdminPageState> state)
    : QWidget(parent)
    , m_pageState(state ? std::move(state) : adminPageStateProvider().read())
{
    setObjectName(u"baseManagementPage"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_dataView = new AdminDataView(this);
    m_dataView->hide();
    m_pager = new AdminPager(this);
    m_pager->hide();
    // The hold must come before onPageChanged(): the refresh that this starts by default looks for
    // the open turn to decide whether it has to report its end.
    connect(m_pager, &AdminPager::pageRequested, this, [this](int page) {
        holdForPaging();
        onPageChanged(page);
    });
    // No turn is opened without a size, since the default handler then starts no refresh and
    // nothing would release the held height.
    connect(m_pager, &AdminPager::pageSizeRequested, this, [this](std::optional<int> size) {
        if (size)
            holdForPaging();
        onPageSizeChanged(size);
    });
    connect(m_pageState.get(), &AdminPageState::changed, this, &BaseManagementPageFrame::followState);
    m_foldAnimation = new QVariantAnimation(this);
    m_foldAnimation->setDuration(kFoldMs);
    m_foldAnimation->setEasingCurve(baseFoldEaseInOut());
    connect(m_foldAnimation, &QVariantAnimation::valueChanged, this, &BaseManagementPageFrame::followFold);
    connect(m_foldAnimation, &QVariantAnimation::finished, this, &BaseManagementPageFrame::finishFold);
}

BaseManagementPageFrame::~BaseManagementPageFrame() = default;

QList<QWidget *> BaseManagementPageFrame::actions(QWidget *)
{
    return {};
}
QList<QWidget *> BaseManagementPageFrame::statisticsCards(QWidget *)
{
    return {};
}
QList<QWidget *> BaseManagementPageFrame::actionButtonBar(QWidget *)
{
    return {};
}
QList<QWidget *> BaseManagementPageFrame::filterBarItems(QWidget *)
{
    return {};
}
QList<QWidget *> BaseManagementPageFrame::queryFormBar(QWidget *)
{
    return {};
}

// An override also decides when the placeholders show and when a paging turn may end, as
// followState() and settlePaging() both ask it.
bool BaseManagementPageFrame::isLoading() const
{
    return m_pageState->isLoading();
}

QCoro::Task<> BaseManagementPageFrame::onRefresh()
{
    co_return;
}

QStringList BaseManagementPageFrame::statusList() const
{
    return {};
}

// The page is stored before the refresh starts, because the load reads the page number from the
// state.
void BaseManagementPageFrame::onPageChanged(int page)
{
    m_pageState->updatePagination(page);
    launchRefresh();
}

void BaseManagementPageFrame::onPageSizeChanged(std::optional<int> size)
{
    if (!size)
        return;
    // Back to page 1, as the old page may not exist at the new size: 65 rows at 10 a page have a
    // page 7, at 50 a page only two pages.
    m_pageState->updatePagination(1, *size);
    launchRefresh();
}

QString BaseManagementPageFrame::formatDate(const std::optional<api::WireDateTime> &value) const
{
    return adminFormatDate(value);
}

// Takes effect in the next arrange(), which puts this pager in the column instead of the frame's.
// It is held by a guarded pointer, so if it is deleted a later arrange() falls back to the frame's
// pager.
void BaseManagementPageFrame::replacePager(QWidget *pager)
{
    m_ownPager = pager;
    m_pager->hide();
}

void BaseManagementPageFrame::firstLoad()
{
    launchRefresh();
}

// While a turn waits for its refresh, the load runs through refreshForPaging(), which can tell the
// turn that it is done. Any other refresh runs plainly and leaves the data view's height alone.
void BaseManagementPageFrame::launchRefresh()
{
    if (m_paging && !m_paging->refreshed) {
        startDetached(refreshForPaging(m_paging->turn), u"admin list refresh"_qs);
        return;
    }
    startDetached(onRefresh(), u"admin list refresh"_qs);
}

QCoro::Task<> BaseManagementPageFrame::refreshForPaging(quint64 turn)
{
    // The page may be closed while the load is awaited, so members are read only after this
    // pointer is checked. The turn number guards against overlap: if turn 5 is asked for while
    // turn 4 still loads, the end of 4 must not release the height held for 5.
    QPointer<BaseManagementPageFrame> self(this);
    co_await onRefresh();
    // A page whose load sets no loading flag has its rows in once its refresh is done.
    if (!self || !m_paging || m_paging->turn != turn)
        co_return;
    m_paging->refreshed = true;
    settlePaging();
}

// A new turn replaces one still open, with both flags cleared and the next number. The current
// height becomes the minimum, so swapping rows for placeholders cannot shrink the column under the
// reader.
void BaseManagementPageFrame::holdForPaging()
{
    if (!m_assembled)
        return;
    m_paging = PagingTurn{++m_pagingTurns};
    m_dataView->setMinimumHeight(m_dataView->height());
}

// Ends the turn once nothing is loading and there is proof that a load took place: the flag was
// seen set, or the refresh returned. Without that proof, a state change arriving before the load
// starts would end the turn at once. followState() and refreshForPaging() both call this, and
// whichever comes second finds no turn.
void BaseManagementPageFrame::settlePaging()
{
    if (!m_paging || isLoading() || !(m_paging->sawLoading || m_paging->refreshed))
        return;
    m_paging.reset();
    m_dataView->setMinimumHeight(0);
    if (!m_scroller || !m_scroller->widget() || !m_scroller->widget()->isAncestorOf(m_dataView))
        return;
    // Back up to the top of the new rows when it was scrolled past, never further down: the start of the page's
    // rows in view, the pager under them where it was.
    QScrollBar *bar = m_scroller->verticalScrollBar();
    // The position is taken within the scrolled content, so it does not depend on the current
    // scroll. With the data view at 300 the target is 284: a bar at 900 goes back to 284, one at
    // 100 stays.
    const int top = qMax(0, m_dataView->mapTo(m_scroller->widget(), QPoint(0, 0)).y() - kPagingScrollMargin);
    if (bar->value() > top)
        bar->setValue(top);
}

// Later shows return early, so coming back to the page neither resets nor reloads it. The timer is
// bound to the page and does not fire if the page is destroyed first.
void BaseManagementPageFrame::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_assembled)
        return;
    assemble();
    // After this first frame: the shared state's reset, then the page's own first load.
    QTimer::singleShot(0, this, [this] {
        resetSharedState();
        firstLoad();
    });
}

// Rebuilds only when the limit is crossed, 599 being narrow and 600 wide; other resizes are left
// to the layouts.
void BaseManagementPageFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_assembled && (width() < kNarrowWidth) != m_narrow)
        arrange(width() < kNarrowWidth);
}

void BaseManagementPageFrame::resetSharedState()
{
    if (m_resetDone)
        return;
    m_resetDone = true;
    m_pageState->resetForOpening(statusList());
}

// The flag is set first because refreshView(), the last step, does nothing without it. Sections
// must exist before arrange() places them, and columns before rows are filled in.
void BaseManagementPageFrame::assemble()
{
    m_assembled = true;
    setSectionWidgets();
    m_dataView->setColumns(columns());
    m_dataView->setSelectionCallback([this](int row, bool selected) { toggleRowSelection(row, selected); });
    m_dataView->setShrinkWrap(true);
    arrange(width() < kNarrowWidth);
    followState();
    refreshView();
}

// The old widgets are destroyed at once and the hooks asked for new ones, so pointers a page kept
// to the old ones must be replaced in its hooks. The page is the parent until arrange() moves them
// into the frame.
void BaseManagementPageFrame::setSectionWidgets()
{
    for (const auto *list : {&m_statistics, &m_actionButtons, &m_filterItems, &m_queryViews}) {
        for (const QPointer<QWidget> &widget : *list)
            delete widget.data();
    }
    m_statistics = baseGuarded(statisticsCards(this));
    m_actionButtons = baseGuarded(actionButtonBar(this));
    m_filterItems = baseGuarded(filterBarItems(this));
    m_queryViews = baseGuarded(queryFormBar(this));
}

// Before the first show there is nothing to replace, as assemble() asks the hooks itself.
void BaseManagementPageFrame::rebuildSections()
{
    if (!m_assembled)
        return;
    setSectionWidgets();
    arrange(m_narrow);
}

// Before assembly only the choice is stored, and arrange() applies it later. On a wide window the
// form stays open either way, so the choice shows once the window turns narrow.
void BaseManagementPageFrame::toggleQueryForm()
{
    m_queryFormExpanded = !m_queryFormExpanded;
    if (!m_assembled)
        return;
    if (!m_narrow || !m_queryBody || !m_queryHeader) {
        arrange(m_narrow);
        return;
    }
    // The cast holds because arrange() stores nothing but a QueryFoldLine, or null, in this
    // pointer.
    static_cast<QueryFoldLine *>(m_queryHeader.data())->setExpanded(m_queryFormExpanded);
    // The form grows from or shrinks to nothing; only its height changes, its views stay as they are.
    QWidget *form = m_queryBody;
    // Starting from the present height lets a second tap in mid-fold turn back from there: a form
    // 80 high on its way to 200 shrinks from 80, without a jump.
    const int from = form->isVisible() ? form->height() : 0;
    const int to = m_queryFormExpanded ? form->sizeHint().height() : 0;
    m_foldAnimation->stop();
    // The cap is set before the form is shown, or an opening form could appear at full height for
    // a moment.
    form->setMaximumHeight(from);
    form->show();
    m_foldAnimation->setStartValue(from);
    m_foldAnimation->setEndValue(to);
    m_foldAnimation->start();
}

bool BaseManagementPageFrame::isQueryFormFolding() const
{
    return m_foldAnimation->state() == QAbstractAnimation::Running;
}

void BaseManagementPageFrame::followFold(const QVariant &height)
{
    if (m_queryBody)
        m_queryBody->setMaximumHeight(height.toInt());
}

// The cap is lifted so that the open form can grow with its content again. A folded form is hidden
// rather than left at height 0, which also removes its spacing from the column.
void BaseManagementPageFrame::finishFold()
{
    if (!m_queryBody)
        return;
    m_queryBody->setMaximumHeight(QWIDGETSIZE_MAX);
    m_queryBody->setVisible(m_queryFormExpanded || !m_narrow);
}

bool BaseManagementPageFrame::hasPagePullToRefresh() const
{
    return !m_pull.isNull();
}

// Rebuilds the whole frame for one of the two layouts. The fold animation stops first, as the form
// it resizes is about to be deleted; the new form takes its visibility straight from the stored
// choice.
void BaseManagementPageFrame::arrange(bool narrow)
{
    m_narrow = narrow;
    m_foldAnimation->stop();
    // The kept views leave the old frame before it goes.
    for (const auto *list : {&m_statistics, &m_actionButtons, &m_filterItems, &m_queryViews}) {
        for (const QPointer<QWidget> &widget : *list) {
            if (widget)
                widget->setParent(this);
        }
    }
    m_dataView->setParent(this);
    m_pager->setParent(this);
    if (m_ownPager)
        m_ownPager->setParent(this);
    // Deletes whatever still sits in the old frame: scroller, containers, fold line and pull
    // indicator. The guarded pointers to them become null by this.
    delete m_frame.data();

    auto *content = new QWidget;
    content->setObjectName(u"baseManagementContent"_qs);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);

    if (!m_statistics.isEmpty()) {
        auto *cards = new QWidget;
        cards->setObjectName(u"adminStatisticsCards"_qs);
        if (narrow) {
            auto *grid = new QGridLayout(cards);
            grid->setContentsMargins(0, 0, 0, 0);
            grid->setSpacing(6);
            int at = 0;
            for (const QPointer<QWidget> &card : std::as_const(m_statistics)) {
                // The card's own widths come back when the window widens again.
                if (!card->property(kBaseCardWidths).isValid())
                    card->setProperty(kBaseCardWidths, QSize(card->minimumWidth(), card->maximumWidth()));
                // With equal minimum and maximum, such as 220 and 220, a card would not fill its
                // grid cell. The widths are saved once, before this, since saving them on a later
                // narrow pass would record the stretched limits.
                card->setMinimumWidth(0);
                card->setMaximumWidth(QWIDGETSIZE_MAX);
                // Fills row by row: the third card, at 2, lands in row 1, column 0.
                grid->addWidget(card, at / 2, at % 2);
                ++at;
            }
            column->addWidget(cards);
        } else {
            // Cards that do not fit the width go on to a second row, where a strip of their own ran off the page's
            // right edge behind a scroll bar of its own.
            auto *row = new FlowLayout(cards, 16, 16, false);
            row->setContentsMargins(0, 0, 0, 4);
            for (const QPointer<QWidget> &card : std::as_const(m_statistics)) {
                // A card that was never in the narrow grid has no saved widths and still carries
                // its own.
                if (const QVariant widths = card->property(kBaseCardWidths); widths.isValid()) {
                    card->setMinimumWidth(widths.toSize().width());
                    card->setMaximumWidth(widths.toSize().height());
                }
                row->addWidget(card);
            }
            column->addWidget(cards);
        }
    }
    if (!m_actionButtons.isEmpty()) {
        auto *bar = new QWidget;
        bar->setObjectName(u"adminActionButtonBar"_qs);
        auto *flow = new FlowLayout(bar, 12, 12, false);
        for (const QPointer<QWidget> &button : std::as_const(m_actionButtons)) {
            button->setFixedHeight(40);
            flow->addWidget(button);
        }
        column->addWidget(bar);
    }
    if (!m_filterItems.isEmpty()) {
        auto *items = new QWidget;
        items->setObjectName(u"adminFilterBar"_qs);
        // Wrapped on to further lines where the window is narrower than the row: a strip scrolling sideways
        // hid its last fields and buttons.
        auto *row = new core::FlowLayout(items, 16, 8, false);
        row->setContentsMargins(0, 0, 0, 0);
        for (const QPointer<QWidget> &item : std::as_const(m_filterItems))
            row->addWidget(item);
        column->addWidget(items);
    }
    if (!m_queryViews.isEmpty()) {
        auto *form = new QWidget;
        form->setObjectName(u"adminQueryForm"_qs);
        auto *views = new QVBoxLayout(form);
        views->setContentsMargins(0, 0, 0, 0);
        views->setSpacing(8);
        for (const QPointer<QWidget> &view : std::as_const(m_queryViews))
            views->addWidget(view);
        if (narrow) {
            auto *line = new QueryFoldLine(
                m_queryFormExpanded, [this] { toggleQueryForm(); }, content);
            m_queryHeader = line;
            column->addWidget(line);
            // No animation here: after a rebuild the form is simply open or folded as last chosen.
            form->setVisible(m_queryFormExpanded);
        } else {
            // Without a fold line, toggleQueryForm() takes its rebuild path instead of the
            // animated one.
            m_queryHeader = nullptr;
        }
        m_queryBody = form;
        column->addWidget(form);
    }
    // One pull-to-refresh at a time: the data view's on wide windows, the whole column's on narrow
    // ones, where the indicator is added below. Both hand back the task of onRefresh(), so its end
    // can be awaited, and neither opens a paging turn.
    m_dataView->setRefreshAction(narrow ? AdminDataView::RefreshAction()
                                        : AdminDataView::RefreshAction([this] { return onRefresh(); }));
    column->addWidget(m_dataView);
    // The constructor hid the data view and the pager explicitly, and that survives a change of
    // parent, so each has to be shown by hand.
    m_dataView->show();
    QWidget *pagerView = m_ownPager ? m_ownPager.data() : static_cast<QWidget *>(m_pager);
    column->addWidget(pagerView);
    pagerView->show();
    // The content is stretched to at least the viewport's height; this takes up the spare room, so
    // a short page stays at the top.
    column->addStretch(1);

    auto *scroller = new QScrollArea;
    scroller->setObjectName(u"baseManagementScroller"_qs);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setWidget(content);
    m_scroller = scroller;
    QWidget *body = scroller;
    // hasPagePullToRefresh() reads this pointer, so it must be null in the wide layout.
    m_pull = nullptr;
    if (narrow) {
        m_pull = new RefreshIndicator(scroller, [this] { return onRefresh(); });
        body = m_pull;
    }
    auto *frame = new AdminPageLayout(body, pageTitle(), this);
    m_frame = frame;
    layout()->addWidget(frame);
    // Shown now rather than on the next turn of the event loop, so a resize never shows a frame half gone.
    if (isVisible())
        frame->show();
}

// Runs on each change of the shared state and once from assemble(). The built-in pager is updated
// even when a page's own pager stands in its place. For an open turn, a change while loading is
// only noted; a later one with loading over may settle it.
void BaseManagementPageFrame::followState()
{
    const AdminPageState &state = *m_pageState;
    m_pager->setPaging(state.currentPage(), state.pageSize(), state.totalCount());
    m_dataView->setLoading(isLoading());
    m_dataView->setSort(state.sortColumnIndex(), state.sortAscending());
    if (m_paging) {
        if (isLoading())
            m_paging->sawLoading = true;
        else
            settlePaging();
    }
}

// Calls before the first show are ignored, as assemble() fills the view itself. The loading flag
// is passed on again because an overridden isLoading() can change without a signal from the shared
// state.
void BaseManagementPageFrame::refreshView()
{
    if (!m_assembled)
        return;
    populateView(*m_dataView);
    m_dataView->setLoading(isLoading());
}

} // namespace porlu::features::admin

#include "moc_base_management_page.cpp"
