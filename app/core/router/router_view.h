#pragma once

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStackedWidget>

class QKeyEvent;

namespace porlu::core {

class AppRouter;

// Shows the router's stack: one page per stack entry, built when the entry first comes to the top,
// destroyed when it goes (a turn of the event loop later, so that building the next page and tearing down the
// old one are two short stretches, not one long one; a shell a tab a turn), the top one visible. A page that is a
// KeptPage (a role's shell) is kept hidden when it goes instead and shown again when its route comes back, until
// the sign-in page is on the stack; the sign-in page is built once the last account's pages are gone. Pages loaded
// on first use show a placeholder the first time in a run. However tall a page's minimum, it is clipped to the view
// and never grows the window.
class RouterView : public QStackedWidget
{
    Q_OBJECT

public:
    explicit RouterView(AppRouter &router, QWidget *parent = nullptr);

    // The longest the window keeps its look after a sign-out while the sign-in page gets ready.
    static constexpr int kMaxPaintHoldMs = 250;

    AppRouter &router() const { return m_router; }
    // The page of the top route; null while the stack is empty.
    QWidget *currentPage() const;

    QSize minimumSizeHint() const override { return {0, 0}; }

    // Around a new theme or language: release drops every page (a page that follows the change itself
    // only lets go of its costly parts), so the new look applies to few widgets; restore builds the top
    // page again, the others when they come to the top. The pages that show the new theme or language in place
    // are kept as they are.
    void releasePages(bool themeOnly = false);
    void restorePages();

    // The page kept for this route, hidden; null when there is none.
    QWidget *keptPage(const QString &routeName) const;

    // The last account's pages are still being torn down (a new look waits for them: it would restyle them for
    // nothing).
    bool isTearingDown() const;

    // The back gesture (Escape, Alt+Left, the mouse's back button): the top page is asked and goes when it
    // agrees; false when there is no page below it.
    bool goBack();
    // Whether the key is one of the back keys.
    static bool isBackKey(const QKeyEvent *event);

Q_SIGNALS:
    void pageShown(QWidget *page);
    // The last account's pages are gone; a sign-in page that waited for them is built on the next turn.
    void teardownFinished();

protected:
    // The back keys no widget of the page took.
    void keyPressEvent(QKeyEvent *event) override;
    // The mouse's back button anywhere over this view's window.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sync();
    QWidget *buildPage(int stackIndex);
    void finishDeferred(quint64 entryId);
    // Keeps the page of a route that left the stack when it is a kept page of this account; false otherwise.
    bool keep(quint64 entryId, QWidget *page, const QSet<QString> &stackNames);
    // The kept page of the top entry's route, reopened with the entry's arguments; null when there is none.
    QWidget *takeKept(int stackIndex);
    // Lets go of the kept pages (of `account`): the sign-in page is on the stack, so the next account must not see
    // them.
    void dropKeptPages(quint64 account);
    // Hides a page of `account` that left and deletes it once the window has been painted without it; several go
    // one a turn, a shell a built tab a turn (KeptPage::dropPart).
    void retire(QWidget *page, quint64 account);
    void deleteNextRetired();
    void finishTeardown();
    void buildAfterTeardown();
    void showTop();
    // True when a page left that was the sign-in page's.
    bool leavesSignIn(const QSet<quint64> &live) const;
    void showAfterSignIn();
    // After a sign-out, from the teardown until the sign-in page is ready (ReadyPage) or kMaxPaintHoldMs have
    // passed, the window shows what it showed: not an empty window, nor the page still waiting. So too for a page
    // shown in place of one that is gone (holdUntilReady), until it is ready.
    void holdPaint();
    void releasePaint(quint64 hold);
    void releasePaintWhenReady(QWidget *page);
    void holdUntilReady(QWidget *page);

    AppRouter &m_router;
    QHash<quint64, QPointer<QWidget>> m_pages;
    // Pages that follow a new look themselves and were released, restored when next on top.
    QSet<quint64> m_released;
    // Where the shown page's named scroll areas stood when the pages were released for a new appearance.
    QHash<QString, int> m_releasedScroll;
    bool m_holding = false;
    // The route names of the pages built from the route table, by stack entry, and the account they were built
    // for (a number that grows each time the sign-in page is on the stack).
    QHash<quint64, QString> m_routeNames;
    QHash<quint64, quint64> m_pageAccounts;
    QHash<QString, QPointer<QWidget>> m_kept;
    quint64 m_account = 0;
    struct Retired {
        QPointer<QWidget> page;
        quint64 account = 0;
    };
    QList<Retired> m_retired;
    bool m_buildAfterTeardown = false;
    bool m_showNextTurn = false;
    // The first page after a sign-in is built and waits a turn to take the sign-in page's place.
    bool m_showAfterSignIn = false;
    QPointer<QWidget> m_heldWindow;
    quint64 m_paintHold = 0;
};

} // namespace porlu::core
