#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace porlu::core {
class AppRouter;
}

namespace porlu::features::help {

struct McpToolsCatalogServices {
    core::AppRouter *router = nullptr; // none: the buttons that open pages go nowhere
};

// One topic of the connector's tools.
struct McpToolGroup {
    QString icon;
    QString title;
    QString summary;
    QStringList tools;
};

// "/help/mcp-tools": the connector's member and seller tools, fixed in the client, with copy-all.
class McpToolsCatalogPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kToolChipMaxWidth = 280;

    static QList<McpToolGroup> memberToolGroups();
    static QList<McpToolGroup> sellerToolGroups();
    // The tool name with a zero-width space between a lower-case and an upper-case letter.
    static QString displayName(const QString &toolName);
    // The whole catalogue as plain text for pasting into an assistant.
    static QString buildToolListText();

    explicit McpToolsCatalogPage(McpToolsCatalogServices services, QWidget *parent = nullptr);

private:
    void copyAllTools();
    QWidget *buildSection(const QString &title, const QString &subtitle, const QString &icon,
                          const QList<McpToolGroup> &groups, const QString &objectName, QWidget *footer);
    QWidget *buildGroupTile(const McpToolGroup &group, const QString &objectName);

    McpToolsCatalogServices m_services;
};

} // namespace porlu::features::help
