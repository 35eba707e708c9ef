#pragma once

#include "features/admin/framework/admin_list_load.h"

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/cold_wallet.h"
#include "porlu/api/model/create_cold_wallet_param.h"

#include <QCoroTask>

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace porlu::api {
class ColdWalletApi;
} // namespace porlu::api

namespace porlu::features::admin {

class AdminPageState;

// Why an address cannot be a receiving wallet of the protocol (trimmed first), or none when its shape fits:
// TRC20 "T" and 33 base58 characters, ERC20 and BEP20 "0x" and 40 hexadecimal digits. No checksum is checked.
std::optional<QString> coldWalletAddressProblem(const QString &address, api::ColdWalletProtocolEnumEnum protocol);

// The query form's values; kept by the page, the list call sends only the page and its size.
struct ColdWalletQueryForm {
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<QString> status;
    std::optional<QString> protocol;
};

// How a wallet action ended and what the user is told.
struct ColdWalletResult {
    enum class Kind {
        success,
        error,
        info
    };
    Kind kind = Kind::error;
    QString message;
    bool done() const { return kind != Kind::error; }
};

// What a status chosen in the change-status dialog leads to.
enum class ColdWalletStatusStep {
    nothing,     // none chosen, or the current one
    release,     // the one change the server has: an in-use wallet back to available
    unavailable, // any other: no server call
};

// What the cold wallet page knows and does apart from its widgets: the query form, the server page of wallets,
// the statistics over it, the load error, and what create, delete and release do with the server's answers.
class AdminColdWalletState : public QObject
{
    Q_OBJECT

public:
    AdminColdWalletState(const api::ColdWalletApi &api, std::shared_ptr<AdminPageState> pageState,
                         QObject *parent = nullptr);
    ~AdminColdWalletState() override;

    // The page's own status values, in the order the dialogs offer them.
    static const QStringList &statuses();
    static QString statusName(const QString &value);
    // The same in the edit and change-status dialogs' words.
    static QString dialogStatusName(const QString &value);
    static QString statusText(api::ColdWalletStatusEnum status);
    static QString protocolText(api::ColdWalletProtocolEnumEnum protocol);
    static const QList<api::ColdWalletProtocolEnumEnum> &protocols();
    static ColdWalletStatusStep statusStep(const api::ColdWallet &row, const std::optional<QString> &chosen);

    ColdWalletQueryForm &form() { return m_form; }
    const ColdWalletQueryForm &form() const { return m_form; }
    void clearForm() { m_form = ColdWalletQueryForm(); }
    const QList<api::ColdWallet> &rows() const { return m_rows; }
    // Why the last load failed, in words; none after one that succeeded.
    const std::optional<QString> &loadError() const { return m_loadError; }
    AdminListLoad &listLoad() { return m_load; }

    // The card values: the wallet count, the TRX and USDT sums with two decimals and their units, the available.
    // The sums are kept for a minute of the clock.
    QStringList statisticTexts();
    void setStatClock(std::function<QDateTime()> clock) { m_statClock = std::move(clock); }

    // Reads the current page; only the newest load applies its answer. A failure keeps the rows.
    QCoro::Task<> load();
    void reload();

    // Each reloads the list once the server took it (a release also after a refusal in its envelope).
    QCoro::Task<ColdWalletResult> create(QString address, api::CreateColdWalletParamProtocolEnumEnum protocol);
    QCoro::Task<ColdWalletResult> remove(qint64 id);
    QCoro::Task<ColdWalletResult> release(qint64 id);
    // The server cannot edit a wallet nor change its status but by a release: nothing is sent, the list is read
    // again and the notice says so.
    ColdWalletResult unavailableEdit();
    ColdWalletResult unavailableStatusChange();

Q_SIGNALS:
    // A load applied the server's page.
    void rowsLoaded();
    // A load failed; loadError() says why.
    void loadFailed();

private:
    const api::ColdWalletApi &m_api;
    std::shared_ptr<AdminPageState> m_pageState;
    AdminListLoad m_load;
    core::CoroutineScope m_actions;
    QList<api::ColdWallet> m_rows;
    ColdWalletQueryForm m_form;
    std::optional<QString> m_loadError;
    std::function<QDateTime()> m_statClock;
    QDateTime m_statsAt;
    std::optional<QStringList> m_stats;
};

} // namespace porlu::features::admin
