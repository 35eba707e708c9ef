/*
 * Declares a page of open demands for sellers and the modal dialog it uses to ask for an offer.
 * The page fills the dialog with OfferDialogValues and, once it closes, reads a finished request
 * from it. The public calls start coroutines that take their arguments by value, and the accessors
 * expose what those coroutines have changed.
 */
#pragma once

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/page_load.h"

#include "porlu/api/model/demand_detail_response.h"
#include "porlu/api/model/demand_offer_create_request.h"

#include <QCoroTask>

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace porlu::api {
class SellerDemandPoolApi;
}

namespace porlu::core {
class AppRouter;
class IAuthService;
namespace demand {
class DemandScaffold;
}
} // namespace porlu::core

namespace porlu::features::demand {

// An empty member leaves its field blank when the dialog opens.
struct OfferDialogValues {
    std::optional<QString> candidateTitle;
    std::optional<api::Number> price;
    std::optional<QString> deliveryTime;
    std::optional<QString> warranty;
    std::optional<QString> note;
};

// The offer a seller makes or revises: five fields; an empty candidate name or a price that is no number
// above 0 is refused in the dialog. The request always carries "USDT" and "UNKNOWN" stock and condition.
class OfferRequestDialog : public QDialog
{
    Q_OBJECT

public:
    OfferRequestDialog(const QString &title, const OfferDialogValues &initial, QWidget *parent = nullptr);
    // Hides QDialog::result() and its int code for callers that hold this type. Empty until
    // submit() has accepted the input.
    std::optional<api::DemandOfferCreateRequest> result() const { return m_result; }
    // An index out of range gives a null pointer, since value() falls back to a default.
    QLineEdit *field(int index) const { return m_fields.value(index); }
    QString message() const;
    void submit();

private:
    QList<QLineEdit *> m_fields;
    QWidget *m_message = nullptr;
    std::optional<api::DemandOfferCreateRequest> m_result;
};

// Plain pointers that the page uses but does not delete. A null router is allowed for; api is
// dereferenced without a test, so it has to be set.
struct SellerDemandServices {
    core::AppRouter *router = nullptr;
    api::SellerDemandPoolApi *api = nullptr;
    core::IAuthService *auth = nullptr;
};

// The open requests a seller can answer, each with its detail sheet and the seller's offers on it.
class SellerDemandPoolPage : public QWidget
{
    Q_OBJECT

public:
    // Only page 1 is requested, so this is also the most rows the page asks for.
    static constexpr int kPageSize = 30;

    explicit SellerDemandPoolPage(SellerDemandServices services, QWidget *parent = nullptr);

    core::demand::DemandScaffold *scaffold() const { return m_scaffold; }
    const core::PageLoad &load() const { return m_load; }
    const QList<api::DemandDetailResponse> &items() const { return m_items; }
    std::optional<qint64> submittingId() const { return m_submittingId; }
    OfferRequestDialog *offerDialog() const { return m_dialog; }
    QWidget *detailSheet() const { return m_sheet; }

    void reload();
    void openDetail(const api::DemandDetailResponse &demand);
    void submitOffer(const api::DemandDetailResponse &demand);
    void reviseOffer(const api::DemandDetailResponse &demand, const api::DemandOfferResponse &offer);

private:
    void render();
    QWidget *buildSheet(const api::DemandDetailResponse &demand,
                        const QList<api::DemandMissingRequirementResponse> &requirements);
    QCoro::Task<> loadItems();
    QCoro::Task<> showDetail(api::DemandDetailResponse demand);
    QCoro::Task<std::optional<api::DemandOfferCreateRequest>> askOffer(QString title, OfferDialogValues initial);
    QCoro::Task<> sendOffer(api::DemandDetailResponse demand);
    QCoro::Task<> sendRevision(api::DemandDetailResponse demand, api::DemandOfferResponse offer);
    void closeSheet();

    SellerDemandServices m_services;
    core::demand::DemandScaffold *m_scaffold = nullptr;
    QVBoxLayout *m_list = nullptr;
    QList<api::DemandDetailResponse> m_items;
    std::optional<QString> m_error;
    // The demand whose offer is being sent; empty when none is.
    std::optional<qint64> m_submittingId;
    // Both pointers turn null by themselves when the dialog or the sheet is destroyed.
    QPointer<OfferRequestDialog> m_dialog;
    QPointer<QWidget> m_sheet;
    // Members are destroyed in reverse order, so m_actions and m_load go before the data their
    // coroutines write to.
    core::PageLoad m_load;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::demand
