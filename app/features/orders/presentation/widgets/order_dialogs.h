#pragma once

#include <QDialog>
#include <QString>

#include <functional>

namespace porlu::core {
class AppTextField;
}

namespace porlu::features::orders {

// Asks whether to cancel the order; opens modally without blocking and deletes itself when closed. The
// confirmation closes the dialog first and then calls `onConfirm`; keeping the order or dismissing calls nothing.
QDialog *showCancelOrderDialog(QWidget *context, std::function<void()> onConfirm);

// Asks for the six-character code the courier hands over. Confirm closes the dialog with the trimmed code
// when it is exactly six characters long, else warns and stays open. Deletes itself when closed.
class VerifyCodeDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kCodeLength = 6;

    VerifyCodeDialog(QWidget *context, std::function<void(QString code)> onCode);

    core::AppTextField *field() const { return m_field; }
    void submit();

private:
    core::AppTextField *m_field;
    std::function<void(QString)> m_onCode;
};

} // namespace porlu::features::orders
