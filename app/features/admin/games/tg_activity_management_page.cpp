#include "features/admin/games/tg_activity_management_page.h"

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

QCoro::Task<> tgNothingSent()
{
    co_return;
}

const QColor kTgOrange(0xff9800);
const QColor kTgGreen(0x4caf50);
const QColor kTgGrey(0x9e9e9e);
const QColor kTgBlue(0x2196f3);
const QColor kTgPurple(0x9c27b0);
const QString kTgDateFormat = u"yyyy-MM-dd HH:mm:ss"_qs;
const QString kTgFormDateFormat = u"yyyy-MM-dd HH:mm"_qs;

QString tgNumberText(const std::optional<api::Number> &value)
{
    return value ? core::DecimalAmount::from(*value).toString() : u"0"_qs;
}

QString tgActivityName(const ActivityDTO &row)
{
    return row.name.value_or(u"activity"_qs);
}

QString tgIdText(const ActivityDTO &row)
{
    return row.id ? QString::number(*row.id) : u"-"_qs;
}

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

template<class Enum>
std::optional<Enum> tgVocabulary(const std::optional<QString> &wire)
{
    return wire ? Enum::fromWireText(*wire) : std::nullopt;
}

template<class Request>
void tgFillRequest(Request &request, const TGActivityFormResult &result)
{
    request.groupId = result.groupId;
    request.startTime = api::WireDateTime::fromQDateTime(result.startTime.toUTC());
    request.endTime = api::WireDateTime::fromQDateTime(result.endTime.toUTC());
    request.betAmount = result.betAmount;
}

QPushButton *tgChip(const QString &text, const QString &name, QWidget *parent)
{
    QPushButton *chip = core::makeOutlinedButton(text, parent);
    chip->setObjectName(name);
    return chip;
}

} // namespace

std::optional<QString> tgNormalizeActivityStatus(const std::optional<QString> &status)
{
    if (!status)
        return std::nullopt;
    const QString upper = status->toUpper();
    if (upper == u"PENDING" || upper == u"待開始")
        return u"PENDING"_qs;
    if (upper == u"RUNNING" || upper == u"ACTIVE" || upper == u"進行中")
        return u"RUNNING"_qs;
    if (upper == u"FINISHED" || upper == u"ENDED" || upper == u"COMPLETED" || upper == u"已結束")
        return u"FINISHED"_qs;
    return std::nullopt;
}

bool tgIsFinishedStatus(const std::optional<QString> &status)
{
    if (!status)
        return false;
    const QString upper = status->toUpper();
    return upper == u"FINISHED" || upper == u"ENDED" || upper == u"COMPLETED" || *status == u"已結束";
}

QString ActivityStatusChip::textFor(const std::optional<QString> &status)
{
    if (!status)
        return u"Unknown"_qs;
    const QString lower = status->toLower();
    if (lower == u"running" || lower == u"active" || lower == u"進行中")
        return u"進行中"_qs;
    if (lower == u"pending" || lower == u"待開始")
        return u"待開始"_qs;
    if (lower == u"ended" || lower == u"completed" || lower == u"finished" || lower == u"已結束")
        return u"Ended"_qs;
    return *status;
}

QColor ActivityStatusChip::colourFor(const std::optional<QString> &status)
{
    if (!status)
        return kTgOrange;
    const QString lower = status->toLower();
    if (lower == u"running" || lower == u"active" || lower == u"進行中")
        return kTgGreen;
    if (lower == u"ended" || lower == u"completed" || lower == u"finished" || lower == u"已結束")
        return kTgGrey;
    return kTgOrange;
}

