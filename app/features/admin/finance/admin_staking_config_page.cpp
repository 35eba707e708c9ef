/*
 * Builds the staking settings page: an estimate of the next payout, the current settings and a
 * form that changes them. m_state does the loading and saving; the page calls it and redraws when
 * its signals arrive, reading the state afresh each time. The constructor connects those signals
 * before it starts the first reload(). A change goes through submit(), which validates the input
 * and stores it in the state, and then through update(), which awaits the save and reports the
 * outcome.
 */
#include "features/admin/finance/admin_staking_config_page.h"

#include "features/admin/finance/wallet_display.h"

#include "features/admin/finance/money_flow_display.h"
#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_form_dialog.h"
#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/admin_number_text.h"
#include "features/admin/framework/admin_page_layout.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/framework/sort_helper.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/data/repositories/admin_exchange_rate_range_repository.h"
#include "core/error/unified_403_handler.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/utils/decimal_amount.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api/admin_staking_api.h"
#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/errors.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::admin {

namespace {

// Background of the update button; the disabled button uses the same colour at half opacity.
const QColor kStakingConfigGreen(0x4C, 0xAF, 0x50);

// A card of the configuration page: a header with its icon and title, then its rows.
core::RoundedPanel *stakingConfigCard(const QString &name, const QString &icon, const QString &title,
                                      QWidget *headerEnd, QVBoxLayout **rows, QWidget *context)
{
    // context only supplies the colour scheme and does not become the parent of the card.
    const auto &scheme = core::kitScheme(context);
    // Created without a parent, so the caller must add the card to a layout, which then gives it
    // an owner.
    auto *card = new core::RoundedPanel(scheme.surfaceContainerLow, scheme.outlineVariant, 12);
    card->setObjectName(name);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto *header = new QHBoxLayout;
    header->addWidget(new core::IconLabel(icon, 24, scheme.primary));
    auto *heading = stakeTextLabel(title, scheme.onSurface, true, card);
    // The stretch gives the title the free width and pushes headerEnd to the far end of the
    // header.
    header->addWidget(heading, 1);
    if (headerEnd)
        header->addWidget(headerEnd);
    column->addLayout(header);
    *rows = new QVBoxLayout;
    (*rows)->setSpacing(8);
    // The caller keeps the pointer for adding rows, but the card's layout owns it, so it is valid
    // only as long as the card lives.
    column->addLayout(*rows);
    return card;
}

void stakingConfigClearRows(QVBoxLayout *rows)
{
    // takeAt() moves the remaining items up, so index 0 is the next one until it returns null. It
    // also hands over the item, hence the delete below.
    while (QLayoutItem *item = rows->takeAt(0)) {
        // Deleting a layout item does not delete its widget. deleteLater() waits for the event
        // loop, so a cleared row has left the layout at once but exists for a moment longer.
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
}

// One information row: the label muted in three fifths of the width, the value in two.
void stakingConfigAddRow(QVBoxLayout *rows, const QString &label, const QString &value, const QString &name,
                         QWidget *context)
{
    const auto &scheme = core::kitScheme(context);
    // Has no parent until addWidget() at the end gives it to the widget that holds the layout.
    auto *row = new QWidget;
    row->setObjectName(name);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(stakeTextLabel(label, scheme.onSurfaceVariant, false, row), 3);
    QLabel *shown = stakeTextLabel(value, scheme.onSurface, false, row);
    // Changed on a copy, so that size and family stay as stakeTextLabel() set them and only the
    // weight differs.
    QFont font = shown->font();
    font.setWeight(QFont::Medium);
    shown->setFont(font);
    line->addWidget(shown, 2);
    rows->addWidget(row);
}

void stakingConfigAddNote(QVBoxLayout *rows, const QString &text, QWidget *context)
{
    // A note is a bare label and not a row widget with labels inside; stakingConfigRowTexts()
    // handles both forms.
    rows->addWidget(stakeTextLabel(text, core::kitScheme(context).onSurfaceVariant, false, nullptr));
}

// Reads a card back as text, one entry per row. Going through the layout leaves out rows that were
// cleared but are not deleted yet. A null layout gives an empty list.
QStringList stakingConfigRowTexts(QVBoxLayout *rows)
{
    QStringList texts;
    for (int at = 0; rows && at < rows->count(); ++at) {
        // Null for an item that is a spacer or a nested layout; such items add no entry.
        QWidget *row = rows->itemAt(at)->widget();
        if (!row)
            continue;
        QStringList parts;
        if (auto *label = qobject_cast<QLabel *>(row))
            parts.append(label->text());
        // Only direct children count, and they come in the order they were created. A row made
        // from "Count" and "12" therefore reads "Count 12".
        for (QLabel *label : row->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
            parts.append(label->text());
        texts.append(parts.join(u' '));
    }
    return texts;
}

} // namespace

AdminStakingConfigPage::AdminStakingConfigPage(const api::AdminStakingApi &api, QWidget *parent)
    : QWidget(parent)
    , m_state(api)
{
    setObjectName(u"adminStakingConfigPage"_qs);
    const auto &l = l10n::catalogue();
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"stakingConfigScroll"_qs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    // A sibling of m_cards in the same column; showBusy() shows one of the two and hides the
    // other.
    m_spinner = new core::ProgressSpinner(36, 4, body);
    m_spinner->setObjectName(u"stakingConfigSpinner"_qs);
    column->addWidget(m_spinner, 0, Qt::AlignCenter);
    // One container for the three cards, so that a single call hides or shows them together.
    m_cards = new QWidget(body);
    auto *cards = new QVBoxLayout(m_cards);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(16);

    auto *estimateEnd = new QWidget;
    auto *estimateEndLine = new QHBoxLayout(estimateEnd);
    estimateEndLine->setContentsMargins(0, 0, 0, 0);
    // Shares the end of the header with the refresh button, and showEstimate() lets the two take
    // turns.
    m_estimateBusy = new core::ProgressSpinner(20, 2, estimateEnd);
    m_estimateBusy->setObjectName(u"stakingEstimateSpinner"_qs);
    estimateEndLine->addWidget(m_estimateBusy);
    QToolButton *refreshEstimate =
        makeMoneyFlowIconButton(u"stakingEstimateRefresh"_qs, u"refresh"_qs, MoneyFlowColors::blue(),
                                l.refreshEstimate(), l.refreshEstimate(), estimateEnd);
    connect(refreshEstimate, &QToolButton::clicked, this, &AdminStakingConfigPage::reloadEstimate);
    m_estimateRefresh = refreshEstimate;
    estimateEndLine->addWidget(refreshEstimate);
    // The layout for the rows comes back through m_estimateRows, which showEstimate() clears and
    // refills.
    cards->addWidget(stakingConfigCard(u"stakingEstimateCard"_qs, u"trending_up"_qs, u"預估下次收益發放"_qs,
                                       estimateEnd, &m_estimateRows, this));
    cards->addWidget(
        stakingConfigCard(u"stakingConfigCard"_qs, u"settings"_qs, u"當前質押配置"_qs, nullptr, &m_configRows, this));

    // A local is enough, because this card is filled once here, while the rows of the other two
    // are rebuilt from member pointers.
    QVBoxLayout *form = nullptr;
    cards->addWidget(stakingConfigCard(u"stakingUpdateCard"_qs, u"edit"_qs, u"更新質押配置"_qs, nullptr, &form, this));
    // The rule for a valid rate lies with the state class; submit() applies it through validate().
    // The minimum below works the same way.
    m_rate = new core::AppTextField({.label = l.stakingRatePercent(),
                                     .hint = l.enterStakingRate(),
                                     .keyboardType = core::KeyboardType::number,
                                     .prefixIcon = core::AppTextField::prefixIcon(u"percent"_qs, this),
                                     .validator = &AdminStakingConfigState::rateProblem});
    m_rate->setObjectName(u"stakingRateField"_qs);
    form->addWidget(m_rate);
    form->addWidget(stakeTextLabel(l.eG55Means(), core::kitScheme(this).onSurfaceVariant, false, nullptr));
    m_minimum =
        new core::AppTextField({.label = u"最低質押金額"_qs,
                                .hint = l.enterMinStakingAmount(),
                                .keyboardType = core::KeyboardType::number,
                                .prefixIcon = core::AppTextField::prefixIcon(u"account_balance_wallet"_qs, this),
                                .validator = &AdminStakingConfigState::minimumProblem});
    m_minimum->setObjectName(u"stakingMinimumField"_qs);
    form->addWidget(m_minimum);
    form->addWidget(stakeTextLabel(l.minStakeAmountRequired(), core::kitScheme(this).onSurfaceVariant, false, nullptr));
    m_update = new QPushButton(core::kitIcon(u"save"_qs, Qt::white, 18), u"更新配置"_qs);
    m_update->setObjectName(u"stakingUpdateButton"_qs);
    m_update->setMinimumHeight(40);
    // The fixed background would make a disabled button look like an enabled one, so the disabled
    // state has a rule of its own.
    m_update->setStyleSheet(
        u"QPushButton { background: %1; color: white; border: none; border-radius: 8px; }"
        " QPushButton:disabled { background: %2; }"_qs.arg(
            core::cssColor(kStakingConfigGreen), core::cssColor(core::withOpacity(kStakingConfigGreen, 0.5))));
    connect(m_update, &QPushButton::clicked, this, &AdminStakingConfigPage::submit);
    form->addWidget(m_update);
    column->addWidget(m_cards);
    column->addStretch(1);
    // QScrollArea needs the layout to be set on body before this call, and it owns body
    // afterwards.
    scroll->setWidget(body);

    auto *refresh = makeMoneyFlowIconButton(u"stakingConfigRefresh"_qs, u"refresh"_qs, MoneyFlowColors::blue(),
                                            u"刷新"_qs, u"刷新"_qs, nullptr);
    connect(refresh, &QToolButton::clicked, this, &AdminStakingConfigPage::reload);
    m_frame = new AdminPageBase(l.stakeManagement(), scroll, {refresh}, nullptr, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);
    // All connections are made before the reload() at the end, so that no signal of the first load
    // is missed.
    connect(&m_state, &AdminStakingConfigState::busyChanged, this, &AdminStakingConfigPage::showBusy);
    connect(&m_state, &AdminStakingConfigState::configChanged, this, [this] {
        // A new configuration also replaces the text in the input fields, including text that has
        // been typed and not submitted.
        fillFields();
        showConfig();
    });
    // The slot dereferences configError(), so the state must have set it by the time it emits this
    // signal. The same goes for estimateError() below.
    connect(&m_state, &AdminStakingConfigState::configLoadFailed, this,
            [this] { core::ErrorDisplayHelper::showErrorMessage(this, *m_state.configError()); });
    connect(&m_state, &AdminStakingConfigState::estimateChanged, this, &AdminStakingConfigPage::showEstimate);
    connect(&m_state, &AdminStakingConfigState::estimateLoadFailed, this,
            [this] { core::ErrorDisplayHelper::showErrorMessage(this, *m_state.estimateError()); });
    // First drawing, from a state that has loaded nothing yet; the signals take over once reload()
    // has started.
    showEstimate();
    showConfig();
    reload();
}

AdminStakingConfigPage::~AdminStakingConfigPage() = default;

QStringList AdminStakingConfigPage::estimateTexts() const
{
    return stakingConfigRowTexts(m_estimateRows);
}

QStringList AdminStakingConfigPage::configTexts() const
{
    return stakingConfigRowTexts(m_configRows);
}

void AdminStakingConfigPage::reload()
{
    // Returns no result here; what comes of it reaches the page through the signals connected in
    // the constructor.
    m_state.reload();
}

void AdminStakingConfigPage::reloadEstimate()
{
    m_state.reloadEstimate();
}

void AdminStakingConfigPage::showBusy()
{
    const bool busy = m_state.isBusy();
    m_update->setEnabled(!busy);
    m_update->setText(busy ? u"更新中..."_qs : u"更新配置"_qs);
    // The spinner stands in for the cards only while there is no configuration to show. With one
    // held, a busy state keeps the cards visible and changes just the button. When not busy the
    // cards are shown even if no configuration arrived.
    m_spinner->setVisible(busy && !m_state.config());
    m_cards->setVisible(!(busy && !m_state.config()));
}

void AdminStakingConfigPage::fillFields()
{
    // Without a configuration the fields keep their text and are not blanked.
    if (!m_state.config())
        return;
    // Taken from form(), which holds text, and not from the numbers of the configuration; submit()
    // writes the same two texts back.
    m_rate->setText(m_state.form().rate);
    m_minimum->setText(m_state.form().minimum);
}

void AdminStakingConfigPage::showEstimate()
{
    const bool loading = m_state.isEstimateLoading();
    // The code below only appends, so without this step each signal would add a second set of
    // rows.
    stakingConfigClearRows(m_estimateRows);
    m_estimateBusy->setVisible(loading);
    // Hidden while loading, so that this button cannot ask for another estimate in the meantime.
    m_estimateRefresh->setVisible(!loading);
    if (!m_state.estimate()) {
        // The note says that there is no data, which is not known while an answer is still due;
        // until then the card has no rows and the spinner shows.
        if (!loading)
            stakingConfigAddNote(m_estimateRows, u"暫無預估數據"_qs, this);
        return;
    }
    using S = AdminStakingConfigState;
    // An earlier estimate stays on screen during a reload, because only a missing one returns
    // above. The reference points into m_state and is used within this call only.
    const api::NextInterestEstimateDTO &estimate = *m_state.estimate();
    // The total has its row in any case, the others only when the estimate carries the value. With
    // just a total and a count, the card has two rows.
    stakingConfigAddRow(m_estimateRows, u"預計發放總收益"_qs, S::currencyText(estimate.totalEstimatedInterest),
                        u"stakingEstimateTotal"_qs, this);
    if (estimate.estimatedStakingCount)
        stakingConfigAddRow(m_estimateRows, u"預計發放質押記錄數"_qs, QString::number(*estimate.estimatedStakingCount),
                            u"stakingEstimateCount"_qs, this);
    if (estimate.nextSettlementTime)
        stakingConfigAddRow(m_estimateRows, u"下次結算時間"_qs, S::dateText(estimate.nextSettlementTime),
                            u"stakingEstimateNext"_qs, this);
    if (estimate.averageEstimatedInterest)
        stakingConfigAddRow(m_estimateRows, u"平均每筆預計收益"_qs, S::currencyText(estimate.averageEstimatedInterest),
                            u"stakingEstimateAverage"_qs, this);
    if (estimate.totalStakedAmount)
        stakingConfigAddRow(m_estimateRows, u"預計參與總質押金額"_qs, S::currencyText(estimate.totalStakedAmount),
                            u"stakingEstimateStaked"_qs, this);
}

void AdminStakingConfigPage::showConfig()
{
    stakingConfigClearRows(m_configRows);
    const std::optional<api::StakingConfigDTO> &config = m_state.config();
    if (!config) {
        stakingConfigAddNote(m_configRows, u"暫無配置數據"_qs, this);
        return;
    }
    using S = AdminStakingConfigState;
    // Rate and minimum keep their rows even when the configuration has no value for them; only the
    // update time can be left out.
    stakingConfigAddRow(m_configRows, u"質押利率"_qs, S::rateText(config->annualInterestRate), u"stakingConfigRate"_qs,
                        this);
    stakingConfigAddRow(m_configRows, u"最低質押金額"_qs, S::currencyText(config->minStakingAmount),
                        u"stakingConfigMinimum"_qs, this);
    if (config->updatedAt)
        stakingConfigAddRow(m_configRows, u"最後更新時間"_qs, S::dateText(config->updatedAt),
                            u"stakingConfigUpdated"_qs, this);
}

void AdminStakingConfigPage::submit()
{
    // The button is disabled while busy, but this check also holds when submit() is reached in
    // another way.
    if (m_state.isBusy())
        return;
    // Both fields are validated before the test. Joined in one && expression, a bad rate would
    // keep the minimum from being checked.
    const bool rateFits = m_rate->validate();
    const bool minimumFits = m_minimum->validate();
    if (!rateFits || !minimumFits)
        return;
    // Must come before updateParam() and save(), which take no arguments and so depend on what the
    // state holds.
    m_state.form() = {.rate = m_rate->text(), .minimum = m_minimum->text()};
    // A second gate after the validators: when the state has no parameter to send, the user gets a
    // message and no save is started.
    if (!m_state.updateParam()) {
        core::ErrorDisplayHelper::showErrorMessage(this, u"請輸入有效的數值"_qs);
        return;
    }
    // submit() is a plain slot and cannot await, so the task is handed to m_actions together with
    // a name for it.
    m_actions.launch(update(), u"AdminStakingConfigPage.update"_qs);
}

QCoro::Task<> AdminStakingConfigPage::update()
{
    // A save that did not go through comes back as a result with done unset, and its message is
    // shown as an error. Redrawing the cards is left to the slots connected in the constructor.
    const StakingConfigResult result = co_await m_actions.guard(m_state.save());
    if (result.done)
        core::ErrorDisplayHelper::showSuccessMessage(this, result.message);
    else
        core::ErrorDisplayHelper::showErrorMessage(this, result.message);
}

} // namespace porlu::features::admin

#include "moc_admin_staking_config_page.cpp"
