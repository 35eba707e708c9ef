/*
 * Shows riders as errand services in a table or as cards, with a query bar, figure cards and
 * buttons to edit, toggle or revoke a rider. User input goes into the state's form or the shared
 * page state and then to the state object, which answers through signals connected in the
 * constructor; those refresh the view or show a toast. Widgets take their values when they are
 * built, so a change to the form has to be followed by rebuildSections() to become visible.
 */
#include "features/admin/commerce/delivery_service_management_page.h"

#include "features/admin/commerce/rider_administration.h"
#include "features/admin/framework/sortable_columns.h"

#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/framework/admin_stat_card.h"

#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace porlu::features::admin {

using namespace core;

namespace {

constexpr int kErrandSnackMs = 4000;

// The chip picks its colour by comparing the whole word with these constants, so they must match
// the text riderStatus() yields; a word that differs falls through to grey.
const QString kErrandStandby = u"待命"_qs;
const QString kErrandDelivering = u"配送中"_qs;
const QString kErrandResting = u"休息中"_qs;
const QString kErrandDisabled = u"已停用"_qs;
// Fills the table columns that have no data; it is not one of the status words.
const QString kErrandUnknown = u"Unknown"_qs;

QLabel *errandStatusChip(const QString &word, QWidget *parent)
{
    QLabel *chip = riderPlainLabel(word, parent);
    chip->setObjectName(u"errandStatusChip"_qs);
    const QColor colour(word == kErrandStandby      ? kRiderGreen
                        : word == kErrandDelivering ? kRiderBlue
                        : word == kErrandResting    ? kRiderOrange
                        : word == kErrandDisabled   ? kRiderRed
                                                    : kRiderGrey);
    QColor fill = colour;
    fill.setAlphaF(0.1F);
    // The fill is the text colour at one tenth opacity. HexArgb is needed because the plain name()
    // leaves the alpha out, which would paint a solid background in the same colour as the text.
    chip->setStyleSheet(u"QLabel { background: %1; color: %2; border-radius: 4px; padding: 4px 8px; }"_qs.arg(
        fill.name(QColor::HexArgb), colour.name()));
    // Maximum keeps the chip from growing past its text when the layout has room to spare.
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return chip;
}

// Turns an invalid creation time into no value, so the table and the card hand formatDate() either
// a usable date or nothing.
std::optional<api::WireDateTime> errandCreated(const api::Deliveryer &rider)
{
    if (!rider.createdAt.toQDateTime().isValid())
        return std::nullopt;
    return rider.createdAt;
}

} // namespace

// The state argument is moved into the base, so the member takes the page state from
// sharedPageState() rather than from the emptied parameter. Base classes are built before members,
// which makes that call possible here.
DeliveryServiceManagementPage::DeliveryServiceManagementPage(AdminDeliveryServices services, QWidget *parent,
                                                             std::shared_ptr<AdminPageState> state)
    : BaseManagementPage<api::Deliveryer>(parent, std::move(state))
    , m_state(services.delivery, sharedPageState(), this)
{
    setObjectName(u"deliveryServiceManagementPage"_qs);
    connect(&m_state, &DeliveryServiceManagementState::loadStarted, this, [this] { refreshView(); });
    connect(&m_state, &DeliveryServiceManagementState::rowsLoaded, this, [this] { refreshView(); });
    connect(&m_state, &DeliveryServiceManagementState::loadFailed, this, [this] {
        // Dereferences the error text, so the state must have set it before emitting loadFailed
        // and must not clear it in between.
        snack(*m_state.loadError(), ToastKind::error);
        refreshView();
    });
    connect(&m_state, &DeliveryServiceManagementState::notified, this,
            [this](const QString &message, ToastKind kind) { snack(message, kind); });
}

DeliveryServiceManagementPage::~DeliveryServiceManagementPage() = default;

QString DeliveryServiceManagementPage::pageTitle() const
{
    return u"跑腿服務管理"_qs;
}

QStringList DeliveryServiceManagementPage::statusList() const
{
    return DeliveryServiceManagementState::statusList();
}

// Stores both bounds and redraws the sections but starts no search itself; the search button does
// that through onSearch().
void DeliveryServiceManagementPage::setDateRange(const QDateTime &start, const QDateTime &end)
{
    m_state.form().startDate = start;
    m_state.form().endDate = end;
    rebuildSections();
}