ActivityStatusChip::ActivityStatusChip(const std::optional<QString> &status, QWidget *parent)
    : core::PlainLabel(textFor(status), parent)
{
    setObjectName(u"activityStatusChip"_qs);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setStyleSheet(u"color: white; font-size: 12px; background: %1; border-radius: 12px; padding: 2px 10px;"_qs.arg(
        colourFor(status).name()));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

// ---- The form dialog.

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
    title->setStyleSheet(u"font-size: 18px; font-weight: bold;"_qs);
    column->addWidget(title);

    const auto field = [this, column](const QString &label, const QString &name) {
        auto *caption = core::makeTextLabel(label, this);
        caption->setStyleSheet(u"font-size: 12px;"_qs);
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
    m_groupId->setInputMethodHints(Qt::ImhDigitsOnly);

    auto *amounts = new QHBoxLayout;
    amounts->addWidget(core::makeTextLabel(l.txt0c1b637ce9(), this));
    for (const QString &amount : {u"100"_qs, u"300"_qs, u"500"_qs}) {
        QPushButton *chip = tgChip(amount + u" USDT"_qs, u"tgActivityAmount_"_qs + amount, this);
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
        caption->setStyleSheet(u"font-size: 12px;"_qs);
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
            caption->setStyleSheet(u"font-size: 12px;"_qs);
            column->addWidget(caption);
            auto *list = new QComboBox(this);
            list->setObjectName(name);
            for (const auto &[wire, text] : choices)
                list->addItem(text, wire);
            list->setCurrentIndex(-1);
            column->addWidget(list);
            return list;
        };
        m_statusList = dropDown(l.txtdd1e2f5d98(), u"tgActivityStatus"_qs, tgStatusChoices());
        m_gameList = dropDown(l.txtd7f1b06b4c(), u"tgActivityGameType"_qs, tgGameChoices());
        m_handicapList = dropDown(l.txtfa9cb009e0(), u"tgActivityHandicapType"_qs, tgHandicapChoices());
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
        if (m_activity->startTime)
            setStartTime(m_activity->startTime->toQDateTime().toLocalTime());
        if (m_activity->endTime)
            setEndTime(m_activity->endTime->toQDateTime().toLocalTime());
        m_status = tgNormalizeActivityStatus(m_activity->status);
        if (m_status)
            m_statusList->setCurrentIndex(m_statusList->findData(*m_status));
    } else {
        m_name->setText(u"拉霸活動"_qs);
        m_betAmount->setText(u"100"_qs);
        setQuickDuration(7200);
        m_gameType = u"SLOT_MACHINE"_qs;
    }
    // An editor always shows a moment; without a held time it starts at now but counts only once changed.
    if (!m_start) {
        m_startEdit->setDateTime(m_now());
        m_start.reset();
    }
    if (!m_end) {
        m_endEdit->setDateTime(m_now());
        m_end.reset();
    }
}

QLabel *TGActivityFormDialog::errorLabel(const QString &name)
{
    auto *label = core::makeTextLabel(this);
    label->setObjectName(name);
    label->setStyleSheet(u"color: #f44336; font-size: 12px;"_qs);
    label->hide();
    return label;
}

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

void TGActivityFormDialog::setQuickDuration(int seconds)
{
    const QDateTime start = m_now();
    setStartTime(start);
    setEndTime(start.addSecs(seconds));
}

void TGActivityFormDialog::submit()
{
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
    if (*m_end < *m_start) {
        show(m_formMessage, l.txtb8561e276b());
        core::ErrorDisplayHelper::showErrorMessage(this, l.txtb8561e276b());
        return;
    }
    const QString groupText = m_groupId->text().trimmed();
    const std::optional<qint64> groupId = groupText.isEmpty() ? std::nullopt : readAdminInteger(groupText);
    if (!groupText.isEmpty() && !groupId) {
        show(m_formMessage, l.txte3af1ae5d4());
        core::ErrorDisplayHelper::showErrorMessage(this, l.txte3af1ae5d4());
        return;
    }
    m_result = TGActivityFormResult{.name = name,
                                    .groupId = groupId,
                                    .startTime = *m_start,
                                    .endTime = *m_end,
                                    .betAmount = bet->toNumber(),
                                    .status = m_status,
                                    .gameType = isEdit() ? m_gameType : std::optional<QString>(u"SLOT_MACHINE"_qs),
                                    .handicapType = m_handicapType};
    if (m_submitter)
        m_submitter->submit();
    else
        accept();
}

