#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace porlu::core {

class OrderStateBody;

// The order detail's failure panel: a server's own text is shown, technical failure texts become the
// catalogue's temporary-failure text; copy puts the whole message on the clipboard; retry runs the
// caller's load again.
class OrderDetailErrorContent : public QWidget
{
    Q_OBJECT

public:
    OrderDetailErrorContent(QString message, std::function<void()> onRetry, QWidget *parent = nullptr);

    // The trimmed message, or empty when it is blank or a technical failure text.
    static QString displayError(const QString &message);
    // Copies the message as given; confirms, or reports a failure, while the panel is still shown.
    void copyError();

    QString message() const { return m_message; }
    OrderStateBody *body() const { return m_body; }

private:
    QString m_message;
    std::function<void()> m_onRetry;
    OrderStateBody *m_body;
};

} // namespace porlu::core
