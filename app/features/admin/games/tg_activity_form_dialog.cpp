/*
 * Builds a modal form for one activity and turns what was entered into a checked
 * TGActivityFormResult. The constructor lays out the editors, then fills them from the given
 * activity or from the defaults for a new one. A time lives in two places, in its editor and in
 * m_start or m_end, and submit reads the held value rather than the editor. submit stores m_result
 * and then either hands over to the action given to setSave or, without one, closes the dialog.
 * The page therefore calls setSave before it opens the form.
 */
#include "features/admin/games/tg_activity_form_dialog.h"

#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/decimal_amount.h"
#include "core/utils/error_display_helper.h"
#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_number_text.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/games/activity_status_chip.h"

#include "porlu/api/api/tg_api.h"
#include "porlu/api/model/activity_search_param.h"
#include "porlu/api/model/create_activity_request.h"
#include "porlu/api/model/page_activity_dto.h"
#include "porlu/api/model/update_activity_request.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace porlu::features::admin {

using api::ActivityDTO;

namespace {

// Stops at minutes, which is why the change handlers below cut the seconds off a picked time: the
// form cannot show them.
const QString kTgFormDateFormat = u"yyyy-MM-dd HH:mm"_qs;

// The first text of a pair is what travels: it becomes the item data, then
// TGActivityFormResult::status, and the page reads it with fromWireText. The second is just the
// caption, so it can be reworded freely while the first cannot.
QList<std::pair<QString, QString>> tgStatusChoices()
{
    return {{u"PENDING"_qs, l10n::catalogue().txt07c780bf7d()},
            {u"RUNNING"_qs, u"進行中"_qs},
            {u"FINISHED"_qs, u"已結束"_qs}};
}

QList<std::pair<QString, QString>> tgGameChoices()
{
    const auto &l = l10n::catalogue();
    return {{u"SLOT_MACHINE"_qs, l.txtcb09e7334d()}, {u"DICE"_qs, l.txt7e2c66c760()},
            {u"DARTS"_qs, l.txt86f644001c()},        {u"BASKETBALL"_qs, l.txt0f29b0f26e()},
            {u"FOOTBALL"_qs, l.txt27a60fa44a()},     {u"BOWLING"_qs, l.txta4426bea07()}};
}

QList<std::pair<QString, QString>> tgHandicapChoices()
{
    return {{u"STANDARD"_qs, u"標準"_qs},
            {u"HIGH_ROLLER"_qs, l10n::catalogue().txt630bd97d12()},
            {u"PROMOTIONAL"_qs, u"促銷"_qs},
            {u"VIP"_qs, u"VIP"_qs}};
}

QPushButton *tgChip(const QString &text, const QString &name, QWidget *parent)
{
    QPushButton *chip = core::makeOutlinedButton(text, parent);
    chip->setObjectName(name);
    return chip;
}

} // namespace

