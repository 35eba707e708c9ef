/*
 * Holds the pieces the withdrawal page is put together from: the amount field with its quick
 * amounts, the network cards, and the cards that show a withdrawal record. The two input widgets
 * keep no result of their own; they report each change through the callback given at construction.
 * The record cards are filled once from the withdrawal they are given, with the row, divider and
 * box helpers of the wallet sub page. The small functions at the top supply the texts, colours and
 * icons.
 */
#include "features/wallet/presentation/pages/withdraw/withdraw_views.h"

#include "features/wallet/presentation/pages/wallet_sub_page.h"
#include "features/wallet/presentation/widgets/tether_icon.h"

#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace porlu::features::wallet {

using namespace core;

// The dash is part of the prefix, so "usdt-trc20" counts but a longer code that merely starts with
// USDT does not.
bool isUsdtNetwork(const QString &id)
{
    const QString upper = id.trimmed().toUpper();
    return upper == u"USDT" || upper.startsWith(u"USDT-");
}

// Compares the whole id, so only a plain "BTC" gets the bitcoin icon; any other id gets the
// general one.
QString getNetworkIcon(const QString &id)
{
    return id.trimmed().toUpper() == u"BTC" ? u"currency_bitcoin"_qs : u"hub"_qs;
}

QString getWithdrawStatusText(const api::WithdrawStatusEnum &status)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    switch (status.value()) {
    case api::WithdrawStatusEnum::PENDING: return l.withdrawStatusPending();
    case api::WithdrawStatusEnum::PROCESSING: return l.withdrawStatusProcessing();
    case api::WithdrawStatusEnum::COMPLETED: return l.withdrawStatusCompleted();
    case api::WithdrawStatusEnum::CANCELLED: return l.withdrawStatusCancelled();
    case api::WithdrawStatusEnum::FAILED_: return l.withdrawStatusFailed();
    // Reached by any status value without a case above, so such a record still shows a text.
    default: return l.withdrawStatusUnknown();
    }
}

QColor getWithdrawStatusColor(const api::WithdrawStatusEnum &status, const QWidget *context)
{
    const AppColorScheme &scheme = kitScheme(context);
    switch (status.value()) {
    case api::WithdrawStatusEnum::PENDING: return scheme.tertiary;
    case api::WithdrawStatusEnum::PROCESSING:
    case api::WithdrawStatusEnum::COMPLETED: return scheme.primary;
    case api::WithdrawStatusEnum::CANCELLED:
    case api::WithdrawStatusEnum::FAILED_: return scheme.error;
    default: {
        QColor muted = scheme.onSurface;
        muted.setAlphaF(0.7);
        return muted;
    }
    }
}

QString getProtocolText(const api::WithdrawProtocolEnumEnum &protocol)
{
    return protocol.wireText();
}

// Every part of the pattern is optional, so it always matches, if only with an empty text.
// "12.345" gives "12.34", "1.2.3" gives "1.2", and "-5" gives an empty text because the minus
// stops it at once.
QString withdrawAmountPrefix(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d*\\.?\\d{0,2}"));
    return pattern.match(text).captured(0);
}

// Up to 18 characters stay whole. A longer address is always shown in 19: ten from the start,
// three dots and six from the end, for 34 characters as for 42.
QString shortWithdrawAddress(const QString &address)
{
    if (address.size() <= 18)
        return address;
    return address.left(10) + u"..."_qs + address.right(6);
}

