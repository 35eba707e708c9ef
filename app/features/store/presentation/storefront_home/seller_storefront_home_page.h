/*
 * Declares a page widget that loads the seller's storefront home record, shows it as cards or an
 * error view, and runs two actions on it: submitting for review and taking the home offline. The
 * record, the three progress flags and the error text are the state; read-only accessors expose
 * them together with the widgets of the current view. Loading has its own PageLoad member, while a
 * separate CoroutineScope member is there for actions.
 */
#pragma once

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/page_load.h"

#include "porlu/api/model/storefront_home_response.h"

#include <QCoroTask>

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace porlu::api {
class StorefrontHomeApi;
}
namespace porlu::core {
class AppRouter;
class StorefrontHomeRepository;
} // namespace porlu::core

namespace porlu::features::store {

class ActionTileButton;
class StatusChip;

// "/seller/storefront-home": the status of the seller's custom storefront home with its explanation, the
// review note and the public link; the ways to the editor and the preview; submitting the draft for review
// and taking a published home offline.
class SellerStorefrontHomePage : public QWidget
{
    Q_OBJECT

public:
    using Status = api::StorefrontHomeResponseStatusEnum;

    SellerStorefrontHomePage(core::AppRouter &router, api::StorefrontHomeApi &storefrontHomes,
                             QWidget *parent = nullptr);
    // Defined out of line because m_repository owns a type that is only forward declared here:
    // unique_ptr needs the complete type at the point where it deletes.
    ~SellerStorefrontHomePage() override;

    QCoro::Task<> loadHome();
    QCoro::Task<> submitReview();
    QCoro::Task<> disablePublishedHome();
    void copyPublicUrl();
    std::optional<QString> publicUrl() const;
    std::optional<QString> browseHtml() const;
    bool canSubmit() const;
    bool canDisable() const;
    QString statusDescription() const;

    bool isLoading() const { return m_loading; }
    bool isSubmitting() const { return m_submitting; }
    bool isDisabling() const { return m_disabling; }
    // Hands out a reference to the member, so a caller that holds on to it across a load sees the
    // new value; copy it to keep the old one.
    const std::optional<QString> &errorText() const { return m_error; }
    const std::optional<api::StorefrontHomeResponse> &home() const { return m_home; }
    const core::PageLoad &load() const { return m_load; }

    QToolButton *reloadAction() const { return m_reloadAction; }
    QWidget *currentView() const { return m_view; }
    StatusChip *statusChip() const { return m_chip; }
    QLabel *descriptionLabel() const { return m_description; }
    QLabel *publicUrlLabel() const { return m_url; }
    QLabel *reviewNoteLabel() const { return m_reviewNote; }
    QPushButton *copyButton() const { return m_copy; }
    ActionTileButton *editTile() const { return m_editTile; }
    ActionTileButton *browseTile() const { return m_browseTile; }
    QPushButton *submitButton() const { return m_submit; }
    QPushButton *disableButton() const { return m_disable; }
    QPushButton *retryButton() const { return m_retry; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void startLoad();
    void render();
    void openEditor();
    void openPreview();
    QWidget *buildCards();
    QWidget *buildStatusCard();
    QWidget *buildPrimaryActionsCard();
    QWidget *buildPublishFlowCard();
    QWidget *buildError();
    // The status as shown: EMPTY without a home or a status.
    Status shownStatus() const;
    // A running load is not counted: with m_loading true and both action flags false this is still
    // false.
    bool isBusy() const { return m_submitting || m_disabling; }

    // Held by reference, so the router must outlive the page.
    core::AppRouter &m_router;
    std::unique_ptr<core::StorefrontHomeRepository> m_repository;
    // Members are destroyed in reverse order of declaration, so m_load and m_actions go before the
    // repository declared above them.
    core::PageLoad m_load;
    core::CoroutineScope m_actions;

    std::optional<api::StorefrontHomeResponse> m_home;
    // Starts true, so a freshly built page reports itself as loading even before loadHome() has
    // run.
    bool m_loading = true;
    bool m_submitting = false;
    bool m_disabling = false;
    std::optional<QString> m_error;

    // The widget pointers start as null and hold no ownership of their own, so an accessor above
    // can return null while its widget has not been built.
    QVBoxLayout *m_bodyLayout = nullptr;
    QToolButton *m_reloadAction = nullptr;
    QWidget *m_view = nullptr;
    StatusChip *m_chip = nullptr;
    QLabel *m_description = nullptr;
    QLabel *m_url = nullptr;
    QLabel *m_reviewNote = nullptr;
    QPushButton *m_copy = nullptr;
    ActionTileButton *m_editTile = nullptr;
    ActionTileButton *m_browseTile = nullptr;
    QPushButton *m_submit = nullptr;
    QPushButton *m_disable = nullptr;
    QPushButton *m_retry = nullptr;
};

} // namespace porlu::features::store
