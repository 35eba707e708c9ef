/*
 * Builds the modal dialogs of a buyer's order detail and the label that counts down inside one of
 * them. In the titled dialogs, dialogWithTitle makes the dialog with its heading, the show
 * function adds the content through columnOf, and buttonRow comes last because it appends below
 * whatever is there. The two dialogs that ask something keep the caller's callback in a shared
 * holder which the first answer empties, so a button and the rejected signal cannot both answer.
 * The dialogs delete themselves on closing, so a returned pointer is good only until then.
 */
#include "features/orders/presentation/widgets/user_order_detail/order_detail_dialogs.h"

#include "features/orders/presentation/widgets/user_order_detail/order_actions_card.h"
#include "features/orders/presentation/widgets/user_order_detail/user_order_detail_helpers.h"

#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/purchase_money_formatter.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace porlu::features::orders {

using namespace core;
using Recommendation = api::ProofAiValidationResponseRecommendationEnum;

namespace {

// Makes a dialog that holds only its heading. A given titleWidget replaces the heading label and
// passes to the dialog through the layout; title then serves only as the window title.
QDialog *dialogWithTitle(QWidget *context, const QString &name, const QString &title, QWidget *titleWidget = nullptr)
{
    auto *dialog = new QDialog(context);
    dialog->setObjectName(name);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);
    if (titleWidget) {
        column->addWidget(titleWidget);
    } else {
        auto *heading = makePlainLabel(title, UIText::headingSmall(context), dialog);
        heading->setObjectName(name + u"Title"_qs);
        column->addWidget(heading);
    }
    return dialog;
}

// The cast is unchecked, so this works only on dialogs from dialogWithTitle; the waiting dialog
// has a QHBoxLayout and must not be passed here.
QVBoxLayout *columnOf(QDialog *dialog)
{
    return static_cast<QVBoxLayout *>(dialog->layout());
}

// The stretch comes first and takes the spare width, so buttons added later gather at the trailing
// end in the order they are added.
QHBoxLayout *buttonRow(QDialog *dialog)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    columnOf(dialog)->addLayout(row);
    return row;
}

// The accessible name copies the text the button has now; a later setText would not carry over to
// it.
QPushButton *named(QPushButton *button, const QString &name)
{
    button->setObjectName(name);
    button->setAccessibleName(button->text());
    return button;
}

// Ignores Escape: only its opener closes it.
class UndismissableDialog final : public QDialog
{
public:
    using QDialog::QDialog;

protected:
    // Escape and QDialog's close event both go through reject(), and the close event is ignored
    // while the dialog stays visible. So close() does not end this dialog either: the opener has
    // to call accept() or done().
    void reject() override {}
};

// Changes the label's current font, so it has to run after the text style is applied. Leaving the
// weight out sets 400, even when the style asked for another.
QLabel *sized(QLabel *label, int pixelSize, int weight = 400)
{
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    return label;
}

} // namespace

// Confirming answers from the click handler. The cancel button, Escape and the window's close
// button all end in the rejected signal instead, which answers with none.
QDialog *showRejectDeliveryProofDialog(QWidget *context, std::function<void(std::optional<QString>)> onDone)
{
    const auto &l10n = l10n::catalogue();
    QDialog *dialog = dialogWithTitle(context, u"rejectDeliveryProofDialog"_qs, l10n.rejectDeliveryProof());
    auto *field = new AppTextField(
        AppTextField::Options{
            .label = l10n.rejectionReason(),
            .keyboardType = KeyboardType::multiline,
            .maxLines = 5,
        },
        dialog);
    field->setObjectName(u"rejectionReasonField"_qs);
    columnOf(dialog)->addWidget(field);
    QHBoxLayout *buttons = buttonRow(dialog);
    auto done = std::make_shared<std::function<void(std::optional<QString>)>>(std::move(onDone));
    QPushButton *cancel = named(makeTextButton(l10n.cancel(), dialog), u"rejectDeliveryProofCancelButton"_qs);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    buttons->addWidget(cancel);
    QPushButton *confirm =
        named(makeFilledButton(l10n.confirmReject(), dialog), u"rejectDeliveryProofConfirmButton"_qs);
    setButtonTone(confirm, ButtonTone::error);
    QObject::connect(confirm, &QPushButton::clicked, dialog, [dialog, field, done] {
        // The text is read before the dialog closes. Input of spaces only trims to an empty
        // string, which is still an answer and differs from none.
        const QString reason = field->text().trimmed();
        // The callback is taken out and the holder emptied before it is called. Both handlers
        // share the holder, so a second click or a later signal finds nothing to call.
        auto answer = *done;
        *done = nullptr;
        // accept() does not emit rejected. The deletion on close is deferred to the event loop, so
        // the rest of this handler still runs, on its own copies of the callback and the reason.
        dialog->accept();
        if (answer)
            answer(reason);
    });
    QObject::connect(dialog, &QDialog::rejected, dialog, [done] {
        auto answer = *done;
        *done = nullptr;
        if (answer)
            answer(std::nullopt);
    });
    buttons->addWidget(confirm);
    dialog->open();
    return dialog;
}

