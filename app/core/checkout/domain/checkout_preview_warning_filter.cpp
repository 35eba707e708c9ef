/*
 * Finds stale-snapshot and price-drift warnings by searching each text for known phrases, and
 * leaves them out of the list a buyer sees.
 */
#include "core/checkout/domain/checkout_preview_warning_filter.h"

#include <array>

namespace porlu::core {

namespace {

const std::array<QString, 16> &stalePhrases()
{
    // Latin phrases must be written in lower case here: the warning is lowered before the search,
    // the phrases are not.
    static const std::array<QString, 16> phrases = {
        u"cart_snapshot_changed"_qs,
        u"snapshot changed"_qs,
        u"cart snapshot"_qs,
        u"stale cart"_qs,
        u"source price drift"_qs,
        u"source price changed"_qs,
        u"price drift"_qs,
        QString::fromUtf8("價格已變動"),
        QString::fromUtf8("价格已变动"),
        QString::fromUtf8("運費已變動"),
        QString::fromUtf8("运费已变动"),
        QString::fromUtf8("購物車快照"),
        QString::fromUtf8("购物车快照"),
        QString::fromUtf8("快照不同"),
        QString::fromUtf8("快照落後"),
        QString::fromUtf8("快照落后"),
    };
    return phrases;
}

} // namespace

bool isStaleCheckoutSnapshotWarning(const QString &warning)
{
    const QString normalized = warning.trimmed().toLower();
    if (normalized.isEmpty())
        return false;
    for (const QString &phrase : stalePhrases()) {
        // A phrase may stand anywhere in the text, so " Source Price Changed for item 7 " is
        // caught by "source price changed".
        if (normalized.contains(phrase))
            return true;
    }
    return false;
}

QList<QString> visibleCheckoutPreviewWarnings(const QList<QString> &warnings)
{
    QList<QString> visible;
    for (const QString &warning : warnings) {
        if (!isStaleCheckoutSnapshotWarning(warning))
            visible.append(warning);
    }
    return visible;
}

} // namespace porlu::core
