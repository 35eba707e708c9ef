#pragma once

#include <QCoroTask>

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

#include "core/auth/auth_errors.h"

namespace porlu::core {

// A refusal after which a new code cannot help (the flow the code belongs to is gone): the dialog closes
// through `onError` with this message, whatever the language.
class TelegramCodeFlowEnded : public AuthException
{
public:
    // `words`: what the user is told, from the catalogue.
    explicit TelegramCodeFlowEnded(const QString &words)
        : AuthException(words)
        , m_words(words)
    {}
    const QString &words() const { return m_words; }

private:
    QString m_words;
};

// The 4-digit code from the Telegram bot. `onVerify` is awaited and throws when the code is refused.
class TelegramVerificationCodeDialog : public QDialog
{
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> onSuccess;
        std::function<void()> onCancel;
        std::function<void(QString message)> onError;
        std::function<QCoro::Task<>(QString code)> onVerify;
    };

    explicit TelegramVerificationCodeDialog(Actions actions, QWidget *parent = nullptr);

    bool isVerifying() const { return m_isVerifying; }
    std::optional<QString> errorText() const { return m_errorText; }
    QLineEdit *codeField() const { return m_field; }

    void confirm();
    void cancel();
    // Escape and the window's close button come here too: while a code is checked the dialog stays, so the
    // check's outcome has somewhere to show; otherwise it is a cancel.
    void reject() override;

private:
    static QCoro::Task<> runVerify(QPointer<TelegramVerificationCodeDialog> self, QString code);
    void render();

    Actions m_actions;
    QLineEdit *m_field;
    QLabel *m_error;
    QProgressBar *m_spinner;
    QPushButton *m_cancel;
    QPushButton *m_confirm;
    bool m_isVerifying = false;
    std::optional<QString> m_errorText;
};

} // namespace porlu::core
