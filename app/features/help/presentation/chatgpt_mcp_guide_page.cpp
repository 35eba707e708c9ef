/*
 * Guides the user through connecting ChatGPT to the account: texts to copy, the state of the
 * connection, setup steps and troubleshooting. A load asks the connector service for its
 * configuration, the account's readiness and the grants, one after another, and
 * ConnectorPageData::fromApi() merges whatever arrived with fixed defaults into m_data. render()
 * then discards the sections and builds them again from m_data and m_loading. Revoking a grant
 * runs as a separate action and starts a new load when it succeeds.
 */
#include "features/help/presentation/chatgpt_mcp_guide_page.h"

#include "features/help/presentation/help_views.h"

#include "app_localizations.h"
#include "core/async/attempt.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/kit_controls.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/secondary_flow_scaffold.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/date_time_formatter.h"
#include "localizations_scope.h"

#include "porlu/api/api/mcp_user_connector_api.h"
#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"
#include "porlu/config/app_settings.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <QSet>

namespace porlu::features::help {

using namespace core;

namespace {

// Sets the colour of a status row's icon and badge. ready and neutral look the same and differ
// only in the text that goes with them.
enum class McpTone {
    ready,
    warning,
    blocked,
    neutral
};

// The switch names each tone and has no default, so a compiler can warn when a new tone is added
// but not handled. ready and neutral leave the switch and take the primary colour.
QColor mcpToneColour(McpTone tone, const QWidget *context)
{
    const AppColorScheme &scheme = kitScheme(context);
    switch (tone) {
    case McpTone::warning: return helpTertiary(context);
    case McpTone::blocked: return scheme.error;
    case McpTone::ready:
    case McpTone::neutral: break;
    }
    return scheme.primary;
}

// Converts to local time before formatting, so the user reads the clock of their own zone.
QString mcpTimeText(const api::WireDateTime &value)
{
    return DateTimeFormatter::format(DateTimeFormatter::toLocalTime(value), DateTimeFormatType::dateTimeFull,
                                     u"yyyy-MM-dd HH:mm"_qs);
}

// The order of the candidates is their priority. Trimming serves only the test, and the text is
// returned as it came: a blank text followed by " a " gives " a " with its spaces.
QString firstFilled(std::initializer_list<std::optional<QString>> candidates, const QString &fallback)
{
    // An empty text is as good as none: the user would copy nothing.
    for (const auto &candidate : candidates) {
        if (candidate && !candidate->trimmed().isEmpty())
            return *candidate;
    }
    return fallback;
}

// No answer from the server: a failure that is no ApiException, or one caused by the transport.
bool isUnansweredFailure(const OutcomeFailure &outcome)
{
    // A failure of some other type holds no reply to read a status from, so it counts as
    // unanswered.
    const auto *api = outcome.failureAs<api::ApiException>();
    if (!api)
        return true;
    // An ApiException can also wrap a transport error; its inner exception tells that apart from a
    // real reply of the server.
    return api->hasInner() && failureAs<api::TransportException>(api->innerException()) != nullptr;
}

// Gives 0 when the failure is no ApiException, which matches none of the statuses callers compare
// with, such as 401.
int failureStatus(const OutcomeFailure &outcome)
{
    const auto *api = outcome.failureAs<api::ApiException>();
    return api ? api->code() : 0;
}

// A pill: painted, not styled, so its size is known at the first layout pass. The label carries the name.
QWidget *mcpPill(const QString &text, QColor colour, QColor fill, std::optional<int> weight, int radius,
                 const QWidget *context, const QString &objectName)
{
    auto *pill = new RoundedPanel(fill, QColor(Qt::transparent), radius);
    auto *inside = new QHBoxLayout(pill);
    inside->setContentsMargins(10, 2, 10, 2);
    QLabel *label = makePlainLabel(text, themeTextStyle(context, TextStyle::labelSmall, weight, colour));
    label->setObjectName(objectName);
    inside->addWidget(label);
    // Keeps the pill from growing beyond the width of its text when the layout has room to spare.
    pill->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return pill;
}

// Uses one colour twice: in full for the text and at 0.12 opacity for the fill.
QWidget *mcpBadge(const QString &text, QColor colour, const QWidget *context, const QString &objectName)
{
    return mcpPill(text, colour, withOpacity(colour, 0.12), 700, 10, context, objectName);
}

// buildStatusSection() fills this by position in brace lists, so moving a member would put texts
// in the wrong places. actionLabel and action belong together; a row without a button leaves both
// empty.
struct McpStatusRowSpec {
    QString objectName;
    QString icon;
    McpTone tone = McpTone::neutral;
    QString title;
    QString detail;
    QString badge;
    QString actionLabel;
    std::function<void()> action;
};

// Builds one row: an icon disc, then a column with title and badge, the detail text and perhaps a
// button. The object names of the parts come from spec.objectName, so "mcpTelegramRow" gives
// "mcpTelegramRowTitle", "mcpTelegramRowBadge" and so on.
QWidget *mcpStatusRow(const McpStatusRowSpec &spec, QWidget *context)
{
    const AppColorScheme &scheme = kitScheme(context);
    const QColor colour = mcpToneColour(spec.tone, context);
    auto *row = new QWidget;
    row->setObjectName(spec.objectName);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 8, 0, 8);
    line->setSpacing(12);
    auto *icon = new IconDisc(spec.icon, 40, 22, withOpacity(colour, 0.12), colour);
    icon->setCornerRadius(10);
    line->addWidget(icon, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    auto *head = new QWidget;
    auto *wrap = new FlowLayout(head, 8, 4, false);
    wrap->setContentsMargins(0, 0, 0, 0);
    QLabel *title = helpLabel(spec.title, context, int(TextStyle::titleSmall), 700);
    title->setObjectName(spec.objectName + u"Title"_qs);
    // Unwrapped, the title has one natural width, so the flow layout can set the badge beside it
    // or move it to the next line.
    title->setWordWrap(false);
    wrap->addWidget(title);
    wrap->addWidget(mcpBadge(spec.badge, colour, context, spec.objectName + u"Badge"_qs));
    column->addWidget(head);
    QLabel *detail = helpLabel(spec.detail, context, int(TextStyle::bodySmall), std::nullopt, scheme.onSurfaceVariant);
    detail->setObjectName(spec.objectName + u"Detail"_qs);
    column->addWidget(detail);
    // Needs both parts: a label without an action would give a button whose click calls an empty
    // function.
    if (!spec.actionLabel.isEmpty() && spec.action) {
        QPushButton *button = makeOutlinedButton(spec.actionLabel, context, u"open_in_new"_qs);
        button->setObjectName(spec.objectName + u"Action"_qs);
        // The button is also the context of the connection, which therefore ends with the button,
        // not with the page. An action that uses the page must check for itself that the page
        // still exists.
        QObject::connect(button, &QPushButton::clicked, button, spec.action);
        column->addWidget(button, 0, Qt::AlignLeft);
    }
    line->addLayout(column, 1);
    return row;
}

QFrame *mcpDivider()
{
    auto *divider = new QFrame;
    divider->setFixedHeight(1);
    core::setOutlineRule(divider);
    return divider;
}

// Returns the host widget and hands its layout back through the pointer. The host owns the layout,
// so callers only add to it.
QWidget *mcpColumnHost(QVBoxLayout **column, int spacing = 12)
{
    auto *host = new QWidget;
    *column = new QVBoxLayout(host);
    (*column)->setContentsMargins(0, 0, 0, 0);
    (*column)->setSpacing(spacing);
    return host;
}

} // namespace

// Built on the first call and shared afterwards. The order here is also the order in which missing
// scopes are shown to the user.
const QStringList &ProductImportAccess::requiredScopes()
{
    static const QStringList scopes = {u"porlu:products:read"_qs, u"porlu:products:write"_qs, u"offline_access"_qs};
    return scopes;
}

// Lists the required scopes that are absent. With only "porlu:products:read" and "offline_access"
// given, missing holds "porlu:products:write". hasGrant is true even for an empty list, because
// the caller has already found a grant.
ProductImportAccess ProductImportAccess::fromScopes(const QList<QString> &scopes)
{
    ProductImportAccess access;
    access.hasGrant = true;
    for (const QString &scope : requiredScopes()) {
        if (!scopes.contains(scope))
            access.missing.append(scope);
    }
    return access;
}

// Joins the scopes of the grants in use before testing them, so two grants can complete each
// other: one with the read scope and another with the write scope and "offline_access" leave
// nothing missing.
ProductImportAccess ProductImportAccess::fromGrants(const QList<api::McpConnectorGrantResponse> &grants)
{
    QList<QString> activeScopes;
    bool anyActive = false;
    for (const auto &grant : grants) {
        // Only an explicit false rules a grant out; an unset value would still count as active.
        // shownGrants() is stricter and asks for an explicit true.
        if (grant.active == false)
            continue;
        anyActive = true;
        for (const QString &scope : grant.scopes) {
            if (!activeScopes.contains(scope))
                activeScopes.append(scope);
        }
    }
    // Without a grant in use everything is missing and hasGrant is false. A grant that carries no
    // scopes has the same missing list but hasGrant true, and the status row shows the two cases
    // differently.
    if (!anyActive)
        return ProductImportAccess{false, requiredScopes()};
    return fromScopes(activeScopes);
}

// Merges three optional replies into one value that is always complete enough to draw. For name,
// address and description the configuration wins, then the connector part of the readiness reply,
// then a fixed default. With no replies at all, as in the constructor, the defaults remain.
ConnectorPageData ConnectorPageData::fromApi(const std::optional<api::McpConnectorConfigResponse> &config,
                                             const std::optional<api::McpConnectorReadinessResponse> &readiness,
                                             const std::optional<api::McpConnectorGrantsResponse> &grants,
                                             bool signInNeeded)
{
    const std::optional<api::McpConnectorInfo> info = readiness ? readiness->connector : std::nullopt;
    ConnectorPageData data;
    data.config.url = firstFilled({config ? config->url : std::nullopt, info ? info->url : std::nullopt},
                                  ChatGptMcpGuidePage::fallbackConnectorUrl());
    data.config.name =
        firstFilled({config ? config->name : std::nullopt, info ? info->name : std::nullopt}, u"Porlu User MCP"_qs);
    data.config.description =
        firstFilled({config ? config->description : std::nullopt, info ? info->description : std::nullopt},
                    u"Let ChatGPT use your Porlu account for shopping and seller MCP tools."_qs);
    // Left unset when the reply has no account part; the page then shows the binding as unknown,
    // not as absent.
    if (readiness && readiness->account)
        data.telegramBinding = readiness->account->hasTelegramBinding;
    if (readiness && readiness->chatgpt) {
        data.chatGptStatus = readiness->chatgpt->connectionStatus;
        data.chatGptLastSeen = readiness->chatgpt->lastSeenAt;
    }
    if (grants)
        data.grants = grants->items;
    // Both conditions are needed. If readiness fails with 500 and the grants arrive, signInNeeded
    // stays false and no account warning appears; if readiness fails with 401, it does.
    data.accountStatusUnavailable = !readiness && signInNeeded;
    return data;
}

// Derives the connector address from the API base, which may or may not end in "/api". "host/api/"
// loses its slash, then the four characters of "/api", and becomes "host/api/mcp/user/v2"; plain
// "host" gives the same result.
QString ChatGptMcpGuidePage::fallbackConnectorUrl()
{
    QString base = config::AppSettings::apiBaseUrl();
    while (base.endsWith(u'/'))
        base.chop(1);
    if (base.endsWith(u"/api"))
        base.chop(4);
    return base + u"/api/mcp/user/v2"_qs;
}

// Gives three lines of label and value. The labels match those of the fields in
// buildCopySection(), so a change to one belongs in the other too.
QString ChatGptMcpGuidePage::copyAllText(const ConnectorConfig &config)
{
    const auto &l = l10n::catalogue();
    return u"Connector URL: "_qs + config.url + u'\n' + l.name() + u": "_qs + config.name + u'\n'
           + l.transactionDescription() + u": "_qs + config.description;
}

// Prefers the active grants but never hides them all: one active and two inactive grants give one
// item, while two inactive grants give both.
QList<api::McpConnectorGrantResponse> ChatGptMcpGuidePage::shownGrants(
    const QList<api::McpConnectorGrantResponse> &grants)
{
    QList<api::McpConnectorGrantResponse> active;
    for (const auto &grant : grants) {
        if (grant.active == true)
            active.append(grant);
    }
    return active.isEmpty() ? grants : active;
}

// Builds the scaffold around a column that is still empty; the sections enter it through render().
ChatGptMcpGuidePage::ChatGptMcpGuidePage(ChatGptMcpGuideServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
{
    const auto &l = l10n::catalogue();
    setObjectName(u"chatGptMcpGuidePage"_qs);
    // Supplies the defaults first, so the fields have something to show and copy while the first
    // load is running.
    m_data = ConnectorPageData::fromApi(std::nullopt, std::nullopt, std::nullopt, false);

    QPushButton *recheck = makeOutlinedButton(l.mcpRecheck(), this, u"refresh"_qs);
    recheck->setObjectName(u"mcpHeaderRecheckButton"_qs);
    connect(recheck, &QPushButton::clicked, this, &ChatGptMcpGuidePage::refreshStatus);

    QVBoxLayout *body = nullptr;
    QWidget *bodyHost = mcpColumnHost(&body, 16);
    m_body = body;

    SecondaryFlowScaffold::Options options;
    options.title = l.mcpPageTitle();
    options.subtitle = l.mcpPageSubtitle();
    options.icon = u"extension"_qs;
    options.headerActions = QList<QWidget *>{recheck};
    options.children = QList<QWidget *>{bodyHost};
    // Hands over the task itself, so the scaffold can follow the load to its end.
    options.onRefresh = [this]() -> QCoro::Task<> { return loadPageData(); };
    // The back action holds a guarded pointer and does nothing once the page is gone.
    QPointer<ChatGptMcpGuidePage> self(this);
    options.onBack = [self] {
        if (self && self->m_services.router)
            self->m_services.router->pop();
    };
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SecondaryFlowScaffold(std::move(options), this));
    // Comes after m_body is set, because the load draws the sections before its first wait.
    refreshStatus();
}

void ChatGptMcpGuidePage::refreshStatus()
{
    m_load.launch(loadPageData(), u"ChatGptMcpGuidePage.load"_qs);
}

// Each call has its own attempt(), so one that fails leaves the others usable. The load always
// ends in the content state; failures show up as defaults and as status rows, not as an error
// page.
QCoro::Task<> ChatGptMcpGuidePage::loadPageData()
{
    // A newer load drops this one at its await: the page shows the last load it started.
    m_load.begin(LoadState::loading);
    // Makes render() add progress bars. m_data is untouched until the load ends, so the earlier
    // values stay on screen next to them.
    m_loading = true;
    render();
    api::McpUserConnectorApi *connector = m_services.connector;
    std::optional<api::McpConnectorConfigResponse> config;
    std::optional<api::McpConnectorReadinessResponse> readiness;
    std::optional<api::McpConnectorGrantsResponse> grants;
    bool signInNeeded = false;
    if (connector) {
        auto configured = co_await m_load.guard(attempt(connector->config()));
        if (configured)
            config = *configured;
        auto ready = co_await m_load.guard(attempt(connector->readiness()));
        if (ready) {
            readiness = *ready;
            signInNeeded = false;
        } else {
            // No answer and status 401 both count as a missing sign-in. Another status, such as
            // 500, does not.
            signInNeeded = isUnansweredFailure(ready) || failureStatus(ready) == 401;
        }
        // This step can raise signInNeeded but not clear it. If readiness arrived and only the
        // grants fail with 401, the flag is set, yet fromApi() ignores it because readiness is
        // present.
        auto granted = co_await m_load.guard(attempt(connector->grants()));
        if (granted)
            grants = *granted;
        else if (isUnansweredFailure(granted) || failureStatus(granted) == 401)
            signInNeeded = true;
    } else {
        // Without a connector there is nothing to ask, so the page shows the account status as
        // unavailable.
        signInNeeded = true;
    }
    m_data = ConnectorPageData::fromApi(config, readiness, grants, signInNeeded);
    // Cleared before render(), or the progress bars would be built again and stay.
    m_loading = false;
    m_load.show(LoadState::content);
    render();
}

// Takes the id by value, since the coroutine goes on after its caller has returned. Any failure,
// including a missing connector, gives the same message and leaves the page as it was.
QCoro::Task<> ChatGptMcpGuidePage::revokeGrant(QString grantId)
{
    const auto &l = l10n::catalogue();
    if (!m_services.connector) {
        AppToast::error(this, l.mcpGrantRevokeFailed());
        co_return;
    }
    auto revoked = co_await m_actions.guard(attempt(m_services.connector->revokeGrant(grantId)));
    if (!revoked) {
        AppToast::error(this, l.mcpGrantRevokeFailed());
        co_return;
    }
    AppToast::success(this, l.mcpGrantRevoked());
    // Loads everything again instead of removing one item, because the product import row is
    // worked out from the grants as well.
    refreshStatus();
}

void ChatGptMcpGuidePage::copyText(const QString &label, const QString &value)
{
    copyToClipboard(value);
    AppToast::success(this, l10n::catalogue().mcpCopied(label));
}

// Reads m_data at the moment of the click, while a field's own copy button uses the value it was
// built with.
void ChatGptMcpGuidePage::copyAll()
{
    copyToClipboard(copyAllText(m_data.config));
    AppToast::success(this, l10n::catalogue().mcpCopiedAll());
}

// Replaces all four sections on each call, so nothing kept inside a section, such as a text
// selection, survives a load.
void ChatGptMcpGuidePage::render()
{
    // The pointers are guarded, so a section that was destroyed elsewhere is skipped.
    for (const QPointer<QWidget> &section : std::as_const(m_sections)) {
        if (section) {
            // Out of the page at once (a button of it may be mid-click): finds see only the new sections.
            section->hide();
            m_body->removeWidget(section);
            section->setParent(nullptr);
            // Deleted later, not at once: the call may come from a button inside this section
            // whose click is still being handled.
            section->deleteLater();
        }
    }
    m_sections.clear();
    // The order in this list is the order on the page.
    const QList<QWidget *> sections = {buildCopySection(), buildStatusSection(), buildSetupSteps(),
                                       buildTroubleshooting()};
    for (QWidget *section : sections) {
        m_sections.append(section);
        m_body->addWidget(section);
        // Shows the section immediately; a widget added to the layout of a visible parent
        // otherwise appears only on a later event.
        section->show();
    }
}

QWidget *ChatGptMcpGuidePage::progressBar(const QString &objectName)
{
    auto *bar = new QProgressBar;
    bar->setObjectName(objectName);
    // An equal minimum and maximum of 0 makes Qt show a busy bar without a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(4);
    return bar;
}

// Draws a label, its value and a copy button. Both texts are copied into the click handler, so the
// button copies exactly what its field shows.
QWidget *ChatGptMcpGuidePage::buildCopyField(const QString &label, const QString &value, const QString &objectName)
{
    const AppColorScheme &scheme = kitScheme(this);
    QFrame *box = helpTintedBox(objectName, scheme.primary, 0.05, 0.2);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 8, 10);
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(helpLabel(label, this, int(TextStyle::labelSmall), 700, scheme.onSurfaceVariant));
    QLabel *shown = helpLabel(value, this, int(TextStyle::bodyMedium));
    shown->setObjectName(objectName + u"Value"_qs);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(shown);
    row->addLayout(column, 1);
    auto *copy = new QToolButton;
    copy->setObjectName(objectName + u"Copy"_qs);
    // The button has only an icon, so the same text serves as its tooltip and as its name for
    // screen readers.
    const QString tooltip = l10n::catalogue().mcpCopyField(label);
    copy->setToolTip(core::plainToolTip(tooltip));
    copy->setAccessibleName(tooltip);
    copy->setIcon(kitIcon(u"content_copy"_qs, scheme.onSecondaryContainer, 20));
    copy->setIconSize(QSize(20, 20));
    copy->setFixedSize(40, 40);
    copy->setCursor(Qt::PointingHandCursor);
    // A radius of 20 on a 40 by 40 button draws a circle; the two have to change together.
    copy->setStyleSheet(u"QToolButton{background:%1;border:none;border-radius:20px;}"_qs.arg(
        scheme.secondaryContainer.name(QColor::HexArgb)));
    connect(copy, &QToolButton::clicked, this, [this, label, value] { copyText(label, value); });
    row->addWidget(copy, 0, Qt::AlignVCenter);
    return box;
}

