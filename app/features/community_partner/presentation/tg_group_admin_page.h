/*
 * Declares a widget that keeps everything it shows in its own fields: server data, filters, error
 * texts and flags for running work. The public entry points return void while their private
 * counterparts are coroutines, so a caller starts work, gets control back and reads the outcome
 * through the const accessors. Separate flags and separate async members let the page, the
 * invitation, further ledger pages and user actions be tracked independently of each other.
 */
#pragma once

#include "features/community_partner/presentation/centre_form_dialog.h"

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/page_load.h"

#include "porlu/api/model/community_partner_application_response.h"
#include "porlu/api/model/community_partner_invitation_response.h"
#include "porlu/api/model/community_partner_me_summary_response.h"
#include "porlu/api/model/community_partner_response.h"
#include "porlu/api/model/partner_commission_ledger_response.h"
#include "porlu/api/model/tg_partner_auth_summary.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace porlu::api {
class AuthApi;
class CommunityPartnerApi;
} // namespace porlu::api

namespace porlu::features::community_partner {

// Holds the two API objects by reference, so both must outlive the page that receives this struct,
// and a filled struct cannot be assigned over. The launch address is an owned copy and has no such
// tie.
struct TgGroupAdminServices {
    api::AuthApi &auth;
    api::CommunityPartnerApi &partners;
    // The address the program was opened at, read once for an invitation token.
    std::optional<QString> launchAddress;
};

// The group owners' partner centre: where the signed-in account stands in the partner programme and its next
// step (accept an invitation, apply, wait), and for an active partner its applications, commission summary,
// partner groups and commission ledger. It calls only the owner's own endpoints.
class TgGroupAdminPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kLedgerPageSize = 20;
    static inline const QString kLoadFailure =
        u"無法載入群主資料。請稍後重試，或確認你是從 Telegram 群主管理入口進入。"_qs;

    explicit TgGroupAdminPage(TgGroupAdminServices services, QWidget *parent = nullptr);
    ~TgGroupAdminPage() override;

    // These accessors return references into the page's own fields. Copy a value that has to
    // survive the field's next change or the page itself.
    const std::optional<QString> &invitationToken() const { return m_token; }
    const std::optional<api::TgPartnerAuthSummary> &standing() const { return m_standing; }
    const std::optional<api::CommunityPartnerMeSummaryResponse> &summary() const { return m_summary; }
    const QList<api::CommunityPartnerResponse> &partnerGroups() const { return m_groups; }
    const QList<api::CommunityPartnerApplicationResponse> &applications() const { return m_applications; }
    const QList<api::PartnerCommissionLedgerResponse> &ledger() const { return m_ledger; }
    const std::optional<api::CommunityPartnerInvitationResponse> &invitation() const { return m_invitation; }
    const std::optional<QString> &pageError() const { return m_pageError; }
    const std::optional<QString> &ledgerError() const { return m_ledgerError; }
    qint64 ledgerPage() const { return m_ledgerPage; }
    bool ledgerIsLast() const { return m_ledgerLast; }
    bool isLoading() const { return m_loading; }
    bool isLoadingMore() const { return m_loadingMore; }
    bool isApplying() const { return m_applying; }
    bool isSubmitting() const { return m_submitting; }
    QToolButton *refreshButton() const { return m_refresh; }
    QWidget *content() const { return m_content; }
    // The dialog that is open now (invitation or new application), or null.
    CentreFormDialog *openDialog() const { return m_dialog; }

    void reload();
    void reloadInvitation();
    void loadMoreLedgers();
    // An empty optional is a different argument from an empty string: the first carries no status
    // at all, the second a status with no text.
    void selectLedgerStatus(std::optional<QString> status);
    void selectApplicationStatus(std::optional<QString> status);
    void applyInvitation();
    void openApplicationDialog();
    // Takes the application by reference, while runCancel() takes just its id by value, so the
    // coroutine's argument does not point into m_applications, which can change while it is
    // suspended.
    void cancelApplication(const api::CommunityPartnerApplicationResponse &application);

private:
    QCoro::Task<> load();
    QCoro::Task<> loadSettled();
    QCoro::Task<> loadInvitation();
    // The message is passed by value because a coroutine keeps its own copy of value parameters
    // across suspensions; a reference to a temporary would dangle.
    QCoro::Task<> loadLedgerPage(qint64 page, bool reset, QString failureMessage);
    QCoro::Task<> loadMore();
    QCoro::Task<> runApplyInvitation();
    QCoro::Task<> runNewApplication();
    QCoro::Task<> runCancel(qint64 id);
    void render();
    QWidget *buildHeader();
    QWidget *buildAccessCard();
    QWidget *buildInvitationSection();
    QWidget *buildApplicationSection(const QString &title, bool showCreate, bool showEmpty);
    QWidget *buildSummarySection();
    QWidget *buildGroupSection();
    QWidget *buildLedgerSection();
    bool hasApplicationHistory() const;

    TgGroupAdminServices m_services;
    std::optional<QString> m_token;
    std::optional<api::TgPartnerAuthSummary> m_standing;
    std::optional<api::CommunityPartnerMeSummaryResponse> m_summary;
    // An empty list does not tell "not loaded" from "loaded with no entries"; the optional fields
    // around it can make that difference.
    QList<api::CommunityPartnerResponse> m_groups;
    QList<api::CommunityPartnerApplicationResponse> m_applications;
    QList<api::PartnerCommissionLedgerResponse> m_ledger;
    std::optional<api::CommunityPartnerInvitationResponse> m_invitation;
    bool m_loading = false;
    bool m_loadingMore = false;
    bool m_loadingInvitation = false;
    bool m_applying = false;
    bool m_submitting = false;
    // Has room for one id, so at most one application can be marked as being cancelled at a time.
    std::optional<qint64> m_cancellingId;
    std::optional<QString> m_pageError;
    std::optional<QString> m_ledgerError;
    std::optional<QString> m_applicationFilter;
    std::optional<QString> m_ledgerFilter;
    qint64 m_ledgerPage = 0;
    // Starts as true, so before a ledger page has been stored ledgerIsLast() reports that nothing
    // follows.
    bool m_ledgerLast = true;

    QToolButton *m_refresh = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    // Becomes null by itself when the dialog is destroyed, so openDialog() does not return a
    // dangling pointer.
    QPointer<CentreFormDialog> m_dialog;
    // The async members stand last because members are destroyed in reverse order: these four go
    // before the data fields above them.
    core::PageLoad m_load;
    core::CoroutineScope m_invitationLoad;
    core::CoroutineScope m_more;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::community_partner
