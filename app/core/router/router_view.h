#pragma once

#include <QHash>
#include <QPointer>
#include <QStackedWidget>

namespace porlu::core {

class AppRouter;

// Shows the router's stack: one page per stack entry, built when the entry appears, destroyed when it
// goes, the top one visible. Pages loaded on first use show a placeholder the first time in a run.
class RouterView : public QStackedWidget
{
    Q_OBJECT

public:
    explicit RouterView(AppRouter &router, QWidget *parent = nullptr);

    AppRouter &router() const { return m_router; }
    // The page of the top route; null while the stack is empty.
    QWidget *currentPage() const;

Q_SIGNALS:
    void pageShown(QWidget *page);

private:
    void sync();
    QWidget *buildPage(int stackIndex);
    void finishDeferred(quint64 entryId);

    AppRouter &m_router;
    QHash<quint64, QPointer<QWidget>> m_pages;
};

} // namespace porlu::core
