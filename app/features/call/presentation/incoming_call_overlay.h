#pragma once

#include "features/call/services/webrtc_service_interface.h"

#include "core/async/coroutine_scope.h"
#include "core/services/call/call_manager.h"

#include <QCoroTask>

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace porlu::core {
class Logger;
} // namespace porlu::core

namespace porlu::features::call {

class CallAvatar;

// The ringing card over the whole window: the caller's avatar, name and kind of call, reject and answer.
class IncomingCallCard : public QWidget
{
    Q_OBJECT

public:
    IncomingCallCard(const QString &name, const std::optional<QString> &avatar, bool video,
                     std::function<void()> onReject, std::function<void()> onAccept, QWidget *window);

    QString callerName() const;
    QString callKind() const;
    CallAvatar *avatar() const { return m_avatar; }
    QPushButton *acceptButton() const { return m_accept; }
    QPushButton *rejectButton() const { return m_reject; }
    QWidget *card() const { return m_card; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_card = nullptr;
    CallAvatar *m_avatar = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_kind = nullptr;
    QPushButton *m_reject = nullptr;
    QPushButton *m_accept = nullptr;
};

struct IncomingCallOverlayParts {
    core::Logger &logger;
    // The signed-in user's id (the stored preference); null or none: no lookup.
    std::function<QCoro::Task<std::optional<qint64>>()> signedInUser;
    std::function<QCoro::Task<bool>(bool accepted)> answerCallAction;
    std::function<core::ICallerDirectory *()> callers; // null or answering null: no lookup
    std::function<QWidget *()> rootWindow;             // null or answering null: nothing is shown
    // Opens the call page on the root router; completes when it is closed again.
    std::function<QCoro::Task<>(core::CallPartner partner)> openCallPage;
};

// Shows the ringing card of an incoming call above every page of the root window, answers or rejects
// through the engine and opens the call page on answering. At most one card; a newer call replaces it.
class IncomingCallOverlayController final
    : public QObject
    , public IIncomingCallOverlay
{
    Q_OBJECT

public:
    static constexpr int kCallerLookupSize = 100;

    explicit IncomingCallOverlayController(IncomingCallOverlayParts parts, QObject *parent = nullptr);
    ~IncomingCallOverlayController() override;

    void show(const api::Json &call) override;
    void remove() override;

    IncomingCallCard *currentCard() const { return m_currentOverlay; }
    // The name and avatar the card and the call page show for a caller.
    QCoro::Task<core::CallPartner> lookUpCaller(QString callerId, QString failureLog);

private:
    QCoro::Task<> getUserInfoAndShowOverlay(api::Json call, QPointer<QWidget> window);
    QCoro::Task<> acceptCall(api::Json call);
    QCoro::Task<> rejectCall();
    QCoro::Task<> navigateToCallPage(api::Json call);
    QWidget *getValidNavigationContext();

    IncomingCallOverlayParts m_parts;
    core::Logger &m_logger;
    QPointer<IncomingCallCard> m_currentOverlay;
    core::CoroutineScope m_tasks;
};

} // namespace porlu::features::call
