/*
 * Lets a seller edit the HTML of the shop's home page in a code editor, checks it against the
 * template policy and saves it as a draft. A load picks the text and fills the field; edits come
 * back through the field's signals into handleHtmlChanged(), which checks at once or after a
 * pause. Saving sends the trimmed text only if it passes the check, and the preview opens only
 * after a successful save. m_loading and m_saving are set around the waits and turn the buttons
 * off, while m_revision tells whether the text changed during a save. The frame is built once in
 * the constructor, and the refresh methods bring the page's state into it.
 */
#include "features/store/presentation/storefront_home/seller_storefront_home_edit_page.h"

#include "features/store/presentation/storefront_home/seller_storefront_home_preview_page.h"
#include "features/store/presentation/storefront_home/storefront_home_widgets.h"
#include "features/store/presentation/storefront_home/storefront_html_highlighter.h"

#include "core/async/attempt.h"
#include "core/data/repositories/storefront_home_repository.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/code_editor.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QClipboard>
#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <memory>

namespace porlu::features::store {

using namespace core;

namespace {

// Window widths at which the layout changes. Below 420 the bottom buttons are stacked, so 419
// stacks them and 420 does not; from 900 the side margin asked for is 24 instead of 16.
constexpr int kEditorNarrowWindow = 420;
constexpr int kEditorWideWindow = 900;
constexpr int kEditorGutterWidth = 54;
// Up to this many characters the text is checked and counted as it changes; a longer one once typing pauses
// for kLongTextCheckDelayMs, so that a keystroke never waits for a pass over the whole text.
constexpr int kLiveCheckChars = 20000;
constexpr int kLongTextCheckDelayMs = 300;
// The longest line a paste may leave: the field lays out and repaints a line whole on every keystroke in it,
// and a page pasted on one line would hold each keystroke up for a long time.
constexpr int kMaxPastedLineChars = 20000;

// Puts the given number of blanks before each text and a line feed after it, the last one too: {2,
// "a"}, {0, "b"} gives "  a\nb\n".
QString editorLines(std::initializer_list<std::pair<int, QString>> lines)
{
    QString out;
    for (const auto &[indent, text] : lines) {
        out += QString(indent, u' ');
        out += text;
        out += u'\n';
    }
    return out;
}

// Missing, empty and whitespace-only HTML count as the same, so loadHome() moves on to its next
// choice in all three cases.
bool blankHtml(const std::optional<QString> &html)
{
    return !html || html->trimmed().isEmpty();
}

QToolButton *editorBarAction(const QString &icon, const QString &tooltip, const QString &objectName, QWidget *context)
{
    auto *button = new QToolButton(context);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setIcon(kitIcon(icon, kitScheme(context).onSurface, 24));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(core::plainToolTip(tooltip));
    // The button shows only an icon, so the accessible name is what a screen reader can read out.
    button->setAccessibleName(tooltip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QPushButton *editorTonalButton(const QString &label, const QString &icon, QWidget *context)
{
    QPushButton *button = makeFilledButton(label, context, icon);
    setButtonTone(button, ButtonTone::tonal);
    return button;
}

// A scheme may come without a tertiary colour; the secondary one then marks unsaved text.
QColor unsavedColour(const AppColorScheme &scheme)
{
    return scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary;
}

} // namespace

// The order matters: m_content must exist before the build methods use it as parent, and the
// editor, labels and buttons must exist before refreshBody() reads and sets them. The check timer
// has to be there before startLoad(), because text put in by a load runs handleHtmlChanged(),
// which starts or stops it.
SellerStorefrontHomeEditPage::SellerStorefrontHomeEditPage(AppRouter &router, api::StorefrontHomeApi &storefrontHomes,
                                                           QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_repository(StorefrontHomeRepository::create(storefrontHomes))
{
    const auto &l = l10n::catalogue();
    setObjectName(u"sellerStorefrontHomeEditPage"_qs);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ThemeHelper::getBackgroundColor(this));
    setPalette(palette);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_restoreAction = editorBarAction(u"undo"_qs, l.restore(), u"storefrontHomeEditRestoreAction"_qs, this);
    m_reloadAction = editorBarAction(u"refresh"_qs, l.reload(), u"storefrontHomeEditReloadAction"_qs, this);
    connect(m_restoreAction, &QToolButton::clicked, this, &SellerStorefrontHomeEditPage::startLoad);
    connect(m_reloadAction, &QToolButton::clicked, this, &SellerStorefrontHomeEditPage::startLoad);
    // The bar keeps this callback, so it holds a guarded pointer: once the router is gone the
    // pointer is null and a click does nothing. canPop() is asked again at the click, as the stack
    // may have changed since the page was built.
    QPointer<AppRouter> routerRef(&router);
    AppBarOptions bar;
    bar.titles = l.storefrontHomeHtmlContentTitle();
    bar.actions = {m_restoreAction, m_reloadAction};
    bar.canPop = router.canPop();
    bar.onBack = [routerRef] {
        if (routerRef && routerRef->canPop())
            routerRef->pop();
    };
    outer->addWidget(AppBarBase::build(this, std::move(bar)));

    m_body = new QStackedWidget(this);
    m_body->setObjectName(u"storefrontHomeEditBody"_qs);
    auto *loading = new QWidget;
    loading->setObjectName(u"storefrontHomeEditLoading"_qs);
    auto *loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new ProgressSpinner(36, 4, loading), 0, Qt::AlignCenter);
    // The order of the two addWidget() calls on m_body sets the indexes refreshBody() uses: 0 is
    // the spinner, 1 the content.
    m_body->addWidget(loading);

    m_content = new QWidget;
    m_content->setObjectName(u"storefrontHomeEditContent"_qs);
    auto *column = new QVBoxLayout(m_content);
    column->setSpacing(12);
    m_warning = buildWarning();
    column->addWidget(m_warning);
    column->addWidget(buildToolbar());
    m_validationPanel = new QWidget(m_content);
    m_validationPanel->setObjectName(u"storefrontHomeValidationPanel"_qs);
    m_validationLayout = new QVBoxLayout(m_validationPanel);
    m_validationLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_validationPanel);
    column->addWidget(buildEditorPanel(), 1);
    column->addWidget(buildBottomBar());
    m_body->addWidget(m_content);
    outer->addWidget(m_body, 1);

