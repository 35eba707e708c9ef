/*
 * Declares a page widget that keeps a list of demands, the selected one, an error text and a busy
 * flag, and a second widget that holds such a page. The router, API and auth service come in
 * through one struct of plain pointers. The public actions are ordinary functions, while the
 * private request steps are coroutines that take ids and requests by value. Page load, selection
 * and actions have a tracking member apiece beside that shared state.
 */
#pragma once

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/page_load.h"

#include "porlu/api/model/demand_detail_response.h"
#include "porlu/api/model/demand_offer_review_request.h"
#include "porlu/api/model/demand_status_update_request.h"

#include <QCoroTask>

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace porlu::api {
class AdminDemandPoolApi;
}

namespace porlu::core {
class AppRouter;
class IAuthService;
namespace demand {
class DemandScaffold;
}
} // namespace porlu::core

namespace porlu::features::admin {

// Copying this copies pointers and a flag, not the services: it owns nothing, so the services must
// outlive the pages that use them.
struct AdminDemandPoolServices {
    core::AppRouter *router = nullptr;
    api::AdminDemandPoolApi *api = nullptr;
    core::IAuthService *auth = nullptr;
    bool showBack = false; // the route's page leaves with a back button; the console's tab has none
};

// The administrators' review desk of the demand pool: the requests, one request in full, its status, a
// linked product and the review of each seller offer.
class AdminDemandPoolPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPageSize = 50;
    static constexpr int kWideBody = 900;
    static inline const QString kInternalNote = u"Admin updated from Demand Pool page"_qs;
    static inline const QString kClosedReason = u"Closed by admin"_qs;

    explicit AdminDemandPoolPage(AdminDemandPoolServices services, QWidget *parent = nullptr);

    core::demand::DemandScaffold *scaffold() const { return m_scaffold; }
    const core::PageLoad &load() const { return m_load; }
    const QList<api::DemandDetailResponse> &items() const { return m_items; }
    const std::optional<api::DemandDetailResponse> &selected() const { return m_selected; }
    bool isBusy() const { return m_busy; }
    bool isWide() const { return m_wide; }
    // Null while no link dialog exists: the QPointer behind it clears itself when the dialog is
    // deleted.
    QDialog *linkDialog() const { return m_linkDialog; }

    void reload();
    void select(const api::DemandDetailResponse &demand);
    void clearSelection();
    void updateStatus(api::DemandStatusUpdateRequestStatusEnum status, std::optional<QString> closedReason = {});
    void linkProduct();
    void reviewOffer(const api::DemandOfferResponse &offer, api::DemandOfferReviewRequestStatusEnum status);

private:
    void render();
    QWidget *buildList();
    QWidget *buildDetail(const api::DemandDetailResponse &demand, bool withBack);
    void setBusy(bool busy);
    QCoro::Task<> loadItems();
    QCoro::Task<> fetchSelection(qint64 id);
    QCoro::Task<> refreshAfterChange();
    // The request is taken by value so that the coroutine's frame owns it across suspension; a
    // reference to a caller's temporary could dangle.
    QCoro::Task<> sendStatus(qint64 id, api::DemandStatusUpdateRequest request);
    QCoro::Task<> askAndLink(qint64 id);
    QCoro::Task<> sendLink(qint64 id, QString text);
    QCoro::Task<> sendReview(qint64 id, qint64 offerId, api::DemandOfferReviewRequest request);

    AdminDemandPoolServices m_services;
    core::demand::DemandScaffold *m_scaffold = nullptr;
    QList<api::DemandDetailResponse> m_items;
    std::optional<api::DemandDetailResponse> m_selected;
    std::optional<QString> m_error;
    bool m_busy = false;
    bool m_wide = true;
    // Qt does not clear these plain pointers when a button is deleted, so the list must be emptied
    // or refilled together with the buttons.
    QList<QPushButton *> m_actionButtons;
    QPointer<QDialog> m_linkDialog;
    // Declared last, so these three are destroyed first, while the items, the selection and the
    // flags above still exist.
    core::PageLoad m_load;
    core::CoroutineScope m_selection;
    core::CoroutineScope m_actions;
};

// The page of "/admin/demands": the review desk with a back button.
class AdminDemandPoolRoutePage : public QWidget
{
    Q_OBJECT

public:
    AdminDemandPoolRoutePage(AdminDemandPoolServices services, QWidget *parent = nullptr);
    AdminDemandPoolPage *page() const { return m_page; }

private:
    // Has no default value: the constructor must set it before page() is called.
    AdminDemandPoolPage *m_page;
};

} // namespace porlu::features::admin