QWidget *ChatGptMcpGuidePage::buildCopySection()
{
    const auto &l = l10n::catalogue();
    QVBoxLayout *column = nullptr;
    QWidget *content = mcpColumnHost(&column);
    if (m_loading)
        column->addWidget(progressBar(u"mcpCopyProgress"_qs));
    column->addWidget(buildCopyField(u"Connector URL"_qs, m_data.config.url, u"mcpCopyFieldUrl"_qs));
    column->addWidget(buildCopyField(l.name(), m_data.config.name, u"mcpCopyFieldName"_qs));
    column->addWidget(
        buildCopyField(l.transactionDescription(), m_data.config.description, u"mcpCopyFieldDescription"_qs));

    const QColor accent = helpTertiary(this);
    QFrame *reminder = helpTintedBox(u"mcpSecurityReminder"_qs, accent);
    auto *reminderRow = new QHBoxLayout(reminder);
    reminderRow->setContentsMargins(12, 12, 12, 12);
    reminderRow->addWidget(new IconLabel(u"shield"_qs, 20, accent), 0, Qt::AlignTop);
    reminderRow->addWidget(helpLabel(l.mcpSecurityReminder(), this, int(TextStyle::bodySmall)), 1);
    column->addWidget(reminder);

    auto *buttons = new QWidget;
    // Lets the second button move to the next line when the card is too narrow for both.
    auto *wrap = new FlowLayout(buttons, 8, 8, false);
    wrap->setContentsMargins(0, 0, 0, 0);
    QPushButton *all = makeFilledButton(l.copyAll(), this, u"copy_all"_qs);
    all->setObjectName(u"mcpCopyAllButton"_qs);
    connect(all, &QPushButton::clicked, this, &ChatGptMcpGuidePage::copyAll);
    QPushButton *recheck = makeOutlinedButton(l.mcpRecheck(), this, u"refresh"_qs);
    recheck->setObjectName(u"mcpCopyRecheckButton"_qs);
    connect(recheck, &QPushButton::clicked, this, &ChatGptMcpGuidePage::refreshStatus);
    wrap->addWidget(all);
    wrap->addWidget(recheck);
    column->addWidget(buttons);

    auto *card =
        new SecondarySectionCard(l.mcpCopySectionTitle(), u"content_copy"_qs, l.mcpCopySectionSubtitle(), content);
    card->setObjectName(u"mcpCopySection"_qs);
    return card;
}

