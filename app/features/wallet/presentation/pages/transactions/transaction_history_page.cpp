/*
 * Lists USDT transactions page by page, narrowed by kind and by a range of days. The days go to
 * the server with the request, while the kind is applied here to the rows already loaded. The chip
 * bar, the filter sheet and the date dialog share m_selectedType, m_startDay and m_endDay; whoever
 * changes these redraws the bar and the sheet and, except when only the days are cleared, calls
 * refresh(). Loads run through loadTransactions(), which updates m_transactions and hands the
 * filtered rows to m_list by way of render(). The first request waits until the page is shown.
 */
#include "features/wallet/presentation/pages/transactions/transaction_history_page.h"

#include "features/wallet/presentation/utils/transaction_labels.h"
#include "features/wallet/presentation/utils/transaction_look.h"
#include "features/wallet/presentation/widgets/transaction_date_range_dialog.h"

#include "core/async/attempt.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/bottom_sheet_overlay.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "core/utils/purchase_money_formatter.h"

#include "porlu/api/api/default_api.h"
#include "porlu/api/model/page_transaction.h"
#include "porlu/api/model/transaction_list_param.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::wallet {

using namespace core;

namespace {

constexpr int kHistoryMaxWidth = 980;
constexpr int kHistorySkeletonCards = 6;

// Makes the chips of both the bar and the sheet. The caller connects the click, since the same
// look serves kinds, the date and Clear.
QPushButton *historyChip(const QString &label, bool selected, const QString &objectName, const QWidget *context,
                         const QString &icon = QString())
{
    const AppColorScheme &scheme = kitScheme(context);
    auto *chip = new QPushButton(label);
    chip->setObjectName(objectName);
    // A click flips the checked look by itself, but the handlers rebuild the chips from
    // m_selectedType. A click on an All chip that is already chosen therefore ends checked again.
    chip->setCheckable(true);
    chip->setChecked(selected);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setMinimumHeight(32);
    // Chips keep their full label; the bar scrolls instead.
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (!icon.isEmpty()) {
        chip->setIcon(kitIcon(icon, scheme.onSurfaceVariant, 18));
        chip->setIconSize(QSize(18, 18));
    }
    // The filled look hangs on :checked alone, so the date and Clear chips, made uncheckable by
    // their caller, keep the plain one. %4 colours both fill and border, which hides the border of
    // a chosen chip.
    chip->setStyleSheet(
        u"QPushButton { color: %1; background: transparent; border: 1px solid %2;"
        " border-radius: 8px; padding: 5px 12px; }"
        " QPushButton:checked { color: %3; background: %4; border-color: %4; font-weight: 600; }"_qs.arg(
            cssColor(scheme.onSurfaceVariant), cssColor(scheme.outlineVariant), cssColor(scheme.onPrimaryContainer),
            cssColor(scheme.primaryContainer)));
    return chip;
}

// The button shows an icon and no text, so the accessible name is what a screen reader has to go
// by; it may say more than the short tooltip.
QToolButton *historyBarButton(const QString &icon, const QString &tooltip, const QString &semantics,
                              const QString &objectName, QWidget *context)
{
    auto *button = new QToolButton(context);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setIcon(kitIcon(icon, kitScheme(context).onSurface, 24));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(core::plainToolTip(tooltip));
    button->setAccessibleName(semantics);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The filter icon with a small dot in the primary colour while a filter is active.
QIcon historyFilterIcon(bool active, const QWidget *context)
{
    const AppColorScheme &scheme = kitScheme(context);
    QPixmap pixmap = kitIconPixmap(u"filter_list"_qs, scheme.onSurface, 24, 2.0);
    if (active) {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(scheme.primary);
        painter.drawEllipse(QRectF(34, 2, 12, 12));
    }
    return QIcon(pixmap);
}

// Follows the measures of buildRow(): a 40 wide icon, 12 beside it, 16 of padding and 8 below the
// card. Change both together, or the rows jump when the data replaces the placeholder.
FrontstageCard *historySkeletonCard()
{
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new SkeletonLoading(40, 40, 10), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(8);
    auto *first = new QHBoxLayout;
    first->addWidget(new SkeletonLoading(120, 14, 6));
    first->addStretch(1);
    first->addWidget(new SkeletonLoading(84, 16, 6));
    texts->addLayout(first);
    auto *second = new QHBoxLayout;
    second->addWidget(new SkeletonLoading(160, 12, 6));
    second->addStretch(1);
    second->addWidget(new SkeletonLoading(96, 12, 6));
    texts->addLayout(second);
    row->addLayout(texts, 1);
    auto *card = new FrontstageCard(inner);
    card->setMargin(QMargins(0, 0, 0, 8));
    card->setPadding(QMargins(16, 16, 16, 16));
    return card;
}

QWidget *historySkeletonList()
{
    auto *list = new QWidget;
    list->setObjectName(u"transactionHistoryLoading"_qs);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    for (int i = 0; i < kHistorySkeletonCards; ++i)
        column->addWidget(historySkeletonCard());
    column->addStretch(1);
    return list;
}

} // namespace

// Builds the bar, the chips and the list but requests nothing. The route's kind is only stored
// here and takes effect in showEvent().
TransactionHistoryPage::TransactionHistoryPage(api::DefaultApi &api, AppRouter &router,
                                               std::optional<QString> routeType, std::function<void()> onBack,
                                               QWidget *parent)
    : QWidget(parent)
    , m_api(api)
    , m_router(router)
    , m_log(LoggerConfig::getLogger(u"TransactionHistoryPage"_qs))
    , m_routeType(std::move(routeType))
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    setObjectName(u"transactionHistoryPage"_qs);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kitScheme(this).surfaceContainerLowest);
    setPalette(palette);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QToolButton *refreshButton = historyBarButton(u"refresh"_qs, l.refresh(), l.transactionRefreshListSemantics(),
                                                  u"transactionRefreshButton"_qs, this);
    connect(refreshButton, &QToolButton::clicked, this, &TransactionHistoryPage::refresh);
    m_filterButton = historyBarButton(u"filter_list"_qs, l.transactionFilter(), l.transactionOpenFilterSemantics(),
                                      u"transactionFilterButton"_qs, this);
    connect(m_filterButton, &QToolButton::clicked, this, &TransactionHistoryPage::openFilterSheet);
    AppBarOptions bar;
    bar.titles = l.transactionHistoryTitle();
    bar.actions = {refreshButton, m_filterButton};
    // Has to come before the move in the next line, after which onBack can no longer be relied on
    // to tell whether there is a way back.
    bar.canPop = static_cast<bool>(onBack);
    bar.onBack = std::move(onBack);
    column->addWidget(AppBarBase::build(this, std::move(bar)));

    // The filter bar scrolls sideways on the surface colour.
    auto *barScroll = new QScrollArea;
    barScroll->setObjectName(u"transactionFilterBar"_qs);
    barScroll->setWidgetResizable(true);
    barScroll->setFrameShape(QFrame::NoFrame);
    barScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    barScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    barScroll->setFixedHeight(56);
    m_filterBar = new QWidget;
    m_chipRow = new QHBoxLayout(m_filterBar);
    m_chipRow->setContentsMargins(16, 8, 16, 8);
    m_chipRow->setSpacing(8);
    barScroll->setWidget(m_filterBar);
    QPalette barPalette = barScroll->palette();
    barPalette.setColor(QPalette::Window, kitScheme(this).surface);
    barScroll->setPalette(barPalette);
    barScroll->viewport()->setAutoFillBackground(true);
    barScroll->viewport()->setPalette(barPalette);
    column->addWidget(barScroll);

    m_list = new RefreshableList<api::Transaction>(
        [this](const api::Transaction &transaction, int) { return buildRow(transaction); });
    m_list->setObjectName(u"transactionHistoryList"_qs);
    m_list->setMaximumWidth(kHistoryMaxWidth);
    m_list->setPadding(QMargins(16, 16, 16, 16));
    // The list gets the task itself to run, instead of a launch through m_load. Its request still
    // passes m_load.guard(), as those of refresh() do.
    m_list->setOnLoad([this](bool refresh) { return loadTransactions(refresh); });
    m_list->setLoadingBuilder([] { return historySkeletonList(); });
    m_list->setLoadMoreBuilder([] { return historySkeletonCard(); });
    m_list->setErrorBuilder([this](const QString &message) { return buildErrorView(message); });
    m_list->setEmptyBuilder([this] { return buildEmptyView(); });
    auto *listHolder = new QWidget;
    auto *listRow = new QHBoxLayout(listHolder);
    listRow->setContentsMargins(0, 0, 0, 0);
    listRow->addWidget(m_list, 1);
    column->addWidget(listHolder, 1);

    m_log.info(u"TransactionHistoryPage initialised"_qs);
    renderFilterBar();
    // Starts with no rows, no error and not loading. The page size depends on the window's width,
    // which is not settled before the page is shown.
    m_list->setState({}, false, m_hasMore, std::nullopt);
}

