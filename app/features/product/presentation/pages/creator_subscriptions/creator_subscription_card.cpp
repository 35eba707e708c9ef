/*
 * Builds a card for one subscription record, once, in the constructor. The record is read only
 * there: its values become label texts, and the one thing kept for later is the product id inside
 * the button's click handler. The card has no update path, so a changed record needs a new card.
 * Optional fields that are missing are replaced by a dash, a zero or a disabled button, so a
 * sparse record still gives the full set of rows.
 */
#include "features/product/presentation/pages/creator_subscriptions/creator_subscription_card.h"

#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/locale_date_format.h"

#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::product {

namespace {
// Stands in for a missing product id, status, paid amount or end of validity.
const QString kNone = u"-"_qs;
}

QString CreatorSubscriptionCard::validUntilText(const std::optional<api::WireDateTime> &validUntil)
{
    if (!validUntil)
        return kNone;
    return core::formatDateSkeleton(*validUntil, u"yMMMd") + u" "_qs + core::formatDateSkeleton(*validUntil, u"Hm");
}

CreatorSubscriptionCard::CreatorSubscriptionCard(const api::CreatorSubscriptionResponse &subscription,
                                                 std::function<void(qint64)> onViewProduct, QWidget *parent)
    : QWidget(parent)
{
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(this);
    // Records without an id all share the name ending in "none", so the object name is unique only
    // among records that have one.
    setObjectName(u"creatorSubscriptionCard_"_qs
                  + (subscription.id ? QString::number(*subscription.id) : QString(u"none"_qs)));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    // The chip and the icon follow the record's own flag, whatever its status says.
    const bool active = subscription.active.value_or(false);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    m_icon = new core::IconLabel(active ? u"workspace_premium"_qs : u"workspace_premium_outlined"_qs, 24,
                                 active ? scheme.primary : scheme.onSurfaceVariant, body);
    m_icon->setObjectName(u"creatorSubscriptionIcon"_qs);
    header->addWidget(m_icon);
    const QString product = subscription.productId ? QString::number(*subscription.productId) : kNone;
    m_title = core::makePlainLabel(l.creatorSubscriptionsProduct(product),
                                   core::themeTextStyle(this, core::TextStyle::titleMedium, 800), body);
    m_title->setObjectName(u"creatorSubscriptionTitle"_qs);
    // With the horizontal policy Ignored, a long title does not widen the card through its size
    // hint; the stretch of 1 below gives it the room left by the icon and the chip.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(m_title, 1);
    m_chip = core::makePlainLabel(active ? l.creatorSubscriptionsActive() : l.creatorSubscriptionsInactive(),
                                  core::themeTextStyle(this, core::TextStyle::labelMedium, 600,
                                                       active ? scheme.onPrimaryContainer : scheme.onSurfaceVariant),
                                  body);
    m_chip->setObjectName(u"creatorSubscriptionChip"_qs);
    // Exposes the state on the widget itself; the style sheet below does not read it, since its
    // colours are already chosen from the same flag.
    m_chip->setProperty("active", active);
    m_chip->setContentsMargins(8, 2, 8, 2);
    m_chip->setStyleSheet(u"QLabel { background: %1; border: 1px solid %2; border-radius: 8px; }"_qs.arg(
        core::cssColor(active ? scheme.primaryContainer : scheme.surfaceContainerHigh),
        core::cssColor(scheme.outlineVariant)));
    header->addWidget(m_chip);
    column->addLayout(header);
    column->addSpacing(4);

    // Appends a wrapping text row, so the order of the calls below is the order on screen. The
    // label is returned for the member that the accessor hands out.
    const auto line = [this, body, column](const QString &text, const QString &name) {
        QLabel *label = core::makePlainLabel(text, core::themeTextStyle(this, core::TextStyle::bodyMedium), body);
        label->setObjectName(name);
        label->setWordWrap(true);
        column->addWidget(label);
        return label;
    };
    m_status = line(l.creatorSubscriptionsStatus(subscription.status ? subscription.status->wireText() : kNone),
                    u"creatorSubscriptionStatus"_qs);
    // A missing count reads as 0, unlike the other rows, which show the dash.
    m_renewals = line(l.creatorSubscriptionsRenewalCount(subscription.renewalCount.value_or(0)),
                      u"creatorSubscriptionRenewals"_qs);
    // The amount as the server wrote it, without rounding.
    m_paid = line(
        l.creatorSubscriptionsPaidAmount(subscription.paidAmountUsdt ? subscription.paidAmountUsdt->toString() : kNone),
        u"creatorSubscriptionPaidAmount"_qs);
    m_validUntil = line(l.creatorSubscriptionsValidUntil(validUntilText(subscription.validUntil)),
                        u"creatorSubscriptionValidUntil"_qs);
    column->addSpacing(4);

    // Created as a child of the card, then moved under body when it is added to the column, which
    // is body's layout.
    m_view = core::makeTextButton(l.viewProductAction(), this, u"open_in_new"_qs);
    m_view->setObjectName(u"creatorSubscriptionViewProduct"_qs);
    m_view->setIconSize(QSize(18, 18));
    m_view->setAccessibleName(l.viewProductAction());
    // Without a product id the button stays visible but disabled, and no click handler is
    // connected.
    m_view->setEnabled(subscription.productId.has_value());
    if (subscription.productId) {
        // Copied out because the handler runs long after the constructor, when the referenced
        // record may be gone.
        const qint64 id = *subscription.productId;
        connect(m_view, &QPushButton::clicked, this, [onViewProduct, id] {
            if (onViewProduct)
                onViewProduct(id);
        });
    }
    column->addWidget(m_view, 0, Qt::AlignRight);

    // body is made without a parent and is handed to the frame here, once its rows are complete.
    auto *card = new core::FrontstageCard(body, this);
    card->setPadding(QMargins(16, 16, 16, 16));
    outer->addWidget(card);
}

} // namespace porlu::features::product

#include "moc_creator_subscription_card.cpp"
