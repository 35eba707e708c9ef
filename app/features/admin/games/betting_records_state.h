#pragma once

#include "features/admin/framework/admin_list_load.h"

#include "porlu/api/model/bet_response.h"

#include <QCoroTask>

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QWidget;

namespace porlu::api {
class BettingApi;
} // namespace porlu::api

namespace porlu::features::admin {

class AdminPageState;

// The query form's values; absent until chosen and after Clear.
struct BetQueryForm {
    std::optional<qint64> marketId;
    std::optional<QString> status;
};

// What the betting records page knows and does apart from its widgets: the query form, the server page of bets
// (those of one market when a market id is given, else the administrator's own, by status) and the load error.
class BettingRecordsState : public QObject
{
    Q_OBJECT

public:
    // A load's failure shows as a toast on `failureTarget` while it is visible (none: no toast).
    BettingRecordsState(const api::BettingApi &api, std::shared_ptr<AdminPageState> pageState,
                        QWidget *failureTarget = nullptr, QObject *parent = nullptr);
    ~BettingRecordsState() override;

    // A market id as typed: digits only, else none.
    static std::optional<qint64> marketIdOf(const QString &typed);

    BetQueryForm &form() { return m_form; }
    const BetQueryForm &form() const { return m_form; }
    void clearForm() { m_form = BetQueryForm(); }
    const QList<api::BetResponse> &rows() const { return m_rows; }
    // Why the last load failed, in words; none after a load that succeeded.
    const std::optional<QString> &loadError() const { return m_loadError; }
    AdminListLoad &listLoad() { return m_load; }

    // Asks for the current page with the form's values. Only the newest load applies its answer: the rows and
    // total replace those shown; a failure keeps the rows and sets the load error.
    QCoro::Task<> load();
    // Goes to the first page and loads it, unawaited.
    void search();

Q_SIGNALS:
    // A load applied the server's page: the rows and the total are new.
    void rowsLoaded();
    // A load failed; loadError() says why.
    void loadFailed();

private:
    const api::BettingApi &m_api;
    std::shared_ptr<AdminPageState> m_pageState;
    AdminListLoad m_load;
    QList<api::BetResponse> m_rows;
    BetQueryForm m_form;
    std::optional<QString> m_loadError;
};

} // namespace porlu::features::admin
