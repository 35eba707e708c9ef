/*
 * Reads a typed group id, decimal or 0x hex, into a signed 64-bit number, and lets the field's
 * error text rest on that same reader, so whatever passes the check can also be read.
 */
#include "features/community_partner/presentation/centre_form_dialog.h"

#include <QStringView>

#include <limits>

namespace porlu::features::community_partner {

std::optional<qint64> centreReadInteger(const QString &text)
{
    QString trimmed = text.trimmed();
    bool negative = false;
    if (trimmed.startsWith(u'+') || trimmed.startsWith(u'-')) {
        negative = trimmed.startsWith(u'-');
        trimmed = trimmed.mid(1);
    }
    if (trimmed.isEmpty())
        return std::nullopt;
    int base = 10;
    // The sign is already off, so "-0x1F" reads as -31, while a bare "0x" leaves nothing and gives
    // none.
    if (trimmed.startsWith(u"0x"_qs, Qt::CaseInsensitive)) {
        base = 16;
        trimmed = trimmed.mid(2);
    }
    if (trimmed.isEmpty())
        return std::nullopt;
    // Checked by hand because toULongLong would skip blanks or take a second sign, as in "- 5" or
    // "-+5"; digits of other scripts fail too.
    for (QChar c : std::as_const(trimmed)) {
        if (base == 10 ? !c.isDigit() || c.unicode() > '9' : !QStringView(u"0123456789abcdefABCDEF").contains(c))
            return std::nullopt;
    }
    bool ok = false;
    const qulonglong magnitude = trimmed.toULongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    constexpr qulonglong kMax = qulonglong(std::numeric_limits<qint64>::max());
    // The negative side reaches one further: the magnitude of the minimum does not fit a qint64,
    // so it is returned directly instead of negated.
    if (negative) {
        if (magnitude > kMax + 1)
            return std::nullopt;
        return magnitude == kMax + 1 ? std::numeric_limits<qint64>::min() : -qint64(magnitude);
    }
    if (magnitude > kMax)
        return std::nullopt;
    return qint64(magnitude);
}

std::optional<QString> centreRequiredGroupId(const QString &text)
{
    if (text.trimmed().isEmpty())
        return u"請輸入 Telegram Group ID"_qs;
    if (!centreReadInteger(text))
        return u"請輸入有效整數"_qs;
    return std::nullopt;
}

} // namespace porlu::features::community_partner
