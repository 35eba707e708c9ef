#pragma once

#include "core/async/coroutine_scope.h"
#include <QCoroTask>

#include <QString>
#include <QWidget>

namespace porlu::api {
class MemberDisputesApi;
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

struct DisputeRequestPageServices {
    api::MemberDisputesApi &disputes;
    core::FileUploadService &uploads;
    core::IImageFilePicker *picker = nullptr; // none: the desktop file dialog
};

// The buyer's dispute of an order for the platform to judge ("/orders/:orderId/dispute/request"): a
// description of at most 1000 characters and up to five evidence images. A created dispute closes the page
// with true, on which the order detail reloads.
class DisputeRequestPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxDescriptionLength = 1000;

    DisputeRequestPage(core::AppRouter &router, DisputeRequestPageServices services, QString orderId,
                       QWidget *parent = nullptr);

    const QString &orderId() const { return m_orderId; }
    bool isSubmitting() const { return m_submitting; }
    bool isWaitingForUpload() const { return m_waitingForUpload; }
    EvidenceImageSection *evidenceImages() const { return m_images; }
    core::AppTextField *descriptionField() const { return m_description; }
    AfterSalesSubmitButton *submitButton() const { return m_submit; }

    void submitDispute();

private:
    void setSubmitting(bool submitting);
    void sendWhenUploaded();
    QCoro::Task<> runSubmit(QString description);

    core::AppRouter &m_router;
    DisputeRequestPageServices m_services;
    QString m_orderId;
    core::Logger &m_log;
    bool m_submitting = false;
    bool m_waitingForUpload = false;
    QString m_pendingDescription;
    core::AppTextField *m_description;
    EvidenceImageSection *m_images;
    AfterSalesSubmitButton *m_submit;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::orders
