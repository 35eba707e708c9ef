/*
 * Shows a fixed list of tool names by topic and copies the same list as plain text. Two static
 * functions hold the data, and both the page and the copied text read from them, so an edit there
 * reaches both. The constructor turns each list into a section card through buildSection, which
 * calls buildGroupTile once per topic, and hands the cards to one scaffold that fills the page.
 * Widgets keep the texts they were built with, while the copied text is put together anew at each
 * click. The router is the one service used, and every use checks it for null.
 */
#include "features/help/presentation/mcp_tools_catalog_page.h"

#include "features/help/presentation/help_views.h"

#include "app_localizations.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/secondary_flow_scaffold.h"
#include "core/ui_kit/text_styles.h"
#include "localizations_scope.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace porlu::features::help {

using namespace core;

// Each entry fills McpToolGroup by position: icon, title, summary, tools. Titles and summaries
// come from the catalogue current at the call, while icon and tool names are literals that stay
// the same in every language. Order matters beyond display: buildSection numbers the tiles by
// index, so the cart topic is "mcpToolsMemberSectionGroup_2" and putting a topic before it renames
// that tile.
QList<McpToolGroup> McpToolsCatalogPage::memberToolGroups()
{
    const auto &l = l10n::catalogue();
    return {
        {u"verified_user"_qs,
         l.mcpToolsCatalogCapabilitiesTitle(),
         l.mcpToolsCatalogCapabilitiesSummary(),
         {u"getMyMcpCapabilities"_qs}},
        {u"inventory_2"_qs,
         l.mcpToolsCatalogProductsTitle(),
         l.mcpToolsCatalogProductsSummary(),
         {u"searchProducts"_qs, u"getProductDetail"_qs}},
        {u"shopping_cart"_qs,
         l.cart(),
         l.mcpToolsCatalogCartSummary(),
         {u"listMyCart"_qs, u"getMyCartSummary"_qs, u"addToCart"_qs, u"updateCartItem"_qs, u"removeCartItem"_qs}},
        {u"location_on"_qs,
         l.mcpToolsCatalogAddressTitle(),
         l.mcpToolsCatalogAddressSummary(),
         {u"listMyAddresses"_qs, u"getMyDefaultAddress"_qs}},
        {u"receipt_long"_qs,
         l.orders(),
         l.mcpToolsCatalogOrdersSummary(),
         {u"listMyOrders"_qs, u"getMyOrderDetail"_qs, u"listMyBuyerOrders"_qs}},
        {u"account_balance_wallet"_qs, l.wallet(), l.mcpToolsCatalogWalletSummary(), {u"listMyWalletTransactions"_qs}},
        {u"groups"_qs,
         l.mcpToolsCatalogDemandTitle(),
         l.mcpToolsCatalogDemandSummary(),
         {u"searchOpenDemands"_qs, u"getOpenDemand"_qs, u"createDemand"_qs, u"joinDemand"_qs, u"listMyDemands"_qs,
          u"getMyDemand"_qs, u"cancelDemandInterest"_qs, u"addDemandMissingRequirement"_qs, u"selectDemandOffer"_qs}},
    };
}

