#pragma once

#include "core/ui_kit/centred_state_body.h"

namespace porlu::core {

// The frame in which profile-area pages show one state panel.
class ProfileStateBody : public CentredStateBody
{
public:
    ProfileStateBody(FrontstageStatePanel *panel, double maxWidth, QWidget *parent = nullptr)
        : CentredStateBody(panel, maxWidth, QStringLiteral("profileStateBody"), parent)
    {}
};

} // namespace porlu::core
