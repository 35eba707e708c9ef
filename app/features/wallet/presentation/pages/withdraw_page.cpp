/*
 * Shows a withdrawal form or the withdrawal already under way, and sends a new one once the user
 * has confirmed it. loadData() fills the members with the balance, the safety summary and the
 * ongoing withdrawal; buildContent() draws from those members, and the form's callbacks write the
 * typed text and the chosen network back into them. A click on the button runs handleWithdraw(),
 * which checks the input, asks, sends and then sorts the result into done, unclear, not sent or
 * refused. After a success or an unclear result the ongoing withdrawal is read again, so the page
 * follows the server and not its own guess.
 */
#include "features/wallet/presentation/pages/withdraw_page.h"

#include "features/wallet/presentation/pages/withdraw/withdraw_address.h"
#include "features/wallet/presentation/utils/wallet_auth_error_handler.h"
#include "features/wallet/presentation/widgets/wallet_safety_reminder.h"

#include "core/async/attempt.h"
#include "core/money/domain/money_request_outcome.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/decimal_amount.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "core/utils/purchase_money_formatter.h"
#include "core/widgets/outcome_unclear_dialog.h"

#include "porlu/api/api/auth_api.h"
#include "porlu/api/api/default_api.h"
#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/endpoint_support.h"
#include "porlu/api/wallet_support.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace porlu::features::wallet {

using namespace core;

namespace {

constexpr qreal kWithdrawFillWidth = std::numeric_limits<qreal>::infinity();

// Each pair is a bar's width and height; the bars stand one under the other in a card with the 16
// pixel padding the real cards have.
QWidget *withdrawSkeletonCard(const QList<std::pair<qreal, qreal>> &bars, const QString &name)
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    for (const auto &[width, height] : bars)
        column->addWidget(new SkeletonLoading(width, height, 8), 0, Qt::AlignLeft);
    auto *card = new FrontstageCard(inner);
    card->setObjectName(name);
    card->setPadding(QMargins(16, 16, 16, 16));
    return card;
}

// An integral amount travels as an integer (100, not 100.0); one past what an integer holds exactly stays a
// number, never cast (a cast out of range has no defined result).
api::Number withdrawWireAmount(double amount)
{
    // 100.0 equals its truncation and goes out as 100; 20.5 truncates to 20, differs and stays
    // 20.5. The bound lies just below 2^53 (9007199254740992), up to which a double holds every
    // integer exactly. Infinity equals its own truncation, so it is the bound that keeps it from
    // the cast.
    if (std::trunc(amount) == amount && std::fabs(amount) < 9e15)
        return api::Number(static_cast<qint64>(amount));
    return api::Number(amount);
}

// The texts come by value because the coroutine's frame must keep them across the await; the api
// is only referenced and has to outlive the request.
QCoro::Task<> sendWithdraw(api::DefaultApi &api, double amount, QString network, QString address)
{
    api::CreateWithdrawParam param;
    param.amount = withdrawWireAmount(amount);
    // "USDT-TRC20" splits into the currency "USDT" and, from everything after the first "-", the
    // protocol "TRC20". An id added to networks() has to keep this shape, with a protocol text the
    // enum knows.
    param.currency = network.section(u'-', 0, 0);
    param.protocolEnum = api::CreateWithdrawParamProtocolEnumEnum::fromWireText(network.section(u'-', 1))
                             .value_or(api::CreateWithdrawParamProtocolEnumEnum());
    param.toAddress = address;
    // Only the status counts: a recorded withdrawal whose answer this client cannot read is still done.
    const api::HttpResponse response = co_await api.createWithdrawWithHttpInfo(std::move(param));
    // An error status leaves as an exception, which attempt() in handleWithdraw() catches and
    // moneyRequestOutcome() then sorts.
    api::endpoint::throwOnError(response);
}

} // namespace

// Other code takes these texts apart: the id is cut at "-" for the request and the confirmation,
// the name at its first space for currencyLabel().
QList<WithdrawNetwork> WithdrawPage::networks()
{
    // Built on each call: the descriptions follow the language.
    const l10n::AppLocalizations &l = l10n::catalogue();
    return QList<WithdrawNetwork>{
        {u"USDT-TRC20"_qs, u"USDT (TRC20)"_qs, l.withdrawToTRC20Address(), u"10.00"_qs, u"1.00"_qs},
        {u"USDT-ERC20"_qs, u"USDT (ERC20)"_qs, l.withdrawToERC20Address(), u"50.00"_qs, u"5.00"_qs},
    };
}

