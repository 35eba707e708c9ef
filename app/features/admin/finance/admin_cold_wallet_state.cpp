#include "features/admin/finance/admin_cold_wallet_state.h"

#include "features/admin/framework/admin_page_state.h"

#include "core/async/attempt.h"
#include "core/utils/decimal_amount.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/purchase_money_formatter.h"

#include "porlu/api/api/cold_wallet_api.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QPointer>
#include <QRegularExpression>

namespace porlu::features::admin {

using api::ColdWallet;
using api::ColdWalletProtocolEnumEnum;
using api::ColdWalletStatusEnum;
using Kind = ColdWalletResult::Kind;

namespace {

// An envelope that says it failed is a failure, whatever else came back.
std::optional<QString> coldWalletEnvelopeFailure(const std::optional<bool> &success,
                                                 const std::optional<QString> &message)
{
    if (success.value_or(true))
        return std::nullopt;
    return message.value_or(core::ErrorDisplayHelper::defaultMessage());
}

} // namespace

std::optional<QString> coldWalletAddressProblem(const QString &address, ColdWalletProtocolEnumEnum protocol)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return l10n::catalogue().adminColdWalletAddressRequired();
    static const QRegularExpression tron(u"^T[1-9A-HJ-NP-Za-km-z]{33}$"_qs);
    static const QRegularExpression evm(u"^0x[0-9A-Fa-f]{40}$"_qs);
    bool fits = false;
    switch (protocol.value()) {
    case ColdWalletProtocolEnumEnum::TRC20: fits = tron.match(trimmed).hasMatch(); break;
    case ColdWalletProtocolEnumEnum::ERC20:
    case ColdWalletProtocolEnumEnum::BEP20: fits = evm.match(trimmed).hasMatch(); break;
    default: fits = false;
    }
    if (fits)
        return std::nullopt;
    return u"錢包地址格式與所選協議不符"_qs;
}

