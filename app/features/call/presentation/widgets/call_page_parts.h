#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace porlu::features::call {

class CallAvatar;

// The other party in the middle of the call page: their avatar on a tinted disc, or, once the call is
// connected and the remote stream attached, a larger bordered circle (calls carry audio only, so it holds
// the avatar too).
class CallRemoteView : public QWidget
{
    Q_OBJECT

public:
    CallRemoteView(std::optional<QString> avatar, QString name, QWidget *parent = nullptr);

    void setConnected(bool connected, bool hasStream);
    bool showsRemoteMedia() const { return m_media; }
    CallAvatar *avatar() const { return m_avatar; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();

    std::optional<QString> m_avatarUrl;
    QString m_name;
    bool m_media = false;
    bool m_built = false;
    CallAvatar *m_avatar = nullptr;
};

// The name over the state line; the line shows the running time while connected.
class CallerInfoHeader : public QWidget
{
    Q_OBJECT

public:
    explicit CallerInfoHeader(const QString &name, QWidget *parent = nullptr);

    void setStateLine(const QString &line);
    QString stateLine() const;
    QLabel *nameLabel() const { return m_name; }

private:
    QLabel *m_name = nullptr;
    QLabel *m_state = nullptr;
};

// Mute and hang up, both always enabled.
class CallControlBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kButtonSize = 60;
    static constexpr int kIconSize = 28;

    CallControlBar(std::function<void()> onMute, std::function<void()> onHangUp, QWidget *parent = nullptr);

    void setAudioEnabled(bool enabled);
    bool isAudioEnabled() const { return m_audioEnabled; }
    QPushButton *muteButton() const { return m_mute; }
    QPushButton *hangUpButton() const { return m_hangUp; }

private:
    bool m_audioEnabled = true;
    QPushButton *m_mute = nullptr;
    QPushButton *m_hangUp = nullptr;
};

// The answer layer over the whole page while a call rings: the caller's avatar and reject and accept.
class CallIncomingOverlay : public QWidget
{
    Q_OBJECT

public:
    CallIncomingOverlay(const QString &name, const std::optional<QString> &avatar, std::function<void()> onAccept,
                        std::function<void()> onReject, QWidget *parent = nullptr);

    QPushButton *acceptButton() const { return m_accept; }
    QPushButton *rejectButton() const { return m_reject; }
    CallAvatar *avatar() const { return m_avatar; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPushButton *m_accept = nullptr;
    QPushButton *m_reject = nullptr;
    CallAvatar *m_avatar = nullptr;
};

// A round button of one colour holding a white (or given) icon.
QPushButton *makeCallRoundButton(const QString &objectName, const QString &icon, QColor disc, QColor iconColour,
                                 int size, int iconSize, QWidget *parent);
void restyleCallRoundButton(QPushButton *button, const QString &icon, QColor disc, QColor iconColour, int size,
                            int iconSize);

} // namespace porlu::features::call