const QStringList &WithdrawPage::quickAmounts()
{
    // Free of any language, so one list serves every call and the returned reference stays valid.
    static const QStringList amounts{u"100"_qs, u"500"_qs, u"1000"_qs, u"5000"_qs, u"10000"_qs};
    return amounts;
}

// The base class is initialized before the members, so it gets its copy of onBack before m_close
// moves the original away.
WithdrawPage::WithdrawPage(api::DefaultApi &api, api::AuthApi &authApi, AppRouter &router, std::function<void()> onBack,
                           QWidget *parent)
    : WalletSubPage(u"withdrawPage"_qs, l10n::catalogue().withdrawPageTitle(), onBack, parent)
    , m_api(api)
    , m_authApi(authApi)
    , m_router(router)
    , m_close(std::move(onBack))
{
    m_load.launch(loadData(), u"WithdrawPage.load"_qs);
}

// The first word of the chosen network's name: "USDT (TRC20)" gives "USDT". An id that is not in
// the list falls back to the same currency.
QString WithdrawPage::currencyLabel() const
{
    for (const WithdrawNetwork &network : networks()) {
        if (network.id == m_selectedNetwork)
            return network.name.section(u' ', 0, 0);
    }
    return u"USDT"_qs;
}

QCoro::Task<> WithdrawPage::loadData()
{
    setLoading(true);
    // A QCoro task starts running when it is created, so both requests are under way before the
    // first await and the page waits for the slower one, not for their sum.
    QCoro::Task<> balance = loadWalletBalance();
    QCoro::Task<> pending = loadPendingWithdraw();
    const auto balanceDone = co_await m_load.guard(attempt(std::move(balance)));
    const auto pendingDone = co_await m_load.guard(attempt(std::move(pending)));
    // The two loaders deal with a failed request themselves; what arrives here was thrown outside
    // their own attempts. One message covers both, the balance's failure coming first.
    const std::exception_ptr failure = balanceDone.failure() ? balanceDone.failure() : pendingDone.failure();
    // A failure that handleWalletAuthError() reports as handled gets no second message here.
    if (failure && !co_await m_load.guard(handleWalletAuthError(failure)))
        ErrorDisplayHelper::showError(this, failure, l10n::catalogue().withdrawLoadDataFailed(QString()));
    setLoading(false);
}

QCoro::Task<> WithdrawPage::loadWalletBalance()
{
    auto user = co_await m_load.guard(attempt(m_authApi.getCurrentUser()));
    // Two questions in one: whether the request succeeded, and below, whether it brought a record.
    // A missing record or balance clears the members, while a failed request leaves the earlier
    // values in place.
    if (user) {
        const std::optional<api::UserInfo> &record = *user;
        // The same balance is kept twice: as a double for the amount card, and as an exact decimal
        // for the comparison in handleWithdraw().
        m_walletBalance = record && record->balance ? std::optional<double>(record->balance->toDouble()) : std::nullopt;
        m_availableBalance = record && record->balance
                                 ? std::optional<DecimalAmount>(DecimalAmount::from(*record->balance))
                                 : std::nullopt;
        m_safetySummary = record ? record->walletSafetySummary : std::nullopt;
        co_return;
    }
    if (!co_await m_load.guard(handleWalletAuthError(user.failure())))
        ErrorDisplayHelper::showError(this, user.failure(), l10n::catalogue().withdrawLoadBalanceFailed(QString()));
}

QCoro::Task<> WithdrawPage::loadPendingWithdraw()
{
    auto ongoing = co_await m_load.guard(attempt(api::wallet::latestOngoingWithdraw(m_api)));
    if (ongoing) {
        // This value alone decides whether buildContent() draws the pending card or the form.
        m_pendingWithdraw = *ongoing;
        co_return;
    }
    // Not worth a message: the form stays as it was.
    if (!co_await m_load.guard(handleWalletAuthError(ongoing.failure())))
        LoggerConfig::getLogger(u"WithdrawPage"_qs)
            .warning(u"Ongoing withdrawal not read"_qs, ongoing.describeForLog());
}

