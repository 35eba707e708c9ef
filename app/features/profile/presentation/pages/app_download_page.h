#pragma once

#include "core/ui_kit/page_load.h"
#include "porlu/api/model/app_version.h"

#include <QCoroTask>

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;
class QMenu;
class QToolButton;
class QVBoxLayout;

namespace porlu::api {
class TovinDeploymentApi;
}

namespace porlu::core {
class AppRouter;
class IUrlLauncher;
} // namespace porlu::core

namespace porlu::features::profile {

// The install environment the page explains, in the order of the menu's reading.
enum class InstallDeviceKind {
    ios,
    android,
    windows,
    desktop,
    telegramInAppBrowser,
    inAppBrowser,
    unknown
};

enum class AppDownloadMenuAction {
    refresh,
    currentDevice,
    ios,
    android,
    desktop,
    windows,
    telegram
};

// The device kind in effect: the one chosen, else the one the user-agent text tells.
struct InstallEnvironment {
    InstallDeviceKind kind = InstallDeviceKind::unknown;

    static InstallEnvironment detect(std::optional<InstallDeviceKind> chosen, const QString &userAgent);
    bool showSeparateInstallPlans() const { return kind != InstallDeviceKind::windows; }
    std::optional<QString> helperText() const;
};

struct AppDownloadServices {
    core::AppRouter &router;
    api::TovinDeploymentApi &deployment;
    core::IUrlLauncher &urlLauncher;
    QString userAgent; // the desktop has none
};

// How to install the marketplace: the Windows ZIP package from the server's published versions, or a
// home-screen shortcut of the web version, explained for the detected or a chosen device kind.
class AppDownloadPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidePaddingMinWidth = 840;

    explicit AppDownloadPage(AppDownloadServices services, QWidget *parent = nullptr);

    InstallEnvironment environment() const;
    std::optional<InstallDeviceKind> selectedInstallKind() const { return m_selectedInstallKind; }
    QString titleText() const;
    int sidePadding() const;

    const QList<api::AppVersion> &appVersions() const { return m_appVersions; }
    bool isLoadingVersions() const { return m_isLoadingVersions; }
    std::optional<QString> versionsError() const { return m_versionsError; }

    // The overflow menu as it is built at each opening.
    QMenu *buildInstallMenu();
    void handleInstallMenuAction(AppDownloadMenuAction action);
    void selectInstallKind(std::optional<InstallDeviceKind> kind);
    QCoro::Task<> refreshPage();
    QCoro::Task<> initializePwaInstall();
    QCoro::Task<> loadAppVersions();
    std::optional<api::AppVersion> getLatestPlatformVersion() const;
    void downloadApp(const api::AppVersion &version);

    static std::optional<api::AppVersion> latestWindowsVersion(const QList<api::AppVersion> &versions);
    static bool isWindows(const api::AppVersion &version);
    static bool isWindowsZip(const api::AppVersion &version);
    static QString formatFileSize(qint64 bytes);
    // Only web addresses are handed to the launcher.
    static bool isDownloadAddress(const QUrl &url);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void updatePadding();
    QWidget *buildIntro(const InstallEnvironment &environment);
    QWidget *buildWindowsZipSection();
    QWidget *buildVersionItem(const api::AppVersion &version);

    AppDownloadServices m_services;
    std::optional<InstallDeviceKind> m_selectedInstallKind;
    QList<api::AppVersion> m_appVersions;
    bool m_isLoadingVersions = true;
    std::optional<QString> m_versionsError;
    QLabel *m_title = nullptr;
    QToolButton *m_menuButton = nullptr;
    QHBoxLayout *m_canvas = nullptr;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_card;
    core::PageLoad m_load;              // the published versions
    core::CoroutineScope m_installLoad; // the install service's start, beside them
};

} // namespace porlu::features::profile
