/*
 * Builds the dispute form and sends it as one request. A press validates the description, marks
 * the page as submitting and either sends at once or, while images are still uploading, parks the
 * description until the image section reports that the batch has finished. Both ways end in
 * runSubmit, which reads the image addresses at that moment. The submitting flag spans the wait
 * and the request, so one press gives one dispute.
 */
#include "features/orders/presentation/dispute_request_page.h"
#include "features/orders/presentation/widgets/after_sales/logged_write.h"
#include "features/orders/presentation/widgets/evidence_images.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api/member_disputes_api.h"
#include "porlu/api/model/dispute_create_param.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QPointer>
#include <QVBoxLayout>

#include <utility>

namespace porlu::features::orders {

using namespace core;

DisputeRequestPage::DisputeRequestPage(AppRouter &router, DisputeRequestPageServices services, QString orderId,
                                       QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_services(services)
    , m_orderId(std::move(orderId))
    , m_log(LoggerConfig::getLogger(u"DisputeRequestPage"_qs))
{
    setObjectName(u"disputeRequestPage"_qs);
    const auto &l = l10n::catalogue();
    // The back action holds a guarded pointer, because the callback may run after the router is
    // gone.
    QPointer<AppRouter> routerRef(&m_router);
    QVBoxLayout *column = afterSalesFrame(this, l.createDispute(), [routerRef] {
        if (routerRef)
            routerRef->pop();
    });
    column->addWidget(orderNumberCard(m_orderId, this));

    column->addWidget(afterSalesSectionTitle(l.disputeDescription(), this));
    AppTextField::Options description;
    description.label = l.disputeDescriptionLabel();
    description.hint = l.disputeDescriptionHint();
    description.keyboardType = KeyboardType::multiline;
    description.maxLines = 5;
    description.maxLength = kMaxDescriptionLength;
    // Spaces and line breaks alone count as empty: "   " trims to nothing and gives the required
    // message. The catalogue is fetched again at each validation, so the message follows the
    // language then in use.
    description.validator = [](const QString &text) -> std::optional<QString> {
        if (text.trimmed().isEmpty())
            return l10n::catalogue().disputeDescriptionRequired();
        return std::nullopt;
    };
    m_description = new AppTextField(description, this);
    m_description->setObjectName(u"disputeDescriptionField"_qs);
    column->addWidget(m_description);

    column->addWidget(afterSalesSectionTitle(l.disputeEvidenceImagesTitle(EvidenceImageSection::kMaxImages), this));
    m_images = new EvidenceImageSection(EvidenceImageLook::disputeRequest(), m_services.uploads, m_services.picker,
                                        m_orderId, m_log, this);
    connect(m_images, &EvidenceImageSection::uploadFinished, this, &DisputeRequestPage::sendWhenUploaded);
    column->addWidget(m_images);

    m_submit = new AfterSalesSubmitButton(l.submitDispute(), false, this);
    m_submit->setObjectName(u"disputeSubmitButton"_qs);
    connect(m_submit, &AfterSalesSubmitButton::clicked, this, &DisputeRequestPage::submitDispute);
    column->addWidget(m_submit);
    column->addStretch(1);
}

void DisputeRequestPage::setSubmitting(bool submitting)
{
    m_submitting = submitting;
    m_submit->setBusy(submitting);
}

// Ignores presses while a submission is waiting or running, and stops before changing any state
// when the description is invalid.
void DisputeRequestPage::submitDispute()
{
    if (m_submitting)
        return;
    if (!m_description->validate())
        return;
    setSubmitting(true);
    const QString description = m_description->text().trimmed();
    // Images the buyer sees being attached go with the dispute: it waits for the running batch.
    if (m_images->isUploading()) {
        // The page stays submitting during the wait, so the button remains busy. The description
        // is taken now, and edits made while waiting are not sent.
        m_waitingForUpload = true;
        m_pendingDescription = description;
        return;
    }
    m_actions.launch(runSubmit(description), u"DisputeRequestPage.submit"_qs);
}

// Batches also finish when nobody has pressed submit, and those are ignored. The flag is cleared
// before the launch, so a later batch cannot send the same dispute again.
void DisputeRequestPage::sendWhenUploaded()
{
    if (!m_waitingForUpload)
        return;
    m_waitingForUpload = false;
    m_actions.launch(runSubmit(std::exchange(m_pendingDescription, QString())), u"DisputeRequestPage.submit"_qs);
}

QCoro::Task<> DisputeRequestPage::runSubmit(QString description)
{
    // Taken before the wait, since the router may be destroyed while the request is running.
    QPointer<AppRouter> router(&m_router);
    api::DisputeCreateParam param;
    param.orderId = m_orderId;
    param.description = std::move(description);
    // An address picked twice goes once, in first-seen order.
    for (const QString &url : m_images->uploadedImageUrls())
        param.imageUrls.insert(url);
    auto created = co_await m_actions.guard(
        loggedWrite(m_services.disputes.createDispute(std::move(param)), m_log, u"創建爭議失敗"_qs));
    // Released on both outcomes: after a failure the text and images are still in the form and the
    // buyer can press again.
    setSubmitting(false);
    if (!created) {
        ErrorDisplayHelper::showError(this, created.failure(), l10n::catalogue().disputeCreateFailed());
        co_return;
    }
    AppToast::success(this, l10n::catalogue().disputeCreatedSuccessfully());
    if (router)
        router->pop(QVariant(true));
}

} // namespace porlu::features::orders

#include "moc_dispute_request_page.cpp"