void WithdrawPage::submit()
{
    m_actions.launch(handleWithdraw(), u"WithdrawPage.submit"_qs);
}

// The checks run before the question, so the user never confirms something this page would turn
// down for its address or the known balance. The amount, address and network are copied into
// locals before the first await: what was confirmed is what is sent, whatever the fields hold by
// then.
QCoro::Task<> WithdrawPage::handleWithdraw()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    const QString amount = m_amountText.trimmed();
    const QString address = m_addressText.trimmed();
    if (amount.isEmpty() || address.isEmpty()) {
        AppToast::warning(this, l.withdrawFillCompleteInfo());
        co_return;
    }
    // Money sent to an address of another network, or with a mistyped character, is gone: refuse it here.
    if (checkWithdrawAddress(m_selectedNetwork, address)) {
        // The words come from the field's validator, set in buildContent(), which makes the same
        // check on the trimmed text. The pointer is null when no field exists, as when the page
        // shows the pending card.
        if (m_addressField)
            m_addressField->validate();
        co_return;
    }
    // A withdrawal above the balance the page shows would only be refused after its confirmation: say so first.
    const std::optional<DecimalAmount> asked = DecimalAmount::parse(amount);
    // Compared as decimals, so no rounding of a double tips the result: with 100.00 available,
    // 100.01 stops here and 100 goes on. Without a known balance there is nothing to compare, and
    // the server decides.
    if (asked && m_availableBalance && asked->compare(*m_availableBalance) > 0) {
        AppToast::warning(this, l.withdrawAmountAboveBalance(walletTwoDecimals(m_availableBalance->toDouble()) + u' '
                                                             + currencyLabel()));
        co_return;
    }
    const QString currency = m_selectedNetwork.section(u'-', 0, 0);
    const QString network = m_selectedNetwork;

    auto *title = new QWidget;
    auto *titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->addWidget(new IconLabel(u"warning_amber"_qs, 24, scheme.error));
    titleRow->addWidget(makePlainLabel(l.withdrawCreateButton(), themeTextStyle(this, TextStyle::titleMedium, 700)), 1);
    auto *body = new QWidget;
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(12);
    auto *facts = new QWidget;
    auto *factsColumn = new QVBoxLayout(facts);
    factsColumn->setContentsMargins(0, 0, 0, 0);
    factsColumn->setSpacing(4);
    const TextStyleSpec caption = themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant);
    // Adds a small label with its value below. The captures by reference hold because it is called
    // only before the function's next await.
    const auto addFact = [&](const QString &label, const QString &value, const QString &name, bool bold, bool mono) {
        factsColumn->addWidget(makePlainLabel(label, caption));
        QLabel *text = makePlainLabel(value, themeTextStyle(this, TextStyle::bodyLarge, bold ? 700 : 400));
        text->setObjectName(name);
        if (mono) {
            QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
            font.setPixelSize(14);
            text->setFont(font);
            text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        }
        factsColumn->addWidget(text);
    };
    // The amount as every sum shows, "20.00 USDT"; a text that reads as no amount is shown as typed.
    addFact(l.withdrawAmount(), asked ? PurchaseMoneyFormatter::ownAmount(*asked, currency) : amount + u' ' + currency,
            u"withdrawConfirmAmount"_qs, true, false);
    // The id itself is shown, as "USDT-TRC20", so the protocol the user confirms is the one the
    // request is built from.
    addFact(l.withdrawNetwork(), network, u"withdrawConfirmNetwork"_qs, false, false);
    // Shortened for display only: a 34-character address shows as 10 + 3 + 6 = 19 characters,
    // while the request carries it whole.
    addFact(l.withdrawAddressLabel(), shortWithdrawAddress(address), u"withdrawConfirmAddress"_qs, false, true);
    bodyColumn->addWidget(walletTintedBox(facts, scheme.surfaceContainerHigh, u"withdrawConfirmFacts"_qs));
    auto *warning = new QWidget;
    auto *warningRow = new QHBoxLayout(warning);
    warningRow->setContentsMargins(0, 0, 0, 0);
    warningRow->addWidget(new IconLabel(u"info_outline"_qs, 20, scheme.error), 0, Qt::AlignTop);
    QLabel *message = makePlainLabel(l.withdrawConfirmCreateMessage(),
                                     themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, scheme.error));
    message->setWordWrap(true);
    warningRow->addWidget(message, 1);
    bodyColumn->addWidget(walletTintedBox(warning, scheme.errorContainer, u"withdrawConfirmWarning"_qs));
    const bool yes = co_await m_actions.guard(
        askWalletQuestion(this, u"withdrawConfirmDialog"_qs, title, body,
                          WalletDialogButton{l.cancel(), u"withdrawCancelCreateButton"_qs,
                                             l.withdrawCancelCreateSemantics(), std::nullopt},
                          WalletDialogButton{l.withdrawConfirm(), u"withdrawConfirmButton"_qs,
                                             l.withdrawConfirmCreateSemantics(), scheme.error, true}));
    // Nothing has been sent or changed yet, so the typed text stays for another try.
    if (!yes)
        co_return;
    // An unreadable amount (".") goes no further than here.
    const std::optional<double> value = parseWalletAmount(amount);
    if (!value) {
        ErrorDisplayHelper::showErrorMessage(this, l.withdrawCreateFailedNoReason());
        co_return;
    }
    // From here on each path has to end the loading state: success does it itself, an unclear
    // result leaves it to loadData(), and the other two reach the last line.
    setLoading(true);
    const auto sent = co_await m_actions.guard(attempt(sendWithdraw(m_api, *value, network, address)));
    if (sent) {
        AppToast::success(this, l.withdrawCreateSuccess());
        // Read before the loading state ends, so the page does not offer the form again in
        // between.
        co_await loadPendingWithdraw();
        setLoading(false);
        // The last step, as the callback hands control to whoever opened the page; nothing of the
        // page is used after it.
        if (m_close)
            m_close();
        co_return;
    }
    switch (moneyRequestOutcome(sent.failure())) {
    case MoneyRequestOutcome::unclear: {
        // The withdrawal may have been recorded: the user checks the history, and the page shows the balance and
        // the ongoing withdrawal as the server now has them, never the same request ready to go again.
        QPointer<AppRouter> router(&m_router);
        // The dialog's button may be pressed much later, so it holds a guarded pointer and does
        // nothing once the router is gone.
        showOutcomeUnclearDialog(this, walletOutcomeUnclearTexts(), [router] {
            if (router)
                openRoute(*router, TransactionHistoryRoute(), u"WithdrawPage.historyAfterUnclear"_qs);
        });
        m_load.launch(loadData(), u"WithdrawPage.reloadAfterUnclear"_qs);
        co_return;
    }
    case MoneyRequestOutcome::notSent:
        // Nothing left: there are no server words to follow the colon, and trying again is safe.
        ErrorDisplayHelper::showErrorMessage(this, l.withdrawCreateFailedUnreachable());
        break;
    case MoneyRequestOutcome::refused: {
        // A refusal without words is no bare "Withdraw failed: " either.
        const QString words = sent.describe(QString());
        ErrorDisplayHelper::showErrorMessage(this, words.isEmpty() ? l.withdrawCreateFailedNoReason() : words);
        break;
    }
    }
    // Reached after notSent and refused: the form comes back with its text still in the members.
    setLoading(false);
}

