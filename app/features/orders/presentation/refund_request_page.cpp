/*
 * Builds the form with which a buyer asks to return an order, and sends that request. A click on
 * the submit button checks the input and marks the page busy, then either starts the request at
 * once or parks it until the running image uploads finish. Both paths end in the same coroutine,
 * which gathers the fields and uploaded addresses, makes the call, and then shows an error on the
 * form or replaces the page with the order's detail. The busy flag spans the whole stretch,
 * waiting included, so one click leads to one request.
 */
#include "features/orders/presentation/refund_request_page.h"
#include "features/orders/presentation/widgets/after_sales/logged_write.h"
#include "features/orders/presentation/widgets/evidence_images.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/router/routes.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api/member_orders_api.h"
#include "porlu/api/model/return_request_param.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QComboBox>
#include <QPointer>
#include <QVBoxLayout>

#include <utility>

namespace porlu::features::orders {

using namespace core;

RefundRequestPage::RefundRequestPage(AppRouter &router, RefundRequestPageServices services, QString orderId,
                                     QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_services(services)
    , m_orderId(std::move(orderId))
    , m_log(LoggerConfig::getLogger(u"RefundRequestPage"_qs))
{
    setObjectName(u"refundRequestPage"_qs);
    const auto &l = l10n::catalogue();
    // The back callback holds a guarded pointer, so a click after the router is destroyed does
    // nothing.
    QPointer<AppRouter> routerRef(&m_router);
    QVBoxLayout *column = afterSalesFrame(this, l.refundRequestTitle(), [routerRef] {
        if (routerRef)
            routerRef->pop();
    });
    column->addWidget(orderNumberCard(m_orderId, this));

    auto *form = new QWidget;
    auto *formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(12);
    formLayout->addWidget(afterSalesSectionTitle(l.refundReason(), this));
    m_reasonField = new QComboBox(form);
    m_reasonField->setObjectName(u"refundReasonField"_qs);
    m_reasonField->setAccessibleName(l.refundReasonRequired());
    m_reasonField->setPlaceholderText(l.refundReasonRequired());
    m_reasonField->setMinimumHeight(44);
    const QList<ReturnRequestParamReasonEnum> reasons = ReturnReasonHelper::getAvailableReasons();
    // The handler below looks a choice up by its index, so the items must stay in the same order
    // as the list.
    for (const ReturnRequestParamReasonEnum &reason : reasons)
        m_reasonField->addItem(ReturnReasonHelper::getLocalizedReasonText(l, reason), reason.wireText());
    // Runs before the connect: a change to -1 seen by the handler would set the first reason, and
    // the buyer would no longer be asked to choose.
    m_reasonField->setCurrentIndex(-1);
    // The list is captured by value because the handler outlives the constructor. With four
    // reasons, index 2 gives the third.
    connect(m_reasonField, &QComboBox::currentIndexChanged, this, [this, reasons](int index) {
        // A cleared choice falls back to the first reason; a chosen reason never returns to none.
        m_reason = index >= 0 && index < reasons.size() ? reasons[index] : reasons.first();
    });
    formLayout->addWidget(m_reasonField);

    formLayout->addWidget(afterSalesSectionTitle(l.detailedDescription(), this));
    AppTextField::Options description;
    description.label = l.refundDescriptionLabel();
    description.hint = l.refundDescriptionHint();
    description.keyboardType = KeyboardType::multiline;
    description.maxLines = 5;
    m_description = new AppTextField(description, form);
    m_description->setObjectName(u"refundDescriptionField"_qs);
    formLayout->addWidget(m_description);

    formLayout->addWidget(afterSalesSectionTitle(l.disputeEvidenceImagesTitle(EvidenceImageSection::kMaxImages), this));
    m_images = new EvidenceImageSection(EvidenceImageLook::returnRequest(), m_services.uploads, m_services.picker,
                                        m_orderId, m_log, form);
    connect(m_images, &EvidenceImageSection::uploadFinished, this, &RefundRequestPage::sendWhenUploaded);
    formLayout->addWidget(m_images);
    auto *formCard = new FrontstageCard(form);
    formCard->setObjectName(u"refundRequestFormCard"_qs);
    formCard->setPadding(QMargins(16, 16, 16, 16));
    column->addWidget(formCard);

    m_submit = new AfterSalesSubmitButton(l.submitRequest(), false, this);
    m_submit->setObjectName(u"refundRequestSubmitButton"_qs);
    connect(m_submit, &AfterSalesSubmitButton::clicked, this, &RefundRequestPage::submitRefund);
    column->addWidget(m_submit);
    column->addStretch(1);
}

// Flag and button change together: the flag turns away repeated submits, the button shows the
// state.
void RefundRequestPage::setSubmitting(bool submitting)
{
    m_submitting = submitting;
    m_submit->setBusy(submitting);
}

// The description is checked before the reason, so with both missing only the description warning
// appears. Text of spaces alone counts as empty after trimming.
void RefundRequestPage::submitRefund()
{
    if (m_submitting)
        return;
    const auto &l = l10n::catalogue();
    const QString description = m_description->text().trimmed();
    if (description.isEmpty()) {
        AppToast::warning(this, l.refundDetailsRequired());
        return;
    }
    if (!m_reason) {
        AppToast::warning(this, l.refundReasonRequired());
        return;
    }
    // Set before the upload check, so a second click during the wait returns early instead of
    // replacing the parked description.
    setSubmitting(true);
    // Images the buyer sees being attached go with the request: it waits for the running batch.
    if (m_images->isUploading()) {
        m_waitingForUpload = true;
        m_pendingDescription = description;
        return;
    }
    m_actions.launch(runSubmit(*m_reason, description), u"RefundRequestPage.submit"_qs);
}

// Also runs for batches that end with no submit waiting, and then does nothing. The reason can be
// dereferenced because submitRefund required one and the combo box handler never clears it. The
// description is the one taken at the click, while the reason is read now.
void RefundRequestPage::sendWhenUploaded()
{
    if (!m_waitingForUpload)
        return;
    // Cleared before the launch, so a later batch cannot send the same request again.
    m_waitingForUpload = false;
    m_actions.launch(runSubmit(*m_reason, std::exchange(m_pendingDescription, QString())),
                     u"RefundRequestPage.submit"_qs);
}

QCoro::Task<> RefundRequestPage::runSubmit(ReturnRequestParamReasonEnum reason, QString description)
{
    // Taken before the first suspension, since the router may be gone when the coroutine resumes.
    QPointer<AppRouter> router(&m_router);
    api::ReturnRequestParam param;
    // The form's reason type and the API's are matched through their wire text; a text the API
    // type doesn't know is sent as OTHER.
    param.reason = api::ReturnRequestParamReasonEnum::fromWireText(reason.wireText())
                       .value_or(api::ReturnRequestParamReasonEnum::OTHER);
    param.description = std::move(description);
    // An address picked twice goes once, in first-seen order.
    for (const QString &url : m_images->uploadedImageUrls())
        param.imageUrls.insert(url);
    const QString orderId = m_orderId;
    auto sent = co_await m_actions.guard(
        loggedWrite(m_services.orders.requestReturn(orderId, std::move(param)), m_log, u"提交退貨申請失敗"_qs));
    if (!sent) {
        // Releasing the button lets the buyer try again with the fields as they are.
        setSubmitting(false);
        ErrorDisplayHelper::showError(this, sent.failure(), l10n::catalogue().returnRequestFailed());
        co_return;
    }
    setSubmitting(false);
    AppToast::success(this, l10n::catalogue().returnRequestSubmitted());
    // The order detail that opened the form stays below the fresh one.
    if (router)
        co_await router->replace(UserOrderDetailRoute(orderId));
}

} // namespace porlu::features::orders

#include "moc_refund_request_page.cpp"
