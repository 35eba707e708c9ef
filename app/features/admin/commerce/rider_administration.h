#pragma once

#include "features/admin/framework/admin_form_dialog.h"
#include "features/admin/framework/admin_list_load.h"

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/app_toast.h"

#include "porlu/api/model/deliveryer.h"
#include "porlu/api/model/deliveryer_update_param.h"

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QWidget;

namespace porlu::api {
class AdminDeliveryApi;
} // namespace porlu::api

namespace porlu::features::admin {

class AdminPageState;

// What the riders page and the errand service page share.

// The colours of the riders' statuses and statistics.
inline constexpr QRgb kRiderGreen = 0xFF4CAF50;
inline constexpr QRgb kRiderBlue = 0xFF2196F3;
inline constexpr QRgb kRiderOrange = 0xFFFF9800;
inline constexpr QRgb kRiderPurple = 0xFF9C27B0;
inline constexpr QRgb kRiderRed = 0xFFF44336;
inline constexpr QRgb kRiderGrey = 0xFF9E9E9E;

struct AdminDeliveryServices {
    api::AdminDeliveryApi &delivery;
};

// The rider's delivery areas, comma separated.
QString riderAreasText(const api::Deliveryer &rider);
// The order the rider is delivering, "None" for none.
QString riderOrderText(const api::Deliveryer &rider);
// A label that shows its text as typed.
QLabel *riderPlainLabel(const QString &text, QWidget *parent);

// A flat icon button of a rider's row: named <name><userId>, its tip shown as typed.
struct RiderActionButton {
    QString name;
    QString icon;
    QString tip;
    QString accessibleName;
    std::function<void()> action;
};
// The row of a rider's action buttons, their icons `iconSize` wide in the text colour of `parent`.
QWidget *riderActionRow(const api::Deliveryer &rider, const QList<RiderActionButton> &buttons, int iconSize,
                        QWidget *parent);

// The edit form of a rider: display name, delivery areas and status, the status items named by the page.
QList<FormFieldConfig> riderFormFields(const QString &enabledWord, const QString &disabledWord);
QVariantMap riderFormValues(const api::Deliveryer &rider);
// The update the filled form asks for.
api::DeliveryerUpdateParam riderUpdateFrom(const FormStateData &form);

// What a page says about its riders' status change, revocation and edit.
struct RiderActionTexts {
    // "<taskName>.status", ".revoke" and ".form" name the actions in the logs.
    QString taskName;
    QString statusFailed;
    QString enabledDone;
    QString disabledDone;
    QString revokeTitle;
    // The confirmation's words after the rider's name and id: "確定要撤銷 <name>（ID: <id>）<revokeQuestion>".
    QString revokeQuestion;
    QString revokeFailed;
    QString revokeDone;
    QString formTitle;
    // The form's status items.
    QString enabledWord;
    QString disabledWord;
    QString updateDone;
};

// A rider's status change, revocation (after a confirmation) and edit form, as the riders page and the errand
// service page both run them: a failure and a success are told through `notify`, and a change reloads the page.
// Its actions end with it.
class RiderActions
{
public:
    using Notify = std::function<void(const QString &message, core::ToastKind kind)>;

    RiderActions(QWidget *page, api::AdminDeliveryApi &delivery, RiderActionTexts texts, Notify notify,
                 std::function<void()> reload);

    void setEnabled(const api::Deliveryer &rider, bool enabled);
    void revoke(const api::Deliveryer &rider);
    void edit(const api::Deliveryer &rider);

private:
    QCoro::Task<> runStatus(api::Deliveryer rider, bool enabled);
    QCoro::Task<> runRevoke(api::Deliveryer rider);
    QCoro::Task<> runForm(api::Deliveryer rider);

    QWidget *m_page;
    api::AdminDeliveryApi &m_delivery;
    RiderActionTexts m_texts;
    Notify m_notify;
    std::function<void()> m_reload;
    core::CoroutineScope m_scope;
};

// What the riders and the errand service pages' states share: the server page of riders, the loading flag, the
// load error in words, and a rider's status change, revocation and edit (told through notified(), then the
// reload the page names).
class RiderListState : public QObject
{
    Q_OBJECT

public:
    ~RiderListState() override;

    const QList<api::Deliveryer> &rows() const { return m_rows; }
    bool isLoading() const { return m_loading; }
    // Why the last load failed, in words; none after a load that succeeded.
    const std::optional<QString> &loadError() const { return m_loadError; }
    AdminListLoad &listLoad() { return m_load; }

    void setRiderEnabled(const api::Deliveryer &rider, bool enabled);
    void revokeRider(const api::Deliveryer &rider);
    void editRider(const api::Deliveryer &rider);

Q_SIGNALS:
    // A shown load began: the loading flag is set.
    void loadStarted();
    void rowsLoaded();
    // A load failed; loadError() says why.
    void loadFailed();
    // How an action ended, in words.
    void notified(const QString &message, core::ToastKind kind);

protected:
    // `failurePrefix` begins a load's error; `dialogContext` is where the revocation's confirmation and the edit
    // form open; `reload` runs once an action is done.
    RiderListState(api::AdminDeliveryApi &delivery, std::shared_ptr<AdminPageState> pageState,
                   const QString &failurePrefix, QWidget *dialogContext, RiderActionTexts texts,
                   std::function<void()> reload, QObject *parent);

    api::AdminDeliveryApi &m_delivery;
    std::shared_ptr<AdminPageState> m_pageState;
    AdminListLoad m_load;
    QList<api::Deliveryer> m_rows;
    bool m_loading = true;
    std::optional<QString> m_loadError;
    RiderActions m_riderActions;
};

} // namespace porlu::features::admin