// Collects the rows first and adds them afterwards, so dividers can go between them whichever rows
// are present. The Telegram, ChatGPT and product import rows are always there; the account warning
// and the list of grants depend on the data.
QWidget *ChatGptMcpGuidePage::buildStatusSection()
{
    const auto &l = l10n::catalogue();
    QVBoxLayout *column = nullptr;
    QWidget *content = mcpColumnHost(&column, 0);
    if (m_loading)
        column->addWidget(progressBar(u"mcpStatusProgress"_qs));
    QList<QWidget *> rows;
    if (m_data.accountStatusUnavailable) {
        rows.append(mcpStatusRow({u"mcpAccountRow"_qs,
                                  u"lock"_qs,
                                  McpTone::warning,
                                  l.mcpAccountStatusUnavailable(),
                                  l.mcpAccountStatusUnavailableDetail(),
                                  l.mcpBadgeLoginRequired(),
                                  {},
                                  {}},
                                 this));
    }

    // Starts as the unknown state, which stays when telegramBinding is unset. An explicit true or
    // false replaces the texts, and only false adds a button.
    McpStatusRowSpec telegram{u"mcpTelegramRow"_qs,
                              u"telegram"_qs,
                              McpTone::warning,
                              l.mcpTelegramStatusUnavailable(),
                              l.mcpTelegramStatusUnavailableDetail(),
                              l.mcpBadgePending(),
                              {},
                              {}};
    if (m_data.telegramBinding == true) {
        telegram.tone = McpTone::ready;
        telegram.title = l.mcpTelegramBound();
        telegram.detail = l.mcpTelegramBoundDetail();
        telegram.badge = l.mcpBadgeFullAvailable();
    } else if (m_data.telegramBinding == false) {
        telegram.tone = McpTone::blocked;
        telegram.title = l.mcpTelegramNotBound();
        telegram.detail = l.mcpTelegramNotBoundDetail();
        telegram.badge = l.mcpBadgeNeedsAction();
        telegram.actionLabel = l.mcpBindTelegram();
        // The action is tied to its button and not to the page, so it checks that the page is
        // still alive before using the router.
        QPointer<ChatGptMcpGuidePage> self(this);
        telegram.action = [self] {
            if (self && self->m_services.router)
                openRoute(*self->m_services.router, AccountBindingsRoute(), u"ChatGptMcpGuidePage.bindTelegram"_qs);
        };
    }
    rows.append(mcpStatusRow(telegram, this));

    const QString status = m_data.chatGptStatus.value_or(QString());
    const std::optional<QString> seen =
        m_data.chatGptLastSeen ? std::optional(mcpTimeText(*m_data.chatGptLastSeen)) : std::nullopt;
    // These values stay for any status not named below, including an empty one. "no_grant" changes
    // only the detail and the badge and keeps the neutral tone and the title.
    McpStatusRowSpec chatGpt{u"mcpChatGptRow"_qs,
                             u"link"_qs,
                             McpTone::neutral,
                             l.mcpChatGptGrantStatus(),
                             l.mcpGrantStatusUnknownDetail(),
                             l.mcpBadgePending(),
                             {},
                             {}};
    if (status == u"active") {
        chatGpt.tone = McpTone::ready;
        // The detail names the last activity when a time is known and falls back to a general
        // sentence when it is not.
        chatGpt.title = l.mcpChatGptConnected();
        chatGpt.detail = seen ? l.mcpRecentActivity(*seen) : l.mcpChatGptConnectedDetail();
        chatGpt.badge = l.mcpBadgeInUse();
    } else if (status == u"authorized") {
        chatGpt.tone = McpTone::warning;
        chatGpt.title = l.mcpChatGptAuthorized();
        chatGpt.detail = seen ? l.mcpRecentGrantActivity(*seen) : l.mcpChatGptAuthorizedNoToolCall();
        chatGpt.badge = l.mcpBadgeNotUsedYet();
    } else if (status == u"no_grant") {
        chatGpt.detail = l.mcpNoGrantDetectedDetail();
        chatGpt.badge = l.mcpBadgeNotDetected();
    }
    rows.append(mcpStatusRow(chatGpt, this));

    // Judges all grants together, not only those that shownGrants() picks for the list.
    const ProductImportAccess access = ProductImportAccess::fromGrants(m_data.grants);
    McpStatusRowSpec import{u"mcpProductImportRow"_qs,
                            u"inventory_2"_qs,
                            McpTone::ready,
                            l.mcpProductImportScopeTitle(),
                            l.mcpProductImportScopeReadyDetail(),
                            l.mcpProductImportScopeReadyBadge(),
                            {},
                            {}};
    // No grant is a warning, while a grant that lacks scopes is blocked. With only the write scope
    // absent, the detail names "porlu:products:write".
    if (!access.hasGrant) {
        import.tone = McpTone::warning;
        import.badge = l.mcpProductImportScopeNoGrantBadge();
        import.detail = l.mcpProductImportScopeNoGrantDetail();
    } else if (!access.missing.isEmpty()) {
        import.tone = McpTone::blocked;
        import.badge = l.mcpProductImportScopeMissingBadge();
        import.detail = l.mcpProductImportScopeMissingDetail(access.missing.join(u", "_qs));
    }
    rows.append(mcpStatusRow(import, this));

    if (!m_data.grants.isEmpty()) {
        QVBoxLayout *list = nullptr;
        QWidget *grantList = mcpColumnHost(&list, 8);
        grantList->setObjectName(u"mcpGrantList"_qs);
        list->setContentsMargins(0, 8, 0, 8);
        list->addWidget(helpLabel(l.mcpGrantRecords(), this, int(TextStyle::titleSmall), 700));
        const QList<api::McpConnectorGrantResponse> shown = shownGrants(m_data.grants);
        // The index becomes the item's key when its grant has no id.
        for (int i = 0; i < shown.size(); ++i)
            list->addWidget(buildGrantItem(shown[i], i));
        rows.append(grantList);
    }
    for (int i = 0; i < rows.size(); ++i) {
        // Puts a divider before each row but the first, so four rows get three dividers.
        if (i > 0)
            column->addWidget(mcpDivider());
        column->addWidget(rows[i]);
    }
    QPushButton *refresh = makeTextButton(l.mcpRefreshStatus(), this, u"refresh"_qs);
    refresh->setObjectName(u"mcpRefreshStatusButton"_qs);
    connect(refresh, &QPushButton::clicked, this, &ChatGptMcpGuidePage::refreshStatus);
    column->addWidget(refresh, 0, Qt::AlignRight);

    auto *card = new SecondarySectionCard(l.mcpStatusTitle(), u"verified"_qs, l.mcpStatusSubtitle(), content);
    card->setObjectName(u"mcpStatusSection"_qs);
    return card;
}

