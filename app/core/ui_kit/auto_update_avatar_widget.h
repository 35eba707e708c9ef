#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace porlu::core {

class CachedNetworkImage;

// The process-wide avatar state of the navigation shell, which the avatar widget follows.
class IAvatarState : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    virtual std::optional<QString> currentAvatarUrl() const = 0;

Q_SIGNALS:
    void changed();
};

// The signed-in user's avatar, 84 wide and round, redrawn whenever the avatar state changes.
class AutoUpdateAvatarWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSize = 84;

    AutoUpdateAvatarWidget(IAvatarState &state, QString avatarUrl, std::function<void()> onError,
                           QWidget *parent = nullptr);

    QString shownAddress() const { return m_address; }
    bool showsPersonPlaceholder() const;
    CachedNetworkImage *image() const { return m_image; }

private:
    void rebuild();

    IAvatarState &m_state;
    QString m_fallbackUrl;
    std::function<void()> m_onError;
    QString m_address;
    QWidget *m_content = nullptr;
    CachedNetworkImage *m_image = nullptr;
};

} // namespace porlu::core
