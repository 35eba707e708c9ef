/*
 * Turns optional enum values of a paytable rule into display text by way of their wire text.
 */
#include "features/admin/games/tg_paytable_labels.h"

namespace porlu::features::admin {

namespace {

template<class Enum>
std::optional<QString> paytableWire(const std::optional<Enum> &value)
{
    return value ? std::optional<QString>(value->wireText()) : std::nullopt;
}

} // namespace

QString tgFormatEnumLabel(const std::optional<QString> &value)
{
    if (!value)
        return u"-"_qs;
    // Without a dot lastIndexOf gives -1, so mid starts at 0 and keeps the whole text.
    const QString text = value->mid(value->lastIndexOf(u'.') + 1);
    if (text == u"DICE")
        return u"點數"_qs;
    QString label = text.toLower().replace(u'_', u' ');
    // Text that is empty or ends in a dot leaves no first letter to index.
    if (!label.isEmpty())
        label[0] = label[0].toUpper();
    return label;
}

QString paytableGameLabel(const api::PaytableDTO &row)
{
    return tgFormatEnumLabel(paytableWire(row.gameType));
}

QString paytableHandicapLabel(const api::PaytableDTO &row)
{
    return tgFormatEnumLabel(paytableWire(row.handicapType));
}

} // namespace porlu::features::admin
