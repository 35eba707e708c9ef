#pragma once

#include "porlu/api/model/unmergeable_item.h"

#include <QString>

#include <optional>

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::features::checkout {

// The buyer's words for the reasons of the plan whose codes the client knows (a line that left the cart, a
// product no longer offered); none for any other code, whose message the server gives.
std::optional<QString> knownUnmergeableReason(const api::UnmergeableItem &item, const l10n::AppLocalizations &l);

} // namespace porlu::features::checkout
