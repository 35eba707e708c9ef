#pragma once

#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/base_management_page.h"

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/app_version.h"

#include <QColor>
#include <QPointer>

#include <optional>

class QCheckBox;

namespace porlu::api {
class TovinDeploymentApi;
}

namespace porlu::core {
class UserPreferences;
}

namespace porlu::features::admin {

class AdminStatCard;
class DropdownField;

struct AppVersionServices {
    const api::TovinDeploymentApi &deployments;
    core::UserPreferences &preferences;
};

// Icon and colour of a platform, compared in lower case: android, ios, web, anything else.
QString appVersionPlatformIcon(const QString &platform);
QColor appVersionPlatformColor(const QString &platform);
// The rows of a version's detail dialog, label and value.
QList<std::pair<QString, QString>> appVersionDetailRows(const api::AppVersion &version);

// The published app builds: a platform filter, a latest-only switch, counts per platform, details, the
// download link and deletion. Every server operation first checks the stored token.
class AppVersionManagementPage : public BaseManagementPage<api::AppVersion>
{
    Q_OBJECT

public:
    static const QStringList &platforms(); // "All", "android", "ios", "web"

    AppVersionManagementPage(AppVersionServices services, QWidget *parent = nullptr,
                             std::shared_ptr<AdminPageState> state = nullptr);
    ~AppVersionManagementPage() override;

    QString pageTitle() const override;
    QList<QWidget *> actions(QWidget *parent) override;
    QStringList statusList() const override { return platforms(); }
    QList<QWidget *> statisticsCards(QWidget *parent) override;
    QList<QWidget *> queryFormBar(QWidget *parent) override;
    QList<AdminDataTableColumn> columns() override;
    QCoro::Task<> onRefresh() override;
    bool isLoading() const override;

    QList<api::AppVersion> dataList() const override { return m_versions; }
    QList<AdminCell> buildDataRowCells(const api::AppVersion &row) override;
    QWidget *buildCard(const api::AppVersion &row, QWidget *parent) override;
    QWidget *buildActionButtons(const api::AppVersion &row, QWidget *parent) override;

    const QList<api::AppVersion> &versions() const { return m_versions; }
    // Total, android, ios, web, in the cards' order.
    QList<qsizetype> platformCounts() const;
    void setSelectedPlatform(const std::optional<QString> &platform);
    void setLatestOnly(bool latest);
    void onSearch();
    void onClear();
    void showVersionDetail(const api::AppVersion &version);
    void deleteVersion(const api::AppVersion &version);
    void showDownloadLink(const api::AppVersion &version);

protected:
    void firstLoad() override;

private:
    QCoro::Task<> loadData();
    QCoro::Task<> runDelete(api::AppVersion version);
    QCoro::Task<bool> checkToken(core::CoroutineScope &scope);
    void followVersions();
    void showToast(const QString &text, bool isError);

    AppVersionServices m_services;
    AdminListLoad m_load;
    core::CoroutineScope m_actions;
    QList<api::AppVersion> m_versions;
    std::optional<QString> m_selectedPlatform;
    bool m_latestOnly = false;
    bool m_deleting = false;
    QPointer<DropdownField> m_platformField;
    QPointer<QCheckBox> m_latestBox;
    QList<QPointer<QWidget>> m_busyButtons;
};

} // namespace porlu::features::admin
