/*
 * Drives the deposit page from two pieces of server state, the balance and the pending deposit,
 * and shows the pending card when a deposit exists and the form when none does. loadData fetches
 * both; creating, retrying and cancelling then run as coroutines in m_actions and fetch the
 * pending deposit again after a success, so the page follows the server's answer and not a local
 * guess. The typed amount and the countdown text live in members, not in the widgets, which lets a
 * rebuilt form or card pick them up again. m_isCreating keeps a second creation from starting
 * while one is under way.
 */
#include "features/wallet/presentation/pages/deposit_page.h"

#include "features/wallet/presentation/pages/deposit/deposit_views.h"
#include "features/wallet/presentation/utils/wallet_auth_error_handler.h"
#include "features/wallet/presentation/widgets/tether_icon.h"
#include "features/wallet/presentation/widgets/wallet_page_skeleton.h"

#include "core/async/attempt.h"
#include "core/data/repositories/wallet_repository.h"
#include "core/money/domain/money_request_outcome.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "core/widgets/outcome_unclear_dialog.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace porlu::features::wallet {

using namespace core;

namespace {

// Given to the skeleton bars that should span the card; those are also added without an alignment,
// while the fixed-width bars are pinned left.
constexpr qreal kDepositFillWidth = std::numeric_limits<qreal>::infinity();

Logger &depositLogger()
{
    static Logger &instance = LoggerConfig::getLogger(u"DepositPage"_qs);
    return instance;
}

// An integral amount travels as an integer (500, not 500.0).
api::Number depositWireAmount(double amount)
{
    // Below 9e15, which is under 2^53, a whole double converts to qint64 exactly. 500.0 becomes
    // the integer 500, while 12.5 fails the trunc test and stays a double. Infinity passes the
    // trunc test but not the limit, and NaN never equals itself, so neither reaches the cast.
    if (std::trunc(amount) == amount && std::fabs(amount) < 9e15)
        return api::Number(static_cast<qint64>(amount));
    return api::Number(amount);
}

// For log lines: an absent value prints as null, which keeps it apart from a present but empty
// string.
QString depositOptionalText(const std::optional<QString> &text)
{
    return text ? *text : u"null"_qs;
}

// For log lines: 10 and 50.5 give "[10, 50.5]", and an empty list gives "[]". QString::number
// keeps six significant digits by default, so this text is not fit for display or for sending.
QString depositAmountsText(const QList<double> &amounts)
{
    QStringList parts;
    for (const double amount : amounts)
        parts << QString::number(amount);
    return u"["_qs + parts.join(u", "_qs) + u"]"_qs;
}

// Placeholder in the order of buildForm: heading, amount field, quick-select caption, row of
// chips, network line and button. A change to the form's layout should be repeated here, or the
// page jumps when loading ends.
QWidget *depositFormSkeletonCard()
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new SkeletonLoading(140, 20, 6), 0, Qt::AlignLeft);
    column->addWidget(new SkeletonLoading(kDepositFillWidth, 48, 8));
    column->addWidget(new SkeletonLoading(120, 14, 6), 0, Qt::AlignLeft);
    auto *chips = new QHBoxLayout;
    for (int i = 0; i < 4; ++i)
        chips->addWidget(new SkeletonLoading(64, 32, 16));
    chips->addStretch(1);
    column->addLayout(chips);
    column->addWidget(new SkeletonLoading(160, 16, 6), 0, Qt::AlignLeft);
    column->addWidget(new SkeletonLoading(kDepositFillWidth, 48, 8));
    auto *card = new FrontstageCard(inner);
    card->setPadding(QMargins(16, 16, 16, 16));
    return card;
}

} // namespace

// The list is built once and returned by reference, so callers may keep the reference. buildForm
// makes one chip per entry, in this order.
const QList<int> &DepositPage::quickAmounts()
{
    static const QList<int> amounts{10, 50, 100, 500, 1000};
    return amounts;
}