// Widgets come first and values last, because setStartTime, setEndTime and setQuickDuration write
// through m_startEdit and m_endEdit. The three drop-down lists are built in edit mode alone; for a
// new activity their pointers stay null.
TGActivityFormDialog::TGActivityFormDialog(std::optional<ActivityDTO> activity, std::function<QDateTime()> now,
                                           QWidget *parent)
    : QDialog(parent)
    , m_activity(std::move(activity))
    , m_now(now ? std::move(now) : std::function<QDateTime()>([] { return QDateTime::currentDateTime(); }))
{
    const auto &l = l10n::catalogue();
    setObjectName(u"tgActivityFormDialog"_qs);
    setWindowTitle(isEdit() ? u"編輯活動"_qs : u"新增活動"_qs);
    setModal(true);
    setMinimumWidth(420);
    auto *column = new QVBoxLayout(this);
    const int inset = parent && parent->window()->width() < 650 ? 16 : 40;
    column->setContentsMargins(inset, 20, inset, 16);
    auto *title = core::makeTextLabel(windowTitle(), this);
    core::setFontLook(title, 18, 700);
    column->addWidget(title);

    // Adds straight to the column, so the order of the calls is the order on screen. That is why
    // the amount chips are laid out before the bet field they fill.
    const auto field = [this, column](const QString &label, const QString &name) {
        auto *caption = core::makeTextLabel(label, this);
        core::setFontLook(caption, 12);
        column->addWidget(caption);
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setPlaceholderText(label);
        column->addWidget(edit);
        return edit;
    };
    m_name = field(l.txt8f917b047b(), u"tgActivityName"_qs);
    m_nameError = errorLabel(u"tgActivityNameError"_qs);
    column->addWidget(m_nameError);
    m_groupId = field(l.txt147089ba9d(), u"tgActivityGroupId"_qs);
    // A hint steers on-screen keyboards but does not stop other characters, so submit still has to
    // parse the text.
    m_groupId->setInputMethodHints(Qt::ImhDigitsOnly);

    auto *amounts = new QHBoxLayout;
    amounts->addWidget(core::makeTextLabel(l.txt0c1b637ce9(), this));
    for (const QString &amount : {u"100"_qs, u"300"_qs, u"500"_qs}) {
        QPushButton *chip = tgChip(amount + u" USDT"_qs, u"tgActivityAmount_"_qs + amount, this);
        // m_betAmount is still null at this point. The lambda reads it through this when clicked,
        // after the field has been made.
        connect(chip, &QPushButton::clicked, this, [this, amount] { m_betAmount->setText(amount); });
        amounts->addWidget(chip);
    }
    QPushButton *otherAmount = tgChip(u"其他"_qs, u"tgActivityAmountOther"_qs, this);
    connect(otherAmount, &QPushButton::clicked, this, [this] {
        m_betAmount->clear();
        m_betAmount->setFocus();
    });
    amounts->addWidget(otherAmount);
    amounts->addStretch(1);
    column->addLayout(amounts);
    m_betAmount = field(l.txt2b6ca89c50(), u"tgActivityBetAmount"_qs);
    m_betAmount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_betError = errorLabel(u"tgActivityBetAmountError"_qs);
    column->addWidget(m_betError);

    auto *times = new QHBoxLayout;
    times->addWidget(core::makeTextLabel(l.txt985a93643d(), this));
    QPushButton *two = tgChip(l.txtdfce66457f(), u"tgActivityDuration_2"_qs, this);
    // Seconds: 7200 is 2 hours, and 21600 for the next chip is 6 hours.
    connect(two, &QPushButton::clicked, this, [this] { setQuickDuration(7200); });
    times->addWidget(two);
    QPushButton *six = tgChip(l.txt453b433e20(), u"tgActivityDuration_6"_qs, this);
    connect(six, &QPushButton::clicked, this, [this] { setQuickDuration(21600); });
    times->addWidget(six);
    QPushButton *otherTime = tgChip(u"其他"_qs, u"tgActivityDurationOther"_qs, this);
    times->addWidget(otherTime);
    times->addStretch(1);
    column->addLayout(times);
    const auto timeField = [this, column](const QString &label, const QString &name) {
        auto *caption = core::makeTextLabel(label, this);
        core::setFontLook(caption, 12);
        column->addWidget(caption);
        auto *edit = new QDateTimeEdit(this);
        edit->setObjectName(name);
        edit->setDisplayFormat(kTgFormDateFormat);
        edit->setCalendarPopup(true);
        edit->setDateTimeRange(QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QDateTime(QDate(2100, 1, 1), QTime(0, 0)));
        column->addWidget(edit);
        return edit;
    };
    m_startEdit = timeField(u"開始時間"_qs, u"tgActivityStart"_qs);
    m_startError = errorLabel(u"tgActivityStartError"_qs);
    column->addWidget(m_startError);
    m_endEdit = timeField(u"結束時間"_qs, u"tgActivityEnd"_qs);
    m_endError = errorLabel(u"tgActivityEndError"_qs);
    column->addWidget(m_endError);
    connect(otherTime, &QPushButton::clicked, m_startEdit, [this] { m_startEdit->setFocus(); });
    // A picked value counts only once the administrator touches the editor.
    connect(m_startEdit, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime &value) {
        // Runs for changes made by code as well as by the administrator. A value of 14:05:37 is
        // held as 14:05:00, so code that needs the seconds, or needs the time to stay unset, must
        // write m_start after it has set the editor.
        QDateTime minute = value;
        minute.setTime(QTime(value.time().hour(), value.time().minute()));
        m_start = minute;
    });
    connect(m_endEdit, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime &value) {
        QDateTime minute = value;
        minute.setTime(QTime(value.time().hour(), value.time().minute()));
        m_end = minute;
    });

    if (isEdit()) {
        const auto dropDown = [this, column](const QString &label, const QString &name,
                                             const QList<std::pair<QString, QString>> &choices) {
            auto *caption = core::makeTextLabel(label, this);
            core::setFontLook(caption, 12);
            column->addWidget(caption);
            auto *list = new QComboBox(this);
            list->setObjectName(name);
            for (const auto &[wire, text] : choices)
                list->addItem(text, wire);
            // Adding the first item to an empty combo box selects it. Going back to -1 keeps an
            // untouched list from showing a choice that is not held in its member.
            list->setCurrentIndex(-1);
            column->addWidget(list);
            return list;
        };
        m_statusList = dropDown(l.txtdd1e2f5d98(), u"tgActivityStatus"_qs, tgStatusChoices());
        m_gameList = dropDown(l.txtd7f1b06b4c(), u"tgActivityGameType"_qs, tgGameChoices());
        m_handicapList = dropDown(l.txtfa9cb009e0(), u"tgActivityHandicapType"_qs, tgHandicapChoices());
        // activated fires on a choice by the user and not on setCurrentIndex, so the prefill below
        // has to set m_status itself.
        connect(m_statusList, &QComboBox::activated, this,
                [this](int index) { m_status = m_statusList->itemData(index).toString(); });
        connect(m_gameList, &QComboBox::activated, this,
                [this](int index) { m_gameType = m_gameList->itemData(index).toString(); });
        connect(m_handicapList, &QComboBox::activated, this,
                [this](int index) { m_handicapType = m_handicapList->itemData(index).toString(); });
    }

    m_formMessage = errorLabel(u"tgActivityFormMessage"_qs);
    column->addWidget(m_formMessage);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = core::makeTextButton(u"取消"_qs, this);
    cancel->setObjectName(u"tgActivityFormCancel"_qs);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    QPushButton *save = core::makeFilledButton(u"保存"_qs, this);
    save->setObjectName(u"tgActivityFormSave"_qs);
    m_buttons = {save, cancel};
    connect(save, &QPushButton::clicked, this, &TGActivityFormDialog::submit);
    buttons->addWidget(save);
    column->addLayout(buttons);

    if (isEdit()) {
        m_name->setText(m_activity->name.value_or(QString()));
        m_groupId->setText(m_activity->groupId ? QString::number(*m_activity->groupId) : QString());
        m_betAmount->setText(m_activity->betAmount ? core::DecimalAmount::from(*m_activity->betAmount).toString()
                                                   : QString());
        // The activity's times are turned into local time for the editors; the page converts them
        // back to UTC when it sends them.
        if (m_activity->startTime)
            setStartTime(m_activity->startTime->toQDateTime().toLocalTime());
        if (m_activity->endTime)
            setEndTime(m_activity->endTime->toQDateTime().toLocalTime());
        // If the status has no entry in the list, findData gives -1 and the list stays blank, but
        // m_status is still held and goes into the result.
        m_status = tgNormalizeActivityStatus(m_activity->status);
        if (m_status)
            m_statusList->setCurrentIndex(m_statusList->findData(*m_status));
    } else {
        m_name->setText(u"拉霸活動"_qs);
        m_betAmount->setText(u"100"_qs);
        // Sets both times, so the two fallbacks below do nothing for a new activity.
        setQuickDuration(7200);
        m_gameType = u"SLOT_MACHINE"_qs;
    }
    // An editor always shows a moment; without a held time it starts at now but counts only once changed.
    if (!m_start) {
        // Setting the editor fires the change handler, which fills m_start. The reset has to come
        // second, or this placeholder would pass as a chosen start and submit would not ask for
        // one.
        m_startEdit->setDateTime(m_now());
        m_start.reset();
    }
    if (!m_end) {
        m_endEdit->setDateTime(m_now());
        m_end.reset();
    }
}

