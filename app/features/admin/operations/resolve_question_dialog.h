#pragma once

#include "features/admin/framework/admin_dialogs.h"

#include "porlu/api/model/resolve_request.h"

#include <optional>

class QCheckBox;

namespace porlu::core {
class AppTextField;
}

namespace porlu::features::admin {

// The reply to a waiting question, optionally kept as a knowledge-base entry too.
class ResolveQuestionDialog : public AdminDialogFrame
{
    Q_OBJECT

public:
    static constexpr int kFormWidth = 520;

    ResolveQuestionDialog(QWidget *context, const std::optional<QString> &question);

    core::AppTextField *answerField() const { return m_answer; }
    QCheckBox *addToKnowledgeBox() const { return m_addToKnowledge; }
    const std::optional<api::ResolveRequest> &request() const { return m_request; }

protected:
    QCoro::Task<bool> runAction() override;

private:
    core::AppTextField *m_answer;
    QCheckBox *m_addToKnowledge;
    std::optional<api::ResolveRequest> m_request;
};

} // namespace porlu::features::admin
