/*
 * Puts together the grey shapes shown while a wallet page loads. The page makes one card per item,
 * fills it with one of the two shape widgets and stacks the cards in a column of limited width
 * inside a scroll area. Nothing here changes after construction.
 */
#include "features/wallet/presentation/widgets/wallet_page_skeleton.h"

#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/skeleton_loading.h"

#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace porlu::features::wallet {

using namespace core;

namespace {

// A bar across the row less `rightGap`, which gives way first when the row is narrow.
QHBoxLayout *walletBarRow(qreal height, int rightGap)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The bar has no width of its own and takes what the gap leaves through its stretch factor.
    row->addWidget(new SkeletonLoading(kInfinite, height, 6), 1);
    if (rightGap > 0)
        row->addItem(new QSpacerItem(rightGap, 0, QSizePolicy::Preferred, QSizePolicy::Minimum));
    return row;
}

} // namespace

WalletBalanceSkeleton::WalletBalanceSkeleton(QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Left alignment keeps these bars at their fixed widths instead of spreading them over the
    // card.
    column->addWidget(new SkeletonLoading(132, 14, 7), 0, Qt::AlignLeft);
    column->addWidget(new SkeletonLoading(220, 38, 12), 0, Qt::AlignLeft);
}

WalletSectionSkeleton::WalletSectionSkeleton(QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The gaps differ so the bars end at different points, like a short title, a full block and a
    // longer closing line.
    column->addLayout(walletBarRow(18, 260));
    column->addSpacing(16);
    column->addLayout(walletBarRow(44, 0));
    column->addSpacing(8);
    column->addLayout(walletBarRow(14, 120));
}

WalletPageSkeleton::WalletPageSkeleton(qreal maxWidth, int itemCount, QWidget *parent)
    : QScrollArea(parent)
    , m_itemCount(itemCount)
{
    // The content follows the viewport's width, so the hidden horizontal scroll bar is not missed.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *viewport = new QWidget;
    viewport->setObjectName(u"walletPageSkeletonViewport"_qs);
    auto *centred = new QHBoxLayout(viewport);
    centred->setContentsMargins(frontstageListPadding(this));
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    for (int i = 0; i < itemCount; ++i) {
        // Three items give one balance shape and two sections; zero gives no cards. The casts are
        // needed because the two branches have different pointer types.
        QWidget *shape = i == 0 ? static_cast<QWidget *>(new WalletBalanceSkeleton)
                                : static_cast<QWidget *>(new WalletSectionSkeleton);
        auto *card = new FrontstageCard(shape);
        card->setObjectName(u"walletSkeletonCard_%1"_qs.arg(i));
        card->setMargin(QMargins());
        card->setPadding(QMargins(16, 16, 16, 16));
        column->addWidget(card);
        column->addSpacing(16);
    }
    // Takes up the spare height so that a few cards stay at the top instead of spreading out.
    column->addStretch(1);
    auto *holder = new QWidget;
    holder->setMaximumWidth(static_cast<int>(maxWidth));
    holder->setLayout(column);
    // The holder has the only stretch factor and takes the full width up to its maximum. Beyond
    // that, the two side stretches share the rest evenly: with a maximum of 700 in 1000 free
    // pixels, 150 go to each side.
    centred->addStretch(0);
    centred->addWidget(holder, 1);
    centred->addStretch(0);
    // Set last, with the layout already in place, and from here on the scroll area owns the
    // content.
    setWidget(viewport);
}

} // namespace porlu::features::wallet

#include "moc_wallet_page_skeleton.cpp"