// The label starts hidden and so takes no room in the layout until submit gives it a text. The
// caller adds it to the column.
QLabel *TGActivityFormDialog::errorLabel(const QString &name)
{
    auto *label = core::makeTextLabel(this);
    label->setObjectName(name);
    core::setFontLook(label, 12);
    core::setTextColour(label, QColor(0xFFF44336));
    label->hide();
    return label;
}

// The order matters: setting the editor runs the handler, which holds the time cut to the minute,
// and the assignment then puts the exact value back. With 14:05:37 the editor reads 14:05 while
// m_start keeps the 37 seconds.
void TGActivityFormDialog::setStartTime(const QDateTime &value)
{
    m_startEdit->setDateTime(value);
    m_start = value;
}

void TGActivityFormDialog::setEndTime(const QDateTime &value)
{
    m_endEdit->setDateTime(value);
    m_end = value;
}

// Reads the clock once, so the two times lie exactly the given seconds apart: 7200 at 10:00:20
// gives an end of 12:00:20. A start chosen earlier is replaced by the current time.
void TGActivityFormDialog::setQuickDuration(int seconds)
{
    const QDateTime start = m_now();
    setStartTime(start);
    setEndTime(start.addSecs(seconds));
}

// Checks the fields on their own first and shows all their messages together, then compares the
// times, then reads the group ID. m_result is written after the last check, so a failed attempt
// leaves it as it was.
void TGActivityFormDialog::submit()
{
    // An empty text hides the label, which is how a message from an earlier attempt goes away.
    const auto show = [](QLabel *label, const QString &text) {
        label->setText(text);
        label->setVisible(!text.isEmpty());
    };
    show(m_formMessage, QString());
    bool valid = true;
    const QString name = m_name->text().trimmed();
    show(m_nameError, name.isEmpty() ? u"請輸入活動名稱"_qs : QString());
    valid = valid && !name.isEmpty();
    const QString betText = m_betAmount->text().trimmed();
    const std::optional<core::DecimalAmount> bet = readAdminDecimal(betText);
    // A negative amount is no bet; 0 stays allowed for a free activity.
    QString betMessage;
    if (betText.isEmpty())
        betMessage = u"請輸入下注金額"_qs;
    else if (!bet || !bet->isFinite() || bet->isNegative())
        betMessage = u"請輸入有效的金額"_qs;
    show(m_betError, betMessage);
    valid = valid && betMessage.isEmpty();
    show(m_startError, m_start ? QString() : u"請選擇開始時間"_qs);
    show(m_endError, m_end ? QString() : u"請選擇結束時間"_qs);
    valid = valid && m_start && m_end;
    if (!valid)
        return;
    const auto &l = l10n::catalogue();
    // Both times are known to be set here. Equal times pass; just an end before the start is
    // refused.
    if (*m_end < *m_start) {
        show(m_formMessage, l.txtb8561e276b());
        core::ErrorDisplayHelper::showErrorMessage(this, l.txtb8561e276b());
        return;
    }
    const QString groupText = m_groupId->text().trimmed();
    // An empty field means no group and is accepted. Text that does not read as an integer also
    // gives no value, so the next test uses the text to tell the two apart.
    const std::optional<qint64> groupId = groupText.isEmpty() ? std::nullopt : readAdminInteger(groupText);
    if (!groupText.isEmpty() && !groupId) {
        show(m_formMessage, l.txte3af1ae5d4());
        core::ErrorDisplayHelper::showErrorMessage(this, l.txte3af1ae5d4());
        return;
    }
    // bet can be dereferenced because an unreadable amount has already returned. A new activity
    // goes out as SLOT_MACHINE with no status or handicap, as it has no lists to choose them from.
    // When editing, a game type or handicap nobody picked stays empty.
    m_result = TGActivityFormResult{.name = name,
                                    .groupId = groupId,
                                    .startTime = *m_start,
                                    .endTime = *m_end,
                                    .betAmount = bet->toNumber(),
                                    .status = m_status,
                                    .gameType = isEdit() ? m_gameType : std::optional<QString>(u"SLOT_MACHINE"_qs),
                                    .handicapType = m_handicapType};
    // m_result must be set before this call, since the action made in setSave dereferences it.
    if (m_submitter)
        m_submitter->submit();
    else
        accept();
}

// May be called again: the earlier submitter is deleted, and deleting null the first time does
// nothing. The action keeps its own copy of save but reads m_result when it runs, so it sends the
// latest validated input.
void TGActivityFormDialog::setSave(Save save)
{
    delete m_submitter;
    m_submitter = new AdminFormSubmitter(this, nullptr, m_buttons, [this, save]() -> QCoro::Task<> {
        // The result was read just before, by the validation that let it through.
        return save(*m_result);
    });
    // The same line shows submit's own messages; submit clears it at the start of each attempt.
    m_submitter->setErrorLine(m_formMessage);
}

} // namespace porlu::features::admin

#include "moc_tg_activity_form_dialog.cpp"
