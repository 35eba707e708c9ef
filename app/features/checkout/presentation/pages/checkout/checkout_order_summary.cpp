/*
 * Builds the order summary once, in the constructor, as a column: a header box with the number of
 * orders, one box per group, a box of unmergeable lines when there are some, and the total. The
 * groups are settled first, because the header, the group boxes and shownGroups all read the same
 * list. Each group box looks up its lines' previews through previewFor and hands them to the price
 * breakdown. No label is updated afterwards, so changed data needs a new CheckoutOrderSummary. The
 * total is shown as it is given and is not added up from the lines.
 */
#include "features/checkout/presentation/pages/checkout/checkout_order_summary.h"

#include "core/cart/domain/cart_summary_helpers.h"
#include "core/ui_kit/kit_controls.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/purchase_money_formatter.h"
#include "features/checkout/domain/checkout_submit_outcome.h"
#include "features/checkout/presentation/pages/checkout/checkout_tinted_box.h"
#include "features/checkout/presentation/pages/checkout/proxy_checkout_price_breakdown.h"

#include "localizations_scope.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace porlu::features::checkout {

using namespace core;

namespace {

// A missing id becomes an empty string, not "0", so it cannot be mistaken for a real id.
QString idText(const std::optional<qint64> &id)
{
    return id ? QString::number(*id) : QString();
}

// Text of blanks only counts as none, which lets reasonOf move on to its next source.
bool hasText(const std::optional<QString> &text)
{
    return text && !text->trimmed().isEmpty();
}

// The number of orders and how the lines are split or merged.
class CheckoutGroupSummaryHeader : public CheckoutTintedBox
{
public:
    // The base gets invalid colours at first, because the scheme is looked up through this widget,
    // which exists only once the base is built; setColors then sets the real ones. The group boxes
    // below do the same.
    CheckoutGroupSummaryHeader(const QList<CheckoutOrderGroupView> &groups, std::optional<qint64> totalOrderCount,
                               const l10n::AppLocalizations &l, QWidget *parent)
        : CheckoutTintedBox(QColor(), QColor(), parent)
    {
        setObjectName(u"checkoutOrderGroupSummary"_qs);
        const AppColorScheme &scheme = kitScheme(this);
        setColors(withOpacity(scheme.primaryContainer, 0.55), Qt::transparent);
        qint64 quantity = 0;
        qint64 merged = 0;
        // One pass gives both numbers for the subtitle: groups with quantities 2 and 3, the second
        // one merged, give quantity 5 and merged 1.
        for (const CheckoutOrderGroupView &group : groups) {
            quantity = core::cartQuantitySum(quantity, group.quantity());
            if (group.isMerged)
                ++merged;
        }
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(10);
        row->addWidget(new IconLabel(u"receipt_long_rounded"_qs, 22, scheme.primary), 0, Qt::AlignTop);
        auto *column = new QVBoxLayout;
        column->setSpacing(2);
        // The plan's own count wins over the number of groups shown: with a count of 3 and two
        // groups the title says 3. Without a plan the groups are counted.
        auto *title = makePlainLabel(l.checkoutOrdersWillBeCreated(totalOrderCount.value_or(groups.size())),
                                     themeTextStyle(this, TextStyle::bodyLarge, 700, scheme.onSurface));
        title->setObjectName(u"checkoutOrderGroupSummaryTitle"_qs);
        title->setWordWrap(true);
        column->addWidget(title);
        // A single merged group is enough to switch to the merged wording, which also takes the
        // number of merged groups.
        auto *subtitle = makePlainLabel(
            merged == 0 ? l.checkoutSeparateOrderSummary(quantity) : l.checkoutMergedOrderSummary(quantity, merged),
            themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant));
        subtitle->setObjectName(u"checkoutOrderGroupSummarySubtitle"_qs);
        subtitle->setWordWrap(true);
        column->addWidget(subtitle);
        // The labels had no parent while the column stood alone; adding it to the row, which
        // belongs to this box, makes the box their parent and owner.
        row->addLayout(column, 1);
    }
};