// Draws one grant: client, time, a summary of its scopes, the scopes themselves and, where
// allowed, a revoke button.
QWidget *ChatGptMcpGuidePage::buildGrantItem(const api::McpConnectorGrantResponse &grant, int index)
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    const QString key = grant.id.value_or(QString::number(index));
    QFrame *box = helpTintedBox(u"mcpGrantItem_"_qs + key, scheme.primary, 0.04, 0.2);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 12, 8, 12);
    row->setSpacing(12);
    auto *lead = new QVBoxLayout;
    lead->addWidget(new IconLabel(u"verified_user"_qs, 22, scheme.primary));
    lead->addStretch(1);
    row->addLayout(lead);
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    // A missing name and a blank one are treated alike and give "ChatGPT".
    const QString client = grant.clientName.value_or(QString()).trimmed();
    QLabel *name = helpLabel(client.isEmpty() ? u"ChatGPT"_qs : client, this, int(TextStyle::titleSmall), 700);
    name->setObjectName(u"mcpGrantClientName"_qs);
    column->addWidget(name);
    // Prefers the last use, then the creation time, then a text without a time.
    const QString when = grant.lastUsedAt  ? l.mcpGrantLastUsed(mcpTimeText(*grant.lastUsedAt))
                         : grant.createdAt ? l.mcpGrantCreatedAt(mcpTimeText(*grant.createdAt))
                                           : l.mcpGrantCreated();
    QLabel *time = helpLabel(when, this, int(TextStyle::bodySmall), std::nullopt, scheme.onSurfaceVariant);
    time->setObjectName(u"mcpGrantTime"_qs);
    column->addWidget(time);

    // Looks at this grant alone, so an item can report missing scopes while the row above is ready
    // because another grant supplies them.
    const ProductImportAccess access = ProductImportAccess::fromScopes(grant.scopes);
    column->addWidget(access.missing.isEmpty()
                          ? mcpBadge(l.mcpGrantProductImportReady(), scheme.primary, this, u"mcpGrantScopeSummary"_qs)
                          : mcpBadge(l.mcpGrantProductImportMissing(access.missing.join(u", "_qs)), scheme.error, this,
                                     u"mcpGrantScopeSummary"_qs),
                      0, Qt::AlignLeft);
    if (!grant.scopes.isEmpty()) {
        // Each chip at its own width, wrapping onto the next line in a narrow window.
        auto *chips = new QWidget;
        chips->setObjectName(u"mcpGrantScopes"_qs);
        auto *wrap = new FlowLayout(chips, 6, 6, false);
        wrap->setContentsMargins(0, 0, 0, 0);
        for (const QString &scope : grant.scopes) {
            // Scopes that product import needs get a stronger fill, the primary colour and heavier
            // text; the rest are listed in a muted colour.
            const bool required = ProductImportAccess::requiredScopes().contains(scope);
            const QColor colour = required ? scheme.primary : scheme.onSurfaceVariant;
            QWidget *chip = mcpPill(scope, colour, withOpacity(colour, required ? 0.12 : 0.06),
                                    required ? std::optional(700) : std::nullopt, 8, this,
                                    required ? u"mcpScopeChipRequired"_qs : u"mcpScopeChip"_qs);
            wrap->addWidget(chip);
        }
        column->addWidget(chips);
    }
    row->addLayout(column, 1);
    // Revoking needs the id, so a grant without one gets no button even if it is marked revocable.
    if (grant.revocable == true && grant.id) {
        auto *revoke = new QToolButton;
        revoke->setObjectName(u"mcpRevokeGrant_"_qs + *grant.id);
        revoke->setToolTip(core::plainToolTip(l.mcpRevokeGrant()));
        revoke->setAccessibleName(l.mcpRevokeGrant());
        revoke->setIcon(kitIcon(u"link_off"_qs, scheme.error, 22));
        revoke->setIconSize(QSize(22, 22));
        revoke->setAutoRaise(true);
        revoke->setCursor(Qt::PointingHandCursor);
        // Copied for the click handler, because the grant belongs to a list that is gone once the
        // section has been built.
        const QString id = *grant.id;
        connect(revoke, &QToolButton::clicked, this,
                [this, id] { m_actions.launch(revokeGrant(id), u"ChatGptMcpGuidePage.revoke"_qs); });
        auto *side = new QVBoxLayout;
        side->addWidget(revoke);
        side->addStretch(1);
        row->addLayout(side);
    }
    return box;
}

