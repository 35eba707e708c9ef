#pragma once

#include "core/ui_kit/centred_state_body.h"

namespace porlu::features::profile {

// The frame in which profile-area pages show one state panel.
class ProfileStateBody : public core::CentredStateBody
{
public:
    ProfileStateBody(core::FrontstageStatePanel *panel, double maxWidth, QWidget *parent = nullptr)
        : core::CentredStateBody(panel, maxWidth, QStringLiteral("profileStateBody"), parent)
    {}
};

} // namespace porlu::features::profile