void TGActivityFormDialog::setSave(Save save)
{
    delete m_submitter;
    m_submitter = new AdminFormSubmitter(this, nullptr, m_buttons, [this, save]() -> QCoro::Task<> {
        // The result was read just before, by the validation that let it through.
        return save(*m_result);
    });
    m_submitter->setErrorLine(m_formMessage);
}

// ---- The page.

TGActivityManagementPage::TGActivityManagementPage(const api::TGApi &api, QWidget *parent,
                                                   std::shared_ptr<AdminPageState> state,
                                                   std::function<QDateTime()> now)
    : BaseManagementPage<ActivityDTO>(parent, std::move(state))
    , m_api(api)
    , m_now(std::move(now))
    , m_load(this, sharedPageState(), QString())
{
    setObjectName(u"tgActivityManagementPage"_qs);
}

TGActivityManagementPage::~TGActivityManagementPage() = default;

QDateTime TGActivityManagementPage::now() const
{
    return m_now ? m_now() : QDateTime::currentDateTime();
}

QString TGActivityManagementPage::pageTitle() const
{
    return l10n::catalogue().adminPageTgActivity();
}

QStringList TGActivityManagementPage::statusList() const
{
    return {AdminPageState::allStatuses(), u"In progress"_qs, u"Ended"_qs};
}

QString TGActivityManagementPage::formatDate(const std::optional<api::WireDateTime> &value) const
{
    if (!value)
        return u"-"_qs;
    const QDateTime time = value->toQDateTime();
    return time.isValid() ? time.toLocalTime().toString(kTgDateFormat) : value->toString();
}

QList<QWidget *> TGActivityManagementPage::statisticsCards(QWidget *parent)
{
    if (!m_statistics)
        return {};
    const auto &l = l10n::catalogue();
    const bool dark = core::kitIsDark(parent);
    const struct {
        QString icon, title, value, key;
        QColor colour;
    } specs[] = {
        {u"people"_qs, l.txt64ab0d225f(), QString::number(m_statistics->totalPlayers.value_or(0)), u"players"_qs,
         kTgBlue},
        {u"attach_money"_qs, l.txt2a06c834d0(), tgNumberText(m_statistics->totalBet), u"bet"_qs, kTgOrange},
        {u"payments"_qs, l.txtc2c7033041(), tgNumberText(m_statistics->totalWin), u"win"_qs, kTgGreen},
        {u"trending_up"_qs, u"利潤"_qs, tgNumberText(m_statistics->profit), u"profit"_qs, kTgPurple},
    };
    QList<QWidget *> cards;
    for (const auto &spec : specs) {
        auto *card = new AdminStatCard(AdminStatCard::Style::compact, spec.icon, spec.title, spec.value, spec.colour,
                                       dark, parent);
        card->setObjectName(u"tgActivityStat_"_qs + spec.key);
        cards.append(card);
    }
    return cards;
}

QList<QWidget *> TGActivityManagementPage::actionButtonBar(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    QPushButton *add = core::makeFilledButton(l.txt1e8a9ce654(), parent, u"add"_qs);
    add->setObjectName(u"tgActivityAdd"_qs);
    add->setAccessibleName(l.txt1e8a9ce654());
    connect(add, &QPushButton::clicked, this, [this] { createActivity(); });
    return {add};
}

