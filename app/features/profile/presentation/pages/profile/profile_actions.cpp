/*
 * Carries out a role switch and a sign-out for a profile page: ask in a dialog, change the stored
 * state, then navigate. The public methods do the checks and the error toast, while the private
 * step coroutines do the work under attempt(), so an exception in them comes back as a failed
 * result to log. The page is held through a QPointer and tested again after awaits, because it can
 * be destroyed while a coroutine is suspended. Stored state is changed before navigation, so a
 * page that vanishes midway may leave the change made and the navigation skipped.
 */
#include "features/profile/presentation/pages/profile/profile_actions.h"

#include "core/ui_kit/text_styles.h"
#include "features/profile/presentation/pages/profile_page.h"
#include "features/profile/presentation/pages/profile_widgets/profile_dialog_parts.h"
#include "features/profile/presentation/state/profile_data.h"

#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/async/detached_task.h"
#include "core/auth/auth_service.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/services/favorite_service.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/services/user_preferences.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/modal_backdrop.h"
#include "core/utils/logger_config.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <optional>
#include <stdexcept>

namespace porlu::features::profile {

using namespace core;

namespace {

Logger &logger()
{
    static Logger &instance = LoggerConfig::getLogger(u"ProfileActions"_qs);
    return instance;
}

QCoro::Task<bool> awaitDialog(QDialog *dialog)
{
    // Completes when the dialog closes, also when its parent takes it down first.
    Completer<bool> closed;
    // Both handlers are connected before open(), which returns at once; the coroutine then waits
    // at value() while the event loop goes on. Accepting gives true, while the cancel button and
    // other ways of rejecting give false.
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [closed](int result) mutable { closed.complete(result == QDialog::Accepted); });
    QObject::connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(false); });
    dialog->open();
    co_return co_await closed.value();
}

// Builds the dialog without showing it, so the caller can still set it up before awaitDialog().
// body runs during this call, ahead of the button row, which puts its lines above the buttons and
// lets it capture the caller's locals by reference.
QDialog *confirmationDialog(QWidget *context, const QString &name, const QString &title, const QString &cancelLabel,
                            const QString &confirmLabel, const std::function<void(QDialog *)> &body)
{
    const auto &l = l10n::catalogue();
    QDialog *dialog = makeDialog(context, name, title);
    body(dialog);
    QHBoxLayout *row = buttonRow(dialog);
    QPushButton *cancel = addButton(dialog, row, u"cancelButton"_qs, l.cancel(), cancelLabel);
    QPushButton *confirm = addFilledButton(dialog, row, u"confirmButton"_qs, l.confirm(), confirmLabel);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    return dialog;
}

// One route as a whole new stack (a braced list inside a coroutine trips g++ 12).
QList<PageRouteInfo> onlyRoute(PageRouteInfo route)
{
    QList<PageRouteInfo> stack;
    stack.append(std::move(route));
    return stack;
}

// Reads one field as text, with an empty result for a missing record, a record that is not an
// object, a missing key or a null. A string comes back without quotes and other values as their
// JSON text, so the number 42 gives "42". switchSteps() takes an empty result to mean that the
// role is not set up yet.
QString recordText(const std::optional<api::Json> &record, const char *key)
{
    if (!record || !record->is_object())
        return {};
    const auto it = record->find(key);
    if (it == record->end() || it->is_null())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    return QString::fromStdString(it->dump());
}

} // namespace

QCoro::Task<bool> confirmRoleSwitch(QWidget *context, QString role, QString label, QObject *dimmedWhile)
{
    const auto &l = l10n::catalogue();
    QDialog *dialog = confirmationDialog(context, u"switchRoleDialog"_qs, l.switchRole(), l.cancelSwitchRoleSemantics(),
                                         l.confirmSwitchRoleSemantics(), [&](QDialog *frame) {
                                             addBodyLine(frame, u"switchRoleQuestion"_qs, l.confirmSwitchRole(label));
                                             // Two roles have a benefits text. For any other role
                                             // the string is empty and the dialog shows the
                                             // question alone.
                                             const QString benefits = role == u"seller"_qs     ? l.sellerBenefits()
                                                                      : role == u"delivery"_qs ? l.deliveryBenefits()
                                                                                               : QString();
                                             if (benefits.isEmpty())
                                                 return;
                                             // The cast relies on makeDialog() giving the frame a
                                             // QVBoxLayout; another layout type there would make
                                             // this call undefined.
                                             static_cast<QVBoxLayout *>(frame->layout())->addSpacing(8);
                                             QColor muted = ThemeHelper::themeOf(frame).colorScheme.onSurface;
                                             muted.setAlphaF(0.7);
                                             for (const auto &[name, text] :
                                                  {std::pair{u"switchBenefitsTitle"_qs, l.switchBenefits()},
                                                   std::pair{u"switchBenefitsText"_qs, benefits}}) {
                                                 QLabel *line = addBodyLine(frame, name, text);
                                                 QFont font = line->font();
                                                 font.setPixelSize(12);
                                                 line->setFont(font);
                                                 core::setTextColour(line, muted);
                                             }
                                         });
    // Arranged before the dialog opens, so that it is in place by the time the user accepts.
    ModalBackdrop::keepScrimAfterAccept(dialog, dimmedWhile);
    co_return co_await awaitDialog(dialog);
}

