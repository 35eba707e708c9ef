/*
 * Builds a fixed page of rule cards inside a scroll area. The constructor reads the sections once,
 * turns each into a card with a file-local helper, stacks the cards in a column of limited width
 * and passes the scroll area with the back callback to SellerLayout. The texts, colours and
 * padding are read while the page is built, so a change of language reaches only a page created
 * afterwards. Nothing is loaded, and the page keeps no state of its own.
 */
#include "features/seller/presentation/seller_guidelines_page.h"

#include "app_localizations.h"
#include "core/seller/presentation/widgets/seller_layout.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/text_styles.h"
#include "features/seller/presentation/widgets/seller_tool_views.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace porlu::features::seller {

using namespace core;

namespace {

// The context widget only supplies the theme. The card is returned without a parent, so the caller
// has to put it into a layout that adopts it.
QWidget *guidelineCard(const SellerGuidelineSection &section, int index, const QWidget *context)
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    TextStyleSpec headingStyle = themeTextStyle(context, TextStyle::titleLarge, 700);
    headingStyle.size = 18;
    QLabel *heading = makePlainLabel(section.heading, headingStyle);
    heading->setObjectName(u"sellerGuidelineHeading"_qs);
    heading->setWordWrap(true);
    column->addWidget(heading);
    column->addSpacing(16);
    const QColor dot = kitScheme(context).outline;
    for (const QString &point : section.points) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto *mark = new QVBoxLayout;
        // The top margin of 6 lowers the dot towards the middle of the first text line. The
        // stretch below it keeps the dot there when the point wraps to several lines.
        mark->setContentsMargins(0, 6, 0, 0);
        mark->addWidget(makeSellerDot(dot));
        mark->addStretch(1);
        row->addLayout(mark);
        QLabel *text = makePlainLabel(point, themeTextStyle(context, TextStyle::bodyMedium));
        text->setObjectName(u"sellerGuidelinePoint"_qs);
        text->setWordWrap(true);
        row->addWidget(text, 1);
        column->addLayout(row);
        // The gap follows the last point too, so a card ends with 8 + 12 = 20 pixels below its
        // text, counting the card's padding.
        column->addSpacing(8);
    }
    auto *card = new FrontstageCard(inner);
    card->setObjectName(u"sellerGuidelineCard_%1"_qs.arg(index));
    card->setMargin(QMargins());
    card->setPadding(QMargins(12, 12, 12, 12));
    return card;
}

} // namespace

// The order here is the order on the page, and it also gives the card names, from
// sellerGuidelineCard_0 to sellerGuidelineCard_5. A section put in the middle renames those after
// it.
QList<SellerGuidelineSection> SellerGuidelinesPage::sections()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    return {
        {l.guidelinesPlatformFees(),
         {l.guidelinesBaseFee(), l.guidelinesFee1000(), l.guidelinesFee5000(), l.guidelinesFee10000()}},
        {l.guidelinesProductListing(),
         {l.guidelinesProductImages(), l.guidelinesProductDescription(), l.guidelinesProhibitedProducts(),
          l.guidelinesReasonablePricing()}},
        {l.guidelinesOrderHandling(),
         {l.guidelinesOrderConfirmWithin24h(), l.guidelinesOrderUpdateLogistics(), l.guidelinesOrderCancelIfUnable(),
          l.guidelinesOrderNoUnjustifiedCancel()}},
        {l.guidelinesAfterSales(),
         {l.guidelinesAfterSalesReplyDuringHours(), l.guidelinesAfterSalesHandleReturnsWithin24h(),
          l.guidelinesAfterSalesNoUnjustifiedReject(), l.guidelinesAfterSalesQualityResponsibility()}},
        {l.guidelinesPenaltyRules(),
         {l.guidelinesPenaltyFirstViolation(), l.guidelinesPenaltySecondViolation(),
          l.guidelinesPenaltyThirdViolation(), l.guidelinesPenaltySevereViolation()}},
        {l.guidelinesSellerLevels(),
         {l.guidelinesSellerLevelBasic(), l.guidelinesSellerLevelSilver(), l.guidelinesSellerLevelGold(),
          l.guidelinesSellerLevelDiamond()}},
    };
}

SellerGuidelinesPage::SellerGuidelinesPage(std::function<void()> onBack, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"sellerGuidelinesPage"_qs);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"sellerGuidelinesScroll"_qs);
    // The viewport takes the width of the scroll area, which makes long points wrap. Without this
    // they would need the horizontal bar that is switched off below.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *viewport = new QWidget;
    auto *centred = new QHBoxLayout(viewport);
    centred->setContentsMargins(frontstageListPadding(this));
    auto *content = new QWidget;
    content->setObjectName(u"sellerGuidelinesContent"_qs);
    content->setMaximumWidth(kMaxContentWidth);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(24);
    const QList<SellerGuidelineSection> cards = sections();
    for (int i = 0; i < cards.size(); ++i)
        column->addWidget(guidelineCard(cards[i], i, this));
    column->addStretch(1);
    // The content takes the width first, up to 920. Beyond that the two side stretches share the
    // rest: with 1120 available, each side gets 100.
    centred->addStretch(0);
    centred->addWidget(content, 1, Qt::AlignTop);
    centred->addStretch(0);
    scroll->setWidget(viewport);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new SellerLayout(l10n::catalogue().sellerGuidelines(), scroll, std::move(onBack)));
}

} // namespace porlu::features::seller

#include "moc_seller_guidelines_page.cpp"
