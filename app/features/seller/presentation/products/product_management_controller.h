#pragma once

#include "core/async/coroutine_scope.h"
#include "core/services/sse/own_change_echoes.h"

#include "porlu/api/model/product.h"
#include "porlu/api/model/product_update_param.h"

#include <QCoroTask>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace porlu::api {
class ProductsApi;
class StoresApi;
} // namespace porlu::api

namespace porlu::core {
class Logger;
}

namespace porlu::features::seller {

// The state of the seller's product list and every server operation on it: pages through the seller's own
// products under a status filter and a keyword, puts products on or off sale, deletes one after a question and
// copies one. Tells its listeners through `changed` after each change. No operation raises to its caller: a
// failure ends in errorMessage (and the operations that report success return false).
class ProductManagementController : public QObject
{
    Q_OBJECT

public:
    static constexpr int kInitialPageSize = 10;

    ProductManagementController(api::StoresApi &stores, api::ProductsApi &products, QObject *parent = nullptr);
    ~ProductManagementController() override;

    const QList<api::Product> &products() const { return m_products; }
    bool isLoading() const { return m_isLoading; }
    bool isLoadingMore() const { return m_isLoadingMore; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    const QString &searchQuery() const { return m_searchQuery; }
    const QString &selectedStatus() const { return m_selectedStatus; }
    int currentPage() const { return m_currentPage; }
    int pageSize() const { return m_pageSize; }
    bool hasMore() const { return m_hasMore; }

    // The next page, or with `refresh` the first page afresh. A refresh drops the answer of a load still out.
    QCoro::Task<> loadProducts(bool refresh = false);
    // None lists every product; both reload from the first page without waiting.
    void setStatus(const std::optional<QString> &status);
    void setSearchQuery(const QString &keyword);
    // Resets the paging when the size differs; loads nothing.
    void updatePageSize(int size);

    // Each completes after the reload that follows a success; false when the change failed.
    QCoro::Task<bool> toggleProductStatus(api::Product product);
    QCoro::Task<bool> setProductStatus(api::Product product, api::ProductUpdateParamStatusEnum status);
    // The question before a delete, over `host` (the list page, which the outcome's toast is shown over).
    QDialog *showDeleteConfirmation(const api::Product &product, QWidget *host);
    QCoro::Task<bool> deleteProduct(api::Product product, QPointer<QWidget> host);
    QCoro::Task<bool> copyProduct(api::Product product);

    // The session ended: what runs is dropped and no load goes out any more.
    void stop();
    bool isStopped() const { return m_stopped; }

    // The question's text, the title as it stands between straight quotation marks.
    static QString deleteQuestion(const QString &title);

    // A change of the seller's own (status, delete, copy) is on its way to the server: the live events it sets
    // off are its echo, read by the reload after it.
    bool isChanging() const { return m_changing > 0; }
    // Whether a live event is the echo of such a change, whenever it comes: taken once, it reloads nothing more.
    bool absorbEcho(const QString &type, const api::Json &payload) { return m_echoes.absorb(type, payload); }
    // How the list is read again after such a change; none: at once.
    void setReloadAfterChange(std::function<QCoro::Task<>()> reload) { m_reloadAfterChange = std::move(reload); }

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> runLoad(bool refresh);
    QCoro::Task<> reloadAfterChange();
    void resetPagination();
    void notify() { Q_EMIT changed(); }

    api::StoresApi &m_stores;
    api::ProductsApi &m_productsApi;
    core::Logger &m_logger;
    QList<api::Product> m_products;
    bool m_isLoadingMore = false;
    bool m_isLoading = false;
    std::optional<QString> m_errorMessage;
    QString m_searchQuery;
    QString m_selectedStatus;
    int m_currentPage = 0;
    int m_pageSize = kInitialPageSize;
    bool m_hasMore = true;
    // Raised by every refresh: a load that began under an older one applies nothing.
    quint64 m_generation = 0;
    int m_changing = 0;
    core::OwnChangeEchoes m_echoes;
    std::function<QCoro::Task<>()> m_reloadAfterChange;
    bool m_stopped = false;
    core::CoroutineScope m_scope; // what runs ends with the controller
};

} // namespace porlu::features::seller
