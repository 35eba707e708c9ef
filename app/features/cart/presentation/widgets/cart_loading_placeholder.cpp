/*
 * Builds a column of cards that stands in for the cart's lines. The constructor has
 * placeholderCard make each one, centres it in a row of its own and leaves spare height below the
 * last. Nothing is stored or updated afterwards, and Qt's parent chain owns the widgets.
 */
#include "features/cart/presentation/widgets/cart_loading_placeholder.h"

#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/skeleton_loading.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace porlu::features::cart {

namespace {

QWidget *placeholderCard(QWidget *parent)
{
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new core::SkeletonLoading(80, 80, 8, {}, body), 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(8);
    column->addWidget(new core::SkeletonLoading(core::kInfinite, 16, 4, {}, body));
    column->addWidget(new core::SkeletonLoading(180, 12, 4, {}, body));
    column->addWidget(new core::SkeletonLoading(120, 12, 4, {}, body));
    column->addWidget(new core::SkeletonLoading(90, 16, 4, {}, body));
    auto *controls = new QHBoxLayout;
    controls->setSpacing(8);
    controls->addWidget(new core::SkeletonLoading(32, 32, 16, {}, body));
    controls->addWidget(new core::SkeletonLoading(34, 28, 4, {}, body));
    controls->addWidget(new core::SkeletonLoading(32, 32, 16, {}, body));
    controls->addStretch(1);
    column->addLayout(controls);
    // The stretch of 1 hands this column the width left between the two top-aligned blocks, which
    // take no stretch.
    row->addLayout(column, 1);
    row->addWidget(new core::SkeletonLoading(48, 48, 24, {}, body), 0, Qt::AlignTop);
    auto *card = new core::FrontstageCard(body, parent);
    card->setObjectName(u"cartLoadingCard"_qs);
    card->setPadding(QMargins(12, 12, 12, 12));
    card->setMaximumWidth(CartLoadingPlaceholder::kMaxWidth);
    return card;
}

} // namespace

CartLoadingPlaceholder::CartLoadingPlaceholder(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"cartLoadingPlaceholder"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    for (int i = 0; i < kCardCount; ++i) {
        // Centred: the two stretches share what the capped card leaves.
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        // Of 600 free pixels the card gets about 100/102, or 588; of 1200 it stops at kMaxWidth,
        // 920, and each side gets about 140.
        row->addWidget(placeholderCard(this), 100);
        row->addStretch(1);
        column->addLayout(row);
    }
    // Takes the spare height, so the cards stay together at the top instead of spreading apart.
    column->addStretch(1);
    core::clipToGivenHeight(this);
}

} // namespace porlu::features::cart

#include "moc_cart_loading_placeholder.cpp"
