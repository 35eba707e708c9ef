#pragma once

#include <functional>

namespace porlu::features::admin {

// The file list's pager: the position text, previous and next, the page buttons two either side of the
// current page with first and last jumps, and the page size. It holds no state of its own.
class FilePaginationBar : public QWidget
{
    Q_OBJECT

public:
    struct Paging {
        int currentPage = 0; // from 0
        int totalPages = 0;
        qint64 totalElements = 0;
        int pageSize = 20;
        bool hasPrevious = false;
        bool hasNext = false;
    };
    // The page buttons of a current page and a count: "first 1", "last 10", "..." or the number.
    static QStringList buttonTexts(int currentPage, int totalPages);

    FilePaginationBar(std::function<void()> onPrevious, std::function<void()> onNext,
                      std::function<void(int page)> onOpenPage, std::function<void(int size)> onPageSize,
                      QWidget *parent = nullptr);
    void setPaging(const Paging &paging);
    QString positionText() const;

private:
    std::function<void()> m_onPrevious;
    std::function<void()> m_onNext;
    std::function<void(int)> m_onOpenPage;
    std::function<void(int)> m_onPageSize;
    Paging m_paging;
    QWidget *m_content = nullptr;
};

} // namespace porlu::features::admin
