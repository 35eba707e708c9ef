#pragma once

#include "core/ui_kit/centred_state_body.h"

namespace porlu::core {

// The widths the seller pages give their state panels.
inline constexpr double kSellerNarrowStateWidth = 520;
inline constexpr double kSellerStateWidth = 920;
inline constexpr double kSellerOrderStateWidth = 980;

// The frame in which a seller page shows one state panel (empty, failure, sign-in), centred and scrolling,
// never wider than `maxWidth`.
class SellerStateBody : public CentredStateBody
{
public:
    SellerStateBody(FrontstageStatePanel *panel, double maxWidth, QWidget *parent = nullptr)
        : CentredStateBody(panel, maxWidth, QStringLiteral("sellerStateBody"), parent)
    {}
};

} // namespace porlu::core