// One order: its seller and kind, its lines with their proxy quotes, and for a merged order why.
class CheckoutOrderGroupBlock : public CheckoutTintedBox
{
public:
    CheckoutOrderGroupBlock(const CheckoutOrderGroupView &group, const CheckoutPreviews &previews,
                            const l10n::AppLocalizations &l, QWidget *parent)
        : CheckoutTintedBox(QColor(), QColor(), parent)
    {
        // The group's id is part of the object name, so the boxes can be told apart as long as the
        // ids differ.
        setObjectName(u"checkoutOrderGroup_"_qs + group.id);
        const AppColorScheme &scheme = kitScheme(this);
        setColors(scheme.surfaceContainerLow, scheme.outlineVariant);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(12, 10, 12, 10);
        column->setSpacing(6);

        auto *header = new QHBoxLayout;
        header->setSpacing(8);
        header->addWidget(group.isMerged ? new IconLabel(u"inventory_2_outlined"_qs, 18, scheme.primary)
                                         : new IconLabel(u"receipt_long_outlined"_qs, 18, scheme.onSurfaceVariant));
        // Seller and kind share one line that is cut at the end, so in a narrow box the kind of
        // order is lost before the seller's name. The stretch of 1 below leaves the count its full
        // width.
        auto *title =
            new CheckoutElidedLine(group.displaySellerName(l) + u" · "_qs + group.orderLabel(l), Qt::AlignLeft);
        title->setObjectName(u"checkoutOrderGroupTitle"_qs);
        applyTextStyle(title, themeTextStyle(this, TextStyle::bodyMedium, 700, scheme.onSurface));
        header->addWidget(title, 1);
        // This counts units, not lines: two lines with quantities 2 and 1 show 3.
        auto *count = makePlainLabel(l.checkoutGroupItemCount(group.quantity()),
                                     themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant));
        count->setObjectName(u"checkoutOrderGroupCount"_qs);
        header->addWidget(count);
        column->addLayout(header);

        for (const CheckoutItem &line : group.items)
            column->addWidget(itemLine(line, previews, l));

        if (group.isMerged) {
            auto *notice = makePlainLabel(l.checkoutMergedOrderNotice(),
                                          themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.primary));
            notice->setObjectName(u"checkoutMergedOrderNotice"_qs);
            notice->setWordWrap(true);
            column->addWidget(notice);
        }
    }

private:
    // Builds one line of the order: title and quantity in a row, then the specification and the
    // price breakdown where the line has them. The returned box has no parent, so the caller must
    // add it to a layout, which takes it over.
    QWidget *itemLine(const CheckoutItem &line, const CheckoutPreviews &previews, const l10n::AppLocalizations &l)
    {
        const AppColorScheme &scheme = kitScheme(this);
        auto *box = new QWidget;
        box->setObjectName(u"checkoutOrderGroupItem"_qs);
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        // The generic name stands in only for a missing title; a title that is present but empty
        // is shown as it is.
        auto *title = new CheckoutElidedLine(line.item.productTitle ? *line.item.productTitle : l.unknownProduct(),
                                             Qt::AlignLeft);
        title->setObjectName(u"checkoutOrderGroupItemTitle"_qs);
        applyTextStyle(title, themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, scheme.onSurface));
        row->addWidget(title, 1);
        // A line without a quantity shows x0, in step with CheckoutOrderGroupView::quantity, which
        // counts it as 0.
        auto *quantity =
            makePlainLabel(u"x"_qs + QString::number(line.item.quantity.value_or(0)),
                           themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant));
        quantity->setObjectName(u"checkoutOrderGroupItemQuantity"_qs);
        row->addWidget(quantity);
        column->addLayout(row);
        const QString specification = core::cartItemVisibleSpecification(line.item);
        // An empty specification gets no widget at all, so the column does not add its spacing for
        // an empty row.
        if (!specification.isEmpty()) {
            auto *shown = new CheckoutElidedLine(specification, Qt::AlignLeft);
            shown->setObjectName(u"checkoutOrderGroupItemSpecification"_qs);
            applyTextStyle(shown, themeTextStyle(this, TextStyle::bodySmall, 600, scheme.primary));
            column->addWidget(shown);
        }
        if (const auto preview = CheckoutOrderSummary::previewFor(line, previews)) {
            auto *breakdown = new ProxyCheckoutPriceBreakdown(line.item, *preview);
            // The extra gap belongs above the breakdown, so it goes in first, and only when the
            // breakdown has something to show.
            if (!breakdown->isEmpty())
                column->addSpacing(6);
            column->addWidget(breakdown);
        }
        return box;
    }
};

// The lines that the plan cannot merge or submit, with the server's reason.
class CheckoutUnmergeableBlock : public CheckoutTintedBox
{
public:
    // Shows one wrapped reason per item, in the order given. The summary builds this box only for
    // a list with items, so it has no empty state.
    CheckoutUnmergeableBlock(const QList<api::UnmergeableItem> &items, const l10n::AppLocalizations &l, QWidget *parent)
        : CheckoutTintedBox(QColor(), QColor(), parent)
    {
        setObjectName(u"checkoutUnmergeableItems"_qs);
        const AppColorScheme &scheme = kitScheme(this);
        setColors(scheme.errorContainer, scheme.error);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(12, 10, 12, 10);
        column->setSpacing(4);
        auto *header = new QHBoxLayout;
        header->setSpacing(8);
        header->addWidget(new IconLabel(u"info_outline"_qs, 18, scheme.error));
        auto *title = makePlainLabel(l.checkoutUnmergeableItemsTitle(),
                                     themeTextStyle(this, TextStyle::bodyMedium, 700, scheme.onErrorContainer));
        title->setWordWrap(true);
        header->addWidget(title, 1);
        column->addLayout(header);
        for (const api::UnmergeableItem &item : items) {
            auto *reason = makePlainLabel(
                reasonOf(item, l), themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onErrorContainer));
            reason->setObjectName(u"checkoutUnmergeableReason"_qs);
            reason->setWordWrap(true);
            column->addWidget(reason);
        }
    }