// Loading starts here without a separate call. A QCoro task runs eagerly up to its first
// suspension, so setLoading(true) in loadData has already run when the constructor returns. The
// launch sits in the body because loadData needs the repository and the other members to be
// initialised.
DepositPage::DepositPage(std::unique_ptr<WalletRepository> repository, KitClock &clock, std::function<void()> onBack,
                         QWidget *parent)
    : WalletSubPage(u"depositPage"_qs, l10n::catalogue().depositPageTitle(), std::move(onBack), parent)
    , m_walletRepository(std::move(repository))
    , m_countdownTimer(new WalletCountdownTimer(
          clock, [this] { updateCountdown(); }, this))
{
    m_load.launch(loadData(), u"DepositPage.load"_qs);
}

DepositPage::~DepositPage()
{
    // The timer's callback captures this and touches m_pendingRecharge and the label, so ticking
    // has to end before those members are destroyed.
    m_countdownTimer->stop();
}

bool DepositPage::isCountdownRunning() const
{
    return m_countdownTimer->isRunning();
}

// Also serves as reload() of the base page. The page is marked as loading for the whole run, and
// createDeposit refuses to start while that holds.
QCoro::Task<> DepositPage::loadData()
{
    setLoading(true);
    // Both tasks are created before either is awaited. As QCoro tasks start at once, the two
    // requests overlap instead of running one after the other.
    QCoro::Task<> balance = loadBalance();
    QCoro::Task<> pending = loadPendingRecharge();
    const auto balanceDone = co_await m_load.guard(attempt(std::move(balance)));
    const auto pendingDone = co_await m_load.guard(attempt(std::move(pending)));
    // Looks at the balance first, then at the pending deposit, and stops at the first failure, so
    // at most one error is shown even if both failed. A request that merely fails does not get
    // this far: loadBalance and loadPendingRecharge deal with it themselves and return normally.
    for (const OutcomeFailure *done :
         {static_cast<const OutcomeFailure *>(&balanceDone), static_cast<const OutcomeFailure *>(&pendingDone)}) {
        if (!done->failure())
            continue;
        // The general error is shown only when the auth handler reports that it did not deal with
        // the failure.
        if (!co_await m_load.guard(handleWalletAuthError(done->failure())))
            ErrorDisplayHelper::showError(this, done->failure(), l10n::catalogue().loadDataFailed());
        break;
    }
    setLoading(false);
}

QCoro::Task<> DepositPage::loadBalance()
{
    // Cleared before the request, so after a failed load the card has no amount rather than an
    // outdated one.
    m_balance.reset();
    auto balance = co_await m_load.guard(attempt(m_walletRepository->getBalance()));
    if (balance) {
        m_balance = *balance;
        co_return;
    }
    if (!co_await m_load.guard(handleWalletAuthError(balance.failure())))
        depositLogger().warning(u"Failed to load balance: "_qs + balance.describeForLog());
}

// Unlike loadBalance, this does not clear the old value first: a failed request leaves the
// previous deposit and its countdown in place. A successful answer replaces it, and startCountdown
// then brings the text and the timer into line, including when no deposit is pending.
QCoro::Task<> DepositPage::loadPendingRecharge()
{
    auto pending = co_await m_load.guard(attempt(m_walletRepository->getPendingRecharge()));
    if (pending) {
        m_pendingRecharge = *pending;
        startCountdown();
        co_return;
    }
    if (!co_await m_load.guard(handleWalletAuthError(pending.failure())))
        depositLogger().warning(u"Failed to load pending recharge: "_qs + pending.describeForLog());
}

// Brings the countdown in line with m_pendingRecharge and must run after each change to it. The
// old timer is stopped first, so a deposit that is gone or has expired leaves nothing ticking.
void DepositPage::startCountdown()
{
    m_countdownTimer->stop();
    if (!m_pendingRecharge) {
        m_countdownText.clear();
        showCountdown();
        return;
    }
    // Computes the text at once, so the label need not wait for the first tick; the check below
    // then relies on that fresh text.
    updateCountdown();
    // The expired state has no flag of its own: it is recognised by comparing with the localised
    // expired text, here and in showCountdown. updateCountdown must therefore store exactly that
    // catalogue string.
    if (!m_countdownText.isEmpty() && m_countdownText != l10n::catalogue().depositExpiredStatus())
        m_countdownTimer->start();
}

