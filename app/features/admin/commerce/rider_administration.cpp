/*
 * Turns a rider record into text, buttons and form values, and runs the changes an administrator
 * can make to it. RiderListState hands a request to RiderActions, which launches a coroutine in
 * its own scope, calls the delivery API and reports through a callback that the list state turns
 * into its notified signal. A successful change then calls reload, while a failure or a declined
 * confirmation leaves the list as it was. The edit form passes through riderFormValues, the
 * validators of riderFormFields and riderUpdateFrom, which must agree on the keys displayName,
 * deliveryAreas and enabled.
 */
#include "features/admin/commerce/rider_administration.h"

#include "features/admin/commerce/delivery_management_page.h"
#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/admin_page_state.h"

#include "core/async/attempt.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/plain_text.h"

#include "porlu/api/api/admin_delivery_api.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace porlu::features::admin {

// The same text fills the edit form, where parseDeliveryAreas takes it apart again: the areas 台北市
// and 新北市 give "台北市, 新北市". A rider without areas gives an empty string.
QString riderAreasText(const api::Deliveryer &rider)
{
    return rider.deliveryAreas.items().join(u", "_qs);
}

QString riderOrderText(const api::Deliveryer &rider)
{
    // An empty order id is no order.
    if (!rider.deliveringOrderId || rider.deliveringOrderId->isEmpty())
        return u"None"_qs;
    return *rider.deliveringOrderId;
}

// `parent` must not be null, as its palette gives the icon colour. The actions are copied into the
// connections, so `buttons` may be a temporary.
QWidget *riderActionRow(const api::Deliveryer &rider, const QList<RiderActionButton> &buttons, int iconSize,
                        QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    const QString id = QString::number(rider.userId);
    const QColor ink = parent->palette().color(QPalette::WindowText);
    for (const RiderActionButton &spec : buttons) {
        auto *button = new QToolButton(box);
        // The user id keeps the names distinct between rows: a spec named edit_ gives edit_42 for
        // user 42.
        button->setObjectName(spec.name + id);
        button->setIcon(core::kitIcon(spec.icon, ink, iconSize));
        button->setToolTip(core::plainToolTip(spec.tip));
        button->setAccessibleName(spec.accessibleName);
        button->setAutoRaise(true);
        // With the row as context, the connection ends when the row is destroyed.
        QObject::connect(button, &QToolButton::clicked, box, spec.action);
        row->addWidget(button);
    }
    row->addStretch(1);
    return box;
}

