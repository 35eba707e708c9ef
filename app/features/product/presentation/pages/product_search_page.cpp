/*
 * Collects a search from typed text, a history chip, a hot keyword or a category, and closes the
 * page by popping the router with a filter record as the result. The constructor builds the
 * widgets without texts, retranslate fills them and draws the chips and the grid, and a detached
 * task adds the hot keywords later. History goes through the notifier, whose change signal redraws
 * its chips. Each way of searching ends in popWith, and the record it hands over is built from the
 * page's current one, so the filters this page does not edit are carried along.
 */
#include "features/product/presentation/pages/product_search_page.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/constants/product_categories.h"
#include "core/router/app_router.h"
#include "core/router/routes.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/logger_config.h"
#include "features/product/presentation/state/product_search_state.h"
#include "features/product/presentation/widgets/product_category_grid.h"
#include "features/product/presentation/widgets/search_keyword_chip.h"
#include "features/product/services/launch_address.h"

#include "localizations_scope.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace porlu::features::product {

using namespace core;

namespace {

constexpr int kFieldHeight = 40;

// Holds the search field in the app bar at the width the page asks for; the bar centres it.
class SearchFieldBox final : public QWidget
{
public:
    explicit SearchFieldBox(QWidget *parent)
        : QWidget(parent)
    {
        setFixedHeight(kFieldHeight);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    void setPreferredWidth(int width)
    {
        // Width updates come with every resize of the page, so an unchanged width stops here and
        // does not cause another layout pass.
        if (width == m_width)
            return;
        m_width = width;
        // The width is only a size hint, so the surrounding layout has to be told that the hint
        // changed; otherwise the field would keep its old width.
        updateGeometry();
    }
    QSize sizeHint() const override { return QSize(m_width, kFieldHeight); }
    // The minimum stays at 120 or less, which lets a crowded bar squeeze the field below its
    // preferred width: a preferred 680 may shrink to 120, a preferred 100 stays at 100.
    QSize minimumSizeHint() const override { return QSize(qMin(m_width, 120), kFieldHeight); }

private:
    int m_width = 320;
};

// Copies a record with another keyword and category. The fields of a record are const, so a change
// means a new object; a field added to SearchFilters must be added here too, or it is silently
// dropped from every search result.
SearchFiltersPtr filtersWith(const SearchFilters &base, std::optional<QString> keyword, std::optional<QString> category)
{
    return std::make_shared<const SearchFilters>(SearchFilters{
        .keyword = std::move(keyword),
        .category = std::move(category),
        .brand = base.brand,
        .inStock = base.inStock,
        .location = base.location,
        .maxDistance = base.maxDistance,
        .productType = base.productType,
        .sourceRegion = base.sourceRegion,
        .sourcePlatform = base.sourcePlatform,
    });
}

// Takes every chip out; a chip may be the one whose click is being handled, so it goes later.
void clearChips(QWidget *host)
{
    QLayout *flow = host->layout();
    // Deleting the layout item does not delete its widget, so the chip needs its own deleteLater.
    // It is hidden at once because it remains a child of the host until the event loop gets to the
    // deletion.
    while (QLayoutItem *item = flow->takeAt(0)) {
        if (QWidget *chip = item->widget()) {
            chip->hide();
            chip->deleteLater();
        }
        delete item;
    }
}

QLabel *sectionTitle(QWidget *parent, const QString &objectName)
{
    auto *title = makePlainLabel(QString(), themeTextStyle(parent, TextStyle::titleMedium, 700), parent);
    title->setObjectName(objectName);
    return title;
}

} // namespace

// Decides by the presence of a query item, not by its value: an address ending in "?smoke=0" turns
// autofocus off just as "?smoke=1" does. An address that is not a valid URL, the empty one
// included, leaves it on.
bool productSearchShouldAutofocus(const QString &address)
{
    const QUrl url(address);
    if (!url.isValid())
        return true;
    const QUrlQuery query(url);
    return !query.hasQueryItem(QStringLiteral("smoke")) && !query.hasQueryItem(QStringLiteral("manualSmoke"));
}

// Caps the width in steps, so the result is not monotonic: 719 gives 719, 720 gives 680, 1023
// still gives 680 and 1024 gives 960. The field and the content column share these steps but feed
// in different widths.
int productSearchMaxContentWidth(int availableWidth)
{
    if (availableWidth >= 1024)
        return 960;
    if (availableWidth >= 720)
        return 680;
    return availableWidth;
}

// The filters start as an empty record and not as a null pointer, because every search
// dereferences them to build the next record.
ProductSearchPage::ProductSearchPage(AppRouter &router, ProductSearchPageServices services, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_services(std::move(services))
    , m_log(LoggerConfig::getLogger(QStringLiteral("ProductSearchPage")))
    , m_notifier(productSearchProvider(m_services.store, m_services.location))
    , m_filters(std::make_shared<const SearchFilters>())
{
    setObjectName(QStringLiteral("productSearchPage"));
    setProperty("class", QStringLiteral("page"));
    // Without a launch address m_autofocus keeps its initial value.
    if (m_services.launchAddress)
        m_autofocus = productSearchShouldAutofocus(m_services.launchAddress->launchAddress());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The order matters here. Both builders append to the column layout installed just above, the
    // bar first so that it sits on top, and retranslate writes into widgets that both of them
    // create.
    buildAppBar();
    buildBody();
    retranslate();
    connect(m_notifier.get(), &ProductSearchNotifier::changed, this, &ProductSearchPage::showHistory);
    connect(&l10n::LocalizationsScope::instance(), &l10n::LocalizationsScope::localeChanged, this,
            &ProductSearchPage::retranslate);
    // Started last because a QCoro task runs at once up to its first suspension, and its result is
    // drawn into chips that must already exist. The page is passed as a QPointer, since it may be
    // closed before the answer arrives.
    startDetached(loadHotKeywords(QPointer<ProductSearchPage>(this), m_services.repository),
                  QStringLiteral("product search hot keywords"));
}

ProductSearchPage::~ProductSearchPage()
{
    m_debouncer.dispose();
}

void ProductSearchPage::buildAppBar()
{
    const AppColorScheme &scheme = kitScheme(this);
    m_back = makeBackButton(this, l10n::catalogue().cartBackSemantics(), [this] {
        // The whole stack gives way to the buyer home, so whoever pushed this page gets no value.
        QList<PageRouteInfo> home;
        home.append(UserHomeRoute());
        // The router pointer and the route list are handed to the coroutine by value, so the
        // navigation does not depend on this page staying alive while the stack is replaced.
        startDetached(backHome(QPointer<AppRouter>(&m_router), std::move(home)),
                      QStringLiteral("product search back home"));
    }, this);
    m_back->setObjectName(QStringLiteral("productSearchBackButton"));

    auto *box = new SearchFieldBox(this);
    m_fieldBox = box;
    m_fieldBox->setObjectName(QStringLiteral("productSearchFieldBox"));
    auto *boxLayout = new QHBoxLayout(m_fieldBox);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    m_field = new QLineEdit(m_fieldBox);
    m_field->setObjectName(QStringLiteral("productSearchField"));
    m_field->setFixedHeight(kFieldHeight);
    m_field->setStyleSheet(
        QStringLiteral("QLineEdit { background-color: %1; color: %2; border: none; border-radius: 8px; "
                       "padding: 0px 8px 0px 12px; font-size: 16px; selection-background-color: %3; }")
            .arg(cssColor(scheme.surfaceContainerHighest), cssColor(scheme.onSurface), cssColor(scheme.primary)));
    m_clearAction =
        m_field->addAction(kitIcon(QStringLiteral("close"), scheme.onSurfaceVariant, 20), QLineEdit::TrailingPosition);
    m_clearAction->setObjectName(QStringLiteral("productSearchClearButton"));
    // Starts hidden to match the empty field; from then on onTextChanged keeps it in step with the
    // text.
    m_clearAction->setVisible(false);
    // Clearing the field emits textChanged with an empty text, which in turn hides this action
    // again.
    connect(m_clearAction, &QAction::triggered, m_field, &QLineEdit::clear);
    connect(m_field, &QLineEdit::textChanged, this, &ProductSearchPage::onTextChanged);
    // Return on a blank field does nothing, because performSearch ignores blank text. The submit
    // button differs: there a blank field closes the page with a record that has no keyword.
    connect(m_field, &QLineEdit::returnPressed, this, [this] { performSearch(); });
    boxLayout->addWidget(m_field);

    m_submit = makeTextButton(QString(), this);
    m_submit->setParent(this);
    m_submit->setObjectName(QStringLiteral("productSearchSubmitButton"));
    connect(m_submit, &QPushButton::clicked, this, &ProductSearchPage::submit);

    AppBarOptions options;
    options.leading = m_back;
    options.titleWidget = m_fieldBox;
    options.actions = {m_submit};
    QWidget *bar = AppBarBase::build(this, std::move(options));
    bar->setObjectName(QStringLiteral("productSearchAppBar"));
    // The cast relies on the constructor having installed a QVBoxLayout on the page; another
    // layout type there would make it invalid.
    static_cast<QVBoxLayout *>(layout())->addWidget(bar);
}

void ProductSearchPage::buildBody()
{
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("productSearchScrollView"));
    // The canvas follows the width of the viewport. With the horizontal scroll bar off, the
    // content has to fit that width, which the maximum set in updateWidths and eventFilter takes
    // care of.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    static_cast<QVBoxLayout *>(layout())->addWidget(m_scroll, 1);

    m_canvas = new QWidget(m_scroll);
    m_canvas->setObjectName(QStringLiteral("productSearchCanvas"));
    // The canvas can change width while the page does not, for example when the vertical scroll
    // bar appears, so its own resizes are watched as well.
    m_canvas->installEventFilter(this);
    auto *row = new QHBoxLayout(m_canvas);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_content = new QWidget(m_canvas);
    m_content->setObjectName(QStringLiteral("productSearchContent"));
    // The content takes all the width up to its maximum, and what is left is shared by the two
    // side stretches, which centres it. On a canvas 1000 wide the content gets 680 and each side
    // 160.
    row->addStretch(0);
    row->addWidget(m_content, 1);
    row->addStretch(0);
    m_scroll->setWidget(m_canvas);

    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);