    // Being single-shot and started again on each change, the timer runs out only once 300 ms have
    // passed without one: changes at 0, 200 and 400 ms give one check, at 700 ms.
    m_checkTimer = new QTimer(this);
    m_checkTimer->setSingleShot(true);
    m_checkTimer->setInterval(kLongTextCheckDelayMs);
    connect(m_checkTimer, &QTimer::timeout, this, &SellerStorefrontHomeEditPage::checkText);

    // Gives the new widgets a consistent first state before the load starts.
    refreshBody();
    startLoad();
}

// The editor is a child widget and is deleted by the QWidget base, after this class's own members
// are gone. A signal sent that late would run the lambdas on members that no longer exist.
SellerStorefrontHomeEditPage::~SellerStorefrontHomeEditPage()
{
    // The field's notifications stop before the page's state goes.
    if (m_editor)
        m_editor->disconnect(this);
}

// Gives the field's text as the rest of the page uses it. The document parts its blocks with
// U+2029, which becomes a line feed here, so that counting, checking and saving see ordinary
// lines.
QString SellerStorefrontHomeEditPage::text() const
{
    // The raw text keeps no-break spaces, which the plain text turns into blanks.
    QString raw = m_editor->document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, u'\n');
    return raw;
}

// The block opens with a line feed and two blanks and ends with a line feed, so it stands on its
// own line wherever it is inserted; sampleHtml() cuts exactly these characters off. The catalogue
// texts go into double-quoted attributes as they are, so a translation must not hold a double
// quote.
QString SellerStorefrontHomeEditPage::platformProductListSnippet(const l10n::AppLocalizations &l)
{
    return u"\n  <porlu-product-list source=\"latest\" limit=\"8\" layout=\"grid\" card=\"platform\" title=\""_qs
           + l.storefrontHomeSampleProductListTitle() + u"\" description=\""_qs
           + l.storefrontHomeSampleProductListDescription()
           + u"\" section-background=\"#ffffff\" title-color=\"#17202a\" max-width=\"920\"></porlu-product-list>\n"_qs;
}

// The names in double braces are meant to stay in the text: nothing here fills them in, and the
// seller sees them in the editor as written. Only the catalogue texts are put in now, in the
// current language.
QString SellerStorefrontHomeEditPage::customProductCardSnippet(const l10n::AppLocalizations &l)
{
    return u"\n"_qs
           + editorLines({
               {2, u"<porlu-product-list source=\"latest\" limit=\"8\" layout=\"grid\" card=\"custom\" title=\""_qs
                       + l.storefrontHomeSampleFeaturedProductsTitle() + u"\" description=\""_qs
                       + l.storefrontHomeSampleCustomCardDescription()
                       + u"\" section-background=\"#ffffff\" title-color=\"#17202a\" max-width=\"920\">"_qs},
               {6, u"<template>"_qs},
               {8, u"<article class=\"custom-card\">"_qs},
               {10, u"<img src=\"{{product.imageUrl}}\" alt=\"{{product.title}}\">"_qs},
               {10, u"<div class=\"custom-card-body\">"_qs},
               {12, u"<p class=\"custom-card-kicker\">Porlu "_qs + l.product() + u"</p>"_qs},
               {12, u"<h3>{{product.title}}</h3>"_qs},
               {12, u"<p class=\"custom-card-price\">{{product.priceUsdt}} USDT</p>"_qs},
               {12, u"<p class=\"custom-card-meta\">"_qs + l.storefrontHomeSampleViewsLabel()
                        + u" {{product.viewCount}} \u00B7 "_qs + l.stock() + u" {{product.stock}}</p>"_qs},
               {12, u"<div class=\"custom-card-actions\">"_qs},
               {14, u"<porlu-action type=\"open-product\">"_qs + l.viewProductAction() + u"</porlu-action>"_qs},
               {14, u"<porlu-action type=\"add-to-cart\">"_qs + l.addToCart() + u"</porlu-action>"_qs},
               {12, u"</div>"_qs},
               {10, u"</div>"_qs},
               {8, u"</article>"_qs},
               {6, u"</template>"_qs},
               {4, u"</porlu-product-list>"_qs},
           });
}

