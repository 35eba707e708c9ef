#pragma once

#include "features/admin/framework/admin_dialogs.h"

#include "porlu/api/model/knowledge_entry.h"

#include <optional>

namespace porlu::core {
class AppTextField;
}

namespace porlu::features::admin {

// A new knowledge-base entry: title and content required (blanks count as text), the source optional.
class KnowledgeEntryDialog : public AdminDialogFrame
{
    Q_OBJECT

public:
    static constexpr int kFormWidth = 500;

    explicit KnowledgeEntryDialog(QWidget *context);

    core::AppTextField *titleField() const { return m_title; }
    core::AppTextField *contentField() const { return m_content; }
    core::AppTextField *sourceField() const { return m_source; }
    // The entry as typed when the dialog was confirmed; an empty source is none.
    const std::optional<api::KnowledgeEntry> &entry() const { return m_entry; }

protected:
    QCoro::Task<bool> runAction() override;

private:
    core::AppTextField *m_title;
    core::AppTextField *m_content;
    core::AppTextField *m_source;
    std::optional<api::KnowledgeEntry> m_entry;
};

} // namespace porlu::features::admin
