/*
 * Builds the wallet's safety card once, in the constructor, from an optional server summary.
 * api::wallet::showsSafetyReminder decides first whether there is anything to show. If there is,
 * styleFor turns the severity into one set of icon and colours, from which the icon, the chips and
 * the card are all drawn. Texts the summary lacks are replaced by localized ones, and the button
 * passes a route hint to the caller's callback. Nothing here updates a finished card, so a changed
 * summary needs a new widget.
 */
#include "features/wallet/presentation/widgets/wallet_safety_reminder.h"

#include "features/wallet/presentation/utils/wallet_figures.h"

#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"

#include "porlu/api/wallet_support.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::wallet {

using namespace core;

namespace {

// Opaque ARGB, the one colour here that does not come from the theme's scheme, so a warning keeps
// the same orange in every theme.
constexpr QRgb kWalletWarningOrange = 0xFFFFB74D;

} // namespace

// The parent also supplies the colour scheme and the font, so it has to be a widget from which the
// theme can be read.
WalletSafetyChip::WalletSafetyChip(Kind kind, const QString &text, QColor accentColor, QWidget *parent)
    : core::PlainLabel(parent)
    , m_kind(kind)
    , m_accent(accentColor)
{
    // QLabel's default format guesses whether a text is rich text. Fixing it before the text is
    // set shows a server text such as "<b>Hold</b>" with its tags.
    setTextFormat(Qt::PlainText);
    setText(text);
    const bool status = kind == Kind::status;
    // Only a status writes in the accent colour. A reason keeps the muted ink and shows the accent
    // just as a faint fill.
    const QColor ink = status ? accentColor : kitScheme(parent).onSurfaceVariant;
    setFont(themeTextStyle(parent, TextStyle::labelSmall, status ? 800 : 700).font());
    // The three-argument arg() fills all places in one pass. A status gets a 14% fill and a 28%
    // border line, a reason an 8% fill and "border: none".
    setStyleSheet(u"QLabel { color: %1; background: %2; border: %3; border-radius: 10px; padding: 2px 8px; }"_qs.arg(
        cssColor(ink), cssColor(withOpacity(accentColor, status ? 0.14 : 0.08)),
        status ? u"1px solid "_qs + cssColor(withOpacity(accentColor, 0.28)) : u"none"_qs));
}

WalletSafetyReminderStyle WalletSafetyReminder::styleFor(
    const QWidget *context, const std::optional<api::WalletSafetySummaryResponseSeverityEnum> &severity)
{
    const AppColorScheme &scheme = kitScheme(context);
    // A missing severity counts as INFO. INFO and every value other than CRITICAL and WARNING
    // reach the last return, the calm look in the primary colour.
    const auto level = severity ? severity->value() : api::WalletSafetySummaryResponseSeverityEnum::INFO;
    if (level == api::WalletSafetySummaryResponseSeverityEnum::CRITICAL)
        return {u"error_outline"_qs, scheme.error, scheme.onErrorContainer, withOpacity(scheme.errorContainer, 0.18),
                withOpacity(scheme.error, 0.36)};
    if (level == api::WalletSafetySummaryResponseSeverityEnum::WARNING) {
        const QColor orange = QColor::fromRgba(kWalletWarningOrange);
        return {u"warning_amber_outlined"_qs, orange, scheme.onSurface, withOpacity(orange, 0.12),
                withOpacity(orange, 0.42)};
    }
    return {u"verified_user_outlined"_qs, scheme.primary, scheme.onSurface, withOpacity(scheme.primaryContainer, 0.18),
            withOpacity(scheme.primary, 0.30)};
}

