/*
 * Declares the store preview page together with the bundle of services it needs. The page holds
 * two independent loads, one for the store and one for its products, each with its own flags and
 * result. Its widget pointers lead into the current view and are cleared whenever that view is
 * replaced, so callers should fetch them anew instead of keeping them.
 */
#pragma once

#include "core/ui_kit/kit_services.h"
#include "core/ui_kit/page_load.h"

#include "porlu/api/model/page_product.h"
#include "porlu/api/model/store_response_dto.h"

#include <QCoroTask>

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace porlu::api {
class DefaultApi;
class ProductsApi;
class StoresApi;
} // namespace porlu::api
namespace porlu::core {
class AppRouter;
class IAuthService;
class Logger;
class StoreShareButton;
} // namespace porlu::core

namespace porlu::features::store {

class CollapsingHeaderScrollArea;
class SellerPostsList;

// The references are not owned: the APIs must outlive each page built with them.
struct PublicStorePreviewPageServices {
    api::StoresApi &stores;
    api::ProductsApi &products;
    api::DefaultApi &posts;
    // May be null; the register button then does nothing.
    core::IAuthService *auth = nullptr; // opens the external registration page
    core::KitServices kit;              // the share button's services
};

// "/preview/store/:sellerId": the read-only store for a guest who opened a shared link: the header with
// the store's name and rating, a card that invites to sign in or register (shown to everybody), the store's
// public products and the seller's posts. Neither request ever signs anybody out.
class PublicStorePreviewPage : public QWidget
{
    Q_OBJECT

public:
    // Widest the content column grows, in pixels; on wider windows it is centred.
    static constexpr int kMaxContentWidth = 920;
    static constexpr int kPostsHeight = 400;

    PublicStorePreviewPage(core::AppRouter &router, qint64 sellerId, PublicStorePreviewPageServices services,
                           QWidget *parent = nullptr);
    ~PublicStorePreviewPage() override;

    qint64 sellerId() const { return m_sellerId; }
    // True from construction on, before any request has been sent.
    bool isLoading() const { return m_loading; }
    // Set only after a failed store load and cleared when the next one begins; a failed product
    // load does not touch it.
    const std::optional<QString> &errorText() const { return m_errorText; }
    const std::optional<api::StoreResponseDTO> &store() const { return m_store; }
    // The products on screen. They survive a failed reload and are replaced only when a request
    // succeeds.
    const std::optional<api::PageProduct> &shownPage() const { return m_shownPage; }
    bool isProductLoading() const { return m_productLoading; }
    int pageSize() const { return m_pageSize; }

    // The skeleton, the error body or the loaded page. The widget accessors below return null
    // unless the loaded page is the current view.
    QWidget *currentView() const { return m_view; }
    QToolButton *backButton() const { return m_back; }
    core::StoreShareButton *shareButton() const { return m_share; }
    QWidget *avatar() const { return m_avatar; }
    QLabel *nameLabel() const { return m_name; }
    QLabel *ratingLabel() const { return m_rating; }
    QLabel *reviewCountLabel() const { return m_reviews; }
    QWidget *signInCard() const { return m_signInCard; }
    QPushButton *loginButton() const { return m_login; }
    QPushButton *registerButton() const { return m_register; }
    QWidget *productsSection() const { return m_productsContent; }
    SellerPostsList *postsList() const { return m_posts; }
    // The store (skeleton, store or error) and, below it, its products; each applies only its newest load.
    const core::PageLoad &load() const { return m_load; }
    const core::PageLoad &productLoad() const { return m_productLoad; }

    // Ends by awaiting loadProducts(), so it finishes only after the product request as well.
    QCoro::Task<> loadStoreData();
    // Needs no view: without a loaded page the result is stored and drawn when that page is built.
    QCoro::Task<> loadProducts();
    void navigateToProduct(qint64 productId);
    void navigateToLogin();
    QCoro::Task<> navigateToRegister();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Starts the first load and later watches for a changed page size.
    void followWindowWidth();
    void render();
    void showView(QWidget *view);
    // Clears the pointers only; the widgets themselves are deleted by showView().
    void resetParts();
    QWidget *buildLoaded();
    QWidget *buildHeader(const api::StoreResponseDTO &store);
    QWidget *buildSignInCard(QWidget *parent);
    QWidget *buildErrorBody();
    void renderProducts();
    int productColumns() const;

    core::AppRouter &m_router;
    qint64 m_sellerId;
    PublicStorePreviewPageServices m_services;
    core::Logger &m_log;

    // Starts as true so that the constructor's render() shows the skeleton.
    bool m_loading = true;
    std::optional<QString> m_errorText;
    std::optional<api::StoreResponseDTO> m_store;
    // Empty until products have arrived, and again after an answer without a page.
    std::optional<api::PageProduct> m_shownPage;
    bool m_productLoading = false;
    // Only a starting value: the first show event replaces it before any request is made.
    int m_pageSize = 10;
    // Set at the first show and never cleared, so showing the page again does not repeat the load.
    bool m_firstLoadStarted = false;
    core::PageLoad m_load;
    // Separate from m_load, so a new page size reloads the products without putting the skeleton
    // over the store.
    core::PageLoad m_productLoad{core::LoadState::empty};

    QVBoxLayout *m_layout;
    // Not cleared by resetParts(), because showView() still needs the old view in order to remove
    // it.
    QWidget *m_view = nullptr;
    CollapsingHeaderScrollArea *m_scroll = nullptr;
    QToolButton *m_back = nullptr;
    core::StoreShareButton *m_share = nullptr;
    QWidget *m_avatar = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_rating = nullptr;
    QLabel *m_reviews = nullptr;
    QWidget *m_signInCard = nullptr;
    QPushButton *m_login = nullptr;
    QPushButton *m_register = nullptr;
    QWidget *m_contentBox = nullptr;
    QVBoxLayout *m_productsHolder = nullptr;
    QWidget *m_productsContent = nullptr;
    // Column count of the section now on screen; 0 when none has been rendered.
    int m_productColumns = 0;
    SellerPostsList *m_posts = nullptr;
};

} // namespace porlu::features::store
