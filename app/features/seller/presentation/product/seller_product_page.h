#pragma once

#include "features/seller/presentation/product/seller_product_page_views.h"
#include "features/seller/presentation/product_form/product_form.h"

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/page_load.h"

#include "porlu/api/model/product.h"
#include "porlu/api/model/product_create_param.h"

#include <QCoroTask>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <exception>
#include <optional>

class QLabel;

namespace porlu::api {
class ProductsApi;
}

namespace porlu::core {
class AppRouter;
class FileUploadService;
class KitClock;
class KitTimer;
class Logger;
} // namespace porlu::core

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::features::seller {

struct SellerProductPageServices {
    api::ProductsApi &products;
    core::FileUploadService &uploads;
    core::AppRouter &router;
    ProductFormServices form;
    core::KitClock *clock = nullptr; // none: the system clock
};

// The seller's page of one product ("/seller/product"): a new product without an id, an edit of the product of
// that id otherwise. It holds the record the form reports (with a new product's category defaults and quick fill
// written into the form itself), loads the edited product, and saves through the submit bar: the checks, the
// picked images uploaded, the create or the update, the success toast, and 300 ms later the page closes with
// true. An edit cannot be saved before its product has loaded.
class SellerProductPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kCloseDelayMs = 300;

    SellerProductPage(SellerProductPageServices services, std::optional<QString> productId, QWidget *parent = nullptr);
    ~SellerProductPage() override;

    bool isEditMode() const { return m_productId.has_value(); }
    const std::optional<QString> &productId() const { return m_productId; }
    bool isLoading() const { return m_isLoading; }
    bool isUploadingImages() const { return m_isUploadingImages; }
    const std::optional<api::Product> &product() const { return m_product; }
    const std::optional<api::ProductCreateParam> &formData() const { return m_formData; }
    const QStringList &uploadedImageUrls() const { return m_uploadedImageUrls; }
    QSet<QString> deletedImageUrls() const;
    const QString &pageTitle() const { return m_pageTitle; }
    const QString &submitButtonText() const { return m_submitButtonText; }
    const core::PageLoad &pageLoad() const { return m_load; }

    ProductForm *form() const { return m_body->form(); }
    SellerProductFormBody *formBody() const { return m_body; }
    SellerProductSubmitBar *submitBar() const { return m_submitBar; }
    SellerProductFormSkeleton *skeleton() const { return m_skeleton; }
    QLabel *titleLabel() const { return m_title; }

    // Loads the edited product again (the failed load's Retry).
    void reload();
    // Fills a new product's core fields; nothing in an edit.
    void quickFill();
    // What the submit bar starts.
    void save();

    // The text a failed save shows: an image message the failure names, else the server's message, else the
    // mode's own failure text.
    static QString saveErrorText(const std::exception_ptr &failure, bool isEditMode,
                                 const l10n::AppLocalizations &l10n);

private:
    QCoro::Task<> loadProduct();
    QCoro::Task<> saveProduct();
    QCoro::Task<> uploadPickedImages(PickedImageFiles files);
    void formChanged(const api::ProductCreateParam &record, const DeletedImageUrls &deletedImageUrls);
    void imageChanged(const std::optional<PickedImageFiles> &files);
    void categoryChosen(api::ProductCategoryEnum category);
    void closeAfterSave();
    void retranslate();
    void refresh();
    void showLoadFailure(const QString &title, const QString &text);

    SellerProductPageServices m_services;
    std::optional<QString> m_productId;
    core::Logger &m_logger;
    QString m_pageTitle;
    QString m_submitButtonText;
    bool m_isLoading = false;
    bool m_isUploadingImages = false;
    std::optional<api::Product> m_product;
    std::optional<api::ProductCreateParam> m_formData;
    QStringList m_uploadedImageUrls;
    DeletedImageUrls m_deletedImageUrls;
    QSet<QString> m_uploadedFileIds;
    // The publishing switch as the seller moved it in an edit; none while untouched.
    std::optional<bool> m_chosenOnSale;

    QLabel *m_title = nullptr;
    SellerProductFormSkeleton *m_skeleton = nullptr;
    QWidget *m_content = nullptr;
    // In place of the form while an edit has no product to show: why, and a retry.
    QWidget *m_failureView = nullptr;
    std::optional<QString> m_loadFailure;
    SellerProductFormBody *m_body = nullptr;
    SellerProductSubmitBar *m_submitBar = nullptr;
    core::KitTimer *m_closeTimer = nullptr;
    core::PageLoad m_load;
    core::CoroutineScope m_actions;
};

// The page of the route "/seller/product", built with the route's optional product id.
class SellerProductRoutePage : public QWidget
{
    Q_OBJECT

public:
    SellerProductRoutePage(SellerProductPageServices services, std::optional<QString> productId,
                           QWidget *parent = nullptr);
    SellerProductPage *page() const { return m_page; }

private:
    SellerProductPage *m_page = nullptr;
};

} // namespace porlu::features::seller
