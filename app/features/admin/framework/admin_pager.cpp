/*
 * Shows the paging figures it is given and turns clicks into signals, without moving to another
 * page by itself. A button emits the page it leads to, and the display changes when the owner
 * answers with setPaging. The same two rows, navigation and sizes, are laid out side by side or
 * stacked depending on the width, which each resize checks.
 */
#include "features/admin/framework/admin_pager.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QToolButton>

namespace porlu::features::admin {

using namespace core;

namespace {

QToolButton *pagerButton(QWidget *parent, const QString &name, const QString &icon, const QString &accessible,
                         const QString &tooltip)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(kitIcon(icon, parent->palette().color(QPalette::WindowText), 24));
    button->setIconSize(QSize(24, 24));
    button->setAccessibleName(accessible);
    button->setToolTip(core::plainToolTip(tooltip));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

AdminPager::AdminPager(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"adminPager"_qs);
    m_outer = new QBoxLayout(QBoxLayout::TopToBottom, this);
    m_outer->setContentsMargins(0, 8, 0, 8);
    m_outer->setSpacing(8);

    m_navigation = new QWidget(this);
    m_navigation->setObjectName(u"adminPagerNavigation"_qs);
    auto *navigation = new QHBoxLayout(m_navigation);
    navigation->setContentsMargins(0, 0, 0, 0);
    navigation->setSpacing(4);
    m_first = pagerButton(m_navigation, u"adminPagerFirst"_qs, u"first_page"_qs, u"前往第一頁"_qs, u"第一頁"_qs);
    m_previous =
        pagerButton(m_navigation, u"adminPagerPrevious"_qs, u"chevron_left"_qs, u"前往上一頁"_qs, u"上一步"_qs);
    m_next = pagerButton(m_navigation, u"adminPagerNext"_qs, u"chevron_right"_qs, u"前往下一頁"_qs, u"下一步"_qs);
    m_last = pagerButton(m_navigation, u"adminPagerLast"_qs, u"last_page"_qs, u"前往最後一頁"_qs, u"最後一頁"_qs);
    m_pageLabel = makePlainLabel(QString(), UIText::bodyMedium(this), m_navigation);
    m_pageLabel->setObjectName(u"adminPagerPageText"_qs);
    navigation->addWidget(m_first);
    navigation->addWidget(m_previous);
    navigation->addWidget(m_pageLabel);
    navigation->addWidget(m_next);
    navigation->addWidget(m_last);

    m_sizeRow = new QWidget(this);
    m_sizeRow->setObjectName(u"adminPagerSizes"_qs);
    auto *sizes = new QHBoxLayout(m_sizeRow);
    sizes->setContentsMargins(0, 0, 0, 0);
    sizes->setSpacing(8);
    sizes->addWidget(makePlainLabel(l10n::catalogue().perPage(), UIText::bodyMedium(this), m_sizeRow));
    m_sizes = new QComboBox(m_sizeRow);
    m_sizes->setObjectName(u"adminPagerSizeBox"_qs);
    for (const int size : kPageSizes)
        m_sizes->addItem(QString::number(size), size);
    sizes->addWidget(m_sizes);
    m_total = makePlainLabel(QString(), UIText::bodyMedium(this), m_sizeRow);
    m_total->setObjectName(u"adminPagerTotal"_qs);
    sizes->addWidget(m_total);

    connect(m_first, &QToolButton::clicked, this, [this] { Q_EMIT pageRequested(1); });
    // Relies on setPaging having disabled the button on page 1, so no page 0 is requested; the
    // next button is bounded the same way by m_pages.
    connect(m_previous, &QToolButton::clicked, this, [this] { Q_EMIT pageRequested(m_page - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { Q_EMIT pageRequested(m_page + 1); });
    connect(m_last, &QToolButton::clicked, this, [this] { Q_EMIT pageRequested(m_pages); });
    // activated comes from a choice by the user, also when the same entry is picked again, so a
    // request may repeat the current size.
    connect(m_sizes, &QComboBox::activated, this, [this](int index) {
        if (m_settingSize)
            return;
        const QVariant size = m_sizes->itemData(index);
        Q_EMIT pageSizeRequested(size.isValid() ? std::optional<int>(size.toInt()) : std::nullopt);
    });
    // The rows sit in no layout until this first call, so it has to run here and not wait for a
    // resize.
    arrange(false);
    setPaging(1, 10, 0);
}

int AdminPager::pageCount(int pageSize, int totalCount)
{
    if (totalCount <= 0 || pageSize <= 0)
        return 0;
    // Adding size - 1 rounds up: 41 rows at 10 give (41 + 9) / 10 = 5 pages, 40 rows give 4. The
    // sum is taken in 64 bits because a total near the int limit would overflow.
    return int((qint64(totalCount) + pageSize - 1) / pageSize);
}

void AdminPager::setPaging(int currentPage, int pageSize, int totalCount)
{
    m_page = currentPage;
    m_pages = pageCount(pageSize, totalCount);
    m_first->setEnabled(m_page >= 2);
    m_previous->setEnabled(m_page >= 2);
    // Without rows m_pages is 0, so on page 1 the label reads "1 / 0" and all four buttons are
    // disabled.
    m_next->setEnabled(m_page < m_pages);
    m_last->setEnabled(m_page < m_pages);
    m_pageLabel->setText(u"%1 / %2"_qs.arg(m_page).arg(m_pages));
    m_total->setText(u"共 %1 筆"_qs.arg(totalCount));
    m_settingSize = true;
    // A size that isn't among the entries makes findData return -1, which leaves the box with
    // nothing selected.
    m_sizes->setCurrentIndex(m_sizes->findData(pageSize));
    m_settingSize = false;
}

QString AdminPager::pageText() const
{
    return m_pageLabel->text();
}

QString AdminPager::totalText() const
{
    return m_total->text();
}

void AdminPager::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A width of 499 stacks the rows, 500 puts them on one line.
    arrange(event->size().width() >= kOneLineWidth);
}

void AdminPager::arrange(bool oneLine)
{
    // Resizes come in quick succession, so the layout is rebuilt just when the mode flips.
    // m_arranged lets the first call through, since m_oneLine already starts out false.
    if (m_arranged && oneLine == m_oneLine)
        return;
    m_arranged = true;
    m_oneLine = oneLine;
    // Deleting a taken item frees the layout's entry (or the stretch), not the row widget, which
    // stays a child of the pager and is added again below.
    while (m_outer->count() > 0)
        delete m_outer->takeAt(0);
    if (oneLine) {
        m_outer->setDirection(QBoxLayout::LeftToRight);
        m_outer->addWidget(m_sizeRow, 0, Qt::AlignVCenter);
        m_outer->addStretch(1);
        m_outer->addWidget(m_navigation, 0, Qt::AlignVCenter);
    } else {
        m_outer->setDirection(QBoxLayout::TopToBottom);
        m_outer->addWidget(m_navigation, 0, Qt::AlignHCenter);
        m_outer->addWidget(m_sizeRow, 0, Qt::AlignHCenter);
    }
}

} // namespace porlu::features::admin

#include "moc_admin_pager.cpp"