// Same shape and ordering rule as memberToolGroups: the six topics become
// "mcpToolsSellerSectionGroup_0" to "mcpToolsSellerSectionGroup_5". buildToolListText puts them
// after the member topics.
QList<McpToolGroup> McpToolsCatalogPage::sellerToolGroups()
{
    const auto &l = l10n::catalogue();
    return {
        {u"add_business"_qs,
         l.aiProductImportMcpToolGroupProductTitle(),
         l.aiProductImportMcpToolGroupProductBody(),
         {u"listMyProducts"_qs, u"getMyProductInventoryStats"_qs, u"getMyProductImportGuide"_qs,
          u"previewMyProductImport"_qs, u"requestBatchCreateMyProducts"_qs}},
        {u"store"_qs,
         l.aiProductImportMcpToolGroupStoreTitle(),
         l.aiProductImportMcpToolGroupStoreBody(),
         {u"getMyStore"_qs, u"getMyStoreHome"_qs, u"getMyStorefrontHomeAuthoringGuide"_qs,
          u"validateMyStorefrontHomeDraft"_qs, u"getMyStorefrontHome"_qs, u"saveMyStorefrontHomeDraft"_qs,
          u"previewMyStoreHome"_qs, u"previewMyStorefrontHome"_qs, u"submitMyStorefrontHomeReview"_qs,
          u"disableMyStorefrontHome"_qs, u"previewMyStoreUpdate"_qs, u"createMyStore"_qs,
          u"requestUpdateMyStoreProfile"_qs, u"requestUpdateMyStoreShippingConfig"_qs,
          u"requestUpdateMyStoreReturnPolicy"_qs}},
        {u"analytics"_qs,
         l.aiProductImportMcpToolGroupOperationsTitle(),
         l.aiProductImportMcpToolGroupOperationsBody(),
         {u"getMyStoreAnalytics"_qs, u"getMySellerDashboard"_qs, u"getMySellerTrustScore"_qs, u"listMySellerOrders"_qs,
          u"getMySellerOrderStats"_qs}},
        {u"rate_review"_qs,
         l.aiProductImportMcpToolGroupReviewTitle(),
         l.aiProductImportMcpToolGroupReviewBody(),
         {u"listMyReceivedReviews"_qs, u"getMyReviewStats"_qs, u"replyToMyReview"_qs, u"batchReplyMyReviews"_qs}},
        {u"edit_note"_qs,
         l.aiProductImportMcpToolGroupCreatorTitle(),
         l.aiProductImportMcpToolGroupCreatorBody(),
         {u"listMyCreatorContents"_qs, u"draftMyCreatorContent"_qs, u"publishMyCreatorContent"_qs,
          u"archiveMyCreatorContent"_qs}},
        {u"handshake"_qs,
         l.aiProductImportMcpToolGroupSellerDemandTitle(),
         l.aiProductImportMcpToolGroupSellerDemandBody(),
         {u"searchOpenDemandsForSeller"_qs, u"submitDemandOffer"_qs, u"listDemandMissingRequirementsForSeller"_qs,
          u"reviseDemandOffer"_qs}},
    };
}

QString McpToolsCatalogPage::displayName(const QString &toolName)
{
    // Both lookarounds match a position, not a character, so replace() inserts and no letter is
    // lost. "getMyMcpCapabilities" gets three break points: get, My, Mcp, Capabilities. The
    // pattern is static, so it is compiled once and not for every chip.
    static const QRegularExpression wordStart(u"(?<=[a-z])(?=[A-Z])"_qs);
    QString shown = toolName;
    return shown.replace(wordStart, QString(QChar(0x200B)));
}

// Collects lines and joins them at the end: title and subtitle, then per topic its title with a
// colon and its tools on one comma-separated line, then two bulleted lists of notes. Tool names go
// in raw, not through displayName, so the pasted names hold no hidden zero-width spaces and still
// match the real ones.
QString McpToolsCatalogPage::buildToolListText()
{
    const auto &l = l10n::catalogue();
    QStringList lines = {l.mcpToolsCatalogTitle(), l.mcpToolsCatalogSubtitle(), QString()};
    for (const McpToolGroup &group : memberToolGroups() + sellerToolGroups()) {
        lines.append(group.title + u':');
        lines.append(group.tools.join(u", "_qs));
        lines.append(QString());
    }
    // The last topic already ended with an empty line, so this one makes the gap before the access
    // notes two lines; the gap before the guardrails is one.
    lines.append(QString());
    lines.append(l.aiProductImportMcpAccessTitle());
    for (const QString &item : {l.aiProductImportMcpAccessIntro(), l.aiProductImportMcpAccessConnectorBody(),
                                l.aiProductImportMcpAccessToolsBody(), l.aiProductImportMcpAccessPreviewBody(),
                                l.aiProductImportMcpAccessWriteBody()})
        lines.append(u"- "_qs + item);
    lines.append(QString());
    lines.append(l.aiProductImportMcpGuardrailsTitle());
    for (const QString &item :
         {l.aiProductImportMcpGuardrailAccountScope(), l.aiProductImportMcpGuardrailCurrentSchema(),
          l.aiProductImportMcpGuardrailExternalAiPolicy(), l.aiProductImportMcpGuardrailWriteApproval(),
          l.aiProductImportMcpGuardrailNotes()})
        lines.append(u"- "_qs + item);
    // trimmed() touches just the two ends of the joined text; the blank lines between topics stay.
    return lines.join(u'\n').trimmed();
}

