#pragma once

#include "core/async/coroutine_scope.h"
#include "core/utils/return_reason_helper.h"

#include <QCoroTask>

#include <QString>
#include <QWidget>

#include <optional>

class QComboBox;

namespace porlu::api {
class MemberOrdersApi;
} // namespace porlu::api

namespace porlu::core {
class AppRouter;
class AppTextField;
class FileUploadService;
class IImageFilePicker;
class Logger;
} // namespace porlu::core

namespace porlu::features::orders {

class AfterSalesSubmitButton;
class EvidenceImageSection;

struct RefundRequestPageServices {
    api::MemberOrdersApi &orders;
    core::FileUploadService &uploads;
    core::IImageFilePicker *picker = nullptr; // none: the desktop file dialog
};

// The buyer's return request of an order ("/orders/:orderId/refund/request"): a reason, a description and
// up to five evidence images. A sent request replaces the page with a freshly loaded order detail.
class RefundRequestPage : public QWidget
{
    Q_OBJECT

public:
    RefundRequestPage(core::AppRouter &router, RefundRequestPageServices services, QString orderId,
                      QWidget *parent = nullptr);

    const QString &orderId() const { return m_orderId; }
    std::optional<core::ReturnRequestParamReasonEnum> selectedReason() const { return m_reason; }
    bool isSubmitting() const { return m_submitting; }
    // Pressed during an upload: the request waits for the batch's end.
    bool isWaitingForUpload() const { return m_waitingForUpload; }
    EvidenceImageSection *evidenceImages() const { return m_images; }
    core::AppTextField *descriptionField() const { return m_description; }
    QComboBox *reasonField() const { return m_reasonField; }
    AfterSalesSubmitButton *submitButton() const { return m_submit; }

    void submitRefund();

private:
    void setSubmitting(bool submitting);
    void sendWhenUploaded();
    QCoro::Task<> runSubmit(core::ReturnRequestParamReasonEnum reason, QString description);

    core::AppRouter &m_router;
    RefundRequestPageServices m_services;
    QString m_orderId;
    core::Logger &m_log;
    std::optional<core::ReturnRequestParamReasonEnum> m_reason;
    bool m_submitting = false;
    bool m_waitingForUpload = false;
    QString m_pendingDescription;
    QComboBox *m_reasonField;
    core::AppTextField *m_description;
    EvidenceImageSection *m_images;
    AfterSalesSubmitButton *m_submit;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::orders