AdminColdWalletState::AdminColdWalletState(const api::ColdWalletApi &api, std::shared_ptr<AdminPageState> pageState,
                                           QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_pageState(pageState)
    , m_load(nullptr, std::move(pageState), QString())
{}

AdminColdWalletState::~AdminColdWalletState() = default;

const QStringList &AdminColdWalletState::statuses()
{
    static const QStringList statuses{u"AVAILABLE"_qs, u"IN_USE"_qs, u"MAINTENANCE"_qs, u"SUSPENDED"_qs};
    return statuses;
}

QString AdminColdWalletState::statusName(const QString &value)
{
    const auto &l = l10n::catalogue();
    if (value == u"AVAILABLE")
        return l.adminColdWalletAvailable();
    if (value == u"IN_USE")
        return l.adminColdWalletInUse();
    if (value == u"MAINTENANCE")
        return l.adminColdWalletMaintenance();
    if (value == u"SUSPENDED")
        return l.adminColdWalletSuspended();
    return l.unknown();
}

QString AdminColdWalletState::dialogStatusName(const QString &value)
{
    const auto &l = l10n::catalogue();
    if (value == u"IN_USE")
        return l.txtfa48e89389();
    if (value == u"MAINTENANCE")
        return l.coldWalletMaintenance();
    if (value == u"SUSPENDED")
        return l.txt2c35e9a3a4();
    return statusName(value);
}

QString AdminColdWalletState::statusText(ColdWalletStatusEnum status)
{
    // The server's FROZEN is none of the page's values.
    if (status == ColdWalletStatusEnum::FROZEN)
        return l10n::catalogue().unknown();
    return statusName(status.wireText());
}

QString AdminColdWalletState::protocolText(ColdWalletProtocolEnumEnum protocol)
{
    switch (protocol.value()) {
    case ColdWalletProtocolEnumEnum::TRC20: return u"TRON (TRC20)"_qs;
    case ColdWalletProtocolEnumEnum::ERC20: return u"Ethereum (ERC20)"_qs;
    case ColdWalletProtocolEnumEnum::BEP20: return u"BSC (BEP20)"_qs;
    default: return protocol.wireText();
    }
}

const QList<ColdWalletProtocolEnumEnum> &AdminColdWalletState::protocols()
{
    static const QList<ColdWalletProtocolEnumEnum> protocols{
        ColdWalletProtocolEnumEnum::TRC20, ColdWalletProtocolEnumEnum::ERC20, ColdWalletProtocolEnumEnum::BEP20};
    return protocols;
}

ColdWalletStatusStep AdminColdWalletState::statusStep(const ColdWallet &row, const std::optional<QString> &chosen)
{
    if (!chosen || *chosen == row.status.wireText())
        return ColdWalletStatusStep::nothing;
    if (*chosen == u"AVAILABLE" && row.status == ColdWalletStatusEnum::IN_USE)
        return ColdWalletStatusStep::release;
    return ColdWalletStatusStep::unavailable;
}

QStringList AdminColdWalletState::statisticTexts()
{
    const QDateTime now = m_statClock ? m_statClock() : QDateTime::currentDateTimeUtc();
    if (!m_stats || !m_statsAt.isValid() || m_statsAt.msecsTo(now) >= 60'000) {
        core::DecimalAmount trx;
        core::DecimalAmount usdt;
        int available = 0;
        for (const ColdWallet &row : std::as_const(m_rows)) {
            trx += core::DecimalAmount::from(row.trxBalance);
            usdt += core::DecimalAmount::from(row.usdtBalance);
            available += row.status == ColdWalletStatusEnum::AVAILABLE;
        }
        // The sums of the rows shown, written as the rows are.
        m_stats = QStringList{core::PurchaseMoneyFormatter::ownAmount(trx, u"TRX"_qs),
                              core::PurchaseMoneyFormatter::ownAmount(usdt, u"USDT"_qs), QString::number(available)};
        m_statsAt = now;
    }
    return {QString::number(m_rows.size()), m_stats->at(0), m_stats->at(1), m_stats->at(2)};
}

QCoro::Task<> AdminColdWalletState::load()
{
    const AdminListLoad::Ticket ticket = m_load.begin();
    const qint64 page = m_pageState->currentPage();
    const qint64 size = m_pageState->pageSize();
    auto reply = co_await m_load.awaitQuietly(m_api.getColdWallets(page, size));
    if (!reply) {
        m_loadError =
            l10n::catalogue().adminColdWalletLoadFailed(reply.describe(l10n::catalogue().pleaseTryAgainLater()));
        Q_EMIT loadFailed();
        co_return;
    }
    m_loadError.reset();
    const bool hasData = *reply && (*reply)->data;
    m_rows = hasData ? (*reply)->data->content : QList<ColdWallet>();
    m_stats.reset();
    if (hasData) {
        const qint64 total = (*reply)->data->totalElements.value_or(0);
        m_pageState->updatePagination(std::nullopt, std::nullopt, int(std::clamp<qint64>(total, 0, INT_MAX)));
    }
    Q_EMIT rowsLoaded();
}

void AdminColdWalletState::reload()
{
    m_load.launch(load(), u"AdminColdWalletPage.reload"_qs);
}

QCoro::Task<ColdWalletResult> AdminColdWalletState::create(QString address,
                                                           api::CreateColdWalletParamProtocolEnumEnum protocol)
{
    const auto &l = l10n::catalogue();
    api::CreateColdWalletParam param;
    param.address = address.trimmed();
    param.protocolEnum = protocol;
    // Not guarded: the form awaiting it checks that its page is still there.
    QPointer<AdminColdWalletState> self(this);
    auto outcome = co_await core::attempt(m_api.createColdWallet(std::move(param)));
    if (!self)
        co_return ColdWalletResult{};
    if (!outcome) {
        co_return ColdWalletResult{.message = l.adminColdWalletSubmitFailed(l.adminColdWalletCreateAction(),
                                                                            outcome.describe(l.pleaseTryAgainLater()))};
    }
    if (!*outcome)
        co_return ColdWalletResult{.message = l.adminColdWalletCreateFailed()};
    if (const auto failure = coldWalletEnvelopeFailure((*outcome)->success, (*outcome)->message))
        co_return ColdWalletResult{.message = l.adminColdWalletSubmitFailed(l.adminColdWalletCreateAction(), *failure)};
    reload();
    co_return ColdWalletResult{.kind = Kind::success, .message = l.adminColdWalletCreateSuccess()};
}

QCoro::Task<ColdWalletResult> AdminColdWalletState::remove(qint64 id)
{
    const auto &l = l10n::catalogue();
    auto outcome = co_await m_actions.guard(core::attempt(m_api.deleteColdWallet(QString::number(id))));
    if (!outcome)
        co_return ColdWalletResult{.message = l.adminColdWalletDeleteFailed(outcome.describe(l.pleaseTryAgainLater()))};
    if (*outcome) {
        if (const auto failure = coldWalletEnvelopeFailure((*outcome)->success, (*outcome)->message))
            co_return ColdWalletResult{.message = l.adminColdWalletDeleteFailed(*failure)};
    }
    reload();
    co_return ColdWalletResult{.kind = Kind::success, .message = l.adminColdWalletDeleted()};
}

QCoro::Task<ColdWalletResult> AdminColdWalletState::release(qint64 id)
{
    const auto &l = l10n::catalogue();
    auto outcome = co_await m_actions.guard(core::attempt(m_api.releaseColdWallet(QString::number(id))));
    if (!outcome) {
        co_return ColdWalletResult{
            .message = l.adminColdWalletReleaseFailedWithError(outcome.describe(l.pleaseTryAgainLater()))};
    }
    ColdWalletResult result;
    if (!*outcome)
        result.message = l.adminColdWalletReleaseFailed();
    else if (const auto failure = coldWalletEnvelopeFailure((*outcome)->success, (*outcome)->message))
        result.message = l.adminColdWalletReleaseFailedWithError(*failure);
    else
        result = {.kind = Kind::success, .message = l.adminColdWalletReleased()};
    reload();
    co_return result;
}

ColdWalletResult AdminColdWalletState::unavailableEdit()
{
    reload();
    return {.kind = Kind::info, .message = l10n::catalogue().adminColdWalletEditUnavailable()};
}

ColdWalletResult AdminColdWalletState::unavailableStatusChange()
{
    reload();
    return {.kind = Kind::info, .message = l10n::catalogue().adminColdWalletStatusChangeUnavailable()};
}

} // namespace porlu::features::admin

#include "moc_admin_cold_wallet_state.cpp"