// Makes the three buttons first, because the scaffold options and the seller section take them as
// ready widgets. The services are copied into m_services, so the struct passed in may be
// temporary, but the router it points to must outlive the page's use of it.
McpToolsCatalogPage::McpToolsCatalogPage(McpToolsCatalogServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
{
    const auto &l = l10n::catalogue();
    setObjectName(u"mcpToolsCatalogPage"_qs);
    QPushButton *copy = makeFilledButton(l.mcpToolsCatalogCopyAll(), this, u"copy_all"_qs);
    copy->setObjectName(u"mcpToolsCopyAllButton"_qs);
    connect(copy, &QPushButton::clicked, this, &McpToolsCatalogPage::copyAllTools);
    QPushButton *guide = makeOutlinedButton(l.mcpToolsCatalogConnectorGuide(), this, u"settings"_qs);
    guide->setObjectName(u"mcpToolsConnectorGuideButton"_qs);
    // With the page as context object, the connection ends when the page is destroyed, so the
    // lambda can't run on a dead `this`.
    connect(guide, &QPushButton::clicked, this, [this] {
        if (m_services.router)
            openRoute(*m_services.router, ChatGptMcpGuideRoute(), u"McpToolsCatalogPage.openGuide"_qs);
    });
    QPushButton *seller = makeTextButton(l.mcpToolsCatalogOpenSellerTools(), this, u"open_in_new"_qs);
    seller->setObjectName(u"mcpToolsOpenSellerToolsButton"_qs);
    connect(seller, &QPushButton::clicked, this, [this] {
        if (m_services.router)
            openRoute(*m_services.router, AiProductImportSetupRoute(), u"McpToolsCatalogPage.openSellerTools"_qs);
    });

    SecondaryFlowScaffold::Options options;
    options.title = l.mcpToolsCatalogTitle();
    options.subtitle = l.mcpToolsCatalogSubtitle();
    options.icon = u"extension"_qs;
    options.headerActions = QList<QWidget *>{copy, guide};
    // The seller button goes in as the footer of the seller section; the member section has none
    // and passes nullptr.
    options.children = QList<QWidget *>{
        buildSection(l.mcpToolsCatalogMemberSectionTitle(), l.mcpToolsCatalogMemberSectionSubtitle(), u"person"_qs,
                     memberToolGroups(), u"mcpToolsMemberSection"_qs, nullptr),
        buildSection(l.mcpToolsCatalogSellerSectionTitle(), l.mcpToolsCatalogSellerSectionSubtitle(), u"storefront"_qs,
                     sellerToolGroups(), u"mcpToolsSellerSection"_qs, seller),
    };
    // onBack is a plain callback with no context object to disconnect it, so a QPointer stands in:
    // it turns null when the page is destroyed, and the callback then does nothing.
    QPointer<McpToolsCatalogPage> self(this);
    options.onBack = [self] {
        if (self && self->m_services.router)
            self->m_services.router->pop();
    };
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SecondaryFlowScaffold(std::move(options), this));
}

// The text is built at the click, so it follows the catalogue as it is then, even if the page was
// built under another language.
void McpToolsCatalogPage::copyAllTools()
{
    copyToClipboard(buildToolListText());
    AppToast::success(this, l10n::catalogue().mcpToolsCatalogCopied());
}

