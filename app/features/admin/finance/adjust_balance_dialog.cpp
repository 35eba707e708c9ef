/*
 * Builds the dialog that collects a user id, an amount and a direction, and offers it as an
 * awaitable call. Each edit stores the parsed value or nothing, sets that field's error label and
 * ends in refresh(). The preview, the confirm test and the final action all ask adjustment(), so
 * they agree on what counts as valid. On confirm, runAction() stores the adjustment in m_confirmed
 * and awaits the optional apply step; showAdjustBalanceDialog() hands that stored value to its
 * caller once the dialog is accepted.
 */
#include "features/admin/finance/adjust_balance_dialog.h"

#include "features/admin/framework/admin_number_text.h"

#include "core/async/completer.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::admin {

using namespace core;

namespace {

// previewText() prints the same two decimals, so an amount within this limit is shown in full.
constexpr int kAdjustMaxDecimals = 2;

QLabel *adjustErrorLabel(const QString &objectName, QWidget *parent)
{
    QLabel *label = makePlainLabel(
        QString(), themeTextStyle(parent, TextStyle::bodySmall, std::nullopt, kitScheme(parent).error), parent);
    label->setObjectName(objectName);
    // Without an explicit hide() Qt would show the label together with the dialog, and
    // adjustment() treats a shown error label as invalid input.
    label->hide();
    return label;
}

void showAdjustError(QLabel *label, const QString &text)
{
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

} // namespace

AdjustBalanceDialog::AdjustBalanceDialog(QWidget *context)
    : AdminDialogFrame(context, u"adjustBalanceDialog"_qs, l10n::catalogue().adjustBalance(), u"確認"_qs, u"取消"_qs,
                       false)
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    confirmButton()->setAccessibleName(u"確認手動調帳"_qs);
    cancelButton()->setAccessibleName(u"取消手動調帳"_qs);
    const TextStyleSpec caption = themeTextStyle(this, TextStyle::labelLarge, std::nullopt, scheme.onSurfaceVariant);

    body()->addWidget(makePlainLabel(u"用戶ID"_qs, caption, this));
    auto *userLine = new QHBoxLayout;
    userLine->addWidget(new IconLabel(u"person"_qs, 20, scheme.onSurfaceVariant, this));
    m_userId = new QLineEdit(this);
    m_userId->setObjectName(u"adjustBalanceUserId"_qs);
    m_userId->setPlaceholderText(u"請輸入用戶ID"_qs);
    // A hint for on-screen keyboards: it rejects no characters, so userIdEdited() still has to
    // parse the text.
    m_userId->setInputMethodHints(Qt::ImhDigitsOnly);
    userLine->addWidget(m_userId, 1);
    body()->addLayout(userLine);
    m_userIdError = adjustErrorLabel(u"adjustBalanceUserIdError"_qs, this);
    body()->addWidget(m_userIdError);

    body()->addWidget(makePlainLabel(u"調帳金額"_qs, caption, this));
    auto *amountLine = new QHBoxLayout;
    m_amountIcon = new IconLabel(u"add_circle_outline"_qs, 20, QColor(0x4C, 0xAF, 0x50), this);
    amountLine->addWidget(m_amountIcon);
    m_amount = new QLineEdit(this);
    m_amount->setObjectName(u"adjustBalanceAmount"_qs);
    m_amount->setPlaceholderText(l.enterAdjustmentAmount());
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    amountLine->addWidget(m_amount, 1);
    body()->addLayout(amountLine);
    m_amountError = adjustErrorLabel(u"adjustBalanceAmountError"_qs, this);
    body()->addWidget(m_amountError);

    auto *directions = new QHBoxLayout;
    m_increase = makeFilledButton(l.increase(), this, u"add"_qs);
    m_increase->setObjectName(u"adjustBalanceIncrease"_qs);
    m_increase->setAccessibleName(u"選擇增加餘額"_qs);
    m_decrease = makeFilledButton(l.decrease(), this, u"remove"_qs);
    m_decrease->setObjectName(u"adjustBalanceDecrease"_qs);
    m_decrease->setAccessibleName(u"選擇扣除餘額"_qs);
    for (auto [button, colour] :
         {std::pair{m_increase, QColor(0x4C, 0xAF, 0x50)}, std::pair{m_decrease, QColor(0xF4, 0x43, 0x36)}}) {
        button->setIcon(kitIcon(button == m_increase ? u"add"_qs : u"remove"_qs, Qt::white, 18));
        button->setStyleSheet(u"QPushButton { background: %1; color: white; border: none; border-radius: 8px;"
                              " padding: 10px 16px; }"_qs.arg(cssColor(colour)));
        directions->addWidget(button, 1);
    }
    body()->addLayout(directions);

    m_preview = makePlainLabel(QString(), UIText::bodyMedium(this), this);
    m_preview->setObjectName(u"adjustBalancePreview"_qs);
    m_preview->setWordWrap(true);
    m_preview->setStyleSheet(u"QLabel { background: %1; border-radius: 8px; padding: 12px; }"_qs.arg(
        cssColor(withOpacity(scheme.primaryContainer, 0.35))));
    m_preview->hide();
    body()->addWidget(m_preview);

    // Connected after every widget exists, because both edit handlers end in refresh(), which
    // touches the amount icon and the preview.
    connect(m_userId, &QLineEdit::textChanged, this, &AdjustBalanceDialog::userIdEdited);
    connect(m_amount, &QLineEdit::textChanged, this, &AdjustBalanceDialog::amountEdited);
    connect(m_increase, &QPushButton::clicked, this, [this] { chooseDirection(false); });
    connect(m_decrease, &QPushButton::clicked, this, [this] { chooseDirection(true); });
    m_userId->setFocus();
    refresh();
}

