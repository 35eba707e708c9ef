#pragma once

#include "core/ui_kit/centred_state_body.h"

namespace porlu::core {

inline constexpr double kOrderStatePanelMaxWidth = 520;

// The frame in which order pages show one state panel (loading, empty, failure).
class OrderStateBody : public CentredStateBody
{
public:
    explicit OrderStateBody(FrontstageStatePanel *panel, double maxWidth = kOrderStatePanelMaxWidth,
                            QWidget *parent = nullptr)
        : CentredStateBody(panel, maxWidth, QStringLiteral("orderStateBody"), parent)
    {}
};

} // namespace porlu::core