// Works like confirmRoleSwitch() but with a single message line. The dialog is built before the
// first suspension, so context is not used after the wait begins.
QCoro::Task<bool> confirmLogout(QWidget *context, QObject *dimmedWhile)
{
    const auto &l = l10n::catalogue();
    QDialog *dialog = confirmationDialog(
        context, u"logoutDialog"_qs, l.logoutConfirm(), l.cancelLogoutSemantics(), l.confirmLogoutSemantics(),
        [&](QDialog *frame) { addBodyLine(frame, u"logoutMessage"_qs, l.logoutConfirmMessage()); });
    ModalBackdrop::keepScrimAfterAccept(dialog, dimmedWhile);
    co_return co_await awaitDialog(dialog);
}

// The services are a struct of references, so copying it is cheap but the services themselves must
// outlive the running actions.
ProfileActions::ProfileActions(ProfileActionsServices services, ProfilePage *page)
    : m_services(services)
    , m_page(page)
{}

// The checks run in a fixed order: a busy page ignores the request, a role in maintenance gets its
// message even if it is the current one, and the current role gets an info toast. What remains
// goes to switchSteps().
QCoro::Task<> ProfileActions::switchRole(QString role)
{
    QPointer<ProfilePage> page = m_page;
    if (!page || page->isBusy())
        co_return;
    if (page->isRoleInMaintenance(role)) {
        page->showMaintenanceToast(ProfilePage::getMaintenanceMessage(role));
        co_return;
    }
    const auto &l = l10n::catalogue();
    if (role == page->getCurrentRole()) {
        page->showProfileActionToast(l.alreadyInRole(ProfilePage::getRoleDisplayName(role)), core::ToastKind::info);
        co_return;
    }
    // A cancelled dialog also counts as success here, since switchSteps() then returns normally
    // after clearing the switching flag itself.
    const auto switched = co_await attempt(switchSteps(role));
    if (switched)
        co_return;
    logger().warning(u"Error switching role: "_qs + switched.describeForLog());
    if (!page)
        co_return;
    // The steps may have thrown after setting these flags, so both are reset here; otherwise the
    // page would keep showing a switch in progress.
    page->setLoading(false);
    page->setSwitchingRole(false);
    page->showProfileActionToast(l.roleSwitchFailed(), core::ToastKind::error, 3000);
}

QCoro::Task<> ProfileActions::switchSteps(QString role)
{
    // Page and services are copied into the coroutine frame before the first suspension, and
    // nothing after that reads this object's members.
    QPointer<ProfilePage> page = m_page;
    ProfileActionsServices services = m_services;
    const auto &l = l10n::catalogue();
    page->setSwitchingRole(true);
    const QString label = ProfilePage::getRoleDisplayName(role);
    // Confirmed, the window stays dimmed while the switch runs: the page is leaving, and is not shown (and painted)
    // undimmed once more on its way out. It lifts for the outcome's toast, and with a failure.
    auto dimmed = std::make_unique<QObject>();
    const bool confirmed = co_await confirmRoleSwitch(page, role, label, dimmed.get());
    if (!confirmed) {
        if (page)
            page->setSwitchingRole(false);
        co_return;
    }

    // The account changes several times on the way; the page is left behind at the end, so its settings list is
    // not built again on each change.
    std::optional<ProfilePage::SettingsBatch> batch;
    // The page may have gone while the dialog was open. The cached profile and user information
    // are still cleared in that case, but the role is not stored.
    if (page)
        batch.emplace(*page);
    services.auth.clearProfileCache();
    // Failing to clear the cached user information is logged and does not stop the switch.
    const auto cleared = co_await attempt(services.preferences.clearUserInfo());
    if (!cleared)
        logger().warning(u"清除用戶資訊緩存失敗: "_qs + cleared.describeForLog());
    if (!page)
        co_return;
    page->setLoading(true);
    // From here the cards show the switch running until the page leaves; they are built again only if it stays.
    const ProfilePage::RolePartsBatch cards(*page);
    // The role is stored before the profile is fetched again. If the page goes during that fetch,
    // the new role stays stored and only the toast and the navigation are dropped.
    co_await services.store.setString(u"role"_qs, role);

    std::optional<api::Json> record;
    // A failed refresh falls back on the profile already held, so the destination can still be
    // chosen. A refresh that succeeds without a profile leaves the record empty, and a seller or
    // deliverer is then sent to the registration route.
    const auto refreshed = co_await attempt(services.auth.getProfile(true));
    if (refreshed) {
        if (*refreshed)
            record = (*refreshed)->toJson();
    } else {
        logger().warning(u"切換角色後刷新用戶資訊失敗，使用現有狀態判斷去向: "_qs + refreshed.describeForLog());
        if (services.profile.value())
            record = services.profile.value()->userInfoJson;
    }
    if (!page)
        co_return;
    page->setLoading(false);
    page->setSwitchingRole(false);
    // Invalidated after the held profile has had its chance to serve as the fallback record above.
    services.profile.invalidate();
    dimmed.reset();
    page->showProfileActionToast(l.roleSwitchSuccess(), core::ToastKind::success);
    if (!page)
        co_return;

    AppRouter &router = services.router;
    // A record with a non-empty storeName replaces the whole stack with the seller's home. With
    // storeName null, recordText() returns an empty string and the application route is opened
    // without replacing the stack. The delivery role follows the same pattern with its own field,
    // and other roles go to the user's home without looking at the record.
    if (role == u"seller"_qs) {
        if (!recordText(record, "storeName").isEmpty())
            co_await router.replaceAll(onlyRoute(SellerHomeRoute()));
        else
            openRoute(router, SellerApplicationRoute(), u"ProfileActions.sellerApplication"_qs);
    } else if (role == u"delivery"_qs) {
        if (!recordText(record, "displayDeliveryerName").isEmpty())
            co_await router.replaceAll(onlyRoute(DeliveryRoute()));
        else
            openRoute(router, DeliveryRegisterRoute(), u"ProfileActions.deliveryRegister"_qs);
    } else {
        co_await router.replaceAll(onlyRoute(UserHomeRoute()));
    }
}

