#pragma once

#include <QWidget>

class QTabBar;

namespace porlu::features::store {

// The pinned header that holds the store page's tab bar on the scaffold background: as high as the tab bar
// wants, neither growing nor shrinking.
class SliverTabDelegate : public QWidget
{
    Q_OBJECT

public:
    explicit SliverTabDelegate(QTabBar *tabBar, QWidget *parent = nullptr);

    QTabBar *tabBar() const { return m_tabBar; }
    int minExtent() const;
    int maxExtent() const;
    // The tab bar is the same object for the page's life; nothing to rebuild.
    static bool shouldRebuild() { return false; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTabBar *m_tabBar;
};

} // namespace porlu::features::store