// Runs on each timer tick and once from startCountdown. Exactly 0 seconds left still shows as
// remaining time; from -1 on, the timer stops itself and the expired text stays.
void DepositPage::updateCountdown()
{
    if (!m_pendingRecharge)
        return;
    const l10n::AppLocalizations &l = l10n::catalogue();
    const qint64 remaining = walletSecondsUntil(m_pendingRecharge->expireTime);
    if (remaining < 0) {
        m_countdownTimer->stop();
        m_countdownText = l.depositExpiredStatus();
    } else {
        m_countdownText = l.depositRemainingTime(formatWalletHours(remaining));
    }
    showCountdown();
}

void DepositPage::showCountdown()
{
    // The label exists only while the pending card does, and the QPointer turns null when it is
    // deleted. The text stays in m_countdownText, and buildPendingCard calls this method again
    // once it has made a new label.
    if (!m_countdownLabel)
        return;
    const AppColorScheme &scheme = kitScheme(this);
    const bool expired = m_countdownText == l10n::catalogue().depositExpiredStatus();
    m_countdownLabel->setText(m_countdownText);
    setTextColour(m_countdownLabel, expired ? scheme.error : scheme.tertiary);
    m_countdownLabel->setVisible(!m_countdownText.isEmpty());
}

// Stores the text even when no form is on screen; buildForm puts it into the next field. Equal
// text is not written again, which spares the field a needless change.
void DepositPage::setAmountText(const QString &text)
{
    m_amountText = text;
    if (m_amountField && m_amountField->text() != text)
        m_amountField->setText(text);
}

// The checks run from cheap to specific, each with its own message: page busy, nothing typed, then
// text that does not parse or is not above zero. Typing "0" therefore gets the valid-amount
// warning and sends no request.
void DepositPage::createDeposit()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    if (isLoading()) {
        AppToast::info(this, l.depositCreatingInProgress());
        return;
    }
    if (m_amountText.isEmpty()) {
        AppToast::warning(this, l.depositEnterAmount());
        return;
    }
    const std::optional<double> amount = parseWalletAmount(m_amountText);
    if (!amount || *amount <= 0) {
        AppToast::warning(this, l.depositEnterValidAmount());
        return;
    }
    m_actions.launch(depositWithAmount(*amount), u"DepositPage.create"_qs);
}

// Shared by the create button and by retryWithAmount, which skips the checks of createDeposit. The
// result falls into one of four cases: outcome unknown, plain failure, refusal by the server, or
// creation.
QCoro::Task<> DepositPage::depositWithAmount(double amount)
{
    // The flag is set below before the first await, so a second call arriving while the request is
    // out returns here and cannot create a second deposit.
    if (m_isCreating)
        co_return;
    const l10n::AppLocalizations &l = l10n::catalogue();
    setLoading(true);
    m_isCreating = true;
    depositLogger().info(u"Creating recharge with amount: "_qs + QString::number(amount));
    api::CreateRechargeParam param;
    param.amount = depositWireAmount(amount);
    param.currency = u"USDT"_qs;
    param.protocolEnum = api::CreateRechargeParamProtocolEnumEnum::TRC20;
    const auto created = co_await m_actions.guard(attempt(m_walletRepository->createRecharge(std::move(param))));
    // Must be tested before the plain failure: here the server may have created the deposit, and a
    // message that it failed could lead the user to pay or create twice.
    if (!created && moneyRequestUnclear(created.failure())) {
        depositLogger().severe(u"Error creating recharge, its outcome open: "_qs + created.describeForLog());
        co_await reloadAfterUnclearCreate();
    } else if (!created) {
        depositLogger().severe(u"Error creating recharge: "_qs + created.describeForLog());
        ErrorDisplayHelper::showError(this, created.failure(), l.depositCreateFailed(QString()));
    } else {
        const std::optional<api::RechargeResponse> &response = *created;
        depositLogger().info(
            u"Recharge response received - success: "_qs
            + (response && response->success ? (*response->success ? u"true"_qs : u"false"_qs) : u"null"_qs)
            + u", errorCode: "_qs + depositOptionalText(response ? response->errorCode : std::nullopt)
            + u", errorMessage: "_qs + depositOptionalText(response ? response->errorMessage : std::nullopt));
        // Only an explicit false is a refusal. A body without the success flag goes to the branch
        // for a created deposit.
        if (response && response->success == std::optional<bool>(false)) {
            const QString message = response->errorMessage.value_or(l.depositFailed());
            depositLogger().warning(u"Recharge failed with errorCode: "_qs + depositOptionalText(response->errorCode)
                                    + u", errorMessage: "_qs + message);
            QList<double> amounts;
            for (const api::Number &suggested : response->suggestedAmounts)
                amounts << suggested.toDouble();
            if (response->errorCode == std::optional<QString>(u"NO_AVAILABLE_WALLET"_qs)) {
                depositLogger().info(u"Handling NO_AVAILABLE_WALLET error"_qs);
                depositLogger().info(u"Suggested amounts: "_qs + depositAmountsText(amounts));
                // The dialog needs at least one amount to offer; with an empty list the refusal is
                // shown as a toast, like other error codes.
                if (!amounts.isEmpty()) {
                    m_suggestedAmounts = amounts;
                    // Launched on its own and not awaited, so this method can finish and clear
                    // m_isCreating while the dialog is still open. If it were awaited, the retry
                    // started from a tile would find the flag set and return without doing
                    // anything.
                    m_actions.launch(openSuggestedAmounts(message, amounts), u"DepositPage.suggested"_qs);
                } else {
                    depositLogger().warning(u"NO_AVAILABLE_WALLET error but no suggested amounts provided"_qs);
                    AppToast::error(this, message);
                }
            } else {
                AppToast::error(this, message);
            }
        } else {
            depositLogger().info(u"Recharge created successfully"_qs);
            // Fetches the deposit before judging the answer, because the check below uses
            // m_pendingRecharge as evidence when the response has no body.
            co_await loadPendingRecharge();
            if (!response && !m_pendingRecharge) {
                // An answer without a body, and no deposit under way after it: nothing says one was created.
                co_await reloadAfterUnclearCreate();
            } else {
                AppToast::success(this, l.depositCreateSuccess());
                m_amountText.clear();
                m_suggestedAmounts.reset();
            }
        }
    }
    m_isCreating = false;
    setLoading(false);
}

