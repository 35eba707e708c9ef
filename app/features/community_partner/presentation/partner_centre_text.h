#pragma once

#include "core/community_partner/domain/community_partner_names.h"

#include "porlu/api/model/tg_partner_auth_summary.h"
#include "porlu/api/wire_values.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace porlu::features::community_partner {

// The invitation token of an address the partner centre was opened at: the query's "invite", else its
// "startapp", else the same names after a "?" inside the fragment. Values are decoded as form values (percent
// escapes, "+" as a blank), the last of a repeated name winning, trimmed, and "partner_invite_" taken off.
std::optional<QString> extractInvitationToken(const QString &address);

// The first text that is not blank, trimmed; "-" when there is none.
using core::partnerFirstNonEmpty;
// Two decimals (an exact half away from zero), then a blank and the trimmed currency when there is one.
QString partnerFormatMoney(const std::optional<api::Number> &amount, const std::optional<QString> &currency);
// A rate of at most 1 in size is a fraction and shows as its percentage; two decimals and "%".
QString partnerFormatRate(const std::optional<api::Number> &rate);
// A rate that is already a percentage (the partners' commissionRate): two decimals and "%".
QString partnerFormatPercent(const std::optional<api::Number> &percent);

// Where an account that is not an active partner stands.
enum class PartnerAccess {
    binding,
    apply,
    review,
    disabled,
    unavailable,
};

struct PartnerAccessCopy {
    QString icon;
    QString title;
    QString message;
    std::optional<QString> actionLabel;
    std::optional<QString> actionIcon;
    bool retry = false;
};

struct PartnerStanding {
    bool needsBinding = false;
    bool canApply = false;
    bool pendingReview = false;
    bool disabled = false;
};

PartnerStanding partnerStanding(const std::optional<api::TgPartnerAuthSummary> &summary);
PartnerAccess partnerAccess(const std::optional<api::TgPartnerAuthSummary> &summary);
const PartnerAccessCopy &partnerAccessCopy(PartnerAccess access);
bool isActivePartner(const std::optional<api::TgPartnerAuthSummary> &summary);

} // namespace porlu::features::community_partner
