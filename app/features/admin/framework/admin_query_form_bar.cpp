/*
 * Lays out an admin page's query fields, a Search and a Clear button and extra actions, and lays
 * them out anew when the window crosses the narrow width. The constructor adopts the widgets and
 * builds a first wide arrangement. After that, show and resize events lead to followWindowWidth,
 * which picks a layout and calls arrange when it differs from the current one. arrange moves the
 * same widgets into a new container, so what the user has entered in a field survives a change of
 * layout. Palette changes only recolour the box.
 */
#include "features/admin/framework/admin_query_form_bar.h"

#include "features/admin/framework/admin_query_fields.h"

#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/kit_controls.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace porlu::features::admin {

using namespace core;

namespace {

// An empty catalogue entry gives the English fallback, so neither button is left without a
// caption.
QString queryBarText(const QString &text, const QString &fallback)
{
    return text.isEmpty() ? fallback : text;
}

QColor queryBoxFill(const QWidget *bar)
{
    return withOpacity(kitScheme(bar).primary, kitIsDark(bar) ? 0.08 : 0.03);
}

// Fields that are not a QueryFieldWrapper are left at their own size in all layouts.
void stretchQueryField(QWidget *field, bool stretched)
{
    if (auto *wrapper = qobject_cast<QueryFieldWrapper *>(field))
        wrapper->setStretched(stretched);
}

} // namespace

// Null entries in either list are dropped, and the others become children of the bar. The lists
// hold them as QPointer, so a field or action deleted elsewhere is skipped by the next arrange.
// The order at the end matters: retext and arrange both use the two buttons, and arrange also
// needs the outer layout.
QueryFormBar::QueryFormBar(QList<QWidget *> fields, std::function<void()> onSearch, std::function<void()> onClear,
                           QList<QWidget *> actions, bool stackOnNarrow, QWidget *parent)
    : QWidget(parent)
    , m_onSearch(std::move(onSearch))
    , m_onClear(std::move(onClear))
    , m_stackOnNarrow(stackOnNarrow)
{
    setObjectName(u"queryFormBar"_qs);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    for (QWidget *field : fields) {
        if (field) {
            field->setParent(this);
            m_fields.append(field);
        }
    }
    for (QWidget *action : actions) {
        if (action) {
            action->setParent(this);
            m_actions.append(action);
        }
    }
    m_search = makeFilledButton(QString(), this, u"search"_qs);
    m_search->setObjectName(u"queryFormBarSearch"_qs);
    m_search->setFixedHeight(kButtonHeight);
    m_clear = makeOutlinedButton(QString(), this, u"clear"_qs);
    m_clear->setObjectName(u"queryFormBarClear"_qs);
    m_clear->setFixedHeight(kButtonHeight);
    connect(m_search, &QPushButton::clicked, this, [this] {
        if (m_onSearch)
            m_onSearch();
    });
    connect(m_clear, &QPushButton::clicked, this, [this] {
        if (m_onClear)
            m_onClear();
    });
    retext();
    connect(&l10n::LocalizationsScope::instance(), &l10n::LocalizationsScope::localeChanged, this,
            &QueryFormBar::retext);
    arrange(Layout::wide);
}

void QueryFormBar::retext()
{
    const auto &l = l10n::catalogue();
    m_search->setText(queryBarText(l.search(), u"Search"_qs));
    m_clear->setText(queryBarText(l.clear(), u"Clear"_qs));
}

void QueryFormBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    followWindowWidth();
}

void QueryFormBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Inside a page the bar's own size is ignored, because the window's width decides the layout
    // and eventFilter reports it. Only a bar that is itself the window listens here, as
    // followWindowWidth installs no filter in that case.
    if (window() == this)
        followWindowWidth();
}

void QueryFormBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::PaletteChange)
        return;
    // In the scrolling layout the container is a QScrollArea, so the cast gives null and there is
    // nothing to recolour. It is also null for a palette change that arrives before the first
    // arrange.
    if (auto *box = qobject_cast<RoundedPanel *>(m_container.data())) {
        const AppColorScheme &scheme = kitScheme(this);
        box->setColours(queryBoxFill(this), scheme.outlineVariant);
    }
}

bool QueryFormBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        followWindowWidth();
    return QWidget::eventFilter(watched, event);
}

// Moves the event filter when the bar has landed in another window, so that one window at a time
// is watched, then compares widths. The limit belongs to the narrow side: 600 gives stacked or
// scrolling, 601 gives wide. Resizes that stay on one side of it rebuild nothing.
void QueryFormBar::followWindowWidth()
{
    QWidget *top = window();
    if (top != m_watchedWindow) {
        if (m_watchedWindow && m_watchedWindow != this)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = top;
        if (top != this)
            top->installEventFilter(this);
    }
    Layout wanted = Layout::wide;
    if (top->width() <= kNarrowWidth)
        wanted = m_stackOnNarrow ? Layout::stacked : Layout::scrolling;
    if (wanted != m_layout || !m_arranged)
        arrange(wanted);
}