// Builds the whole page that loadHome() puts in when there is nothing else to edit. mid(3) drops
// the line feed and two blanks at the start of the platform block and chopped(1) its last line
// feed; editorLines() then adds the six blanks and the line feed that fit this place. If the
// block's start changes, the 3 has to change with it.
QString SellerStorefrontHomeEditPage::sampleHtml(const l10n::AppLocalizations &l)
{
    // The platform block as one line: without its leading line feed and blanks and its closing line feed.
    const QString block = platformProductListSnippet(l).mid(3).chopped(1);
    return editorLines({
        {0, u"<!doctype html>"_qs},
        {0, u"<html lang=\""_qs + l.storefrontHomeSampleHtmlLang() + u"\">"_qs},
        {0, u"<head>"_qs},
        {2, u"<meta charset=\"utf-8\">"_qs},
        {2, u"<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"_qs},
        {2, u"<title>"_qs + l.storefrontHomeSamplePageTitle() + u"</title>"_qs},
        {2, u"<style>"_qs},
        {4, u"body { margin: 0; font-family: system-ui, sans-serif; color: #17202a; }"_qs},
        {4, u".hero { padding: 28px 24px 24px; background: #eef7f2; }"_qs},
        {4, u".wrap { max-width: 920px; margin: 0 auto; }"_qs},
        {4, u"h1 { margin: 0 0 12px; font-size: 34px; }"_qs},
        {4, u"p { line-height: 1.7; }"_qs},
        {4, u".grid { display: grid; grid-template-columns: repeat(auto-fit, minmax(180px, 1fr)); gap: 12px; "
            "margin-top: 20px; }"_qs},
        {4, u".item { padding: 16px; border: 1px solid #dce7df; border-radius: 8px; background: white; }"_qs},
        {4, u"@media (max-width: 640px) {"_qs},
        {6, u".hero { padding: 24px 20px 20px; }"_qs},
        {6, u"h1 { font-size: 30px; }"_qs},
        {6, u".grid { margin-top: 16px; }"_qs},
        {4, u"}"_qs},
        {2, u"</style>"_qs},
        {0, u"</head>"_qs},
        {0, u"<body>"_qs},
        {2, u"<section class=\"hero\">"_qs},
        {4, u"<div class=\"wrap\">"_qs},
        {6, u"<h1>"_qs + l.storefrontHomeSampleHeadline() + u"</h1>"_qs},
        {6, u"<p>"_qs + l.storefrontHomeSampleDescription() + u"</p>"_qs},
        {6, u"<div class=\"grid\">"_qs},
        {8, u"<div class=\"item\">"_qs + l.storefrontHomeSampleFeatureProducts() + u"</div>"_qs},
        {8, u"<div class=\"item\">"_qs + l.storefrontHomeSampleNewArrivals() + u"</div>"_qs},
        {8, u"<div class=\"item\">"_qs + l.storefrontHomeSampleAfterSales() + u"</div>"_qs},
        {6, u"</div>"_qs},
        {6, block},
        {4, u"</div>"_qs},
        {2, u"</section>"_qs},
        {0, u"</body>"_qs},
        {0, u"</html>"_qs},
    });
}

// Each appended rule ends with the number of the next one, so a rule added or removed in the
// middle means renumbering those after it. Rule 4 carries the two action elements as sub-items.
// Both examples come from the functions behind the insert buttons, so the copied rules and the
// inserted blocks can't drift apart.
QString SellerStorefrontHomeEditPage::aiAuthoringPrompt(const l10n::AppLocalizations &l)
{
    // The same labels as in customProductCardSnippet(), so rule 4 and the custom card example show
    // the same two elements.
    const QString openAction =
        u"<porlu-action type=\"open-product\">"_qs + l.viewProductAction() + u"</porlu-action>"_qs;
    const QString addAction = u"<porlu-action type=\"add-to-cart\">"_qs + l.addToCart() + u"</porlu-action>"_qs;
    QString out;
    out += l.storefrontHomeAiPromptIntro() + u"\n\n1. "_qs;
    out += l.storefrontHomeAiPromptRuleCustomize() + u"\n2. "_qs;
    out += l.storefrontHomeAiPromptRuleProductList() + u"\n3. "_qs;
    out += l.storefrontHomeAiPromptRulePlatformFlow() + u"\n4. "_qs;
    out += l.storefrontHomeAiPromptRuleCustomCardActions();
    out += u"\n   - "_qs + openAction + u"\n   - "_qs + addAction + u"\n5. "_qs;
    out += l.storefrontHomeAiPromptRuleNoUnsafeTags() + u"\n6. "_qs;
    out += l.storefrontHomeAiPromptRuleNoApiCalls() + u"\n7. "_qs;
    out += l.storefrontHomeAiPromptRuleNoCustomPurchaseFunctions() + u"\n8. "_qs;
    out += l.storefrontHomeAiPromptRuleNoExternalCheckout() + u"\n9. "_qs;
    out += l.storefrontHomeAiPromptRuleFullHtmlOnly() + u"\n\n"_qs;
    out += l.storefrontHomeAiPromptPlatformListExample() + u"\n"_qs + platformProductListSnippet(l) + u"\n\n"_qs;
    out += l.storefrontHomeAiPromptCustomCardExample() + u"\n"_qs + customProductCardSnippet(l) + u"\n"_qs;
    return out;
}

// The switch has no default branch, which lets a compiler warn when the enum gains a value. A
// status this client does not know ends at the general "unknown" label.
QString SellerStorefrontHomeEditPage::statusLabel(Status status, const l10n::AppLocalizations &l)
{
    switch (status.value()) {
    case Status::EMPTY: return l.storefrontHomeStatusEmpty();
    case Status::DRAFT: return l.storefrontHomeStatusDraft();
    case Status::REVIEWING: return l.reportStatusReviewing();
    case Status::PUBLISHED: return l.storefrontHomeStatusPublished();
    case Status::DISABLED: return l.storefrontHomeStatusDisabled();
    case Status::unknown_default_open_api: break;
    }
    return l.unknown();
}

