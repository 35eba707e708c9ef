#include "features/admin/operations/auto_reply_config_dialog.h"

#include "features/admin/framework/admin_number_text.h"
#include "features/admin/operations/operations_widgets.h"

#include "core/ui_kit/app_text_field.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QCheckBox>
#include <QScrollArea>
#include <QVBoxLayout>

namespace porlu::features::admin {

using namespace core;

namespace {

AppTextField *autoReplyField(const QString &objectName, const QString &label, int lines,
                             std::function<std::optional<QString>(const QString &)> validator, QWidget *parent,
                             KeyboardType keyboard = KeyboardType::text)
{
    AppTextField::Options options;
    options.label = label;
    options.maxLines = lines;
    options.keyboardType = lines > 1 ? KeyboardType::multiline : keyboard;
    options.validator = std::move(validator);
    auto *field = new AppTextField(std::move(options), parent);
    field->setObjectName(objectName);
    return field;
}

// Blanks are text: a rule says what the administrator typed.
std::function<std::optional<QString>(const QString &)> autoReplyRequired(const QString &message)
{
    return [message](const QString &text) { return text.isEmpty() ? std::optional<QString>(message) : std::nullopt; };
}

std::optional<QString> autoReplyPriorityRule(const QString &text)
{
    if (text.isEmpty())
        return u"請輸入優先級"_qs;
    if (!readAdminInteger(text))
        return u"請輸入有效的數字"_qs;
    return std::nullopt;
}

} // namespace

AutoReplyConfigDialog::AutoReplyConfigDialog(QWidget *context, std::optional<api::AutoReplyConfig> config,
                                             AutoReplyClock now)
    : AdminDialogFrame(context, u"autoReplyConfigDialog"_qs, config ? u"編輯配置"_qs : u"新增配置"_qs,
                       config ? u"更新"_qs : u"創建"_qs, u"取消"_qs, false)
    , m_config(std::move(config))
    , m_now(std::move(now))
{
    const auto &l = l10n::catalogue();
    auto *scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *form = new QWidget(scroller);
    form->setMaximumWidth(kFormWidth);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    m_name = autoReplyField(u"autoReplyName"_qs, l.configName(), 1, autoReplyRequired(u"請輸入配置名稱"_qs), form);
    m_description = autoReplyField(u"autoReplyDescription"_qs, l.configDescription(), 2, {}, form);
    m_keyword = autoReplyField(u"autoReplyKeyword"_qs, l.keyword(), 1, autoReplyRequired(u"請輸入關鍵詞"_qs), form);
    m_reply = autoReplyField(u"autoReplyContent"_qs, u"回覆內容"_qs, 3, autoReplyRequired(u"請輸入回覆內容"_qs), form);
    m_priority =
        autoReplyField(u"autoReplyPriority"_qs, l.priority(), 1, &autoReplyPriorityRule, form, KeyboardType::number);
    m_enabled = new QCheckBox(l.enableConfig(), form);
    m_enabled->setObjectName(u"autoReplyEnabled"_qs);
    for (QWidget *line :
         std::initializer_list<QWidget *>{m_name, m_description, m_keyword, m_reply, m_priority, m_enabled})
        column->addWidget(line);
    column->addStretch(1);
    scroller->setWidget(form);
    body()->addWidget(scroller, 1);
    if (m_config) {
        m_name->setText(m_config->name);
        m_description->setText(m_config->description.value_or(QString()));
        m_keyword->setText(m_config->keyword);
        m_reply->setText(m_config->replyContent);
        m_priority->setText(QString::number(m_config->priority));
        m_enabled->setChecked(m_config->enabled);
    } else {
        m_priority->setText(u"1"_qs);
        m_enabled->setChecked(true);
    }
    confirmButton()->setAccessibleName(confirmButton()->text());
    cancelButton()->setAccessibleName(u"取消"_qs);
    fitOperationsDialog(this, context, kFormWidth);
}

QCoro::Task<bool> AutoReplyConfigDialog::runAction()
{
    bool valid = true;
    for (AppTextField *field : {m_name, m_keyword, m_reply, m_priority})
        valid = field->validate() && valid;
    if (!valid)
        return operationsAnswer(false);
    const QDateTime now = m_now ? m_now() : QDateTime::currentDateTime();
    api::AutoReplyConfig record;
    record.id = m_config ? m_config->id : 0;
    record.name = m_name->text();
    const QString description = m_description->text();
    if (!description.isEmpty())
        record.description = description;
    record.keyword = m_keyword->text();
    record.replyContent = m_reply->text();
    record.priority = readAdminInteger(m_priority->text()).value_or(1);
    record.enabled = m_enabled->isChecked();
    record.hitCount = m_config ? m_config->hitCount : 0;
    // The rule's last hit stays its own: only resetting the statistics clears it.
    record.lastHitTime = m_config ? m_config->lastHitTime : std::nullopt;
    record.createdAt = m_config ? m_config->createdAt : api::WireDateTime::fromQDateTime(now);
    record.updatedAt = api::WireDateTime::fromQDateTime(now);
    m_record = std::move(record);
    return operationsAnswer(true);
}

} // namespace porlu::features::admin
