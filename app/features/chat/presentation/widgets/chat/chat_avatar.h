#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace porlu::features::chat {

// A round avatar of the chat: the assistant's robot, a picture, or an initial on the primary colour (an empty
// circle of it when the picture's address is not one).
class ChatAvatar : public QWidget
{
    Q_OBJECT

public:
    enum class Kind {
        robot,
        picture,
        initial,
        blank
    };

    ChatAvatar(Kind kind, const QString &nameOrUrl, int radius, QWidget *parent = nullptr);

    static ChatAvatar *robot(int radius, QWidget *parent = nullptr)
    {
        return new ChatAvatar(Kind::robot, {}, radius, parent);
    }
    // The first character of the name in upper case, `fallback` for an empty name.
    static ChatAvatar *initialOf(const QString &name, const QString &fallback, int radius, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    // The letter shown, the picture's address, or empty.
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
    QString m_text;
    int m_radius;
};

} // namespace porlu::features::chat
