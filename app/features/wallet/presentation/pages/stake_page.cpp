/*
 * Shows the wallet balance and, below it, either the pending stake with its countdown or the form
 * for a new one. The notifier holds the state; on each change onStateChanged() first brings the
 * countdown into line and then has the page redrawn. Button presses are checked against the input
 * and the state before a coroutine is launched in m_actions. buildContent() makes new widgets on
 * every call, so what must survive a redraw, the typed amount and the countdown text, lives in
 * members that the builders read back.
 */
#include "features/wallet/presentation/pages/stake_page.h"

#include "features/wallet/presentation/widgets/tether_icon.h"
#include "features/wallet/presentation/widgets/wallet_page_skeleton.h"

#include "core/async/attempt.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "core/widgets/outcome_unclear_dialog.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::wallet {

using namespace core;

namespace {

// The logger is looked up on first use and the reference is kept for later calls.
Logger &stakePageLogger()
{
    static Logger &instance = LoggerConfig::getLogger(u"StakeFormPage"_qs);
    return instance;
}

// Reduces a state to the identity of its stake, with no value when nothing is pending. Comparing
// two results shows whether the stake was swapped: none to "a" and "a" to "b" differ, while "a" to
// "a" is the same stake read again.
std::optional<QString> stakeIdOf(const StakeState &state)
{
    return state.pendingStaking ? std::optional<QString>(state.pendingStaking->id) : std::nullopt;
}

// Works on a copy, so the scheme's own colour keeps its alpha. The range is 0 to 1: 0.3 gives a
// tint that is 30 percent opaque.
QColor stakeTint(QColor colour, qreal alpha)
{
    colour.setAlphaF(alpha);
    return colour;
}

} // namespace

StakeFormPage::StakeFormPage(StakeServices services, KitClock &clock, std::function<void()> onBack, QWidget *parent)
    : WalletSubPage(u"stakeFormPage"_qs, l10n::catalogue().stakePageTitle(), std::move(onBack), parent)
    , m_notifier(stakeProvider(services, this))
    , m_countdownTimer(new WalletCountdownTimer(
          clock, [this] { updateCountdown(); }, this))
{
    // Connected before the load is launched, as a state change raised early in the load could
    // otherwise be missed. The page is put into its loading look first for the same reason: the
    // load may then end it.
    connect(m_notifier, &StakeNotifier::stateChanged, this, &StakeFormPage::onStateChanged);
    setLoading(true);
    m_load.launch(m_notifier->load(), u"StakeFormPage.load"_qs);
}

// The timer's callback and the notifier's signal both lead back into this object, so both are cut
// off before its members are destroyed.
StakeFormPage::~StakeFormPage()
{
    m_countdownTimer->stop();
    disconnect(m_notifier, nullptr, this, nullptr);
}

bool StakeFormPage::isCountdownRunning() const
{
    return m_countdownTimer->isRunning();
}

// Loads again and lets the caller wait for the end, unlike the constructor, which launches the
// load and moves on. The result reaches the page through onStateChanged() in both cases.
QCoro::Task<> StakeFormPage::reload()
{
    co_await m_load.guard(m_notifier->load());
}

// Handles the countdown before the redraw, because buildStakeCard() takes its text from
// m_countdownText. In the other order a new stake would first be drawn with the text of the one
// before.
void StakeFormPage::onStateChanged(const StakeState &previous, const StakeState &current)
{
    // Only a change of id touches the countdown. Reading the same stake again leaves the timer
    // running on the copy it was started with.
    if (stakeIdOf(previous) != stakeIdOf(current)) {
        if (!current.pendingStaking) {
            m_countdownTimer->stop();
            m_countdownStake.reset();
            m_countdownText.clear();
        } else {
            startCountdown(*current.pendingStaking);
        }
    }
    // A changed loading flag goes through setLoading(). If the flag is the same and nothing is
    // loading, the content is rebuilt here; while a load goes on, nothing is redrawn.
    if (current.isLoading != isLoading())
        setLoading(current.isLoading);
    else if (!current.isLoading)
        rebuild();
}

// Starts counting towards the end of a stake, from a copy that does not depend on the notifier's
// state. A stake without an end time gets no timer and an empty text, which hides the countdown
// box.
void StakeFormPage::startCountdown(const api::Staking &staking)
{
    m_countdownTimer->stop();
    m_countdownStake = staking;
    if (!staking.endTime) {
        m_countdownText.clear();
        showCountdown();
        return;
    }
    updateCountdown();
    // updateCountdown() has just shown the first value, or has found the end already past and
    // dropped the stake. In the second case the timer must stay off.
    if (m_countdownStake)
        m_countdownTimer->start();
}

