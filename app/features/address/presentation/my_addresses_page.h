#pragma once

#include "features/address/presentation/widgets/unified_address_management_selector.h"

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/page_load.h"

#include "porlu/api/model/user_address.h"

#include <QCoroTask>

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QDialog;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace porlu::core {
class AppRouter;
}

namespace porlu::features::address {

// The signed-in buyer's address book: the delivery addresses by provider, with adding, editing, making one the
// default and deleting; the list reloads from the server after every change.
class MyAddressesPage : public QWidget
{
    Q_OBJECT

public:
    explicit MyAddressesPage(core::AppRouter &router, QWidget *parent = nullptr);
    ~MyAddressesPage() override;

    // "sevenEleven" -> "SEVEN_ELEVEN", ...; none for any other key.
    static std::optional<QString> convertServiceProviderToServiceType(const QString &providerKey);

    void loadAddresses();
    void showAddEditDialog(std::optional<api::UserAddress> address);
    void showAddEditDialogForServiceProvider(const QString &providerKey);
    void setDefaultAddress(qint64 addressId);
    void deleteAddress(qint64 addressId);

    // loading, empty (also after a failed first load, under the error banner) or content.
    core::LoadState shown() const { return m_load.state(); }
    const UserAddressList &addresses() const { return m_addresses; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    QWidget *errorBanner() const { return m_banner; }
    QLabel *errorText() const { return m_bannerText; }
    QPushButton *retryButton() const { return m_retry; }
    UnifiedAddressManagementSelector *selector() const { return m_selector; }
    QWidget *emptyState() const { return m_empty; }
    QWidget *skeleton() const { return m_skeleton; }
    QDialog *deleteDialog() const { return m_deleteDialog; }

private:
    struct Backend;

    void showState();
    // The backend rides along so that its service outlives a page closed while it answers. Never fails.
    QCoro::Task<> runLoad(std::shared_ptr<Backend> backend);
    static QCoro::Task<> runPush(QPointer<MyAddressesPage> self, QPointer<core::AppRouter> router,
                                 std::optional<api::Json> editAddress, std::optional<QString> serviceType);
    QCoro::Task<> runSetDefault(std::shared_ptr<Backend> backend, qint64 addressId);
    QCoro::Task<> runDelete(std::shared_ptr<Backend> backend, qint64 addressId);
    // Loads and waits for that load's answer.
    static QCoro::Task<> reload(QPointer<MyAddressesPage> self);

    core::AppRouter &m_router;
    std::shared_ptr<Backend> m_backend;
    UserAddressList m_addresses;
    bool m_isLoading = true;
    std::optional<QString> m_errorMessage;
    core::PageLoad m_load;
    core::CoroutineScope m_actions;

    QWidget *m_banner = nullptr;
    QLabel *m_bannerText = nullptr;
    QPushButton *m_retry = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_skeleton = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_listBox = nullptr;
    QPointer<UnifiedAddressManagementSelector> m_selector;
    QPointer<QDialog> m_deleteDialog;
};

} // namespace porlu::features::address