    column->addWidget(buildHistorySection());
    column->addWidget(buildHotSection());
    buildCategoriesSection(column);
    column->addStretch(1);
}

// The history: its title and clear action, then the chips; 24 below. Hidden while the history is empty.
QWidget *ProductSearchPage::buildHistorySection()
{
    m_historySection = new QWidget(m_content);
    m_historySection->setObjectName(QStringLiteral("productSearchHistorySection"));
    auto *history = new QVBoxLayout(m_historySection);
    history->setContentsMargins(0, 0, 0, 24);
    history->setSpacing(0);
    auto *header = new QHBoxLayout();
    header->setContentsMargins(0, 0, 0, 0);
    m_historyTitle = sectionTitle(m_historySection, QStringLiteral("productSearchHistoryTitle"));
    header->addWidget(m_historyTitle);
    header->addStretch(1);
    m_clearHistory = makeTextButton(QString(), m_historySection);
    m_clearHistory->setParent(m_historySection);
    m_clearHistory->setObjectName(QStringLiteral("productSearchClearHistoryButton"));
    // Only the notifier is told; the chips are redrawn by showHistory when it reports the change.
    connect(m_clearHistory, &QPushButton::clicked, this, [this] { m_notifier->clearHistory(); });
    header->addWidget(m_clearHistory);
    history->addLayout(header);
    history->addSpacing(12);
    m_historyChips = new QWidget(m_historySection);
    m_historyChips->setObjectName(QStringLiteral("productSearchHistoryChips"));
    // The layout attaches itself to the chip host, where clearChips and showHistory find it again
    // through layout().
    new FlowLayout(m_historyChips, 8, 8, false);
    history->addWidget(m_historyChips);
    return m_historySection;
}

