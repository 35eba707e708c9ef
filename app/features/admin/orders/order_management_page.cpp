/*
 * Runs the admin page for orders: filter fields write into optional members, searchParam() turns
 * those into a request, and loadData() replaces the rows with the reply. After a load the cached
 * statistics are dropped and the sections and view are rebuilt; the statistics getters then
 * recompute from the loaded rows when next asked. Sorting works on the rows already held, so it
 * needs no request. Table rows and cards both lead to the same detail dialog by order id.
 */
#include "features/admin/orders/order_management_page.h"

#include "features/admin/framework/admin_number_text.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/framework/sort_helper.h"
#include "features/admin/framework/sortable_columns.h"
#include "features/admin/orders/admin_order_detail_dialog.h"
#include "features/admin/orders/order_display.h"

#include "core/async/attempt.h"
#include "core/order/domain/order_item_summary.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_controls.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/secondary_flow_scaffold.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/purchase_money_formatter.h"

#include "porlu/api/api/admin_orders_api.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace porlu::features::admin {

using namespace core;

namespace {

constexpr QRgb kOrdersOrange = 0xFFFF9800;
constexpr QRgb kOrdersBlue = 0xFF2196F3;
constexpr QRgb kOrdersGreen = 0xFF4CAF50;

// computeStats() stores under these keys and the getters read with them; a key that does not match
// would show up only as a count of 0.
const QString kTodayOrdersKey = u"todayOrders"_qs;
const QString kPendingOrdersKey = u"pendingOrders"_qs;

const SortHelper::ColumnFields &orderColumnFields()
{
    // The numbers are column positions and must follow the order of the labels in columns():
    // position 4 is the amount there and maps to orderAmount here. The actions column has no entry
    // because it has no field to sort by.
    static const SortHelper::ColumnFields fields{{0, u"id"_qs},       {1, u"productId"_qs},   {2, u"buyerId"_qs},
                                                 {3, u"sellerId"_qs}, {4, u"orderAmount"_qs}, {5, u"status"_qs}};
    return fields;
}

QString orderStatusText(api::OrderStatusEnum status)
{
    // A status missing from the table still gets a readable text, so chips and cells are not left
    // blank.
    return adminOrderStatusLabel(status).value_or(l10n::catalogue().unknownStatus());
}

// Supplies the sort values for dataList(). Each value comes back as text, including ids and
// amounts, and an unknown field gives a null string.
QString orderFieldValue(const QString &field, const api::Order &order)
{
    if (field == u"id"_qs)
        return order.id;
    // Despite the field's name, the value is the item summary the cell shows, so sorting by this
    // column follows the visible text.
    if (field == u"productId"_qs)
        return orderItemsSummary(order, l10n::catalogue());
    if (field == u"buyerId"_qs)
        return QString::number(order.buyerId);
    if (field == u"sellerId"_qs)
        return QString::number(order.sellerId);
    // The plain number without its currency, unlike the cell, which shows amount and currency
    // together.
    if (field == u"orderAmount"_qs)
        return DecimalAmount::from(order.orderAmount).toString();
    if (field == u"status"_qs)
        return orderStatusText(order.status);
    return QString();
}

QWidget *orderStatusChip(api::OrderStatusEnum status, QWidget *parent)
{
    const QColor colour = adminOrderStatusColor(status);
    auto *chip = core::makeTextLabel(orderStatusText(status), parent);
    chip->setTextFormat(Qt::PlainText);
    core::setPill(chip, core::PillLook::tinted, core::PillSize::small, colour);
    core::setFontLook(chip, 0, 700);
    chip->setObjectName(u"orderStatusChip"_qs);
    return chip;
}

QLabel *ordersPlainLabel(const QString &text, QWidget *parent)
{
    auto *label = core::makeTextLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// The state pointer is moved into the base class, so m_load takes it back through
// sharedPageState(); the parameter is already empty by then. m_stats copies or refers to m_clock,
// which therefore has to be declared before it in the class, as members are initialised in
// declaration order. Passing an empty clock selects the system time.
OrderManagementPage::OrderManagementPage(AdminOrdersServices services, QWidget *parent,
                                         std::shared_ptr<AdminPageState> state, Clock clock)
    : BaseManagementPage<api::Order>(parent, std::move(state))
    , m_services(services)
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
    , m_load(this, sharedPageState(), u"加載訂單列表失敗: "_qs)
    , m_stats(m_clock)
{
    setObjectName(u"orderManagementPage"_qs);
}

OrderManagementPage::~OrderManagementPage() = default;

QString OrderManagementPage::pageTitle() const
{
    return u"訂單管理"_qs;
}

QStringList OrderManagementPage::statusList() const
{
    // The entry for all statuses comes first, so a status at position n of the table sits at n + 1
    // in this list.
    QStringList list{AdminPageState::allStatuses()};
    for (const AdminOrderStatusEntry &entry : adminOrderStatuses())
        list.append(entry.label);
    return list;
}

// Only stores the text: the rows stay as they are until a filtered load builds its parameter from
// it. The status, buyer and seller setters work the same way.
void OrderManagementPage::setOrderNumber(const std::optional<QString> &text)
{
    m_orderNumber = text;
}

void OrderManagementPage::setDateType(std::optional<api::OrderSearchParamSearchDateTypeEnum> type)
{
    m_dateType = type;
    // Without a type the range field is not shown, but searchParam() would still send any times
    // left here, so they are cleared along with it.
    if (!type) {
        m_startTime.reset();
        m_endTime.reset();
    }
    // The rebuild is needed because queryFormBar() adds or omits the range field, and picks its
    // label, according to the type.
    rebuildQuery();
}

void OrderManagementPage::setTimeRange(const QDateTime &start, const QDateTime &end)
{
    m_startTime = start;
    m_endTime = end;
    rebuildQuery();
}

void OrderManagementPage::setStatus(std::optional<api::OrderStatusEnum> status)
{
    m_status = status;
}

void OrderManagementPage::setBuyerId(const std::optional<QString> &text)
{
    m_buyerId = text;
}

void OrderManagementPage::setSellerId(const std::optional<QString> &text)
{
    m_sellerId = text;
}

void OrderManagementPage::rebuildQuery()
{
    rebuildSections();
}

QList<QWidget *> OrderManagementPage::queryFormBar(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    QList<QWidget *> fields;
    auto *number = QueryFieldBuilder::buildTextField(
        QueryTextFieldSettings{.label = l.orderNumber2(),
                               .value = m_orderNumber,
                               .onChanged = [this](const QString &text) { setOrderNumber(text); },
                               .hint = l.enterOrderNumber(),
                               .keyboardType = KeyboardType::number});
    number->setObjectName(u"orderQueryNumber"_qs);
    fields.append(number);

    using DateType = api::OrderSearchParamSearchDateTypeEnum;
    // The field works with plain integers, so the enum is converted to int for the options and the
    // current value, and back again in onChanged.
    auto *dateType = QueryFieldBuilder::buildStatusField(QueryStatusSettings<int>{
        .label = l.timeType(),
        .value = m_dateType ? std::optional<int>(int(m_dateType->value())) : std::nullopt,
        .options = {{int(DateType::CREATED_TIME), u"創建時間"_qs}, {int(DateType::UPDATED_TIME), u"更新時間"_qs}},
        .onChanged = [this](const int &value) { setDateType(DateType(DateType::Value(value))); },
        .hint = l.selectTimeType()});
    dateType->setObjectName(u"orderQueryDateType"_qs);
    fields.append(dateType);

    if (m_dateType) {
        auto *range = QueryFieldBuilder::buildDateRangeField(QueryDateRangeSettings{
            .label = *m_dateType == DateType::UPDATED_TIME ? u"更新時間"_qs : u"創建時間"_qs,
            .startDate = m_startTime,
            .endDate = m_endTime,
            .onChanged = [this](const QDateTime &start, const QDateTime &end) { setTimeRange(start, end); },
            .hintText = u"請選擇日期區間"_qs,
            .dateFormat = u"yyyy-MM-dd HH:mm:ss"_qs});
        range->setObjectName(u"orderQueryTimeRange"_qs);
        fields.append(range);
    }

    QList<std::pair<int, QString>> statuses;
    for (const AdminOrderStatusEntry &entry : adminOrderStatuses())
        statuses.append({int(entry.status.value()), entry.label});
    auto *status = QueryFieldBuilder::buildStatusField(QueryStatusSettings<int>{
        .label = u"訂單狀態"_qs,
        .value = m_status ? std::optional<int>(int(m_status->value())) : std::nullopt,
        .options = statuses,
        .onChanged = [this](const int &value) { setStatus(api::OrderStatusEnum(api::OrderStatusEnum::Value(value))); },
        .hint = l.selectOrderStatus()});
    status->setObjectName(u"orderQueryStatus"_qs);
    fields.append(status);

    auto *buyer = QueryFieldBuilder::buildTextField(
        QueryTextFieldSettings{.label = u"買家ID"_qs,
                               .value = m_buyerId,
                               .onChanged = [this](const QString &text) { setBuyerId(text); },
                               .hint = l.enterBuyerId(),
                               .keyboardType = KeyboardType::number});
    buyer->setObjectName(u"orderQueryBuyer"_qs);
    fields.append(buyer);
    auto *seller = QueryFieldBuilder::buildTextField(
        QueryTextFieldSettings{.label = u"賣家ID"_qs,
                               .value = m_sellerId,
                               .onChanged = [this](const QString &text) { setSellerId(text); },
                               .hint = l.enterSellerId(),
                               .keyboardType = KeyboardType::number});
    seller->setObjectName(u"orderQuerySeller"_qs);
    fields.append(seller);

    // The bar's callbacks capture this page, so the bar must not be used after the page is gone.
    auto *bar = new QueryFormBar(
        fields, [this] { onSearch(); }, [this] { onClear(); }, {}, false, parent);
    bar->setObjectName(u"orderQueryBar"_qs);
    bar->searchButton()->setObjectName(u"orderQuerySearch"_qs);
    bar->clearButton()->setObjectName(u"orderQueryClear"_qs);
    return {bar};
}

api::OrderSearchParam OrderManagementPage::searchParam() const
{
    api::OrderSearchParam param;
    param.page = pageState().currentPage();
    param.size = pageState().pageSize();
    // An unset time leaves the parameter's own default in place instead of overwriting it.
    if (m_startTime)
        param.startDate = api::WireDateTime::fromQDateTime(*m_startTime);
    if (m_endTime)
        param.endDate = api::WireDateTime::fromQDateTime(*m_endTime);
    if (m_dateType)
        param.searchDateType = *m_dateType;
    param.orderId = m_orderNumber;
    if (m_buyerId)
        param.buyerId = readAdminInteger(*m_buyerId);
    if (m_sellerId)
        param.sellerId = readAdminInteger(*m_sellerId);
    // The filter and the request use two different enum types, so the status crosses over by its
    // wire text. A status whose text the search enum does not know adds no filter.
    if (m_status) {
        if (const auto status = api::OrderSearchParamStatusEnum::fromWireText(m_status->wireText()))
            param.status.append(*status);
    }
    return param;
}

QCoro::Task<> OrderManagementPage::onRefresh()
{
    co_await loadData(true);
}

QCoro::Task<> OrderManagementPage::loadData(bool withFilters)
{
    // The ticket is not read again; it is held so that it lives until the coroutine ends,
    // whichever return is taken.
    const AdminListLoad::Ticket ticket = m_load.begin();
    // Built before the first suspension, so filter edits made while the request is under way do
    // not alter it.
    api::OrderSearchParam param = searchParam();
    // Without filters only the page number and size from searchParam() remain. The dates return to
    // what a fresh parameter holds, whereas the other fields are emptied.
    if (!withFilters) {
        const api::OrderSearchParam all;
        param.startDate = all.startDate;
        param.endDate = all.endDate;
        param.searchDateType.reset();
        param.orderId.reset();
        param.buyerId.reset();
        param.sellerId.reset();
        param.status.clear();
    }
    auto reply = co_await m_load.await(m_services.orders.searchOrders(std::move(param)));
    // The reply has two layers. An empty outer one ends the load here and leaves the rows,
    // statistics and total untouched; an inner one without a value carries on, emptying the rows
    // and setting the total to 0.
    if (!reply)
        co_return;
    m_orders = reply->has_value() ? (*reply)->content : QList<api::Order>();
    // Must follow the new rows and precede the rebuild: the statistics cards read through the
    // getters, which would otherwise return counts of the previous rows while the cache is still
    // fresh.
    m_stats.clear();
    pageState().updatePagination(std::nullopt, std::nullopt,
                                 reply->has_value() ? int((*reply)->totalElements.value_or(0)) : 0);
    rebuildSections();
    refreshView();
}

void OrderManagementPage::onSearch()
{
    // Back to the first page before the parameter is built. From page 5, a filter that leaves two
    // pages of results would otherwise request a page past the end.
    pageState().updatePagination(1);
    m_load.launch(loadData(true), u"OrderManagementPage.search"_qs);
}

void OrderManagementPage::onClear()
{
    m_dateType.reset();
    m_startTime.reset();
    m_endTime.reset();
    m_status.reset();
    m_orderNumber.reset();
    m_buyerId.reset();
    m_sellerId.reset();
    // Recreates the fields from the emptied members, so the form shows no old input while the
    // search is still running.
    rebuildSections();
    onSearch();
}

// Counts over the rows of the last load. Given an order of 10 from today that is pending, one of
// 2.5 from today that is shipped, and a pending one from yesterday, it yields 2 orders today, an
// amount of 12.5 and 2 pending.
void OrderManagementPage::computeStats()
{
    // Read once, so all rows are compared with the same day even if midnight passes during the
    // loop.
    const QDate today = m_clock().date();
    qint64 todayCount = 0;
    qint64 pending = 0;
    DecimalAmount amount;
    for (const api::Order &order : std::as_const(m_orders)) {
        if (order.createdAt.date() == today) {
            ++todayCount;
            amount += DecimalAmount::from(order.orderAmount);
        }
        // Checked outside the date test on purpose of the count: a pending order of any day is
        // included.
        if (order.status == api::OrderStatusEnum::PENDING_SHIPMENT)
            ++pending;
    }
    // Kept beside m_stats, which stores only the counts. The amount has no freshness of its own,
    // so it has to be set in the same pass that stores them.
    m_todayAmount = amount;
    m_stats.store({{kTodayOrdersKey, todayCount}, {kPendingOrdersKey, pending}});
}

qint64 OrderManagementPage::todayOrders()
{
    // Computed on demand: the first getter to find the cache stale fills all three figures, and
    // the others reuse them while it stays fresh.
    if (!m_stats.isFresh())
        computeStats();
    return m_stats.count(kTodayOrdersKey).value_or(0);
}

qint64 OrderManagementPage::pendingOrders()
{
    if (!m_stats.isFresh())
        computeStats();
    return m_stats.count(kPendingOrdersKey).value_or(0);
}

DecimalAmount OrderManagementPage::todayAmount()
{
    if (!m_stats.isFresh())
        computeStats();
    return m_todayAmount;
}

QList<QWidget *> OrderManagementPage::statisticsCards(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    const bool dark = kitIsDark(parent);
    auto *today = new AdminStatCard(AdminStatCard::Style::tall, u"shopping_cart"_qs, l.todaysOrders(),
                                    QString::number(todayOrders()), QColor(kOrdersBlue), dark, parent);
    today->setObjectName(u"orderStatToday"_qs);
    auto *volume =
        new AdminStatCard(AdminStatCard::Style::tall, u"attach_money"_qs, l.todaysVolume(),
                          u"$"_qs + AdminNumberText::fixed(todayAmount(), 2), QColor(kOrdersGreen), dark, parent);
    volume->setObjectName(u"orderStatVolume"_qs);
    auto *pending = new AdminStatCard(AdminStatCard::Style::tall, u"pending_actions"_qs, l.pendingOrders2(),
                                      QString::number(pendingOrders()), QColor(kOrdersOrange), dark, parent);
    pending->setObjectName(u"orderStatPending"_qs);
    return {today, volume, pending};
}

QList<AdminDataTableColumn> OrderManagementPage::columns()
{
    const QStringList labels{u"訂單編號"_qs, u"商品名稱"_qs, u"買家"_qs, u"賣家"_qs, u"金額"_qs, u"狀態"_qs};
    // A change of sort only refreshes the view, which reads dataList() again; no new request is
    // sent.
    return sortableColumnsWithActions(labels, orderColumnFields(), pageState(), [this] { refreshView(); });
}

QList<api::Order> OrderManagementPage::dataList() const
{
    // Returns a sorted list and leaves m_orders in the order the server sent, so a later sort
    // starts from that order again.
    return SortHelper::sortData(orderColumnFields(), m_orders, &orderFieldValue, pageState());
}

QList<AdminCell> OrderManagementPage::buildDataRowCells(const api::Order &order)
{
    QColor colour = adminOrderStatusColor(order.status);
    // Cells must keep the order of the labels in columns(), with the actions last. The widget cell
    // captures the order by value because its builder can run after the reference passed in here
    // is no longer valid.
    return {AdminCell::plain(order.id),
            AdminCell::plain(orderItemsSummary(order, l10n::catalogue())),
            AdminCell::plain(QString::number(order.buyerId)),
            AdminCell::plain(QString::number(order.sellerId)),
            // The one form of a sum, as the order's detail shows it: "3.20 USDT".
            AdminCell::plain(PurchaseMoneyFormatter::ownAmount(order.orderAmount, order.currency)),
            AdminCell::chip(orderStatusText(order.status), colour),
            AdminCell::widget([this, order](QWidget *parent) { return buildActionButtons(order, parent); })};
}

QWidget *OrderManagementPage::buildActionButtons(const api::Order &order, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(u"orderDetails_"_qs + order.id);
    // The parent must not be null, as its palette colours the icon.
    button->setIcon(kitIcon(u"info_outline"_qs, parent->palette().color(QPalette::WindowText), 20));
    button->setToolTip(core::plainToolTip(u"查看詳情"_qs));
    button->setAccessibleName(u"查看詳情"_qs);
    button->setAutoRaise(true);
    // A copy of the id, because the click comes long after the order reference has ended. Using
    // the page as the connection's context also drops the handler when the page is destroyed.
    const QString id = order.id;
    connect(button, &QToolButton::clicked, this, [this, id] { showDetails(id); });
    return button;
}

QWidget *OrderManagementPage::buildCard(const api::Order &order, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(u"orderCard_"_qs + order.id);
    styleAdminRecordCard(card);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);

    auto *head = new QHBoxLayout;
    auto *title = ordersPlainLabel(u"訂單 #"_qs + order.id, card);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    head->addWidget(title, 1);
    head->addWidget(orderStatusChip(order.status, card));
    column->addLayout(head);

    auto *summary = ordersPlainLabel(orderItemsSummary(order, l10n::catalogue()), card);
    summary->setWordWrap(true);
    // Caps the wrapped summary at about two lines: with a line spacing of 16 the limit is 34
    // pixels, and longer text is cut off.
    summary->setMaximumHeight(summary->fontMetrics().lineSpacing() * 2 + 2);
    column->addWidget(summary);

    auto *money = new QHBoxLayout;
    money->addWidget(new IconLabel(u"payments"_qs, 16, kitScheme(card).primary, card));
    auto *amount = ordersPlainLabel(PurchaseMoneyFormatter::ownAmount(order.orderAmount, order.currency), card);
    core::setTextColour(amount, kitScheme(card).primary);
    money->addWidget(amount);
    money->addWidget(ordersPlainLabel(u"× "_qs + QString::number(orderItemSummaryTotalQuantity(order)) + u"  運費 "_qs
                                          + PurchaseMoneyFormatter::ownAmount(order.shippingFee, order.currency),
                                      card));
    money->addStretch(1);
    column->addLayout(money);

    auto *time = new QHBoxLayout;
    time->addWidget(new IconLabel(u"access_time"_qs, 16, palette().color(QPalette::PlaceholderText), card));
    time->addWidget(ordersPlainLabel(formatDate(order.createdAt), card));
    time->addStretch(1);
    column->addLayout(time);

    const bool hasRemark = order.remark.has_value();
    // The expandable part is added only when it would have at least one line, so a plain order's
    // card has no empty section. Each line repeats its own check because any one of the three
    // values may be the only one present.
    if (hasRemark || order.cancelledAt || order.refundedAt) {
        QList<QWidget *> lines;
        if (hasRemark)
            lines.append(ordersPlainLabel(u"備註："_qs + *order.remark, card));
        if (order.cancelledAt)
            lines.append(ordersPlainLabel(u"取消："_qs + formatDate(order.cancelledAt), card));
        if (order.refundedAt)
            lines.append(ordersPlainLabel(u"退款："_qs + formatDate(order.refundedAt), card));
        auto *more = new SemanticExpansionTile(u"更多資訊"_qs, ordersPlainLabel(u"更多資訊"_qs, card), lines, false,
                                               false, card);
        more->setObjectName(u"orderCardMore"_qs);
        column->addWidget(more);
    }

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    QPushButton *details = makeTextButton(u"查看詳情"_qs, card, u"info_outline"_qs);
    details->setObjectName(u"orderCardDetails_"_qs + order.id);
    const QString id = order.id;
    connect(details, &QPushButton::clicked, this, [this, id] { showDetails(id); });
    actions->addWidget(details);
    column->addLayout(actions);
    return card;
}

void OrderManagementPage::showDetails(const QString &orderId)
{
    // open() returns at once, so the dialog has to live on the heap beyond this call. Closing it
    // deletes it, and the page as parent deletes it if it is still open when the page goes.
    // m_dialog refers to the latest one opened.
    auto *dialog = new AdminOrderDetailDialog(m_services.orders, orderId, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = dialog;
    dialog->open();
}

} // namespace porlu::features::admin

#include "moc_order_management_page.cpp"