// The sheet sits in an overlay and not in the page's own layout, so it is dismissed here rather
// than left open without the page it filters.
TransactionHistoryPage::~TransactionHistoryPage()
{
    if (m_sheet)
        if (BottomSheetOverlay *overlay = BottomSheetOverlay::of(m_sheet))
            overlay->dismiss();
}

void TransactionHistoryPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_appliedFromRoute)
        return;
    // Once per page: the route's kind, then the first page at the window's width.
    m_appliedFromRoute = true;
    // The constructor drew the bar without the route's kind, so the bar is drawn again to mark the
    // right chip. Later shows return above and keep the user's own choice.
    m_selectedType = transactionTypeFromRouteValue(m_routeType);
    renderFilterBar();
    refresh();
}

// The kind is not part of the request, so a newly loaded page can add rows to m_transactions and
// none to the list. Paging has to count m_transactions, not this result.
QList<api::Transaction> TransactionHistoryPage::filteredTransactions() const
{
    return transactionsOfType(m_transactions, m_selectedType);
}

// One day alone is enough here, while dayRangeText() wants both. The result drives the dot on the
// filter icon, the Clear chip and the wording of the empty view.
bool TransactionHistoryPage::isFilterActive() const
{
    return m_selectedType || m_startDay || m_endDay;
}