// Called once by startCountdown() and then by the timer. It either refreshes the text or, once the
// end has passed, starts a single reload.
void StakeFormPage::updateCountdown()
{
    if (!m_countdownStake || !m_countdownStake->endTime)
        return;
    const qint64 remaining = walletSecondsUntil(*m_countdownStake->endTime);
    // Zero still counts as running: with 0 seconds left the text is shown once more, and at -1 the
    // stake is over.
    if (remaining < 0) {
        m_countdownTimer->stop();
        // Dropped before the reload is launched, so another call returns at the top and cannot
        // launch a second one.
        m_countdownStake.reset();
        m_actions.launch(reloadAfterEnd(), u"StakeFormPage.ended"_qs);
        return;
    }
    m_countdownText = l10n::catalogue().depositRemainingTime(formatWalletDays(remaining));
    showCountdown();
}

// The last text stays on screen while the load runs and is cleared afterwards. If the same stake
// comes back, its id is unchanged, so onStateChanged() does not start the countdown again and the
// box stays hidden.
QCoro::Task<> StakeFormPage::reloadAfterEnd()
{
    co_await m_actions.guard(m_notifier->load());
    m_countdownText.clear();
    showCountdown();
}

// Brings the label and its box into line with m_countdownText. Neither exists before a stake card
// has been built, hence the two checks; buildStakeCard() calls this again once they do. An empty
// text hides the whole box, icon included.
void StakeFormPage::showCountdown()
{
    if (m_countdownLabel)
        m_countdownLabel->setText(m_countdownText);
    if (m_countdownBox)
        m_countdownBox->setVisible(!m_countdownText.isEmpty());
}

// Checks a press on the create button in order, and the first failed check gives the only warning:
// nothing typed, no usable amount, a stake already pending. A request is launched only when all
// three pass.
void StakeFormPage::stakeAmount()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    if (m_amountText.isEmpty()) {
        AppToast::warning(this, l.stakeEnterAmount());
        return;
    }
    const std::optional<double> amount = parseWalletAmount(m_amountText);
    // Text that does not parse and a parsed 0 or -5 get the same warning. Testing the optional
    // first keeps the dereference valid.
    if (!amount || *amount <= 0) {
        AppToast::warning(this, l.depositEnterValidAmount());
        return;
    }
    // Read at the moment of the press, since the state may have changed after the form was drawn.
    if (m_notifier->state().pendingStaking) {
        AppToast::warning(this, l.stakeCompleteCurrentFirst());
        return;
    }
    m_actions.launch(runStake(*amount), u"StakeFormPage.stake"_qs);
}

// Sends the stake and reports how it went. attempt() turns a failure into a result, so success, an
// unclear outcome and a plain failure can be told apart here.
QCoro::Task<> StakeFormPage::runStake(double amount)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const auto staked = co_await m_actions.guard(attempt(m_notifier->stake(amount)));
    if (staked) {
        AppToast::success(this, l.stakeCreateSuccess());
        // Cleared along with the field: buildForm() fills a new field from this member, so the old
        // amount would otherwise return with the next redraw. The field itself may be absent by
        // now, which is why it is checked.
        m_amountText.clear();
        if (m_amountField)
            m_amountField->setText(QString());
        co_return;
    }
    stakePageLogger().warning(u"Stake failed: "_qs + staked.describeForLog());
    // Tested before the general failures, because an unclear outcome must not be reported as a
    // failed stake: the request may have gone through, and a user told otherwise might stake
    // twice.
    if (staked.failureAs<StakeOutcomeUnclear>()) {
        // The state shown is the server's already; the typed amount stays for a stake that did not go through.
        showOutcomeUnclearDialog(this, walletOutcomeUnclearTexts(), m_openHistory);
        co_return;
    }
    // Gives the same warning as the check in stakeAmount(), for a pending stake that the page's
    // state did not show when the button was pressed.
    if (staked.describeForLog().contains(u"alreadyHasPendingStaking"_qs)) // not shown: read for the code
        AppToast::warning(this, l.stakeCompleteCurrentFirst());
    else
        ErrorDisplayHelper::showError(this, staked.failure(), l.stakeCreateFailed(QString()));
}