AmountInputSection::AmountInputSection(const QString &text, const QStringList &quickAmounts,
                                       std::optional<double> balance, const QString &currency,
                                       std::function<void(const QString &)> onChanged, QWidget *parent)
    : QWidget(parent)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    setObjectName(u"withdrawAmountSection"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *top = new QHBoxLayout;
    top->addWidget(makePlainLabel(l.withdrawAmount(), themeTextStyle(this, TextStyle::titleMedium, 700)), 1);
    // A balance that is not known shows as 0.00.
    QLabel *balanceLine = makePlainLabel(
        l.withdrawCurrentBalance() + u"："_qs + walletTwoDecimals(balance.value_or(0.0)) + u' ' + currency,
        themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant));
    balanceLine->setObjectName(u"withdrawBalanceLine"_qs);
    top->addWidget(balanceLine, 0, Qt::AlignRight | Qt::AlignVCenter);
    column->addLayout(top);

    auto *fieldRow = new QHBoxLayout;
    m_field = new QLineEdit;
    m_field->setObjectName(u"withdrawAmountField"_qs);
    m_field->setPlaceholderText(u"0.00"_qs);
    m_field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    QFont big = m_field->font();
    big.setPixelSize(28);
    big.setWeight(QFont::DemiBold);
    m_field->setFont(big);
    m_field->setMinimumHeight(52);
    // Set before textChanged is connected, so filling in the starting text does not call
    // onChanged.
    m_field->setText(withdrawAmountPrefix(text));
    fieldRow->addWidget(m_field, 1);
    fieldRow->addWidget(makePlainLabel(currency, themeTextStyle(this, TextStyle::titleMedium, 600)));
    column->addLayout(fieldRow);
    QLineEdit *field = m_field;
    // The handler corrects the field by setting its text, which emits textChanged again and runs
    // this same handler inside the first call. That inner call finds nothing to cut and reports
    // the amount; the outer one returns without reporting, so the page hears each change once and
    // only ever gets a cleaned text.
    connect(m_field, &QLineEdit::textChanged, this, [field, onChanged = std::move(onChanged)](const QString &now) {
        // Only digits, one point and two decimals stay: the rest from the first character that breaks it.
        const QString kept = withdrawAmountPrefix(now);
        if (kept != now) {
            // The cursor is read before setText, which moves it to the end. Typing a 5 after
            // "12.34" leaves it at 6, and it is brought back to 5, the length of the kept text.
            const int cursor = std::min(field->cursorPosition(), static_cast<int>(kept.size()));
            field->setText(kept);
            field->setCursorPosition(cursor);
            return;
        }
        if (onChanged)
            onChanged(kept);
    });

    auto *chips = new QWidget;
    auto *flow = new FlowLayout(chips, 8, 8, false);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString &amount : quickAmounts) {
        QPushButton *chip = makeOutlinedButton(amount + u' ' + currency, this);
        chip->setObjectName(u"withdrawQuickAmount_"_qs + amount);
        chip->setAccessibleName(l.withdrawQuickAmountSemantics(amount, currency));
        // Goes through the field, so a quick amount is cleaned and reported like a typed one.
        // Tapping the amount the field already shows changes no text and reports nothing.
        connect(chip, &QPushButton::clicked, this, [field, amount] { field->setText(amount); });
        flow->addWidget(chip);
    }
    column->addWidget(chips);
}

