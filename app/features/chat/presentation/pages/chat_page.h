#pragma once

#include "features/chat/presentation/widgets/chat/chat_view.h"

#include "porlu/api/model/chat_session.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;

namespace porlu::core {
class AppRouter;
}

namespace porlu::features::chat {

// The partner on top of a conversation: back, avatar, name (the assistant's robot and title for partner 0).
class ChatAppBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 56;

    ChatAppBar(std::optional<QString> partnerName, std::optional<QString> partnerAvatar,
               std::optional<qint64> partnerId, std::function<void()> onBack, QWidget *parent = nullptr);

    QString title() const;
    QToolButton *backButton() const { return m_back; }
    QSize sizeHint() const override { return QSize(QWidget::sizeHint().width(), kHeight); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QToolButton *m_back = nullptr;
    QLabel *m_title = nullptr;
};

struct ChatPageArgs {
    std::optional<QString> sessionId;
    std::optional<qint64> receiverId;
    bool isNewChat = false;
    std::optional<QStringList> quickMessages;
    std::optional<qint64> productId;
    std::optional<QString> productName;
};

// A conversation's page: the app bar over the conversation view. It shows the partner once the view reports
// the session, and back leads to the page below (a new conversation with nothing below leads home).
class ChatPageWrapper : public QWidget
{
    Q_OBJECT

public:
    ChatPageWrapper(core::AppRouter &router, ChatViewServices services, ChatPageArgs args, QWidget *parent = nullptr);

    ChatView *view() const { return m_view; }
    ChatAppBar *appBar() const { return m_bar; }
    const std::optional<api::ChatSession> &loadedSession() const { return m_session; }
    void goBack();

private:
    void onSessionLoaded(const api::ChatSession &session);
    void rebuildAppBar();

    core::AppRouter &m_router;
    ChatPageArgs m_args;
    std::optional<api::ChatSession> m_session;
    ChatAppBar *m_bar = nullptr;
    ChatView *m_view = nullptr;
};

// "/chat/:sessionId".
class ChatPage : public ChatPageWrapper
{
    Q_OBJECT

public:
    ChatPage(core::AppRouter &router, ChatViewServices services, QString sessionId, QWidget *parent = nullptr);
};

// "/chat/new/:receiverId": takes the quick messages prepared for that user (once).
class NewChatPage : public ChatPageWrapper
{
    Q_OBJECT

public:
    NewChatPage(core::AppRouter &router, ChatViewServices services, qint64 receiverId, QWidget *parent = nullptr);

    // The route's receiver as a decimal integer; none for anything else.
    static std::optional<qint64> receiverOf(const QString &text);
    static ChatPageArgs argsFor(qint64 receiverId);
};

} // namespace porlu::features::chat