// Both fields start from stored values, the range from the form and the status from the page
// state, so a rebuilt bar shows the same choices as before.
QList<QWidget *> DeliveryServiceManagementPage::queryFormBar(QWidget *parent)
{
    auto *range = QueryFieldBuilder::buildDateRangeField(QueryDateRangeSettings{
        .label = u"創建時間"_qs,
        .startDate = m_state.form().startDate,
        .endDate = m_state.form().endDate,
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
                                             // An empty value is ignored, which keeps the previous
                                             // status selected.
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

void DeliveryServiceManagementPage::onSearch()
{
    m_state.search();
}

// The order matters: the filters are cleared first, the bar is rebuilt to show them cleared, and
// the search then runs with the cleared values.
void DeliveryServiceManagementPage::onClear()
{
    m_state.clearForm();
    rebuildSections();
    onSearch();
}

QCoro::Task<> DeliveryServiceManagementPage::onRefresh()
{
    // Awaiting the load keeps the refresh task unfinished until the load has ended.
    co_await m_state.load();
}

void DeliveryServiceManagementPage::snack(const QString &message, ToastKind kind)
{
    AppToast::show(this, message, kind, kErrandSnackMs);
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
    return {card(u"errandStatActive"_qs, u"delivery_dining"_qs, l.txt81c53e89b6(), kRiderGreen),
            card(u"errandStatPending"_qs, u"pending_actions"_qs, u"待審核"_qs, kRiderOrange),
            card(u"errandStatRating"_qs, u"star"_qs, u"平均評分"_qs, kRiderBlue)};
}

QList<AdminDataTableColumn> DeliveryServiceManagementPage::columns()
{
    const auto &l = l10n::catalogue();
    // The order has to match buildDataRowCells(): ten labels here and one column for the actions,
    // against eleven cells there.
    const QStringList labels{u"ID"_qs,          l.txt5712db101a(), u"狀態"_qs, l.txt51de4b5c9c(), l.txt1fa3e5a70f(),
                             l.txte3edc26fed(), l.txt3149534c45(), u"評分"_qs, u"質押金額"_qs,    u"創建時間"_qs};
    // Sortable without a key: a header click only marks the column, the rows keep the server's order.
    QList<AdminDataTableColumn> list = sortableColumnsWithActions(labels, {}, pageState(), [this] { refreshView(); });
    // The six columns the record has no data for give way first, their long headers cut, so the row's buttons
    // stay in view beside the sidebar.
    for (int at = 3; at <= 8; ++at) {
        list[at].width = 110;
        list[at].cutsLongText = true;
    }
    return list;
}

QList<AdminCell> DeliveryServiceManagementPage::buildDataRowCells(const api::Deliveryer &rider)
{
    // Worked out once and captured by value, because the cell's widget function can run after this
    // method has returned.
    const QString word = riderStatus(rider);
    QList<AdminCell> cells{AdminCell::plain(QString::number(rider.userId)), AdminCell::plain(rider.displayName),
                           AdminCell::widget([word](QWidget *parent) {
                               auto *box = new QWidget(parent);
                               auto *row = new QHBoxLayout(box);
                               row->setContentsMargins(0, 0, 0, 0);
                               row->addWidget(errandStatusChip(word, box));
                               // The stretch takes the remaining width, so the chip stays at the
                               // start of the cell.
                               row->addStretch(1);
                               return box;
                           })};
    // The record carries no prices, counts, rating or deposit.
    for (int at = 3; at <= 8; ++at)
        cells.append(AdminCell::plain(kErrandUnknown));
    cells.append(AdminCell::plain(formatDate(errandCreated(rider))));
    // The rider is copied into the function for the same reason as the status word: the argument
    // is a reference that may be gone when the buttons are built.
    cells.append(AdminCell::widget([this, rider](QWidget *parent) { return buildActionButtons(rider, parent); }));
    return cells;
}

// Builds the card from top to bottom: a heading with the status chip, a divider, then label and
// value lines. The widgets are children of the card and are deleted with it. The action buttons
// are not added here.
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
    // Scales the label's own font, so a 10 point font becomes 13 points and the heading follows
    // the base size.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    title->setFont(big);
    // The stretch factor gives the title the spare width and pushes the chip to the far edge.
    head->addWidget(title, 1);
    head->addWidget(errandStatusChip(riderStatus(rider), card));
    column->addLayout(head);
    auto *divider = new QFrame(card);
    divider->setFrameShape(QFrame::HLine);
    column->addSpacing(8);
    column->addWidget(divider);
    // Adds one line to the card: the label keeps its natural width, while the value takes the
    // rest, aligned right and wrapped, so long area lists grow downwards. The lines appear in the
    // order of the calls below.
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

// The toggle names the action and not the current status: an enabled rider gets 停用 with the block
// icon, a disabled one 啟用 with play_circle. The last text of each entry adds the rider's name to
// the action, which tells equal buttons in different rows apart.
QWidget *DeliveryServiceManagementPage::buildActionButtons(const api::Deliveryer &rider, QWidget *parent)
{
    const QString toggle = rider.enabled ? u"停用"_qs : u"啟用"_qs;
    const QString named = u" "_qs + rider.displayName;
    return riderActionRow(
        rider,
        {{u"errandEdit_"_qs, u"edit"_qs, u"編輯"_qs, u"編輯"_qs + named, [this, rider] { openRiderForm(rider); }},
         {u"errandToggle_"_qs, rider.enabled ? u"block"_qs : u"play_circle"_qs, toggle, toggle + named,
          [this, rider] { setRiderEnabled(rider, !rider.enabled); }},
         {u"errandRevoke_"_qs, u"delete"_qs, u"撤銷"_qs, u"撤銷"_qs + named, [this, rider] { revokeRider(rider); }}},
        18, parent);
}

// Like the two methods below, it returns no result; messages from the state come back through the
// notified connection made in the constructor.
void DeliveryServiceManagementPage::setRiderEnabled(const api::Deliveryer &rider, bool enabled)
{
    m_state.setRiderEnabled(rider, enabled);
}

void DeliveryServiceManagementPage::revokeRider(const api::Deliveryer &rider)
{
    m_state.revokeRider(rider);
}

void DeliveryServiceManagementPage::openRiderForm(const api::Deliveryer &rider)
{
    m_state.editRider(rider);
}

} // namespace porlu::features::admin

#include "moc_delivery_service_management_page.cpp"