// Gives, for example, "2024/03/01 - 2024/03/05". With a day missing there is no text, and the
// callers fall back to their general label.
std::optional<QString> TransactionHistoryPage::dayRangeText() const
{
    if (!m_startDay || !m_endDay)
        return std::nullopt;
    return m_startDay->toString(u"yyyy/MM/dd"_qs) + u" - "_qs + m_endDay->toString(u"yyyy/MM/dd"_qs);
}

// Measures the whole window, because the list stops growing at kHistoryMaxWidth and would hide how
// wide the window really is.
int TransactionHistoryPage::windowWidth() const
{
    const QWidget *top = window();
    return top ? top->width() : width();
}

// May be called while a load is running: with true, loadTransactions() skips the m_loading check
// and starts over from the first page.
void TransactionHistoryPage::refresh()
{
    m_load.launch(loadTransactions(true), u"TransactionHistoryPage.refresh"_qs);
}

// With refresh it empties the list and loads page one; without, it appends the next page. Both go
// through the same request, and m_currentPage counts the pages that have arrived.
QCoro::Task<> TransactionHistoryPage::loadTransactions(bool refresh)
{
    if (refresh) {
        // A refresh replaces whatever is in flight: the older answer is dropped at its await and this
        // one sends its own request, so rows of an older filter never mix in.
        m_currentPage = 0;
        m_transactions.clear();
        m_error.reset();
        m_hasMore = true;
    } else if (m_loading || !m_hasMore) {
        // The list may ask again while a page is on its way. Turning that down keeps one page from
        // being requested twice, and nothing is asked for after the last page.
        co_return;
    }
    m_load.begin(LoadState::loading);
    m_loading = true;
    m_error.reset();
    // Drawn before the request goes out: after a refresh m_transactions is empty, so the list is
    // told that it is loading.
    render();

    // Kept in a local for the whole call. The window may be resized during the await, and the test
    // for a full page below has to use the size that was asked for.
    const int size = transactionPageSizeForWidth(windowWidth());
    api::TransactionListParam param;
    param.token = u"USDT"_qs;
    // The server counts pages from 1. After a refresh m_currentPage is 0 and page 1 is asked for;
    // after two loaded pages it is page 3.
    param.page = m_currentPage + 1;
    param.size = size;
    const QTimeZone zone = DateTimeFormatter::localTimeZone();
    // Each day is sent on its own if it is set, turned into a point in time by the local zone. The
    // days are read before the await, so a later change needs a new refresh to count.
    if (m_startDay)
        param.startDate = transactionDayStart(*m_startDay, zone);
    if (m_endDay)
        param.endDate = transactionDayEnd(*m_endDay, zone);
    auto reply = co_await m_load.guard(attempt(m_api.getTransactionList(std::move(param))));
    if (!reply) {
        // The server's own words when it gave any; the failure's program text stays in the log.
        const QString words = ErrorDisplayHelper::getErrorMessage(reply.failure(), QString());
        const QString loadFailed = l10n::catalogue().transactionLoadFailed();
        const QString message = words.isEmpty() ? loadFailed : loadFailed + u": "_qs + words;
        m_log.warning(u"Loading transactions failed"_qs, describeFailureForLog(reply.failure()));
        // Cleared before the toast is shown, as its retry would otherwise be turned away by the
        // m_loading check. m_currentPage is left alone, so the retry asks for the same page.
        m_loading = false;
        if (refresh) {
            // After a refresh there are no rows to keep, so the error takes the list's place. A
            // later page that fails leaves the loaded rows standing and reports in a toast.
            m_error = message;
            m_load.show(LoadState::error);
        } else {
            showLaterPageFailure(message);
            m_load.show(LoadState::content);
        }
        render();
        co_return;
    }
    // A reply without a body counts as a page with no rows.
    const QList<api::Transaction> content = *reply ? (*reply)->content : QList<api::Transaction>();
    const std::optional<bool> last = *reply ? (*reply)->last : std::nullopt;
    const qsizetype before = refresh ? 0 : m_transactions.size();
    m_transactions = mergeTransactionPage(refresh ? QList<api::Transaction>() : m_transactions, content);
    // Counts what the merge really added, which can be less than the page held when some of its
    // ids were there before.
    const qsizetype added = m_transactions.size() - before;
    ++m_currentPage;
    // The server's own flag decides if it sent one. Otherwise a full page means there may be more:
    // at a size of 20, 20 rows go on and 19 end the list. A total of exactly 40 costs a third
    // request, which comes back empty and ends it.
    m_hasMore = last ? !*last : content.size() >= size;
    // A page of ids already shown would be asked for again and again.
    if (!refresh && !content.isEmpty() && added == 0)
        m_hasMore = false;
    m_loading = false;
    m_error.reset();
    // Judged by the rows left after the kind filter, so a page full of other kinds still counts as
    // empty.
    m_load.show(filteredTransactions().isEmpty() ? LoadState::empty : LoadState::content);
    render();
}