WalletSafetyReminder::WalletSafetyReminder(std::optional<api::WalletSafetySummaryResponse> summary, OnAction onAction,
                                           QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"walletSafetyReminderFrame"_qs);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_shown = api::wallet::showsSafetyReminder(summary);
    if (!m_shown) {
        // Returning here also protects the code below, which dereferences summary without checking
        // it again. The callback is dropped, as there is no button to call it.
        setFixedSize(0, 0);
        return;
    }
    const l10n::AppLocalizations &l = l10n::catalogue();
    const WalletSafetyReminderStyle style = styleFor(this, summary->severity);
    // The fallback is empty rather than a localized text, so that a summary without a status gets
    // no chip instead of an invented one.
    const QString status = textOrFallback(summary->statusText, QString());
    const std::optional<QString> routeHint = firstSafetyRouteHint(summary);
    // first() must not be called on an empty list, hence the test. Only the first action can name
    // the button; without an action, or without a label on it, the button reads as the security
    // settings. The route hint is looked up separately, by firstSafetyRouteHint.
    const std::optional<QString> actionLabel =
        summary->recommendedActions.isEmpty() ? std::nullopt : summary->recommendedActions.first().label;

    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *icon = new IconLabel(style.icon, 22, style.accentColor);
    icon->setObjectName(u"walletSafetyReminderIcon"_qs);
    row->addWidget(icon, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    QLabel *title = makePlainLabel(textOrFallback(summary->title, l.walletSafetyReminderTitle()),
                                   themeTextStyle(this, TextStyle::titleSmall, 800, style.titleColor));
    title->setObjectName(u"walletSafetyReminderTitle"_qs);
    title->setWordWrap(true);
    // The title takes the spare width and wraps, while the chip keeps its own width and stays
    // level with the title's first line.
    titleRow->addWidget(title, 1);
    if (!status.isEmpty()) {
        // The reminder is passed as parent because the chip reads its theme while it is being
        // constructed. The layouts move the chip to the inner widget once they are attached to it.
        auto *chip = new WalletSafetyChip(WalletSafetyChip::Kind::status, status, style.accentColor, this);
        chip->setObjectName(u"walletSafetyStatusChip"_qs);
        titleRow->addWidget(chip, 0, Qt::AlignTop);
    }
    texts->addLayout(titleRow);
    QLabel *message =
        makePlainLabel(textOrFallback(summary->message, l.walletSafetyReminderDescription()),
                       themeTextStyle(this, TextStyle::bodySmall, std::nullopt, kitScheme(this).onSurfaceVariant));
    message->setObjectName(u"walletSafetyReminderMessage"_qs);
    message->setWordWrap(true);
    texts->addWidget(message);
    const QStringList reasons = safetyReasonTexts(summary->reasons);
    if (!reasons.isEmpty()) {
        auto *chips = new QWidget;
        chips->setObjectName(u"walletSafetyReasonChips"_qs);
        auto *flow = new FlowLayout(chips, 8, 8, false);
        // The index goes into the object name, so the first two chips are walletSafetyReasonChip_0
        // and walletSafetyReasonChip_1, in the order of the texts.
        for (int i = 0; i < reasons.size(); ++i) {
            auto *chip = new WalletSafetyChip(WalletSafetyChip::Kind::reason, reasons[i], style.accentColor, this);
            chip->setObjectName(u"walletSafetyReasonChip_%1"_qs.arg(i));
            flow->addWidget(chip);
        }
        texts->addWidget(chips);
    }
    row->addLayout(texts, 1);

    QPushButton *button = makeTextButton(textOrFallback(actionLabel, l.securitySettings()), this, u"shield"_qs);
    button->setObjectName(u"walletSafetySettingsButton"_qs);
    // The callback is moved into the connection, so onAction must not be used after this point.
    // The hint is copied and stays as it was when the card was built. Calling an empty
    // std::function would throw, hence the test.
    connect(button, &QPushButton::clicked, this, [onAction = std::move(onAction), routeHint] {
        if (onAction)
            onAction(routeHint);
    });
    row->addWidget(button, 0, Qt::AlignTop);

    auto *card = new FrontstageCard(inner);
    card->setObjectName(u"walletSafetyReminder"_qs);
    card->setMargin(QMargins());
    card->setPadding(QMargins(12, 12, 12, 12));
    card->setBackgroundColor(style.backgroundColor);
    card->setBorderColor(style.borderColor);
    outer->addWidget(card);
}

} // namespace porlu::features::wallet

#include "moc_wallet_safety_reminder.cpp"
