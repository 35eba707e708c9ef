/*
 * Loads one page of staking orders, keeps the rows with their statistics and turns a failed load
 * into a text for the user. load() builds the query from the form and the page state, retries
 * after growing waits, and ends with rowsLoaded, with loadFailed, or silently when a wait is cut
 * short. Listeners read the results back through the object, so everything is stored before a
 * signal goes out.
 */
#include "features/admin/finance/stake_management_state.h"

#include "features/admin/finance/money_flow_display.h"
#include "features/admin/framework/admin_number_text.h"
#include "features/admin/framework/admin_page_state.h"

#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/async/failure_words.h"
#include "core/ui_kit/kit_clock.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api/staking_api.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/errors.h"

#include "app_localizations.h"
#include "localizations_scope.h"

namespace porlu::features::admin {

namespace {

// Waits `ms` on the clock; false when the timer went with its owner first.
QCoro::Task<bool> stakeRetryWait(core::KitClock *clock, int ms, QObject *owner)
{
    // The owner is the timer's parent, so destroying the owner destroys the timer and ends the
    // wait through the second connection.
    core::KitTimer *timer = clock->createTimer(owner);
    core::Completer<bool> due;
    QObject::connect(timer, &core::KitTimer::timeout, timer, [due, timer]() mutable {
        due.complete(true);
        // Deleted later, not at once, because the timer is still emitting this signal. Its
        // destruction calls complete(false) as well, but true has been set before.
        timer->deleteLater();
    });
    QObject::connect(timer, &QObject::destroyed, [due]() mutable { due.complete(false); });
    timer->start(ms);
    const bool waited = co_await due.value();
    co_return waited;
}

} // namespace

// Sorts a failure into the kinds the user is told apart. Without an inner exception, code 503
// gives server and 404 gives api; a null pointer gives other.
StakeLoadFailure stakeLoadFailureOf(const std::exception_ptr &failure)
{
    if (!failure)
        return StakeLoadFailure::other;
    try {
        std::rethrow_exception(failure);
    } catch (const api::FormatException &) {
        return StakeLoadFailure::format;
    } catch (const api::NullCheckError &) {
        // A record the answer lacks a required member of.
        return StakeLoadFailure::format;
    } catch (const api::TypeError &) {
        // An answer of another shape than the record.
        return StakeLoadFailure::format;
    } catch (const api::ApiException &error) {
        // An answer that could not be decoded carries what the decoder met; a connection failure carries the
        // transport's own.
        if (error.hasInner()) {
            // The inner exception's type is only known by throwing it again. It takes precedence
            // over the code: a transport failure is api even with a code of 500 or more.
            try {
                std::rethrow_exception(error.innerException());
            } catch (const api::TransportException &) {
                return StakeLoadFailure::api;
            } catch (...) {
                return StakeLoadFailure::format;
            }
        }
        return error.code() >= 500 ? StakeLoadFailure::server : StakeLoadFailure::api;
    } catch (...) {
        return StakeLoadFailure::other;
    }
}

// Three kinds have a fixed explanation; only `other` leaves the switch and includes a description
// of the failure itself.
QString stakeLoadFailureText(const std::exception_ptr &failure)
{
    const auto &l = l10n::catalogue();
    switch (stakeLoadFailureOf(failure)) {
    case StakeLoadFailure::format: return l.adminStakeLoadFailed() + u": "_qs + l.adminStakeLoadFormatError();
    case StakeLoadFailure::server: return l.adminStakeLoadFailed() + u": "_qs + l.adminStakeLoadServerError();
    case StakeLoadFailure::api: return l.adminStakeLoadFailed() + u": "_qs + l.adminStakeLoadApiError();
    case StakeLoadFailure::other: break;
    }
    return l.adminStakeLoadFailedWithError(core::describeFailure(failure, l.pleaseTryAgainLater()));
}

// The pointer is copied into m_pageState and then moved into m_load. Members are initialized in
// declaration order, so m_pageState has to be declared before m_load.
StakeManagementState::StakeManagementState(const api::StakingApi &api, core::KitClock &clock,
                                           std::shared_ptr<AdminPageState> pageState, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_clock(clock)
    , m_pageState(pageState)
    , m_log(core::LoggerConfig::getLogger(u"StakeManagementPage"_qs))
    , m_load(nullptr, std::move(pageState), QString())
{}

StakeManagementState::~StakeManagementState() = default;

// The user ID is trimmed and read as a number, while the staking ID goes out exactly as typed and
// is left out when empty.
api::StakingSearchParam StakeManagementState::searchParam() const
{
    api::StakingSearchParam param;
    param.page = m_pageState->currentPage();
    param.size = m_pageState->pageSize();
    // The picked time is converted, not relabelled: 08:00 at UTC+8 is sent as 00:00 UTC.
    if (m_form.startDate)
        param.startDate = api::WireDateTime::fromQDateTime(m_form.startDate->toUTC());
    if (m_form.endDate)
        param.endDate = api::WireDateTime::fromQDateTime(m_form.endDate->toUTC());
    param.userId = readAdminInteger(m_form.userId.trimmed());
    if (!m_form.stakingId.isEmpty())
        param.stakingId = m_form.stakingId;
    if (m_form.status)
        param.status = api::StakingSearchParamStatusEnum::fromWireText(*m_form.status);
    param.currency = m_form.currency;
    return param;
}

QStringList StakeManagementState::statisticTexts()
{
    static const QStringList kinds{u"totalAmount"_qs, u"pendingCount"_qs, u"activeCount"_qs, u"completedCount"_qs,
                                   u"cancelledCount"_qs};
    // Counts again only when the cache has expired or was cleared; the figures cover the loaded
    // page, not all orders.
    if (!m_stats.isFresh()) {
        qint64 total = 0;
        qint64 active = 0;
        qint64 completed = 0;
        for (const api::Staking &row : std::as_const(m_rows)) {
            total += moneyFlowWholeUnits(row.amount);
            // The comparison adds 1 for a match and 0 otherwise.
            active += row.status == api::StakingStatusEnum::STAKING;
            completed += row.status == api::StakingStatusEnum::COMPLETED;
        }
        // The server knows no pending or cancelled stake.
        m_stats.store({{kinds[0], total}, {kinds[1], 0}, {kinds[2], active}, {kinds[3], completed}, {kinds[4], 0}});
    }
    QStringList texts;
    for (const QString &kind : kinds)
        texts.append(QString::number(m_stats.count(kind).value_or(0)));
    return texts;
}

QCoro::Task<> StakeManagementState::load()
{
    const AdminListLoad::Ticket ticket = m_load.begin();
    // Built once before the loop, so every attempt sends the same query even if the form changes
    // during a wait.
    const api::StakingSearchParam param = searchParam();
    std::exception_ptr failure;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        auto reply = co_await m_load.awaitQuietly(m_api.searchStakings(param));
        if (reply) {
            // A successful reply without a body counts as an empty page.
            m_rows = *reply ? (*reply)->content : QList<api::Staking>();
            // Cleared before the signal; otherwise the cards would show the previous page's
            // figures until the cache expired.
            m_stats.clear();
            m_loadError.reset();
            const qint64 total = *reply && (*reply)->totalElements ? *(*reply)->totalElements : m_rows.size();
            // Without a server total the number of rows is used. The clamp keeps the value within
            // int: -1 becomes 0 and 5000000000 becomes 2147483647.
            m_pageState->updatePagination(std::nullopt, std::nullopt, int(std::clamp<qint64>(total, 0, INT_MAX)));
            Q_EMIT rowsLoaded();
            co_return;
        }
        failure = reply.failure();
        m_log.warning(LogText(u"API call attempt %1 failed: %2"_qs.arg(attempt)).arg(reply.describeForLog()));
        if (attempt == kAttempts)
            break;
        // Waits of the clock: a page closed meanwhile takes the state and its timer along and tries no more.
        auto waited = co_await m_load.awaitQuietly(stakeRetryWait(&m_clock, attempt * 1000, this));
        // Leaves without a signal, so neither the rows nor the error text change.
        if (!waited || !*waited)
            co_return;
    }
    const LogText described = api::describeFailureForLog(failure); // not shown: logged below
    m_log.warning(u"Failed to load staking orders: "_qs + described);
    // Set before loadFailed, whose listener dereferences it. The rows of the last successful load
    // stay in place.
    m_loadError = stakeLoadFailureText(failure);
    Q_EMIT loadFailed();
    m_log.warning(u"Detailed error: "_qs + described);
    m_log.warning(u"Error stack: "_qs + described);
}

} // namespace porlu::features::admin

#include "moc_stake_management_state.cpp"
