/*
 * Wraps a tab bar in a header whose height is the tab bar's own size hint, and paints the scaffold
 * background behind it. Both extents and sizeHint() come from that one measurement, so they cannot
 * drift apart.
 */
#include "features/store/presentation/widgets/sliver_tab_delegate.h"

#include "core/ui_kit/kit_tab_bar.h"
#include "core/ui_kit/kit_theme.h"

#include <QPainter>
#include <QTabBar>
#include <QVBoxLayout>

namespace porlu::features::store {

SliverTabDelegate::SliverTabDelegate(QTabBar *tabBar, QWidget *parent)
    : QWidget(parent)
    , m_tabBar(tabBar)
{
    setObjectName(u"storeTabBarHeader"_qs);
    core::styleKitTabBar(m_tabBar);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the tab bar a child of this widget, which therefore deletes it.
    layout->addWidget(m_tabBar);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int SliverTabDelegate::minExtent() const
{
    return maxExtent();
}

// The tab's padding comes from the style sheet, which a tab bar only applies once polished.
int SliverTabDelegate::maxExtent() const
{
    m_tabBar->ensurePolished();
    return m_tabBar->sizeHint().height();
}

QSize SliverTabDelegate::sizeHint() const
{
    return QSize(m_tabBar->sizeHint().width(), maxExtent());
}

void SliverTabDelegate::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), core::kitTheme(this).scaffoldBackground);
}

} // namespace porlu::features::store

#include "moc_sliver_tab_delegate.cpp"
