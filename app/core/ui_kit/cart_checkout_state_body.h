#pragma once

#include <QScrollArea>

namespace porlu::core {

class FrontstageStatePanel;

// The frame of the cart's and the checkout's empty and error panels: the panel centred, at most
// `maxWidth` wide, in a vertically scrolling area with 24 of padding on every side.
class CartCheckoutStateBody : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr qreal kMaxWidth = 520;

    explicit CartCheckoutStateBody(FrontstageStatePanel *panel, qreal maxWidth = kMaxWidth, QWidget *parent = nullptr);

    FrontstageStatePanel *panel() const { return m_panel; }
    qreal maxWidth() const { return m_maxWidth; }

private:
    FrontstageStatePanel *m_panel;
    qreal m_maxWidth;
};

} // namespace porlu::core
