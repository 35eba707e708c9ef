#pragma once

#include <QScrollArea>

namespace porlu::core {

class FrontstageStatePanel;

// One state panel (loading, empty, failure) centred in a scrolling frame, no wider than `maxWidth`.
class ProfileStateBody : public QScrollArea
{
    Q_OBJECT

public:
    ProfileStateBody(FrontstageStatePanel *panel, double maxWidth, QWidget *parent = nullptr);
    FrontstageStatePanel *panel() const { return m_panel; }

private:
    FrontstageStatePanel *m_panel;
};

} // namespace porlu::core