private:
    // A blank reason says nothing, so the next one is shown instead.
    static QString reasonOf(const api::UnmergeableItem &item, const l10n::AppLocalizations &l)
    {
        // The sources are tried from the most to the least specific: a known reason, the server's
        // message, its code, then a generic text. With a message of two blanks and the code
        // "LIMIT", the buyer sees "LIMIT".
        if (const std::optional<QString> known = knownUnmergeableReason(item, l))
            return *known;
        if (hasText(item.reasonMessage))
            return *item.reasonMessage;
        if (hasText(item.reasonCode))
            return *item.reasonCode;
        // The product id is preferred and the cart item id is the second choice; with neither, the
        // text is given an empty id.
        return l.checkoutItemCannotSubmit(item.productId ? idText(item.productId) : idText(item.cartItemId));
    }
};

} // namespace

// The given groups win whenever there is at least one, and content.items is then not read at all.
// Only an empty list makes fallbackGroups turn each line into an order of its own. The rest of
// content is read during construction and not kept.
CheckoutOrderSummary::CheckoutOrderSummary(CheckoutOrderSummaryData content, QWidget *parent)
    : QWidget(parent)
    , m_groups(content.groups.isEmpty() ? fallbackGroups(content.items) : content.groups)
{
    setObjectName(u"checkoutOrderSummary"_qs);
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CheckoutGroupSummaryHeader(m_groups, content.totalOrderCount, l, this));
    column->addSpacing(12);
    // The const view keeps the loop from detaching the list, which shares its data with
    // content.groups when the page gave groups.
    for (const CheckoutOrderGroupView &group : std::as_const(m_groups)) {
        column->addWidget(new CheckoutOrderGroupBlock(group, content.previews, l, this));
        column->addSpacing(10);
    }
    if (!content.unmergeableItems.isEmpty()) {
        column->addWidget(new CheckoutUnmergeableBlock(content.unmergeableItems, l, this));
        column->addSpacing(10);
    }
    auto *divider = new QFrame(this);
    // Without a frame shape QFrame draws no line of its own; what shows is left to setOutlineRule,
    // in a strip 1 high.
    divider->setFrameShape(QFrame::NoFrame);
    divider->setFixedHeight(1);
    core::setOutlineRule(divider);
    column->addWidget(divider);
    column->addSpacing(10);
    auto *totalRow = new QHBoxLayout;
    auto *label = makePlainLabel(l.productImportStatTotal(),
                                 themeTextStyle(this, TextStyle::titleMedium, 700, scheme.onSurface), this);
    label->setObjectName(u"checkoutOrderSummaryTotalLabel"_qs);
    totalRow->addWidget(label, 1);
    auto *amount = makePlainLabel(PurchaseMoneyFormatter::amount(content.total),
                                  themeTextStyle(this, TextStyle::titleMedium, 700, scheme.primary), this);
    amount->setObjectName(u"checkoutOrderSummaryTotal"_qs);
    totalRow->addWidget(amount);
    column->addLayout(totalRow);
}

// Makes one unmerged group per line, in the same order, so three lines give three orders and an
// empty list gives none. Lines for the same product stay apart.
QList<CheckoutOrderGroupView> CheckoutOrderSummary::fallbackGroups(const QList<CheckoutItem> &items)
{
    QList<CheckoutOrderGroupView> groups;
    groups.reserve(items.size());
    for (const CheckoutItem &line : items) {
        CheckoutOrderGroupView group;
        // The line's own id comes first, then its product id: id 7 gives "fallback_7", and a line
        // with neither gets the bare prefix.
        group.id = u"fallback_"_qs + (line.item.id ? idText(line.item.id) : idText(line.item.productId));
        group.items = {line};
        group.isMerged = false;
        group.sellerName = line.item.sellerName;
        groups.append(group);
    }
    return groups;
}

// Looks under the line's exact key first, since that is the closer match. Only on a miss is the
// product id tried as plain decimal text: product 42 is looked up as "42". A line that has no
// product id ends after the first lookup.
std::optional<api::CheckoutPreflightResponse> CheckoutOrderSummary::previewFor(const CheckoutItem &line,
                                                                               const CheckoutPreviews &previews)
{
    auto found = previews.constFind(checkoutItemKey(line));
    if (found == previews.constEnd() && line.item.productId)
        found = previews.constFind(QString::number(*line.item.productId));
    if (found == previews.constEnd())
        return std::nullopt;
    // The preview is returned as a copy, so the caller can keep it after the map is gone.
    return found.value();
}

} // namespace porlu::features::checkout

#include "moc_checkout_order_summary.cpp"
