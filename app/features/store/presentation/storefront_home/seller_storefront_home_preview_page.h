#pragma once

#include "core/ui_kit/page_load.h"
#include "features/store/presentation/widgets/storefront_home_platform_renderer.h"

#include <QCoroTask>

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace porlu::api {
class StorefrontHomeApi;
}
namespace porlu::core {
class AppRouter;
class StorefrontHomeRepository;
} // namespace porlu::core

namespace porlu::features::store {

struct SellerStorefrontHomePreviewServices {
    api::StorefrontHomeApi &storefrontHomes;
    // The product blocks' search and quick add; the page gives them its router.
    StorefrontHomeRendererServices renderer;
};

// "/seller/storefront-home/preview": the seller's storefront home as buyers will see it, with the store's real
// products. The status page and the editor hand it the text through the two values below just before they
// open it; without a text it loads the preview from the server. Every way back goes to the status page.
class SellerStorefrontHomePreviewPage : public QWidget
{
    Q_OBJECT

public:
    // The hand-over values: set by whoever opens the page, kept for the next opening without new ones, and
    // cleared when the signed-in account changes.
    static std::optional<QString> pendingHtml;
    static std::optional<qint64> pendingSellerId;
    static void clearPending();

    SellerStorefrontHomePreviewPage(core::AppRouter &router, SellerStorefrontHomePreviewServices services,
                                    QWidget *parent = nullptr);
    ~SellerStorefrontHomePreviewPage() override;

    QCoro::Task<> loadPreviewFallback();
    void goBackToHome();

    const std::optional<QString> &html() const { return m_html; }
    std::optional<qint64> sellerId() const { return m_sellerId; }
    bool isLoading() const { return m_loading; }
    const std::optional<QString> &errorText() const { return m_error; }
    const core::PageLoad &load() const { return m_load; }

    QWidget *appBar() const { return m_appBar; }
    QWidget *currentView() const { return m_view; }
    StorefrontHomePlatformRenderer *renderer() const { return m_renderer; }
    QPushButton *reloadButton() const { return m_reload; }
    QPushButton *previousPageButton() const { return m_previous; }

private:
    void startFallback();
    void render();
    QWidget *buildEmptyPanel();

    core::AppRouter &m_router;
    std::unique_ptr<core::StorefrontHomeRepository> m_repository;
    StorefrontHomeRendererServices m_rendererServices;
    core::PageLoad m_load;

    std::optional<QString> m_html;
    std::optional<qint64> m_sellerId;
    bool m_loading = false;
    std::optional<QString> m_error;

    QWidget *m_appBar = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
    QWidget *m_view = nullptr;
    StorefrontHomePlatformRenderer *m_renderer = nullptr;
    QPushButton *m_reload = nullptr;
    QPushButton *m_previous = nullptr;
};

} // namespace porlu::features::store