void TransactionHistoryPage::showLaterPageFailure(const QString &message)
{
    // The toast can still be up when the page is gone, so its action holds a guarded pointer and
    // does nothing then.
    QPointer<TransactionHistoryPage> self(this);
    ToastAction retry{l10n::catalogue().walletRetry(), [self] {
                          if (self)
                              self->m_load.launch(self->loadTransactions(false),
                                                  u"TransactionHistoryPage.retryNextPage"_qs);
                      }};
    AppToast::error(this, message, std::move(retry));
}

void TransactionHistoryPage::render()
{
    if (m_filterButton)
        m_filterButton->setIcon(historyFilterIcon(isFilterActive(), this));
    // Reported as loading only while there are no rows at all. During a later page the rows
    // already loaded stay in place.
    m_list->setState(filteredTransactions(), m_loading && m_transactions.isEmpty(), m_hasMore, m_error);
}

// Throws the chips away and builds them anew from the filter fields, so it has to follow each
// change of these.
void TransactionHistoryPage::renderFilterBar()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    while (QLayoutItem *item = m_chipRow->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    // Looks at the kind alone, so All stays marked while a range of days is set.
    QPushButton *all = historyChip(l.ratingAll(), !m_selectedType, u"transactionFilterAllChip"_qs, this);
    connect(all, &QPushButton::clicked, this, &TransactionHistoryPage::selectAll);
    m_chipRow->addWidget(all);
    for (const api::TransactionTypeEnum kind : transactionFilterTypes()) {
        QPushButton *chip = historyChip(transactionTypeLabel(kind), m_selectedType == kind,
                                        u"transactionFilterType_"_qs + kind.wireText(), this);
        connect(chip, &QPushButton::clicked, this, [this, kind] { toggleType(kind); });
        m_chipRow->addWidget(chip);
    }
    QPushButton *date = historyChip(dayRangeText().value_or(l.dateRange()), false, u"transactionFilterDateChip"_qs,
                                    this, u"calendar_today"_qs);
    // It opens the sheet and is no choice of its own, so it must not stay pressed after a click.
    date->setCheckable(false);
    connect(date, &QPushButton::clicked, this, &TransactionHistoryPage::openFilterSheet);
    m_chipRow->addWidget(date);
    if (isFilterActive()) {
        QPushButton *clear = historyChip(l.clear(), false, u"transactionClearFilterChip"_qs, this, u"close"_qs);
        clear->setCheckable(false);
        connect(clear, &QPushButton::clicked, this, &TransactionHistoryPage::clearFilters);
        m_chipRow->addWidget(clear);
    }
    m_chipRow->addStretch(1);
    // Needed here as well as in render(), because clearing the days in the sheet redraws the bar
    // without starting a load.
    if (m_filterButton)
        m_filterButton->setIcon(historyFilterIcon(isFilterActive(), this));
}

