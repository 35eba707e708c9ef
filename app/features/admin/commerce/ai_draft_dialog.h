#pragma once

#include "porlu/api/model/product_draft_request.h"
#include "porlu/api/model/product_draft_response.h"

#include <QCoroTask>

#include <QString>

#include <functional>

class QWidget;

namespace porlu::features::admin {

// Turns a draft request into a generated product draft; a failure is an exception.
class IAdminAiDraftGenerator
{
public:
    virtual ~IAdminAiDraftGenerator() = default;
    virtual QCoro::Task<api::ProductDraftResponse> generateDraft(api::ProductDraftRequest request) = 0;
};

// The marketplace's API offers no draft generation: every request fails with that reason.
class UnavailableAiDraftGenerator final : public IAdminAiDraftGenerator
{
public:
    QCoro::Task<api::ProductDraftResponse> generateDraft(api::ProductDraftRequest request) override;
};

using AdminMessage = std::function<void(const QString &message, bool isError)>;

// The AI draft flow: the type and title-hint dialog, then the generation under a progress dialog; the outcome
// is reported through `message`.
QCoro::Task<> showAiDraftDialog(QWidget *context, IAdminAiDraftGenerator *generator, AdminMessage message);

} // namespace porlu::features::admin
