#pragma once

#include "porlu/api/model/unmergeable_item.h"

#include <QString>

#include <exception>
#include <optional>

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::features::checkout {

// Whether a failed order submission may still have been carried out: anything but the server's own refusal
// (an answer of 4xx). A server error, a connection lost or timed out after the request left, or an answer
// that cannot be read leaves the order's fate open.
bool submitOutcomeUnclear(const std::exception_ptr &failure);

// The buyer's words for the reasons of the plan whose codes the client knows (a line that left the cart, a
// product no longer offered); none for any other code, whose message the server gives.
std::optional<QString> knownUnmergeableReason(const api::UnmergeableItem &item, const l10n::AppLocalizations &l);

} // namespace porlu::features::checkout
