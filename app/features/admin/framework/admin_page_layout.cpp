/*
 * Builds two page frames around a body widget supplied by the caller: one holds just the body, the
 * other stacks a title bar above it and can float a button over both. Whether the bar shows and
 * where the button sits are worked out in one routine, which runs at the end of construction and
 * again on each resize and show.
 */
#include "features/admin/framework/admin_page_layout.h"

#include "core/ui_kit/text_styles.h"
#include "core/utils/responsive_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace porlu::features::admin {

using namespace core;

AdminPageLayout::AdminPageLayout(QWidget *body, QString title, QWidget *parent)
    : QWidget(parent)
    , m_body(body)
    , m_title(std::move(title))
{
    setObjectName(u"adminPageLayout"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(body, 1);
}

AdminPageBase::AdminPageBase(const QString &title, QWidget *body, QList<QWidget *> actions,
                             QWidget *floatingActionButton, QWidget *parent)
    : QWidget(parent)
    , m_body(body)
    , m_fab(floatingActionButton)
{
    setObjectName(u"adminPageBase"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_titleBar = new QWidget(this);
    m_titleBar->setObjectName(u"adminPageBaseTitleBar"_qs);
    m_titleBar->setFixedHeight(56);
    auto *bar = new QHBoxLayout(m_titleBar);
    bar->setContentsMargins(16, 0, 8, 0);
    QLabel *heading = makePlainLabel(title, UIText::headingSmall(this), m_titleBar);
    heading->setObjectName(u"adminPageBaseTitle"_qs);
    bar->addWidget(heading, 1);
    for (QWidget *action : actions)
        bar->addWidget(action);
    column->addWidget(m_titleBar);
    column->addWidget(body, 1);
    // The button joins no layout, so it needs its parent set here and its geometry set by hand in
    // followWindowWidth.
    if (m_fab) {
        m_fab->setParent(this);
        m_fab->raise();
    }
    followWindowWidth();
}

bool AdminPageBase::showsTitleBar() const
{
    // isHidden reads the bar's own flag, so the answer holds even before the page itself is on
    // screen.
    return !m_titleBar->isHidden();
}

void AdminPageBase::followWindowWidth()
{
    m_titleBar->setVisible(!ResponsiveHelper::isDesktop(ResponsiveHelper::windowWidth(this)));
    if (m_fab) {
        const QSize size = m_fab->sizeHint();
        // In an 800 by 600 page a 56 by 56 button lands at 728, 528.
        m_fab->setGeometry(width() - size.width() - 16, height() - size.height() - 16, size.width(), size.height());
        m_fab->raise();
    }
}

void AdminPageBase::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    followWindowWidth();
}

void AdminPageBase::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    followWindowWidth();
}

} // namespace porlu::features::admin

#include "moc_admin_page_layout.cpp"
