#pragma once

#include "core/ui_kit/page_load.h"

#include <QCoroTask>

#include <QList>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace porlu::core {

class LazyListView;
class RefreshIndicator;

// A paged list of data the caller holds: loading, error with retry, empty, and a virtualised list of rows
// with a load-more footer, pull-to-refresh and a request for the next page at the list's end.
class RefreshableListBase : public QWidget
{
    Q_OBJECT

public:
    using OnLoad = std::function<QCoro::Task<>(bool refresh)>;
    using ViewBuilder = std::function<QWidget *()>;

    explicit RefreshableListBase(QWidget *parent = nullptr);

    void setOnLoad(OnLoad onLoad) { m_onLoad = std::move(onLoad); }
    void setEmptyBuilder(ViewBuilder builder) { m_emptyBuilder = std::move(builder); }
    void setErrorBuilder(std::function<QWidget *(const QString &)> builder) { m_errorBuilder = std::move(builder); }
    void setLoadingBuilder(ViewBuilder builder) { m_loadingBuilder = std::move(builder); }
    void setLoadMoreBuilder(ViewBuilder builder) { m_loadMoreBuilder = std::move(builder); }
    void setPadding(QMargins padding) { m_padding = padding; }
    void setReverse(bool reverse) { m_reverse = reverse; }

    // loading, error, content (the rows) or empty (also before the first state).
    LoadState shown() const { return m_load.state(); }
    LazyListView *listView() const { return m_list; }
    RefreshIndicator *refreshIndicator() const { return m_refresh; }
    bool isLoading() const { return m_isLoading; }
    bool hasMore() const { return m_hasMore; }

protected:
    // Rebuilds for the caller's current state; rows come from buildRow.
    void rebuild(int itemCount, bool isLoading, bool hasMore, const std::optional<QString> &error);
    // `inserted` items were put before item `first`: the rows shown keep their widgets.
    void rebuildInserted(int itemCount, int first, int inserted);
    virtual QWidget *buildRow(int index) = 0;

private:
    void setView(QWidget *view, LoadState shown);
    void onScrolled(int offset, int maxOffset);
    void load(bool refresh);

    OnLoad m_onLoad;
    ViewBuilder m_emptyBuilder;
    std::function<QWidget *(const QString &)> m_errorBuilder;
    ViewBuilder m_loadingBuilder;
    ViewBuilder m_loadMoreBuilder;
    QMargins m_padding;
    bool m_reverse = false;
    bool m_isLoading = false;
    bool m_hasMore = false;
    int m_itemCount = 0;
    PageLoad m_load{LoadState::empty};
    QWidget *m_view = nullptr;
    LazyListView *m_list = nullptr;
    RefreshIndicator *m_refresh = nullptr;
};

template<typename T>
class RefreshableList : public RefreshableListBase
{
public:
    using ItemBuilder = std::function<QWidget *(const T &item, int index)>;

    explicit RefreshableList(ItemBuilder itemBuilder, QWidget *parent = nullptr)
        : RefreshableListBase(parent)
        , m_itemBuilder(std::move(itemBuilder))
    {}

    // The caller's state; call after every change of it.
    void setState(QList<T> items, bool isLoading, bool hasMore, std::optional<QString> error = std::nullopt)
    {
        m_items = std::move(items);
        rebuild(static_cast<int>(m_items.size()), isLoading, hasMore, error);
    }
    const QList<T> &items() const { return m_items; }
    // One item put at `index` of the state, other things unchanged: only its row is built.
    void insertItem(int index, T item)
    {
        const int at = qBound(0, index, static_cast<int>(m_items.size()));
        m_items.insert(at, std::move(item));
        rebuildInserted(static_cast<int>(m_items.size()), at, 1);
    }

protected:
    QWidget *buildRow(int index) override { return m_itemBuilder(m_items.at(index), index); }

private:
    ItemBuilder m_itemBuilder;
    QList<T> m_items;
};

} // namespace porlu::core
