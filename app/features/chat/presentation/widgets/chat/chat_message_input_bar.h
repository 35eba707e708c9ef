#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

namespace porlu::core {
class ProgressSpinner;
}

namespace porlu::features::chat {

struct ChatMessageInputBarHandlers {
    std::function<void()> onSend;
    std::function<void()> onPickImage;
    std::function<void()> onStartCall;
    std::function<void()> onTextChanged;
    std::function<void()> onCancelEdit;
    std::function<void()> onSaveEdit;
};

struct ChatMessageInputBarFlags {
    bool isSending = false;
    bool isUploading = false;
    bool isCalling = false;
    bool isEditing = false;

    bool operator==(const ChatMessageInputBarFlags &) const = default;
};

// The row under the messages: image, call, the text field and send. It holds only its text; the flags come
// from the conversation view and every action goes back to it.
class ChatMessageInputBar : public QWidget
{
    Q_OBJECT

public:
    explicit ChatMessageInputBar(ChatMessageInputBarHandlers handlers, QWidget *parent = nullptr);

    void setFlags(ChatMessageInputBarFlags flags);
    const ChatMessageInputBarFlags &flags() const { return m_flags; }
    QString text() const;
    void setText(const QString &text);

    QLineEdit *field() const { return m_field; }
    QToolButton *imageButton() const { return m_image; }
    QToolButton *callButton() const { return m_call; }
    QToolButton *sendButton() const { return m_send; }
    QToolButton *cancelEditButton() const { return m_cancelEdit; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply();
    void submit();

    ChatMessageInputBarHandlers m_handlers;
    ChatMessageInputBarFlags m_flags;
    QToolButton *m_image = nullptr;
    QToolButton *m_call = nullptr;
    core::ProgressSpinner *m_callSpinner = nullptr;
    QToolButton *m_cancelEdit = nullptr;
    QLineEdit *m_field = nullptr;
    QToolButton *m_send = nullptr;
    core::ProgressSpinner *m_sendSpinner = nullptr;
};

// "The other user is typing..." with a small spinner.
class TypingIndicatorBar : public QWidget
{
    Q_OBJECT

public:
    explicit TypingIndicatorBar(QWidget *parent = nullptr);
};

} // namespace porlu::features::chat
