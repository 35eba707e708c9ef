#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QFrame;
class QPushButton;
class QScrollArea;

namespace porlu::features::admin {

// The query form of an admin list page: the page's fields, Search, Clear and the page's extra actions. By the
// window's width:
// - wider than 600: a bordered, tinted box with the fields and a button group (Search, Clear, a divider and
//   the actions when there are any) flowing onto further lines;
// - 600 or less with stackOnNarrow: the box holds the fields one a line at full width, then the buttons and
//   actions flowing;
// - 600 or less without it: one horizontally scrolling line, no box.
// The bar keeps no state: Search calls onSearch, Clear calls onClear.
class QueryFormBar : public QWidget
{
    Q_OBJECT

public:
    enum class Layout {
        wide,
        stacked,
        scrolling,
    };
    static constexpr int kNarrowWidth = 600;
    static constexpr int kButtonHeight = 44;

    QueryFormBar(QList<QWidget *> fields, std::function<void()> onSearch, std::function<void()> onClear,
                 QList<QWidget *> actions = {}, bool stackOnNarrow = false, QWidget *parent = nullptr);

    Layout currentLayout() const { return m_layout; }
    bool stackOnNarrow() const { return m_stackOnNarrow; }
    QPushButton *searchButton() const { return m_search; }
    QPushButton *clearButton() const { return m_clear; }
    // Null unless the wide layout shows actions.
    QFrame *divider() const { return m_divider; }
    // The box of the wide and stacked layouts, the scroller of the other.
    QWidget *container() const { return m_container; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void retext();
    void followWindowWidth();
    void arrange(Layout layout);

    QList<QPointer<QWidget>> m_fields;
    QList<QPointer<QWidget>> m_actions;
    std::function<void()> m_onSearch;
    std::function<void()> m_onClear;
    bool m_stackOnNarrow;
    bool m_arranged = false;
    Layout m_layout = Layout::wide;
    QPushButton *m_search;
    QPushButton *m_clear;
    QPointer<QFrame> m_divider;
    QPointer<QWidget> m_container;
    QPointer<QWidget> m_watchedWindow;
};

} // namespace porlu::features::admin