// Numbers the steps by their place in the list: index 0 is shown as 1. The content depends on the
// language and theme, not on the loaded data.
QWidget *ChatGptMcpGuidePage::buildSetupSteps()
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    QVBoxLayout *column = nullptr;
    QWidget *content = mcpColumnHost(&column, 10);
    const QStringList steps = {l.mcpSetupStep1(), l.mcpSetupStep2(), l.mcpSetupStep3(), l.mcpSetupStep4()};
    for (int i = 0; i < steps.size(); ++i) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        QLabel *number =
            makePlainLabel(QString::number(i + 1), themeTextStyle(this, TextStyle::labelLarge, 700, scheme.primary));
        number->setAlignment(Qt::AlignCenter);
        number->setFixedSize(28, 28);
        number->setStyleSheet(u"QLabel{background:%1;border-radius:8px;}"_qs.arg(
            withOpacity(scheme.primary, 0.12).name(QColor::HexArgb)));
        row->addWidget(number, 0, Qt::AlignTop);
        row->addWidget(helpLabel(steps[i], this, int(TextStyle::bodyMedium)), 1);
        column->addLayout(row);
    }
    auto *card = new SecondarySectionCard(l.mcpSetupStepsTitle(), u"route"_qs, l.mcpSetupStepsSubtitle(), content);
    card->setObjectName(u"mcpSetupSteps"_qs);
    return card;
}

