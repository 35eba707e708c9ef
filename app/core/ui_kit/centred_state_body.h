#pragma once

#include <QScrollArea>

namespace porlu::core {

class FrontstageStatePanel;

// One state panel (loading, empty, failure) centred in a scrolling frame with the user screens' list padding,
// no wider than `maxWidth`. The order and profile pages each name their own.
class CentredStateBody : public QScrollArea
{
    Q_OBJECT

public:
    CentredStateBody(FrontstageStatePanel *panel, double maxWidth, const QString &objectName,
                     QWidget *parent = nullptr);
    FrontstageStatePanel *panel() const { return m_panel; }

private:
    FrontstageStatePanel *m_panel;
};

} // namespace porlu::core