// A second click on the chosen kind takes it away again, which is the same as All. The chips of
// the bar and of the sheet both come here, so both are redrawn; without an open sheet
// fillFilterSheet() returns at once.
void TransactionHistoryPage::toggleType(api::TransactionTypeEnum type)
{
    if (m_selectedType == type)
        m_selectedType.reset();
    else
        m_selectedType = type;
    renderFilterBar();
    fillFilterSheet();
    refresh();
}

// Drops the kind but keeps the days, unlike clearFilters().
void TransactionHistoryPage::selectAll()
{
    m_selectedType.reset();
    renderFilterBar();
    fillFilterSheet();
    refresh();
}

void TransactionHistoryPage::clearFilters()
{
    m_selectedType.reset();
    m_startDay.reset();
    m_endDay.reset();
    renderFilterBar();
    fillFilterSheet();
    refresh();
}

void TransactionHistoryPage::openFilterSheet()
{
    if (m_sheet)
        return;
    auto *panel = new QWidget;
    panel->setObjectName(u"transactionFilterSheet"_qs);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, kitScheme(this).surface);
    panel->setPalette(palette);
    // The layout installs itself on the panel. fillFilterSheet() casts panel->layout() to this
    // very type, so it has to exist, and be a QVBoxLayout, before the call below.
    new QVBoxLayout(panel);
    // Set before filling, since fillFilterSheet() leaves early without it; it also blocks a second
    // sheet.
    m_sheet = panel;
    fillFilterSheet();
    m_actions.launch(showFilterSheet(panel), u"TransactionHistoryPage.filterSheet"_qs);
}

QCoro::Task<> TransactionHistoryPage::showFilterSheet(QWidget *panel)
{
    co_await m_actions.guard(BottomSheetOverlay::open(this, panel, 0.85));
    // closeFilterSheet() clears m_sheet at once, so a new sheet may be open by the time this
    // resumes for the old one. The comparison keeps the new one's pointer.
    if (m_sheet == panel)
        m_sheet = nullptr;
}

void TransactionHistoryPage::closeFilterSheet()
{
    if (!m_sheet)
        return;
    if (BottomSheetOverlay *overlay = BottomSheetOverlay::of(m_sheet))
        overlay->dismiss();
    // Cleared without waiting for the overlay, so that a fillFilterSheet() called right afterwards
    // does not rebuild a sheet that is closing.
    m_sheet = nullptr;
}

