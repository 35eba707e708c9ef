/*
 * Loads the seller's products page by page and changes, deletes or copies single ones, telling its
 * listeners through notify(). A new filter or search starts a refresh, which raises m_generation
 * so that answers to older requests are dropped. The three changing operations share one course:
 * set the loading flag, register the expected echo, send the request, then either record an error
 * or reload the list. Requests run through m_scope, whose cancellation reaches the coroutines as a
 * Cancelled exception.
 */
#include "features/seller/presentation/products/product_management_controller.h"

#include "features/seller/domain/seller_product_list_rules.h"

#include "core/async/attempt.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "core/utils/merge_unique_by.h"

#include "porlu/api/api/products_api.h"
#include "porlu/api/api/stores_api.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::seller {

using namespace core;

namespace {

// These messages are fixed English text and do not go through the localisation catalogue, unlike
// the labels of the delete dialog.
const QString kProductListLoadFailed = QStringLiteral("Failed to load products. Refresh later.");
const QString kProductListNoData = QStringLiteral("Cannot load product data");
const QString kProductStatusFailed = QStringLiteral("Failed to update product status");
const QString kProductStatusEmpty = QStringLiteral("Status update failed");
const QString kProductDeleteFailed = QStringLiteral("Failed to delete product");
const QString kProductDeleted = QStringLiteral("Product deleted successfully");
const QString kProductCopyFailed = QStringLiteral("Failed to copy product");

qint64 productListIdOf(const api::Product &product)
{
    return product.id;
}

// Turns a task with a result into one without, so that deleteProduct can be launched where nobody
// reads its outcome.
QCoro::Task<> productListDropResult(QCoro::Task<bool> task)
{
    co_await std::move(task);
}

} // namespace

ProductManagementController::ProductManagementController(api::StoresApi &stores, api::ProductsApi &products,
                                                         QObject *parent)
    : QObject(parent)
    , m_stores(stores)
    , m_productsApi(products)
    , m_logger(LoggerConfig::getLogger(u"ProductManagementController"_qs))
    , m_selectedStatus(kSellerProductAllStatus)
{}

ProductManagementController::~ProductManagementController() = default;

// Returns the list to the state before the first page. It does not notify and leaves m_generation
// alone, so callers do both where they need it.
void ProductManagementController::resetPagination()
{
    m_currentPage = 0;
    m_hasMore = true;
    m_products = {};
    m_isLoading = false;
    m_isLoadingMore = false;
}

// Wraps runLoad so that cancellation ends quietly here instead of reaching whoever awaits or
// launched the load.
QCoro::Task<> ProductManagementController::loadProducts(bool refresh)
{
    try {
        co_await runLoad(refresh);
    } catch (const Cancelled &) {
        // The controller is gone: nothing is left to change.
    }
}

// Sets the flag before restarting the scope, so that a load begun from then on returns at once in
// runLoad. The loading flags are cleared here because a cancelled load does not reach the lines
// that clear them.
void ProductManagementController::stop()
{
    m_stopped = true;
    m_scope.restart();
    m_isLoading = false;
    m_isLoadingMore = false;
}

// Fetches the next page, or the first one on a refresh. On failure the page number and m_hasMore
// stay as they were, so the next call asks for the same page again.
QCoro::Task<> ProductManagementController::runLoad(bool refresh)
{
    if (m_stopped)
        co_return;
    if (refresh) {
        ++m_generation;
        resetPagination();
    }
    // A refresh passes this check in any case, because resetPagination has just set both flags.
    // Without a refresh, the call ends when the last page is in or while m_isLoadingMore is set,
    // which includes a running status change, deletion or copy.
    if (!m_hasMore || m_isLoadingMore)
        co_return;
    // An empty list counts as a first load and a filled one as loading more, so listeners can show
    // the two differently.
    if (m_products.isEmpty())
        m_isLoading = true;
    else
        m_isLoadingMore = true;
    m_errorMessage.reset();
    notify();

    // Both values are copied before the wait, since a refresh or updatePageSize may change the
    // members meanwhile. The answer has to be judged by the size it was requested with.
    const quint64 generation = m_generation;
    const int size = m_pageSize;
    auto answer = co_await m_scope.guard(attempt(m_stores.searchMyStoreProducts(
        sellerProductSearchParam(m_selectedStatus, m_searchQuery), m_currentPage, size)));
    // If this load began at generation 3 and a refresh made it 4, the answer is dropped. The
    // loading flags are left alone too, as they now belong to the newer load.
    if (generation != m_generation)
        co_return; // a refresh began meanwhile; its own answer applies
    if (!answer) {
        m_logger.warning(u"Loading products failed"_qs, answer.describeForLog());
        m_errorMessage = ErrorDisplayHelper::getErrorMessage(answer.failure(), kProductListLoadFailed);
    } else if (!*answer) {
        m_errorMessage = kProductListNoData;
    } else {
        const QList<api::Product> &content = (*answer)->content;
        // Merging by product id keeps a product from appearing twice when the server's pages shift
        // between two requests.
        m_products = mergeUniqueBy(refresh ? QList<api::Product>() : m_products, content, productListIdOf);
        // Only a full page suggests that more follow. With a size of 20, a page of 13 ends the
        // list; if exactly 40 products exist, a third request brings an empty page and ends it.
        m_hasMore = !content.isEmpty() && content.size() == size;
        ++m_currentPage;
    }
    m_isLoading = false;
    m_isLoadingMore = false;
    notify();
}