// The hot keywords: the title, then the chips in the server's order; 24 below. Hidden while there are none.
QWidget *ProductSearchPage::buildHotSection()
{
    m_hotSection = new QWidget(m_content);
    m_hotSection->setObjectName(QStringLiteral("productSearchHotSection"));
    auto *hot = new QVBoxLayout(m_hotSection);
    hot->setContentsMargins(0, 0, 0, 24);
    hot->setSpacing(0);
    m_hotTitle = sectionTitle(m_hotSection, QStringLiteral("productSearchHotTitle"));
    hot->addWidget(m_hotTitle);
    hot->addSpacing(12);
    m_hotChips = new QWidget(m_hotSection);
    m_hotChips->setObjectName(QStringLiteral("productSearchHotChips"));
    new FlowLayout(m_hotChips, 8, 8, false);
    hot->addWidget(m_hotChips);
    return m_hotSection;
}

// The categories, always: the title, 16, the grid.
void ProductSearchPage::buildCategoriesSection(QVBoxLayout *column)
{
    m_categoriesTitle = sectionTitle(m_content, QStringLiteral("productSearchCategoriesTitle"));
    column->addWidget(m_categoriesTitle);
    column->addSpacing(16);
    // The grid gets a column of its own, so rebuildCategories can swap it without working out its
    // position among the other sections.
    m_categoriesColumn = new QVBoxLayout();
    m_categoriesColumn->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_categoriesColumn);
}