// The dialog call is not awaited, so the reload goes on behind it. As in loadData, both tasks are
// created before the first await and overlap.
QCoro::Task<> DepositPage::reloadAfterUnclearCreate()
{
    // The deposit may have been created: the user checks the history, and the page shows the balance and the
    // pending deposit as the server now has them.
    showOutcomeUnclearDialog(this, walletOutcomeUnclearTexts(), m_openHistory);
    QCoro::Task<> balance = loadBalance();
    QCoro::Task<> pending = loadPendingRecharge();
    co_await m_actions.guard(std::move(balance));
    co_await m_actions.guard(std::move(pending));
}

QCoro::Task<> DepositPage::openSuggestedAmounts(QString message, QList<double> amounts)
{
    // The dialog is awaited without m_actions.guard, so the page may be gone when a tile is chosen
    // or the dialog closes. Both places test this pointer before touching the page.
    QPointer<DepositPage> self(this);
    // Named before the await: g++ 12 may destroy a temporary made inside a co_await twice.
    auto retry = [self](double amount) {
        if (self)
            self->retryWithAmount(amount);
    };
    co_await showSuggestedAmountsDialog(this, std::move(message), std::move(retry), std::move(amounts));
    if (self)
        self->m_suggestedAmounts.reset();
}

// Shows the chosen amount in the form and sends it straight away, without another press of the
// create button. The field and the toast get the formatted text, for example 50.50, while the
// request carries the number 50.5 itself.
void DepositPage::retryWithAmount(double amount)
{
    const QString text = walletTwoDecimals(amount);
    setAmountText(text);
    AppToast::info(this, l10n::catalogue().depositUsingSuggestedAmount(text));
    m_actions.launch(depositWithAmount(amount), u"DepositPage.retry"_qs);
}