QList<QWidget *> TGActivityManagementPage::queryFormBar(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    m_groupField =
        QueryFieldBuilder::buildTextField({.label = l.txtd3e2f1640a(),
                                           .value = m_groupId,
                                           .onChanged = [this](const QString &text) { m_groupId = text.trimmed(); },
                                           .hint = l.txt37316b6d52(),
                                           .keyboardType = core::KeyboardType::number},
                                          parent);
    m_groupField->setObjectName(u"tgActivityQueryGroupId"_qs);
    auto *bar = new QueryFormBar(
        {m_groupField}, [this] { m_load.launch(loadData(), u"TGActivityManagementPage.search"_qs); },
        [this] {
            m_groupId.reset();
            if (m_groupField)
                m_groupField->lineEdit()->clear();
            m_groupId.reset();
            m_load.launch(loadData(), u"TGActivityManagementPage.clear"_qs);
        },
        {}, false, parent);
    bar->setObjectName(u"tgActivityQueryBar"_qs);
    return {bar};
}

QList<AdminDataTableColumn> TGActivityManagementPage::columns()
{
    const auto &l = l10n::catalogue();
    QList<AdminDataTableColumn> list;
    for (const QString &label :
         {l.txt6dc802280b(), l.txt8f917b047b(), u"開始時間"_qs, u"End time"_qs, u"狀態"_qs, l.txt76b8597532()})
        list.append(AdminDataTableColumn{.label = label});
    // Room for the three action buttons side by side.
    list.append(AdminDataTableColumn{.label = u"操作"_qs, .width = 330});
    return list;
}

QList<ActivityDTO> TGActivityManagementPage::dataList() const
{
    return m_activity ? QList<ActivityDTO>{*m_activity} : QList<ActivityDTO>();
}

QList<AdminCell> TGActivityManagementPage::buildDataRowCells(const ActivityDTO &row)
{
    return {AdminCell::plain(tgIdText(row)),
            AdminCell::plain(row.name.value_or(u"-"_qs)),
            AdminCell::plain(formatDate(row.startTime)),
            AdminCell::plain(formatDate(row.endTime)),
            AdminCell::chip(ActivityStatusChip::textFor(row.status), ActivityStatusChip::colourFor(row.status)),
            AdminCell::plain(tgNumberText(row.betAmount)),
            AdminCell::widget([this, row](QWidget *parent) { return buildActionButtons(row, parent); })};
}

QWidget *TGActivityManagementPage::buildCard(const ActivityDTO &row, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(u"tgActivityCard"_qs);
    card->setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(card);
    auto *top = new QHBoxLayout;
    auto *name = core::makeTextLabel(row.name.value_or(u"-"_qs), card);
    name->setTextFormat(Qt::PlainText);
    name->setStyleSheet(u"font-size: 16px; font-weight: bold;"_qs);
    top->addWidget(name, 1);
    top->addWidget(new ActivityStatusChip(row.status, card));
    column->addLayout(top);
    const QList<std::pair<QString, QString>> lines = {{u"Activity ID"_qs, tgIdText(row)},
                                                      {u"開始時間"_qs, formatDate(row.startTime)},
                                                      {u"End time"_qs, formatDate(row.endTime)},
                                                      {u"投注額"_qs, tgNumberText(row.betAmount)}};
    for (const auto &[label, value] : lines) {
        auto *line = new QHBoxLayout;
        auto *caption = core::makeTextLabel(label + u':', card);
        caption->setFixedWidth(80);
        core::setTextColour(caption, QColor::fromString(u"grey"));
        line->addWidget(caption);
        auto *text = core::makeTextLabel(value, card);
        text->setTextFormat(Qt::PlainText);
        line->addWidget(text, 1);
        column->addLayout(line);
    }
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(buildActionButtons(row, card));
    column->addLayout(actions);
    return card;
}

