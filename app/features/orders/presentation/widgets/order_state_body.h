#pragma once

#include "core/ui_kit/centred_state_body.h"

namespace porlu::features::orders {

inline constexpr double kOrderStatePanelMaxWidth = 520;

// The frame in which order pages show one state panel (loading, empty, failure).
class OrderStateBody : public core::CentredStateBody
{
public:
    explicit OrderStateBody(core::FrontstageStatePanel *panel, double maxWidth = kOrderStatePanelMaxWidth,
                            QWidget *parent = nullptr)
        : core::CentredStateBody(panel, maxWidth, QStringLiteral("orderStateBody"), parent)
    {}
};

} // namespace porlu::features::orders
