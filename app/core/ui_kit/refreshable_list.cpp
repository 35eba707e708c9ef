/*
 * Picks one of four views for a paged list, loading, error, rows or empty, and swaps it in. The
 * caller's state arrives through rebuild(), which stores it, chooses the view and passes it to
 * setView(), or keeps the list when rows are already shown. Load requests go out through the
 * caller's callback, from the retry button, the list's end or a pull. The row builder and scroll
 * handler read the stored state when they run, so it has to be updated before the list is touched.
 */
#include "core/ui_kit/refreshable_list.h"

#include "core/async/detached_task.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/lazy_list_view.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/refresh_indicator.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace porlu::core {

namespace {
QCoro::Task<> nothingToLoad()
{
    // Makes this a coroutine, so a pull without a load callback still gets a finished task to
    // await.
    co_return;
}
} // namespace

RefreshableListBase::RefreshableListBase(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"refreshableList"_qs);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void RefreshableListBase::setView(QWidget *view, LoadState shown)
{
    if (m_view) {
        // Out of the tree at once (finders and layouts no longer see it); deleted once its handlers return.
        m_view->hide();
        m_view->setParent(nullptr);
        m_view->deleteLater();
    }
    m_view = view;
    m_load.show(shown);
    view->setParent(this);
    layout()->addWidget(view);
    view->show();
}

void RefreshableListBase::load(bool refresh)
{
    if (m_onLoad)
        startDetached(m_onLoad(refresh), u"RefreshableList.onLoad"_qs);
}

// m_isLoading holds what the last rebuild() was told, so the caller has to report loading to stop
// further requests while the list stays at its end.
void RefreshableListBase::onScrolled(int offset, int maxOffset)
{
    // The list's far end asks for the next page (for a reversed list that is its top).
    if (offset == maxOffset && m_hasMore && !m_isLoading)
        load(false);
}

// Inserts in place only if rows are on screen and the counts agree: 20 known items plus 1 inserted
// must give 21. Otherwise it rebuilds in full with the last loading flags and no error.
void RefreshableListBase::rebuildInserted(int itemCount, int first, int inserted)
{
    if (m_load.state() != LoadState::content || !m_list || m_itemCount + inserted != itemCount) {
        rebuild(itemCount, m_isLoading, m_hasMore, std::nullopt);
        return;
    }
    // Raised first because the row builder tells items from the footer by it: appending to 20
    // items adds row 20, which the old count would take for the footer.
    m_itemCount = itemCount;
    m_list->insertRows(first, inserted);
}

// The order of the checks decides: loading shows only without items, an error wins over items, and
// loading with items and no error shows the rows.
void RefreshableListBase::rebuild(int itemCount, bool isLoading, bool hasMore, const std::optional<QString> &error)
{
    m_isLoading = isLoading;
    m_hasMore = hasMore;
    m_itemCount = itemCount;
    if (isLoading && itemCount == 0) {
        QWidget *view = m_loadingBuilder ? m_loadingBuilder() : nullptr;
        if (!view) {
            view = new QWidget;
            auto *box = new QVBoxLayout(view);
            box->addWidget(new ProgressSpinner(36, 4, view), 0, Qt::AlignCenter);
        }
        view->setObjectName(view->objectName().isEmpty() ? u"refreshableListLoading"_qs : view->objectName());
        // The old list and indicator go with the view that setView() replaces, so the accessors
        // must not hand them out any more.
        m_list = nullptr;
        m_refresh = nullptr;
        setView(view, LoadState::loading);
        return;
    }
    if (error) {
        QWidget *view = m_errorBuilder ? m_errorBuilder(*error) : nullptr;
        if (!view) {
            view = new QWidget;
            view->setObjectName(u"refreshableListError"_qs);
            auto *column = new QVBoxLayout(view);
            column->addStretch(1);
            column->addWidget(new IconLabel(u"error_outline"_qs, 48, palette().color(QPalette::WindowText), view), 0,
                              Qt::AlignHCenter);
            column->addSpacing(16);
            auto *text = core::makeTextLabel(view);
            text->setObjectName(u"refreshableListErrorText"_qs);
            text->setTextFormat(Qt::PlainText);
            text->setWordWrap(true);
            text->setAlignment(Qt::AlignHCenter);
            text->setText(*error);
            column->addWidget(text);
            column->addSpacing(16);
            auto *retry = makeTextButton(l10n::catalogue().retry(), this, u"refresh"_qs);
            retry->setObjectName(u"refreshableListRetry"_qs);
            connect(retry, &QPushButton::clicked, this, [this] { load(true); });
            column->addWidget(retry, 0, Qt::AlignHCenter);
            column->addStretch(1);
        }
        m_list = nullptr;
        m_refresh = nullptr;
        setView(view, LoadState::error);
        return;
    }
    if (itemCount > 0) {
        // 20 items with more to come give 21 rows, and row 20 is the footer.
        const int rows = itemCount + (hasMore ? 1 : 0);
        // Reusing the list also keeps its refresh indicator, whose running refresh would end with
        // it.
        if (m_load.state() == LoadState::content && m_list) {
            m_list->resetRows(rows);
            return;
        }
        auto *list = new LazyListView;
        list->setObjectName(u"refreshableListItems"_qs);
        list->setPadding(m_padding);
        list->setReversed(m_reverse);
        list->setRowBuilder([this](int row) -> QWidget * {
            if (row < m_itemCount)
                return buildRow(row);
            QWidget *footer = m_loadMoreBuilder ? m_loadMoreBuilder() : nullptr;
            if (footer && footer->objectName().isEmpty())
                footer->setObjectName(u"refreshableListFooter"_qs);
            return footer;
        });
        list->setRowCount(rows);
        connect(list, &LazyListView::scrolled, this, &RefreshableListBase::onScrolled);
        m_list = list;
        m_refresh = new RefreshIndicator(list, [this] { return m_onLoad ? m_onLoad(true) : nothingToLoad(); });
        setView(m_refresh, LoadState::content);
        return;
    }
    // No items: the empty content starts 30 % down the window.
    auto *list = new LazyListView;
    list->setObjectName(u"refreshableListEmpty"_qs);
    ViewBuilder emptyBuilder = m_emptyBuilder;
    QWidget *self = this;
    list->setRowBuilder([self, emptyBuilder](int row) -> QWidget * {
        if (row == 0) {
            auto *gap = new QWidget;
            gap->setObjectName(u"refreshableListEmptyGap"_qs);
            // Measured when the row is built: a window 800 high gives a gap of 240.
            gap->setFixedHeight(qRound(self->window()->height() * 0.3));
            return gap;
        }
        return emptyBuilder ? emptyBuilder() : new QWidget;
    });
    list->setRowCount(2);
    m_list = list;
    m_refresh = new RefreshIndicator(list, [this] { return m_onLoad ? m_onLoad(true) : nothingToLoad(); });
    setView(m_refresh, LoadState::empty);
}

} // namespace porlu::core