// Counts line feeds plus one, as an editor numbers its lines: empty text has 1 line, "a\nb" has 2,
// and "a\n" also has 2 because the caret can stand on the empty last line.
int SellerStorefrontHomeEditPage::lineCount(const QString &text)
{
    return static_cast<int>(text.count(u'\n')) + 1;
}

// Counts what a reader sees as one character, not UTF-16 units: an "e" followed by a combining
// accent is 1, though its size() is 2. toNextBoundary() returns -1 at the end, so "ab" gives the
// boundaries 1 and 2 and then stops at a count of 2; empty text gives 0. It walks the whole text,
// which is why long texts are counted only after a pause.
int SellerStorefrontHomeEditPage::charCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

// Builds the box once and leaves its text empty; refreshBody() fills it and shows it only while
// m_loadWarning has a value.
QWidget *SellerStorefrontHomeEditPage::buildWarning()
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *box = new RoundedPanel(withOpacity(scheme.errorContainer, 0.5), QColor(), 8, m_content);
    box->setObjectName(u"storefrontHomeLoadWarning"_qs);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(new IconLabel(u"info"_qs, 20, scheme.onErrorContainer, box), 0, Qt::AlignTop);
    m_warningText = core::makeTextLabel(box);
    m_warningText->setObjectName(u"storefrontHomeLoadWarningText"_qs);
    m_warningText->setTextFormat(Qt::PlainText);
    m_warningText->setWordWrap(true);
    QFont bold = m_warningText->font();
    bold.setWeight(QFont::Bold);
    m_warningText->setFont(bold);
    setTextColour(m_warningText, scheme.onErrorContainer);
    row->addWidget(m_warningText, 1);
    m_warningReload = makeTextButton(l.reload(), box, u"refresh"_qs);
    m_warningReload->setObjectName(u"storefrontHomeLoadWarningReload"_qs);
    connect(m_warningReload, &QPushButton::clicked, this, &SellerStorefrontHomeEditPage::startLoad);
    row->addWidget(m_warningReload, 0, Qt::AlignVCenter);
    return box;
}

QWidget *SellerStorefrontHomeEditPage::buildToolbar()
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *box = new RoundedPanel(scheme.surface, scheme.outlineVariant, 8, m_content);
    box->setObjectName(u"storefrontHomeEditorToolbar"_qs);
    // The flow wraps its items when the window gets narrow, so labels, pills and buttons are all
    // single items of one layout.
    auto *flow = new FlowLayout(box, 8, 8, false);
    flow->setContentsMargins(12, 10, 12, 10);
    // The row's labels and pills sit on the buttons' middle line: each in a holder as high as a button.
    QList<QWidget *> centred;
    // Wraps the collected widgets in holders of the given height, adds them to the flow in order
    // and empties the list. It is called twice because the buttons in between go into the flow
    // directly: the first call must come before them and the second after, or the order on screen
    // changes.
    const auto placeCentred = [&centred, flow, box](int height) {
        for (QWidget *item : std::as_const(centred)) {
            auto *holder = new QWidget(box);
            holder->setFixedHeight(height);
            auto *column = new QVBoxLayout(holder);
            column->setContentsMargins(0, 0, 0, 0);
            column->addWidget(item, 0, Qt::AlignVCenter);
            flow->addWidget(holder);
        }
        centred.clear();
    };
    centred.append(new IconLabel(u"code"_qs, 20, scheme.primary, box));
    auto *html = core::makeTextLabel(u"HTML"_qs, box);
    QFont bold = html->font();
    bold.setWeight(QFont::Bold);
    html->setFont(bold);
    centred.append(html);
    // The starting text and colour must belong together, here "saved" and primary:
    // refreshToolbar() sets the colour only when the text differs, so a wrong first colour would
    // stay until the state changes.
    m_saveState = new EditorPill(l.storefrontHomeSaved(), scheme.primary, box);
    m_saveState->setObjectName(u"storefrontHomeSaveStatePill"_qs);
    centred.append(m_saveState);
    m_statusPill = new EditorPill(statusLabel(Status::EMPTY, l), scheme.outline, box);
    m_statusPill->setObjectName(u"storefrontHomeStatusPill"_qs);
    centred.append(m_statusPill);
    m_lines = makeEditorMetric(l.storefrontHomeLineCount(1), box);
    m_lines->setObjectName(u"storefrontHomeLineCount"_qs);
    centred.append(m_lines);
    m_chars = makeEditorMetric(l.storefrontHomeCharCount(0), box);
    m_chars->setObjectName(u"storefrontHomeCharCount"_qs);
    centred.append(m_chars);
    // A button made only to be measured; the unique_ptr deletes it at the end of this method,
    // which also takes it out of the box.
    const std::unique_ptr<QPushButton> probe(makeOutlinedButton(u"HTML"_qs, box, u"code"_qs));
    const int rowHeight = probe->sizeHint().height();
    placeCentred(rowHeight);
    m_platformCard = makeOutlinedButton(l.storefrontHomePlatformProductCard(), box, u"add_shopping_cart"_qs);
    m_platformCard->setObjectName(u"storefrontHomeInsertPlatformCard"_qs);
    connect(m_platformCard, &QPushButton::clicked, this,
            [this] { insertProductListBlock(platformProductListSnippet(l10n::catalogue())); });
    flow->addWidget(m_platformCard);
    m_customCard = makeOutlinedButton(l.storefrontHomeCustomProductCard(), box, u"dashboard_customize"_qs);
    m_customCard->setObjectName(u"storefrontHomeInsertCustomCard"_qs);
    connect(m_customCard, &QPushButton::clicked, this,
            [this] { insertProductListBlock(customProductCardSnippet(l10n::catalogue())); });
    flow->addWidget(m_customCard);
    m_copyRules = makeOutlinedButton(l.storefrontHomeCopyAiRules(), box, u"content_copy"_qs);
    m_copyRules->setObjectName(u"storefrontHomeCopyAiRules"_qs);
    connect(m_copyRules, &QPushButton::clicked, this, &SellerStorefrontHomeEditPage::copyAiAuthoringPrompt);
    flow->addWidget(m_copyRules);
    auto *rule = new IconLabel(u"rule"_qs, 20, scheme.onSurfaceVariant, box);
    rule->setObjectName(u"storefrontHomePlatformFlowRule"_qs);
    rule->setToolTip(core::plainToolTip(l.storefrontHomePlatformFlowRuleTooltip()));
    rule->setAccessibleName(l.storefrontHomePlatformFlowRuleTooltip());
    centred.append(rule);
    placeCentred(rowHeight);
    return box;
}

