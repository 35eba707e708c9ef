#pragma once

#include "core/async/coroutine_scope.h"

#include <QCoroTask>

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "porlu/api/model/deliveryer.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace porlu::api {
class DeliveryApi;
}

namespace porlu::core {
class AppRouter;
class AppTextField;
class ProgressSpinner;
} // namespace porlu::core

namespace porlu::features::profile {

// The application to become a delivery rider: a name, one service area, the accepted terms and one
// registration request. The server grants the rider role after its review.
class DeliveryRegisterPage : public QWidget
{
    Q_OBJECT

public:
    DeliveryRegisterPage(api::DeliveryApi &api, core::AppRouter &router, QWidget *parent = nullptr);

    // The service areas in the order offered, sent to the server as they stand.
    static const QStringList &serviceAreas();
    // The shown label of an area.
    static QString areaLabel(const QString &area);

    QString selectedArea() const { return m_selectedArea; }
    bool isSubmitting() const { return m_isSubmitting; }
    // The dialog shown after a successful application, while it is open.
    QDialog *submittedDialog() const { return m_dialog; }

    QCoro::Task<> submit();
    // The rider's record when the account already is a rider: the page then shows it instead of the form.
    const std::optional<api::Deliveryer> &rider() const { return m_rider; }

private:
    QCoro::Task<> loadRider();
    void showRiderProfile();
    void updateSubmitButton();
    void showSubmittedDialog();

    api::DeliveryApi &m_api;
    core::AppRouter &m_router;
    core::AppTextField *m_name = nullptr;
    QComboBox *m_area = nullptr;
    QCheckBox *m_agree = nullptr;
    QPushButton *m_submit = nullptr;
    core::ProgressSpinner *m_spinner = nullptr;
    QString m_selectedArea;
    bool m_agreed = false;
    bool m_isSubmitting = false;
    QPointer<QDialog> m_dialog;
    std::optional<api::Deliveryer> m_rider;
    QWidget *m_form = nullptr;
    QWidget *m_profile = nullptr;
    core::CoroutineScope m_actions; // the application
    core::CoroutineScope m_riderLoad;
};

} // namespace porlu::features::profile