// Rebuilds the whole content of an open sheet from the filter fields. Its own buttons lead back
// here, so old widgets go by deleteLater() and not at once.
void TransactionHistoryPage::fillFilterSheet()
{
    if (!m_sheet)
        return;
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *column = static_cast<QVBoxLayout *>(m_sheet->layout());
    while (QLayoutItem *item = column->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        // Widgets in a nested row belong to the panel and not to the row's layout, so deleting the
        // layout alone would leave them on screen. One level is enough: the heading and the dates
        // are plain rows, and the chips go with the widget that holds them.
        if (QLayout *inner = item->layout()) {
            while (QLayoutItem *child = inner->takeAt(0)) {
                if (QWidget *widget = child->widget())
                    widget->deleteLater();
                delete child;
            }
        }
        delete item;
    }
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(12);

    auto *heading = new QHBoxLayout;
    heading->addWidget(makePlainLabel(l.transactionFilter(), themeTextStyle(this, TextStyle::titleLarge, 600)), 1);
    QPushButton *reset = makeTextButton(l.commonReset(), this);
    reset->setObjectName(u"transactionFilterResetButton"_qs);
    reset->setAccessibleName(l.transactionResetFilterSemantics());
    // Closes first, so the fillFilterSheet() inside clearFilters() finds no sheet to rebuild.
    connect(reset, &QPushButton::clicked, this, [this] {
        closeFilterSheet();
        clearFilters();
    });
    heading->addWidget(reset);
    column->addLayout(heading);

    column->addWidget(makePlainLabel(l.transactionType(), themeTextStyle(this, TextStyle::titleSmall, 600)));
    auto *chips = new QWidget;
    auto *flow = new FlowLayout(chips, 8, 8, false);
    for (const api::TransactionTypeEnum kind : transactionFilterTypes()) {
        const bool selected = m_selectedType == kind;
        QPushButton *chip =
            historyChip(transactionTypeLabel(kind), selected, u"transactionSheetType_"_qs + kind.wireText(), this,
                        selected ? u"check"_qs : QString());
        connect(chip, &QPushButton::clicked, this, [this, kind] { toggleType(kind); });
        flow->addWidget(chip);
    }
    column->addWidget(chips);

    column->addWidget(makePlainLabel(l.dateRange(), themeTextStyle(this, TextStyle::titleSmall, 600)));
    auto *dates = new QHBoxLayout;
    QPushButton *pick = makeOutlinedButton(dayRangeText().value_or(l.selectDateRange()), this, u"calendar_today"_qs);
    pick->setObjectName(u"transactionSelectDateRangeButton"_qs);
    pick->setAccessibleName(l.transactionSelectDateRangeSemantics());
    connect(pick, &QPushButton::clicked, this, &TransactionHistoryPage::openDateRangePicker);
    dates->addWidget(pick, 1);
    // Offered as soon as either day is set, even when dayRangeText() has no range to show.
    if (m_startDay || m_endDay) {
        auto *clearDays = new QToolButton;
        clearDays->setObjectName(u"transactionClearDateButton"_qs);
        clearDays->setAutoRaise(true);
        clearDays->setIcon(kitIcon(u"close"_qs, scheme.onSurfaceVariant, 20));
        clearDays->setToolTip(core::plainToolTip(l.clear()));
        clearDays->setAccessibleName(l.transactionClearDateFilterSemantics());
        // Clearing the days alone loads nothing: Confirm, Reset or another filter does.
        connect(clearDays, &QToolButton::clicked, this, [this] {
            m_startDay.reset();
            m_endDay.reset();
            renderFilterBar();
            fillFilterSheet();
        });
        dates->addWidget(clearDays);
    }
    column->addLayout(dates);

    QPushButton *confirm = makeFilledButton(l.confirm(), this);
    confirm->setObjectName(u"transactionFilterConfirmButton"_qs);
    // The kind chips and the date dialog have reloaded by themselves already; this load is what
    // applies days cleared in the sheet.
    connect(confirm, &QPushButton::clicked, this, [this] {
        closeFilterSheet();
        refresh();
    });
    column->addSpacing(8);
    column->addWidget(confirm);
}

void TransactionHistoryPage::openDateRangePicker()
{
    if (m_dateDialog)
        return;
    const QDate today = DateTimeFormatter::toLocalTime(DateTimeFormatter::now()).toQDateTime().date();
    // The dialog starts with both days or with none, never with half a range.
    auto *dialog = new TransactionDateRangeDialog(m_startDay && m_endDay ? m_startDay : std::nullopt,
                                                  m_startDay && m_endDay ? m_endDay : std::nullopt, today, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dateDialog = dialog;
    // Runs only when the dialog is accepted; cancelling leaves the days and the rows as they were.
    // The dialog is opened from the sheet, so the sheet's button has to show the new range too.
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        m_startDay = dialog->startDay();
        m_endDay = dialog->endDay();
        renderFilterBar();
        fillFilterSheet();
        refresh();
    });
    // Returns at once instead of waiting for the choice, which is why the result is taken in the
    // handler above.
    dialog->open();
}

