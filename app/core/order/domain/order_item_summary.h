#pragma once

#include "core/utils/decimal_amount.h"

#include "porlu/api/model/order.h"

#include <QList>
#include <QString>

#include <optional>

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::core {

// One line of an order as list screens show it, whichever shape the order came in: one line per order
// item, or one line built from an older order's own product fields.
struct OrderItemSummaryLine {
    QString title;                   // never empty
    std::optional<QString> imageUrl; // as the server sent it (may be empty)
    std::optional<QString> sku;      // untrimmed
    qint64 quantity = 0;
    DecimalAmount amountUsdt; // exact, so sums over lines show what a person would add up

    friend bool operator==(const OrderItemSummaryLine &, const OrderItemSummaryLine &) = default;
};

// The title of a line whose product is not known yet; the same in every language.
inline constexpr QStringView kOrderItemPlaceholderTitle = u"商品資訊載入中";

// The order's lines; never empty. Nothing is cached: each call reads the order again.
QList<OrderItemSummaryLine> orderItemSummaryLines(const api::Order &order);
// The first line's title, and for several lines " · ", the number of lines and the items word.
QString orderItemsSummary(const api::Order &order, const l10n::AppLocalizations &l10n);
// orderItemsSummary when the first line's product has a name; none while only the placeholder stands for it.
std::optional<QString> namedOrderItemsSummary(const api::Order &order, const l10n::AppLocalizations &l10n);
qint64 orderItemSummaryTotalQuantity(const api::Order &order);
// The lines' amounts added exactly, in line order.
DecimalAmount orderItemsAmountUsdt(const api::Order &order);

} // namespace porlu::core