// Follows the order of buildContent(), amount, address, network, reminder and button, so that
// little moves when the content takes its place.
QWidget *WithdrawPage::buildPlaceholder()
{
    auto *skeleton = new QWidget;
    auto *column = new QVBoxLayout(skeleton);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    column->addWidget(
        withdrawSkeletonCard({{140, 18}, {kWithdrawFillWidth, 52}, {260, 32}}, u"withdrawAmountSkeleton"_qs));
    column->addWidget(withdrawSkeletonCard({{140, 18}, {kWithdrawFillWidth, 44}}, u"withdrawAddressSkeleton"_qs));
    column->addWidget(withdrawSkeletonCard({{140, 18}, {300, 72}}, u"withdrawNetworkSkeleton"_qs));
    column->addWidget(new SkeletonLoading(kWithdrawFillWidth, 88, 12));
    column->addWidget(new SkeletonLoading(kWithdrawFillWidth, 48, 8));
    column->addStretch(1);
    skeleton->setMaximumWidth(kMaxContentWidth);
    // The skeleton's width is capped, so an outer widget takes the full width and keeps it in the
    // middle.
    auto *centred = new QWidget;
    centred->setObjectName(u"withdrawPageSkeleton"_qs);
    auto *row = new QHBoxLayout(centred);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(skeleton, 1, Qt::AlignHCenter | Qt::AlignTop);
    return centred;
}

