#pragma once

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/demand_detail_response.h"
#include "porlu/api/model/demand_missing_requirement_create_request.h"

#include <QCoroTask>

#include <QMetaType>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

Q_DECLARE_METATYPE(porlu::api::DemandMissingRequirementCreateRequest)

namespace porlu::features::demand {

using MissingType = api::DemandMissingRequirementCreateRequestMissingRequirementTypeEnum;
using MissingSeverity = api::DemandMissingRequirementCreateRequestSeverityEnum;

// Where a request stands, from 0 (submitted) to 4 (purchasable). Reads `status`, and `buyerFacingStatus` only
// when the demand has no status: the steps compare demand-status values.
int buyerProgressIndex(const api::DemandDetailResponse &demand);
QString buyerNextUpdateLabel(const api::DemandDetailResponse &demand);

struct TimelineEvent {
    QString title;
    QString description;
    std::optional<api::WireDateTime> time;
    QString icon;
};
// The request's events in the order they are built, never sorted.
QList<TimelineEvent> timelineEvents(const api::DemandDetailResponse &demand);

// The comparison picks over the offers, as indexes into the list.
std::optional<qsizetype> cheapestOffer(const QList<api::DemandOfferResponse> &offers);
std::optional<qsizetype> fastestOffer(const QList<api::DemandOfferResponse> &offers);
std::optional<qsizetype> recommendedOffer(const QList<api::DemandOfferResponse> &offers);

struct MissingRequirementOption {
    MissingType type;
    MissingSeverity defaultSeverity;
};
// The eleven reasons a buyer can give, in the order offered.
const QList<MissingRequirementOption> &missingRequirementOptions();

// What the buyer reports as missing for one offer or for all of them.
class MissingRequirementSheet : public QWidget
{
    Q_OBJECT

public:
    MissingRequirementSheet(std::optional<api::DemandOfferResponse> offer, bool allOffers, QWidget *parent = nullptr);

    void chooseOption(MissingType type);
    void setSeverity(MissingSeverity severity);
    std::optional<MissingType> selectedType() const { return m_type; }
    MissingSeverity severity() const { return m_severity; }
    api::DemandMissingRequirementCreateRequest request() const;

Q_SIGNALS:
    void submitted(const porlu::api::DemandMissingRequirementCreateRequest &request);

private:
    void refresh();

    std::optional<api::DemandOfferResponse> m_offer;
    bool m_allOffers;
    std::optional<MissingType> m_type;
    MissingSeverity m_severity = MissingSeverity::MEDIUM;
    QList<QPushButton *> m_optionButtons;
    QList<QPushButton *> m_severityButtons;
    QWidget *m_details = nullptr;
    QPlainTextEdit *m_note = nullptr;
    QWidget *m_noteLabel = nullptr;
    QPushButton *m_submit = nullptr;
};

// What the page does for the detail sheet. Select and cancel run on the page (which closes the sheet on
// success); adding a requirement completes with the reloaded demand.
struct BuyerDemandSheetActions {
    std::function<void()> cancel;
    std::function<void(qint64 offerId)> select;
    std::function<QCoro::Task<std::optional<api::DemandDetailResponse>>(api::DemandMissingRequirementCreateRequest)>
        addMissingRequirement;
    std::function<void(QString path)> openPath;
    std::function<void(QString text)> toast;
};

// The buyer's view of one request: progress, the purchasable result, the offers with their comparison, what
// was reported missing and the timeline.
class BuyerDemandDetailSheet : public QWidget
{
    Q_OBJECT

public:
    BuyerDemandDetailSheet(api::DemandDetailResponse demand, BuyerDemandSheetActions actions,
                           QWidget *parent = nullptr);

    const api::DemandDetailResponse &demand() const { return m_demand; }
    bool isBusy() const { return m_busy; }
    // Starts the missing-requirement flow for all offers (no offer) or one offer.
    void reportMissing(bool allOffers, std::optional<api::DemandOfferResponse> offer);
    // The sheet that asks for the missing requirement, while it is shown.
    MissingRequirementSheet *missingSheet() const { return m_missingSheet; }

private:
    void rebuild();
    QCoro::Task<> addMissingRequirement(bool allOffers, std::optional<api::DemandOfferResponse> offer);
    void setBusy(bool busy);

    api::DemandDetailResponse m_demand;
    BuyerDemandSheetActions m_actions;
    bool m_busy = false;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
    QList<QPushButton *> m_mismatchButtons;
    QPointer<MissingRequirementSheet> m_missingSheet;
    core::CoroutineScope m_scope;
};

} // namespace porlu::features::demand
