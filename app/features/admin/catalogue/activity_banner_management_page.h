#pragma once

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/page_load.h"

#include "porlu/api/model/marketplace_ui_placement_admin_request.h"
#include "porlu/api/model/marketplace_ui_product_list_carousel_admin_response.h"

#include <QCoroTask>

#include <QDialog>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <optional>

class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace porlu::api {
class AdminMarketplaceUiApi;
}

namespace porlu::features::admin {

class AdminPageBase;

// The activity banners above the buyers' product grid, the items of the product list's carousel: four
// counters, one card per item, and the item dialog that creates or edits one item at a time. Every write
// names one item by its placement key, so saving one never rewrites the others.
class ActivityBannerManagementPage : public QWidget
{
    Q_OBJECT

public:
    explicit ActivityBannerManagementPage(const api::AdminMarketplaceUiApi &api, QWidget *parent = nullptr);

    const core::PageLoad &load() const { return m_load; }
    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }
    bool isSwitching(const QString &placementKey) const { return m_switching.contains(placementKey); }
    std::optional<QString> errorText() const { return m_error; }
    const std::optional<api::MarketplaceUiProductListCarouselAdminResponse> &carousel() const { return m_data; }
    QDialog *openDialog() const { return m_dialog; }
    AdminPageBase *frame() const { return m_frame; }

    // A date of a detail row: "不限" for none, else local "yyyy/MM/dd HH:mm".
    static QString formatDate(const std::optional<api::WireDateTime> &value);

    void reload();
    void toggleStatus(const api::MarketplaceUiPlacementAdminResponse &item);
    void openEditor(const std::optional<api::MarketplaceUiPlacementAdminResponse> &item);

private:
    QCoro::Task<> loadCarousel();
    QCoro::Task<> sendStatus(QString placementKey, bool wasEnabled);
    QCoro::Task<> editAndSave(std::optional<api::MarketplaceUiPlacementAdminResponse> item);
    QCoro::Task<bool> keepWriteAnswer(std::optional<api::MarketplaceUiProductListCarouselAdminResponse> answer);
    void render();
    void updateButtons();
    QWidget *buildHeader();
    QWidget *buildItemCard(const api::MarketplaceUiPlacementAdminResponse &item);

    const api::AdminMarketplaceUiApi &m_api;
    std::optional<api::MarketplaceUiProductListCarouselAdminResponse> m_data;
    bool m_loading = false;
    bool m_saving = false;
    QSet<QString> m_switching; // placement keys whose switch runs
    std::optional<QString> m_error;
    AdminPageBase *m_frame = nullptr;
    QToolButton *m_refreshButton = nullptr;
    QPushButton *m_addButton = nullptr;
    QVBoxLayout *m_bodyHost = nullptr;
    QWidget *m_body = nullptr;
    QPointer<QDialog> m_dialog;
    core::PageLoad m_load;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::admin