// Creates m_editor, which text(), the event filter and the refresh methods use without a null
// check, so this has to run before any of them. The signals are connected last, after the field is
// set up, so that setting it up does not count as an edit.
QWidget *SellerStorefrontHomeEditPage::buildEditorPanel()
{
    auto *panel = new QWidget(m_content);
    panel->setObjectName(u"storefrontHomeCodeEditorPanel"_qs);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    CodeEditorGutter gutter;
    gutter.width = kEditorGutterWidth;
    gutter.fontPixelSize = 12;
    m_editor = new CodeEditor(panel, gutter);
    m_editor->setObjectName(u"storefrontHomeHtmlEditor"_qs);
    m_editor->setHighlighter(new StorefrontHtmlHighlighter);
    m_editor->setPlaceholderText(u"<section>...</section>"_qs);
    m_editor->setCursorWidth(2);
    m_editor->setAccessibleName(l10n::catalogue().storefrontHomeHtmlContentTitle());
    // The caret's light colour on the dark ground.
    QPalette palette = m_editor->palette();
    palette.setColor(QPalette::Text, QColor::fromRgba(CodeEditorPalette::kText));
    palette.setColor(QPalette::PlaceholderText, withOpacity(QColor::fromRgba(CodeEditorPalette::kText), 0.45));
    m_editor->setPalette(palette);
    // Text past the limits is refused at the paste, in words, and the text stays as it was.
    m_editor->setPasteLimit(StorefrontHomeTemplatePolicy::kMaxHtmlChars);
    m_editor->setPasteLineLimit(kMaxPastedLineChars);
    // The message takes an int while the length is a qsizetype, so a larger length is capped at
    // the greatest int instead of turning into a wrong, perhaps negative, number.
    connect(m_editor, &PlainTextEditor::pasteRefused, this, [this](qsizetype, qsizetype wouldHold) {
        AppToast::warning(this, l10n::catalogue().storefrontHomePasteTooLong(
                                    int(std::min<qsizetype>(wouldHold, std::numeric_limits<int>::max())),
                                    int(StorefrontHomeTemplatePolicy::kMaxHtmlChars)));
    });
    connect(m_editor, &PlainTextEditor::pasteLineRefused, this, [this](qsizetype longestLine) {
        AppToast::warning(
            this, l10n::catalogue().storefrontHomePasteLineTooLong(
                      int(std::min<qsizetype>(longestLine, std::numeric_limits<int>::max())), kMaxPastedLineChars));
    });
    // Both objects are watched because mouse presses arrive at the viewport while the focus
    // belongs to the editor itself.
    m_editor->installEventFilter(this);
    m_editor->viewport()->installEventFilter(this);
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] { handleHtmlChanged(true); });
    connect(m_editor, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        // setPlainText() moves the caret too; m_puttingText keeps that move from counting as the
        // seller's choice of a place.
        if (!m_puttingText)
            m_caretPlaced = true;
        handleHtmlChanged(false);
    });
    column->addWidget(m_editor);
    return panel;
}

QWidget *SellerStorefrontHomeEditPage::buildBottomBar()
{
    const auto &l = l10n::catalogue();
    m_bottomBar = new QWidget(m_content);
    m_bottomBar->setObjectName(u"storefrontHomeEditBottomBar"_qs);
    m_bottomLayout = new QBoxLayout(QBoxLayout::LeftToRight, m_bottomBar);
    m_bottomLayout->setContentsMargins(0, 0, 0, 0);
    m_bottomLayout->setSpacing(8);
    m_restore = makeOutlinedButton(l.restore(), m_bottomBar, u"undo"_qs);
    m_restore->setObjectName(u"storefrontHomeRestoreButton"_qs);
    connect(m_restore, &QPushButton::clicked, this, &SellerStorefrontHomeEditPage::startLoad);
    m_save = editorTonalButton(l.storefrontHomeSaveDraft(), u"save"_qs, m_bottomBar);
    m_save->setObjectName(u"storefrontHomeSaveDraftButton"_qs);
    // The spinner is a child of the button and in no layout, so refreshEnabled() places it by hand
    // and finds it by its object name.
    auto *spinner = new ProgressSpinner(16, 2, m_save);
    spinner->setObjectName(u"storefrontHomeSaveSpinner"_qs);
    spinner->hide();
    connect(m_save, &QPushButton::clicked, this,
            [this] { m_actions.launch(saveDraftWithToast(), u"SellerStorefrontHomeEditPage.saveDraft"_qs); });
    m_saveAndPreview = makeFilledButton(l.storefrontHomeSaveAndPreview(), m_bottomBar, u"open_in_new"_qs);
    m_saveAndPreview->setObjectName(u"storefrontHomeSaveAndPreviewButton"_qs);
    connect(m_saveAndPreview, &QPushButton::clicked, this,
            [this] { m_actions.launch(saveAndPreview(), u"SellerStorefrontHomeEditPage.saveAndPreview"_qs); });
    // Narrower sides than the kit's, so the three fit side by side from 420.
    for (QPushButton *button : {m_restore, m_save, m_saveAndPreview})
        setButtonPadding(button, QMargins(14, 10, 14, 10));
    layoutBottomBar();
    return m_bottomBar;
}

