/*
 * Turns raw partner data into what the partner centre shows. One part digs an invitation token out
 * of an address, looking in the query first and then in the fragment. Another writes amounts,
 * rates and percentages, which share one decimal rounding routine working on digit text instead of
 * floating point. The last reduces the account summary to flags, the flags to a single access
 * state, and that state to fixed texts. Nothing here keeps changing state, so the calls need no
 * order.
 */
#include "features/community_partner/presentation/partner_centre_text.h"

#include "core/utils/decimal_amount.h"

#include <QUrl>

namespace porlu::features::community_partner {

namespace {

const QString kInvitePrefix = u"partner_invite_"_qs;

// Name and value pairs of a query text, each decoded as a form value.
QList<std::pair<QString, QString>> centreQueryPairs(QStringView text)
{
    QList<std::pair<QString, QString>> pairs;
    // Plus signs become blanks before the percent escapes are decoded, so an escaped plus
    // survives: "a+b%2Bc" gives "a b+c".
    const auto decode = [](QStringView part) {
        QString plus = part.toString();
        plus.replace(u'+', u' ');
        return QUrl::fromPercentEncoding(plus.toUtf8());
    };
    for (QStringView piece : text.split(u'&')) {
        if (piece.isEmpty())
            continue;
        // Only the first equals sign splits, so "invite=a=b" has the value "a=b"; a name without
        // one gets an empty value.
        const qsizetype equals = piece.indexOf(u'=');
        if (equals < 0)
            pairs.append({decode(piece), QString()});
        else
            pairs.append({decode(piece.left(equals)), decode(piece.mid(equals + 1))});
    }
    return pairs;
}

// The last value of a name; none when the name does not occur.
std::optional<QString> centreLastValue(const QList<std::pair<QString, QString>> &pairs, const QString &name)
{
    std::optional<QString> value;
    for (const auto &[key, text] : pairs) {
        if (key == name)
            value = text;
    }
    return value;
}

// A blank value, or one holding nothing but the prefix, counts as none, which lets the caller go
// on to the next name. "partner_invite_abc" gives "abc".
std::optional<QString> centreQueryToken(const std::optional<QString> &value)
{
    if (!value)
        return std::nullopt;
    QString text = value->trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (text.startsWith(kInvitePrefix))
        text = text.mid(kInvitePrefix.size());
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// Two decimals of a finite amount, an exact half away from zero.
QString centreFixedTwo(const core::DecimalAmount &amount)
{
    if (!amount.isFinite())
        return amount.toString();
    std::string digits = amount.digits();
    int scale = amount.scale();
    // At least one digit before the point, so cutting the fraction never runs out of digits.
    while (int(digits.size()) <= scale)
        digits.insert(digits.begin(), '0');
    // Short fractions are filled up to three decimals, so the last digit is the one that decides
    // rounding: 0.5 arrives here as "05" with scale 1 and leaves as "0500".
    while (scale < 3) {
        digits.push_back('0');
        ++scale;
    }
    // Three decimals are kept and the third rounds away from zero: what follows it cannot change a tie.
    if (scale > 3)
        digits.erase(digits.end() - (scale - 3), digits.end());
    const char third = digits.back();
    digits.pop_back();
    // The carry runs leftwards through nines: 9.995 is "9995", loses its last digit, turns "999"
    // into "000" and gets a leading 1, giving "10.00".
    bool carry = third >= '5';
    for (auto at = digits.rbegin(); carry && at != digits.rend(); ++at) {
        if (*at == '9') {
            *at = '0';
        } else {
            ++*at;
            carry = false;
        }
    }
    if (carry)
        digits.insert(digits.begin(), '1');
    while (digits.size() < 3)
        digits.insert(digits.begin(), '0');
    QString text = QString::fromStdString(digits);
    text.insert(text.size() - 2, u'.');
    // True when everything but the point is a zero, so -0.004 shows as "0.00" without a minus.
    const bool zero = text.count(u'0') == text.size() - 1;
    return amount.isNegative() && !zero ? u'-' + text : text;
}

} // namespace

std::optional<QString> extractInvitationToken(const QString &address)
{
    const QUrl url(address);
    // Kept encoded until the pairs are split; decoding first would let an escaped "&" or "="
    // inside a value break it apart.
    const QString query = url.query(QUrl::FullyEncoded);
    const auto pairs = centreQueryPairs(query);
    if (auto token = centreQueryToken(centreLastValue(pairs, u"invite"_qs)))
        return token;
    if (auto token = centreQueryToken(centreLastValue(pairs, u"startapp"_qs)))
        return token;
    const QString fragment = url.fragment(QUrl::FullyEncoded);
    // Covers addresses whose route sits in the fragment, such as "#/tg/group/admin?invite=abc";
    // with no question mark, or nothing after it, there is no token.
    const qsizetype question = fragment.indexOf(u'?');
    if (question < 0 || question == fragment.size() - 1)
        return std::nullopt;
    const auto inner = centreQueryPairs(QStringView(fragment).mid(question + 1));
    std::optional<QString> value = centreLastValue(inner, u"invite"_qs);
    // Unlike in the query, "startapp" is read only when "invite" does not occur at all; a blank
    // "invite" ends the search with none.
    if (!value)
        value = centreLastValue(inner, u"startapp"_qs);
    if (!value || value->trimmed().isEmpty())
        return std::nullopt;
    QString token = value->trimmed();
    // Here the prefix comes off last: a value of only the prefix leaves an empty token.
    if (token.startsWith(kInvitePrefix))
        token = token.mid(kInvitePrefix.size());
    return token;
}

QString partnerFormatMoney(const std::optional<api::Number> &amount, const std::optional<QString> &currency)
{
    if (!amount)
        return u"-"_qs;
    const QString text = centreFixedTwo(core::DecimalAmount::from(*amount));
    if (!currency || currency->trimmed().isEmpty())
        return text;
    return text + u' ' + currency->trimmed();
}

QString partnerFormatRate(const std::optional<api::Number> &rate)
{
    if (!rate)
        return u"-"_qs;
    core::DecimalAmount value = core::DecimalAmount::from(*rate);
    const core::DecimalAmount one(1);
    const core::DecimalAmount minusOne(-1);
    // Both bounds count as fractions: 0.15 shows as "15.00%" and 1 as "100.00%", while 15 is taken
    // as a percentage already and shows as "15.00%".
    if (value.isFinite() && value.compare(one) <= 0 && value.compare(minusOne) >= 0)
        value = value * core::DecimalAmount(100);
    return centreFixedTwo(value) + u'%';
}

QString partnerFormatPercent(const std::optional<api::Number> &percent)
{
    if (!percent)
        return u"-"_qs;
    return centreFixedTwo(core::DecimalAmount::from(*percent)) + u'%';
}

// Each flag is raised by any one of the matching status, action or reason, so a partly filled
// summary still counts and several flags can be set together. No summary leaves them all false.
PartnerStanding partnerStanding(const std::optional<api::TgPartnerAuthSummary> &summary)
{
    PartnerStanding standing;
    if (!summary)
        return standing;
    using Status = api::TgPartnerAuthSummaryPartnerStatusEnum;
    using Action = api::TgPartnerAuthSummaryRequiredActionEnum;
    using Reason = api::TgPartnerAuthSummaryReasonCodeEnum;
    const auto status = [&summary](Status::Value value) {
        return summary->partnerStatus && summary->partnerStatus->value() == value;
    };
    const auto action = [&summary](Action::Value value) {
        return summary->requiredAction && summary->requiredAction->value() == value;
    };
    const auto reason = [&summary](Reason::Value value) {
        return summary->reasonCode && summary->reasonCode->value() == value;
    };
    standing.needsBinding =
        status(Status::NOT_BOUND) || action(Action::BIND_TELEGRAM) || reason(Reason::TELEGRAM_NOT_BOUND);
    standing.canApply =
        status(Status::NOT_PARTNER) || action(Action::CONTACT_ADMIN) || reason(Reason::NO_PARTNER_RECORD);
    standing.pendingReview =
        status(Status::PENDING_REVIEW) || action(Action::WAIT_REVIEW) || reason(Reason::PARTNER_PENDING_REVIEW);
    standing.disabled = status(Status::SUSPENDED) || reason(Reason::PARTNER_DISABLED);
    return standing;
}

// The order decides when several flags are set: a NOT_BOUND status with the CONTACT_ADMIN action
// gives binding, not apply. With no flag set, which includes an active partner, the result is
// unavailable, so ask isActivePartner for that case.
PartnerAccess partnerAccess(const std::optional<api::TgPartnerAuthSummary> &summary)
{
    const PartnerStanding standing = partnerStanding(summary);
    if (standing.needsBinding)
        return PartnerAccess::binding;
    if (standing.canApply)
        return PartnerAccess::apply;
    if (standing.pendingReview)
        return PartnerAccess::review;
    if (standing.disabled)
        return PartnerAccess::disabled;
    return PartnerAccess::unavailable;
}

// The texts are built once and live until the program ends, so the returned reference stays valid.
const PartnerAccessCopy &partnerAccessCopy(PartnerAccess access)
{
    static const PartnerAccessCopy binding{u"link"_qs, u"需要綁定 Telegram"_qs,
                                           u"請先到「我的 / 帳戶綁定」完成 Telegram 綁定，再回到群主管理。"_qs};
    static const PartnerAccessCopy apply{u"lock"_qs, u"尚未開通群主功能"_qs,
                                         u"提交 TG 群資料，審核通過後即可查看群組收益與分潤流水。"_qs};
    static const PartnerAccessCopy review{u"hourglass_empty"_qs, u"群主功能審核中"_qs,
                                          u"你的 TG 群主功能正在審核中，審核通過後會開放收益、群組與流水資料。"_qs};
    static const PartnerAccessCopy disabled{
        u"block"_qs, u"群主功能已停用"_qs,
        u"此帳號的 TG 群主功能目前不可用，請先重新整理狀態；若仍無法使用，請透過平台客服確認原因。"_qs};
    // The one state with a retry action, since it stands for a status that could not be told.
    static const PartnerAccessCopy unavailable{u"sync_problem"_qs,
                                               u"暫時無法取得群主狀態"_qs,
                                               u"目前無法確認 TG 群主開通狀態，請稍後重試。"_qs,
                                               u"重試"_qs,
                                               u"refresh"_qs,
                                               true};
    switch (access) {
    case PartnerAccess::binding: return binding;
    case PartnerAccess::apply: return apply;
    case PartnerAccess::review: return review;
    case PartnerAccess::disabled: return disabled;
    case PartnerAccess::unavailable: break;
    }
    return unavailable;
}

// Goes by the status alone; a missing summary or status is not active.
bool isActivePartner(const std::optional<api::TgPartnerAuthSummary> &summary)
{
    return summary && summary->partnerStatus
           && summary->partnerStatus->value() == api::TgPartnerAuthSummaryPartnerStatusEnum::ACTIVE;
}

} // namespace porlu::features::community_partner