// The dialog is awaited outside attempt(), so that covers just the sign-out steps. logoutSteps()
// is called through this object after the dialog closes, so the object must live at least that
// long.
QCoro::Task<> ProfileActions::logout()
{
    QPointer<ProfilePage> page = m_page;
    if (!page)
        co_return;
    // Confirmed, the window stays dimmed until the sign-out is through: the page is leaving, and is not shown
    // (and painted) once more on its way out. A failure shows it again with the error.
    auto dimmed = std::make_unique<QObject>();
    const bool confirmed = co_await confirmLogout(page, dimmed.get());
    if (!confirmed || !page)
        co_return;
    const auto done = co_await attempt(logoutSteps());
    // Released on success and failure alike, and before the error toast, so the toast is not shown
    // over a dimmed window.
    dimmed.reset();
    if (done)
        co_return;
    logger().warning(u"Error during logout: "_qs + done.describeForLog());
    if (page)
        AppToast::error(page, l10n::catalogue().logoutFailed());
}

// Signs out, reads the values to keep, clears the store and writes those values back. The reads
// must come before clear(), which would otherwise take them too. The steps do not stop when the
// page disappears; its absence skips just the navigation at the end.
QCoro::Task<> ProfileActions::logoutSteps()
{
    QPointer<ProfilePage> page = m_page;
    ProfileActionsServices services = m_services;
    co_await services.auth.logout();

    const std::optional<QString> email = co_await services.preferences.getSavedEmail();
    const std::optional<QString> lastUsername = co_await services.preferences.getLastUsername();
    IKeyValueStore &store = services.store;
    const std::optional<bool> hint = store.getBool(kPasskeyHintKey.toString());
    const std::optional<bool> dismissed = store.getBool(kPasskeyPromptDismissedKey.toString());
    const std::optional<QString> account = store.getString(kPasskeyAccountKey.toString());
    // Favourites belong to the device, not to the account: the next user who signs in here sees them.
    const std::optional<QStringList> favourites = store.getStringList(FavoriteService::kKey);

    // A store that keeps the old entries must not read as a finished sign-out.
    if (!co_await store.clear())
        throw std::runtime_error("The preferences could not be cleared");
    if (!co_await services.secureStore.remove(UserPreferences::kPasswordKey.toString()))
        throw std::runtime_error("The remembered password could not be removed");
    // The running program keeps its theme, as it keeps its language, until it restarts with the defaults.

    if (email && !email->isEmpty())
        co_await services.preferences.saveEmail(*email);
    // An empty name or address is treated like a missing one and is not written back.
    if (lastUsername && !lastUsername->isEmpty())
        co_await services.preferences.saveLastUsername(*lastUsername);
    // This tests whether a value was stored, not what it is: a stored false is written back as
    // false, and a key that was absent stays absent.
    if (hint)
        co_await store.setBool(kPasskeyHintKey.toString(), *hint);
    if (dismissed)
        co_await store.setBool(kPasskeyPromptDismissedKey.toString(), *dismissed);
    if (account && !account->isEmpty())
        co_await store.setString(kPasskeyAccountKey.toString(), *account);
    // The write is tried when a list existed before. If it fails, the loss is logged and the
    // sign-out goes on, unlike the two removals above, which throw.
    if (favourites && !co_await store.setStringList(FavoriteService::kKey, *favourites))
        logger().warning(u"The favourites could not be kept across the sign-out"_qs);
    co_await services.preferences.clearUserInfo();
    // The login route becomes the entire stack, so going back cannot return to the signed-in
    // pages.
    if (page)
        co_await services.router.replaceAll(onlyRoute(LoginRoute()));
}

} // namespace porlu::features::profile