// Asks for confirmation only if there is a stake to cancel; otherwise a warning is all that
// happens.
void StakeFormPage::cancelStakingAsked()
{
    if (!m_notifier->state().pendingStaking) {
        AppToast::warning(this, l10n::catalogue().stakeCannotCancel());
        return;
    }
    m_actions.launch(runCancelStaking(), u"StakeFormPage.cancel"_qs);
}

// Waits twice, first for the answer in the dialog and then for the request. Anything but a yes
// ends it before a request is made.
QCoro::Task<> StakeFormPage::runCancelStaking()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    QLabel *title = makePlainLabel(l.stakeConfirmCancel(), themeTextStyle(this, TextStyle::titleMedium, 700));
    QLabel *body = makePlainLabel(l.stakeConfirmCancelMessage(), UIText::bodyMedium(this));
    body->setWordWrap(true);
    const bool yes = co_await m_actions.guard(
        askWalletQuestion(this, u"stakeCancelDialog"_qs, title, body,
                          WalletDialogButton{l.cancel(), u"stakeKeepButton"_qs, l.stakeKeepSemantics(), std::nullopt},
                          WalletDialogButton{l.stakeCancelButton(), u"stakeConfirmCancelButton"_qs,
                                             l.stakeCancelButton(), kitScheme(this).error}));
    if (!yes)
        co_return;
    const auto released = co_await m_actions.guard(attempt(m_notifier->cancelStaking()));
    if (released) {
        AppToast::success(this, l.stakeCancelSuccess());
        co_return;
    }
    stakePageLogger().warning(u"Cancel staking failed: "_qs + released.describeForLog());
    // As with staking, an unclear outcome gets its own dialog and no failure message, since the
    // stake may already have been released.
    if (released.failureAs<StakeOutcomeUnclear>()) {
        showOutcomeUnclearDialog(this, walletOutcomeUnclearTexts(), m_openHistory);
        co_return;
    }
    ErrorDisplayHelper::showError(this, released.failure(), l.stakeCancelFailed(QString()));
}

// The default branch covers every other status value, so a status this page has no text for is
// shown as unknown and does not break the row.
QString StakeFormPage::statusText(const api::StakingStatusEnum &status)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    switch (status.value()) {
    case api::StakingStatusEnum::STAKING: return l.stakeStatusStaking();
    case api::StakingStatusEnum::COMPLETED: return l.stakeStatusReturned();
    default: return l.stakeStatusUnknown();
    }
}

// Keeps to the same cases as statusText(); a status added to one needs its branch in the other, or
// its text and colour will not match.
QColor StakeFormPage::statusColor(const api::StakingStatusEnum &status, const QWidget *context)
{
    const AppColorScheme &scheme = kitScheme(context);
    switch (status.value()) {
    case api::StakingStatusEnum::STAKING: return scheme.primary;
    case api::StakingStatusEnum::COMPLETED: return scheme.secondary;
    default: return scheme.onSurface;
    }
}

QWidget *StakeFormPage::buildPlaceholder()
{
    auto *skeleton = new WalletPageSkeleton(kMaxContentWidth, 4);
    skeleton->setObjectName(u"stakePageSkeleton"_qs);
    return skeleton;
}

// The card and the form exclude each other, so no second stake can be entered while one is
// pending.
void StakeFormPage::buildContent(QVBoxLayout *column)
{
    column->addWidget(buildBalanceCard());
    const StakeState &state = m_notifier->state();
    if (state.pendingStaking)
        column->addWidget(buildStakeCard(*state.pendingStaking));
    else
        column->addWidget(buildForm());
}

QWidget *StakeFormPage::buildBalanceCard()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(makePlainLabel(
        l.depositCurrentBalance(), themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant)));
    // The amount is fixed when the card is built; a new balance appears with the next rebuild.
    QLabel *amount =
        makePlainLabel(walletMoney(m_notifier->state().balance), themeTextStyle(this, TextStyle::headlineSmall, 600));
    amount->setObjectName(u"stakeBalanceAmount"_qs);
    column->addWidget(amount);
    auto *card = new FrontstageCard(inner);
    card->setObjectName(u"stakeBalanceCard"_qs);
    card->setBackgroundColor(scheme.surface);
    card->setPadding(QMargins(12, 12, 12, 12));
    return card;
}