QWidget *TGActivityManagementPage::buildActionButtons(const ActivityDTO &row, QWidget *parent)
{
    const auto &l = l10n::catalogue();
    auto *box = new QWidget(parent);
    box->setObjectName(u"tgActivityActions"_qs);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    QPushButton *stats = core::makeFilledButton(l.txtf5e7df9eb5(), box, u"bar_chart"_qs);
    stats->setObjectName(u"tgActivityViewStats"_qs);
    stats->setAccessibleName(u"View "_qs + tgActivityName(row) + u" statistics"_qs);
    connect(stats, &QPushButton::clicked, this, [this, row] { viewStatistics(row); });
    line->addWidget(stats);
    QPushButton *edit = core::makeOutlinedButton(u"Edit"_qs, box, u"edit"_qs);
    edit->setObjectName(u"tgActivityEdit"_qs);
    edit->setAccessibleName(u"Edit "_qs + tgActivityName(row));
    connect(edit, &QPushButton::clicked, this, [this, row] { editActivity(row); });
    line->addWidget(edit);
    QPushButton *end = core::makeTextButton(l.txtee1f5ad7d7(), box, u"flag"_qs);
    end->setObjectName(u"tgActivityEnd"_qs);
    end->setAccessibleName(u"End "_qs + tgActivityName(row));
    end->setEnabled(!tgIsFinishedStatus(row.status));
    connect(end, &QPushButton::clicked, this, [this, row] { finishActivity(row); });
    line->addWidget(end);
    return box;
}

void TGActivityManagementPage::firstLoad()
{
    // The shared pager shows this tab's own count, never the page another tab left.
    pageState().updatePagination(std::nullopt, std::nullopt, 0);
    m_load.launch(loadData(), u"TGActivityManagementPage.load"_qs);
}

QCoro::Task<> TGActivityManagementPage::onRefresh()
{
    return loadData();
}

QCoro::Task<> TGActivityManagementPage::loadData()
{
    const AdminListLoad::Ticket ticket = m_load.begin();
    std::optional<qint64> groupId;
    if (m_groupId && !m_groupId->isEmpty()) {
        groupId = readAdminInteger(*m_groupId);
        if (!groupId) {
            core::ErrorDisplayHelper::showErrorMessage(this, u"Enter a valid group ID"_qs);
            co_return;
        }
    }
    api::ActivitySearchParam param;
    param.page = 1;
    param.size = 1;
    param.groupId = groupId;
    auto found = co_await m_load.awaitQuietly(m_api.searchActivities(std::move(param)));
    if (!found) {
        core::ErrorDisplayHelper::showError(this, found.failure(), u"Failed to load TG activity data"_qs);
        co_return;
    }
    std::optional<ActivityDTO> activity;
    if (*found && !(*found)->content.isEmpty())
        activity = (*found)->content.first();
    std::optional<api::ActivityStatDTO> statistics;
    if (activity && activity->id) {
        auto stat = co_await m_load.awaitQuietly(m_api.getActivityStatistics(*activity->id));
        if (!stat) {
            core::ErrorDisplayHelper::showError(this, stat.failure(), u"Failed to load TG activity data"_qs);
            co_return;
        }
        statistics = *stat;
    }
    m_activity = activity;
    m_statistics = statistics;
    pageState().updatePagination(std::nullopt, std::nullopt, m_activity ? 1 : 0);
    rebuildSections();
    refreshView();
}

QCoro::Task<std::optional<TGActivityFormResult>> TGActivityManagementPage::openForm(std::optional<ActivityDTO> activity,
                                                                                    TGActivityFormDialog::Save save)
{
    auto *dialog = new TGActivityFormDialog(std::move(activity), m_now, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setSave(std::move(save));
    core::Completer<std::optional<TGActivityFormResult>> closed;
    connect(dialog, &QDialog::finished, dialog, [closed, dialog](int code) mutable {
        std::optional<TGActivityFormResult> result;
        if (code == QDialog::Accepted)
            result = dialog->result();
        closed.complete(std::move(result));
    });
    connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(std::nullopt); });
    dialog->open();
    co_return co_await closed.value();
}

void TGActivityManagementPage::createActivity()
{
    m_actions.launch(runCreate(), u"TGActivityManagementPage.create"_qs);
}

void TGActivityManagementPage::editActivity(const ActivityDTO &row)
{
    m_actions.launch(runEdit(row), u"TGActivityManagementPage.edit"_qs);
}

