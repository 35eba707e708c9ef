/*
 * Builds three admin pages: stores, delivery riders and the errand service, each over the rows of
 * one server page. The query bar writes filters into page members or the shared page state, and a
 * search goes back to page 1 and starts a load. A load takes a ticket from m_load, awaits the
 * server, swaps the held rows and then redraws, so tables, cards and counts read one list. Row
 * buttons start coroutines in m_actions that ask or show a form, send the request, report the
 * outcome and start a fresh load. The errand section also uses the riders' label, area and order
 * helpers, so a change to those shows on both pages.
 */
#include "features/admin/commerce/stores_logistics_tabs.h"

#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/presentation/widgets/admin_dialogs.h"
#include "features/admin/framework/presentation/widgets/admin_form_dialog.h"
#include "features/admin/framework/presentation/widgets/admin_query_fields.h"
#include "features/admin/framework/presentation/widgets/admin_query_form_bar.h"
#include "features/admin/framework/presentation/widgets/admin_stat_card.h"
#include "features/admin/framework/utils/admin_list_load.h"
#include "features/admin/framework/utils/admin_number_text.h"
#include "features/admin/framework/utils/sort_helper.h"

#include "core/async/attempt.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/date_time_formatter.h"

#include "porlu/api/api/admin_delivery_api.h"
#include "porlu/api/api/admin_stores_api.h"
#include "porlu/api/model/admin_store_create_param.h"
#include "porlu/api/model/admin_store_update_param.h"
#include "porlu/api/model/deliveryer_update_param.h"
#include "porlu/api/model/page_deliveryer.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>

