#pragma once

#include "core/async/coroutine_scope.h"

#include <QCoroTask>

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace porlu::core {
class ChatSseService;
}

namespace porlu::features::chat {

// The prepared messages of a new conversation as a strip of chips; a click sends that text (with the product
// line in a product conversation). One send at a time; the strip stays until closed.
class QuickMessageBar : public QWidget
{
    Q_OBJECT

public:
    QuickMessageBar(QStringList messages, qint64 receiverId, std::optional<qint64> productId,
                    std::optional<QString> productName, core::ChatSseService &sender,
                    std::function<void(const QString &)> onSent, QWidget *parent = nullptr);

    bool isSending() const { return m_sending; }
    bool isShown() const { return m_shown; }
    QList<QPushButton *> chips() const { return m_chips; }
    // What a click on the chip of `text` sends.
    QString textToSend(const QString &text) const;

private:
    QCoro::Task<> sendQuickMessage(QString text);
    void setSending(bool sending);

    QStringList m_messages;
    qint64 m_receiverId;
    std::optional<qint64> m_productId;
    std::optional<QString> m_productName;
    core::ChatSseService &m_sender;
    std::function<void(const QString &)> m_onSent;
    bool m_sending = false;
    bool m_shown = true;
    QList<QPushButton *> m_chips;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::chat