void TGActivityManagementPage::finishActivity(const ActivityDTO &row)
{
    m_actions.launch(runFinish(row), u"TGActivityManagementPage.finish"_qs);
}

void TGActivityManagementPage::viewStatistics(const ActivityDTO &row)
{
    m_actions.launch(runStatistics(row), u"TGActivityManagementPage.statistics"_qs);
}

QCoro::Task<> TGActivityManagementPage::runCreate()
{
    // Sent while the form shows: a refusal keeps it open with what was typed.
    QPointer<TGActivityManagementPage> self(this);
    TGActivityFormDialog::Save save = [self](TGActivityFormResult result) -> QCoro::Task<> {
        if (!self)
            return tgNothingSent();
        return self->sendCreate(std::move(result));
    };
    co_await m_actions.guard(openForm(std::nullopt, std::move(save)));
}

QCoro::Task<> TGActivityManagementPage::sendCreate(TGActivityFormResult result)
{
    api::CreateActivityRequest request;
    request.name = result.name;
    tgFillRequest(request, result);
    request.status = tgVocabulary<api::CreateActivityRequestStatusEnum>(result.status);
    request.gameType = tgVocabulary<api::CreateActivityRequestGameTypeEnum>(result.gameType);
    request.handicapType = tgVocabulary<api::CreateActivityRequestHandicapTypeEnum>(result.handicapType);
    const AdminListLoad::Ticket ticket = m_load.begin();
    const auto outcome = co_await m_actions.guard(core::attempt(m_api.createActivity(std::move(request))));
    if (!outcome) {
        core::ErrorDisplayHelper::showError(this, outcome.failure(), u"Failed to create activity"_qs);
        throw FormRefusal(outcome.failure(), core::ErrorDisplayHelper::getErrorMessage(
                                                 outcome.failure(), u"Failed to create activity"_qs));
    }
    core::ErrorDisplayHelper::showSuccessMessage(this, l10n::catalogue().txt1ac2cc72be());
    m_load.launch(loadData(), u"TGActivityManagementPage.reload"_qs);
}

QCoro::Task<> TGActivityManagementPage::runEdit(ActivityDTO row)
{
    // An activity without an id saves nothing.
    const std::optional<qint64> id = row.id;
    QPointer<TGActivityManagementPage> self(this);
    TGActivityFormDialog::Save save = [self, id](TGActivityFormResult result) -> QCoro::Task<> {
        if (!self || !id)
            return tgNothingSent();
        return self->sendEdit(*id, std::move(result));
    };
    co_await m_actions.guard(openForm(row, std::move(save)));
}

QCoro::Task<> TGActivityManagementPage::sendEdit(qint64 id, TGActivityFormResult result)
{
    api::UpdateActivityRequest request;
    request.name = result.name;
    tgFillRequest(request, result);
    request.status = tgVocabulary<api::UpdateActivityRequestStatusEnum>(result.status);
    request.gameType = tgVocabulary<api::UpdateActivityRequestGameTypeEnum>(result.gameType);
    request.handicapType = tgVocabulary<api::UpdateActivityRequestHandicapTypeEnum>(result.handicapType);
    const AdminListLoad::Ticket ticket = m_load.begin();
    const auto outcome = co_await m_actions.guard(core::attempt(m_api.updateActivity(id, std::move(request))));
    if (!outcome) {
        core::ErrorDisplayHelper::showError(this, outcome.failure(), u"Failed to update activity"_qs);
        throw FormRefusal(outcome.failure(), core::ErrorDisplayHelper::getErrorMessage(
                                                 outcome.failure(), u"Failed to update activity"_qs));
    }
    core::ErrorDisplayHelper::showSuccessMessage(this, l10n::catalogue().txt609c7408cd());
    m_load.launch(loadData(), u"TGActivityManagementPage.reload"_qs);
}