namespace porlu::features::admin {

using namespace core;

namespace {

// Written as alpha, red, green, blue. QColor built from a QRgb takes the alpha as solid whatever
// the first byte says, so a see-through shade has to be made with setAlphaF.
constexpr QRgb kStoresBlue = 0xFF2196F3;
constexpr QRgb kStoresGreen = 0xFF4CAF50;
constexpr QRgb kStoresOrange = 0xFFFF9800;

// computeStats() stores the counts under these keys and the three getters read them back. A key
// used on one side only would make its card show 0 through value_or(0).
const QString kStoresTotalKey = u"total"_qs;
const QString kStoresEnabledKey = u"enabled"_qs;
const QString kStoresDisabledKey = u"disabled"_qs;

// Ties a column's position to the field name used for sorting. The numbers must follow the order
// of the labels in columns(), and each name needs a branch in storeFieldValue(), or the column
// sorts on empty text. The map is built on the first call and then shared.
const SortHelper::ColumnFields &storeColumnFields()
{
    static const SortHelper::ColumnFields fields{
        {0, u"name"_qs}, {1, u"id"_qs}, {2, u"status"_qs}, {3, u"productCount"_qs}, {4, u"rating"_qs}};
    return fields;
}

QString storeIdText(const api::StoreResponseDTO &store)
{
    return store.id ? QString::number(*store.id) : QString();
}

QString storeCountText(const api::StoreResponseDTO &store)
{
    return QString::number(store.productCount.value_or(0));
}

// Gives the sort the same text the table cell shows, so the status column is ordered by its
// translated word and a missing count counts as "0". A name without a branch falls through to
// empty text.
QString storeFieldValue(const QString &field, const api::StoreResponseDTO &store)
{
    if (field == u"name"_qs)
        return store.name.value_or(QString());
    if (field == u"id"_qs)
        return storeIdText(store);
    if (field == u"status"_qs)
        return StoreManagementPage::statusText(store.isActive);
    if (field == u"productCount"_qs)
        return storeCountText(store);
    if (field == u"rating"_qs)
        return StoreManagementPage::ratingText(store.rating);
    return QString();
}

// Server text goes through here. Pinning the format to plain text makes a name that holds HTML
// show as it was typed, where QLabel's automatic detection could render it.
QLabel *storePlainLabel(const QString &text, QWidget *parent)
{
    auto *label = core::makeTextLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Decides between loading a logo and drawing the initial. The text must parse as a URL, use http
// or https and name a host: a bare "logo.png" has no scheme and gives false, as does a missing
// value.
bool storeWebAddress(const std::optional<QString> &url)
{
    if (!url)
        return false;
    const QUrl parsed(url->trimmed());
    return parsed.isValid() && (parsed.scheme() == u"http"_qs || parsed.scheme() == u"https"_qs)
           && !parsed.host().isEmpty();
}

// A 40 by 40 label with a 20 px corner radius, which is half the side and so makes a circle.
// Changing the size means changing the radius too. A store without a name gets an empty circle,
// not a missing widget.
QLabel *storeInitialAvatar(const api::StoreResponseDTO &store, QWidget *parent)
{
    const QString name = store.name.value_or(QString());
    auto *avatar = storePlainLabel(name.isEmpty() ? QString() : name.left(1).toUpper(), parent);
    avatar->setObjectName(u"storeAvatarInitial"_qs);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setFixedSize(40, 40);
    const AppColorScheme &scheme = kitScheme(parent);
    avatar->setStyleSheet(u"QLabel { background: %1; color: %2; border-radius: 20px; font-weight: 700; }"_qs.arg(
        scheme.primaryContainer.name(), scheme.onPrimaryContainer.name()));
    return avatar;
}

} // namespace

// The state pointer is moved into the base first, so m_load has to take it from sharedPageState();
// the parameter is already empty by then. m_stats copies or reads m_clock, which therefore has to
// be declared before it in the class. An empty clock is replaced by the system time, and a test
// can pass its own.
StoreManagementPage::StoreManagementPage(AdminStoresServices services, QWidget *parent,
                                         std::shared_ptr<AdminPageState> state, Clock clock)
    : BaseManagementPage<api::StoreResponseDTO>(parent, std::move(state))
    , m_services(services)
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
    , m_load(this, sharedPageState(), u"加載商店列表失敗: "_qs)
    , m_stats(m_clock)
{
    setObjectName(u"storeManagementPage"_qs);
}

StoreManagementPage::~StoreManagementPage() = default;

QString StoreManagementPage::pageTitle() const
{
    return l10n::catalogue().adminPageStores();
}

// The wording for choosing a status, used by the filter, the choice dialog and the form.
// statusText() is the wording for showing one and takes a different catalogue entry for an active
// store.
QString StoreManagementPage::statusLabel(bool active)
{
    const auto &l = l10n::catalogue();
    return active ? l.enabled() : l.disabled();
}

// Three outcomes: a missing status is "-", and only a known one gets a word. The sort, the cells
// and the detail dialog share this text.
QString StoreManagementPage::statusText(const std::optional<bool> &active)
{
    if (!active)
        return u"-"_qs;
    const auto &l = l10n::catalogue();
    return *active ? l.userStatusActive() : l.disabled();
}

// A store without a rating reads "0.0", so on screen it can't be told from one whose rating is
// really zero.
QString StoreManagementPage::ratingText(const std::optional<double> &rating)
{
    return rating ? AdminNumberText::fixed(api::Number(*rating), 1) : u"0.0"_qs;
}

// Accepts whole numbers from 1 up: "12" passes, while "0", "-3" and text that does not parse get
// the message. runForm() reads the field with the same readAdminInteger(), so what passes here
// parses there too.
std::optional<QString> StoreManagementPage::ownerIdError(const QString &text)
{
    const std::optional<qint64> id = readAdminInteger(text);
    if (!id || *id < 1)
        return u"請輸入有效用戶ID"_qs;
    return std::nullopt;
}

// Looks only for an @ in the text: "a@b" passes, "ab" and empty text do not. Anything stricter is
// up to the server's answer, which the form shows as a failure.
std::optional<QString> StoreManagementPage::emailError(const QString &text)
{
    if (text.isEmpty() || !text.contains(u'@'))
        return u"Enter a valid email address"_qs;
    return std::nullopt;
}

QStringList StoreManagementPage::statusList() const
{
    return {AdminPageState::allStatuses(), statusLabel(true), statusLabel(false)};
}

// The range field is built from the two members, so the sections are rebuilt to show the new
// dates. No request goes out here; the range is sent with the next load.
void StoreManagementPage::setDateRange(const QDateTime &start, const QDateTime &end)
{
    m_startDate = start;
    m_endDate = end;
    rebuildSections();
}

// Only remembers the choice. Unlike the date range it rebuilds nothing, and searchParam() picks
// the value up on the next load.
void StoreManagementPage::setStatus(std::optional<bool> active)
{
    m_status = active;
}

// Each field is given the member's value at the moment of building and reports changes through its
// callback. A member changed from elsewhere therefore shows only after rebuildSections(), which is
// why onClear() calls it. The object names are fixed handles for finding the widgets.
QList<QWidget *> StoreManagementPage::queryFormBar(QWidget *parent)
{
    auto *range = QueryFieldBuilder::buildDateRangeField(QueryDateRangeSettings{
        .label = u"創建時間"_qs,
        .startDate = m_startDate,
        .endDate = m_endDate,
        .onChanged = [this](const QDateTime &start, const QDateTime &end) { setDateRange(start, end); },
        .hintText = u"請選擇日期區間"_qs,
        .dateFormat = u"yyyy-MM-dd HH:mm:ss"_qs});
    range->setObjectName(u"storeQueryRange"_qs);
    auto *status = QueryFieldBuilder::buildStatusField(
        QueryStatusSettings<bool>{.label = u"商店狀態"_qs,
                                  .value = m_status,
                                  .options = {{true, statusLabel(true)}, {false, statusLabel(false)}},
                                  .onChanged = [this](const bool &value) { setStatus(value); },
                                  .hint = u"請選擇商店狀態"_qs});
    status->setObjectName(u"storeQueryStatus"_qs);

    QPushButton *create = makeFilledButton(u"創建商店"_qs, parent, u"add"_qs);
    create->setObjectName(u"storeCreateButton"_qs);
    // Adds to the sheet that makeFilledButton() set. Setting only the new rule would drop the
    // button's own styling.
    create->setStyleSheet(create->styleSheet() + u"QPushButton { border-radius: 10px; padding: 12px 16px; }"_qs);
    // No store means create: runForm() reads the empty optional as a new store and adds the owner
    // field.
    connect(create, &QPushButton::clicked, this, [this] { openStoreForm(std::nullopt); });

    auto *bar = new QueryFormBar(
        {range, status}, [this] { onSearch(); }, [this] { onClear(); }, {create}, false, parent);
    bar->setObjectName(u"storeQueryBar"_qs);
    bar->searchButton()->setObjectName(u"storeQuerySearch"_qs);
    bar->clearButton()->setObjectName(u"storeQueryClear"_qs);
    return {bar};
}

// Copies the page, the size and the filters that are set. A date that was never chosen leaves its
// parameter untouched, and an empty m_status is passed on as empty, so neither narrows the search.
api::AdminStoreSearchParam StoreManagementPage::searchParam() const
{
    api::AdminStoreSearchParam param;
    param.page = pageState().currentPage();
    param.size = pageState().pageSize();
    if (m_startDate)
        param.startDate = api::WireDateTime::fromQDateTime(*m_startDate);
    if (m_endDate)
        param.endDate = api::WireDateTime::fromQDateTime(*m_endDate);
    param.isActive = m_status;
    return param;
}

QCoro::Task<> StoreManagementPage::onRefresh()
{
    co_await loadData();
}

// Fetches the current page and replaces the rows. begin() comes before the request is made, and
// the ticket lives until the coroutine ends. On failure the method returns before touching
// anything, so the old rows, counts and total stay on screen.
QCoro::Task<> StoreManagementPage::loadData()
{
    const AdminListLoad::Ticket ticket = m_load.begin();
    // This await is given no failure handling here, in contrast to awaitQuietly() on the two rider
    // pages, where the caller reports the failure itself.
    auto reply = co_await m_load.await(m_services.stores.searchStores1(searchParam()));
    if (!reply)
        co_return;
    // Two layers are unwrapped: the outer one says whether the request worked, the inner one
    // whether the answer had a body. A good answer without a body empties the list.
    m_stores = reply->has_value() ? (*reply)->content : QList<api::StoreResponseDTO>();
    // The counts are cached by time, so without this the cards could go on showing the previous
    // page's figures until the cache ran out.
    m_stats.clear();
    // The total is replaced only when the server sent one; otherwise the earlier total stays. The
    // first two arguments are left out so that the page number and size keep their values.
    if (reply->has_value() && (*reply)->totalElements)
        pageState().updatePagination(std::nullopt, std::nullopt, int(*(*reply)->totalElements));
    // Rows, cache and total are all new by now, and that order matters: the cards and the table
    // read them while they are being built.
    rebuildSections();
    refreshView();
}

// Back to the first page before loading, because a narrower filter may have fewer pages than the
// one now shown. The page is set first since searchParam() reads it when the load begins.
void StoreManagementPage::onSearch()
{
    pageState().updatePagination(1);
    m_load.launch(loadData(), u"StoreManagementPage.search"_qs);
}

// Empties the filters, rebuilds the fields so that they show it, then loads through onSearch().
// Rebuilding before the reset would leave the old values in the fields.
void StoreManagementPage::onClear()
{
    m_startDate.reset();
    m_endDate.reset();
    m_status.reset();
    rebuildSections();
    onSearch();
}

// Counts the rows held in m_stores, which is the loaded page and not every store on the server. A
// store without a status is in the total only: ten rows with six active, three disabled and one
// unset store 10, 6 and 3.
void StoreManagementPage::computeStats()
{
    qint64 enabled = 0;
    qint64 disabled = 0;
    for (const api::StoreResponseDTO &store : std::as_const(m_stores)) {
        // isActive is optional, and an empty one equals neither true nor false. Writing the second
        // test as a plain else would count unset stores as disabled.
        if (store.isActive == true)
            ++enabled;
        else if (store.isActive == false)
            ++disabled;
    }
    m_stats.store(
        {{kStoresTotalKey, qint64(m_stores.size())}, {kStoresEnabledKey, enabled}, {kStoresDisabledKey, disabled}});
}

// Recounts when the cache is stale, then reads it. All three getters work this way, so whichever
// is called first fills the cache for the other two.
qint64 StoreManagementPage::totalStores()
{
    if (!m_stats.isFresh())
        computeStats();
    return m_stats.count(kStoresTotalKey).value_or(0);
}

qint64 StoreManagementPage::enabledStores()
{
    if (!m_stats.isFresh())
        computeStats();
    return m_stats.count(kStoresEnabledKey).value_or(0);
}

qint64 StoreManagementPage::disabledStores()
{
    if (!m_stats.isFresh())
        computeStats();
    return m_stats.count(kStoresDisabledKey).value_or(0);
}

// The three figures normally come from one count, since totalStores() leaves a fresh cache behind
// for the next two calls.
QList<QWidget *> StoreManagementPage::statisticsCards(QWidget *parent)
{
    const bool dark = kitIsDark(parent);
    auto *total = new AdminStatCard(AdminStatCard::Style::compact, u"store"_qs, u"總商店數"_qs,
                                    QString::number(totalStores()), QColor(kStoresBlue), dark, parent);
    total->setObjectName(u"storeStatTotal"_qs);
    auto *enabled = new AdminStatCard(AdminStatCard::Style::compact, u"storefront"_qs, u"啟用商店"_qs,
                                      QString::number(enabledStores()), QColor(kStoresGreen), dark, parent);
    enabled->setObjectName(u"storeStatEnabled"_qs);
    auto *disabled = new AdminStatCard(AdminStatCard::Style::compact, u"store_outlined"_qs, u"停用商店"_qs,
                                       QString::number(disabledStores()), QColor(kStoresOrange), dark, parent);
    disabled->setObjectName(u"storeStatDisabled"_qs);
    return {total, enabled, disabled};
}

// Five sortable columns and one for the buttons, in the order in which buildDataRowCells() returns
// its cells. A header click records column and direction in the page state and refreshes the view,
// where dataList() sorts again; no request is sent.
QList<AdminDataTableColumn> StoreManagementPage::columns()
{
    const QStringList labels{u"商店名稱"_qs, u"商店ID"_qs, u"狀態"_qs, u"商品數量"_qs, u"評分"_qs};
    QList<AdminDataTableColumn> columns;
    // The loop index is both the column's position and the key into storeColumnFields(), so a
    // label inserted in the middle shifts every later key and needs the map changed with it.
    for (int at = 0; at < labels.size(); ++at) {
        columns.append(AdminDataTableColumn{.label = labels[at],
                                            .onSort =
                                                [this](int column, bool ascending) {
                                                    SortHelper::updateSort(
                                                        ascending, column, [this] { refreshView(); }, pageState());
                                                },
                                            .sortable = true,
                                            .columnIndex = at,
                                            .sortAscending = pageState().sortAscending(),
                                            .fieldKey = storeColumnFields().value(at)});
    }
    columns.append(AdminDataTableColumn{.label = u"操作"_qs});
    return columns;
}

// Sorts for display and returns a new list, leaving m_stores in the server's order. Only the
// loaded page is sorted, so the first row here need not be the first among all stores.
QList<api::StoreResponseDTO> StoreManagementPage::dataList() const
{
    return SortHelper::sortData(storeColumnFields(), m_stores, &storeFieldValue, pageState());
}

// Used by the table with an empty prefix and by the card with a label in front. The pencil beside
// the text opens the status choice.
QWidget *StoreManagementPage::statusCell(const api::StoreResponseDTO &store, const QString &prefix, QWidget *parent)
{
    auto *cell = new QWidget(parent);
    auto *row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(storePlainLabel(prefix + statusText(store.isActive), cell));
    auto *edit = new QToolButton(cell);
    edit->setObjectName(u"storeStatusEdit_"_qs + storeIdText(store));
    edit->setIcon(kitIcon(u"edit"_qs, cell->palette().color(QPalette::WindowText), 18));
    edit->setIconSize(QSize(18, 18));
    edit->setToolTip(core::plainToolTip(u"修改狀態"_qs));
    edit->setAccessibleName(u"修改狀態"_qs);
    edit->setAutoRaise(true);
    // The lambda holds its own copy of the store, because a load may replace m_stores while this
    // button is still on screen. The same goes for the row buttons and the cell factories.
    connect(edit, &QToolButton::clicked, this, [this, store] { changeStatus(store); });
    row->addWidget(edit);
    row->addStretch(1);
    return cell;
}

// Six cells, matching the five labels and the action column of columns(). Status and actions are
// passed as functions that build the widget once a parent is known; the rest is plain text.
QList<AdminCell> StoreManagementPage::buildDataRowCells(const api::StoreResponseDTO &store)
{
    return {AdminCell::plain(store.name.value_or(QString())),
            AdminCell::plain(storeIdText(store)),
            AdminCell::widget([this, store](QWidget *parent) { return statusCell(store, QString(), parent); }),
            AdminCell::plain(storeCountText(store)),
            AdminCell::plain(ratingText(store.rating)),
            AdminCell::widget([this, store](QWidget *parent) { return buildActionButtons(store, parent); })};
}

// The four row buttons: details, edit, status and delete. Each carries the store's id in its
// object name, so for store 42 the edit button is storeEdit_42.
QWidget *StoreManagementPage::buildActionButtons(const api::StoreResponseDTO &store, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    const QString id = storeIdText(store);
    const QColor ink = parent->palette().color(QPalette::WindowText);
    // A store without a status counts as not enabled here, so its button offers to enable it.
    const bool enabled = store.isActive == true;
    // Captures by reference, which holds only because it is called before this method returns. The
    // click handlers outlive it and so capture the store by value.
    const auto addButton = [&](const QString &name, const QString &icon, const QString &label,
                               std::function<void()> action) {
        auto *button = new QToolButton(box);
        button->setObjectName(name + id);
        button->setIcon(kitIcon(icon, ink, 20));
        button->setToolTip(core::plainToolTip(label));
        button->setAccessibleName(label);
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, std::move(action));
        row->addWidget(button);
    };
    addButton(u"storeDetails_"_qs, u"info_outline"_qs, u"查看詳情"_qs, [this, store] { showStoreDetails(store); });
    addButton(u"storeEdit_"_qs, u"edit"_qs, u"編輯商店"_qs, [this, store] { openStoreForm(store); });
    // Icon and label follow the present status, but a click does not flip it at once: it opens the
    // same choice dialog as the pencil in the status cell.
    addButton(u"storeToggle_"_qs, enabled ? u"block"_qs : u"check_circle"_qs, enabled ? u"停用商店"_qs : u"啟用商店"_qs,
              [this, store] { changeStatus(store); });
    addButton(u"storeDelete_"_qs, u"delete"_qs, u"刪除商店"_qs, [this, store] { deleteStore(store); });
    row->addStretch(1);
    return box;
}

// The narrow-layout view of one store. It reuses storeInitialAvatar(), statusCell() and the text
// helpers, so the card and the table row word the same values alike.
QWidget *StoreManagementPage::buildCard(const api::StoreResponseDTO &store, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(u"storeCard_"_qs + storeIdText(store));
    card->setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(4);

    auto *head = new QHBoxLayout;
    head->setSpacing(16);
    if (storeWebAddress(store.logoUrl)) {
        CachedNetworkImage::Options options;
        options.url = store.logoUrl;
        options.width = 40;
        options.height = 40;
        options.circular = true;
        options.objectStorageHeaders = false;
        auto *logo =
            new CachedNetworkImage(options, storeInitialAvatar(store, card), storeInitialAvatar(store, card), card);
        logo->setObjectName(u"storeAvatarImage"_qs);
        logo->setFixedSize(40, 40);
        head->addWidget(logo);
    } else {
        head->addWidget(storeInitialAvatar(store, card));
    }
    auto *names = new QVBoxLayout;
    QLabel *title = storePlainLabel(store.name.value_or(QString()), card);
    QFont bold = title->font();
    bold.setBold(true);
    // Scales the current font instead of setting a fixed size, so the title follows the
    // application font: 10 pt becomes 11.5 pt.
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    title->setFont(bold);
    names->addWidget(title);
    names->addWidget(storePlainLabel(u"商店ID: "_qs + storeIdText(store), card));
    head->addLayout(names, 1);
    column->addLayout(head);
    column->addSpacing(16);

    // A missing value leaves the label with nothing after it, so the contact lines keep their
    // places on every card. The description further down is the exception and is left out when
    // absent.
    const auto line = [&](const QString &label, const std::optional<QString> &value) {
        QLabel *text = storePlainLabel(label + value.value_or(QString()), card);
        text->setWordWrap(true);
        column->addWidget(text);
    };
    line(u"Address: "_qs, store.address);
    line(u"Phone: "_qs, store.phone);
    line(u"Email: "_qs, store.email);
    line(u"Business hours: "_qs, store.businessHours);
    column->addWidget(statusCell(store, u"狀態："_qs, card));
    line(u"商品數量："_qs, storeCountText(store));
    line(u"評分："_qs, ratingText(store.rating));
    if (store.description)
        line(u"描述："_qs, store.description);
    return card;
}

// ---- actions --------------------------------------------------------------------------------------------

void StoreManagementPage::changeStatus(const api::StoreResponseDTO &store)
{
    // Starts the work and returns at once. The click handler does not wait, and m_actions holds
    // the running coroutine.
    m_actions.launch(runStatusChange(store), u"StoreManagementPage.status"_qs);
}

// Asks for a status, sends it if it differs, then reloads. The store is taken by value because the
// coroutine outlives the call that started it, and a reference could point to a row that a load
// has since replaced. Each await goes through m_actions.guard(), so nothing that uses the page
// runs after the page is gone.
QCoro::Task<> StoreManagementPage::runStatusChange(api::StoreResponseDTO store)
{
    AdminChoiceSettings settings{.context = this,
                                 .title = u"更改商店狀態"_qs,
                                 .choices = {{true, statusLabel(true)}, {false, statusLabel(false)}}};
    // Without a known status the dialog opens with nothing chosen in advance.
    if (store.isActive)
        settings.initial = *store.isActive;
    const std::optional<QVariant> picked = co_await m_actions.guard(showAdminChoiceDialog(std::move(settings)));
    // Two ways to have no answer: no value at all, or a value that is an invalid QVariant. Without
    // the second test toBool() would turn it into false and disable the store.
    if (!picked || !picked->isValid())
        co_return;
    const bool active = picked->toBool();
    // Choosing the status the store already has ends here without a request. An unset status
    // equals neither choice, so both are sent for such a store. Without an id there is nothing to
    // address.
    if (store.isActive == active || !store.id)
        co_return;
    const qint64 id = *store.id;
    // Only the branch that is picked calls the API, so one request is made. Both calls return the
    // same task type and can share the code below.
    QCoro::Task<std::optional<api::StoreResponseDTO>> call =
        active ? m_services.stores.enableStore(id) : m_services.stores.disableStore(id);
    // attempt() turns a thrown failure into a value, so it can be tested here and shown as a toast
    // instead of leaving the coroutine as an exception.
    auto outcome = co_await m_actions.guard(attempt(std::move(call)));
    if (!outcome) {
        AppToast::error(this, adminFailureText(u"更新商店狀態失敗: "_qs, outcome.failure()));
        co_return;
    }
    AppToast::success(this, u"商店狀態已更新為: "_qs + statusText(active));
    // The reload runs under m_load, not m_actions, so it takes its turn with searches and
    // refreshes. It is launched and not awaited, and the status change is finished by then.
    m_load.launch(loadData(), u"StoreManagementPage.reload"_qs);
}

void StoreManagementPage::deleteStore(const api::StoreResponseDTO &store)
{
    m_actions.launch(runDelete(store), u"StoreManagementPage.delete"_qs);
}

// Confirms, deletes, then reloads. The question names both the store and its id, since two stores
// may have the same name. A refused request shows its reason and leaves the list as it is.
QCoro::Task<> StoreManagementPage::runDelete(api::StoreResponseDTO store)
{
    const QString message = u"確定要刪除商店 "_qs + store.name.value_or(QString()) + u"（ID: "_qs + storeIdText(store)
                            + u"）嗎？此操作無法撤銷。"_qs;
    AdminConfirmSettings settings{.context = this,
                                  .title = u"確認刪除商店"_qs,
                                  .message = message,
                                  .confirmText = u"確認"_qs,
                                  .cancelText = u"取消"_qs,
                                  .destructive = true};
    const bool yes = co_await m_actions.guard(showAdminConfirmDialog(std::move(settings)));
    // Closing the question without a yes and a store without an id both end here, before *store.id
    // is read, which needs a value.
    if (!yes || !store.id)
        co_return;
    auto outcome = co_await m_actions.guard(attempt(m_services.stores.deleteStore(*store.id)));
    if (!outcome) {
        AppToast::error(this, adminFailureText(u"刪除商店失敗: "_qs, outcome.failure()));
        co_return;
    }
    AppToast::success(this, u"商店已刪除"_qs);
    m_load.launch(loadData(), u"StoreManagementPage.reload"_qs);
}

void StoreManagementPage::openStoreForm(const std::optional<api::StoreResponseDTO> &store)
{
    m_actions.launch(runForm(store), u"StoreManagementPage.form"_qs);
}

// One form for two jobs: without a store it creates, with one it edits. The fields, their first
// values and the submit step are put together here, and the dialog runs them. The coroutine stays
// alive until the dialog's task ends.
QCoro::Task<> StoreManagementPage::runForm(std::optional<api::StoreResponseDTO> store)
{
    const bool isNew = !store.has_value();
    // Makes a validator for a given message. The inner lambda copies the message because it is
    // kept in the field list and runs long after notEmpty() has returned.
    const auto notEmpty = [](QString message) {
        return [message](const QVariant &value) -> std::optional<QString> {
            if (value.toString().isEmpty())
                return message;
            return std::nullopt;
        };
    };
    QList<FormFieldConfig> fields;
    // The owner is asked for only when creating. The update request below has no owner, so an edit
    // can't move a store to another user.
    if (isNew) {
        fields.append(FormFieldConfig{.key = u"ownerUserId"_qs,
                                      .label = u"歸屬用戶ID"_qs,
                                      .validator = [](const QVariant &value) { return ownerIdError(value.toString()); },
                                      .isRequired = true});
    }
    fields.append(
        FormFieldConfig{.key = u"name"_qs, .label = u"商店名稱"_qs, .validator = notEmpty(u"請輸入商店名稱"_qs)});
    fields.append(FormFieldConfig{
        .key = u"description"_qs, .label = u"商店描述"_qs, .validator = notEmpty(u"請輸入商店描述"_qs)});
    fields.append(FormFieldConfig{
        .key = u"address"_qs, .label = u"Store address"_qs, .validator = notEmpty(u"Enter a store address"_qs)});
    fields.append(FormFieldConfig{
        .key = u"phone"_qs, .label = u"Contact phone"_qs, .validator = notEmpty(u"Enter a contact phone"_qs)});
    fields.append(FormFieldConfig{.key = u"email"_qs,
                                  .label = u"Contact email"_qs,
                                  .validator = [](const QVariant &value) { return emailError(value.toString()); }});
    // No validator and not marked required, so this field may be left empty.
    fields.append(FormFieldConfig{.key = u"businessHours"_qs, .label = u"Business hours"_qs});
    fields.append(FormFieldConfig{.key = u"isActive"_qs,
                                  .label = u"狀態"_qs,
                                  .type = FieldType::dropdown,
                                  .items = {{true, statusLabel(true)}, {false, statusLabel(false)}}});

    // Each key must match a field's key above, or that field opens without its value. Missing
    // texts start empty.
    QVariantMap initial;
    if (store) {
        initial.insert(u"name"_qs, store->name.value_or(QString()));
        initial.insert(u"description"_qs, store->description.value_or(QString()));
        initial.insert(u"address"_qs, store->address.value_or(QString()));
        initial.insert(u"phone"_qs, store->phone.value_or(QString()));
        initial.insert(u"email"_qs, store->email.value_or(QString()));
        initial.insert(u"businessHours"_qs, store->businessHours.value_or(QString()));
        // A store without a status opens as enabled, so saving the form, even for another change,
        // gives it that status.
        initial.insert(u"isActive"_qs, store->isActive.value_or(true));
    } else {
        initial.insert(u"isActive"_qs, true);
    }
    // Empty both for a new store and for a row that came without an id. isNew tells the two apart
    // in the submit step, so it can't be replaced by a test of storeId.
    const std::optional<qint64> storeId = store ? store->id : std::nullopt;

    // Runs when the form is sent. Being a coroutine lambda, it reads this, isNew and storeId from
    // the lambda object and not from its own frame, so that object must live until the coroutine
    // is done. It is moved into the dialog settings for this.
    FormSubmit submit = [this, isNew, storeId](FormStateData form) -> QCoro::Task<> {
        const bool active = form.getDropdown<bool>(u"isActive"_qs).value_or(true);
        if (isNew) {
            api::AdminStoreCreateParam param;
            // The validator has already refused text that does not parse or is below 1, so the 0
            // is only the fallback that the optional needs.
            param.ownerUserId = readAdminInteger(form.get(u"ownerUserId"_qs)).value_or(0);
            param.store.name = form.get(u"name"_qs);
            param.store.description = form.get(u"description"_qs);
            param.store.address = form.get(u"address"_qs);
            param.store.phone = form.get(u"phone"_qs);
            param.store.email = form.get(u"email"_qs);
            param.store.businessHours = form.get(u"businessHours"_qs);
            param.isActive = active;
            auto outcome = co_await m_actions.guard(attempt(m_services.stores.createStoreByAdmin(std::move(param))));
            // Throwing is how the dialog learns of the refusal. FormRefusal carries the original
            // failure, which the refusal rules below can match by status and code, along with the
            // text to show.
            if (!outcome)
                throw FormRefusal(outcome.failure(), adminFailureText(u"新增商店失敗: "_qs, outcome.failure()));
            m_load.launch(loadData(), u"StoreManagementPage.reload"_qs);
            AppToast::success(this, u"商店已新增"_qs);
            co_return;
        }
        if (!storeId) {
            AppToast::error(this, u"更新商店失敗: "_qs + u"no store id"_qs);
            co_return;
        }
        // The update takes its fields directly, while the create request puts them in a nested
        // store and adds the owner. A new form field has to be copied in both branches.
        api::AdminStoreUpdateParam param;
        param.name = form.get(u"name"_qs);
        param.description = form.get(u"description"_qs);
        param.address = form.get(u"address"_qs);
        param.phone = form.get(u"phone"_qs);
        param.email = form.get(u"email"_qs);
        param.businessHours = form.get(u"businessHours"_qs);
        param.isActive = active;
        const qint64 id = *storeId;
        auto outcome = co_await m_actions.guard(attempt(m_services.stores.updateStoreByAdmin(id, std::move(param))));
        if (!outcome)
            throw FormRefusal(outcome.failure(), adminFailureText(u"更新商店失敗: "_qs, outcome.failure()));
        // Reached only after the server accepted the change, since a refusal has left by the throw
        // above.
        m_load.launch(loadData(), u"StoreManagementPage.reload"_qs);
        AppToast::success(this, u"商店更新成功"_qs);
    };
    const QString title = isNew ? u"新增商店"_qs : u"編輯商店"_qs;
    // An unknown member, or one who already has a store, is the owner field's refusal.
    FormDialogSettings settings{.context = this,
                                .title = title,
                                .fields = fields,
                                .initialValues = initial,
                                .onSubmit = std::move(submit),
                                .refusalRules = {{.field = u"ownerUserId"_qs, .status = 404},
                                                 {.field = u"ownerUserId"_qs, .code = u"CONFLICT"_qs, .status = 409}}};
    // Waits until the form is done. For a new store, an answer with status 404, or 409 with the
    // code CONFLICT, is tied to the ownerUserId field by the rules above; an edit has no such
    // field.
    co_await m_actions.guard(showFormDialog(std::move(settings)));
}

// Shows the row as it was loaded, without asking the server again. The dialog is created anew for
// each call and deletes itself on closing, so no state passes from one store to the next.
void StoreManagementPage::showStoreDetails(const api::StoreResponseDTO &store)
{
    const auto &l = l10n::catalogue();
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"storeDetailDialog"_qs);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(l.txtb06caf6dc4());
    const AppColorScheme &scheme = kitScheme(this);
    auto *outer = new QVBoxLayout(dialog);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(new IconLabel(u"store"_qs, 24, scheme.primary, dialog));
    QLabel *heading = storePlainLabel(l.txtb06caf6dc4(), dialog);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    titleRow->addWidget(heading, 1);
    outer->addLayout(titleRow);