void QueryFormBar::arrange(Layout layout)
{
    m_layout = layout;
    // False for the constructor's call, since the bar is not visible yet. The first show therefore
    // arranges again even when the wanted layout is still wide, using the colours in force at that
    // time.
    m_arranged = isVisible();
    // Take every part back before the old container goes, so deleting it deletes none of them.
    QList<QWidget *> parts;
    for (const QPointer<QWidget> &field : std::as_const(m_fields)) {
        if (field)
            parts.append(field);
    }
    parts << m_search << m_clear;
    for (const QPointer<QWidget> &action : std::as_const(m_actions)) {
        if (action)
            parts.append(action);
    }
    for (QWidget *part : std::as_const(parts))
        part->setParent(this);
    // Deleting the old container also takes it out of the outer layout and destroys the old
    // divider, which resets m_divider through its QPointer. On the first call the pointer is null
    // and the delete does nothing.
    delete m_container;

    const AppColorScheme &scheme = kitScheme(this);
    // The opacities here equal those in queryBoxFill, which changeEvent uses for the same box.
    // Change both together, or the tint will shift at the first palette change.
    const auto makeBox = [this, &scheme] {
        auto *box = new RoundedPanel(withOpacity(scheme.primary, kitIsDark(this) ? 0.08 : 0.03), scheme.outlineVariant,
                                     12, this);
        box->setObjectName(u"queryFormBarBox"_qs);
        return box;
    };

    if (layout == Layout::wide) {
        QWidget *box = makeBox();
        auto *flow = new FlowLayout(box, 16, 12, false);
        flow->setContentsMargins(16, 16, 16, 16);
        for (const QPointer<QWidget> &field : std::as_const(m_fields)) {
            if (!field)
                continue;
            // Resets a field that an earlier stacked layout had stretched to full width.
            stretchQueryField(field, false);
            flow->addWidget(field);
        }
        // Buttons and actions share one widget, so the flow moves them to the next line as a whole
        // and never splits them.
        auto *group = new QWidget(box);
        group->setObjectName(u"queryFormBarButtons"_qs);
        group->setFixedHeight(kButtonHeight);
        auto *row = new QHBoxLayout(group);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addWidget(m_search);
        row->addWidget(m_clear);
        if (!m_actions.isEmpty()) {
            m_divider = new QFrame(group);
            m_divider->setObjectName(u"queryFormBarDivider"_qs);
            m_divider->setFrameShape(QFrame::VLine);
            m_divider->setFixedSize(1, 28);
            core::setOutlineRule(m_divider);
            row->addWidget(m_divider);
            for (const QPointer<QWidget> &action : std::as_const(m_actions)) {
                if (action)
                    row->addWidget(action);
            }
        }
        flow->addWidget(group);
        m_container = box;
    } else if (layout == Layout::stacked) {
        QWidget *box = makeBox();
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(12);
        for (const QPointer<QWidget> &field : std::as_const(m_fields)) {
            if (!field)
                continue;
            stretchQueryField(field, true);
            column->addWidget(field);
        }
        auto *buttons = new QWidget(box);
        buttons->setObjectName(u"queryFormBarButtons"_qs);
        // Here the buttons and actions are separate items of the flow, so on a narrow window they
        // can wrap one by one.
        auto *flow = new FlowLayout(buttons, 8, 8, false);
        flow->setContentsMargins(0, 0, 0, 0);
        flow->addWidget(m_search);
        flow->addWidget(m_clear);
        for (const QPointer<QWidget> &action : std::as_const(m_actions)) {
            if (action)
                flow->addWidget(action);
        }
        column->addWidget(buttons);
        m_container = box;
    } else {
        auto *scroller = new QScrollArea(this);
        scroller->setObjectName(u"queryFormBarScroller"_qs);
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller->setWidgetResizable(true);
        auto *line = new QWidget(scroller);
        line->setObjectName(u"queryFormBarLine"_qs);
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        for (const QPointer<QWidget> &field : std::as_const(m_fields)) {
            if (!field)
                continue;
            stretchQueryField(field, false);
            row->addWidget(field);
        }
        row->addWidget(m_search);
        row->addWidget(m_clear);
        for (const QPointer<QWidget> &action : std::as_const(m_actions)) {
            if (action)
                row->addWidget(action);
        }
        // The resizable scroll area widens the line to at least the viewport. The stretch takes
        // the surplus, which keeps the parts together at the start.
        row->addStretch(1);
        scroller->setWidget(line);
        // These two calls must follow setWidget, which switches on the background fill of the
        // widget it is given.
        scroller->viewport()->setAutoFillBackground(false);
        line->setAutoFillBackground(false);
        // With the vertical scroll bar off, the height has to hold the line and the horizontal bar
        // together. For a line of 44 and a scroll bar of 14 that is 58.
        scroller->setFixedHeight(line->sizeHint().height() + scroller->horizontalScrollBar()->sizeHint().height());
        m_container = scroller;
    }
    // Changing a widget's parent hides it, so each part has to be shown again after its move.
    for (QWidget *part : std::as_const(parts))
        part->show();
    // The parameter named layout hides QWidget::layout(), hence the explicit this.
    this->layout()->addWidget(m_container);
    m_container->show();
}

} // namespace porlu::features::admin

#include "moc_admin_query_form_bar.cpp"