// Called on every resize, so it returns early while the narrow state stays the same. The count
// test lets the first call through whatever m_narrowBottomBar holds, since the layout is still
// empty then. The window's width decides, with the page's own width as a substitute while the
// window has none.
void SellerStorefrontHomeEditPage::layoutBottomBar()
{
    const QWidget *frame = window();
    const int width = frame && frame->width() > 0 ? frame->width() : this->width();
    const bool narrow = width < kEditorNarrowWindow;
    if (m_bottomLayout->count() > 0 && narrow == m_narrowBottomBar)
        return;
    m_narrowBottomBar = narrow;
    // Deleting a layout item removes only the placement or stretch: the buttons belong to
    // m_bottomBar and are added again below.
    while (QLayoutItem *item = m_bottomLayout->takeAt(0))
        delete item;
    const QList<QPushButton *> buttons{m_restore, m_save, m_saveAndPreview};
    if (narrow) {
        m_bottomLayout->setDirection(QBoxLayout::TopToBottom);
        for (QPushButton *button : buttons) {
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            m_bottomLayout->addWidget(button);
        }
        return;
    }
    m_bottomLayout->setDirection(QBoxLayout::LeftToRight);
    for (QPushButton *button : buttons) {
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // A stretch goes before the second and third button, which spreads the row: restore at the
        // left edge, save in the middle, preview at the right edge.
        if (button != m_restore)
            m_bottomLayout->addStretch(1);
        m_bottomLayout->addWidget(button);
    }
}

// The side margin follows the window's width: 899 asks for 16 and 900 for 24, and
// frontstageListPadding() turns that into the margins used.
void SellerStorefrontHomeEditPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutBottomBar();
    const QWidget *frame = window();
    const int width = frame && frame->width() > 0 ? frame->width() : this->width();
    const int horizontal = width >= kEditorWideWindow ? 24 : 16;
    QMargins padding = frontstageListPadding(this, horizontal, 24);
    if (m_content->contentsMargins() != padding)
        m_content->layout()->setContentsMargins(padding);
}

// Notes that the seller has chosen a place in the text. The cursor signal alone is not enough: a
// click where the caret already stands, such as at the very start after a load, moves nothing and
// sends no signal. The event is only observed and goes on to the field.
bool SellerStorefrontHomeEditPage::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_editor || watched == m_editor->viewport())
        && (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress))
        m_caretPlaced = true;
    return QWidget::eventFilter(watched, event);
}

// The first load, both bar actions, the restore button and the warning's button all come here, so
// restoring and reloading are the same operation: fetch again and fill the field.
void SellerStorefrontHomeEditPage::startLoad()
{
    m_load.launch(loadHome(), u"SellerStorefrontHomeEditPage.loadHome"_qs);
}

// Replaces the whole text and forgets the caret. setPlainText() emits its signals before it
// returns, so m_puttingText covers exactly this call; m_caretPlaced is cleared afterwards, so that
// nothing during the call can leave it set. The signals still reach handleHtmlChanged(), which
// raises m_revision and m_unsaved; a caller that puts in a loaded text therefore has to clear
// m_unsaved after this call.
void SellerStorefrontHomeEditPage::putText(const QString &text)
{
    m_puttingText = true;
    m_editor->setPlainText(text);
    m_puttingText = false;
    // A text put in has no caret yet: a block inserted now goes at its end.
    m_caretPlaced = false;
}

// Fetches the seller's home page and fills the field. The loading state is shown before the wait
// and cleared on both ways out; a new way out must also clear m_loading and call refreshBody(), or
// the page stays on the spinner with its buttons off. On success the text in the field is
// replaced, whatever was typed before.
QCoro::Task<> SellerStorefrontHomeEditPage::loadHome()
{
    const auto &l = l10n::catalogue();
    m_load.begin();
    m_loading = true;
    m_loadWarning.reset();
    refreshBody();
    auto answer = co_await m_load.guard(attempt(m_repository->getMyHome()));
    if (!answer) {
        // What the seller typed stays; an empty field gets the sample. Nothing is sent until the seller saves.
        if (text().trimmed().isEmpty())
            putText(sampleHtml(l));
        // With no record the status pill falls back to the "empty" label until a load or save
        // succeeds.
        m_home.reset();
        m_unsaved = false;
        m_validation = StorefrontHomeTemplatePolicy::validate(text(), l);
        m_loadWarning = l.storefrontHomeLoadDraftFallbackWarning();
        m_loading = false;
        refreshBody();
        m_load.show(LoadState::error);
        co_return;
    }
    // The answer itself may be empty when the seller has no home page yet. The draft goes first,
    // then the published text, then the sample: a draft of only blanks beside a published page
    // puts the published page in the field.
    const std::optional<api::StorefrontHomeResponse> &home = *answer;
    QString picked;
    if (home && !blankHtml(home->draftHtml))
        picked = *home->draftHtml;
    else if (home && !blankHtml(home->publishedHtml))
        picked = *home->publishedHtml;
    else
        picked = sampleHtml(l);
    putText(picked);
    m_home = home;
    // Has to follow putText(), whose change signal has just marked the text as unsaved.
    m_unsaved = false;
    // Checked directly, because for a long text the change signal has only started the timer, and
    // refreshBody() below would show the result of the previous text.
    m_validation = StorefrontHomeTemplatePolicy::validate(picked, l);
    m_loading = false;
    refreshBody();
    m_load.show(home ? LoadState::content : LoadState::empty);
}