    auto *scroller = new QScrollArea(dialog);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroller);
    auto *rows = new QVBoxLayout(content);
    QColor labelColour = scheme.onSurface;
    labelColour.setAlphaF(0.7F);
    // Adds one label and value pair. The label has a fixed width of 100 px so that the values line
    // up; the value wraps, and its text can be selected with the mouse for copying.
    const auto addRow = [&](const QString &label, const QString &value) {
        auto *line = new QHBoxLayout;
        line->setContentsMargins(0, 8, 0, 8);
        QLabel *name = storePlainLabel(label + u":"_qs, content);
        name->setFont(bold);
        name->setFixedWidth(100);
        // HexArgb keeps the 0.7 alpha in the colour text. Plain name() leaves alpha out, and the
        // label would be as strong as the value.
        name->setStyleSheet(u"color: %1;"_qs.arg(labelColour.name(QColor::HexArgb)));
        line->addWidget(name, 0, Qt::AlignTop);
        QLabel *text = storePlainLabel(value, content);
        text->setObjectName(u"storeDetailValue"_qs);
        text->setAccessibleDescription(label);
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        line->addWidget(text, 1);
        rows->addLayout(line);
    };
    const QString notSet = u"Not set"_qs;
    const QString pattern = u"yyyy-MM-dd HH:mm:ss"_qs;
    // Converts a timestamp to local time for reading. A missing one gives empty text, so its row
    // stays in place with only the label. The explicit QString() keeps both returns of the lambda
    // the same type.
    const auto when = [&](const std::optional<api::WireDateTime> &value) {
        if (!value)
            return QString();
        return DateTimeFormatter::format(DateTimeFormatter::toLocalTime(*value), DateTimeFormatType::dateTime, pattern);
    };
    addRow(u"商店ID"_qs, storeIdText(store));
    addRow(u"商店名稱"_qs, store.name.value_or(QString()));
    // Missing contact data is spelled out as "Not set", unlike on the card, where the line just
    // ends after its label.
    addRow(u"Address"_qs, store.address.value_or(notSet));
    addRow(u"Phone"_qs, store.phone.value_or(notSet));
    addRow(u"Email"_qs, store.email.value_or(notSet));
    addRow(u"Business hours"_qs, store.businessHours.value_or(notSet));
    addRow(u"狀態"_qs, statusText(store.isActive));
    addRow(u"商品數量"_qs, storeCountText(store));
    addRow(u"評分"_qs, ratingText(store.rating));
    addRow(u"創建時間"_qs, when(store.createdAt));
    addRow(u"最後更新"_qs, when(store.updatedAt));
    if (store.description)
        addRow(u"描述"_qs, *store.description);
    rows->addStretch(1);
    scroller->setWidget(content);
    outer->addWidget(scroller, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *close = makeTextButton(u"關閉"_qs, dialog);
    close->setObjectName(u"storeDetailClose"_qs);
    connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    buttons->addWidget(close);
    outer->addLayout(buttons);
    dialog->resize(480, 560);
    m_dialog = dialog;
    // open() shows the dialog over the page and returns at once, with no nested event loop. With
    // WA_DeleteOnClose a stack object would not do here, so the dialog is made with new.
    dialog->open();
}

} // namespace porlu::features::admin