// Pairs each problem with its advice in one list, so adding a pair is enough to get another row
// with its divider.
QWidget *ChatGptMcpGuidePage::buildTroubleshooting()
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    QVBoxLayout *column = nullptr;
    QWidget *content = mcpColumnHost(&column, 10);
    const QList<std::pair<QString, QString>> items = {
        {l.mcpTroubleshootingNoConnectorTitle(), l.mcpTroubleshootingNoConnectorDetail()},
        {l.mcpTroubleshootingNotDetectedTitle(), l.mcpTroubleshootingNotDetectedDetail()},
        {l.mcpTroubleshootingWriteFailedTitle(), l.mcpTroubleshootingWriteFailedDetail()},
    };
    for (int i = 0; i < items.size(); ++i) {
        if (i > 0)
            column->addWidget(mcpDivider());
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(new IconLabel(u"info"_qs, 20, scheme.onSurfaceVariant), 0, Qt::AlignTop);
        auto *text = new QVBoxLayout;
        text->setSpacing(2);
        text->addWidget(helpLabel(items[i].first, this, int(TextStyle::titleSmall), 700));
        text->addWidget(
            helpLabel(items[i].second, this, int(TextStyle::bodySmall), std::nullopt, scheme.onSurfaceVariant));
        row->addLayout(text, 1);
        column->addLayout(row);
    }
    auto *card =
        new SecondarySectionCard(l.mcpTroubleshootingTitle(), u"help"_qs, l.mcpTroubleshootingSubtitle(), content);
    card->setObjectName(u"mcpTroubleshooting"_qs);
    return card;
}

} // namespace porlu::features::help

#include "moc_chatgpt_mcp_guide_page.cpp"