QCoro::Task<> TGActivityManagementPage::runFinish(ActivityDTO row)
{
    if (!row.id)
        co_return;
    const auto &l = l10n::catalogue();
    AdminConfirmSettings settings{.context = this,
                                  .title = l.txt3153872010(),
                                  .message = u"End activity \"%1\"?"_qs.arg(row.name.value_or(u"-"_qs)),
                                  .confirmText = u"確認"_qs,
                                  .cancelText = u"取消"_qs,
                                  .destructive = true};
    const bool confirmed = co_await m_actions.guard(showAdminConfirmDialog(std::move(settings)));
    if (!confirmed)
        co_return;
    const AdminListLoad::Ticket ticket = m_load.begin();
    const qint64 id = *row.id;
    const auto outcome = co_await m_actions.guard(core::attempt(m_api.finishActivity(id)));
    if (!outcome) {
        core::ErrorDisplayHelper::showError(this, outcome.failure(), u"Failed to end activity"_qs);
        co_return;
    }
    core::ErrorDisplayHelper::showSuccessMessage(this, l.txtd98b71b42b());
    m_load.launch(loadData(), u"TGActivityManagementPage.reload"_qs);
}

QCoro::Task<> TGActivityManagementPage::runStatistics(ActivityDTO row)
{
    if (!row.id)
        co_return;
    const qint64 id = *row.id;
    const auto outcome = co_await m_actions.guard(core::attempt(m_api.getActivityStatistics(id)));
    if (!outcome) {
        core::ErrorDisplayHelper::showError(this, outcome.failure(), u"Failed to load activity statistics"_qs);
        co_return;
    }
    const api::ActivityStatDTO stat = (*outcome).value_or(api::ActivityStatDTO());
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"tgActivityStatsDialog"_qs);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(l10n::catalogue().txta03454f88c());
    dialog->setMinimumWidth(360);
    auto *column = new QVBoxLayout(dialog);
    const int inset = window()->width() < 650 ? 16 : 40;
    column->setContentsMargins(inset, 20, inset, 16);
    auto *title = core::makeTextLabel(dialog->windowTitle(), dialog);
    title->setStyleSheet(u"font-size: 18px; font-weight: bold;"_qs);
    column->addWidget(title);
    const auto addRow = [dialog, column](const QString &label, const QString &value, const QString &name) {
        auto *line = new QHBoxLayout;
        auto *caption = core::makeTextLabel(label, dialog);
        caption->setStyleSheet(u"font-weight: bold;"_qs);
        line->addWidget(caption);
        line->addStretch(1);
        auto *text = core::makeTextLabel(value, dialog);
        text->setObjectName(name);
        text->setTextFormat(Qt::PlainText);
        line->addWidget(text);
        column->addLayout(line);
    };
    addRow(u"Activity name"_qs, row.name.value_or(u"-"_qs), u"tgActivityStatsName"_qs);
    addRow(u"Activity ID"_qs, QString::number(id), u"tgActivityStatsId"_qs);
    auto *divider = new QFrame(dialog);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    addRow(u"總參與人數"_qs, QString::number(stat.totalPlayers.value_or(0)), u"tgActivityStatsPlayers"_qs);
    addRow(u"總投注額"_qs, tgNumberText(stat.totalBet), u"tgActivityStatsBet"_qs);
    addRow(u"總派彩額"_qs, tgNumberText(stat.totalWin), u"tgActivityStatsWin"_qs);
    addRow(u"利潤"_qs, tgNumberText(stat.profit), u"tgActivityStatsProfit"_qs);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *close = core::makeTextButton(u"關閉"_qs, dialog);
    close->setObjectName(u"tgActivityStatsClose"_qs);
    close->setAccessibleName(u"Close activity statistics"_qs);
    connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    buttons->addWidget(close);
    column->addLayout(buttons);
    dialog->open();
}

} // namespace porlu::features::admin

#include "moc_tg_activity_management_page.cpp"