// ---- delivery riders ------------------------------------------------------------------------------------

namespace porlu::features::admin {

using namespace core;

namespace {

constexpr QRgb kRidersBlue = 0xFF2196F3;
constexpr QRgb kRidersGreen = 0xFF4CAF50;
constexpr QRgb kRidersOrange = 0xFFFF9800;
constexpr QRgb kRidersPurple = 0xFF9C27B0;
constexpr QRgb kRidersRed = 0xFFF44336;
constexpr QRgb kRidersGrey = 0xFF9E9E9E;

// These words are the filter's labels and its values at once: the page state stores the chosen
// word, and the two FromStatus methods compare against it. Changing one here changes both sides
// together.
const QString kRiderTakingOrders = u"接單中"_qs;
const QString kRiderResting = u"休息中"_qs;
const QString kRiderDisabled = u"已停用"_qs;

// Column positions and sort names for the rider table. They must stay in step with the labels in
// columns() and the branches of riderFieldValue().
const SortHelper::ColumnFields &riderColumnFields()
{
    static const SortHelper::ColumnFields fields{{0, u"userId"_qs},        {1, u"enabled"_qs},
                                                 {2, u"deliveryAreas"_qs}, {3, u"deliveringOrderId"_qs},
                                                 {4, u"location"_qs},      {5, u"lastUpdated"_qs}};
    return fields;
}

// Joins with a comma and a space, which parseDeliveryAreas() can split again. The edit form relies
// on this when it fills its area field from this text.
QString riderAreasText(const api::Deliveryer &rider)
{
    return rider.deliveryAreas.items().join(u", "_qs);
}

QString riderOrderText(const api::Deliveryer &rider)
{
    // An empty order id is no order.
    if (!rider.deliveringOrderId || rider.deliveringOrderId->isEmpty())
        return u"None"_qs;
    return *rider.deliveringOrderId;
}

// Sort text for one column. Most columns use what the cell shows, so riders without an order are
// grouped under "None".
QString riderFieldValue(const QString &field, const api::Deliveryer &rider)
{
    if (field == u"userId"_qs)
        return QString::number(rider.userId);
    if (field == u"enabled"_qs)
        return DeliveryManagementPage::statusWord(rider.enabled);
    if (field == u"deliveryAreas"_qs)
        return riderAreasText(rider);
    if (field == u"deliveringOrderId"_qs)
        return riderOrderText(rider);
    if (field == u"location"_qs)
        return DeliveryManagementPage::formatLocation(rider);
    // The cell shows minutes, but the sort gets milliseconds, so two updates at 10:15 still have
    // an order. ISO text runs from year to millisecond, so alphabetical order is time order for
    // equal offsets. An invalid time gives empty text.
    if (field == u"lastUpdated"_qs)
        return rider.updatedAt.toQDateTime().toString(Qt::ISODateWithMs);
    return QString();
}

QLabel *riderPlainLabel(const QString &text, QWidget *parent)
{
    auto *label = core::makeTextLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Picks the colour by comparing the word with statusWord(), so callers must pass that exact word.
// Any other text gets grey.
QLabel *riderStatusChip(const QString &word, QWidget *parent)
{
    QLabel *chip = riderPlainLabel(word, parent);
    chip->setObjectName(u"riderStatusChip"_qs);
    const QColor colour(word == DeliveryManagementPage::statusWord(true)    ? kRidersGreen
                        : word == DeliveryManagementPage::statusWord(false) ? kRidersRed
                                                                            : kRidersGrey);
    chip->setStyleSheet(u"QLabel { background: %1; color: white; border-radius: 12px; padding: 4px 8px; "
                        "font-weight: 600; }"_qs.arg(colour.name()));
    // Maximum width keeps the chip from growing past its text when the layout has room to spare.
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return chip;
}

} // namespace

// Starts with the first service area, the "all" entry, so no rider is filtered out before a choice
// is made. As on the store page, the shared state is read back from the base after the move.
DeliveryManagementPage::DeliveryManagementPage(AdminDeliveryServices services, QWidget *parent,
                                               std::shared_ptr<AdminPageState> state)
    : BaseManagementPage<api::Deliveryer>(parent, std::move(state))
    , m_services(services)
    , m_load(this, sharedPageState(), u"獲取數據時發生錯誤: "_qs)
    , m_serviceArea(serviceAreas().first())
{
    setObjectName(u"deliveryManagementPage"_qs);
}

DeliveryManagementPage::~DeliveryManagementPage() = default;

QString DeliveryManagementPage::pageTitle() const
{
    return u"跑腿管理"_qs;
}

QStringList DeliveryManagementPage::statusList() const
{
    return {AdminPageState::allStatuses(), kRiderTakingOrders, kRiderResting, kRiderDisabled};
}

// The first entry stands for "no area filter", and the constructor, onClear() and
// passesClientFilters() all rely on that place. The others are compared as whole words with a
// rider's areas, so their spelling has to match the stored data.
QStringList DeliveryManagementPage::serviceAreas()
{
    return {AdminPageState::allStatuses(), u"台北市"_qs, u"新北市"_qs, u"桃園市"_qs, u"台中市"_qs, u"高雄市"_qs};
}

// Turns the filter word into the search's enabled flag: disabled gives false, the two working
// words give true, and "all" or an unknown word gives no value, so the search isn't narrowed.
std::optional<bool> DeliveryManagementPage::enabledFromStatus(const QString &status)
{
    if (status == kRiderDisabled)
        return false;
    if (status == kRiderTakingOrders || status == kRiderResting)
        return true;
    return std::nullopt;
}

// Only the order-taking word sets this flag; every other word leaves it out of the search.
std::optional<bool> DeliveryManagementPage::isDeliveringFromStatus(const QString &status)
{
    if (status == kRiderTakingOrders)
        return true;
    return std::nullopt;
}

// Splits on commas, full-width commas and line breaks, trims each piece and drops empty ones and
// repeats, keeping the first order. "台北市, 新北市，台北市" gives two areas. Text made only of separators
// gives an empty list, which the form validators refuse. The errand page uses it too.
QStringList DeliveryManagementPage::parseDeliveryAreas(const QString &text)
{
    static const QRegularExpression separators(u"[,，\\n]"_qs);
    QStringList areas;
    for (const QString &piece : text.split(separators)) {
        const QString area = piece.trimmed();
        if (!area.isEmpty() && !areas.contains(area))
            areas.append(area);
    }
    return areas;
}

// Needs both coordinates; one alone counts as no location. Latitude comes first, each with six
// decimals, so 25.033 reads 25.033000.
QString DeliveryManagementPage::formatLocation(const api::Deliveryer &rider)
{
    if (!rider.latitude || !rider.longitude)
        return u"未提供"_qs;
    return QString::number(*rider.latitude, 'f', 6) + u", "_qs + QString::number(*rider.longitude, 'f', 6);
}

QString DeliveryManagementPage::formatRiderDate(const api::WireDateTime &value)
{
    // As sent, without turning it into local time.
    const QDateTime time = value.toQDateTime();
    if (!time.isValid())
        return u"-"_qs;
    return time.toString(u"yyyy-MM-dd HH:mm"_qs);
}

// One source for the chip's text, its colour test, the sort and the form's choices, so these can't
// drift apart.
QString DeliveryManagementPage::statusWord(bool enabled)
{
    return enabled ? u"啟用"_qs : u"停用"_qs;
}

// Carries the status alone. The page number and size go beside it in fetchDeliveryData(), and the
// area and the update range are applied later to the loaded rows.
api::DeliveryerSearchParam DeliveryManagementPage::searchParam() const
{
    api::DeliveryerSearchParam param;
    param.enabled = enabledFromStatus(pageState().selectedStatus());
    param.isDelivering = isDeliveringFromStatus(pageState().selectedStatus());
    return param;
}

// Only stores the area. dataList() reads it each time it runs, so the choice takes effect with the
// next redraw, even one caused by a header click.
void DeliveryManagementPage::setServiceArea(const QString &area)
{
    m_serviceArea = area;
}

// Rebuilds so that the field shows the range. The dates never reach the server; they work through
// passesClientFilters().
void DeliveryManagementPage::setUpdateRange(const QDateTime &start, const QDateTime &end)
{
    m_startTime = start;
    m_endTime = end;
    rebuildSections();
}

// The status lives in the shared page state, not in a member of this page, so onClear() has to
// reset it there.
void DeliveryManagementPage::setWorkingStatus(const QString &status)
{
    pageState().updateSelectedStatus(status);
}

// Area and status options use one word as both value and label, so the callbacks get back exactly
// the text that the filter methods compare with.
QList<QWidget *> DeliveryManagementPage::queryFormBar(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    QList<QueryMenuItem<QString>> areaItems;
    for (const QString &area : serviceAreas())
        areaItems.append({area, area});
    auto *area = QueryFieldBuilder::buildDropdownField(
        QueryDropdownSettings<QString>{.label = l.txte95cd021a0(),
                                       .value = m_serviceArea,
                                       .items = areaItems,
                                       .onChanged = [this](const QString &value) { setServiceArea(value); },
                                       .hintText = l.txt7b28f2f997()});
    area->setObjectName(u"riderQueryArea"_qs);
    auto *range = QueryFieldBuilder::buildDateRangeField(QueryDateRangeSettings{
        .label = u"更新時間"_qs,
        .startDate = m_startTime,
        .endDate = m_endTime,
        .onChanged = [this](const QDateTime &start, const QDateTime &end) { setUpdateRange(start, end); },
        .hintText = u"請選擇日期區間"_qs,
        .dateFormat = u"yyyy-MM-dd HH:mm:ss"_qs});
    range->setObjectName(u"riderQueryRange"_qs);
    QList<std::pair<QString, QString>> statuses;
    for (const QString &word : statusList())
        statuses.append({word, word});
    auto *status = QueryFieldBuilder::buildStatusField(
        QueryStatusSettings<QString>{.label = u"狀態"_qs,
                                     .value = pageState().selectedStatus(),
                                     .options = statuses,
                                     .onChanged = [this](const QString &value) { setWorkingStatus(value); },
                                     .hint = l.txt7079a31285()});
    status->setObjectName(u"riderQueryStatus"_qs);
    auto *bar = new QueryFormBar(
        {area, range, status}, [this] { onSearch(); }, [this] { onClear(); }, {}, false, parent);
    bar->setObjectName(u"riderQueryBar"_qs);
    bar->searchButton()->setObjectName(u"riderQuerySearch"_qs);
    bar->clearButton()->setObjectName(u"riderQueryClear"_qs);
    return {bar};
}

// Loads from page 1 even if only the area or the dates changed, which are applied here to whatever
// page comes back.
void DeliveryManagementPage::onSearch()
{
    pageState().updatePagination(1);
    launchFetch(true, u"DeliveryManagementPage.search"_qs);
}

// Every filter goes back to its starting value, the area to the "all" entry and the status in the
// page state, before the fields are rebuilt from them.
void DeliveryManagementPage::onClear()
{
    m_serviceArea = serviceAreas().first();
    m_startTime.reset();
    m_endTime.reset();
    pageState().updateSelectedStatus(AdminPageState::allStatuses());
    rebuildSections();
    onSearch();
}

QCoro::Task<> DeliveryManagementPage::onRefresh()
{
    co_await fetchDeliveryData(true);
}

// Pass true where the user asked for data, as in a search or a retry, and false for the reload
// after an edit, so the rows stay in view while it runs.
void DeliveryManagementPage::launchFetch(bool showLoading, const QString &context)
{
    m_load.launch(fetchDeliveryData(showLoading), context);
}

// Loads one page of riders and keeps m_loading and m_error in step with what is on screen. A
// failure covers the page with the error view, but m_riders keeps its old rows underneath.
QCoro::Task<> DeliveryManagementPage::fetchDeliveryData(bool showLoading)
{
    const AdminListLoad::Ticket ticket = m_load.begin();
    if (showLoading) {
        m_loading = true;
        // Takes a previous error away as the new attempt starts. In a quiet reload it stays until
        // the answer is in.
        m_error.reset();
        showErrorView();
        refreshView();
    }
    const qint64 page = pageState().currentPage();
    const qint64 size = pageState().pageSize();
    auto reply = co_await m_load.awaitQuietly(m_services.delivery.searchDeliveryers(searchParam(), page, size));
    // Cleared ahead of the failure test so that both ways out of the method leave the loading
    // state.
    m_loading = false;
    if (!reply) {
        m_error = adminFailureText(m_load.failurePrefix(), reply.failure());
        showErrorView();
        refreshView();
        co_return;
    }
    m_riders = reply->has_value() ? (*reply)->content : QList<api::Deliveryer>();
    const qint64 total = reply->has_value() ? (*reply)->totalElements.value_or(0) : 0;
    // Always writes the total, with 0 when the server sent none, unlike the store page, which then
    // keeps the old figure.
    pageState().updatePagination(std::nullopt, std::nullopt, int(total));
    m_error.reset();
    showErrorView();
    // The cards count m_riders, so they are rebuilt after the list is replaced, and only on
    // success, because a failure leaves the rows alone.
    rebuildSections();
    refreshView();
}

// Brings the overlay in line with m_error, so callers set or reset that first and then call this.
// Without an error it hides the view; with one it builds the view on first use, fills in the text
// and puts it on top.
void DeliveryManagementPage::showErrorView()
{
    if (!m_error) {
        if (m_errorView)
            m_errorView->hide();
        return;
    }
    if (!m_errorView) {
        m_errorView = new QWidget(this);
        m_errorView->setObjectName(u"riderErrorView"_qs);
        // A child widget normally lets its parent show through; filling the background hides the
        // table behind the message.
        m_errorView->setAutoFillBackground(true);
        auto *column = new QVBoxLayout(m_errorView);
        column->addStretch(1);
        QLabel *text = riderPlainLabel(QString(), m_errorView);
        text->setObjectName(u"riderErrorText"_qs);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        text->setStyleSheet(u"color: %1;"_qs.arg(QColor(kRidersRed).name()));
        column->addWidget(text);
        QPushButton *retry = makeFilledButton(u"重試"_qs, m_errorView);
        retry->setObjectName(u"riderRetryButton"_qs);
        retry->setAccessibleName(u"重新載入跑腿資料"_qs);
        // Goes through launchFetch(true), which clears m_error and hides this view before the
        // request is sent.
        connect(retry, &QPushButton::clicked, this, [this] { launchFetch(true, u"DeliveryManagementPage.retry"_qs); });
        column->addWidget(retry, 0, Qt::AlignHCenter);
        column->addStretch(1);
    }
    // Finds the label by its object name, so the name here and the one given when the label is
    // built must be the same; otherwise findChild() returns null.
    m_errorView->findChild<QLabel *>(u"riderErrorText"_qs)->setText(*m_error);
    // The view lies over the page outside any layout, so its size is set by hand here and again in
    // resizeEvent().
    m_errorView->setGeometry(rect());
    m_errorView->show();
    // Widgets created after the overlay, as when sections are rebuilt, would lie above it, so it
    // is raised each time it is shown.
    m_errorView->raise();
}

// Keeps the overlay as large as the page. Hidden or not, it is resized once it exists.
void DeliveryManagementPage::resizeEvent(QResizeEvent *event)
{
    BaseManagementPage<api::Deliveryer>::resizeEvent(event);
    if (m_errorView)
        m_errorView->setGeometry(rect());
}

bool DeliveryManagementPage::passesClientFilters(const api::Deliveryer &rider) const
{
    // The search cannot carry the area or the update time: both narrow the loaded page.
    if (m_serviceArea != serviceAreas().first() && !rider.deliveryAreas.contains(m_serviceArea))
        return false;
    // Both bounds are inclusive: with an end of 12:00:00 an update at 12:00:00 stays and one at
    // 12:00:01 goes. A rider without a valid update time is dropped as soon as either bound is
    // set, and kept when neither is.
    const QDateTime updated = rider.updatedAt.toQDateTime();
    if (m_startTime && (!updated.isValid() || updated < *m_startTime))
        return false;
    if (m_endTime && (!updated.isValid() || updated > *m_endTime))
        return false;
    return true;
}

// Filters first, then sorts what is left. The pager's total still comes from the server, so a page
// may show fewer rows than its size: of 20 loaded riders with 3 in the chosen area, 3 appear.
QList<api::Deliveryer> DeliveryManagementPage::dataList() const
{
    QList<api::Deliveryer> shown;
    for (const api::Deliveryer &rider : m_riders) {
        if (passesClientFilters(rider))
            shown.append(rider);
    }
    return SortHelper::sortData(riderColumnFields(), shown, &riderFieldValue, pageState());
}

// Counts the loaded page before the area and date filters, so the cards can show more riders than
// the table. The groups overlap: one rider may be active, delivering and have a location, and is
// then counted in each.
QList<QWidget *> DeliveryManagementPage::statisticsCards(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    qint64 active = 0;
    qint64 delivering = 0;
    qint64 online = 0;
    for (const api::Deliveryer &rider : std::as_const(m_riders)) {
        if (rider.enabled)
            ++active;
        if (rider.deliveringOrderId && !rider.deliveringOrderId->isEmpty())
            ++delivering;
        // The last card counts riders for whom both coordinates are known, the same test
        // formatLocation() makes.
        if (rider.latitude && rider.longitude)
            ++online;
    }
    const bool dark = kitIsDark(parent);
    const auto card = [&](const QString &name, const QString &icon, const QString &title, qint64 value, QRgb colour) {
        auto *widget = new AdminStatCard(AdminStatCard::Style::compact, icon, title, QString::number(value),
                                         QColor(colour), dark, parent);
        widget->setObjectName(name);
        return widget;
    };
    return {card(u"riderStatTotal"_qs, u"people"_qs, l.txtf2b719befa(), m_riders.size(), kRidersBlue),
            card(u"riderStatActive"_qs, u"delivery_dining"_qs, l.txt6b250e4450(), active, kRidersGreen),
            card(u"riderStatDelivering"_qs, u"pending_actions"_qs, u"配送中"_qs, delivering, kRidersOrange),
            card(u"riderStatOnline"_qs, u"location_on"_qs, u"在線"_qs, online, kRidersPurple)};
}

// Six sortable columns and one for the buttons, in the cell order of buildDataRowCells(). Sorting
// works as on the store page: the choice goes into the page state and dataList() applies it to the
// loaded rows.
QList<AdminDataTableColumn> DeliveryManagementPage::columns()
{
    const auto &l = l10n::catalogue();
    const QStringList labels{u"用戶ID"_qs,      u"狀態"_qs, l.txt73dbcc38c3(),
                             l.txtb33c15d6b6(), u"位置"_qs, u"最後更新"_qs};
    QList<AdminDataTableColumn> columns;
    for (int at = 0; at < labels.size(); ++at) {
        columns.append(AdminDataTableColumn{.label = labels[at],
                                            .onSort =
                                                [this](int column, bool ascending) {
                                                    SortHelper::updateSort(
                                                        ascending, column, [this] { refreshView(); }, pageState());
                                                },
                                            .sortable = true,
                                            .columnIndex = at,
                                            .sortAscending = pageState().sortAscending(),
                                            .fieldKey = riderColumnFields().value(at)});
    }
    columns.append(AdminDataTableColumn{.label = u"操作"_qs});
    return columns;
}

QList<AdminCell> DeliveryManagementPage::buildDataRowCells(const api::Deliveryer &rider)
{
    const QString word = statusWord(rider.enabled);
    // The status cell copies only the word, since the chip needs nothing else; the action cell
    // copies the whole rider for its buttons.
    return {AdminCell::plain(QString::number(rider.userId)),
            AdminCell::widget([word](QWidget *parent) {
                auto *box = new QWidget(parent);
                auto *row = new QHBoxLayout(box);
                row->setContentsMargins(0, 0, 0, 0);
                row->addWidget(riderStatusChip(word, box));
                // The stretch takes the spare width, so the chip stays at the left of its cell.
                row->addStretch(1);
                return box;
            }),
            AdminCell::plain(riderAreasText(rider)),
            AdminCell::plain(riderOrderText(rider)),
            AdminCell::plain(formatLocation(rider)),
            AdminCell::plain(formatRiderDate(rider.updatedAt)),
            AdminCell::widget([this, rider](QWidget *parent) { return buildActionButtons(rider, parent); })};
}

// One rider as a card, using the same text helpers as the table, so both show the same words for a
// missing order or location.
QWidget *DeliveryManagementPage::buildCard(const api::Deliveryer &rider, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(u"riderCard_"_qs + QString::number(rider.userId));
    card->setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    auto *head = new QHBoxLayout;
    QLabel *name = riderPlainLabel(rider.displayName, card);
    name->setWordWrap(true);
    QFont big = name->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    name->setFont(big);
    head->addWidget(name, 1);
    head->addWidget(riderStatusChip(statusWord(rider.enabled), card));
    column->addLayout(head);
    auto *divider = new QFrame(card);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    QColor muted = kitScheme(card).onSurface;
    muted.setAlphaF(0.6F);
    // The label is set in the faded colour at a fixed 120 px so that the values start at one edge,
    // and the value wraps within the rest.
    const auto line = [&](const QString &label, const QString &value) {
        auto *row = new QHBoxLayout;
        QLabel *key = riderPlainLabel(label, card);
        key->setFixedWidth(120);
        key->setStyleSheet(u"color: %1;"_qs.arg(muted.name(QColor::HexArgb)));
        row->addWidget(key);
        QLabel *text = riderPlainLabel(value, card);
        text->setWordWrap(true);
        row->addWidget(text, 1);
        column->addLayout(row);
    };
    line(u"用戶ID"_qs, QString::number(rider.userId));
    line(u"配送區域"_qs, riderAreasText(rider));
    line(u"Current order"_qs, riderOrderText(rider));
    line(u"位置"_qs, formatLocation(rider));
    line(u"最後更新"_qs, formatRiderDate(rider.updatedAt));
    return card;
}

// Tooltips give the action alone, while the accessible names add the rider's name, since a screen
// reader would otherwise read the same words in every row.
QWidget *DeliveryManagementPage::buildActionButtons(const api::Deliveryer &rider, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    const QString id = QString::number(rider.userId);
    const QColor ink = parent->palette().color(QPalette::WindowText);
    const auto addButton = [&](const QString &name, const QString &icon, const QString &tip, const QString &label,
                               std::function<void()> action) {
        auto *button = new QToolButton(box);
        button->setObjectName(name + id);
        button->setIcon(kitIcon(icon, ink, 20));
        button->setToolTip(core::plainToolTip(tip));
        button->setAccessibleName(label);
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, std::move(action));
        row->addWidget(button);
    };
    addButton(u"riderEdit_"_qs, u"edit"_qs, u"編輯"_qs, u"編輯跑腿 "_qs + rider.displayName,
              [this, rider] { openRiderForm(rider); });
    const QString toggle = rider.enabled ? u"停用"_qs : u"啟用"_qs;
    // The new value is the opposite of the status when the row was built. If it has changed on the
    // server since, the request still carries the value this button announced.
    addButton(u"riderToggle_"_qs, rider.enabled ? u"block"_qs : u"play_circle"_qs, toggle,
              toggle + u"跑腿 "_qs + rider.displayName, [this, rider] { setRiderEnabled(rider, !rider.enabled); });
    addButton(u"riderRevoke_"_qs, u"delete"_qs, u"撤銷"_qs, u"撤銷跑腿 "_qs + rider.displayName,
              [this, rider] { revokeRider(rider); });
    row->addStretch(1);
    return box;
}

// Sends the change without asking first, unlike revokeRider(), which confirms.
void DeliveryManagementPage::setRiderEnabled(const api::Deliveryer &rider, bool enabled)
{
    m_actions.launch(runStatus(rider, enabled), u"DeliveryManagementPage.status"_qs);
}

// The rider is taken by value, as in the store actions, because the row may be gone before the
// answer comes. A failure only shows a toast; the list is reloaded after success alone.
QCoro::Task<> DeliveryManagementPage::runStatus(api::Deliveryer rider, bool enabled)
{
    auto outcome = co_await m_actions.guard(attempt(m_services.delivery.updateDeliveryerStatus(rider.userId, enabled)));
    if (!outcome) {
        AppToast::error(this, adminFailureText(u"更新跑腿狀態失敗: "_qs, outcome.failure()));
        co_return;
    }
    AppToast::success(this, enabled ? u"跑腿已啟用"_qs : u"跑腿已停用"_qs);
    launchFetch(false, u"DeliveryManagementPage.reload"_qs);
}

void DeliveryManagementPage::revokeRider(const api::Deliveryer &rider)
{
    m_actions.launch(runRevoke(rider), u"DeliveryManagementPage.revoke"_qs);
}

// Asks, revokes and reloads. Name and id both stand in the question, and any answer but yes ends
// the coroutine before a request is made.
QCoro::Task<> DeliveryManagementPage::runRevoke(api::Deliveryer rider)
{
    AdminConfirmSettings settings{.context = this,
                                  .title = u"確認撤銷跑腿身份"_qs,
                                  .message = u"確定要撤銷 "_qs + rider.displayName + u"（ID: "_qs
                                             + QString::number(rider.userId) + u"）的跑腿身份嗎？"_qs,
                                  .confirmText = u"確認撤銷"_qs,
                                  .cancelText = u"取消"_qs,
                                  .destructive = true};
    const bool yes = co_await m_actions.guard(showAdminConfirmDialog(std::move(settings)));
    if (!yes)
        co_return;
    auto outcome = co_await m_actions.guard(attempt(m_services.delivery.revokeDeliveryer(rider.userId)));
    if (!outcome) {
        AppToast::error(this, adminFailureText(u"撤銷跑腿身份失敗: "_qs, outcome.failure()));
        co_return;
    }
    AppToast::success(this, u"跑腿身份已撤銷"_qs);
    launchFetch(false, u"DeliveryManagementPage.reload"_qs);
}

void DeliveryManagementPage::openRiderForm(const api::Deliveryer &rider)
{
    m_actions.launch(runForm(rider), u"DeliveryManagementPage.form"_qs);
}

// Edits an existing rider; this page has no create form. The validators use the same trimming and
// parsing as the submit step, so a value that passes can't turn out empty when sent.
QCoro::Task<> DeliveryManagementPage::runForm(api::Deliveryer rider)
{
    QList<FormFieldConfig> fields;
    fields.append(FormFieldConfig{.key = u"displayName"_qs,
                                  .label = u"顯示名稱"_qs,
                                  .validator = [](const QVariant &value) -> std::optional<QString> {
                                      if (value.toString().trimmed().isEmpty())
                                          return u"請輸入顯示名稱"_qs;
                                      return std::nullopt;
                                  },
                                  .isRequired = true});
    fields.append(FormFieldConfig{.key = u"deliveryAreas"_qs,
                                  .label = u"配送區域"_qs,
                                  .validator = [](const QVariant &value) -> std::optional<QString> {
                                      if (parseDeliveryAreas(value.toString()).isEmpty())
                                          return u"請輸入至少一個配送區域"_qs;
                                      return std::nullopt;
                                  },
                                  .hint = u"可用逗號或換行分隔，例如：台北市, 新北市"_qs});
    fields.append(FormFieldConfig{.key = u"enabled"_qs,
                                  .label = u"狀態"_qs,
                                  .type = FieldType::dropdown,
                                  .items = {{true, statusWord(true)}, {false, statusWord(false)}}});
    QVariantMap initial;
    initial.insert(u"displayName"_qs, rider.displayName);
    // The areas are written as one line, which parseDeliveryAreas() takes apart again on submit.
    // Saving without a change therefore sends the same areas, as long as no area name contains a
    // comma.
    initial.insert(u"deliveryAreas"_qs, riderAreasText(rider));
    initial.insert(u"enabled"_qs, rider.enabled);
    // Only the id is needed later, so the lambda copies that and not the whole rider.
    const qint64 id = rider.userId;
    // Unlike the store form this does not wrap the call in attempt(), so the exception itself goes
    // on to the dialog. The toast and the reload come after the await and so run only on success.
    FormSubmit submit = [this, id](FormStateData form) -> QCoro::Task<> {
        api::DeliveryerUpdateParam param;
        param.displayName = form.get(u"displayName"_qs).trimmed();
        for (const QString &area : parseDeliveryAreas(form.get(u"deliveryAreas"_qs)))
            param.deliveryAreas.insert(area);
        param.enabled = form.getDropdown<bool>(u"enabled"_qs).value_or(true);
        // A failure goes to the form, which stays open and tells why.
        // The page may go while the update runs: nothing after it then runs.
        co_await m_actions.guard(m_services.delivery.updateDeliveryer(id, std::move(param)));
        AppToast::success(this, u"跑腿已更新"_qs);
        launchFetch(false, u"DeliveryManagementPage.reload"_qs);
    };
    FormDialogSettings settings{.context = this,
                                .title = u"編輯跑腿"_qs,
                                .fields = fields,
                                .initialValues = initial,
                                .onSubmit = std::move(submit)};
    co_await m_actions.guard(showFormDialog(std::move(settings)));
}

} // namespace porlu::features::admin