QLabel *riderPlainLabel(const QString &text, QWidget *parent)
{
    auto *label = core::makeTextLabel(text, parent);
    // QLabel's default format guesses at rich text, so a text with HTML in it would be rendered
    // instead of shown.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A validator answers with the message to show, or nullopt when the value passes.
QList<FormFieldConfig> riderFormFields(const QString &enabledWord, const QString &disabledWord)
{
    QList<FormFieldConfig> fields;
    fields.append(FormFieldConfig{.key = u"displayName"_qs,
                                  .label = u"顯示名稱"_qs,
                                  .validator = [](const QVariant &value) -> std::optional<QString> {
                                      // Trimmed like the value riderUpdateFrom sends, so a name of
                                      // three spaces is refused rather than sent as an empty
                                      // string.
                                      if (value.toString().trimmed().isEmpty())
                                          return u"請輸入顯示名稱"_qs;
                                      return std::nullopt;
                                  },
                                  .isRequired = true});
    fields.append(FormFieldConfig{.key = u"deliveryAreas"_qs,
                                  .label = u"配送區域"_qs,
                                  .validator = [](const QVariant &value) -> std::optional<QString> {
                                      // The check uses the parser that riderUpdateFrom uses, so
                                      // text that would give an update without areas is refused
                                      // even when the text itself is not empty.
                                      if (DeliveryManagementPage::parseDeliveryAreas(value.toString()).isEmpty())
                                          return u"請輸入至少一個配送區域"_qs;
                                      return std::nullopt;
                                  },
                                  .hint = u"可用逗號或換行分隔，例如：台北市, 新北市"_qs});
    // The item values are bools, the type that riderFormValues puts in and riderUpdateFrom reads
    // back.
    fields.append(FormFieldConfig{.key = u"enabled"_qs,
                                  .label = u"狀態"_qs,
                                  .type = FieldType::dropdown,
                                  .items = {{true, enabledWord}, {false, disabledWord}}});
    return fields;
}

QVariantMap riderFormValues(const api::Deliveryer &rider)
{
    QVariantMap initial;
    initial.insert(u"displayName"_qs, rider.displayName);
    initial.insert(u"deliveryAreas"_qs, riderAreasText(rider));
    initial.insert(u"enabled"_qs, rider.enabled);
    return initial;
}

api::DeliveryerUpdateParam riderUpdateFrom(const FormStateData &form)
{
    api::DeliveryerUpdateParam param;
    param.displayName = form.get(u"displayName"_qs).trimmed();
    for (const QString &area : DeliveryManagementPage::parseDeliveryAreas(form.get(u"deliveryAreas"_qs)))
        param.deliveryAreas.insert(area);
    // A form without a chosen status counts as enabled.
    param.enabled = form.getDropdown<bool>(u"enabled"_qs).value_or(true);
    return param;
}

// The page and the API are held without ownership and must outlive this object. m_scope is
// declared last and so destroyed first, while the texts and callbacks its actions use still exist.
RiderActions::RiderActions(QWidget *page, api::AdminDeliveryApi &delivery, RiderActionTexts texts, Notify notify,
                           std::function<void()> reload)
    : m_page(page)
    , m_delivery(delivery)
    , m_texts(std::move(texts))
    , m_notify(std::move(notify))
    , m_reload(std::move(reload))
{}

void RiderActions::setEnabled(const api::Deliveryer &rider, bool enabled)
{
    m_scope.launch(runStatus(rider, enabled), m_texts.taskName + u".status"_qs);
}

// The rider is taken by value: the caller's reference may be gone once the coroutine has
// suspended.
QCoro::Task<> RiderActions::runStatus(api::Deliveryer rider, bool enabled)
{
    // attempt turns a failed call into a value to test, so the failure reaches the administrator
    // as a message instead of leaving the coroutine as an exception.
    auto outcome = co_await m_scope.guard(core::attempt(m_delivery.updateDeliveryerStatus(rider.userId, enabled)));
    if (!outcome) {
        m_notify(adminFailureText(m_texts.statusFailed, outcome.failure()), core::ToastKind::error);
        co_return;
    }
    m_notify(enabled ? m_texts.enabledDone : m_texts.disabledDone, core::ToastKind::success);
    m_reload();
}

void RiderActions::revoke(const api::Deliveryer &rider)
{
    m_scope.launch(runRevoke(rider), m_texts.taskName + u".revoke"_qs);
}

QCoro::Task<> RiderActions::runRevoke(api::Deliveryer rider)
{
    AdminConfirmSettings settings{.context = m_page,
                                  .title = m_texts.revokeTitle,
                                  .message = u"確定要撤銷 "_qs + rider.displayName + u"（ID: "_qs
                                             + QString::number(rider.userId) + u"）"_qs + m_texts.revokeQuestion,
                                  .confirmText = u"確認撤銷"_qs,
                                  .cancelText = u"取消"_qs,
                                  .destructive = true};
    // The revocation waits here for the answer; a no ends the action with neither message nor
    // reload.
    const bool yes = co_await m_scope.guard(showAdminConfirmDialog(std::move(settings)));
    if (!yes)
        co_return;
    auto outcome = co_await m_scope.guard(core::attempt(m_delivery.revokeDeliveryer(rider.userId)));
    if (!outcome) {
        m_notify(adminFailureText(m_texts.revokeFailed, outcome.failure()), core::ToastKind::error);
        co_return;
    }
    m_notify(m_texts.revokeDone, core::ToastKind::success);
    m_reload();
}

void RiderActions::edit(const api::Deliveryer &rider)
{
    m_scope.launch(runForm(rider), m_texts.taskName + u".form"_qs);
}

QCoro::Task<> RiderActions::runForm(api::Deliveryer rider)
{
    const QList<FormFieldConfig> fields = riderFormFields(m_texts.enabledWord, m_texts.disabledWord);
    const QVariantMap initial = riderFormValues(rider);
    // The submit lambda keeps the id and not the rider, since the form supplies the rest of the
    // update.
    const qint64 id = rider.userId;
    FormSubmit submit = [this, id](FormStateData form) -> QCoro::Task<> {
        api::DeliveryerUpdateParam param = riderUpdateFrom(form);
        // A failure goes to the form, which stays open and tells why.
        // The page may go while the update runs: nothing after it then runs.
        co_await m_scope.guard(m_delivery.updateDeliveryer(id, std::move(param)));
        m_notify(m_texts.updateDone, core::ToastKind::success);
        m_reload();
    };
    FormDialogSettings settings{.context = m_page,
                                .title = m_texts.formTitle,
                                .fields = fields,
                                .initialValues = initial,
                                .onSubmit = std::move(submit)};
    // Cancelling needs no code here: the update, the message and the reload sit in the submit
    // lambda, so without a submission nothing is sent.
    co_await m_scope.guard(showFormDialog(std::move(settings)));
}

// Members are set in the order of their declaration, so m_pageState copies the pointer before
// m_load takes it by move. The notify lambda captures this, which holds because m_riderActions is
// a member and goes with the object.
RiderListState::RiderListState(api::AdminDeliveryApi &delivery, std::shared_ptr<AdminPageState> pageState,
                               const QString &failurePrefix, QWidget *dialogContext, RiderActionTexts texts,
                               std::function<void()> reload, QObject *parent)
    : QObject(parent)
    , m_delivery(delivery)
    , m_pageState(pageState)
    , m_load(nullptr, std::move(pageState), failurePrefix)
    , m_riderActions(
          dialogContext, m_delivery, std::move(texts),
          [this](const QString &message, core::ToastKind kind) { Q_EMIT notified(message, kind); }, std::move(reload))
{}

RiderListState::~RiderListState() = default;

// Leaves m_rows alone: the outcome arrives later through notified(), and the new status shows
// after the reload.
void RiderListState::setRiderEnabled(const api::Deliveryer &rider, bool enabled)
{
    m_riderActions.setEnabled(rider, enabled);
}

void RiderListState::revokeRider(const api::Deliveryer &rider)
{
    m_riderActions.revoke(rider);
}

void RiderListState::editRider(const api::Deliveryer &rider)
{
    m_riderActions.edit(rider);
}

} // namespace porlu::features::admin

#include "moc_rider_administration.cpp"
