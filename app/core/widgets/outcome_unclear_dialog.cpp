/*
 * Builds a dialog for an action whose outcome is not known, offering to close it or to go and
 * check. One of the three text functions supplies the wording for an order, a wallet or a bet, and
 * showOutcomeUnclearDialog() turns it into a window. What checking means is left to the caller's
 * callback.
 */
#include "core/widgets/outcome_unclear_dialog.h"

#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::core {

OutcomeUnclearTexts orderOutcomeUnclearTexts()
{
    const auto &l = l10n::catalogue();
    // The values are matched by position: title, message, label of the check button, then its
    // icon.
    return OutcomeUnclearTexts{l.checkoutOrderNotConfirmedTitle(), l.checkoutOrderMayHaveBeenPlaced(),
                               l.checkoutViewMyOrders(), u"receipt_long"_qs};
}

OutcomeUnclearTexts walletOutcomeUnclearTexts()
{
    const auto &l = l10n::catalogue();
    return OutcomeUnclearTexts{l.outcomeUnclearTitle(), l.outcomeUnclearWalletMessage(), l.transactionHistoryTitle(),
                               u"receipt_long"_qs};
}

OutcomeUnclearTexts betOutcomeUnclearTexts()
{
    const auto &l = l10n::catalogue();
    return OutcomeUnclearTexts{l.outcomeUnclearTitle(), l.outcomeUnclearBetMessage(), l.myBets(), u"receipt_long"_qs};
}

// Returns at once with the dialog already open, so the user's answer arrives through onCheck and
// not as a result. The pointer is good only until the dialog closes, because it then deletes
// itself.
QDialog *showOutcomeUnclearDialog(QWidget *parent, const OutcomeUnclearTexts &texts, std::function<void()> onCheck)
{
    const auto &l = l10n::catalogue();
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(u"outcomeUnclearDialog"_qs);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(texts.title);
    auto *layout = new QVBoxLayout(dialog);
    QLabel *title = makePlainLabel(texts.title, themeTextStyle(dialog, TextStyle::titleMedium, QFont::Bold), dialog);
    title->setObjectName(u"outcomeUnclearTitle"_qs);
    title->setWordWrap(true);
    layout->addWidget(title);
    QLabel *text = makePlainLabel(texts.message, UIText::bodyMedium(dialog), dialog);
    text->setObjectName(u"outcomeUnclearText"_qs);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *gotIt = makeTextButton(l.gotIt(), dialog);
    gotIt->setObjectName(u"outcomeUnclearClose"_qs);
    QObject::connect(gotIt, &QPushButton::clicked, dialog, &QDialog::accept);
    buttons->addWidget(gotIt);
    // Without a callback there is nothing to go to, so the dialog has only its closing button.
    if (onCheck) {
        QPushButton *check = makeFilledButton(texts.checkLabel, dialog, texts.checkIcon);
        check->setObjectName(u"outcomeUnclearCheck"_qs);
        QObject::connect(check, &QPushButton::clicked, dialog, [dialog, onCheck = std::move(onCheck)] {
            // Closing comes first, so that a page opened by onCheck is not blocked by this modal
            // dialog. The deletion is deferred to the event loop, which keeps the captured
            // callback alive for the call.
            dialog->accept();
            onCheck();
        });
        buttons->addWidget(check);
    }
    layout->addLayout(buttons);
    dialog->resize(420, 200);
    // open() makes the dialog window modal without blocking, unlike exec().
    dialog->open();
    return dialog;
}

} // namespace porlu::core
