#pragma once

#include "core/async/coroutine_scope.h"

#include <QCoroTask>

#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;
class QToolButton;

namespace porlu::core {
class AppRouter;
}

namespace porlu::features::product_import {

struct AiProductImportSetupServices {
    core::AppRouter *router = nullptr;
    // Puts a text on the clipboard; the platform's clipboard unless a test gives its own.
    std::function<QCoro::Task<>(QString)> writeClipboard;
};

// How a seller lets an outside AI assistant create products through the marketplace's assistant connector:
// the connector address, the three steps, the checks the assistant must make and a safety note, with the
// address and a full instruction text to copy. It calls no endpoint and stores nothing.
class AiProductImportSetupPage : public QWidget
{
    Q_OBJECT

public:
    explicit AiProductImportSetupPage(AiProductImportSetupServices services, QWidget *parent = nullptr);

    // The configured server's scheme and host followed by "/api/mcp/user/v2".
    static QString connectorUrl();
    // The prefix line, the address alone on its line, then the prompt and the runbook, one empty line apart.
    static QString buildAiPrompt();

    void copyConnectorUrl();
    void copySellerTools();
    void openConnectorGuide();
    void openAllMcpTools();
    void openManualImport();

private:
    QWidget *buildHeader();
    QWidget *buildSteps();
    QWidget *buildConnectorCard();
    QWidget *buildAccessChecks();
    QWidget *buildSafetyStrip();
    QCoro::Task<> runCopy(QString text, QString confirmation);

    AiProductImportSetupServices m_services;
    core::CoroutineScope m_actions;
};

// The page of the route "/seller/product/ai-import-setup".
class AiProductImportSetupRoutePage : public QWidget
{
    Q_OBJECT

public:
    explicit AiProductImportSetupRoutePage(AiProductImportSetupServices services, QWidget *parent = nullptr);
    AiProductImportSetupPage *page() const { return m_page; }

private:
    AiProductImportSetupPage *m_page;
};

} // namespace porlu::features::product_import
