/*
 * Builds the views a loading page switches between (skeleton, error, empty, refreshable content)
 * and the slot that shows one at a time. The mixin in the header decides which view is due, gets
 * it from a builder in async_page or from the page, and hands it to setView, which owns it from
 * then on and retires the one before. The builders here return widgets without a parent, so their
 * caller must place them in a tree.
 */
#include "core/ui_kit/async_page_mixin.h"

#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_colors.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/lazy_list_view.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace porlu::core {

AsyncPageBody::AsyncPageBody(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"asyncPageBody"_qs);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

// The view handed in must be a new one, since the one held is scheduled for deletion first; null
// just empties the slot. The old view can be the sender of the click that led here: the retry
// button starts a reload, and that swaps the error view for the skeleton while the click is still
// being handled.
void AsyncPageBody::setView(QWidget *view, Mode mode)
{
    if (m_view) {
        // Out of the tree at once (finders and layouts no longer see it); deleted once its handlers return.
        m_view->hide();
        m_view->setParent(nullptr);
        m_view->deleteLater();
    }
    m_view = view;
    m_mode = mode;
    if (view) {
        view->setParent(this);
        layout()->addWidget(view);
        // setParent leaves a widget hidden even under a visible parent, so it is shown explicitly.
        view->show();
    }
}

namespace async_page {

// Takes the child over through the layout. In a row 1200 wide the child gets 920 with 140 free on
// either side; in one 600 wide it gets all 600.
QWidget *contentShell(QWidget *child)
{
    auto *shell = new QWidget;
    shell->setObjectName(u"asyncFrontstageContentShell"_qs);
    auto *row = new QHBoxLayout(shell);
    row->setContentsMargins(0, 0, 0, 0);
    child->setMaximumWidth(920);
    // No horizontal alignment: the child takes the row's width up to its maximum and is centred in it.
    row->addWidget(child, 1, Qt::AlignTop);
    return shell;
}

static QWidget *skeletonCard(QWidget *context)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new SkeletonLoading(48, 48, 24), 0, Qt::AlignVCenter);
    auto *lines = new QWidget;
    auto *column = new QVBoxLayout(lines);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The right margins of 80 and 140 differ, so the second line ends 60 short of the first.
    column->addWidget(new SkeletonLoading(kInfinite, 14, 6, QMargins(0, 0, 80, 0)));
    column->addWidget(new SkeletonLoading(kInfinite, 12, 6, QMargins(0, 0, 140, 0)));
    row->addWidget(lines, 1, Qt::AlignVCenter);
    row->addWidget(new SkeletonLoading(60, 20, 6), 0, Qt::AlignVCenter);
    auto *card = new FrontstageCard(content);
    card->setMargin(QMargins(0, 0, 0, 8));
    card->setPadding(QMargins(12, 12, 12, 12));
    Q_UNUSED(context);
    return contentShell(card);
}

QWidget *cardSkeletonList(QWidget *context)
{
    auto *list = new LazyListView;
    list->setObjectName(u"asyncFrontstageCardSkeletonList"_qs);
    list->setPadding(frontstageListPadding(context));
    // The builder keeps the bare pointer, so the context must live as long as the list may build
    // rows. The mixin passes the page that holds the list.
    list->setRowBuilder([context](int) { return skeletonCard(context); });
    list->setRowCount(5);
    return list;
}

QWidget *errorView(QWidget *context, const QString &error, std::function<void()> retry)
{
    const auto &catalogue = l10n::catalogue();
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"asyncErrorView"_qs);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(frontstageListPadding(context));
    column->addSpacing(80);
    auto *button = makeFilledButton(catalogue.retry(), context, u"refresh"_qs);
    button->setObjectName(u"asyncRetryButton"_qs);
    // Tied to the inner widget, so the connection ends with the view. The callback is called
    // unchecked and must not be empty.
    QObject::connect(button, &QPushButton::clicked, inner, [retry] { retry(); });
    QList<QWidget *> actions{button};
    auto *panel = new FrontstageStatePanel(u"error_outline"_qs, catalogue.loadFailed(), error,
                                           UIColors::getTextSecondaryColor(context), nullptr, actions, context);
    column->addWidget(contentShell(panel));
    column->addStretch(1);
    scroll->setWidget(inner);
    return scroll;
}

QWidget *defaultEmptyView(QWidget *context)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"asyncEmptyView"_qs);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 16, 16, 16);
    // Without layout spacing, the gap between icon and text is exactly the 16 added below.
    column->setSpacing(0);
    column->addSpacing(80);
    column->addWidget(new IconLabel(u"inbox_outlined"_qs, 64, UIColors::getTextSecondaryColor(context)), 0,
                      Qt::AlignHCenter);
    column->addSpacing(16);
    auto *text = makePlainLabel(l10n::catalogue().noData(), UIText::bodyMedium(context));
    text->setObjectName(u"asyncEmptyText"_qs);
    text->setAlignment(Qt::AlignHCenter);
    column->addWidget(text);
    column->addStretch(1);
    scroll->setWidget(inner);
    return scroll;
}

// A view that scrolls by itself, such as the default empty view, is used as it is. The returned
// indicator, not the view passed in, is what belongs in the page's body.
QWidget *inRefreshIndicator(QWidget *scrollable, std::function<QCoro::Task<>()> onRefresh)
{
    auto *area = qobject_cast<QAbstractScrollArea *>(scrollable);
    if (!area) {
        // A content view that is no list yet becomes the single child of one.
        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(scrollable);
        area = scroll;
    }
    return new RefreshIndicator(area, std::move(onRefresh));
}

QString failureText(std::exception_ptr error)
{
    return ErrorDisplayHelper::getErrorMessage(error, l10n::catalogue().loadFailed());
}

} // namespace async_page

} // namespace porlu::core