CountdownTimerWidget::CountdownTimerWidget(api::WireDateTime expiry, QWidget *parent)
    : core::PlainLabel(parent)
    , m_expiry(expiry)
    , m_timer(OrderDetailClock::ticks().createTimer(this))
{
    setObjectName(u"countdownTimer"_qs);
    // The handler starts the timer again after each tick, and after the expiry too, so the refresh
    // does not depend on the timer repeating by itself.
    connect(m_timer, &KitTimer::timeout, this, [this] {
        tick();
        m_timer->start(1000);
    });
    // The first tick runs here, as otherwise the label would have no text for the first second.
    tick();
    m_timer->start(1000);
}

void CountdownTimerWidget::tick()
{
    const AppColorScheme &scheme = kitScheme(this);
    const qint64 left = (m_expiry.millisecondsSinceEpoch() - OrderDetailClock::now().toMSecsSinceEpoch()) / 1000;
    // The expiry is judged in milliseconds because the division by 1000 cuts toward zero: 500 ms
    // past the expiry left is 0 and would not look expired, while leftMs is -500. At exactly 0 ms
    // the offer still counts as running.
    const qint64 leftMs = m_expiry.millisecondsSinceEpoch() - OrderDetailClock::now().toMSecsSinceEpoch();
    m_expired = leftMs < 0;
    QColor colour;
    if (m_expired) {
        setText(l10n::catalogue().depositExpiredStatus());
        colour = scheme.error;
    } else {
        // The parts are cut, not rounded. With left at 93784 seconds this gives 1 day, then 7384 /
        // 3600 = 2 hours, then 184 / 60 = 3 minutes, and the last 4 seconds are dropped. During
        // the final minute all three are 0.
        setText(l10n::catalogue().partialRefundOfferExpiresIn(left / 86400, (left % 86400) / 3600, (left % 3600) / 60));
        colour = OrderActionsCard::tertiaryOf(scheme);
    }
    applyTextStyle(this, themeTextStyle(this, TextStyle::bodySmall, 700, colour));
    setProperty("textColor", colour);
}

// The offer's text sits in a scroll area, while the buttons are added to the dialog itself and so
// stay in view however long the text is.
QDialog *showPartialRefundOfferDialog(QWidget *context, std::optional<api::WireDateTime> expiry, double amount,
                                      std::function<void(std::optional<bool>)> onDone)
{
    const auto &l10n = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(context);
    QDialog *dialog = dialogWithTitle(context, u"partialRefundOfferDialog"_qs, l10n.partialRefundPlan());
    auto *scroll = new QScrollArea(dialog);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *description = makePlainLabel(l10n.partialRefundOfferDescription(), UIText::bodyMedium(context));
    description->setWordWrap(true);
    column->addWidget(description);
    column->addSpacing(16);
    auto *box = new QFrame;
    box->setObjectName(u"partialRefundAmountBox"_qs);
    // The selector names the box, so the background and rounding do not pass on to the labels
    // inside it.
    box->setStyleSheet(u"#partialRefundAmountBox { background: %1; border-radius: 8px; }"_qs.arg(
        cssColor(withOpacity(scheme.secondary, 0.10))));
    auto *inBox = new QVBoxLayout(box);
    inBox->setContentsMargins(16, 16, 16, 16);
    inBox->setSpacing(0);
    auto *amountLabel =
        makePlainLabel(l10n.partialRefundAmountValue(PurchaseMoneyFormatter::amount(api::Number(amount))),
                       themeTextStyle(context, TextStyle::bodyLarge, 700, scheme.secondary));
    amountLabel->setObjectName(u"partialRefundAmount"_qs);
    inBox->addWidget(amountLabel);
    if (expiry) {
        inBox->addSpacing(8);
        auto *expiresAt =
            makePlainLabel(l10n.refundOfferExpiresAt(DateTimeFormatter::format(*expiry, DateTimeFormatType::dateTime)),
                           UIText::bodySmall(context));
        expiresAt->setObjectName(u"partialRefundExpiresAt"_qs);
        inBox->addWidget(expiresAt);
        inBox->addSpacing(8);
        inBox->addWidget(new CountdownTimerWidget(*expiry));
    }
    column->addWidget(box);
    column->addSpacing(16);
    auto *hint = makePlainLabel(l10n.partialRefundOfferExpiryHint(),
                                themeTextStyle(context, TextStyle::bodySmall, std::nullopt, scheme.secondary));
    hint->setWordWrap(true);
    column->addWidget(hint);
    scroll->setWidget(content);
    columnOf(dialog)->addWidget(scroll);

    auto done = std::make_shared<std::function<void(std::optional<bool>)>>(std::move(onDone));
    // The three connections below hold copies of this lambda, but all copies point to one holder,
    // so only the first answer reaches the caller.
    const auto answer = [done](std::optional<bool> value) {
        auto call = *done;
        *done = nullptr;
        if (call)
            call(value);
    };
    QHBoxLayout *buttons = buttonRow(dialog);
    QPushButton *reject = named(makeTextButton(l10n.reject(), dialog), u"partialRefundRejectButton"_qs);
    QObject::connect(reject, &QPushButton::clicked, dialog, [dialog, answer] {
        // Turning the offer down also closes with Accepted. Closing with Rejected would emit the
        // rejected signal, whose handler would answer none and empty the holder, and the false
        // below would be lost.
        dialog->done(QDialog::Accepted);
        answer(false);
    });
    buttons->addWidget(reject);
    QPushButton *accept = named(makeFilledButton(l10n.accept(), dialog), u"partialRefundAcceptButton"_qs);
    QObject::connect(accept, &QPushButton::clicked, dialog, [dialog, answer] {
        dialog->done(QDialog::Accepted);
        answer(true);
    });
    buttons->addWidget(accept);
    QObject::connect(dialog, &QDialog::rejected, dialog, [answer] { answer(std::nullopt); });
    dialog->open();
    return dialog;
}