// The cards are drawn from `networks` and `selectedId` as they are now. A tap only hands the id to
// the callback; this handler does not move the selection itself.
NetworkSelector::NetworkSelector(const QList<WithdrawNetwork> &networks, const QString &selectedId,
                                 std::function<void(const QString &)> onSelected, QWidget *parent)
    : QWidget(parent)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    setObjectName(u"withdrawNetworkSelector"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(makePlainLabel(l.withdrawNetwork(), themeTextStyle(this, TextStyle::titleMedium, 700)));
    // The cards in a row; one under the other when the row cannot show them all whole, so no card stands
    // half outside the page with its minimum cut off ("Minimum Withdraw：50.").
    auto *strip = new QWidget;
    strip->setAutoFillBackground(false);
    // A plain QBoxLayout and not a QHBoxLayout, because arrange() later switches its direction.
    m_row = new QBoxLayout(QBoxLayout::LeftToRight, strip);
    QBoxLayout *row = m_row;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    for (const WithdrawNetwork &network : networks) {
        const bool selected = network.id == selectedId;
        auto *inner = new QWidget;
        auto *line = new QHBoxLayout(inner);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        // USDT networks have their own drawn mark; the others take an icon by name.
        if (isUsdtNetwork(network.id))
            line->addWidget(new TetherIcon(32), 0, Qt::AlignVCenter);
        else
            line->addWidget(new IconLabel(getNetworkIcon(network.id), 28, scheme.primary), 0, Qt::AlignVCenter);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(makePlainLabel(network.name, themeTextStyle(inner, TextStyle::titleSmall, 700)));
        QLabel *description = makePlainLabel(
            network.description, themeTextStyle(inner, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant));
        description->setWordWrap(true);
        texts->addWidget(description);
        line->addLayout(texts, 1);
        auto *terms = new QVBoxLayout;
        terms->setSpacing(2);
        const TextStyleSpec muted = themeTextStyle(inner, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant);
        terms->addWidget(makePlainLabel(l.withdrawMinWithdraw() + u"："_qs + network.minAmount, muted), 0,
                         Qt::AlignRight);
        terms->addWidget(makePlainLabel(l.withdrawFee() + u"："_qs + network.fee, muted), 0, Qt::AlignRight);
        line->addLayout(terms);
        auto *card = new FrontstageCard(inner);
        card->setObjectName(u"withdrawNetwork_"_qs + network.id);
        card->setPadding(QMargins(12, 12, 12, 12));
        // At least 300 wide, wider when the terms need it, so the minimum and the fee are never cut (a bare 300
        // overrode what the content needs, and a narrow window cut "Minimum Withdraw：10.00 USDT").
        card->setMinimumWidth(qMax(300, card->minimumSizeHint().width()));
        card->setSemanticLabel(l.withdrawSelectNetworkSemantics(network.name));
        card->setSelected(selected);
        QColor tint = scheme.primary;
        tint.setAlphaF(0.08);
        QColor faint = scheme.outlineVariant;
        // Only the selected card is given a tint, 8 percent of the primary colour; the others pass
        // none.
        card->setBackgroundColor(selected ? std::optional<QColor>(tint) : std::nullopt);
        card->setBorderColor(selected ? scheme.primary : faint);
        // The id is copied because `network` refers into the caller's list, which may be gone by
        // the time of a tap.
        const QString id = network.id;
        card->setOnTap([onSelected, id] {
            if (onSelected)
                onSelected(id);
        });
        row->addWidget(card);
        m_cards.append(card);
    }
    // The index of the free space added next, after the last card. arrange() needs it to turn that
    // space on and off.
    m_stretch = row->count();
    row->addStretch(1);
    column->addWidget(strip);
}

// The layout's direction is the only record of the arrangement, so the two cannot disagree.
bool NetworkSelector::isStacked() const
{
    return m_row->direction() == QBoxLayout::TopToBottom;
}

// Asks for the widest card only. The row's own minimum is the sum of all cards, and with that the
// parent layout would hold the selector too wide for arrange() ever to stack them.
QSize NetworkSelector::minimumSizeHint() const
{
    QSize size = QWidget::minimumSizeHint();
    int widest = 0;
    for (QWidget *card : std::as_const(m_cards))
        widest = qMax(widest, card->minimumWidth());
    // Without cards the inherited hint stands.
    if (widest > 0)
        size.setWidth(widest);
    return size;
}

// The new width is taken from the event, after the base class has handled it.
void NetworkSelector::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width());
}

// Adds up the least widths of the cards and the gaps between them. Two cards of 300 with a gap of
// 12 need 612: at 612 they stand in a row, at 611 they are stacked. A single card is never
// stacked, as that would gain nothing.
void NetworkSelector::arrange(int width)
{
    int needed = 0;
    for (QWidget *card : std::as_const(m_cards))
        needed += card->minimumWidth();
    needed += m_row->spacing() * qMax(0, int(m_cards.size()) - 1);
    const bool stacked = m_cards.size() > 1 && needed > width;
    // Resizing sends many events; the layout is touched only when the arrangement really changes.
    if (stacked == isStacked())
        return;
    m_row->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Stacked, each card takes the whole width; in a row they keep theirs and the rest stays free.
    m_row->setStretch(m_stretch, stacked ? 0 : 1);
}

