#pragma once

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/page_load.h"

#include "porlu/api/model/demand_detail_response.h"
#include "porlu/api/model/demand_missing_requirement_create_request.h"

#include <QCoroTask>

#include <QPointer>
#include <QWidget>

#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace porlu::api {
class DemandPoolApi;
}

namespace porlu::core {
class AppRouter;
class BottomSheetOverlay;
class IAuthService;
namespace demand {
class DemandScaffold;
}
} // namespace porlu::core

namespace porlu::features::demand {

class BuyerDemandDetailSheet;

struct DemandPageServices {
    core::AppRouter *router = nullptr; // none: links go nowhere
    api::DemandPoolApi *api = nullptr;
    core::IAuthService *auth = nullptr;
};

// What "/demands" reads of its query: a search keyword that led the buyer here, whether the public pool is
// asked for ("view" is "open") and how that pool presents itself ("role").
struct BuyerDemandRouteQuery {
    std::optional<QString> keyword;
    bool openView = false;
    std::optional<QString> role;
};

// Completes when the signed-in profile has an id; else fails with `message` as a plain exception.
QCoro::Task<> ensureDemandSignIn(core::IAuthService *auth, QString message);

// The buyer's own product requests: the create panel, the list of the buyer's requests and the detail sheet;
// with "view=open" the public wish pool instead.
class BuyerDemandPoolPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPageSize = 30;

    BuyerDemandPoolPage(DemandPageServices services, BuyerDemandRouteQuery query, QWidget *parent = nullptr);

    core::demand::DemandScaffold *scaffold() const { return m_scaffold; }
    const core::PageLoad &load() const { return m_load; }
    const QList<api::DemandDetailResponse> &demands() const { return m_demands; }
    bool isCreating() const { return m_creating; }
    BuyerDemandDetailSheet *detailSheet() const { return m_sheet; }
    QLineEdit *titleField() const { return m_title; }
    QPlainTextEdit *descriptionField() const { return m_description; }
    QLineEdit *budgetField() const { return m_budget; }

    void reload();
    void create();
    void openDetail(const api::DemandDetailResponse &demand);

private:
    QWidget *buildCreatePanel();
    void renderList();
    void toast(const QString &text);
    QCoro::Task<> loadDemands();
    QCoro::Task<> createDemand();
    QCoro::Task<> showDetail(qint64 id);
    QCoro::Task<> cancelInterest(qint64 id);
    QCoro::Task<> selectOffer(qint64 id, qint64 offerId);
    QCoro::Task<std::optional<api::DemandDetailResponse>> addMissingRequirement(
        qint64 id, api::DemandMissingRequirementCreateRequest request);
    void closeSheet();

    DemandPageServices m_services;
    std::optional<QString> m_routeKeyword;
    core::demand::DemandScaffold *m_scaffold = nullptr;
    QLineEdit *m_title = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QLineEdit *m_budget = nullptr;
    QPushButton *m_submit = nullptr;
    QWidget *m_listHost = nullptr;
    QVBoxLayout *m_list = nullptr;
    QList<api::DemandDetailResponse> m_demands;
    std::optional<QString> m_error;
    bool m_creating = false;
    QPointer<BuyerDemandDetailSheet> m_sheet;
    core::PageLoad m_load;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::demand