// Builds the card for one transaction: icon, name and amount above, description and time below.
// One tone colours the icon, its disc and the amount.
QWidget *TransactionHistoryPage::buildRow(const api::Transaction &transaction)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    const TransactionLook look = transactionLook(transaction);
    const QColor colour = transactionToneColour(look.tone, this);
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *icon = new IconDisc(look.icon, 40, 22, withOpacity(colour, 0.1), colour);
    icon->setCornerRadius(10);
    icon->setObjectName(u"transactionRowIcon"_qs);
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *first = new QHBoxLayout;
    first->setSpacing(8);
    QLabel *label = makePlainLabel(look.name, themeTextStyle(this, TextStyle::bodyLarge, 600, scheme.onSurface));
    label->setObjectName(u"transactionRowLabel"_qs);
    label->setMinimumWidth(40);
    // Ignored lets a long name be narrowed below its text instead of widening the row, so the
    // amount keeps its full width; the minimum of 40 leaves part of the name visible.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    first->addWidget(label, 1);
    QLabel *amount = makePlainLabel(look.amount, themeTextStyle(this, TextStyle::bodyLarge, 700, colour));
    amount->setObjectName(u"transactionRowAmount"_qs);
    first->addWidget(amount, 0, Qt::AlignRight);
    texts->addLayout(first);
    auto *second = new QHBoxLayout;
    second->setSpacing(8);
    const QString description = transactionDescriptionText(transaction).value_or(QString());
    QLabel *details = makePlainLabel(description.isEmpty() ? u" "_qs : description,
                                     themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant));
    details->setObjectName(u"transactionRowDescription"_qs);
    details->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    second->addWidget(details, 1);
    // The formatted time is used only when the transaction has a creation time; otherwise the row
    // says that it is unknown.
    const QString time = transaction.createdAt ? look.time : l.transactionUnknownTime();
    QLabel *timeLabel =
        makePlainLabel(time, themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant));
    timeLabel->setObjectName(u"transactionRowTime"_qs);
    second->addWidget(timeLabel, 0, Qt::AlignRight);
    texts->addLayout(second);
    row->addLayout(texts, 1);

    auto *card = new FrontstageCard(inner);
    const QString id = QString::number(transaction.id);
    card->setObjectName(u"transactionRow_"_qs + id);
    card->setMargin(QMargins(0, 0, 0, 8));
    card->setPadding(QMargins(16, 16, 16, 16));
    card->setSemanticLabel(l.transactionViewDetailSemantics(id));
    // The tap holds the id and a guarded pointer to the router but nothing of the page, and does
    // nothing if the router is gone.
    QPointer<AppRouter> router(&m_router);
    card->setOnTap([router, id] {
        if (router)
            openRoute(*router, TransactionDetailRoute(id), u"TransactionHistoryPage.openDetail"_qs);
    });
    return card;
}

// Reached when a refresh fails, as later pages report in a toast. Its button therefore starts
// again from page one.
QWidget *TransactionHistoryPage::buildErrorView(const QString &message)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    QPushButton *retry = makeFilledButton(l.walletRetry(), this, u"refresh"_qs);
    retry->setObjectName(u"transactionRetryButton"_qs);
    connect(retry, &QPushButton::clicked, this, &TransactionHistoryPage::refresh);
    auto *panel = new FrontstageStatePanel(u"receipt_long"_qs, l.transactionLoadFailed(), message,
                                           kitScheme(this).error, nullptr, {retry});
    panel->setObjectName(u"transactionHistoryError"_qs);
    auto *holder = new QWidget;
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(16, 16, 16, 16);
    column->addStretch(1);
    column->addWidget(panel);
    column->addStretch(1);
    return holder;
}

QWidget *TransactionHistoryPage::buildEmptyView()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    // Tells an account without records from a filter that matches none, so the user is not told
    // there is no history when a filter hides it.
    const bool filtered = isFilterActive();
    auto *panel = filtered ? new FrontstageStatePanel(u"filter_alt_off"_qs, l.transactionNoFilteredRecords(), QString())
                           : new FrontstageStatePanel(u"receipt_long"_qs, l.transactionNoRecords(),
                                                      l.transactionRecordsWillShowHere());
    panel->setObjectName(filtered ? u"transactionHistoryFilteredEmpty"_qs : u"transactionHistoryEmpty"_qs);
    return panel;
}

} // namespace porlu::features::wallet

#include "moc_transaction_history_page.cpp"
