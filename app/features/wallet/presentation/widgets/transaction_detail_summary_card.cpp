/*
 * Lays out one transaction once, in the constructor, and keeps no copy of it, so showing another
 * transaction takes a new card. The heading takes its icon, time and amount from the shared
 * transaction look and its colour from the shared tone. Below it, one helper builds every label
 * and value row, and the label column is fitted after the last row is in. The finished content is
 * then handed to the base card as its child.
 */
#include "features/wallet/presentation/widgets/transaction_detail_summary_card.h"

#include "features/wallet/presentation/utils/transaction_labels.h"
#include "features/wallet/presentation/utils/transaction_look.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/purchase_money_formatter.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::wallet {

using namespace core;

namespace {

// A label at least 86 wide (the card fits the column to its widest label) in the muted colour, the value right-aligned and selectable, and an optional button.
QWidget *detailSummaryRow(const QString &label, const QString &value, const QString &objectName, QWidget *trailing,
                          const QWidget *context)
{
    const AppColorScheme &scheme = kitScheme(context);
    auto *row = new QWidget;
    row->setObjectName(objectName);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 6, 0, 6);
    line->setSpacing(8);
    QLabel *name =
        makePlainLabel(label, themeTextStyle(context, TextStyle::bodyMedium, std::nullopt, scheme.onSurfaceVariant));
    // Every row gives its label this same name, and the constructor passes it to fitLabelColumn to
    // pick out the labels. The two strings must stay equal, or the column is no longer fitted.
    name->setObjectName(u"transactionDetailLabel"_qs);
    name->setFixedWidth(86);
    // Wrapping lets a label that is longer than its fixed width continue on a second line, and the
    // top alignment below keeps its first line at the top of the row.
    name->setWordWrap(true);
    line->addWidget(name, 0, Qt::AlignTop);
    QLabel *text = makePlainLabel(value, themeTextStyle(context, TextStyle::bodyMedium, 500, scheme.onSurface));
    // The value's name is built from the row's: "transactionDetailIdRow" gives
    // "transactionDetailIdRowValue". A row renamed by the caller therefore renames its value too.
    text->setObjectName(objectName + u"Value"_qs);
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    line->addWidget(text, 1);
    // A null button is the normal case for rows without an action; the value then reaches the
    // right edge of the row.
    if (trailing)
        line->addWidget(trailing, 0, Qt::AlignVCenter);
    return row;
}

} // namespace

// Static and based on the shared tone helpers, so the colour can be had without building a card.
// The context widget is passed on for looking up the colour.
QColor TransactionDetailSummaryCard::toneColor(const api::Transaction &transaction, const QWidget *context)
{
    return transactionToneColour(transactionTone(transaction), context);
}

TransactionDetailSummaryCard::TransactionDetailSummaryCard(const api::Transaction &transaction,
                                                           const QString &typeLabel, std::function<void()> onCopyId,
                                                           QWidget *parent)
    : FrontstageCard(nullptr, parent)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(parent ? parent : this);
    // One tone colours the icon, its disc and the amount, so the three always agree. The parent
    // serves as context when there is one, and the card itself otherwise.
    const QColor tone = toneColor(transaction, parent ? parent : this);
    setObjectName(u"transactionDetailSummaryCard"_qs);
    setBackgroundColor(scheme.surface);
    setPadding(QMargins(20, 20, 20, 20));
    // Everything is gathered in this one widget because the base class was given no child; it
    // stays without an owner until setChild at the end.
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    const TransactionLook look = transactionLook(transaction);
    auto *icon = new IconDisc(look.icon, 48, 26, withOpacity(tone, 0.12), tone);
    icon->setCornerRadius(12);
    icon->setObjectName(u"transactionDetailIcon"_qs);
    top->addWidget(icon, 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel *kind = makePlainLabel(typeLabel, themeTextStyle(this, TextStyle::titleMedium, 600, scheme.onSurface));
    kind->setObjectName(u"transactionDetailType"_qs);
    titles->addWidget(kind);
    // A transaction without a creation time shows the "unknown time" text in place of the time
    // from the look.
    QLabel *time = makePlainLabel(transaction.createdAt ? look.time : l.transactionUnknownTime(),
                                  themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant));
    time->setObjectName(u"transactionDetailTime"_qs);
    titles->addWidget(time);
    // The titles take the free width, which pushes the amount to the right edge of the heading.
    top->addLayout(titles, 1);
    QLabel *amount = makePlainLabel(look.amount, themeTextStyle(this, TextStyle::headlineSmall, 700, tone));
    amount->setObjectName(u"transactionDetailAmount"_qs);
    top->addWidget(amount, 0, Qt::AlignVCenter);
    column->addLayout(top);

    auto *copy = new QToolButton;
    copy->setObjectName(u"transactionDetailCopyIdButton"_qs);
    copy->setAutoRaise(true);
    copy->setIcon(kitIcon(u"content_copy"_qs, scheme.primary, 18));
    copy->setIconSize(QSize(18, 18));
    copy->setToolTip(core::plainToolTip(l.transactionCopyIdTooltip()));
    copy->setAccessibleName(l.transactionCopyIdTooltip());
    copy->setCursor(Qt::PointingHandCursor);
    // The callback is moved into the connection, which is its only holder: the card has no member
    // for it, and the constructor's parameter must not be used after this line. The button does
    // not copy anything itself, and with an empty callback a click does nothing.
    connect(copy, &QToolButton::clicked, this, [onCopyId = std::move(onCopyId)] {
        if (onCopyId)
            onCopyId();
    });
    column->addWidget(
        detailSummaryRow(l.transactionId(), QString::number(transaction.id), u"transactionDetailIdRow"_qs, copy, this));
    // Both balances are formatted with the transaction's own currency, so they match each other
    // whatever the currency is.
    column->addWidget(detailSummaryRow(l.transactionBeforeAmount(),
                                       PurchaseMoneyFormatter::amount(transaction.beforeAmount, transaction.currency),
                                       u"transactionDetailBeforeRow"_qs, nullptr, this));
    column->addWidget(detailSummaryRow(l.transactionAfterAmount(),
                                       PurchaseMoneyFormatter::amount(transaction.afterAmount, transaction.currency),
                                       u"transactionDetailAfterRow"_qs, nullptr, this));
    const std::optional<QString> description = transactionDescriptionText(transaction);
    // The row is left out when there is no description or when it holds nothing but spaces.
    // Trimming is only for this test: " gift " is shown with its spaces, while "   " gives no row.
    if (description && !description->trimmed().isEmpty())
        column->addWidget(detailSummaryRow(l.transactionDescription(), *description,
                                           u"transactionDetailDescriptionRow"_qs, nullptr, this));
    // Has to follow the last addWidget, because it works on the labels already inside the content;
    // the description row, which is not always there, would otherwise be missed.
    fitLabelColumn(inner, u"transactionDetailLabel"_qs, 86, 3 * 86);
    setChild(inner);
}

} // namespace porlu::features::wallet

#include "moc_transaction_detail_summary_card.cpp"