// Used by the stake card and by the form, each with its own text under the shared title.
QWidget *StakeFormPage::buildNotice(const QString &text)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *notice = new QWidget;
    auto *row = new QHBoxLayout(notice);
    row->setContentsMargins(0, 0, 0, 0);
    // Aligned to the top so that the icon stays beside the title when the text below it wraps over
    // several lines.
    row->addWidget(new IconLabel(u"info_outline"_qs, 20, scheme.primary), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->addWidget(makePlainLabel(l.stakeFlexibleTitle(), themeTextStyle(this, TextStyle::titleSmall, 600)));
    QLabel *body = makePlainLabel(text, UIText::bodySmall(this));
    body->setObjectName(u"stakeFlexibleText"_qs);
    body->setWordWrap(true);
    texts->addWidget(body);
    row->addLayout(texts, 1);
    return walletTintedBox(notice, stakeTint(scheme.primaryContainer, 0.3), u"stakeFlexibleNotice"_qs);
}

// Draws the pending stake: notice, details, countdown and, where it applies, the cancel button.
QWidget *StakeFormPage::buildStakeCard(const api::Staking &staking)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *heading = new QHBoxLayout;
    heading->addWidget(new IconLabel(u"account_balance_wallet"_qs, 22, scheme.primary));
    QLabel *title = makePlainLabel(l.stakeInProgress(), themeTextStyle(this, TextStyle::titleMedium, 600));
    title->setObjectName(u"stakeInProgressTitle"_qs);
    heading->addWidget(title, 1);
    column->addLayout(heading);
    column->addWidget(buildNotice(l.stakeFlexibleInfo()));
    column->addWidget(buildStakingInfo(staking));

    const QColor tertiary = scheme.tertiary;
    auto *countdown = new QWidget;
    auto *countdownRow = new QHBoxLayout(countdown);
    countdownRow->setContentsMargins(0, 0, 0, 0);
    countdownRow->addWidget(new IconLabel(u"schedule"_qs, 20, tertiary));
    // Starts from the stored text, so a rebuild in the middle of a countdown shows the current
    // value at once and does not wait for the next tick.
    m_countdownLabel = makePlainLabel(m_countdownText, themeTextStyle(this, TextStyle::titleSmall, 700, tertiary));
    m_countdownLabel->setObjectName(u"stakeCountdown"_qs);
    countdownRow->addWidget(m_countdownLabel, 1);
    // The outer tinted box is the one remembered, so hiding it removes the tint and the icon
    // together with the label.
    m_countdownBox = walletTintedBox(countdown, stakeTint(scheme.tertiaryContainer, 0.3), u"stakeCountdownBox"_qs);
    column->addWidget(m_countdownBox);
    showCountdown();

    // A pending stake in any other status is shown without the button.
    if (staking.status == api::StakingStatusEnum::STAKING) {
        QPushButton *cancel = makeOutlinedButton(l.stakeCancelButton(), this);
        cancel->setObjectName(u"stakeCancelButton"_qs);
        cancel->setAccessibleName(l.stakeCancelButton());
        cancel->setMinimumHeight(50);
        // The border needs the form with alpha, as the plain colour name leaves it out: an alpha
        // of 0.62 becomes 158 of 255, written as 9e in front of the colour digits.
        cancel->setStyleSheet(u"QPushButton { color: %1; border: 1px solid %2; border-radius: 8px; }"_qs.arg(
            scheme.primary.name(), stakeTint(scheme.primary, 0.62).name(QColor::HexArgb)));
        connect(cancel, &QPushButton::clicked, this, &StakeFormPage::cancelStakingAsked);
        column->addWidget(cancel);
    }
    auto *card = new FrontstageCard(inner);
    card->setObjectName(u"stakeCard"_qs);
    card->setBackgroundColor(scheme.surfaceContainerHighest);
    card->setPadding(QMargins(16, 16, 16, 16));
    return card;
}

