#pragma once

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/page_load.h"
#include "core/widgets/storefront_html_preview.h"

#include "porlu/api/model/storefront_home_response.h"

#include <QCoroTask>

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace porlu::core {
class AdminStorefrontHomeRepository;
}

namespace porlu::features::admin {

// The review of the sellers' storefront homes waiting for a decision: the homes in review beside (from 1000
// wide) or above the selected one, whose HTML is shown as source text, never drawn; approve and publish it,
// send it back to draft or disable it, each with a review note.
class AdminStorefrontHomeReviewPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWideWindow = 1000;

    enum class ReviewAction {
        approve,
        reject,
        disable
    };

    explicit AdminStorefrontHomeReviewPage(core::AdminStorefrontHomeRepository &repository, QWidget *parent = nullptr);

    const core::PageLoad &load() const { return m_load; }
    bool isLoading() const { return m_loading; }
    bool isActing() const { return m_acting; }
    std::optional<QString> errorText() const { return m_error; }
    const QList<api::StorefrontHomeResponse> &homes() const { return m_homes; }
    std::optional<api::StorefrontHomeResponse> selectedHome() const { return m_selected; }
    bool isWideLayout() const { return m_wide; }
    core::StorefrontHtmlPreview *preview() const { return m_preview; }

    static QString defaultNote(ReviewAction action);
    static QString statusLabel(const std::optional<api::StorefrontHomeResponseStatusEnum> &status);

    void reload();
    void select(const api::StorefrontHomeResponse &home);
    void runReviewAction(ReviewAction action);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> loadReviewingHomes();
    QCoro::Task<> sendReviewAction(ReviewAction action, qint64 sellerId, QString note);
    void render();
    void setActing(bool acting);
    bool windowIsWide() const;
    QWidget *buildBody();
    QWidget *buildReviewList();
    QWidget *buildReviewTile(const api::StorefrontHomeResponse &home);
    QWidget *buildDetailPanel();

    core::AdminStorefrontHomeRepository &m_repository;
    QList<api::StorefrontHomeResponse> m_homes;
    std::optional<api::StorefrontHomeResponse> m_selected;
    bool m_loading = true;
    bool m_acting = false;
    bool m_wide = false;
    std::optional<QString> m_error;
    QString m_note; // the note field's text, kept across redraws until an action succeeds
    QToolButton *m_refreshButton = nullptr;
    QVBoxLayout *m_bodyHost = nullptr;
    QWidget *m_body = nullptr;
    QPointer<QPlainTextEdit> m_noteField;
    QList<QPointer<QPushButton>> m_actionButtons;
    QPointer<core::ProgressSpinner> m_approveSpinner;
    QPointer<core::StorefrontHtmlPreview> m_preview;
    core::PageLoad m_load;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::admin
