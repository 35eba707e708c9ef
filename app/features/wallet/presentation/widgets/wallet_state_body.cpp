/*
 * Centres a state panel both ways inside a scroll area, using stretches around it and a cap on its
 * width.
 */
#include "features/wallet/presentation/widgets/wallet_state_body.h"

#include "core/ui_kit/frontstage_state_panel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace porlu::features::wallet {

WalletStateBody::WalletStateBody(core::FrontstageStatePanel *panel, QWidget *parent)
    : QScrollArea(parent)
    , m_panel(panel)
{
    // Lets the content widget grow to the visible area; without it the stretches would have no
    // room to share.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *viewport = new QWidget;
    viewport->setObjectName(u"walletStateBodyViewport"_qs);
    auto *column = new QVBoxLayout(viewport);
    column->setContentsMargins(24, 24, 24, 24);
    column->addStretch(1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    panel->setMaximumWidth(kMaxPanelWidth);
    // At 1000 wide, 952 remain inside the margins: the panel stops at 520 and each side gets 216.
    row->addWidget(panel, 100);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    setWidget(viewport);
}

} // namespace porlu::features::wallet

#include "moc_wallet_state_body.cpp"