// Runs for both of the field's signals. m_revision goes up only when the text changes, so
// saveDraft() can compare two values of it to see whether anything was edited in between.
void SellerStorefrontHomeEditPage::handleHtmlChanged(bool textChanged)
{
    // A caret move gives the same check and counts: only a change of the text runs them again.
    if (textChanged) {
        ++m_revision;
        // characterCount() includes the document's closing paragraph mark, so a text of 19999
        // characters is the longest one checked at once.
        if (m_editor->document()->characterCount() > kLiveCheckChars) {
            m_checkTimer->start();
        } else {
            // Text that has just become short again may have a check waiting from before; it is
            // dropped, as the direct check below covers it.
            m_checkTimer->stop();
            checkText();
        }
    }
    m_unsaved = true;
    refreshToolbar();
}

// Takes the text once and uses it for the check and the counts, so the panel and the numbers
// describe the same state.
void SellerStorefrontHomeEditPage::checkText()
{
    const QString current = text();
    m_validation = StorefrontHomeTemplatePolicy::validate(current, l10n::catalogue());
    refreshCounts(current);
    refreshValidationPanel();
}

void SellerStorefrontHomeEditPage::refreshCounts(const QString &current)
{
    const auto &l = l10n::catalogue();
    m_lines->setText(l.storefrontHomeLineCount(lineCount(current)));
    m_chars->setText(l.storefrontHomeCharCount(charCount(current)));
}

// Returns true only when the server has stored the draft; saveAndPreview() relies on that. It
// checks the trimmed text afresh instead of using m_validation, which for a long text can be up to
// a pause behind and was made from the untrimmed one. An invalid text leaves before m_saving is
// set, so there is nothing to undo on that path.
QCoro::Task<bool> SellerStorefrontHomeEditPage::saveDraft(bool showToast)
{
    const auto &l = l10n::catalogue();
    const QString trimmed = text().trimmed();
    const StorefrontHomeTemplateValidation check = StorefrontHomeTemplatePolicy::validate(trimmed, l);
    if (!check.isValid()) {
        AppToast::warning(this, check.errors.join(u'\n'));
        co_return false;
    }
    m_saving = true;
    refreshEnabled();
    // The field stays open for typing during the save, so the revision is noted before the wait.
    // If it is 7 here and 9 afterwards, the server has the text of revision 7 and m_unsaved stays
    // set. A load can't raise it meanwhile, as the load buttons are off while m_saving is set.
    const quint64 revision = m_revision;
    auto saved = co_await m_actions.guard(attempt(m_repository->saveDraft(trimmed)));
    // Cleared straight after the wait, before success and failure part, so that neither path can
    // leave the buttons off.
    m_saving = false;
    if (!saved) {
        AppToast::error(this, l.storefrontHomeDraftSaveFailed(saved.describe(l10n::catalogue().pleaseTryAgainLater())));
        refreshEnabled();
        co_return false;
    }
    // The server's answer becomes the record, which gives refreshToolbar() the new status and
    // saveAndPreview() the seller id.
    m_home = *saved;
    // What was typed while the save ran is not on the server yet.
    if (m_revision == revision)
        m_unsaved = false;
    refreshToolbar();
    refreshEnabled();
    if (showToast)
        AppToast::success(this, l.storefrontHomeDraftSaved());
    co_return true;
}

QCoro::Task<> SellerStorefrontHomeEditPage::saveDraftWithToast()
{
    co_await saveDraft(true);
}

// Saves without the success toast, as the page that opens shows the result; a failed check or save
// has already been reported by saveDraft() and stops here.
QCoro::Task<> SellerStorefrontHomeEditPage::saveAndPreview()
{
    const bool saved = co_await saveDraft(false);
    if (!saved)
        co_return;
    // The preview page gets its input through these static fields, so both must be set before the
    // route is opened. The text is read after the save, so it includes what was typed while the
    // save ran.
    SellerStorefrontHomePreviewPage::pendingHtml = text();
    SellerStorefrontHomePreviewPage::pendingSellerId = m_home ? m_home->sellerId : std::nullopt;
    openRoute(m_router, SellerStorefrontHomePreviewRoute(), u"SellerStorefrontHomeEditPage.saveAndPreview"_qs);
}

// Inserts at the caret, replacing a selection, if the seller has chosen a place since the last
// load; otherwise at the end of the text. Setting the cursor back moves the visible caret behind
// the block, and marking it as placed makes a second insert follow the first. The insertion is an
// ordinary edit, so the check and the counts run through the change signal.
void SellerStorefrontHomeEditPage::insertProductListBlock(const QString &snippet)
{
    QTextCursor cursor = m_editor->textCursor();
    if (!m_caretPlaced) {
        cursor.clearSelection();
        cursor.movePosition(QTextCursor::End);
    }
    cursor.insertText(snippet);
    m_editor->setTextCursor(cursor);
    m_caretPlaced = true;
}

void SellerStorefrontHomeEditPage::copyAiAuthoringPrompt()
{
    const auto &l = l10n::catalogue();
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(aiAuthoringPrompt(l));
    AppToast::success(this, l.storefrontHomeAiRulesCopied());
}

