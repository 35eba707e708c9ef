#pragma once

#include "features/admin/framework/admin_dialogs.h"

#include "porlu/api/model/auto_reply_config.h"

#include <QCoroTask>
#include <QDateTime>

#include <functional>
#include <optional>

class QCheckBox;

namespace porlu::core {
class AppTextField;
}

namespace porlu::features::admin {

using AutoReplyClock = std::function<QDateTime()>;

// One rule to create (none given) or to edit: it hands back the whole record, as the server stores it.
class AutoReplyConfigDialog : public AdminDialogFrame
{
    Q_OBJECT

public:
    static constexpr int kFormWidth = 500;

    // `now` empty: the local clock.
    AutoReplyConfigDialog(QWidget *context, std::optional<api::AutoReplyConfig> config, AutoReplyClock now = {});

    core::AppTextField *nameField() const { return m_name; }
    core::AppTextField *descriptionField() const { return m_description; }
    core::AppTextField *keywordField() const { return m_keyword; }
    core::AppTextField *replyField() const { return m_reply; }
    core::AppTextField *priorityField() const { return m_priority; }
    QCheckBox *enabledBox() const { return m_enabled; }
    const std::optional<api::AutoReplyConfig> &record() const { return m_record; }

protected:
    QCoro::Task<bool> runAction() override;

private:
    std::optional<api::AutoReplyConfig> m_config;
    AutoReplyClock m_now;
    core::AppTextField *m_name;
    core::AppTextField *m_description;
    core::AppTextField *m_keyword;
    core::AppTextField *m_reply;
    core::AppTextField *m_priority;
    QCheckBox *m_enabled;
    std::optional<api::AutoReplyConfig> m_record;
};

} // namespace porlu::features::admin
