#pragma once

#include "porlu/api/model/public_storefront_home_response.h"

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
class Logger;
class StorefrontHomeRepository;
} // namespace porlu::core

namespace porlu::features::store {

struct PublicStorefrontHomePageServices {
    api::StorefrontHomeApi &storefrontHomes;
    // The product blocks' search and quick add; the page gives them its router.
    StorefrontHomeRendererServices renderer;
};

// "/storefront/home/:sellerId": a seller's published storefront home, for anybody. It loads once; when there
// is nothing to show it says so and offers a reload. No failure here ever signs anybody out.
class PublicStorefrontHomePage : public QWidget
{
    Q_OBJECT

public:
    PublicStorefrontHomePage(core::AppRouter &router, qint64 sellerId, PublicStorefrontHomePageServices services,
                             QWidget *parent = nullptr);
    ~PublicStorefrontHomePage() override;

    qint64 sellerId() const { return m_sellerId; }
    bool isLoading() const { return m_loading; }
    const std::optional<QString> &errorText() const { return m_error; }
    const std::optional<api::PublicStorefrontHomeResponse> &home() const { return m_home; }
    // Loading, the home (content) or the panel that says it is not published (notFound).
    const core::PageLoad &load() const { return m_load; }

    QWidget *currentView() const { return m_view; }
    QWidget *appBar() const { return m_appBar; }
    StorefrontHomePlatformRenderer *renderer() const { return m_renderer; }
    QPushButton *reloadButton() const { return m_reload; }

    QCoro::Task<> loadHome();

private:
    void render();
    void showView(QWidget *view);
    QWidget *buildNotPublished();

    core::AppRouter &m_router;
    qint64 m_sellerId;
    core::Logger &m_log;
    std::unique_ptr<core::StorefrontHomeRepository> m_repository;
    StorefrontHomeRendererServices m_rendererServices;

    bool m_loading = true;
    std::optional<QString> m_error;
    std::optional<api::PublicStorefrontHomeResponse> m_home;
    core::PageLoad m_load;

    QVBoxLayout *m_layout;
    QWidget *m_view = nullptr;
    QWidget *m_appBar = nullptr;
    StorefrontHomePlatformRenderer *m_renderer = nullptr;
    QPushButton *m_reload = nullptr;
};

} // namespace porlu::features::store