void ProductManagementController::setStatus(const std::optional<QString> &status)
{
    // No status means all of them. Listeners hear of the new filter first, then the launched
    // refresh empties the list and loads it.
    m_selectedStatus = status.value_or(kSellerProductAllStatus);
    notify();
    m_scope.launch(loadProducts(true), u"ProductManagementController.setStatus"_qs);
}

void ProductManagementController::setSearchQuery(const QString &keyword)
{
    m_searchQuery = keyword;
    notify();
    m_scope.launch(loadProducts(true), u"ProductManagementController.setSearchQuery"_qs);
}

// Drops the loaded pages, because page numbers counted in the old size no longer match. It starts
// no load; the caller has to ask for one.
void ProductManagementController::updatePageSize(int size)
{
    if (size == m_pageSize)
        return;
    m_pageSize = size;
    resetPagination();
    notify();
}

QCoro::Task<bool> ProductManagementController::toggleProductStatus(api::Product product)
{
    // Worked out in its own statement, so the product is read before it is moved into the next
    // call.
    const api::ProductUpdateParamStatusEnum status = sellerProductToggledStatus(product);
    co_return co_await setProductStatus(std::move(product), status);
}

// The product is taken by value because the coroutine is still using it after the caller has gone
// on. Returns true once the server has confirmed the change and the reload has run, even if that
// reload recorded an error.
QCoro::Task<bool> ProductManagementController::setProductStatus(api::Product product,
                                                                api::ProductUpdateParamStatusEnum status)
{
    m_isLoadingMore = true;
    notify();
    const QString id = QString::number(product.id);
    // Registered before the request is sent, so that an event arriving ahead of the answer is
    // already expected. A failure withdraws it again below, so that it does not match a later
    // event for this product.
    m_echoes.expect({u"PRODUCT_UPDATED"_qs, u"PRODUCT_STATUS_CHANGED"_qs}, id);
    ++m_changing;
    auto answer =
        co_await m_scope.guard(attempt(m_productsApi.updateProduct(sellerProductStatusUpdate(product, status))));
    --m_changing;
    // An empty answer counts as a failure here, with its own message. Only a failed request has
    // details to log.
    if (!answer || !*answer) {
        m_echoes.forget(id);
        if (!answer)
            m_logger.warning(u"Changing the status of product "_qs + QString::number(product.id) + u" failed"_qs,
                             answer.describeForLog());
        m_errorMessage =
            answer ? kProductStatusEmpty : ErrorDisplayHelper::getErrorMessage(answer.failure(), kProductStatusFailed);
        m_isLoadingMore = false;
        notify();
        co_return false;
    }
    co_await m_scope.guard(reloadAfterChange());
    co_return true;
}

// Uses the reload hook if one is set, otherwise a full refresh. That refresh also clears the
// m_isLoadingMore flag which the changing operations set, through resetPagination.
QCoro::Task<> ProductManagementController::reloadAfterChange()
{
    if (m_reloadAfterChange)
        co_await m_reloadAfterChange();
    else
        co_await loadProducts(true);
}

QString ProductManagementController::deleteQuestion(const QString &title)
{
    return u"Are you sure you want to delete product \""_qs + title + u"\"? This action cannot be undone."_qs;
}

