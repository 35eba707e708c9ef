/*
 * Picks the text to show for a partner's group, id or name, with a hyphen when there is none.
 */
#include "core/community_partner/domain/community_partner_names.h"

namespace porlu::core {

QString partnerFirstNonEmpty(const QList<std::optional<QString>> &texts)
{
    for (const std::optional<QString> &text : texts) {
        if (text && !text->trimmed().isEmpty())
            return text->trimmed();
    }
    return u"-"_qs;
}

std::optional<QString> partnerGroupFallback(const std::optional<qint64> &groupId)
{
    // Stays empty rather than "-", so partnerFirstNonEmpty can pass over it to a later text.
    if (!groupId)
        return std::nullopt;
    return u"TG 群 "_qs + QString::number(*groupId);
}

QString partnerIdText(const std::optional<qint64> &id)
{
    return id ? QString::number(*id) : u"-"_qs;
}

} // namespace porlu::core
