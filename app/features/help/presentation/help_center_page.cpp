/*
 * Builds the help page from three sections: two quick action cards, a search field and a list of
 * question tiles grouped by category. The FAQ part is disposable: typing, a refresh or a change of
 * locale each lead to rebuildFaq, which empties the column, reads the texts afresh from the
 * catalogue, filters them by the search text and builds new tiles. The constructor must therefore
 * set both m_search and m_faq before its first rebuild. Taps on the cards and on the buttons
 * inside answers end in the two open methods, which do nothing without a router. Two small widgets
 * support this: a row that stacks its children when narrow, and a painted phone for the install
 * guide.
 */
#include "features/help/presentation/help_center_page.h"

#include "features/help/presentation/help_views.h"

#include "app_localizations.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/secondary_flow_scaffold.h"
#include "core/ui_kit/text_styles.h"
#include "localizations_scope.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>

namespace porlu::features::help {

using namespace core;

namespace {

// Sets three things at once: the room sizeHint leaves around the phone, the phone's distance from
// the widget's top, and the number of shadow layers painted.
constexpr int kPhoneShadow = 6;

// The defaults suit the category headers; the quick action cards pass 44 and 24, the guide
// sections 32 and 18.
QWidget *helpIconBox(const QString &icon, QColor fill, QColor colour, int size = 36, int iconSize = 20)
{
    auto *box = new IconDisc(icon, size, iconSize, fill, colour);
    box->setCornerRadius(10);
    return box;
}

// Replaces the colour's alpha instead of scaling it, so a colour that was already translucent does
// not get fainter by multiplication. The colour comes by value, so the scheme's own entry is
// untouched.
QColor helpFaint(QColor colour, qreal alpha)
{
    colour.setAlphaF(alpha);
    return colour;
}

} // namespace

// Starts stacked; the first resize to the breakpoint or beyond turns it into a row. Adding a child
// to the layout also makes this widget its parent, so callers can pass widgets without one. The
// equal stretch of 1 shares the width evenly when side by side, which heightForWidth relies on.
HelpTwoUp::HelpTwoUp(int breakpoint, const QList<QWidget *> &children, QWidget *parent)
    : QWidget(parent)
    , m_breakpoint(breakpoint)
    , m_row(new QBoxLayout(QBoxLayout::TopToBottom, this))
{
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(12);
    for (QWidget *child : children)
        m_row->addWidget(child, 1);
}

// Reports the direction now applied, which changes only in resizeEvent. heightForWidth may already
// be answering for the other arrangement.
bool HelpTwoUp::isSideBySide() const
{
    return m_row->direction() == QBoxLayout::LeftToRight;
}

// Works from the width it is asked about, not from the current direction, so it is right even
// before the resize that flips the row. It assumes the layout's margins are zero; any margin added
// in the constructor would have to be counted here too.
int HelpTwoUp::heightForWidth(int width) const
{
    const int count = m_row->count();
    // Also keeps the division by count below from dividing by zero.
    if (count == 0)
        return 0;
    // Must stay the same test as in resizeEvent, or the height reserved would belong to the other
    // arrangement.
    const bool side = width >= m_breakpoint;
    // Three children at a width of 636, if that reaches the breakpoint, get (636 - 12 * 2) / 3 =
    // 204 each. Stacked, every child has the full width.
    const int each = side ? (width - m_row->spacing() * (count - 1)) / count : width;
    int height = 0;
    for (int i = 0; i < count; ++i) {
        QLayoutItem *item = m_row->itemAt(i);
        // Wrapped text needs more height as it gets narrower, so items that can answer for a width
        // are asked with their own share; the rest give their fixed hint.
        const int own = item->hasHeightForWidth() ? item->heightForWidth(each) : item->sizeHint().height();
        // Side by side the tallest child decides; stacked, heights and gaps add up. Two children
        // of 80 and 100 give 100 in a row and 80 + 12 + 100 = 192 in a column. The gap is skipped
        // before the first child.
        height = side ? std::max(height, own) : height + own + (i > 0 ? m_row->spacing() : 0);
    }
    return height;
}

void HelpTwoUp::resizeEvent(QResizeEvent *event)
{
    const auto wanted = event->size().width() >= m_breakpoint ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // The direction depends on width alone, so the new height that follows from the flip cannot
    // flip it back and start a loop.
    if (m_row->direction() != wanted) {
        m_row->setDirection(wanted);
        // The parent laid out this row's other height already: have it ask again.
        updateGeometry();
    }
    QWidget::resizeEvent(event);
}

HelpPhoneMockup::HelpPhoneMockup(QString icon, QString chip, QString footer, QWidget *parent)
    : QWidget(parent)
    , m_icon(std::move(icon))
    , m_chip(std::move(chip))
    , m_footer(std::move(footer))
{
    // The drawing has one fixed height, so the vertical policy is Fixed. Extra width is allowed,
    // and paintEvent centres the phone in it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize HelpPhoneMockup::sizeHint() const
{
    return {kPhoneWidth + 2 * kPhoneShadow, kPhoneHeight + 2 * kPhoneShadow};
}

// Paints from back to front: shadow, body, earpiece, screen, then what is on the screen. Every
// rectangle is derived from the phone or from the one above it, so moving one carries those below
// along. Pen and brush persist between calls, which is why each is set again before a shape that
// needs another.
void HelpPhoneMockup::paintEvent(QPaintEvent *)
{
    const AppColorScheme &scheme = kitScheme(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF phone((width() - kPhoneWidth) / 2.0, kPhoneShadow, kPhoneWidth, kPhoneHeight);
    // A soft shadow: a few widening, fading outlines.
    for (int i = kPhoneShadow; i > 0; --i) {
        // The rectangles are filled, largest first, and overlap. The area next to the phone lies
        // under all six layers and the outer rim under just one, which makes the fade. Both
        // vertical edges are shifted by 2 so the shadow falls slightly downwards.
        painter.setPen(Qt::NoPen);
        painter.setBrush(helpFaint(scheme.shadow.isValid() ? scheme.shadow : QColor(Qt::black), 0.025));
        painter.drawRoundedRect(phone.adjusted(-i, -i + 2, i, i + 2), 24 + i, 24 + i);
    }
    painter.setBrush(scheme.surface);
    painter.setPen(QPen(scheme.outlineVariant.isValid() ? scheme.outlineVariant : scheme.outline, 1.5));
    painter.drawRoundedRect(phone, 24, 24);
    // The earpiece bar, then the screen.
    painter.setPen(Qt::NoPen);
    painter.setBrush(helpFaint(scheme.onSurface, 0.18));
    painter.drawRoundedRect(QRectF(phone.center().x() - 22, phone.top() + 10, 44, 5), 2.5, 2.5);
    // Leaves 22 at the top, where the earpiece takes 10 to 15, and less on the other sides.
    const QRectF screen = phone.adjusted(8, 22, -8, -10);
    painter.setBrush(helpFaint(scheme.primary, 0.05));
    painter.drawRoundedRect(screen, 16, 16);
    const QColor muted = scheme.onSurfaceVariant.isValid() ? scheme.onSurfaceVariant : scheme.onSurface;
    // The address bar.
    const QRectF address(screen.left() + 8, screen.top() + 10, screen.width() - 16, 16);
    // The lock is 14 wide, and the bar beside it starts at 18, leaving a gap of 4.
    painter.drawPixmap(QPointF(address.left(), address.top()), kitIconPixmap(u"lock_outline"_qs, muted, 14));
    painter.setBrush(helpFaint(scheme.onSurface, 0.1));
    painter.drawRoundedRect(address.adjusted(18, 3, 0, -3), 5, 5);
    // The app tile.
    const QRectF tile(screen.center().x() - 27, address.bottom() + 14, 54, 54);
    painter.setBrush(scheme.primary);
    painter.drawRoundedRect(tile, 14, 14);
    const QColor onPrimary = scheme.onPrimary.isValid() ? scheme.onPrimary : QColor(Qt::white);
    // Half the icon's size of 28 is taken off the centre on both axes to centre it; change the 14s
    // together with the 28.
    painter.drawPixmap(QPointF(tile.center().x() - 14, tile.center().y() - 14), kitIconPixmap(m_icon, onPrimary, 28));
    // The chip.
    const QRectF chip(screen.left() + 10, tile.bottom() + 14, screen.width() - 20, 28);
    painter.setBrush(helpFaint(scheme.primary, 0.14));
    painter.drawRoundedRect(chip, 14, 14);
    painter.setPen(scheme.primary);
    painter.setFont(themeTextStyle(this, TextStyle::labelSmall, 700).font(font()));
    painter.drawText(chip.adjusted(6, 0, -6, 0), Qt::AlignCenter | Qt::TextWordWrap, m_chip);
    // The footer.
    painter.setPen(muted);
    painter.setFont(themeTextStyle(this, TextStyle::labelSmall).font(font()));
    painter.drawText(QRectF(screen.left() + 6, screen.bottom() - 26, screen.width() - 12, 20),
                     Qt::AlignCenter | Qt::TextWordWrap, m_footer);
}

// Builds the list on each call, so the texts follow the catalogue's current language. A question
// may carry the home screen guide flag and an action; entries with two values leave both at their
// defaults. Positions matter: the category and question indexes become part of the tiles' object
// names, so inserting an entry renumbers those after it.
QList<HelpCenterPage::FaqCategory> HelpCenterPage::faqCategories()
{
    const auto &l = l10n::catalogue();
    return {
        {l.helpCenterGettingStarted(),
         u"install_mobile_outlined"_qs,
         {{l.helpCenterAddToHomeQuestion(), l.helpCenterAddToHomeAnswer(), true, std::nullopt},
          {l.helpCenterConnectChatGptQuestion(), l.helpCenterConnectChatGptAnswer(), false,
           FaqAction{l.helpCenterViewChatGptMcpGuide(), u"chatgpt_mcp_guide"_qs}}}},
        {l.helpCenterAccountRelated(),
         u"lock_person_outlined"_qs,
         {{l.helpCenterHowToChangePassword(), l.helpCenterHowToChangePasswordAnswer()},
          {l.helpCenterHowToChangePhone(), l.helpCenterHowToChangePhoneAnswer()}}},
        {l.helpCenterOrdersPayments(),
         u"receipt_long_outlined"_qs,
         {{l.helpCenterHowToInitiateTransaction(), l.helpCenterHowToInitiateTransactionAnswer()},
          {l.helpCenterSupportedPaymentMethods(), l.helpCenterSupportedPaymentMethodsAnswer()},
          {l.helpCenterHowToViewTransactionHistory(), l.helpCenterHowToViewTransactionHistoryAnswer()}}},
        {l.helpCenterProductsSellers(),
         u"store_outlined"_qs,
         {{l.helpCenterPlatformFee(), l.helpCenterPlatformFeeAnswer()},
          {l.helpCenterProductListingRules(), l.helpCenterProductListingRulesAnswer()},
          {l.helpCenterOrderProcessingRequirements(), l.helpCenterOrderProcessingRequirementsAnswer()},
          {l.helpCenterLearnMoreSellerGuidelines(), l.helpCenterLearnMoreSellerGuidelinesAnswer(), false,
           FaqAction{l.helpCenterViewCompleteSellerGuidelines(), u"seller_guidelines"_qs}}}},
        {l.helpCenterShippingRefunds(),
         u"local_shipping_outlined"_qs,
         {{l.helpCenterHowToApplyRefund(), l.helpCenterHowToApplyRefundAnswer()},
          {l.helpCenterRefundProcessingTime(), l.helpCenterRefundProcessingTimeAnswer()}}},
    };
}

// Returns one list of question indexes per category, in the same order, and keeps empty lists so
// that the result lines up with the categories by index. With categories of 2 and 3 questions and
// a word found just in the last answer of the second, the result is {{}, {2}}; blank text gives
// {{0, 1}, {0, 1, 2}}. Category titles are not searched.
QList<QList<int>> HelpCenterPage::matchingQuestions(const QList<FaqCategory> &categories, const QString &text)
{
    const QString wanted = text.trimmed();
    QList<QList<int>> kept;
    for (const FaqCategory &category : categories) {
        QList<int> indexes;
        for (int i = 0; i < category.questions.size(); ++i) {
            const FaqQuestion &question = category.questions[i];
            if (wanted.isEmpty() || question.question.contains(wanted, Qt::CaseInsensitive)
                || question.answer.contains(wanted, Qt::CaseInsensitive))
                indexes.append(i);
        }
        kept.append(indexes);
    }
    return kept;
}

HelpCenterPage::HelpCenterPage(HelpCenterServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
{
    const auto &l = l10n::catalogue();
    setObjectName(u"helpCenterPage"_qs);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *quick = new HelpTwoUp(
        kQuickActionsBreakpoint,
        {buildQuickActionCard(l.helpCenterChatAssistanceBadge(), true, u"chat_bubble_outline"_qs,
                              l.helpCenterSmartCustomerService(), u"helpCenterAssistantCard"_qs,
                              l.helpCenterSmartCustomerServiceDesc()),
         buildQuickActionCard(l.helpCenterHumanSupportBadge(), false, u"support_agent"_qs, l.helpCenterMyIssues(),
                              u"helpCenterMyIssuesCard"_qs, l.helpCenterMyIssuesDesc())});
    quick->setObjectName(u"helpCenterQuickActions"_qs);

    m_search = new QLineEdit;
    m_search->setObjectName(u"helpCenterSearchField"_qs);
    m_search->setPlaceholderText(l.helpCenterSearchHint());
    m_search->addAction(kitIcon(u"search"_qs, kitScheme(this).onSurfaceVariant, 20), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumHeight(44);
    // The handler uses m_faq, which is set a few lines below; this order works because nothing
    // changes the text in between.
    connect(m_search, &QLineEdit::textChanged, this, [this] { rebuildFaq(); });

    auto *faq = new QWidget;
    faq->setObjectName(u"helpCenterFaq"_qs);
    m_faq = new QVBoxLayout(faq);
    m_faq->setContentsMargins(0, 0, 0, 0);
    m_faq->setSpacing(10);

    SecondaryFlowScaffold::Options options;
    options.title = l.serviceSupport();
    options.subtitle = l.serviceSupportDesc();
    options.icon = u"support_agent_outlined"_qs;
    options.children = {
        new SecondarySectionCard(l.helpCenterQuickActions(), u"support_agent_outlined"_qs,
                                 l.helpCenterQuickActionsSubtitle(), quick),
        new SecondarySectionCard(l.helpCenterSearchSelfHelpTitle(), u"search"_qs, l.helpCenterSearchSelfHelpSubtitle(),
                                 m_search),
        new SecondarySectionCard(l.helpCenterFAQ(), u"help_outline"_qs, l.helpCenterFaqSubtitle(), faq),
    };
    options.onRefresh = [this]() -> QCoro::Task<> { return repaintFaq(); };
    // The back handler is stored in the scaffold's options, so it checks through a guarded pointer
    // that the page still exists before using its router.
    QPointer<HelpCenterPage> self(this);
    options.onBack = [self] {
        if (self && self->m_services.router)
            self->m_services.router->pop();
    };
    layout->addWidget(new SecondaryFlowScaffold(std::move(options), this));
    // A change of language shows at once.
    connect(&l10n::LocalizationsScope::instance(), &l10n::LocalizationsScope::localeChanged, this,
            [this] { rebuildFaq(); });
    // Fills the list for the first time; it needs the search field and the FAQ column made above.
    rebuildFaq();
}

// Gives the refresh handler the task it has to return. Nothing is awaited, so the rebuild is
// finished when the task completes.
QCoro::Task<> HelpCenterPage::repaintFaq()
{
    rebuildFaq();
    co_return;
}

// Replaces the whole list, so tiles the user had opened come back in their initial state.
void HelpCenterPage::rebuildFaq()
{
    const auto &l = l10n::catalogue();
    // takeAt hands over the layout item but not its widget, which is still a child of the FAQ
    // container. The widget is hidden at once and deleted later, from the event loop, so old tiles
    // don't show beside the new ones; the item is deleted here.
    while (QLayoutItem *item = m_faq->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    const QList<FaqCategory> categories = faqCategories();
    // Trimmed as in matchingQuestions, so a field holding just spaces counts as no search. While
    // searching, categories start open so that the matches are visible; the questions themselves
    // start closed.
    const bool searching = !m_search->text().trimmed().isEmpty();
    const QList<QList<int>> kept = matchingQuestions(categories, m_search->text());
    const AppColorScheme &scheme = kitScheme(this);
    bool any = false;
    for (int c = 0; c < categories.size(); ++c) {
        if (kept[c].isEmpty())
            continue;
        any = true;
        const FaqCategory &category = categories[c];
        auto *head = new QWidget;
        // The tile's header runs right to left to put its arrow at the end; the title reads on as usual.
        head->setLayoutDirection(layoutDirection());
        auto *headRow = new QHBoxLayout(head);
        headRow->setContentsMargins(0, 0, 0, 0);
        headRow->setSpacing(12);
        headRow->addWidget(helpIconBox(category.icon, helpFaint(scheme.primary, 0.1), scheme.primary));
        headRow->addWidget(helpLabel(category.title, this, int(TextStyle::titleSmall), 600), 1);
        QList<QWidget *> items;
        // q is the position in the full category, not among the matches, so a question keeps its
        // object name whatever the filter: the third question of the second category is
        // helpQuestion_1_2 even when it is the sole match.
        for (int q : kept[c])
            items.append(buildQuestionItem(category.questions[q], c, q, false));
        auto *tile = new SemanticExpansionTile(l.helpCenterCategorySemantic(), head, items, searching, false);
        tile->setObjectName(u"helpCategory_%1"_qs.arg(c));
        auto *card = new FrontstageCard(tile);
        card->setObjectName(u"helpCategoryCard_%1"_qs.arg(c));
        m_faq->addWidget(card);
    }
    // Reached when every category was skipped, so the column is not left blank.
    if (!any) {
        QLabel *none =
            helpLabel(l.noResultsFound(), this, int(TextStyle::bodyMedium), std::nullopt, scheme.onSurfaceVariant);
        none->setObjectName(u"helpCenterNoResults"_qs);
        none->setAlignment(Qt::AlignCenter);
        m_faq->addWidget(none);
    }
}

// The highlighted flag decides more than the look: it is also passed to openQuickAction, where
// true opens the chat and false the issue page. Changing a card's emphasis here therefore changes
// where it leads.
QWidget *HelpCenterPage::buildQuickActionCard(const QString &badge, bool highlighted, const QString &icon,
                                              const QString &title, const QString &objectName,
                                              const QString &description)
{
    const AppColorScheme &scheme = kitScheme(this);
    const QColor onPrimary = scheme.onPrimary.isValid() ? scheme.onPrimary : QColor(Qt::white);
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(14, 14, 10, 14);
    row->setSpacing(12);
    row->addWidget(highlighted ? helpIconBox(icon, scheme.primary, onPrimary, 44, 24)
                               : helpIconBox(icon, helpFaint(scheme.primary, 0.1), scheme.primary, 44, 24),
                   0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(helpLabel(title, this, int(TextStyle::titleSmall), 700));
    QLabel *pill = makePlainLabel(badge, themeTextStyle(this, TextStyle::labelSmall, 700, onPrimary));
    // name() gives the colour without its alpha, which is fine for the solid pill.
    pill->setStyleSheet(u"QLabel{background:%1;border-radius:9px;padding:1px 8px;}"_qs.arg(scheme.primary.name()));
    titleRow->addWidget(pill, 0, Qt::AlignVCenter);
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    texts->addWidget(helpLabel(description, this, int(TextStyle::bodySmall), std::nullopt, scheme.onSurfaceVariant));
    row->addLayout(texts, 1);
    auto *chevron = new IconDisc(u"chevron_right"_qs, 24, 22, Qt::transparent, scheme.onSurfaceVariant);
    row->addWidget(chevron, 0, Qt::AlignVCenter);
    auto *card = new FrontstageCard(inner);
    card->setObjectName(objectName);
    card->setSemanticLabel(title);
    if (highlighted) {
        card->setBackgroundColor(helpFaint(scheme.primary, 0.06));
        card->setBorderColor(helpFaint(scheme.primary, 0.3));
    }
    card->setOnTap([this, highlighted] { openQuickAction(highlighted); });
    return card;
}

// The answer, the optional guide and the optional button go into one column, which becomes the
// tile's single collapsible item. The surrounding frame just draws the line above the question.
QWidget *HelpCenterPage::buildQuestionItem(const FaqQuestion &question, int category, int index, bool expanded)
{
    const AppColorScheme &scheme = kitScheme(this);
    auto *answer = new QWidget;
    auto *column = new QVBoxLayout(answer);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(12);
    QLabel *text = helpLabel(question.answer, this, int(TextStyle::bodyMedium), std::nullopt, scheme.onSurfaceVariant);
    text->setObjectName(u"helpAnswer"_qs);
    column->addWidget(text);
    if (question.homeScreenGuide)
        column->addWidget(buildHomeScreenGuide());
    if (question.action) {
        QPushButton *button = makeFilledButton(question.action->label, this);
        button->setObjectName(u"helpQuestionAction_%1_%2"_qs.arg(category).arg(index));
        button->setAccessibleName(question.action->label);
        // Copied for the handler, because the question belongs to a list local to rebuildFaq that
        // is gone by the time the button is clicked.
        const QString route = question.action->route;
        connect(button, &QPushButton::clicked, this, [this, route] { openQuestionAction(route); });
        column->addWidget(button);
    }
    QLabel *title = helpLabel(question.question, this, int(TextStyle::bodyMedium), 500);
    auto *tile = new SemanticExpansionTile(question.question, title, {answer}, expanded, false);
    tile->setObjectName(u"helpQuestion_%1_%2"_qs.arg(category).arg(index));
    auto *box = new QFrame;
    box->setObjectName(u"helpQuestionBox"_qs);
    // The selector names the frame because QLabel is a QFrame too: a bare QFrame rule would draw
    // the line over the labels inside as well. HexArgb keeps the alpha of 0.6, which a plain
    // name() would drop.
    box->setStyleSheet(u"QFrame#helpQuestionBox{border-top:1px solid %1;}"_qs.arg(
        helpFaint(scheme.outlineVariant.isValid() ? scheme.outlineVariant : scheme.outline, 0.6)
            .name(QColor::HexArgb)));
    auto *boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(0, 0, 0, 0);
    boxColumn->addWidget(tile);
    return box;
}

QWidget *HelpCenterPage::buildHomeScreenGuide()
{
    const auto &l = l10n::catalogue();
    auto *guide = new QWidget;
    guide->setObjectName(u"helpHomeScreenGuide"_qs);
    auto *column = new QVBoxLayout(guide);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    QFrame *preview = helpTintedBox(u"helpGuidePreview"_qs, kitScheme(this).primary, 0.06, 0.18);
    auto *previewColumn = new QVBoxLayout(preview);
    previewColumn->setContentsMargins(12, 12, 12, 12);
    // The row takes any number of children; here three phones share it, and below the breakpoint
    // they stand one under another in the order of the steps.
    auto *phones = new HelpTwoUp(
        kPhonesBreakpoint, {buildPhoneMockup(l.helpCenterGuidePreviewShareFooter(), l.helpCenterGuidePreviewAddToHome(),
                                             u"ios_share"_qs, l.helpCenterGuidePreviewShareTitle()),
                            buildPhoneMockup(u"Porlu Market"_qs, l.helpCenterGuidePreviewAdd(), u"add_box_outlined"_qs,
                                             l.helpCenterGuidePreviewConfirmTitle()),
                            buildPhoneMockup(l.helpCenterGuidePreviewHomeIconFooter(), u"Porlu"_qs, u"apps"_qs,
                                             l.helpCenterGuidePreviewOpenTitle())});
    phones->setObjectName(u"helpGuidePhones"_qs);
    previewColumn->addWidget(phones);
    column->addWidget(preview);
    column->addWidget(buildGuidePlatformSection(u"ios_share"_qs, l.helpCenterIosAddToHomeNote(),
                                                {l.helpCenterIosAddToHomeStep1(), l.helpCenterIosAddToHomeStep2(),
                                                 l.helpCenterIosAddToHomeStep3(), l.helpCenterIosAddToHomeStep4()},
                                                l.helpCenterIosAddToHomeTitle()));
    column->addWidget(
        buildGuidePlatformSection(u"android"_qs, l.helpCenterAndroidAddToHomeNote(),
                                  {l.helpCenterAndroidAddToHomeStep1(), l.helpCenterAndroidAddToHomeStep2(),
                                   l.helpCenterAndroidAddToHomeStep3(), l.helpCenterAndroidAddToHomeStep4()},
                                  l.helpCenterAndroidAddToHomeTitle()));
    column->addWidget(buildGuidePlatformSection(u"desktop_windows_outlined"_qs, l.helpCenterDesktopInstallNote(),
                                                {l.helpCenterDesktopInstallStep1(), l.helpCenterDesktopInstallStep2(),
                                                 l.helpCenterDesktopInstallStep3(), l.helpCenterDesktopInstallStep4()},
                                                l.helpCenterDesktopInstallTitle()));
    return guide;
}

// The note comes before the title in the parameters but is shown last, below the steps. Both are
// strings, so the compiler won't notice a swap.
QWidget *HelpCenterPage::buildGuidePlatformSection(const QString &icon, const QString &note, const QStringList &steps,
                                                   const QString &title)
{
    const AppColorScheme &scheme = kitScheme(this);
    QFrame *box = helpTintedBox(u"helpGuidePlatform"_qs, scheme.onSurface, 0.03, 0.1);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);
    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(helpIconBox(icon, helpFaint(scheme.primary, 0.1), scheme.primary, 32, 18));
    head->addWidget(helpLabel(title, this, int(TextStyle::titleSmall), 700), 1);
    column->addLayout(head);
    // Steps are numbered from 1 by their position in the list, so reordering the texts renumbers
    // them.
    for (int i = 0; i < steps.size(); ++i)
        column->addWidget(buildGuideStep(i + 1, steps[i]));
    auto *noteRow = new QHBoxLayout;
    noteRow->setSpacing(8);
    noteRow->addWidget(new IconDisc(u"info_outline"_qs, 18, 16, Qt::transparent, scheme.onSurfaceVariant), 0,
                       Qt::AlignTop);
    noteRow->addWidget(helpLabel(note, this, int(TextStyle::bodySmall), std::nullopt, scheme.onSurfaceVariant), 1);
    column->addLayout(noteRow);
    return box;
}

QWidget *HelpCenterPage::buildGuideStep(int number, const QString &text)
{
    const AppColorScheme &scheme = kitScheme(this);
    auto *step = new QWidget;
    auto *row = new QHBoxLayout(step);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    QLabel *circle = makePlainLabel(QString::number(number),
                                    themeTextStyle(this, TextStyle::labelSmall, 700,
                                                   scheme.onPrimary.isValid() ? scheme.onPrimary : QColor(Qt::white)));
    // The radius of 11 in the style sheet is half this size, which makes the square a circle;
    // change the two together.
    circle->setFixedSize(22, 22);
    circle->setAlignment(Qt::AlignCenter);
    circle->setStyleSheet(u"QLabel{background:%1;border-radius:11px;}"_qs.arg(scheme.primary.name()));
    row->addWidget(circle, 0, Qt::AlignTop);
    row->addWidget(helpLabel(text, this, int(TextStyle::bodySmall)), 1);
    return step;
}

QWidget *HelpCenterPage::buildPhoneMockup(const QString &footer, const QString &chip, const QString &icon,
                                          const QString &caption)
{
    auto *screen = new QWidget;
    screen->setObjectName(u"helpPhoneScreen"_qs);
    auto *column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    QLabel *title = helpLabel(caption, this, int(TextStyle::labelLarge), 600);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    // The mockup takes icon, chip, footer, the reverse of this method's first three parameters.
    // All are strings, so a mix-up would compile.
    column->addWidget(new HelpPhoneMockup(icon, chip, footer));
    return screen;
}

// The flag comes from the highlighted argument of buildQuickActionCard.
void HelpCenterPage::openQuickAction(bool assistant)
{
    if (!m_services.router)
        return;
    if (assistant)
        openRoute(*m_services.router, NewChatRoute(u"0"_qs), u"HelpCenterPage.openAssistant"_qs);
    else
        openRoute(*m_services.router, CustomerIssueRoute(), u"HelpCenterPage.openIssues"_qs);
}

void HelpCenterPage::openQuestionAction(const QString &route)
{
    if (!m_services.router)
        return;
    // The keys are those set in faqCategories. Any other key falls through to the seller
    // guidelines, so a new action with its own destination needs a branch here.
    if (route == u"chatgpt_mcp_guide")
        openRoute(*m_services.router, ChatGptMcpGuideRoute(), u"HelpCenterPage.openConnectorGuide"_qs);
    else
        openRoute(*m_services.router, SellerGuidelinesRoute(), u"HelpCenterPage.openSellerGuidelines"_qs);
}

} // namespace porlu::features::help

#include "moc_help_center_page.cpp"
