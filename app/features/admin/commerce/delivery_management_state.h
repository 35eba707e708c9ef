#pragma once

#include "features/admin/commerce/rider_administration.h"

#include "porlu/api/model/deliveryer_search_param.h"

#include <QCoroTask>

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace porlu::api {
class AdminDeliveryApi;
} // namespace porlu::api

namespace porlu::features::admin {

class AdminPageState;

// The filters the search cannot carry: they narrow the loaded page. The status filter is the page state's.
struct RiderQueryForm {
    QString serviceArea;
    std::optional<QDateTime> startTime;
    std::optional<QDateTime> endTime;
};

// The four cards' figures over the loaded riders.
struct RiderStatValues {
    qint64 total = 0;
    qint64 active = 0;
    qint64 delivering = 0;
    qint64 online = 0;
};

// What the riders page knows and does apart from its widgets: the filters, the server page of riders and the
// part of it the filters let through, the cards' figures, the loading flag, the load error in words, and a
// rider's status change, revocation and edit (told through notified()).
class DeliveryManagementState : public RiderListState
{
    Q_OBJECT

public:
    // `dialogContext` is where the revocation's confirmation and the edit form open.
    DeliveryManagementState(api::AdminDeliveryApi &delivery, std::shared_ptr<AdminPageState> pageState,
                            QWidget *dialogContext = nullptr, QObject *parent = nullptr);
    ~DeliveryManagementState() override;

    // The statuses of the filter, the first matching every rider.
    static QStringList statusList();
    // The status word of the filter to the search's two flags.
    static std::optional<bool> enabledFromStatus(const QString &status);
    static std::optional<bool> isDeliveringFromStatus(const QString &status);
    // Areas typed at commas of both widths and line breaks: trimmed, empty pieces and repeats dropped.
    static QStringList parseDeliveryAreas(const QString &text);
    static QString formatLocation(const api::Deliveryer &rider);
    static QString formatRiderDate(const api::WireDateTime &value);
    static QString statusWord(bool enabled);
    // The areas offered by the area filter; the first matches every rider.
    static QStringList serviceAreas();

    RiderQueryForm &form() { return m_form; }
    const RiderQueryForm &form() const { return m_form; }
    // Every filter back to all, the status filter too.
    void clearForm();
    // The loaded riders the area and update-time filters let through, in the server's order.
    QList<api::Deliveryer> shownRows() const;
    RiderStatValues statValues() const;

    // The search the status filter asks for.
    api::DeliveryerSearchParam searchParam() const;
    // Asks for the current page; only the newest load applies its answer. A shown one sets the loading flag and
    // clears the error first; a failure keeps the rows.
    QCoro::Task<> load(bool showLoading = true);
    void reload(bool showLoading, const QString &context);
    // Back to the first page, then loads.
    void search();

private:
    bool passesClientFilters(const api::Deliveryer &rider) const;

    RiderQueryForm m_form;
};

} // namespace porlu::features::admin