// ---- errand service -------------------------------------------------------------------------------------

namespace porlu::features::admin {

using namespace core;

namespace {

constexpr QRgb kErrandGreen = 0xFF4CAF50;
constexpr QRgb kErrandBlue = 0xFF2196F3;
constexpr QRgb kErrandOrange = 0xFFFF9800;
constexpr QRgb kErrandRed = 0xFFF44336;
constexpr QRgb kErrandGrey = 0xFF9E9E9E;
// Milliseconds, so four seconds for each message that goes through snack().
constexpr int kErrandSnackMs = 4000;

// The first four are filter choices and chip texts alike, compared as whole words. kErrandUnknown
// is no status: it fills in for a value the record lacks.
const QString kErrandStandby = u"待命"_qs;
const QString kErrandDelivering = u"配送中"_qs;
const QString kErrandResting = u"休息中"_qs;
const QString kErrandDisabled = u"已停用"_qs;
const QString kErrandUnknown = u"Unknown"_qs;

// Colours the chip by its word, with grey for any text that is none of the four statuses.
QLabel *errandStatusChip(const QString &word, QWidget *parent)
{
    QLabel *chip = riderPlainLabel(word, parent);
    chip->setObjectName(u"errandStatusChip"_qs);
    const QColor colour(word == kErrandStandby      ? kErrandGreen
                        : word == kErrandDelivering ? kErrandBlue
                        : word == kErrandResting    ? kErrandOrange
                        : word == kErrandDisabled   ? kErrandRed
                                                    : kErrandGrey);
    QColor fill = colour;
    fill.setAlphaF(0.1F);
    // The fill needs HexArgb to keep its 0.1 alpha. With plain name() it would come out solid in
    // the very colour of the text, and the word would vanish.
    chip->setStyleSheet(u"QLabel { background: %1; color: %2; border-radius: 4px; padding: 4px 8px; }"_qs.arg(
        fill.name(QColor::HexArgb), colour.name()));
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return chip;
}

// Turns an invalid creation time into no value, so that formatDate() is told the date is absent
// and is not handed a broken one.
std::optional<api::WireDateTime> errandCreated(const api::Deliveryer &rider)
{
    if (!rider.createdAt.toQDateTime().isValid())
        return std::nullopt;
    return rider.createdAt;
}

} // namespace

DeliveryServiceManagementPage::DeliveryServiceManagementPage(AdminDeliveryServices services, QWidget *parent,
                                                             std::shared_ptr<AdminPageState> state)
    : BaseManagementPage<api::Deliveryer>(parent, std::move(state))
    , m_services(services)
    , m_load(this, sharedPageState(), u"加載配送員數據失敗: "_qs)
{
    setObjectName(u"deliveryServiceManagementPage"_qs);
}

DeliveryServiceManagementPage::~DeliveryServiceManagementPage() = default;

QString DeliveryServiceManagementPage::pageTitle() const
{
    return u"跑腿服務管理"_qs;
}

QStringList DeliveryServiceManagementPage::statusList() const
{
    return {AdminPageState::allStatuses(), kErrandStandby, kErrandDelivering, kErrandResting, kErrandDisabled};
}

// The order of the tests sets the priority: a disabled rider who still has an order reads as
// disabled, not delivering. An empty order id counts as none.
QString DeliveryServiceManagementPage::riderStatus(const api::Deliveryer &rider)
{
    if (!rider.enabled)
        return kErrandDisabled;
    if (rider.deliveringOrderId && !rider.deliveringOrderId->isEmpty())
        return kErrandDelivering;
    return kErrandStandby;
}

// "All" leaves the flag out, the disabled word gives false, and every other text gives true,
// including one that is not in statusList().
std::optional<bool> DeliveryServiceManagementPage::enabledFromStatus(const QString &status)
{
    if (status == AdminPageState::allStatuses())
        return std::nullopt;
    return status != kErrandDisabled;
}

// True for delivering, false for standby and resting, and no value for "all" and for disabled,
// where enabledFromStatus() alone decides the search.
std::optional<bool> DeliveryServiceManagementPage::isDeliveringFromStatus(const QString &status)
{
    if (status == AdminPageState::allStatuses() || status == kErrandDisabled)
        return std::nullopt;
    return status == kErrandDelivering;
}

QString DeliveryServiceManagementPage::locationText(const api::Deliveryer &rider)
{
    if (!rider.latitude || !rider.longitude)
        return kErrandUnknown;
    return QString::number(*rider.latitude, 'f', 6) + u", "_qs + QString::number(*rider.longitude, 'f', 6);
}

// Unlike the riders page, which shows an empty text, a rider without areas reads as unknown here.
QString DeliveryServiceManagementPage::areasText(const api::Deliveryer &rider)
{
    const QString areas = riderAreasText(rider);
    return areas.isEmpty() ? kErrandUnknown : areas;
}

// The date range goes to the server on this page and is labelled as the creation time, whereas the
// riders page compares its range with the update time of loaded rows. Dates that were not chosen
// are left out.
api::DeliveryerSearchParam DeliveryServiceManagementPage::searchParam() const
{
    api::DeliveryerSearchParam param;
    param.enabled = enabledFromStatus(pageState().selectedStatus());
    param.isDelivering = isDeliveringFromStatus(pageState().selectedStatus());
    if (m_startDate)
        param.startDate = api::WireDateTime::fromQDateTime(*m_startDate);
    if (m_endDate)
        param.endDate = api::WireDateTime::fromQDateTime(*m_endDate);
    return param;
}

void DeliveryServiceManagementPage::setDateRange(const QDateTime &start, const QDateTime &end)
{
    m_startDate = start;
    m_endDate = end;
    rebuildSections();
}

QList<QWidget *> DeliveryServiceManagementPage::queryFormBar(QWidget *parent)
{
    auto *range = QueryFieldBuilder::buildDateRangeField(QueryDateRangeSettings{
        .label = u"創建時間"_qs,
        .startDate = m_startDate,
        .endDate = m_endDate,
        .onChanged = [this](const QDateTime &start, const QDateTime &end) { setDateRange(start, end); },
        .hintText = u"請選擇日期區間"_qs,
        .dateFormat = u"yyyy-MM-dd HH:mm:ss"_qs});
    range->setObjectName(u"errandQueryRange"_qs);
    QList<std::pair<QString, QString>> statuses;
    for (const QString &word : statusList())
        statuses.append({word, word});
    auto *status = QueryFieldBuilder::buildStatusField(
        QueryStatusSettings<QString>{.label = u"狀態"_qs,
                                     .value = pageState().selectedStatus(),
                                     .options = statuses,
                                     .onChanged =
                                         [this](const QString &value) {
                                             // An empty value is ignored, so the page state keeps
                                             // its last status. Stored, it would match no known
                                             // word and enabledFromStatus() would search for
                                             // enabled riders.
                                             if (!value.isEmpty())
                                                 pageState().updateSelectedStatus(value);
                                         },
                                     .hint = l10n::catalogue().txt7079a31285()});
    status->setObjectName(u"errandQueryStatus"_qs);
    auto *bar = new QueryFormBar(
        {range, status}, [this] { onSearch(); }, [this] { onClear(); }, {}, false, parent);
    bar->setObjectName(u"errandQueryBar"_qs);
    bar->searchButton()->setObjectName(u"errandQuerySearch"_qs);
    bar->clearButton()->setObjectName(u"errandQueryClear"_qs);
    return {bar};
}

// The page is reset before reload(), because loadData() reads the page number as it starts.
void DeliveryServiceManagementPage::onSearch()
{
    pageState().updatePagination(1);
    reload();
}

void DeliveryServiceManagementPage::onClear()
{
    m_startDate.reset();
    m_endDate.reset();
    pageState().updateSelectedStatus(AdminPageState::allStatuses());
    rebuildSections();
    onSearch();
}

QCoro::Task<> DeliveryServiceManagementPage::onRefresh()
{
    co_await loadData();
}

// The one place that starts a list load on this page; search, clear and the finished actions all
// come through it. onRefresh() awaits loadData() itself so that its caller can tell when the load
// is over.
void DeliveryServiceManagementPage::reload()
{
    m_load.launch(loadData(), u"DeliveryServiceManagementPage.load"_qs);
}

void DeliveryServiceManagementPage::snack(const QString &message, ToastKind kind)
{
    AppToast::show(this, message, kind, kErrandSnackMs);
}

// Like the riders' fetch, but a failure is told in a toast and the old rows stay in view. The
// sections are not rebuilt after a load, since the cards here show nothing taken from the rows.
QCoro::Task<> DeliveryServiceManagementPage::loadData()
{
    const AdminListLoad::Ticket ticket = m_load.begin();
    m_loading = true;
    // Redraws with m_loading set. Both ways out below clear the flag and redraw again, or the page
    // would stay in its loading look.
    refreshView();
    const qint64 page = pageState().currentPage();
    const qint64 size = pageState().pageSize();
    auto reply = co_await m_load.awaitQuietly(m_services.delivery.searchDeliveryers(searchParam(), page, size));
    m_loading = false;
    if (!reply) {
        snack(adminFailureText(m_load.failurePrefix(), reply.failure()), ToastKind::error);
        refreshView();
        co_return;
    }
    m_riders = reply->has_value() ? (*reply)->content : QList<api::Deliveryer>();
    const qint64 total = reply->has_value() ? (*reply)->totalElements.value_or(0) : 0;
    // A missing total is written as 0, the same as on the riders page.
    pageState().updatePagination(std::nullopt, std::nullopt, int(total));
    refreshView();
}

QList<QWidget *> DeliveryServiceManagementPage::statisticsCards(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    const bool dark = kitIsDark(parent);
    // Nothing feeds these figures yet: they show no data rather than made-up numbers.
    const auto card = [&](const QString &name, const QString &icon, const QString &title, QRgb colour) {
        auto *widget =
            new AdminStatCard(AdminStatCard::Style::tall, icon, title, u"-"_qs, QColor(colour), dark, parent);
        widget->setObjectName(name);
        return widget;
    };
    return {card(u"errandStatActive"_qs, u"delivery_dining"_qs, l.txt81c53e89b6(), kErrandGreen),
            card(u"errandStatPending"_qs, u"pending_actions"_qs, u"待審核"_qs, kErrandOrange),
            card(u"errandStatRating"_qs, u"star"_qs, u"平均評分"_qs, kErrandBlue)};
}

// Ten data columns and one for the buttons. The cells in buildDataRowCells() are matched by
// position, so a column added here needs a cell at the same place there.
QList<AdminDataTableColumn> DeliveryServiceManagementPage::columns()
{
    const auto &l = l10n::catalogue();
    const QStringList labels{u"ID"_qs,          l.txt5712db101a(), u"狀態"_qs, l.txt51de4b5c9c(), l.txt1fa3e5a70f(),
                             l.txte3edc26fed(), l.txt3149534c45(), u"評分"_qs, u"質押金額"_qs,    u"創建時間"_qs};
    QList<AdminDataTableColumn> columns;
    for (int at = 0; at < labels.size(); ++at) {
        // Sortable without a key: a header click only marks the column, the rows keep the server's order.
        columns.append(AdminDataTableColumn{.label = labels[at],
                                            .onSort =
                                                [this](int column, bool ascending) {
                                                    SortHelper::updateSort(
                                                        ascending, column, [this] { refreshView(); }, pageState());
                                                },
                                            .sortable = true,
                                            .columnIndex = at,
                                            .sortAscending = pageState().sortAscending()});
    }
    columns.append(AdminDataTableColumn{.label = u"操作"_qs});
    return columns;
}

QList<AdminCell> DeliveryServiceManagementPage::buildDataRowCells(const api::Deliveryer &rider)
{
    const QString word = riderStatus(rider);
    QList<AdminCell> cells{AdminCell::plain(QString::number(rider.userId)), AdminCell::plain(rider.displayName),
                           AdminCell::widget([word](QWidget *parent) {
                               auto *box = new QWidget(parent);
                               auto *row = new QHBoxLayout(box);
                               row->setContentsMargins(0, 0, 0, 0);
                               row->addWidget(errandStatusChip(word, box));
                               row->addStretch(1);
                               return box;
                           })};
    // The record carries no prices, counts, rating or deposit.
    for (int at = 3; at <= 8; ++at)
        cells.append(AdminCell::plain(kErrandUnknown));
    cells.append(AdminCell::plain(formatDate(errandCreated(rider))));
    cells.append(AdminCell::widget([this, rider](QWidget *parent) { return buildActionButtons(rider, parent); }));
    return cells;
}

// Leaves out the fields that the table can only show as unknown and gives areas, current order and
// location instead.
QWidget *DeliveryServiceManagementPage::buildCard(const api::Deliveryer &rider, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(u"errandCard_"_qs + QString::number(rider.userId));
    card->setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    auto *head = new QHBoxLayout;
    QLabel *title = riderPlainLabel(u"服務 #"_qs + QString::number(rider.userId), card);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    title->setFont(big);
    head->addWidget(title, 1);
    head->addWidget(errandStatusChip(riderStatus(rider), card));
    column->addLayout(head);
    auto *divider = new QFrame(card);
    divider->setFrameShape(QFrame::HLine);
    column->addSpacing(8);
    column->addWidget(divider);
    const auto line = [&](const QString &label, const QString &value) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 4, 0, 4);
        row->addWidget(riderPlainLabel(label, card));
        QLabel *text = riderPlainLabel(value, card);
        text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        text->setWordWrap(true);
        row->addWidget(text, 1);
        column->addLayout(row);
    };
    line(u"跑腿員ID"_qs, QString::number(rider.userId));
    line(u"顯示名稱"_qs, rider.displayName);
    line(u"配送區域"_qs, areasText(rider));
    line(u"Current order"_qs, riderOrderText(rider));
    line(u"位置"_qs, locationText(rider));
    line(u"創建時間"_qs, formatDate(errandCreated(rider)));
    return card;
}