// Asks first, then cancels and fetches the pending deposit again, so the card disappears only if
// the server no longer reports one. A failed cancellation leaves m_pendingRecharge as it was.
QCoro::Task<> DepositPage::cancelRecharge()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    if (!m_pendingRecharge) {
        AppToast::warning(this, l.depositCannotCancel());
        co_return;
    }
    const AppColorScheme &scheme = kitScheme(this);
    QLabel *title = makePlainLabel(l.depositConfirmCancel(), themeTextStyle(this, TextStyle::titleMedium, 700));
    QLabel *body = makePlainLabel(l.depositConfirmCancelMessage(), UIText::bodyMedium(this));
    body->setWordWrap(true);
    const bool yes = co_await m_actions.guard(askWalletQuestion(
        this, u"depositCancelDialog"_qs, title, body,
        WalletDialogButton{l.cancel(), u"depositKeepButton"_qs, l.depositKeepSemantics(), std::nullopt},
        WalletDialogButton{l.depositCancelButton(), u"depositConfirmCancelButton"_qs, l.depositConfirmCancelSemantics(),
                           scheme.error}));
    // Checked again because a reload may have cleared m_pendingRecharge while the question was
    // open, and its id is read just below.
    if (!yes || !m_pendingRecharge)
        co_return;
    setLoading(true);
    const auto cancelled = co_await m_actions.guard(attempt(m_walletRepository->cancelRecharge(m_pendingRecharge->id)));
    if (cancelled) {
        co_await loadPendingRecharge();
        AppToast::success(this, l.depositCancelSuccess());
    } else {
        ErrorDisplayHelper::showError(this, cancelled.failure(), l.depositCancelFailed(QString()));
    }
    m_isCreating = false;
    setLoading(false);
}

QWidget *DepositPage::buildPlaceholder()
{
    auto *skeleton = new QWidget;
    skeleton->setObjectName(u"depositPageSkeletonColumn"_qs);
    auto *column = new QVBoxLayout(skeleton);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    auto *balance = new FrontstageCard(new WalletBalanceSkeleton);
    balance->setPadding(QMargins(16, 16, 16, 16));
    column->addWidget(balance);
    column->addWidget(depositFormSkeletonCard());
    column->addStretch(1);
    auto *centred = new QWidget;
    auto *row = new QHBoxLayout(centred);
    row->setContentsMargins(0, 0, 0, 0);
    // The width limit sits on the inner column; the outer widget takes the full area and centres
    // it.
    skeleton->setMaximumWidth(kMaxContentWidth);
    row->addWidget(skeleton, 1, Qt::AlignHCenter | Qt::AlignTop);
    centred->setObjectName(u"depositPageSkeleton"_qs);
    return centred;
}

// Exactly one of the two cards is built, so a single build creates either the countdown label or
// the amount field, never both. The members pointing to the other one are QPointers and turn null
// when its widget is deleted.
void DepositPage::buildContent(QVBoxLayout *column)
{
    column->addWidget(buildBalanceCard());
    if (m_pendingRecharge)
        column->addWidget(buildPendingCard(*m_pendingRecharge));
    else
        column->addWidget(buildForm());
}

QWidget *DepositPage::buildBalanceCard()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(makePlainLabel(
        l.depositCurrentBalance(), themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant)));
    QLabel *amount = makePlainLabel(walletMoney(m_balance), themeTextStyle(this, TextStyle::headlineSmall, 700));
    amount->setObjectName(u"depositBalanceAmount"_qs);
    column->addWidget(amount);
    auto *card = new FrontstageCard(inner);
    card->setObjectName(u"depositBalanceCard"_qs);
    card->setPadding(QMargins(16, 16, 16, 16));
    return card;
}

QWidget *DepositPage::buildPendingCard(const api::Recharge &recharge)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *heading = new QHBoxLayout;
    heading->addWidget(new IconLabel(u"warning_amber"_qs, 22, scheme.tertiary));
    QLabel *title =
        makePlainLabel(l.depositInProgress(), themeTextStyle(this, TextStyle::titleMedium, 700, scheme.tertiary));
    title->setObjectName(u"depositInProgressTitle"_qs);
    heading->addWidget(title, 1);
    column->addLayout(heading);
    column->addWidget(new RechargeInfoWidget(recharge, kNetworkLabel, rechargeStatusText, rechargeStatusColor));
    m_countdownLabel = makePlainLabel(QString(), themeTextStyle(this, TextStyle::titleSmall, 700));
    m_countdownLabel->setObjectName(u"depositCountdown"_qs);
    column->addWidget(m_countdownLabel);
    // The label was made empty; this fills in the text and colour that startCountdown or the last
    // tick left in m_countdownText.
    showCountdown();
    QColor tint = scheme.tertiary;
    // A 12 % wash of the notice's own text colour, applied to a copy so that the scheme stays
    // unchanged.
    tint.setAlphaF(0.12);
    QLabel *notice = makePlainLabel(l.depositCompleteCurrentFirst(),
                                    themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, scheme.tertiary));
    notice->setWordWrap(true);
    column->addWidget(walletTintedBox(notice, tint, u"depositCompleteFirstNotice"_qs));
    // Other statuses still get the card, but without a way to cancel.
    if (recharge.status == api::RechargeStatusEnum::PENDING) {
        QPushButton *cancel = makeOutlinedButton(l.depositCancelButton(), this);
        cancel->setObjectName(u"depositCancelButton"_qs);
        cancel->setAccessibleName(l.depositCancelCurrentSemantics());
        cancel->setMinimumHeight(44);
        connect(cancel, &QPushButton::clicked, this,
                [this] { m_actions.launch(cancelRecharge(), u"DepositPage.cancel"_qs); });
        column->addWidget(cancel);
    }
    auto *card = new FrontstageCard(inner);
    card->setObjectName(u"depositPendingCard"_qs);
    card->setPadding(QMargins(16, 16, 16, 16));
    return card;
}

