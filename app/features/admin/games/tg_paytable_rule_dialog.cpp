/*
 * A modal form for the multiplier, description and status of one paytable rule; the game, handicap
 * and dice value are shown as plain text. Saving runs submit(), which checks the input and stores
 * the edited copy in m_edited. With a callback from setSave() the submitter then passes that copy
 * on; without one the dialog simply accepts. The rule given to the constructor is copied and never
 * changed.
 */
#include "features/admin/games/tg_paytable_rule_dialog.h"

#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/decimal_amount.h"
#include "core/utils/error_display_helper.h"
#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_number_text.h"
#include "features/admin/games/tg_paytable_labels.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::admin {

using api::PaytableDTO;

namespace {

// The line starts hidden; submit() sets its text and shows or hides it at each attempt.
QLabel *paytableError(const QString &name, QWidget *parent)
{
    auto *label = core::makeTextLabel(parent);
    label->setObjectName(name);
    core::setFontLook(label, 12);
    core::setTextColour(label, QColor(0xFFF44336));
    label->hide();
    return label;
}

} // namespace

TGPaytableRuleDialog::TGPaytableRuleDialog(const PaytableDTO &rule, QWidget *parent)
    : QDialog(parent)
    , m_rule(rule)
{
    const auto &l = l10n::catalogue();
    setObjectName(u"tgPaytableRuleDialog"_qs);
    setWindowTitle(l.txtbee7d46071());
    setModal(true);
    setMinimumWidth(380);
    auto *column = new QVBoxLayout(this);
    auto *title = core::makeTextLabel(windowTitle(), this);
    core::setFontLook(title, 18, 700);
    column->addWidget(title);
    for (const QString &line : {u"遊戲: "_qs + paytableGameLabel(rule), u"盤口: "_qs + paytableHandicapLabel(rule),
                                u"骰子值: "_qs + (rule.diceValue ? QString::number(*rule.diceValue) : u"-"_qs)})
        column->addWidget(core::makeTextLabel(line, this));
    const auto field = [this, column](const QString &label, const QString &name, const QString &text) {
        auto *caption = core::makeTextLabel(label, this);
        core::setFontLook(caption, 12);
        column->addWidget(caption);
        auto *edit = new QLineEdit(text, this);
        edit->setObjectName(name);
        column->addWidget(edit);
        return edit;
    };
    // DecimalAmount also makes the text in the page's table, so the field opens with the same
    // digits. A rule without a multiplier opens with a blank field.
    m_multiplier = field(l.txtc702cb2880(), u"tgPaytableMultiplier"_qs,
                         rule.multiplier ? core::DecimalAmount::from(*rule.multiplier).toString() : QString());
    m_multiplierError = paytableError(u"tgPaytableMultiplierError"_qs, this);
    column->addWidget(m_multiplierError);
    m_description = field(u"描述"_qs, u"tgPaytableDescription"_qs, rule.description.value_or(QString()));
    // A missing status is filled in as 1, so saving without touching the field stores an explicit
    // 1.
    m_status = field(l.txt9011eed515(), u"tgPaytableStatus"_qs, QString::number(rule.status.value_or(1)));
    m_statusError = paytableError(u"tgPaytableStatusError"_qs, this);
    column->addWidget(m_statusError);
    m_refusal = makeFormErrorLine(this, u"tgPaytableRuleRefusal"_qs);
    column->addWidget(m_refusal);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = core::makeTextButton(u"取消"_qs, this);
    cancel->setObjectName(u"tgPaytableRuleCancel"_qs);
    cancel->setAccessibleName(u"Cancel paytable rule editing"_qs);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    QPushButton *save = core::makeFilledButton(u"保存"_qs, this);
    save->setObjectName(u"tgPaytableRuleSave"_qs);
    save->setAccessibleName(u"保存賠付規則"_qs);
    connect(save, &QPushButton::clicked, this, &TGPaytableRuleDialog::submit);
    buttons->addWidget(save);
    // setSave() hands these buttons to the submitter, so they must exist before it is called; the
    // constructor sees to that.
    m_buttons = {save, cancel};
    column->addLayout(buttons);
}

// Both fields are checked before returning, so two wrong values show both errors at once. A
// multiplier of 0 passes and -1 does not; a status of 2 is refused.
void TGPaytableRuleDialog::submit()
{
    // An unreadable value is refused here rather than silently keeping the old one.
    const std::optional<core::DecimalAmount> multiplier = readAdminDecimal(m_multiplier->text());
    // The presence test comes first because the later tests dereference the optional.
    const bool multiplierOk = multiplier && multiplier->isFinite() && !multiplier->isNegative();
    m_multiplierError->setText(multiplierOk ? QString() : u"請輸入 0 或以上的倍數"_qs);
    m_multiplierError->setVisible(!multiplierOk);
    const std::optional<qint64> status = readAdminInteger(m_status->text());
    const bool statusOk = status && (*status == 0 || *status == 1);
    m_statusError->setText(statusOk ? QString() : u"狀態只能是 0 或 1"_qs);
    m_statusError->setVisible(!statusOk);
    if (!multiplierOk || !statusOk)
        return;
    // Starting from the original rule keeps the values the form does not offer, such as dice value
    // and probability.
    PaytableDTO edited = m_rule;
    edited.multiplier = multiplier->toNumber();
    const QString description = m_description->text().trimmed();
    // Blank text, or text of spaces alone, leaves the rule's earlier description in place.
    if (!description.isEmpty())
        edited.description = description;
    edited.status = *status;
    // This must be stored before the submitter runs, since its callback reads m_edited.
    m_edited = edited;
    if (m_submitter)
        m_submitter->submit();
    else
        accept();
}

// Replaces an earlier submitter, if there is one; deleting a null pointer does nothing. Call it
// before the user can save, as submit() without a submitter closes the dialog as accepted and
// sends nothing. The callback is copied into the lambda, so the caller need not keep it.
void TGPaytableRuleDialog::setSave(Save save)
{
    delete m_submitter;
    m_submitter = new AdminFormSubmitter(this, nullptr, m_buttons, [this, save]() -> QCoro::Task<> {
        // The rule was read just before, by the checks that let it through.
        return save(*m_edited);
    });
    m_submitter->setErrorLine(m_refusal);
}

} // namespace porlu::features::admin

#include "moc_tg_paytable_rule_dialog.cpp"