// Runs once from the constructor and again on each locale change. The grid and the chips receive
// their texts when they are created, so they are rebuilt here instead of relabelled; the first run
// is also what draws the stored history and hides the still empty hot section.
void ProductSearchPage::retranslate()
{
    const l10n::AppLocalizations &l10n = l10n::catalogue();
    m_back->setAccessibleName(l10n.productSearchBackHome());
    m_back->setToolTip(core::plainToolTip(l10n.productSearchBackHome()));
    m_field->setPlaceholderText(l10n.searchProducts());
    m_field->setAccessibleName(l10n.searchProducts());
    m_clearAction->setText(l10n.productSearchClearText());
    m_clearAction->setToolTip(core::plainToolTip(l10n.clear()));
    m_submit->setText(l10n.search());
    m_submit->setAccessibleName(l10n.productSearchSubmit());
    m_historyTitle->setText(l10n.searchHistory());
    m_clearHistory->setText(l10n.clear());
    m_clearHistory->setAccessibleName(l10n.productSearchClearHistory());
    m_hotTitle->setText(l10n.hotSearches());
    m_categoriesTitle->setText(l10n.productCategories());
    rebuildCategories();
    showHistory();
    showHotKeywords();
}

void ProductSearchPage::rebuildCategories()
{
    // The first call finds no grid to remove. Later ones take the old grid out of the layout and
    // hide it, so that it neither takes up space nor shows beside the new one until it is deleted.
    if (m_grid) {
        m_categoriesColumn->removeWidget(m_grid);
        m_grid->hide();
        m_grid->deleteLater();
    }
    m_grid = new ProductCategoryGrid(ProductCategories::getLocalizedCategories(l10n::catalogue()), m_content);
    connect(m_grid, &ProductCategoryGrid::categoryChosen, this, &ProductSearchPage::performCategorySearch);
    m_categoriesColumn->addWidget(m_grid);
}

// Redraws all chips from the notifier's state, with no attempt to patch single ones. It serves the
// change signal as well as retranslate, so it must stay correct when called repeatedly.
void ProductSearchPage::showHistory()
{
    clearChips(m_historyChips);
    const QStringList &history = m_notifier->state().searchHistory();
    for (const QString &keyword : history) {
        auto *chip = new SearchKeywordChip(keyword, l10n::catalogue().productSearchHistoryKeyword(keyword), true,
                                           m_historyChips);
        chip->setObjectName(QStringLiteral("searchHistoryChip_") + keyword);
        // The keyword is captured by value, because the history list it comes from can change
        // while the chip is still on screen.
        connect(chip, &QPushButton::clicked, this, [this, keyword] { performSearch(keyword); });
        connect(chip, &SearchKeywordChip::deleteRequested, this,
                [this](const QString &removed) { m_notifier->removeFromHistory(removed); });
        m_historyChips->layout()->addWidget(chip);
    }
    // The whole section is hidden, title and clear button included, so its bottom margin of 24
    // disappears too.
    m_historySection->setVisible(!history.isEmpty());
}

void ProductSearchPage::showHotKeywords()
{
    clearChips(m_hotChips);
    for (const ProductHotKeywordSuggestion &suggestion : std::as_const(m_hotKeywords)) {
        auto *chip = new SearchKeywordChip(
            suggestion.label, l10n::catalogue().productSearchHotKeyword(suggestion.label), false, m_hotChips);
        chip->setObjectName(QStringLiteral("hotSearchChip_") + suggestion.label);
        // The chip shows the label but searches for the query, and the two may differ. The copy
        // keeps the click independent of m_hotKeywords, which is replaced when the load finishes.
        const QString query = suggestion.query;
        connect(chip, &QPushButton::clicked, this, [this, query] { performSearch(query); });
        m_hotChips->layout()->addWidget(chip);
    }
    m_hotSection->setVisible(!m_hotKeywords.isEmpty());
}

void ProductSearchPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateWidths();
    // Focus is set on the first show only, so a page that is shown again does not pull the focus
    // back to the field.
    if (!m_shownOnce) {
        m_shownOnce = true;
        if (m_autofocus)
            m_field->setFocus(Qt::OtherFocusReason);
    }
}

void ProductSearchPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateWidths();
}

