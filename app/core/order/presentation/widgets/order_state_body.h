#pragma once

#include <QScrollArea>

namespace porlu::core {

class FrontstageStatePanel;

inline constexpr double kOrderStatePanelMaxWidth = 520;

// The frame in which order pages show one state panel (loading, empty, failure): centred in a scrolling
// view with the user screens' list padding, no wider than `maxWidth`.
class OrderStateBody : public QScrollArea
{
    Q_OBJECT

public:
    explicit OrderStateBody(FrontstageStatePanel *panel, double maxWidth = kOrderStatePanelMaxWidth,
                            QWidget *parent = nullptr);
    FrontstageStatePanel *panel() const { return m_panel; }

private:
    FrontstageStatePanel *m_panel;
};

} // namespace porlu::core