// The same three actions as on the riders page, but this page's own handlers, so messages and
// reload stay here. Object names start with "errand" to keep them apart from the riders' buttons.
QWidget *DeliveryServiceManagementPage::buildActionButtons(const api::Deliveryer &rider, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    const QString id = QString::number(rider.userId);
    const QColor ink = parent->palette().color(QPalette::WindowText);
    const auto addButton = [&](const QString &name, const QString &icon, const QString &tip,
                               std::function<void()> action) {
        auto *button = new QToolButton(box);
        button->setObjectName(name + id);
        button->setIcon(kitIcon(icon, ink, 18));
        button->setToolTip(core::plainToolTip(tip));
        // Joins the action and the rider's name, so the buttons of different rows can be told
        // apart without seeing them.
        button->setAccessibleName(tip + u" "_qs + rider.displayName);
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, std::move(action));
        row->addWidget(button);
    };
    addButton(u"errandEdit_"_qs, u"edit"_qs, u"編輯"_qs, [this, rider] { openRiderForm(rider); });
    addButton(u"errandToggle_"_qs, rider.enabled ? u"block"_qs : u"play_circle"_qs,
              rider.enabled ? u"停用"_qs : u"啟用"_qs, [this, rider] { setRiderEnabled(rider, !rider.enabled); });
    addButton(u"errandRevoke_"_qs, u"delete"_qs, u"撤銷"_qs, [this, rider] { revokeRider(rider); });
    row->addStretch(1);
    return box;
}

