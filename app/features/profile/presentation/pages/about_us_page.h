#pragma once

#include "core/ui_kit/page_load.h"

#include <QCoroTask>

#include <QWidget>

class QGridLayout;
class QLabel;

namespace porlu::core {
class AppRouter;
class AppVersionService;
class IUrlLauncher;
} // namespace porlu::core

namespace porlu::features::profile {

struct AboutUsServices {
    core::AppRouter &router;
    core::IUrlLauncher &urlLauncher;
    core::AppVersionService &versions;
};

// The mission and vision cards: side by side from 640 wide, else stacked, 12 apart.
class MissionVisionRow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSideBySideMinWidth = 640;
    static constexpr int kGap = 12;

    MissionVisionRow(QWidget *mission, QWidget *vision, QWidget *parent = nullptr);
    bool isSideBySide() const { return m_sideBySide; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange(int width);

    QGridLayout *m_grid;
    QWidget *m_mission;
    QWidget *m_vision;
    bool m_sideBySide = false;
};

// The marketplace presented: product header, company, features, mission and vision, contact channels and
// the program's version and build. Its one action opens the official web page in the system browser.
class AboutUsPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr auto kIconResource = ":/web/icons/new_favicon/web-app-manifest-512x512.png";

    explicit AboutUsPage(AboutUsServices services, QWidget *parent = nullptr);

    QString versionText() const { return m_versionText; }
    QString buildNumberText() const { return m_buildNumberText; }
    // The official page: the web site's address followed by "/official.html".
    static QString officialWebsiteUrl();

    void launchOfficialWebsite();
    QCoro::Task<> loadPackageInfo();

private:
    void showVersion();

    AboutUsServices m_services;
    QString m_versionText;
    QString m_buildNumberText;
    QLabel *m_versionLabel = nullptr;
    QLabel *m_buildLabel = nullptr;
    core::PageLoad m_load; // the version
};

} // namespace porlu::features::profile
