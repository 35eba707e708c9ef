#pragma once

#include <QString>

#include <optional>

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::features::seller {

// The checks of the product form's fields: the message a field shows, or none when it is fine. "Empty" means
// no characters at all: a text of blanks passes where only emptiness is checked.
std::optional<QString> validateProductTitle(const l10n::AppLocalizations &l10n, const QString &text);
std::optional<QString> validateProductDescription(const l10n::AppLocalizations &l10n, const QString &text);
std::optional<QString> validateProductCategory(const l10n::AppLocalizations &l10n, std::optional<int> categoryId);
// A price is an amount of money as readMoneyInput takes it, blanks around it ignored, with at most the
// currency's decimals (two for an unknown or no currency) and above zero.
std::optional<QString> validateProductPrice(const l10n::AppLocalizations &l10n, const QString &text,
                                            const std::optional<QString> &currency = std::nullopt);
std::optional<QString> validateProductStock(const l10n::AppLocalizations &l10n, const QString &text);

// The pickup checks, which ask for the address and both times only while platform delivery is on; a time that
// is given must read HH:MM as typed (0:00 to 23:59, the hour with one or two digits).
std::optional<QString> validatePickupAddress(const l10n::AppLocalizations &l10n, bool platformDelivery,
                                             const QString &text);
std::optional<QString> validatePickupStartTime(const l10n::AppLocalizations &l10n, bool platformDelivery,
                                               const QString &text);
std::optional<QString> validatePickupEndTime(const l10n::AppLocalizations &l10n, bool platformDelivery,
                                             const QString &text);

} // namespace porlu::features::seller
