#pragma once

#include "core/async/coroutine_scope.h"
#include <QCoroTask>

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

class QComboBox;

namespace porlu::api {
class MemberOrdersApi;
} // namespace porlu::api

namespace porlu::core {
class AppRouter;
class AppTextField;
class Logger;
} // namespace porlu::core

namespace porlu::features::orders {

class AfterSalesSubmitButton;

// A carrier the buyer can name for a return shipment. Only its label in the current language, or the name
// typed for "other", reaches the server.
class ReturnShippingCompanyOption
{
public:
    explicit ReturnShippingCompanyOption(QString code)
        : m_code(std::move(code))
    {}
    const QString &code() const { return m_code; }
    // The name in the current language; a code outside the list names itself.
    QString label() const;
    bool isOther() const { return m_code == u"other"; }
    // The form's thirteen options, "black_cat" first.
    static const QList<ReturnShippingCompanyOption> &all();
    friend bool operator==(const ReturnShippingCompanyOption &, const ReturnShippingCompanyOption &) = default;

private:
    QString m_code;
};

struct ReturnShippingPageServices {
    api::MemberOrdersApi &orders;
};

// The buyer's report of a return shipment ("/orders/:orderId/refund/shipping"): carrier, tracking number and
// an optional note. A sent report closes the page without a result.
class ReturnShippingPage : public QWidget
{
    Q_OBJECT

public:
    ReturnShippingPage(core::AppRouter &router, ReturnShippingPageServices services, QString orderId,
                       QWidget *parent = nullptr);

    const QString &orderId() const { return m_orderId; }
    const ReturnShippingCompanyOption &selectedCompany() const { return m_selected; }
    bool isSubmitting() const { return m_submitting; }
    QComboBox *carrierField() const { return m_carrier; }
    core::AppTextField *carrierNameField() const { return m_carrierName; }
    core::AppTextField *trackingNumberField() const { return m_trackingNumber; }
    core::AppTextField *noteField() const { return m_note; }
    AfterSalesSubmitButton *submitButton() const { return m_submit; }

    void selectCompany(int index);
    void submitShippingInfo();

private:
    QWidget *buildInfoCard();
    QWidget *buildShippingForm();
    QWidget *buildSubmitButton();
    void setSubmitting(bool submitting);
    QCoro::Task<> runSubmit(QString trackingNumber, QString company, std::optional<QString> remark);

    core::AppRouter &m_router;
    ReturnShippingPageServices m_services;
    QString m_orderId;
    core::Logger &m_log;
    ReturnShippingCompanyOption m_selected;
    bool m_submitting = false;
    QComboBox *m_carrier = nullptr;
    core::AppTextField *m_carrierName = nullptr;
    core::AppTextField *m_trackingNumber = nullptr;
    core::AppTextField *m_note = nullptr;
    AfterSalesSubmitButton *m_submit = nullptr;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::orders
