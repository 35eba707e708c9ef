#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QComboBox;
class QLabel;
class QToolButton;

namespace porlu::features::admin {

// The pager under a list: first, previous, "page / pages", next and last, then "Per Page:" with the sizes 10,
// 20, 50 and 100 and "共 N 筆". From 500 wide one line (sizes on the left, navigation on the right), else the
// navigation above the sizes. Always shown, also while loading and without rows; it only reports choices.
class AdminPager : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kOneLineWidth = 500;
    static constexpr int kPageSizes[] = {10, 20, 50, 100};

    explicit AdminPager(QWidget *parent = nullptr);

    // What it shows; pages = total ÷ size rounded up (0 without rows).
    void setPaging(int currentPage, int pageSize, int totalCount);
    static int pageCount(int pageSize, int totalCount);

    QToolButton *firstButton() const { return m_first; }
    QToolButton *previousButton() const { return m_previous; }
    QToolButton *nextButton() const { return m_next; }
    QToolButton *lastButton() const { return m_last; }
    QComboBox *sizeBox() const { return m_sizes; }
    QString pageText() const;
    QString totalText() const;
    bool isOneLine() const { return m_oneLine; }

Q_SIGNALS:
    void pageRequested(int page);
    // None when the choice has no size.
    void pageSizeRequested(std::optional<int> size);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange(bool oneLine);

    int m_page = 1;
    int m_pages = 0;
    bool m_oneLine = false;
    bool m_arranged = false;
    bool m_settingSize = false;
    QBoxLayout *m_outer;
    QWidget *m_navigation;
    QWidget *m_sizeRow;
    QToolButton *m_first;
    QToolButton *m_previous;
    QToolButton *m_next;
    QToolButton *m_last;
    QLabel *m_pageLabel;
    QComboBox *m_sizes;
    QLabel *m_total;
};

} // namespace porlu::features::admin