void WithdrawPage::buildContent(QVBoxLayout *column)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    // With a withdrawal under way there is no form and no submit button, so a second one cannot be
    // started from here.
    if (m_pendingWithdraw) {
        column->addWidget(new PendingWithdrawCard(*m_pendingWithdraw));
        return;
    }
    // Typing only stores the text and rebuilds nothing, so the field being typed in is not
    // replaced.
    auto *amount = new AmountInputSection(m_amountText, quickAmounts(), m_walletBalance, currencyLabel(),
                                          [this](const QString &text) { m_amountText = text; });
    auto *amountCard = new FrontstageCard(amount);
    amountCard->setPadding(QMargins(16, 16, 16, 16));
    column->addWidget(amountCard);

    auto *addressInner = new QWidget;
    auto *addressColumn = new QVBoxLayout(addressInner);
    addressColumn->setContentsMargins(0, 0, 0, 0);
    addressColumn->setSpacing(12);
    addressColumn->addWidget(
        makePlainLabel(l.withdrawAddressLabel(), themeTextStyle(this, TextStyle::titleMedium, 700)));
    auto *address = new AppTextField(AppTextField::Options{
        .label = QString(),
        .hint = l.withdrawEnterAddress(),
        .onChanged =
            [this](const QString &text) {
                m_addressText = text;
                // The old error goes at the first change; the new text is not judged again until
                // validate() is called.
                if (m_addressField && m_addressField->errorText())
                    m_addressField->clearError();
            },
        .validator = [this](const QString &text) -> std::optional<QString> {
            // Reads the network at the time of the check, so an address typed before a switch is
            // judged by the network chosen now. A value means a problem, and no value means the
            // address passed.
            const std::optional<WithdrawAddressProblem> problem =
                checkWithdrawAddress(m_selectedNetwork, text.trimmed());
            if (!problem)
                return std::nullopt;
            return withdrawAddressProblemText(m_selectedNetwork, *problem);
        },
    });
    // Set before the text is filled in, so a change reported by setText() meets the new field and
    // not the one it replaces.
    m_addressField = address;
    address->setObjectName(u"withdrawAddressField"_qs);
    address->setText(m_addressText);
    addressColumn->addWidget(address);
    auto *addressCard = new FrontstageCard(addressInner);
    addressCard->setPadding(QMargins(16, 16, 16, 16));
    column->addWidget(addressCard);

    // The whole content is rebuilt, as the currency label and the address rules depend on the
    // network. The typed texts return from the members.
    auto *selector = new NetworkSelector(networks(), m_selectedNetwork, [this](const QString &id) {
        m_selectedNetwork = id;
        rebuild();
    });
    auto *networkCard = new FrontstageCard(selector);
    networkCard->setPadding(QMargins(16, 16, 16, 16));
    column->addWidget(networkCard);

    if (api::wallet::showsSafetyReminder(m_safetySummary)) {
        // The action's argument is ignored: whatever the reminder suggests, it leads to the
        // security settings.
        auto *reminder = new WalletSafetyReminder(m_safetySummary, [this](std::optional<QString>) {
            openRoute(m_router, SecuritySettingsRoute(), u"WithdrawPage.safetyAction"_qs);
        });
        reminder->setObjectName(u"withdrawSafetyReminder"_qs);
        column->addWidget(reminder);
    }

    QPushButton *submitButton = makeFilledButton(l.withdrawCreateButton(), this);
    submitButton->setObjectName(u"withdrawSubmitButton"_qs);
    submitButton->setAccessibleName(l.withdrawCreateRequestSemantics());
    submitButton->setMinimumHeight(48);
    // The button stays enabled with empty fields; handleWithdraw() answers those with a toast.
    connect(submitButton, &QPushButton::clicked, this, &WithdrawPage::submit);
    column->addWidget(submitButton);
}

} // namespace porlu::features::wallet

#include "moc_withdraw_page.cpp"
