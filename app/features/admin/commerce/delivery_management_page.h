/*
 * Declares the riders page as widgets around one DeliveryManagementState member. The loading flag,
 * loaded rows, load error and search parameter are read straight from that member, so the page
 * keeps no second copy that could drift from it. The static helpers forward to the same class,
 * which leaves the rules for status words, areas, locations and dates in one place. Data types
 * reach the base through its template argument, api::Deliveryer.
 */
#pragma once

#include "features/admin/commerce/delivery_management_state.h"
#include "features/admin/commerce/rider_administration.h"

#include "features/admin/framework/presentation/base_management_page.h"

#include "porlu/api/model/deliveryer.h"
#include "porlu/api/model/deliveryer_search_param.h"

#include <QDateTime>
#include <QPointer>

#include <memory>
#include <optional>

namespace porlu::features::admin {

class DeliveryManagementPage : public BaseManagementPage<api::Deliveryer>
{
    Q_OBJECT

public:
    DeliveryManagementPage(AdminDeliveryServices services, QWidget *parent = nullptr,
                           std::shared_ptr<AdminPageState> state = nullptr);
    ~DeliveryManagementPage() override;

    QString pageTitle() const override;
    QList<QWidget *> statisticsCards(QWidget *parent) override;
    QList<QWidget *> queryFormBar(QWidget *parent) override;
    QStringList statusList() const override;
    QList<AdminDataTableColumn> columns() override;
    QList<api::Deliveryer> dataList() const override;
    // Stays false during a quiet reload, because a load sets the flag only when it was asked to
    // show itself.
    bool isLoading() const override { return m_state.isLoading(); }
    QList<AdminCell> buildDataRowCells(const api::Deliveryer &rider) override;
    QWidget *buildCard(const api::Deliveryer &rider, QWidget *parent) override;
    QWidget *buildActionButtons(const api::Deliveryer &rider, QWidget *parent) override;
    QCoro::Task<> onRefresh() override;

    static std::optional<bool> enabledFromStatus(const QString &status)
    {
        return DeliveryManagementState::enabledFromStatus(status);
    }
    static std::optional<bool> isDeliveringFromStatus(const QString &status)
    {
        return DeliveryManagementState::isDeliveringFromStatus(status);
    }
    static QStringList parseDeliveryAreas(const QString &text)
    {
        return DeliveryManagementState::parseDeliveryAreas(text);
    }
    static QString formatLocation(const api::Deliveryer &rider)
    {
        return DeliveryManagementState::formatLocation(rider);
    }
    static QString formatRiderDate(const api::WireDateTime &value)
    {
        return DeliveryManagementState::formatRiderDate(value);
    }
    static QString statusWord(bool enabled) { return DeliveryManagementState::statusWord(enabled); }
    static QStringList serviceAreas() { return DeliveryManagementState::serviceAreas(); }

    // Carries just the two flags derived from the status filter; the area and update-time filters
    // are not in it.
    api::DeliveryerSearchParam searchParam() const { return m_state.searchParam(); }
    // The loaded page before the area and time filters. It is a reference into the state, so the
    // next successful load changes what it shows; copy it to keep a snapshot.
    const QList<api::Deliveryer> &riders() const { return m_state.rows(); }
    const std::optional<QString> &errorText() const { return m_state.loadError(); }
    DeliveryManagementState &state() { return m_state; }
    void onSearch();
    void onClear();
    void setServiceArea(const QString &area);
    void setUpdateRange(const QDateTime &start, const QDateTime &end);
    void setWorkingStatus(const QString &status);

    void openRiderForm(const api::Deliveryer &rider);
    void setRiderEnabled(const api::Deliveryer &rider, bool enabled);
    void revokeRider(const api::Deliveryer &rider);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showErrorView();

    // Held by value: built after the base class and destroyed before it, so it must not be used
    // from the base's destructor.
    DeliveryManagementState m_state;
    // Becomes null by itself when the widget is deleted, for instance by its parent, so test it
    // before use.
    QPointer<QWidget> m_errorView;
};

} // namespace porlu::features::admin