QDialog *showAiProofLoadingDialog(QWidget *context)
{
    // Of the window's decorations only the title is asked for, so there is no close button; the
    // class itself deals with Escape.
    auto *dialog = new UndismissableDialog(context, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog->setObjectName(u"aiProofLoadingDialog"_qs);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *row = new QHBoxLayout(dialog);
    row->setContentsMargins(24, 24, 24, 24);
    row->setSpacing(16);
    row->addWidget(new ProgressSpinner(20, 2));
    row->addWidget(makePlainLabel(l10n::catalogue().aiAnalyzing(), UIText::bodyMedium(context)));
    dialog->open();
    return dialog;
}

RecommendationStyle recommendationStyleLocal(const AppColorScheme &scheme, std::optional<Recommendation> value)
{
    const auto &l10n = l10n::catalogue();
    // A missing value is treated as the unknown enumerator, so it takes the default branch
    // together with values that have no case here: no conclusion, in the muted colour.
    switch (value ? value->value() : Recommendation::unknown_default_open_api) {
    case Recommendation::ACCEPT: return {l10n.aiRecommendationAccept(), scheme.primary, u"check_circle"_qs};
    case Recommendation::ASK_CLARIFICATION:
        return {l10n.aiRecommendationAskClarification(), scheme.secondary, u"question_mark"_qs};
    case Recommendation::REJECT: return {l10n.aiRecommendationReject(), scheme.error, u"highlight_off"_qs};
    case Recommendation::MANUAL_REVIEW:
        return {l10n.aiRecommendationManualReview(), OrderActionsCard::tertiaryOf(scheme), u"visibility"_qs};
    default: return {l10n.aiRecommendationNoConclusion(), OrderActionsCard::mutedOf(scheme), u"question_mark"_qs};
    }
}

QString aiConfidenceText(std::optional<double> confidence)
{
    // llround rounds halves away from zero: 0.125 gives 12.5 and so "13", 0.876 gives "88".
    // Nothing is clamped, so 1.2 gives "120".
    return QString::number(static_cast<qint64>(std::llround(confidence.value_or(0) * 100)));
}

// The response is only read while the dialog is built and no handler keeps it, so the caller need
// not keep it alive afterwards.
QDialog *showAiValidationResultDialog(QWidget *context, const api::ProofAiValidationResponse &response)
{
    const auto &l10n = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(context);
    const RecommendationStyle style = recommendationStyleLocal(scheme, response.recommendation);

    auto *title = new QWidget;
    auto *titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(8);
    auto *icon = new IconLabel(style.icon, 24, style.colour);
    icon->setObjectName(u"aiValidationResultIcon"_qs);
    titleRow->addWidget(icon);
    titleRow->addWidget(makePlainLabel(l10n.aiValidationResultTitle(), UIText::headingSmall(context)), 1);
    QDialog *dialog = dialogWithTitle(context, u"aiValidationResultDialog"_qs, l10n.aiValidationResultTitle(), title);

    auto *scroll = new QScrollArea(dialog);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (response.fallbackUsed.value_or(false)) {
        auto *box = new QFrame;
        box->setObjectName(u"aiValidationFallbackBox"_qs);
        box->setStyleSheet(u"#aiValidationFallbackBox { background: %1; border-radius: 6px; }"_qs.arg(
            cssColor(scheme.tertiaryContainer)));
        auto *line = new QHBoxLayout(box);
        line->setContentsMargins(8, 8, 8, 8);
        line->setSpacing(6);
        line->addWidget(new IconLabel(u"warning"_qs, 16, scheme.onTertiaryContainer));
        // An absent and an empty provider name both come out as "-" in the notice.
        const QString provider = response.aiProvider.value_or(QString());
        auto *text = sized(
            makePlainLabel(l10n.aiValidationFallback(provider.isEmpty() ? u"-"_qs : provider),
                           themeTextStyle(context, TextStyle::bodySmall, std::nullopt, scheme.onTertiaryContainer)),
            12);
        text->setObjectName(u"aiValidationFallback"_qs);
        text->setWordWrap(true);
        line->addWidget(text, 1);
        column->addWidget(box);
        column->addSpacing(8);
    }
    auto *badge = makePlainLabel(style.text, themeTextStyle(context, TextStyle::bodyMedium, 600, style.colour));
    badge->setObjectName(u"aiRecommendationBadge"_qs);
    // The badge's rule is appended so that a style sheet the label already has stays in force.
    // arg() applies to the new literal alone, so a percent sign in the existing sheet is not
    // touched.
    badge->setStyleSheet(badge->styleSheet()
                         + u" QLabel#aiRecommendationBadge { background: %1; border: 1px solid %2;"
                           " border-radius: 8px; padding: 6px 10px; }"_qs.arg(cssColor(withOpacity(style.colour, 0.15)),
                                                                              cssColor(style.colour)));
    badge->setProperty("recommendationColor", style.colour);
    // The alignment keeps the badge as wide as its text; without it the background would fill the
    // whole column.
    column->addWidget(badge, 0, Qt::AlignLeft);
    column->addSpacing(8);
    auto *confidence =
        makePlainLabel(l10n.aiValidationConfidence(aiConfidenceText(response.confidence)), UIText::bodyMedium(context));
    confidence->setObjectName(u"aiValidationConfidence"_qs);
    column->addWidget(confidence);
    const QString reasoning = response.reasoning.value_or(QString());
    if (!reasoning.isEmpty()) {
        column->addSpacing(12);
        column->addWidget(sized(makePlainLabel(l10n.aiValidationReasoning(), UIText::bodyMedium(context)), 13, 700));
        column->addSpacing(4);
        auto *text = sized(makePlainLabel(reasoning, UIText::bodyMedium(context)), 13);
        text->setObjectName(u"aiValidationReasoning"_qs);
        text->setWordWrap(true);
        column->addWidget(text);
    }
    if (!response.concerns.isEmpty()) {
        column->addSpacing(12);
        column->addWidget(sized(makePlainLabel(l10n.aiValidationConcerns(), UIText::bodyMedium(context)), 13, 700));
        column->addSpacing(4);
        for (int i = 0; i < response.concerns.size(); ++i) {
            auto *concern = sized(makePlainLabel(u"• "_qs + response.concerns.at(i), UIText::bodySmall(context)), 12);
            concern->setObjectName(u"aiValidationConcern_"_qs + QString::number(i));
            concern->setWordWrap(true);
            concern->setContentsMargins(8, 0, 0, 0);
            column->addWidget(concern);
            column->addSpacing(2);
        }
    }
    column->addSpacing(12);
    auto *advisory =
        sized(makePlainLabel(l10n.aiValidationAdvisory(), themeTextStyle(context, TextStyle::bodySmall, std::nullopt,
                                                                         withOpacity(scheme.onSurface, 0.5))),
              11);
    advisory->setWordWrap(true);
    column->addWidget(advisory);
    // Resizable content grows to fill the scroll area. The stretch takes that extra height, so the
    // labels above keep together at the top.
    column->addStretch(1);
    scroll->setWidget(content);
    columnOf(dialog)->addWidget(scroll);
    QHBoxLayout *buttons = buttonRow(dialog);
    QPushButton *gotIt = named(makeTextButton(l10n.aiProofResultGotIt(), dialog), u"aiProofResultGotItButton"_qs);
    QObject::connect(gotIt, &QPushButton::clicked, dialog, &QDialog::accept);
    buttons->addWidget(gotIt);
    dialog->open();
    return dialog;
}

} // namespace porlu::features::orders

#include "moc_order_detail_dialogs.cpp"