void DeliveryServiceManagementPage::setRiderEnabled(const api::Deliveryer &rider, bool enabled)
{
    m_actions.launch(runStatus(rider, enabled), u"DeliveryServiceManagementPage.status"_qs);
}

// On failure the coroutine ends without a reload, and the row goes on showing the status it had.
QCoro::Task<> DeliveryServiceManagementPage::runStatus(api::Deliveryer rider, bool enabled)
{
    auto outcome = co_await m_actions.guard(attempt(m_services.delivery.updateDeliveryerStatus(rider.userId, enabled)));
    if (!outcome) {
        snack(adminFailureText(u"更新配送員狀態失敗: "_qs, outcome.failure()), ToastKind::error);
        co_return;
    }
    snack(enabled ? u"配送員已啟用"_qs : u"配送員已停用"_qs, ToastKind::success);
    reload();
}

void DeliveryServiceManagementPage::revokeRider(const api::Deliveryer &rider)
{
    m_actions.launch(runRevoke(rider), u"DeliveryServiceManagementPage.revoke"_qs);
}

QCoro::Task<> DeliveryServiceManagementPage::runRevoke(api::Deliveryer rider)
{
    AdminConfirmSettings settings{.context = this,
                                  .title = u"確認撤銷配送員身份"_qs,
                                  .message = u"確定要撤銷 "_qs + rider.displayName + u"（ID: "_qs
                                             + QString::number(rider.userId) + u"）的配送員身份嗎？"_qs,
                                  .confirmText = u"確認撤銷"_qs,
                                  .cancelText = u"取消"_qs,
                                  .destructive = true};
    // The request is made only after a yes. guard() covers the wait for the dialog as well, since
    // the page may close while the question is open.
    const bool yes = co_await m_actions.guard(showAdminConfirmDialog(std::move(settings)));
    if (!yes)
        co_return;
    auto outcome = co_await m_actions.guard(attempt(m_services.delivery.revokeDeliveryer(rider.userId)));
    if (!outcome) {
        snack(adminFailureText(u"撤銷配送員身份失敗: "_qs, outcome.failure()), ToastKind::error);
        co_return;
    }
    snack(u"配送員身份已撤銷"_qs, ToastKind::success);
    reload();
}

