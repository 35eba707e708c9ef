/*
 * Holds the state and actions of one admin widget: four lists of API models, loading and saving
 * flags, filters and the last created invitation. Outside code starts work through public methods
 * that return nothing and reads the outcome through the const accessors. The private work is
 * declared as QCoro tasks, which may suspend, so the page's members can change between two steps
 * of one task. The open dialog is held by a pointer that clears itself, and m_load and m_actions
 * stand last among the members so that they are destroyed first.
 */
#pragma once

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/page_load.h"

#include "porlu/api/model/community_partner_application_response.h"
#include "porlu/api/model/community_partner_group_evaluation_response.h"
#include "porlu/api/model/community_partner_invitation_response.h"
#include "porlu/api/model/community_partner_response.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace porlu::api {
class CommunityPartnerAdminApi;
}

namespace porlu::features::admin {

class AdminPageBase;
class PartnerFormDialog;

// Texts of the community partner page.
struct CommunityPartnerText {
    static QString firstNonEmpty(const QList<std::optional<QString>> &texts);
    // Local time as "yyyy/MM/dd HH:mm"; "-" for none.
    static QString date(const std::optional<api::WireDateTime> &value);
    // Two decimals and " USDT".
    static QString money(const std::optional<api::Number> &value);
    // A whole value without decimals, any other with two.
    static QString number(const std::optional<api::Number> &value);
    // A percentage: no decimals when whole, else two; then "%".
    static QString rate(const std::optional<api::Number> &value);
};

// The administrators' page of the revenue-share programme for Telegram group owners: the partners with their
// terms and status, the owners' applications, the platform's invitations and estimates of a group's potential.
class CommunityPartnerManagementPage : public QWidget
{
    Q_OBJECT

public:
    // The page keeps a reference to `api`, not a copy, so that object must outlive the page.
    explicit CommunityPartnerManagementPage(api::CommunityPartnerAdminApi &api, QWidget *parent = nullptr);
    ~CommunityPartnerManagementPage() override;

    // The lists are returned by reference into the page: they last no longer than it does and
    // change when it changes them, so take a copy to keep one across a suspension.
    const QList<api::CommunityPartnerResponse> &partners() const { return m_partners; }
    const QList<api::CommunityPartnerApplicationResponse> &applications() const { return m_applications; }
    const QList<api::CommunityPartnerInvitationResponse> &invitations() const { return m_invitations; }
    const QList<api::CommunityPartnerGroupEvaluationResponse> &evaluations() const { return m_evaluations; }
    const std::optional<api::CommunityPartnerInvitationResponse> &lastCreatedInvitation() const { return m_created; }
    const std::optional<QString> &loadError() const { return m_loadError; }
    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }
    AdminPageBase *frame() const { return m_frame; }
    QWidget *content() const { return m_content; }
    // Null when no dialog was set, and again once the dialog has been destroyed, because m_dialog
    // is a QPointer.
    PartnerFormDialog *openDialog() const { return m_dialog; }

    void reload();
    void selectApplicationStatus(std::optional<QString> status);
    void selectInvitationStatus(std::optional<QString> status);
    void openEditor(std::optional<api::CommunityPartnerResponse> partner);
    void updateStatus(const api::CommunityPartnerResponse &partner, const QString &status);
    void approveApplication(const api::CommunityPartnerApplicationResponse &application);
    void rejectApplication(const api::CommunityPartnerApplicationResponse &application);
    void openInvitationDialog();
    void cancelInvitation(const api::CommunityPartnerInvitationResponse &invitation);
    void openEvaluationDialog(std::optional<qint64> groupId);

private:
    QCoro::Task<> load();
    QCoro::Task<> loadSettled();
    // Models and texts are taken by value because the coroutine frame then owns a copy; a
    // reference would dangle if the caller's object went away before the task resumed.
    QCoro::Task<> runEditor(std::optional<api::CommunityPartnerResponse> partner);
    QCoro::Task<> runStatus(qint64 id, QString status);
    QCoro::Task<> runApprove(api::CommunityPartnerApplicationResponse application);
    QCoro::Task<> runReject(qint64 id);
    QCoro::Task<> runInvite();
    QCoro::Task<> runCancelInvitation(qint64 id);
    QCoro::Task<> runEvaluation(std::optional<qint64> groupId);
    // Here the frame copies only the pointer, which does not keep the dialog alive across a
    // suspension.
    QCoro::Task<> sendEditor(PartnerFormDialog *dialog);
    QCoro::Task<> sendApproval(PartnerFormDialog *dialog, qint64 id);
    QCoro::Task<> sendRejection(PartnerFormDialog *dialog, qint64 id);
    QCoro::Task<> sendInvitation(PartnerFormDialog *dialog);
    QCoro::Task<> sendEvaluation(PartnerFormDialog *dialog);
    void render();
    QWidget *buildHeader();
    QWidget *buildInvitationSection();
    QWidget *buildApplicationSection();
    QWidget *buildEvaluationSection();
    QWidget *buildPartnerArea();
    QWidget *buildPartnerCard(const api::CommunityPartnerResponse &partner);

    api::CommunityPartnerAdminApi &m_api;
    QList<api::CommunityPartnerResponse> m_partners;
    QList<api::CommunityPartnerApplicationResponse> m_applications;
    QList<api::CommunityPartnerInvitationResponse> m_invitations;
    QList<api::CommunityPartnerGroupEvaluationResponse> m_evaluations;
    bool m_loading = false;
    bool m_saving = false;
    // Optional, so that "none" stays apart from any number, 0 included.
    std::optional<qint64> m_partnerMarker;
    std::optional<qint64> m_applicationMarker;
    std::optional<qint64> m_invitationMarker;
    std::optional<QString> m_loadError;
    std::optional<QString> m_applicationFilter;
    std::optional<QString> m_invitationFilter;
    // Kept only while the page lives: the link is shown once and forgotten when the page closes.
    std::optional<api::CommunityPartnerInvitationResponse> m_created;

    // Plain pointers, null until set; unlike m_dialog they do not become null when their widget is
    // destroyed.
    AdminPageBase *m_frame = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QWidget *m_refresh = nullptr;
    QWidget *m_fab = nullptr;
    QPointer<PartnerFormDialog> m_dialog;
    // Members are destroyed in reverse order, so m_actions and then m_load go before the lists and
    // flags above; child widgets go last, in the QWidget destructor.
    core::PageLoad m_load;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::admin
