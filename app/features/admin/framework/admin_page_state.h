#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace porlu::features::admin {

// The paging, sort, status filter and loading flag of the admin list pages. Every operation notifies, also
// when it stores the value that was already there; a list page updates only its pager, loading view and
// data view on it, so what its query fields hold stays.
class AdminPageState : public QObject
{
    Q_OBJECT

public:
    static constexpr int kFirstPage = 1;
    static constexpr int kDefaultPageSize = 10;

    int currentPage() const { return m_currentPage; }
    int pageSize() const { return m_pageSize; }
    int totalCount() const { return m_totalCount; }
    int sortColumnIndex() const { return m_sortColumnIndex; }
    bool sortAscending() const { return m_sortAscending; }
    const QString &selectedStatus() const { return m_selectedStatus; }
    bool isLoading() const { return m_isLoading; }

    // The status filter's first value: every status.
    static QString allStatuses() { return u"全部"_qs; }

    void updatePagination(std::optional<int> page = std::nullopt, std::optional<int> size = std::nullopt,
                          std::optional<int> total = std::nullopt);
    void setLoading(bool loading);
    void updateSelectedStatus(const QString &status);
    void updateSort(bool ascending, int columnIndex);
    void updateSortColumn(int columnIndex, bool ascending);
    // What a list page does to the shared state when it opens: the status to the first of `statusList` when not
    // in it (and the list not empty), page 1, sort column 0 ascending, no total yet; the page size stays.
    void resetForOpening(const QStringList &statusList);

Q_SIGNALS:
    void changed();

private:
    int m_currentPage = kFirstPage;
    int m_pageSize = kDefaultPageSize;
    int m_totalCount = 0;
    int m_sortColumnIndex = 0;
    bool m_sortAscending = true;
    QString m_selectedStatus = allStatuses();
    bool m_isLoading = false;
};

// The holder of the shared list state. While the console is open it watches the holder, and every list page
// inside it reads that one instance; a page read while nobody watches gets a fresh instance of its own.
class AdminPageStateProvider
{
public:
    // The watched instance, else a fresh one nobody else shares.
    std::shared_ptr<AdminPageState> read();
    // Keeps one instance shared for as long as the returned pointer, or another watch, lives.
    std::shared_ptr<AdminPageState> watch();
    bool isWatched() const { return !m_watched.expired(); }

private:
    std::weak_ptr<AdminPageState> m_watched;
};

AdminPageStateProvider &adminPageStateProvider();

} // namespace porlu::features::admin