bool ProductSearchPage::eventFilter(QObject *watched, QEvent *event)
{
    // Only the maximum width is adjusted; the event itself goes on to the canvas as usual.
    if (watched == m_canvas && event->type() == QEvent::Resize)
        m_content->setMaximumWidth(productSearchMaxContentWidth(m_canvas->width()));
    return QWidget::eventFilter(watched, event);
}

// The two widths can land on different steps: in a window 1100 wide with a canvas of 1010, the
// field asks for 960 while the content is capped at 680.
void ProductSearchPage::updateWidths()
{
    // The field follows the window's width, the content column the width offered to the body.
    static_cast<SearchFieldBox *>(m_fieldBox)->setPreferredWidth(productSearchMaxContentWidth(window()->width()));
    m_content->setMaximumWidth(productSearchMaxContentWidth(m_canvas->width()));
}

void ProductSearchPage::onTextChanged(const QString &text)
{
    m_clearAction->setVisible(!text.isEmpty());
    // Typing never searches nor asks for suggestions.
    m_debouncer.run([] {});
}

void ProductSearchPage::submit()
{
    if (m_field->text().trimmed().isEmpty())
        performSearchWithoutKeyword();
    else
        performSearch();
}

// A given keyword wins over the field, and without one the field's text is used. Either is
// trimmed, so "  tea " is stored and searched as "tea", and blank text ends the call without
// closing the page.
void ProductSearchPage::performSearch(std::optional<QString> keyword)
{
    const QString chosen = (keyword ? *keyword : m_field->text()).trimmed();
    if (chosen.isEmpty())
        return;
    m_notifier->addToHistory(chosen);
    // The category comes from the current record. It is absent at first, but a category search
    // that could not close the page leaves its choice there, and a later keyword search then
    // carries it.
    popWith(filtersWith(*m_filters, chosen, m_filters->category));
}

void ProductSearchPage::performSearchWithoutKeyword()
{
    popWith(filtersWith(*m_filters, std::nullopt, m_filters->category));
}

// Combines the chosen category with whatever is typed in the field: "tea" in the field and a tap
// on "electronics" give a record with both, while a blank field gives the category alone and adds
// nothing to the history.
void ProductSearchPage::performCategorySearch(const QString &categoryKey)
{
    const QString typed = m_field->text().trimmed();
    std::optional<QString> keyword = typed.isEmpty() ? std::nullopt : std::optional<QString>(typed);
    // The keyword is passed as a copy because the history still needs it below. The new record is
    // kept in m_filters, so it remains the base for further searches if the page stays open.
    m_filters = filtersWith(*m_filters, keyword, categoryKey);
    if (keyword)
        m_notifier->addToHistory(*keyword);
    if (!popWith(m_filters))
        m_log.warning(QStringLiteral("Failed to close the search page after a category search: no page below it"));
}

// The result travels as a shared pointer inside a QVariant, so the receiver has to read it back as
// SearchFiltersPtr. False means the router did not pop; only the category search acts on that.
bool ProductSearchPage::popWith(const SearchFiltersPtr &filters)
{
    return m_router.pop(QVariant::fromValue(filters));
}

QCoro::Task<> ProductSearchPage::loadHotKeywords(QPointer<ProductSearchPage> self,
                                                 std::shared_ptr<ProductRepository> repository)
{
    // Without a repository the list stays empty and the hot section stays hidden.
    if (!repository)
        co_return;
    // The task holds its own shared pointer to the repository, which keeps it alive during the
    // request even if the page goes away.
    Outcome<QList<ProductHotKeywordSuggestion>> loaded = co_await attempt(repository->listHotKeywords());
    if (!loaded) {
        // The logger is fetched anew and not taken from the page, because a failure is logged even
        // when the page has been destroyed in the meantime.
        LoggerConfig::getLogger(QStringLiteral("ProductSearchPage"))
            .warning(QStringLiteral("Failed to load hot search keywords"), loaded.describeForLog());
        // The page may have been closed during the wait, so self is checked on both branches
        // before any member is touched.
        if (!self)
            co_return;
        // A failed load ends like an empty answer: no chips and a hidden section, with the rest of
        // the page still usable.
        self->m_hotKeywords.clear();
    } else {
        if (!self)
            co_return;
        self->m_hotKeywords = std::move(*loaded);
    }
    self->showHotKeywords();
}

QCoro::Task<> ProductSearchPage::backHome(QPointer<AppRouter> router, QList<PageRouteInfo> home)
{
    if (!router)
        co_return;
    co_await router->replaceAll(std::move(home));
}

} // namespace porlu::features::product

#include "moc_product_search_page.cpp"
