/*
 * Builds a scrolling page of cards that explains how to connect an AI assistant, and handles its
 * copy and navigation buttons. The constructor fills in a default clipboard writer, then stacks
 * the cards made by the build methods, which share the small label, tile and section helpers above
 * them. Copying composes a text at the click and launches `runCopy` in the page's coroutine scope,
 * which writes the text and then shows a toast. Navigation goes through the router in the
 * services, and does nothing when there is none.
 */
#include "features/product_import/presentation/ai_product_import_setup_page.h"

#include "core/async/next_turn.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/responsive_helper.h"

#include "app_localizations.h"
#include "localizations_scope.h"
#include "porlu/config/app_settings.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace porlu::features::product_import {

namespace {

// The widest the column of cards may grow, in Qt's device-independent pixels.
constexpr int kAiSetupColumnWidth = 920;

QCoro::Task<> writeSystemClipboard(QString text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    // The platform takes the text on its own turn of the event loop.
    co_await core::nextTurn();
}

// Plain format is set explicitly, so markup characters in a text appear as typed. Wrapping lets a
// long translation grow downwards, which matters because the page has no horizontal scroll bar.
QLabel *aiSetupLabel(const QString &text, const core::TextStyleSpec &style, QWidget *parent)
{
    QLabel *label = core::makePlainLabel(text, style, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

core::TextStyleSpec aiSetupMuted(const QWidget *context)
{
    // The empty third argument leaves the weight to the theme; `aiSetupBold` passes its bold
    // weight in the same place.
    return core::themeTextStyle(context, core::TextStyle::bodyMedium, std::nullopt,
                                core::kitScheme(context).onSurfaceVariant);
}

core::TextStyleSpec aiSetupBold(const QWidget *context, core::TextStyle style = core::TextStyle::bodyLarge)
{
    return core::themeTextStyle(context, style, QFont::Bold);
}

core::FrontstageCard *aiSetupCard(QWidget *content, const QString &name)
{
    auto *card = new core::FrontstageCard(content);
    card->setObjectName(name);
    card->setPadding(QMargins(24, 24, 24, 24));
    return card;
}

// A square tinted with the primary colour holding an icon.
core::IconDisc *aiSetupIconSquare(const QString &icon, int size, qreal opacity, QWidget *context)
{
    const core::AppColorScheme &scheme = core::kitScheme(context);
    // Glyph and corner follow the size by integer division: size 48 gives a glyph of 32 and a
    // radius of 12, size 36 gives 24 and 9.
    auto *square =
        new core::IconDisc(icon, size, size * 2 / 3, core::withOpacity(scheme.primary, opacity), scheme.primary);
    square->setCornerRadius(size / 4);
    return square;
}

// The frame of the steps and the checks: the section's icon and title, its content 16 below.
core::FrontstageCard *aiSetupSection(const QString &icon, const QString &title, QWidget *body, const QString &name,
                                     QWidget *context)
{
    // Made without a parent; the card built at the end receives it. `context` is used for theme
    // lookups alone and does not become the parent of anything here.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(new core::IconLabel(icon, 22, core::kitScheme(context).primary));
    titleRow->addWidget(aiSetupLabel(title, aiSetupBold(context), content), 1);
    column->addLayout(titleRow);
    column->addWidget(body);
    return aiSetupCard(content, name);
}

// Places `lead` beside a bold title with a muted text under it. The lead is held to the top, so it
// stays level with the title when the body wraps over several lines, and the texts take the
// remaining width. The caller must put the returned widget into a layout or parent, since it has
// none yet.
QWidget *aiSetupTile(QWidget *lead, const QString &title, const QString &body, QWidget *context)
{
    auto *tile = new QWidget;
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(lead, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(aiSetupLabel(title, aiSetupBold(context, core::TextStyle::bodyMedium), tile));
    texts->addWidget(aiSetupLabel(body, aiSetupMuted(context), tile));
    row->addLayout(texts, 1);
    return tile;
}

} // namespace

AiProductImportSetupPage::AiProductImportSetupPage(AiProductImportSetupServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
{
    setObjectName(u"aiProductImportSetupPage"_qs);
    // Must be settled before a copy is started: calling an empty `std::function` throws
    // `std::bad_function_call`.
    if (!m_services.writeClipboard)
        m_services.writeClipboard = writeSystemClipboard;
    const auto &l = l10n::catalogue();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // A guarded pointer, because the back callback is kept by the app bar and may be called later;
    // it reads as null once the router is destroyed, and going back then does nothing.
    QPointer<core::AppRouter> router(m_services.router);
    core::AppBarOptions bar;
    bar.titles = l.aiProductImportMcpOpenSetup();
    bar.canPop = true;
    bar.onBack = [router] {
        if (router)
            router->pop();
    };
    column->addWidget(core::AppBarBase::build(this, std::move(bar)));

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"aiSetupScroll"_qs);
    // Makes the content follow the viewport's width, so the labels wrap to it. Without this the
    // content would keep its own preferred width, and with the horizontal bar switched off the
    // overflow could not be reached by a bar.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    auto *centred = new QHBoxLayout(content);
    centred->setContentsMargins(core::frontstageListPadding(this));
    auto *holder = new QWidget(content);
    // The limit sits on the inner holder and not on the scrolled content: on a wide window the
    // content still fills the viewport while the cards stop at 920.
    holder->setMaximumWidth(kAiSetupColumnWidth);
    auto *sections = new QVBoxLayout(holder);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(16);
    sections->addWidget(buildHeader());
    sections->addWidget(buildSteps());
    sections->addWidget(buildConnectorCard());
    sections->addWidget(buildAccessChecks());
    sections->addWidget(buildSafetyStrip());
    // Takes up spare height, so that on a tall window the cards stay together at the top instead
    // of being stretched apart.
    sections->addStretch(1);
    centred->addWidget(holder, 1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
}

// Derives the address from the configured API base, replacing whatever path that base has. It is
// worked out anew on every call, so a copied text uses the setting as it is at the click, while
// the label on the connector card keeps the value read when the page was built.
QString AiProductImportSetupPage::connectorUrl()
{
    const QString setting = config::AppSettings::apiBaseUrl().trimmed();
    const QUrl base(setting);
    // A host is required as well as a scheme, because `QUrl` accepts text that has just one of
    // them: "localhost:8080/api" parses as a scheme "localhost" with no host, and so goes to the
    // text handling below.
    if (base.isValid() && !base.scheme().isEmpty() && !base.host().isEmpty()) {
        // Path, query, fragment and user information are dropped; a port stays. A base with host
        // "h", port 8443 and path "/api/v1" keeps its scheme, host and port, and the connector
        // path follows directly. Dropping the user information keeps a name or password in the
        // setting out of the label and the copied text.
        const QString origin =
            base.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
                .toString(QUrl::StripTrailingSlash);
        return origin + u"/api/mcp/user/v2"_qs;
    }
    QString origin = setting;
    // Slashes go first, or a trailing "/api/" would not match the test that follows.
    // "localhost:8080/api//" becomes "localhost:8080/api", then "localhost:8080", and ends as
    // "localhost:8080/api/mcp/user/v2" without a doubled "/api".
    while (origin.endsWith(u'/'))
        origin.chop(1);
    if (origin.endsWith(u"/api"))
        origin.chop(4);
    return origin + u"/api/mcp/user/v2"_qs;
}

QString AiProductImportSetupPage::buildAiPrompt()
{
    const auto &l = l10n::catalogue();
    // The address stands between line breaks with no punctuation next to it, so it can be picked
    // out of the text unchanged.
    return l.aiProductImportMcpPromptConnectorPrefix() + u'\n' + connectorUrl() + u"\n\n"_qs
           + l.aiProductImportMcpPromptText() + u"\n\n"_qs + l.aiProductImportMcpPromptRunbook();
}

QWidget *AiProductImportSetupPage::buildHeader()
{
    const auto &l = l10n::catalogue();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(aiSetupIconSquare(u"smart_toy"_qs, 48, 0.12, this), 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(
        aiSetupLabel(l.aiProductImportMcpOpenSetup(), aiSetupBold(this, core::TextStyle::headlineSmall), content));
    QLabel *subtitle = aiSetupLabel(l.aiProductImportMcpSetupSubtitle(), aiSetupMuted(this), content);
    titles->addWidget(subtitle);
    top->addLayout(titles, 1);
    column->addLayout(top);

    auto *buttons = new QWidget(content);
    auto *flow = new core::FlowLayout(buttons, 8, 8, false);
    QPushButton *copy = core::makeFilledButton(l.aiProductImportMcpCopySellerList(), this, u"copy_all"_qs);
    copy->setObjectName(u"aiSetupCopyForAiButton"_qs);
    // Passing `this` as the context ends the connection when the page is destroyed, so the lambda
    // cannot run on a dead page. The other buttons are connected in the same way.
    connect(copy, &QPushButton::clicked, this, [this] { copySellerTools(); });
    QPushButton *guide = core::makeOutlinedButton(l.aiProductImportMcpConnectorGuide(), this, u"settings"_qs);
    guide->setObjectName(u"aiSetupConnectorGuideButton"_qs);
    connect(guide, &QPushButton::clicked, this, [this] { openConnectorGuide(); });
    QPushButton *manual = core::makeOutlinedButton(l.aiProductImportMcpManualImport(), this, u"upload_file"_qs);
    manual->setObjectName(u"aiSetupManualImportButton"_qs);
    connect(manual, &QPushButton::clicked, this, [this] { openManualImport(); });
    QPushButton *tools = core::makeTextButton(l.aiProductImportMcpViewAllTools(), this, u"list"_qs);
    tools->setObjectName(u"aiSetupAllToolsButton"_qs);
    connect(tools, &QPushButton::clicked, this, [this] { openAllMcpTools(); });
    // The order of this list is the order in which the buttons are laid out; the filled one, for
    // the main action, comes first.
    for (QPushButton *button : {copy, guide, manual, tools})
        flow->addWidget(button);
    column->addWidget(buttons);
    return aiSetupCard(content, u"aiSetupHeader"_qs);
}

QWidget *AiProductImportSetupPage::buildSteps()
{
    const auto &l = l10n::catalogue();
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // A step is added by adding a row here: the loop below turns each row into a tile, in this
    // order. The icon is a null-terminated UTF-16 literal naming a glyph, converted to a `QString`
    // when the tile is made.
    const struct {
        const char16_t *icon;
        QString title;
        QString body;
    } steps[] = {
        {u"link", l.aiProductImportMcpSellerStepConnectTitle(), l.aiProductImportMcpSellerStepConnectBody()},
        {u"content_paste", l.aiProductImportMcpSellerStepCopyTitle(), l.aiProductImportMcpSellerStepCopyBody()},
        {u"visibility", l.aiProductImportMcpSellerStepPreviewTitle(), l.aiProductImportMcpSellerStepPreviewBody()},
    };
    for (const auto &step : steps)
        column->addWidget(
            aiSetupTile(aiSetupIconSquare(QString::fromUtf16(step.icon), 36, 0.10, this), step.title, step.body, this));
    return aiSetupSection(u"checklist"_qs, l.aiProductImportMcpSellerFlowTitle(), body, u"aiSetupSteps"_qs, this);
}

QWidget *AiProductImportSetupPage::buildConnectorCard()
{
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(this);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(aiSetupTile(new core::IconLabel(u"link"_qs, 22, scheme.primary),
                                  l.aiProductImportMcpConnectorUrlTitle(), l.aiProductImportMcpConnectorUrlBody(),
                                  this));
    auto *box = new core::RoundedPanel(QColor(Qt::transparent), scheme.outlineVariant, 8, content);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 8, 8, 8);
    QLabel *address = aiSetupLabel(connectorUrl(), core::UIText::bodyMedium(this), box);
    address->setObjectName(u"aiSetupConnectorUrl"_qs);
    // Set after the label has been made with its text style, since it is meant to replace that
    // font: a fixed pitch makes the characters of an address easier to tell apart.
    address->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Lets the seller mark and copy the address by hand, independently of the button beside it.
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(address, 1);
    auto *copy = new QToolButton(box);
    copy->setObjectName(u"aiSetupCopyConnectorUrlButton"_qs);
    copy->setIcon(core::kitIcon(u"content_copy"_qs, scheme.primary, 20));
    copy->setAutoRaise(true);
    copy->setCursor(Qt::PointingHandCursor);
    // The button shows an icon and no words, so the tooltip and the accessible name are what tell
    // a mouse user and a screen reader what it does.
    copy->setToolTip(core::plainToolTip(l.aiProductImportMcpCopyConnectorUrl()));
    copy->setAccessibleName(l.aiProductImportMcpCopyConnectorUrl());
    connect(copy, &QToolButton::clicked, this, [this] { copyConnectorUrl(); });
    row->addWidget(copy);
    column->addWidget(box);
    return aiSetupCard(content, u"aiSetupConnectorCard"_qs);
}

QWidget *AiProductImportSetupPage::buildAccessChecks()
{
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(this);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(aiSetupLabel(l.aiProductImportMcpAccessIntro(), aiSetupMuted(this), body));
    const struct {
        const char16_t *icon;
        QString title;
        QString body;
    } checks[] = {
        {u"hub", l.aiProductImportMcpAccessConnectorTitle(), l.aiProductImportMcpAccessConnectorBody()},
        {u"fact_check", l.aiProductImportMcpAccessToolsTitle(), l.aiProductImportMcpAccessToolsBody()},
        {u"data_object", l.aiProductImportMcpAccessPreviewTitle(), l.aiProductImportMcpAccessPreviewBody()},
        {u"verified", l.aiProductImportMcpAccessWriteTitle(), l.aiProductImportMcpAccessWriteBody()},
    };
    for (const auto &check : checks) {
        // Unlike the steps, each check gets an outlined panel of its own; its fill is transparent,
        // so the card's background shows through.
        auto *box = new core::RoundedPanel(QColor(Qt::transparent), scheme.outlineVariant, 8, body);
        auto *inner = new QVBoxLayout(box);
        inner->setContentsMargins(16, 16, 16, 16);
        inner->addWidget(aiSetupTile(new core::IconLabel(QString::fromUtf16(check.icon), 22, scheme.primary),
                                     check.title, check.body, this));
        column->addWidget(box);
    }
    return aiSetupSection(u"rule"_qs, l.aiProductImportMcpAccessTitle(), body, u"aiSetupAccessChecks"_qs, this);
}

QWidget *AiProductImportSetupPage::buildSafetyStrip()
{
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(this);
    auto *strip =
        new core::RoundedPanel(core::withOpacity(scheme.primary, 0.08), core::withOpacity(scheme.primary, 0.16), 8);
    strip->setObjectName(u"aiSetupSafetyStrip"_qs);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    row->addWidget(new core::IconLabel(u"verified_user"_qs, 22, scheme.primary, strip), 0, Qt::AlignTop);
    // Both parts are the catalogue's own texts; escaped all the same, since the paragraph is rich text.
    auto *text = core::makeTextLabel(strip);
    text->setTextFormat(Qt::RichText); // own markup, every part escaped
    text->setWordWrap(true);
    core::applyTextStyle(text, core::UIText::bodyMedium(this));
    // The three-argument `arg` fills the places in one pass, so a "%2" inside a translated title
    // would stay as text; chained single calls would replace it. Escaping turns "<" into "&lt;"
    // before the parts meet the markup. The body carries its own colour in the span, while the
    // bold title keeps the label's.
    text->setText(u"<b>%1</b><span style=\"color:%2\">%3</span>"_qs.arg(
        l.aiProductImportMcpSellerSafetyTitle().toHtmlEscaped(), core::cssColor(scheme.onSurfaceVariant),
        l.aiProductImportMcpSellerSafetyBody().toHtmlEscaped()));
    row->addWidget(text, 1);
    return strip;
}

void AiProductImportSetupPage::copyConnectorUrl()
{
    // Address and confirmation are both fetched before the task is launched, so the toast uses the
    // language in force at the click.
    m_actions.launch(runCopy(connectorUrl(), l10n::catalogue().aiProductImportMcpConnectorUrlCopied()),
                     u"AiProductImportSetupPage.copyUrl"_qs);
}

void AiProductImportSetupPage::copySellerTools()
{
    m_actions.launch(runCopy(buildAiPrompt(), l10n::catalogue().aiProductImportMcpSellerListCopied()),
                     u"AiProductImportSetupPage.copyPrompt"_qs);
}

// Takes both strings by value because a coroutine outlives the click handler that started it;
// references to the handler's temporaries would dangle after the first suspension.
QCoro::Task<> AiProductImportSetupPage::runCopy(QString text, QString confirmation)
{
    // The confirmation comes after this wait: if the write throws, the toast is not reached and
    // success is not announced.
    co_await m_actions.guard(m_services.writeClipboard(std::move(text)));
    core::AppToast::success(this, confirmation);
}

void AiProductImportSetupPage::openConnectorGuide()
{
    if (m_services.router)
        core::openRoute(*m_services.router, core::ChatGptMcpGuideRoute(), u"AiProductImportSetupPage.guide"_qs);
}

void AiProductImportSetupPage::openAllMcpTools()
{
    if (m_services.router)
        core::openRoute(*m_services.router, core::McpToolsCatalogRoute(), u"AiProductImportSetupPage.tools"_qs);
}

void AiProductImportSetupPage::openManualImport()
{
    if (!m_services.router)
        return;
    // Asked at the click and not when the page is built, so a window resized in between opens the
    // import page that suits its present size.
    if (core::ResponsiveHelper::isDesktop(this))
        core::openRoute(*m_services.router, core::ProductImportPCRoute(), u"AiProductImportSetupPage.manual"_qs);
    else
        core::openRoute(*m_services.router, core::ProductImportRoute(), u"AiProductImportSetupPage.manual"_qs);
}

AiProductImportSetupRoutePage::AiProductImportSetupRoutePage(AiProductImportSetupServices services, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"aiProductImportSetupRoutePage"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The services are moved into the inner page, so `services` must not be used after this. The
    // inner page is a child of this widget and is deleted with it, which keeps `m_page` valid for
    // the wrapper's lifetime.
    m_page = new AiProductImportSetupPage(std::move(services), this);
    column->addWidget(m_page);
}

} // namespace porlu::features::product_import

#include "moc_ai_product_import_setup_page.cpp"