// Stacks one tile per group and puts the footer, if given, below them. `objectName` names the card
// and is also the prefix of its tiles' names, so it must differ between sections.
QWidget *McpToolsCatalogPage::buildSection(const QString &title, const QString &subtitle, const QString &icon,
                                           const QList<McpToolGroup> &groups, const QString &objectName,
                                           QWidget *footer)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    for (int i = 0; i < groups.size(); ++i)
        column->addWidget(buildGroupTile(groups[i], objectName + u"Group_"_qs + QString::number(i)));
    // Adding the footer to the layout reparents it from the page to `content`. Left alignment
    // keeps the button at its own width instead of stretching it across the card.
    if (footer)
        column->addWidget(footer, 0, Qt::AlignLeft);
    auto *card = new SecondarySectionCard(title, icon, subtitle, content);
    card->setObjectName(objectName);
    return card;
}

// Lays out a topic as an icon on the left and, beside it, title, summary and a wrapping row of
// tool chips. An empty tool list leaves the chip row empty.
QWidget *McpToolsCatalogPage::buildGroupTile(const McpToolGroup &group, const QString &objectName)
{
    const AppColorScheme &scheme = kitScheme(this);
    // Fill 0.0 with border 1.0 draws an outline only, letting the card's background show through;
    // the chips below do the same.
    QFrame *tile = helpTintedBox(objectName, scheme.outlineVariant, 0.0, 1.0);
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    auto *icon = new IconDisc(group.icon, 40, 22, withOpacity(scheme.secondary, 0.12), scheme.secondary);
    icon->setCornerRadius(10);
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(helpLabel(group.title, this, int(TextStyle::titleSmall), 700));
    column->addWidget(helpLabel(group.summary, this, int(TextStyle::bodySmall), std::nullopt, scheme.onSurfaceVariant));
    auto *chips = new QWidget;
    auto *wrap = new FlowLayout(chips, 6, 6, false);
    wrap->setContentsMargins(0, 4, 0, 0);
    TextStyleSpec mono = themeTextStyle(this, TextStyle::labelMedium);
    for (const QString &tool : group.tools) {
        QFrame *chip = helpTintedBox(u"mcpToolChip"_qs, scheme.outlineVariant, 0.0, 1.0);
        chip->setMaximumWidth(kToolChipMaxWidth);
        chip->setToolTip(core::plainToolTip(tool));
        auto *inside = new QHBoxLayout(chip);
        inside->setContentsMargins(8, 4, 8, 4);
        QLabel *name = makePlainLabel(displayName(tool), mono);
        name->setObjectName(u"mcpToolName_"_qs + tool);
        // The monospace font must be set before the width is measured below, or the measurement
        // would be for another font. The style hint lets Qt pick another fixed-width font if no
        // family has this name.
        QFont font = name->font();
        font.setFamily(u"monospace"_qs);
        font.setStyleHint(QFont::Monospace);
        name->setFont(font);
        // Short names stay on one line; a longer one breaks between words within the chip's width.
        const int chipPadding = 16;
        // The padding is the chip's left and right margins, 8 + 8. With a limit of 280, a name 264
        // wide gives 280 and stays on one line, while 265 gives 281 and wraps in a label fixed at
        // 264. The raw name is measured, and the label breaks at the zero-width spaces from
        // displayName.
        if (name->fontMetrics().horizontalAdvance(tool) + chipPadding > kToolChipMaxWidth) {
            name->setWordWrap(true);
            name->setFixedWidth(kToolChipMaxWidth - chipPadding);
        }
        name->setToolTip(core::plainToolTip(tool));
        inside->addWidget(name);
        wrap->addWidget(chip);
    }
    column->addWidget(chips);
    // Stretch 1 gives the text column all the width the icon leaves, which is what the labels and
    // chips wrap to.
    row->addLayout(column, 1);
    return tile;
}

} // namespace porlu::features::help

#include "moc_mcp_tools_catalog_page.cpp"
