/*
 * Fills the widget with a titled spinner column, then swaps in the promo-code review from a
 * zero-delay timer, on a later pass of the event loop. The review page starts its own load when it
 * is constructed, so no request goes out before the swap. The timer has this page as its context,
 * so it doesn't fire once the page is gone.
 */
#include "features/admin/catalogue/admin_promo_codes_entry_page.h"

#include "features/admin/catalogue/admin_promo_codes_page.h"

#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/kit_widgets.h"

#include <QTimer>
#include <QVBoxLayout>

namespace porlu::features::admin {

using namespace core;

AdminPromoCodesEntryPage::AdminPromoCodesEntryPage(AdminPromoCodeRepository &repository, QWidget *parent)
    : QWidget(parent)
    , m_repository(repository)
{
    setObjectName(u"adminPromoCodesEntryPage"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_loading = new QWidget;
    m_loading->setObjectName(u"promoEntryLoading"_qs);
    auto *loadingColumn = new QVBoxLayout(m_loading);
    loadingColumn->setContentsMargins(0, 0, 0, 0);
    AppBarOptions bar;
    bar.titles = u"推廣碼審核"_qs;
    loadingColumn->addWidget(AppBarBase::build(this, std::move(bar)));
    loadingColumn->addWidget(new ProgressSpinner(36), 1, Qt::AlignCenter);
    column->addWidget(m_loading, 1);
    // The review page follows once the scaffold has had its frame.
    QTimer::singleShot(0, this, [this] { becomeReady(); });
}

void AdminPromoCodesEntryPage::becomeReady()
{
    // The swap may run once only, since m_loading is null afterwards.
    if (m_ready)
        return;
    m_ready = true;
    m_review = new AdminPromoCodesPage(m_repository);
    auto *column = static_cast<QVBoxLayout *>(layout());
    column->removeWidget(m_loading);
    m_loading->hide();
    // The spinner column is hidden at once, as its deletion waits for the event loop.
    m_loading->deleteLater();
    m_loading = nullptr;
    column->addWidget(m_review, 1);
}

} // namespace porlu::features::admin

#include "moc_admin_promo_codes_entry_page.cpp"