// Opens the dialog and returns without waiting for the choice. The dialog deletes itself on
// closing, so the returned pointer must not be used after that.
QDialog *ProductManagementController::showDeleteConfirmation(const api::Product &product, QWidget *host)
{
    const auto &l = l10n::catalogue();
    auto *dialog = new QDialog(host);
    dialog->setObjectName(u"sellerProductDeleteDialog"_qs);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(l.confirmDelete());
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);
    QLabel *heading = makePlainLabel(l.confirmDelete(), UIText::headingSmall(host), dialog);
    heading->setObjectName(u"sellerProductDeleteTitle"_qs);
    column->addWidget(heading);
    // Plain text: a title is the seller's own input and may hold markup.
    QLabel *message = makePlainLabel(deleteQuestion(product.title), UIText::bodyMedium(host), dialog);
    message->setObjectName(u"sellerProductDeleteMessage"_qs);
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setMinimumWidth(320);
    column->addWidget(message);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = makeTextButton(l.cancel(), dialog);
    cancel->setObjectName(u"sellerProductDeleteCancelButton"_qs);
    QPushButton *remove = makeTextButton(l.delete_(), dialog);
    remove->setObjectName(u"sellerProductDeleteConfirmButton"_qs);
    setButtonTone(remove, ButtonTone::error);
    buttons->addWidget(cancel);
    buttons->addWidget(remove);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // The host may be destroyed before the deletion is answered. QPointer then turns null, and
    // deleteProduct skips its toast.
    QPointer<QWidget> target(host);
    // The controller is the context object of this connection, so Qt drops it if the controller
    // goes first. The product is copied into the lambda and does not depend on the caller's
    // reference.
    connect(remove, &QPushButton::clicked, this, [this, dialog, product, target] {
        dialog->accept();
        m_scope.launch(productListDropResult(deleteProduct(product, target)),
                       u"ProductManagementController.deleteProduct"_qs);
    });
    dialog->open();
    return dialog;
}

QCoro::Task<bool> ProductManagementController::deleteProduct(api::Product product, QPointer<QWidget> host)
{
    m_isLoadingMore = true;
    notify();
    const QString id = QString::number(product.id);
    m_echoes.expect({u"PRODUCT_DELETED"_qs}, id);
    ++m_changing;
    auto answer = co_await m_scope.guard(attempt(m_productsApi.deleteProduct(product.id)));
    --m_changing;
    // An envelope that says it failed is a failure, whatever the status line said.
    const bool refused = answer && *answer && (*answer)->success == std::optional(false);
    if (!answer || refused) {
        m_echoes.forget(id);
        QString text;
        if (!answer) {
            m_logger.warning(u"Deleting product "_qs + QString::number(product.id) + u" failed"_qs,
                             answer.describeForLog());
            text = ErrorDisplayHelper::getErrorMessage(answer.failure(), kProductDeleteFailed);
        } else {
            // A refusal shows the server's own message. One that is missing or holds only spaces
            // is replaced by the general text.
            text = (*answer)->message.value_or(QString()).trimmed();
            if (text.isEmpty())
                text = kProductDeleteFailed;
        }
        m_errorMessage = text;
        if (host)
            AppToast::error(host, text);
        m_isLoadingMore = false;
        notify();
        co_return false;
    }
    if (host)
        AppToast::success(host, kProductDeleted);
    co_await m_scope.guard(reloadAfterChange());
    co_return true;
}

// Sends the product built by sellerProductCopy as a new one. An empty answer still returns true,
// but only clears the loading flag and does not reload the list.
QCoro::Task<bool> ProductManagementController::copyProduct(api::Product product)
{
    m_isLoadingMore = true;
    notify();
    // The copy's id is known only from the answer: its creation is the echo whatever id it names.
    m_echoes.expect({u"PRODUCT_CREATED"_qs}, QString());
    ++m_changing;
    auto answer = co_await m_scope.guard(attempt(m_productsApi.createProduct(sellerProductCopy(product))));
    --m_changing;
    if (!answer) {
        m_echoes.forget(QString());
        m_logger.warning(u"Copying product "_qs + QString::number(product.id) + u" failed"_qs, answer.describeForLog());
        m_errorMessage = ErrorDisplayHelper::getErrorMessage(answer.failure(), kProductCopyFailed);
        m_isLoadingMore = false;
        notify();
        co_return false;
    }
    if (!*answer) {
        m_isLoadingMore = false;
        notify();
        co_return true;
    }
    co_await m_scope.guard(reloadAfterChange());
    co_return true;
}

} // namespace porlu::features::seller

#include "moc_product_management_controller.cpp"