// Lists the stake's details between two dividers. Rows whose value may be missing are left out,
// not shown empty.
QWidget *StakeFormPage::buildStakingInfo(const api::Staking &staking)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *info = new QWidget;
    info->setObjectName(u"stakeInfo"_qs);
    auto *column = new QVBoxLayout(info);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(walletDivider());
    column->addWidget(walletInfoRow(l.stakeOrderNumber(), staking.id, u"stakeOrderNumber"_qs, {}, this));
    column->addWidget(
        walletInfoRow(l.depositAmountLabel(), walletPlainAmount(staking.amount), u"stakeRecordAmount"_qs, {}, this));
    column->addWidget(walletInfoRow(l.depositCurrencyLabel(), staking.currency, u"stakeRecordCurrency"_qs, {}, this));
    column->addWidget(walletInfoRow(l.status(), statusText(staking.status), u"stakeRecordStatus"_qs,
                                    statusColor(staking.status, this), this));
    column->addWidget(walletInfoRow(l.stakeApplyTime(), walletTime(staking.applyTime), u"stakeApplyTime"_qs, {}, this));
    column->addWidget(walletInfoRow(l.stakeStartTime(), walletTime(staking.startTime), u"stakeStartTime"_qs, {}, this));
    if (staking.endTime)
        column->addWidget(walletInfoRow(l.stakeEndTime(), walletTime(staking.endTime), u"stakeEndTime"_qs, {}, this));
    // A reward of zero is treated like a missing one and gets no row.
    if (staking.earnedRewards && staking.earnedRewards->toDouble() > 0)
        column->addWidget(walletInfoRow(l.stakeEarnedRewards(), walletMoney(staking.earnedRewards->toDouble()),
                                        u"stakeEarnedRewards"_qs, scheme.primary, this));
    // The highlighted box appears if at least one of its two values is there, and each row is
    // checked again inside. Unlike the earned rewards, an expected reward of zero is still shown.
    if (staking.nextExpectedSettleTime || staking.expectedReward) {
        auto *box = new QWidget;
        auto *rows = new QVBoxLayout(box);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(2);
        if (staking.nextExpectedSettleTime)
            rows->addWidget(walletInfoRow(l.stakeNextSettleTime(), walletTime(staking.nextExpectedSettleTime),
                                          u"stakeNextSettleTime"_qs, stakeTint(scheme.onSurface, 0.9), this, 100));
        if (staking.expectedReward)
            rows->addWidget(walletInfoRow(l.stakeExpectedReward(), walletMoney(staking.expectedReward->toDouble()),
                                          u"stakeExpectedReward"_qs, scheme.primary, this, 100));
        auto *highlight = new RoundedPanel(stakeTint(scheme.primaryContainer, 0.2), stakeTint(scheme.primary, 0.3), 8);
        highlight->setObjectName(u"stakeHighlightBox"_qs);
        auto *frame = new QVBoxLayout(highlight);
        frame->setContentsMargins(12, 12, 12, 12);
        frame->addWidget(box);
        column->addSpacing(8);
        column->addWidget(highlight);
        column->addSpacing(8);
    }
    column->addWidget(walletDivider());
    return info;
}

// Builds the form for a new stake. The field reports each edit to m_amountText, and stakeAmount()
// reads that member, not the field.
QWidget *StakeFormPage::buildForm()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(makePlainLabel(l.stakeFormTitle(), themeTextStyle(this, TextStyle::titleMedium, 700)));
    column->addWidget(buildNotice(l.stakeFlexibleBullets()));
    auto *prefix = new QWidget;
    auto *prefixRow = new QHBoxLayout(prefix);
    prefixRow->setContentsMargins(0, 0, 0, 0);
    prefixRow->addWidget(new TetherIcon(20), 0, Qt::AlignCenter);
    prefix->setFixedWidth(48);
    // The field's callback holds a guarded pointer, so a change reported after the page is gone
    // does nothing.
    QPointer<StakeFormPage> self(this);
    m_amountField = new AppTextField(AppTextField::Options{
        .label = l.stakeAmount(),
        .hint = l.stakeEnterAmount(),
        .keyboardType = KeyboardType::number,
        .prefixIcon = prefix,
        .onChanged =
            [self](const QString &text) {
                if (self)
                    self->m_amountText = text;
            },
    });
    m_amountField->setObjectName(u"stakeAmountField"_qs);
    // Restores what was typed before a redraw: with 25 entered, a state change builds a new field,
    // and this line puts 25 back into it.
    m_amountField->setText(m_amountText);
    column->addWidget(m_amountField);
    QPushButton *confirm = makeFilledButton(l.stakeCreateButton(), this);
    confirm->setObjectName(u"stakeCreateButton"_qs);
    confirm->setAccessibleName(l.stakeCreateButton());
    confirm->setMinimumHeight(50);
    connect(confirm, &QPushButton::clicked, this, &StakeFormPage::stakeAmount);
    column->addWidget(confirm);
    auto *card = new FrontstageCard(inner);
    card->setObjectName(u"stakeFormCard"_qs);
    card->setBackgroundColor(scheme.surface);
    card->setPadding(QMargins(16, 16, 16, 16));
    return card;
}

} // namespace porlu::features::wallet

#include "moc_stake_page.cpp"
