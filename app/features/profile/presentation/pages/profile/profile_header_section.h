#pragma once

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/auto_update_avatar_widget.h"

#include <QCoroTask>

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace porlu::core {
class AppRouter;
class AvatarProvider;
} // namespace porlu::core

namespace porlu::features::profile {

class ProfileDataProvider;
struct ProfileData;

// The app-wide avatar holder as the state the avatar widget follows.
class AvatarProviderState final : public core::IAvatarState
{
    Q_OBJECT

public:
    explicit AvatarProviderState(core::AvatarProvider &provider, QObject *parent = nullptr);
    std::optional<QString> currentAvatarUrl() const override;

private:
    core::AvatarProvider &m_provider;
};

// An avatar address as it may be logged: without its query and fragment, which may carry a signature.
QString avatarAddressForLog(const QString &address);

// What the header needs besides its values.
struct ProfileHeaderLinks {
    core::IAvatarState *avatarState = nullptr;
    core::AvatarProvider *avatarProvider = nullptr;
    core::AppRouter *router = nullptr;
    // Given the new address; completes when the page has taken it.
    std::function<QCoro::Task<>(QString)> onAvatarUpdated;
};

// The gradient block of the profile: avatar, name, role badge, id and the score and level pills.
class ProfileHeaderSection : public QWidget
{
    Q_OBJECT

public:
    ProfileHeaderSection(const QString &username, const QString &userIdText, const QString &memberLevel,
                         double creditScore, const QString &avatarUrl, const QString &roleLabel,
                         const QString &roleIcon, ProfileHeaderLinks links, QWidget *parent = nullptr);

    // The role's name and the member level in a new language, in place.
    void retranslate(const QString &roleLabel, const QString &memberLevel);
    // Opens the avatar edit page and applies the address it hands back.
    QCoro::Task<> changeAvatar();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_avatarUrl;
    ProfileHeaderLinks m_links;
    core::CoroutineScope m_actions; // changing the avatar
};

// The header following the asynchronous profile: a spinner while it loads, placeholders when it failed.
class ProfileAccountHeader : public QWidget
{
    Q_OBJECT

public:
    ProfileAccountHeader(ProfileDataProvider &profile, QString roleLabel, QString roleIcon, ProfileHeaderLinks links,
                         QWidget *parent = nullptr);
    ~ProfileAccountHeader() override;

    ProfileHeaderSection *section() const { return m_section; }
    // The header in a new language: the loaded account's in place, the placeholder's built again.
    void retranslate(QString roleLabel);

private:
    void rebuild();
    static QString memberLevelText(const ProfileData &profile);

    ProfileDataProvider &m_profile;
    QString m_roleLabel;
    QString m_roleIcon;
    ProfileHeaderLinks m_links;
    QWidget *m_content = nullptr;
    QPointer<ProfileHeaderSection> m_section;
};

} // namespace porlu::features::profile
