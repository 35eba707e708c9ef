#pragma once

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/page_load.h"

#include "porlu/api/model/creator_content_response.h"

#include <QCoroTask>

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace porlu::api {
class SellerCreatorContentControllerApi;
class StoresApi;
} // namespace porlu::api

namespace porlu::core {
class Logger;
class RefreshIndicator;
} // namespace porlu::core

namespace porlu::features::seller {

class CreatorContentEditorDialog;

struct SellerCreatorContentsPageServices {
    api::SellerCreatorContentControllerApi &contents;
    // The seller's own products, offered to pick when a content is added and naming each content's product;
    // none: the id is typed and the cards show the id alone.
    api::StoresApi *stores = nullptr;
};

// "/seller/creator-contents": the seller's own creator contents in the server's order, with an editor to add
// or change one, and publish and archive on every card. Every change that succeeds loads the list again; a
// failed one keeps it as it was. It loads from the app bar and by a pull; of overlapping loads the newest
// counts.
class SellerCreatorContentsPage : public QWidget
{
    Q_OBJECT

public:
    SellerCreatorContentsPage(SellerCreatorContentsPageServices services, std::function<void()> onBack,
                              QWidget *parent = nullptr);
    ~SellerCreatorContentsPage() override;

    bool isLoading() const { return m_loading; }
    const std::optional<QString> &errorText() const { return m_error; }
    const QList<api::CreatorContentResponse> &contents() const { return m_contents; }
    // loading (the progress bar), error, empty or content (the cards).
    const core::PageLoad &pageLoad() const { return m_load; }

    QToolButton *refreshButton() const { return m_refreshButton; }
    QToolButton *addButton() const { return m_addButton; }
    QPushButton *floatingAddButton() const { return m_floatingAdd; }
    core::RefreshIndicator *refreshIndicator() const { return m_refresh; }
    // What the list shows now.
    QWidget *shownBody() const { return m_shown; }
    // The editor while it is open.
    CreatorContentEditorDialog *editor() const;

    QCoro::Task<> load();
    // Opens the editor for `content`, or to add one; sends what it is saved with.
    QCoro::Task<> showEditor(std::optional<api::CreatorContentResponse> content);
    QCoro::Task<> publish(api::CreatorContentResponse content);
    QCoro::Task<> archive(api::CreatorContentResponse content);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class StatePanel;

    void startLoad();
    QCoro::Task<> offerOwnProducts(QPointer<CreatorContentEditorDialog> dialog);
    QCoro::Task<> nameProducts();
    void openEditor(std::optional<api::CreatorContentResponse> content);
    void render();
    void placeFloatingButton();

    SellerCreatorContentsPageServices m_services;
    core::Logger &m_logger;
    bool m_loading = true;
    QList<api::CreatorContentResponse> m_contents;
    // The seller's products by id, as the last load of them named them.
    QHash<qint64, QString> m_productNames;
    std::optional<QString> m_error;

    QToolButton *m_refreshButton = nullptr;
    QToolButton *m_addButton = nullptr;
    QPushButton *m_floatingAdd = nullptr;
    core::RefreshIndicator *m_refresh = nullptr;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_shown;
    QPointer<CreatorContentEditorDialog> m_editor;
    core::PageLoad m_load;
    core::CoroutineScope m_actions;
    bool m_sessionEnded = false;
};

} // namespace porlu::features::seller
