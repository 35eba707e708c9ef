#pragma once

#include <QScrollArea>

namespace porlu::core {
class FrontstageStatePanel;
}

namespace porlu::features::wallet {

// The frame of a wallet page's full-page state: the panel at most 520 wide, centred, 24 around it, in a
// vertical scroll view, so a panel taller than the window scrolls. The page's object name names the frame.
class WalletStateBody : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int kMaxPanelWidth = 520;

    explicit WalletStateBody(core::FrontstageStatePanel *panel, QWidget *parent = nullptr);
    core::FrontstageStatePanel *panel() const { return m_panel; }

private:
    core::FrontstageStatePanel *m_panel;
};

} // namespace porlu::features::wallet
