#pragma once

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStackedWidget>

class QKeyEvent;

namespace porlu::core {

class AppRouter;

// Shows the router's stack: one page per stack entry, built when the entry first comes to the top,
// destroyed when it goes, the top one visible. Pages loaded on first use show a placeholder the first
// time in a run. However tall a page's minimum, it is clipped to the view and never grows the window.
class RouterView : public QStackedWidget
{
    Q_OBJECT

public:
    explicit RouterView(AppRouter &router, QWidget *parent = nullptr);

    AppRouter &router() const { return m_router; }
    // The page of the top route; null while the stack is empty.
    QWidget *currentPage() const;

    QSize minimumSizeHint() const override { return {0, 0}; }

    // Around a new theme or language: release drops every page (a page that follows the change itself
    // only lets go of its costly parts), so the new look applies to few widgets; restore builds the top
    // page again, the others when they come to the top. For a new theme alone, the pages that show it in place
    // are kept as they are.
    void releasePages(bool themeOnly = false);
    void restorePages();

    // The back gesture (Escape, Alt+Left, the mouse's back button): the top page is asked and goes when it
    // agrees; false when there is no page below it.
    bool goBack();
    // Whether the key is one of the back keys.
    static bool isBackKey(const QKeyEvent *event);

Q_SIGNALS:
    void pageShown(QWidget *page);

protected:
    // The back keys no widget of the page took.
    void keyPressEvent(QKeyEvent *event) override;
    // The mouse's back button anywhere over this view's window.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sync();
    QWidget *buildPage(int stackIndex);
    void finishDeferred(quint64 entryId);

    AppRouter &m_router;
    QHash<quint64, QPointer<QWidget>> m_pages;
    // Pages that follow a new look themselves and were released, restored when next on top.
    QSet<quint64> m_released;
    // Where the shown page's named scroll areas stood when the pages were released for a new appearance.
    QHash<QString, int> m_releasedScroll;
    bool m_holding = false;
};

} // namespace porlu::core
