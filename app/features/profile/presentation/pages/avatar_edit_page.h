#pragma once

#include "core/async/coroutine_scope.h"
#include "porlu/api/file_upload_api.h"

#include <QCoroTask>

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QPushButton;
class QVBoxLayout;

namespace porlu::core {
class AppRouter;
class AuthService;
class AvatarProvider;
class FileUploadService;
class IImageFilePicker;
class KitClock;
class KitTimer;
class UserPreferences;
} // namespace porlu::core

namespace porlu::features::profile {

struct AvatarEditServices {
    core::FileUploadService &uploads;
    core::AuthService &auth;
    core::UserPreferences &preferences;
    core::AvatarProvider &avatars;
    core::AppRouter &router;
    core::IImageFilePicker *picker = nullptr; // none: the desktop file dialog
    core::KitClock *clock = nullptr;          // none: the system clock
};

// Replaces the profile picture: pick one image, upload it, save it as the avatar, then close with its
// address. Leaving by the back button hands back nothing.
class AvatarEditPage : public QWidget
{
    Q_OBJECT

public:
    AvatarEditPage(std::optional<QString> currentAvatarUrl, AvatarEditServices services, QWidget *parent = nullptr);

    QCoro::Task<> showImagePicker();
    QCoro::Task<> uploadAvatar();

    const std::optional<QString> &selectedImage() const { return m_selectedImage; }
    const std::optional<QString> &currentAvatarUrl() const { return m_currentAvatarUrl; }
    const std::optional<QString> &error() const { return m_error; }
    bool isUploading() const { return m_isUploading; }

private:
    QCoro::Task<> saveAvatarDirectly(api::FileUploadResult result);
    void rebuild();
    void fail(const QString &message);

    AvatarEditServices m_services;
    std::optional<QString> m_selectedImage;
    bool m_isUploading = false;
    std::optional<QString> m_currentAvatarUrl;
    std::optional<QString> m_error;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_cards;
    core::KitTimer *m_closeTimer = nullptr;
    QString m_savedAddress;
    core::CoroutineScope m_actions; // picking, uploading and saving
};

} // namespace porlu::features::profile