// Brings the whole page in line with its state; loadHome() calls it after changing several fields
// at once. It counts the text itself, so even a long text has its numbers right after a load,
// without waiting for the timer.
void SellerStorefrontHomeEditPage::refreshBody()
{
    m_body->setCurrentIndex(m_loading ? 0 : 1);
    refreshCounts(text());
    m_warning->setVisible(m_loadWarning.has_value());
    if (m_loadWarning)
        m_warningText->setText(*m_loadWarning);
    refreshToolbar();
    refreshValidationPanel();
    refreshEnabled();
}

// Runs on every keystroke and caret move, so a pill is touched only when its text differs.
// updateGeometry() tells the layout that the pill's size may have changed with the new text.
void SellerStorefrontHomeEditPage::refreshToolbar()
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    const QString saveState = m_unsaved ? l.storefrontHomeUnsaved() : l.storefrontHomeSaved();
    if (m_saveState->text() != saveState) {
        m_saveState->setText(saveState);
        m_saveState->setAccessibleName(saveState);
        m_saveState->setColour(m_unsaved ? unsavedColour(scheme) : scheme.primary);
        m_saveState->updateGeometry();
    }
    // A missing record and a record without a status are both shown as EMPTY.
    const Status status = m_home && m_home->status ? *m_home->status : Status(Status::EMPTY);
    const QString label = statusLabel(status, l);
    if (m_statusPill->text() != label) {
        m_statusPill->setText(label);
        m_statusPill->setAccessibleName(label);
        m_statusPill->updateGeometry();
    }
}

// The message last shown is kept as a property on the panel. Before the first call the property is
// not set, so the panel is built even for a valid text, whose message is the empty string; later
// calls with the same message return at once.
void SellerStorefrontHomeEditPage::refreshValidationPanel()
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    // Rebuilt only when what it says changes: a keystroke mostly leaves it as it was.
    const QString shown = m_validation.isValid() ? QString() : m_validation.message();
    if (m_validationPanel->property("shownErrors").isValid()
        && m_validationPanel->property("shownErrors").toString() == shown)
        return;
    m_validationPanel->setProperty("shownErrors", shown);
    // Here the widgets have to go as well as the layout items. The item is deleted now and the
    // widget when control is back in the event loop.
    while (QLayoutItem *item = m_validationLayout->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    if (m_validation.isValid()) {
        auto *passed = core::makeTextLabel(l.storefrontHomeValidationPassed(), m_validationPanel);
        passed->setObjectName(u"storefrontHomeValidationPassed"_qs);
        passed->setTextFormat(Qt::PlainText);
        passed->setWordWrap(true);
        QFont bold = passed->font();
        bold.setWeight(QFont::Bold);
        passed->setFont(bold);
        setTextColour(passed, scheme.primary);
        m_validationLayout->addWidget(passed);
        return;
    }
    auto *box = new RoundedPanel(withOpacity(scheme.errorContainer, 0.5), withOpacity(scheme.error, 0.28), 8,
                                 m_validationPanel);
    box->setObjectName(u"storefrontHomeValidationErrors"_qs);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new IconLabel(u"rule"_qs, 18, scheme.error, box));
    auto *title = core::makeTextLabel(l.storefrontHomeReviewFixRequired(), box);
    title->setObjectName(u"storefrontHomeValidationTitle"_qs);
    QFont bold = title->font();
    bold.setWeight(QFont::Bold);
    title->setFont(bold);
    setTextColour(title, scheme.onErrorContainer);
    header->addWidget(title, 1);
    column->addLayout(header);
    int index = 0;
    // Each error becomes a label of its own, named with its index from 0. The plain text format
    // matters here: a message that quotes a tag is shown literally instead of being rendered.
    for (const QString &error : m_validation.errors) {
        auto *line = core::makeTextLabel(u"- "_qs + error, box);
        line->setObjectName(u"storefrontHomeValidationError_"_qs + QString::number(index++));
        line->setTextFormat(Qt::PlainText);
        line->setWordWrap(true);
        setTextColour(line, scheme.onErrorContainer);
        column->addWidget(line);
    }
    m_validationLayout->addWidget(box);
}

// Turns the buttons on only when neither a load nor a save runs, which keeps the two from
// overlapping. The editor is not in the list, so typing goes on during a save. It has to be called
// after each change of m_loading or m_saving, as nothing else updates the buttons.
void SellerStorefrontHomeEditPage::refreshEnabled()
{
    const bool idle = !m_loading && !m_saving;
    for (QWidget *control :
         std::initializer_list<QWidget *>{m_restoreAction, m_reloadAction, m_warningReload, m_platformCard,
                                          m_customCard, m_copyRules, m_restore, m_save, m_saveAndPreview})
        control->setEnabled(idle);
    auto *spinner = m_save->findChild<ProgressSpinner *>(u"storefrontHomeSaveSpinner"_qs);
    if (spinner) {
        // The spinner takes the place of the save icon: 14 is the left padding given to the button
        // in buildBottomBar(), and the empty icon clears the spot. In height it is centred: a
        // button 40 high with a spinner 16 high puts it at 12.
        spinner->setVisible(m_saving);
        spinner->move(14, (m_save->height() - spinner->height()) / 2);
        m_save->setIcon(m_saving ? QIcon() : kitIcon(u"save"_qs, kitScheme(this).onSecondaryContainer, 18));
    }
}

} // namespace porlu::features::store

#include "moc_seller_storefront_home_edit_page.cpp"