void DeliveryServiceManagementPage::openRiderForm(const api::Deliveryer &rider)
{
    m_actions.launch(runForm(rider), u"DeliveryServiceManagementPage.form"_qs);
}

// Has the same fields and rules as the riders' form and calls
// DeliveryManagementPage::parseDeliveryAreas(), so a change to the separators applies to both
// forms.
QCoro::Task<> DeliveryServiceManagementPage::runForm(api::Deliveryer rider)
{
    QList<FormFieldConfig> fields;
    fields.append(FormFieldConfig{.key = u"displayName"_qs,
                                  .label = u"顯示名稱"_qs,
                                  .validator = [](const QVariant &value) -> std::optional<QString> {
                                      if (value.toString().trimmed().isEmpty())
                                          return u"請輸入顯示名稱"_qs;
                                      return std::nullopt;
                                  },
                                  .isRequired = true});
    fields.append(FormFieldConfig{.key = u"deliveryAreas"_qs,
                                  .label = u"配送區域"_qs,
                                  .validator = [](const QVariant &value) -> std::optional<QString> {
                                      if (DeliveryManagementPage::parseDeliveryAreas(value.toString()).isEmpty())
                                          return u"請輸入至少一個配送區域"_qs;
                                      return std::nullopt;
                                  },
                                  .hint = u"可用逗號或換行分隔，例如：台北市, 新北市"_qs});
    fields.append(FormFieldConfig{.key = u"enabled"_qs,
                                  .label = u"狀態"_qs,
                                  .type = FieldType::dropdown,
                                  .items = {{true, u"啟用"_qs}, {false, u"停用"_qs}}});
    QVariantMap initial;
    initial.insert(u"displayName"_qs, rider.displayName);
    initial.insert(u"deliveryAreas"_qs, riderAreasText(rider));
    initial.insert(u"enabled"_qs, rider.enabled);
    const qint64 id = rider.userId;
    // Sends the trimmed name, the parsed areas and the status, which falls back to enabled if the
    // form has no choice. The id comes from the row, so editing the name can't redirect the
    // update.
    FormSubmit submit = [this, id](FormStateData form) -> QCoro::Task<> {
        api::DeliveryerUpdateParam param;
        param.displayName = form.get(u"displayName"_qs).trimmed();
        for (const QString &area : DeliveryManagementPage::parseDeliveryAreas(form.get(u"deliveryAreas"_qs)))
            param.deliveryAreas.insert(area);
        param.enabled = form.getDropdown<bool>(u"enabled"_qs).value_or(true);
        // A failure goes to the form, which stays open and tells why.
        // The page may go while the update runs: nothing after it then runs.
        co_await m_actions.guard(m_services.delivery.updateDeliveryer(id, std::move(param)));
        snack(u"配送員已更新"_qs, ToastKind::success);
        reload();
    };
    FormDialogSettings settings{.context = this,
                                .title = u"編輯配送員"_qs,
                                .fields = fields,
                                .initialValues = initial,
                                .onSubmit = std::move(submit)};
    // Ends when the dialog's task does. By then a successful submit has already started the
    // reload, so nothing is left to do here.
    co_await m_actions.guard(showFormDialog(std::move(settings)));
}

} // namespace porlu::features::admin
