#pragma once

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/page_load.h"

#include "porlu/api/model/mcp_connector_config_response.h"
#include "porlu/api/model/mcp_connector_grant_response.h"
#include "porlu/api/model/mcp_connector_grants_response.h"
#include "porlu/api/model/mcp_connector_readiness_response.h"

#include <QCoroTask>

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace porlu::api {
class McpUserConnectorApi;
}

namespace porlu::core {
class AppRouter;
}

namespace porlu::features::help {

struct ChatGptMcpGuideServices {
    core::AppRouter *router = nullptr; // none: the bind button and the back button go nowhere
    api::McpUserConnectorApi *connector = nullptr;
};

// The three values the user pastes into ChatGPT.
struct ConnectorConfig {
    QString url;
    QString name;
    QString description;
};

// What the page shows, derived from the three connector records of one load.
struct ConnectorPageData {
    ConnectorConfig config;
    std::optional<bool> telegramBinding;
    std::optional<QString> chatGptStatus;
    std::optional<api::WireDateTime> chatGptLastSeen;
    QList<api::McpConnectorGrantResponse> grants;
    bool accountStatusUnavailable = false;

    static ConnectorPageData fromApi(const std::optional<api::McpConnectorConfigResponse> &config,
                                     const std::optional<api::McpConnectorReadinessResponse> &readiness,
                                     const std::optional<api::McpConnectorGrantsResponse> &grants, bool signInNeeded);
};

// Whether an active authorization exists and which of the product-import scopes it lacks.
struct ProductImportAccess {
    bool hasGrant = false;
    QStringList missing;

    static const QStringList &requiredScopes();
    static ProductImportAccess fromScopes(const QList<QString> &scopes);
    static ProductImportAccess fromGrants(const QList<api::McpConnectorGrantResponse> &grants);
};

// "/help/chatgpt-mcp": the values to copy into ChatGPT, the account's connector readiness, its authorizations
// with revocation, the setup steps and troubleshooting.
class ChatGptMcpGuidePage : public QWidget
{
    Q_OBJECT

public:
    explicit ChatGptMcpGuidePage(ChatGptMcpGuideServices services, QWidget *parent = nullptr);

    // The configured server address followed by "/api/mcp/user/v2".
    static QString fallbackConnectorUrl();
    // The three lines copy-all puts on the clipboard.
    static QString copyAllText(const ConnectorConfig &config);
    // The grants the list shows: the active ones, or all when none is active.
    static QList<api::McpConnectorGrantResponse> shownGrants(const QList<api::McpConnectorGrantResponse> &grants);

    const ConnectorPageData &pageData() const { return m_data; }
    bool isLoading() const { return m_loading; }
    const core::PageLoad &load() const { return m_load; }

    // Starts a new load and shows the last data with a progress bar until it finishes.
    void refreshStatus();

private:
    QCoro::Task<> loadPageData();
    QCoro::Task<> revokeGrant(QString grantId);
    void copyText(const QString &label, const QString &value);
    void copyAll();
    void render();
    QWidget *buildCopySection();
    QWidget *buildStatusSection();
    QWidget *buildSetupSteps();
    QWidget *buildTroubleshooting();
    QWidget *buildCopyField(const QString &label, const QString &value, const QString &objectName);
    QWidget *buildGrantItem(const api::McpConnectorGrantResponse &grant, int index);
    QWidget *progressBar(const QString &objectName);

    ChatGptMcpGuideServices m_services;
    ConnectorPageData m_data;
    bool m_loading = false;
    QVBoxLayout *m_body = nullptr;
    QList<QPointer<QWidget>> m_sections;
    core::PageLoad m_load;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::help