// A row with an empty colour uses the normal text colour; only the status is given its own. The
// amount, the times and the protocol go through the shared formatters, so they read as on the
// other wallet pages.
WithdrawInfoCard::WithdrawInfoCard(const api::Withdraw &withdraw, QWidget *parent)
    : QWidget(parent)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    setObjectName(u"withdrawInfoCard"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(walletDivider());
    column->addWidget(walletInfoRow(l.withdrawOrderNumber(), withdraw.id, u"withdrawOrderNumber"_qs, {}, this));
    column->addWidget(walletInfoRow(l.depositAmountLabel(), walletPlainAmount(withdraw.amount),
                                    u"withdrawRecordAmount"_qs, {}, this));
    column->addWidget(
        walletInfoRow(l.depositCurrencyLabel(), withdraw.currency, u"withdrawRecordCurrency"_qs, {}, this));
    column->addWidget(walletInfoRow(l.depositProtocolLabel(), getProtocolText(withdraw.protocolEnum),
                                    u"withdrawRecordProtocol"_qs, {}, this));
    column->addWidget(walletInfoRow(l.status(), getWithdrawStatusText(withdraw.status), u"withdrawRecordStatus"_qs,
                                    getWithdrawStatusColor(withdraw.status, this), this));
    column->addWidget(
        walletInfoRow(l.withdrawAddressLabel(), withdraw.toAddress, u"withdrawRecordAddress"_qs, {}, this));
    column->addWidget(walletDivider());
    column->addWidget(
        walletInfoRow(l.depositCreateTime(), walletTime(withdraw.createdAt), u"withdrawRecordCreated"_qs, {}, this));
    column->addWidget(
        walletInfoRow(l.withdrawLastUpdate(), walletTime(withdraw.updatedAt), u"withdrawRecordUpdated"_qs, {}, this));
    // Last, when all captions are inside the card. Each row has so far sized its caption alone,
    // and this gives them one width so that the values line up.
    fitWalletLabelColumn(this);
}

// Wraps the same record card in a heading and a notice, all inside one frontstage card. `inner`
// has no parent at first and is handed to that card at the end.
PendingWithdrawCard::PendingWithdrawCard(const api::Withdraw &withdraw, QWidget *parent)
    : QWidget(parent)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    setObjectName(u"pendingWithdrawCard"_qs);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *heading = new QHBoxLayout;
    heading->addWidget(new IconLabel(u"warning_amber"_qs, 22, scheme.tertiary));
    QLabel *title =
        makePlainLabel(l.withdrawInProgress(), themeTextStyle(this, TextStyle::titleMedium, 700, scheme.tertiary));
    title->setObjectName(u"withdrawInProgressTitle"_qs);
    heading->addWidget(title, 1);
    column->addLayout(heading);
    column->addWidget(new WithdrawInfoCard(withdraw));
    // The notice's background is its text colour at 12 percent, so both follow the theme together.
    QColor tint = scheme.tertiary;
    tint.setAlphaF(0.12);
    QLabel *notice = makePlainLabel(l.withdrawCompleteCurrentFirst(),
                                    themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, scheme.tertiary));
    notice->setWordWrap(true);
    column->addWidget(walletTintedBox(notice, tint, u"withdrawCompleteFirstNotice"_qs));
    // No cancel is offered: the server has no way to take a withdrawal back, so the button could only fail.
    auto *card = new FrontstageCard(inner);
    card->setPadding(QMargins(16, 16, 16, 16));
    outer->addWidget(card);
}

} // namespace porlu::features::wallet

#include "moc_withdraw_views.cpp"
