#pragma once

#include "core/ui_kit/kit_services.h"

#include "porlu/api/model/product.h"

#include "core/ui_kit/page_load.h"

#include <QCoroTask>

#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace porlu::api {
class ProductsApi;
}
namespace porlu::core {
class AppRouter;
class Carousel;
class IAuthService;
class Logger;
class ProductShareButton;
} // namespace porlu::core

namespace porlu::features::product {

class PreviewImageIndicator;

struct PublicProductPreviewPageServices {
    api::ProductsApi &products;
    core::IAuthService *auth = nullptr; // opens the external registration page
    core::KitServices kit;              // the share button's services
};

// "/preview/products/:productId" for a guest who opened a shared link: the product's pictures, title, price
// and description, the share button, and an invitation to sign in or register. It never buys, saves or chats.
class PublicProductPreviewPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxContentWidth = 920;
    static constexpr int kHeaderHeight = 300;
    static constexpr int kToolbarHeight = 56;
    static constexpr int kAutoPlayMs = 3000;
    static constexpr int kTurnMs = 800;

    PublicProductPreviewPage(core::AppRouter &router, qint64 productId, PublicProductPreviewPageServices services,
                             QWidget *parent = nullptr);
    ~PublicProductPreviewPage() override;

    qint64 productId() const { return m_productId; }
    bool isLoading() const { return m_loading; }
    const std::optional<QString> &errorText() const { return m_error; }
    const std::optional<api::Product> &product() const { return m_product; }
    int currentImage() const { return m_currentImage; }
    // Loading, the product (content), error, or notFound when the server had no product.
    const core::PageLoad &load() const { return m_load; }

    QWidget *currentView() const { return m_view; }
    core::Carousel *carousel() const { return m_carousel; }
    PreviewImageIndicator *indicator() const { return m_indicator; }
    QWidget *noImagePlaceholder() const { return m_noImage; }
    QWidget *descriptionSection() const { return m_description; }
    QWidget *signInPrompt() const { return m_signInPrompt; }
    QToolButton *backButton() const { return m_back; }
    core::ProductShareButton *shareButton() const { return m_share; }
    QPushButton *loginButton() const { return m_login; }
    QPushButton *registerButton() const { return m_register; }
    QPushButton *retryButton() const { return m_retry; }

    // The addresses that are shown: not blank, and of the http or https scheme, in their order.
    static QStringList displayableImageUrls(const api::Product &product);

    QCoro::Task<> loadProduct();
    void navigateToLogin();
    QCoro::Task<> navigateToRegister();

private:
    void render();
    void showView(QWidget *view);
    void resetParts();
    QWidget *buildStateBody(QWidget *panel, const QString &objectName);
    QWidget *buildProduct(const api::Product &product);
    QWidget *buildImageCarousel(const QStringList &urls, QWidget *parent);
    QWidget *buildNoImagePlaceholder(QWidget *parent);
    QWidget *buildProductImage(const QString &url);
    QWidget *buildSignInPrompt(QWidget *parent);
    void goBack();

    core::AppRouter &m_router;
    qint64 m_productId;
    PublicProductPreviewPageServices m_services;
    core::Logger &m_log;

    bool m_loading = true;
    std::optional<QString> m_error;
    std::optional<api::Product> m_product;
    int m_currentImage = 0;
    core::PageLoad m_load;

    QVBoxLayout *m_layout;
    QWidget *m_view = nullptr;
    core::Carousel *m_carousel = nullptr;
    PreviewImageIndicator *m_indicator = nullptr;
    QWidget *m_noImage = nullptr;
    QWidget *m_description = nullptr;
    QWidget *m_signInPrompt = nullptr;
    QToolButton *m_back = nullptr;
    core::ProductShareButton *m_share = nullptr;
    QPushButton *m_login = nullptr;
    QPushButton *m_register = nullptr;
    QPushButton *m_retry = nullptr;
};

} // namespace porlu::features::product