void AdjustBalanceDialog::userIdEdited()
{
    const QString text = m_userId->text();
    // "42" gives an id; "abc", "0" and "-5" give none and show the error. An empty field gives
    // none either but shows no error, so a fresh form does not complain.
    m_memberId = readAdminInteger(text);
    // No member has an id of 0 or below.
    if (m_memberId && *m_memberId <= 0)
        m_memberId.reset();
    showAdjustError(m_userIdError, !text.isEmpty() && !m_memberId ? u"請輸入有效的整數用戶ID"_qs : QString());
    refresh();
}

void AdjustBalanceDialog::amountEdited()
{
    const QString text = m_amount->text();
    // Stays set even when a rule below fails: "0" parses and is then refused. A filled m_value
    // therefore does not mean a valid amount. "10.125" has scale 3 and is refused, "10.5" has
    // scale 1 and passes.
    m_value = readAdminDecimal(text);
    QString problem;
    if (text.isEmpty())
        problem.clear();
    else if (!m_value)
        problem = u"請輸入有效的數字"_qs;
    else if (!m_value->isPositive())
        problem = u"金額必須大於 0"_qs;
    else if (m_value->scale() > kAdjustMaxDecimals)
        // The preview shows two decimals: a third would send what nobody confirmed.
        problem = u"金額最多只能有兩位小數"_qs;
    // The label must be set before refresh(), since adjustment() reads its hidden state.
    showAdjustError(m_amountError, problem);
    refresh();
}

void AdjustBalanceDialog::chooseDirection(bool deduct)
{
    m_deduct = deduct;
    refresh();
}

std::optional<BalanceAdjustment> AdjustBalanceDialog::adjustment() const
{
    // isHidden() reports the label's own state, whereas isVisible() would also be false while the
    // dialog itself is not on screen, and would let an error pass.
    if (!m_memberId || !m_value || !m_userIdError->isHidden() || !m_amountError->isHidden())
        return std::nullopt;
    // Repeats the limits of amountEdited(), so the result does not rest on the labels alone.
    if (!m_value->isPositive() || m_value->scale() > kAdjustMaxDecimals)
        return std::nullopt;
    return BalanceAdjustment{*m_memberId, m_deduct, *m_value};
}

QString AdjustBalanceDialog::previewText(const BalanceAdjustment &adjustment)
{
    // The amount is positive by rule, so the direction shows in the verb alone: a deduction of 10
    // from user 42 reads "即將減少 用戶 42 的餘額 10.00 USDT".
    return u"即將"_qs + (adjustment.deduct ? u"減少"_qs : u"增加"_qs) + u" 用戶 "_qs
           + QString::number(adjustment.userId) + u" 的餘額 "_qs + AdminNumberText::fixed(adjustment.amount, 2)
           + u" USDT"_qs;
}

void AdjustBalanceDialog::refresh()
{
    m_amountIcon->setIcon(m_deduct ? u"remove_circle_outline"_qs : u"add_circle_outline"_qs,
                          m_deduct ? QColor(0xF4, 0x43, 0x36) : QColor(0x4C, 0xAF, 0x50));
    // Computed once, so the preview's visibility and its text come from the same value.
    const std::optional<BalanceAdjustment> ready = adjustment();
    m_preview->setVisible(ready.has_value());
    m_preview->setText(ready ? previewText(*ready) : QString());
    updateConfirm();
}

bool AdjustBalanceDialog::readyToConfirm() const
{
    return adjustment().has_value();
}

QCoro::Task<bool> AdjustBalanceDialog::runAction()
{
    // Taken before the await, so typing while the apply step runs does not alter what the caller
    // gets. If that step throws, the value stays here, but it is reported only for an accepted
    // dialog.
    m_confirmed = adjustment();
    if (!m_confirmed)
        co_return false;
    // Applied while the dialog shows: a refusal keeps it open with what was typed.
    if (m_apply) {
        const BalanceAdjustment chosen = *m_confirmed;
        co_await m_apply(chosen);
    }
    co_return true;
}

QCoro::Task<std::optional<BalanceAdjustment>> showAdjustBalanceDialog(QWidget *context, BalanceAdjustmentApply apply)
{
    auto *dialog = new AdjustBalanceDialog(context);
    dialog->setApply(std::move(apply));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    Completer<std::optional<BalanceAdjustment>> closed;
    // Connected before open(), and reads m_confirmed while the dialog still exists; any result
    // other than Accepted completes with none.
    QObject::connect(dialog, &QDialog::finished, dialog, [closed, dialog](int result) mutable {
        closed.complete(result == QDialog::Accepted ? dialog->confirmedAdjustment()
                                                    : std::optional<BalanceAdjustment>());
    });
    // Covers a dialog deleted without finishing, for example with its parent; otherwise the caller
    // would wait forever. It captures no dialog pointer, because the derived part is already gone
    // when destroyed is emitted. After a normal close this runs second, so the value from finished
    // has to be the one that counts.
    QObject::connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(std::nullopt); });
    // open() returns at once, unlike exec(), which would run a nested event loop; the wait happens
    // in the co_await below.
    dialog->open();
    co_return co_await closed.value();
}

} // namespace porlu::features::admin

#include "moc_adjust_balance_dialog.cpp"