QWidget *DepositPage::buildForm()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(makePlainLabel(l.depositCreateButton(), themeTextStyle(this, TextStyle::titleMedium, 700)));
    auto *prefix = new QWidget;
    auto *prefixRow = new QHBoxLayout(prefix);
    prefixRow->setContentsMargins(0, 0, 0, 0);
    prefixRow->addWidget(new TetherIcon(20), 0, Qt::AlignCenter);
    prefix->setFixedWidth(40);
    // The field's callback holds this guarded pointer instead of a bare this, so a change reported
    // after the page is gone is ignored.
    QPointer<DepositPage> self(this);
    m_amountField = new AppTextField(AppTextField::Options{
        .label = l.depositAmount(),
        .hint = l.depositEnterAmount(),
        .keyboardType = KeyboardType::number,
        .prefixIcon = prefix,
        .onChanged =
            [self](const QString &text) {
                if (self)
                    self->m_amountText = text;
            },
    });
    m_amountField->setObjectName(u"depositAmountField"_qs);
    // Restores what was typed before the form was rebuilt, for example after a failed creation.
    // After a successful one m_amountText is empty, and so is the field.
    m_amountField->setText(m_amountText);
    column->addWidget(m_amountField);
    column->addWidget(
        makePlainLabel(l.depositQuickSelectAmount(),
                       themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, scheme.onSurfaceVariant)));
    auto *chips = new QWidget;
    auto *flow = new FlowLayout(chips, 8, 8, false);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const int amount : quickAmounts()) {
        QPushButton *chip = makeOutlinedButton(walletMoney(amount), this);
        chip->setObjectName(u"depositQuickAmount_%1"_qs.arg(amount));
        chip->setAccessibleName(l.depositQuickAmountSemantics(amount));
        // A chip only fills the field and sends nothing: the chip for 100 writes 100.00, which
        // then goes through the checks of createDeposit like typed text. The amount is captured by
        // value because the loop variable ends with each pass.
        connect(chip, &QPushButton::clicked, this, [this, amount] { setAmountText(walletTwoDecimals(amount)); });
        flow->addWidget(chip);
    }
    column->addWidget(chips);
    auto *network = new QHBoxLayout;
    network->addWidget(new IconLabel(u"bolt"_qs, 20, scheme.primary));
    QLabel *networkText = makePlainLabel(kNetworkLabel, themeTextStyle(this, TextStyle::bodyMedium, 600));
    networkText->setObjectName(u"depositNetworkLabel"_qs);
    network->addWidget(networkText, 1);
    column->addLayout(network);
    QPushButton *create = makeFilledButton(l.depositCreateButton(), this);
    create->setObjectName(u"depositCreateButton"_qs);
    create->setAccessibleName(l.depositCreateRequestSemantics());
    create->setMinimumHeight(48);
    connect(create, &QPushButton::clicked, this, &DepositPage::createDeposit);
    column->addWidget(create);
    auto *card = new FrontstageCard(inner);
    card->setObjectName(u"depositFormCard"_qs);
    card->setPadding(QMargins(16, 16, 16, 16));
    return card;
}

} // namespace porlu::features::wallet

#include "moc_deposit_page.cpp"
