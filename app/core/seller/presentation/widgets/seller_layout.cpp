/*
 * Stacks the shared app bar over an optional page body in one column without margins or gaps.
 */
#include "core/seller/presentation/widgets/seller_layout.h"

#include "core/ui_kit/app_bar_base.h"

#include <QVBoxLayout>

namespace porlu::core {

SellerLayout::SellerLayout(const QString &title, QWidget *body, std::function<void()> onBack, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_body(body)
{
    setObjectName(u"sellerLayout"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    AppBarOptions bar;
    bar.titles = title;
    // Read before the move below, since a moved-from std::function has unspecified content; an
    // empty callback gives false.
    bar.canPop = static_cast<bool>(onBack);
    bar.onBack = std::move(onBack);
    column->addWidget(AppBarBase::build(this, std::move(bar)));
    if (body)
        column->addWidget(body, 1);
}

} // namespace porlu::core
