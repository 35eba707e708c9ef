#pragma once

#include "features/store/presentation/store_settings/store_edit_dialogs.h"

#include "core/async/coroutine_scope.h"
#include "core/services/sse/global_event_bus.h"
#include "core/ui_kit/page_load.h"

#include "porlu/api/model/store_response_dto.h"
#include "porlu/api/model/store_update_param.h"
#include "porlu/api/model/storefront_home_response.h"

#include <QCoroTask>

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QStackedWidget;

namespace porlu::api {
class StorefrontHomeApi;
class StoresApi;
} // namespace porlu::api

namespace porlu::core {
class AppRouter;
class Logger;
class SseService;
class StorefrontHomeRepository;
} // namespace porlu::core

namespace porlu::features::store {

class SellerStoreBasicInfoCard;
class SellerStoreStorefrontHomeCard;

struct SellerStoreSettingsServices {
    api::StoresApi &stores;
    core::SseService *events = nullptr; // none: no live reloads
    StoreImageUploadServices uploads;
    StoreAddressMapServices map;
    // The custom storefront home's row: its status, and the router that opens its page. Without them the
    // row is not shown.
    api::StorefrontHomeApi *storefrontHomes = nullptr;
    core::AppRouter *router = nullptr;
};

// "/seller/store-settings": the seller's own store in three collapsible sections (basic, contact, shipping).
// Every row opens the dialog of its field, the switch turns the store on and off, and each change goes to
// the server as one whole update followed by a reload; live store events reload too. A fourth card leads to
// the custom storefront home and tells its status. While an update and
// its reload run, the rows and the switch are disabled, so no edit is built from the store before it.
class SellerStoreSettingsPage : public QWidget
{
    Q_OBJECT

public:
    enum Section {
        basicSection,
        contactSection,
        shippingSection
    };
    static const QStringList &storeEventTypes();

    SellerStoreSettingsPage(SellerStoreSettingsServices services, std::function<void()> onBack,
                            QWidget *parent = nullptr);
    ~SellerStoreSettingsPage() override;

    QCoro::Task<> loadStoreData();
    QCoro::Task<> updateStoreInfo(api::StoreResponseDTO record);
    void updateStoreStatus(bool active);
    void updateStoreLogo(QString url);
    void updateStoreCover(QString url);
    void handleStoreEvent(const QString &type);
    QCoro::Task<> loadHomeStatus();
    // What the storefront home's row says: the home's status, loading, or that it could not be read.
    QString storefrontHomeStatusText() const;

    bool isLoading() const { return m_loading; }
    bool isUpdating() const { return m_updating; }
    const std::optional<QString> &error() const { return m_error; }
    const std::optional<api::StoreResponseDTO> &store() const { return m_store; }
    bool isExpanded(Section section) const { return m_expanded.at(std::size_t(section)); }
    // loading (skeleton), error, empty or content (the three cards).
    const core::PageLoad &load() const { return m_load; }
    const core::PageLoad &homeLoad() const { return m_homeLoad; }
    // The dialog a row opened last, while it is open.
    QDialog *openDialog() const { return m_dialog; }

private:
    void startLoad();
    // Loads and reports whether this load's answer was applied (false when a newer load took over).
    QCoro::Task<bool> reloadStore();
    QCoro::Task<> updateStoreImage(bool logo, QString url);
    void subscribeToStoreEvents();
    void showNotification(const QString &text);
    void render();
    QWidget *buildCards();
    QWidget *buildStatePanel();
    void openRow(const QString &row);
    void toggleSection(Section section);
    void setUpdating(bool updating);
    QCoro::Task<> openStorefrontHome();
    void showHomeStatus();

    SellerStoreSettingsServices m_services;
    core::Logger &m_logger;
    bool m_loading = true;
    std::optional<QString> m_error;
    std::optional<api::StoreResponseDTO> m_store;
    std::array<bool, 3> m_expanded{true, true, true};
    int m_scrollOffset = 0; // of the cards, kept over their rebuilds
    bool m_updating = false;
    std::vector<core::EventSubscription> m_subscriptions;
    QStackedWidget *m_body = nullptr;
    QPointer<QWidget> m_view;
    QPointer<QDialog> m_dialog;
    std::unique_ptr<core::StorefrontHomeRepository> m_homes;
    std::optional<api::StorefrontHomeResponse> m_home;
    bool m_homeFailed = false;
    QPointer<SellerStoreStorefrontHomeCard> m_homeCard;
    core::PageLoad m_load;
    core::PageLoad m_homeLoad;
    core::CoroutineScope m_actions; // the updates
};

} // namespace porlu::features::store
