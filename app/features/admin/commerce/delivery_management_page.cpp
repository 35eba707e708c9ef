/*
 * Shows the riders as a sortable table or as cards, with a query form, four statistics and
 * per-rider actions. Data and requests belong to m_state: the page writes the form values into it,
 * asks it to search or act, and redraws when it signals. The selected status and the sort order
 * live in the page state shared between the base class and m_state. Column numbers tie
 * riderColumnFields(), columns() and buildDataRowCells() together, so a column has to be added,
 * removed or moved in all three.
 */
#include "features/admin/commerce/delivery_management_page.h"

#include "features/admin/commerce/rider_administration.h"
#include "features/admin/framework/sortable_columns.h"

#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/framework/sort_helper.h"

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
#include <QResizeEvent>
#include <QToolButton>

namespace porlu::features::admin {

using namespace core;

namespace {

// Maps a column's position to the field name that riderFieldValue() understands. Positions 0 to 5
// follow the label order in columns(); the action column has no entry, as it has no value to sort
// by.
const SortHelper::ColumnFields &riderColumnFields()
{
    static const SortHelper::ColumnFields fields{{0, u"userId"_qs},        {1, u"enabled"_qs},
                                                 {2, u"deliveryAreas"_qs}, {3, u"deliveringOrderId"_qs},
                                                 {4, u"location"_qs},      {5, u"lastUpdated"_qs}};
    return fields;
}

// Gives the sort key of one field. Most keys come from the same helpers as the table cells, so the
// order agrees with the text on screen. A field name not listed here yields an empty string.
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
    // The key keeps milliseconds, so two updates within the same second still get different
    // values.
    if (field == u"lastUpdated"_qs)
        return rider.updatedAt.toQDateTime().toString(Qt::ISODateWithMs);
    return QString();
}

// Picks the colour by comparing the word with statusWord(), so the two cannot drift apart when the
// wording changes. A word that is neither the enabled nor the disabled one turns grey.
QLabel *riderStatusChip(const QString &word, QWidget *parent)
{
    QLabel *chip = riderPlainLabel(word, parent);
    chip->setObjectName(u"riderStatusChip"_qs);
    const QColor colour(word == DeliveryManagementPage::statusWord(true)    ? kRiderGreen
                        : word == DeliveryManagementPage::statusWord(false) ? kRiderRed
                                                                            : kRiderGrey);
    chip->setStyleSheet(u"QLabel { background: %1; color: white; border-radius: 12px; padding: 4px 8px; "
                        "font-weight: 600; }"_qs.arg(colour.name()));
    // Maximum stops a layout from stretching the coloured background beyond the chip's own text
    // and padding.
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return chip;
}

} // namespace

// The base class is built first and takes over the moved state pointer, so m_state must fetch it
// through sharedPageState(); the parameter is empty by then.
DeliveryManagementPage::DeliveryManagementPage(AdminDeliveryServices services, QWidget *parent,
                                               std::shared_ptr<AdminPageState> state)
    : BaseManagementPage<api::Deliveryer>(parent, std::move(state))
    , m_state(services.delivery, sharedPageState(), this)
{
    setObjectName(u"deliveryManagementPage"_qs);
    // Each of the three load signals calls showErrorView(), which shows or hides the overlay
    // according to the current error, so no handler needs to know which applies.
    connect(&m_state, &DeliveryManagementState::loadStarted, this, [this] {
        showErrorView();
        refreshView();
    });
    connect(&m_state, &DeliveryManagementState::loadFailed, this, [this] {
        showErrorView();
        refreshView();
    });
    // New rows also change the statistics, and the cards take their numbers when they are built,
    // so the sections are rebuilt before the view is refreshed.
    connect(&m_state, &DeliveryManagementState::rowsLoaded, this, [this] {
        showErrorView();
        rebuildSections();
        refreshView();
    });
    connect(&m_state, &DeliveryManagementState::notified, this, [this](const QString &message, ToastKind kind) {
        // Every kind other than error is shown as a success toast.
        if (kind == ToastKind::error)
            AppToast::error(this, message);
        else
            AppToast::success(this, message);
    });
}

DeliveryManagementPage::~DeliveryManagementPage() = default;

QString DeliveryManagementPage::pageTitle() const
{
    return u"跑腿管理"_qs;
}

QStringList DeliveryManagementPage::statusList() const
{
    return DeliveryManagementState::statusList();
}

// Only records the criterion in the form; no load is started here.
void DeliveryManagementPage::setServiceArea(const QString &area)
{
    m_state.form().serviceArea = area;
}

// The range field is given its dates when it is built, so the sections are rebuilt to make the new
// range visible.
void DeliveryManagementPage::setUpdateRange(const QDateTime &start, const QDateTime &end)
{
    m_state.form().startTime = start;
    m_state.form().endTime = end;
    rebuildSections();
}

// Unlike the area and the dates, the status is kept in the shared page state, and queryFormBar()
// reads it back from there.
void DeliveryManagementPage::setWorkingStatus(const QString &status)
{
    pageState().updateSelectedStatus(status);
}

// Builds the fields from the values currently held in the form and the page state, so entered
// criteria survive a rebuild. Edits go back through the setters, while the search and clear
// buttons call onSearch() and onClear().
QList<QWidget *> DeliveryManagementPage::queryFormBar(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    QList<QueryMenuItem<QString>> areaItems;
    // Value and label are the same text, so the chosen area is stored in the form exactly as
    // displayed.
    for (const QString &area : serviceAreas())
        areaItems.append({area, area});
    auto *area = QueryFieldBuilder::buildDropdownField(
        QueryDropdownSettings<QString>{.label = l.txte95cd021a0(),
                                       .value = m_state.form().serviceArea,
                                       .items = areaItems,
                                       .onChanged = [this](const QString &value) { setServiceArea(value); },
                                       .hintText = l.txt7b28f2f997()});
    area->setObjectName(u"riderQueryArea"_qs);
    auto *range = QueryFieldBuilder::buildDateRangeField(QueryDateRangeSettings{
        .label = u"更新時間"_qs,
        .startDate = m_state.form().startTime,
        .endDate = m_state.form().endTime,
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

void DeliveryManagementPage::onSearch()
{
    m_state.search();
}

// The order matters: the form is emptied first, the rebuild then shows the emptied fields, and the
// search runs last so that it no longer uses the old criteria.
void DeliveryManagementPage::onClear()
{
    m_state.clearForm();
    rebuildSections();
    onSearch();
}

// The task completes only when the load has ended, so whoever awaits it can tell when the refresh
// is over.
QCoro::Task<> DeliveryManagementPage::onRefresh()
{
    co_await m_state.load(true);
}

// Brings the error overlay in line with m_state.loadError(). The overlay is created on the first
// error and reused afterwards; without an error it is hidden, or not created at all.
void DeliveryManagementPage::showErrorView()
{
    const std::optional<QString> &error = m_state.loadError();
    if (!error) {
        if (m_errorView)
            m_errorView->hide();
        return;
    }
    if (!m_errorView) {
        m_errorView = new QWidget(this);
        m_errorView->setObjectName(u"riderErrorView"_qs);
        // The overlay lies on top of the page's other widgets, so it needs a filled background to
        // keep them from showing through.
        m_errorView->setAutoFillBackground(true);
        auto *column = new QVBoxLayout(m_errorView);
        column->addStretch(1);
        QLabel *text = riderPlainLabel(QString(), m_errorView);
        text->setObjectName(u"riderErrorText"_qs);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        core::setTextColour(text, QColor(kRiderRed));
        column->addWidget(text);
        QPushButton *retry = makeFilledButton(u"重試"_qs, m_errorView);
        retry->setObjectName(u"riderRetryButton"_qs);
        retry->setAccessibleName(u"重新載入跑腿資料"_qs);
        connect(retry, &QPushButton::clicked, this,
                [this] { m_state.reload(true, u"DeliveryManagementPage.retry"_qs); });
        column->addWidget(retry, 0, Qt::AlignHCenter);
        column->addStretch(1);
    }
    // The label is looked up by the object name given above, so renaming it in one place only
    // would make this a null dereference.
    m_errorView->findChild<QLabel *>(u"riderErrorText"_qs)->setText(*error);
    // The overlay is in no layout, so its size is set by hand here and again in resizeEvent().
    // raise() then puts it above siblings created after it.
    m_errorView->setGeometry(rect());
    m_errorView->show();
    m_errorView->raise();
}

void DeliveryManagementPage::resizeEvent(QResizeEvent *event)
{
    BaseManagementPage<api::Deliveryer>::resizeEvent(event);
    // Null until the first error has been shown. If the page grows from 800x600 to 1024x700, the
    // overlay follows to 1024x700 at position 0,0.
    if (m_errorView)
        m_errorView->setGeometry(rect());
}

// Sorts the rows on each call using the sort settings in the page state, so a changed sort order
// needs no new load.
QList<api::Deliveryer> DeliveryManagementPage::dataList() const
{
    return SortHelper::sortData(riderColumnFields(), m_state.shownRows(), &riderFieldValue, pageState());
}

QList<QWidget *> DeliveryManagementPage::statisticsCards(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    // Read once, so the four cards show figures from the same moment.
    const RiderStatValues stats = m_state.statValues();
    const bool dark = kitIsDark(parent);
    const auto card = [&](const QString &name, const QString &icon, const QString &title, qint64 value, QRgb colour) {
        auto *widget = new AdminStatCard(AdminStatCard::Style::compact, icon, title, QString::number(value),
                                         QColor(colour), dark, parent);
        widget->setObjectName(name);
        return widget;
    };
    return {card(u"riderStatTotal"_qs, u"people"_qs, l.txtf2b719befa(), stats.total, kRiderBlue),
            card(u"riderStatActive"_qs, u"delivery_dining"_qs, l.txt6b250e4450(), stats.active, kRiderGreen),
            card(u"riderStatDelivering"_qs, u"pending_actions"_qs, u"配送中"_qs, stats.delivering, kRiderOrange),
            card(u"riderStatOnline"_qs, u"location_on"_qs, u"在線"_qs, stats.online, kRiderPurple)};
}

QList<AdminDataTableColumn> DeliveryManagementPage::columns()
{
    const auto &l = l10n::catalogue();
    const QStringList labels{u"用戶ID"_qs,      u"狀態"_qs, l.txt73dbcc38c3(),
                             l.txtb33c15d6b6(), u"位置"_qs, u"最後更新"_qs};
    // The callback passed for a sort change only refreshes the view; nothing is requested again.
    return sortableColumnsWithActions(labels, riderColumnFields(), pageState(), [this] { refreshView(); });
}

// Cells must come in the order of the labels in columns(), followed by the action buttons: six
// data cells and one more. The widget cells are factories that are given their parent when run, so
// they capture word and rider by value rather than refer to the caller's row.
QList<AdminCell> DeliveryManagementPage::buildDataRowCells(const api::Deliveryer &rider)
{
    const QString word = statusWord(rider.enabled);
    return {AdminCell::plain(QString::number(rider.userId)),
            AdminCell::widget([word](QWidget *parent) {
                auto *box = new QWidget(parent);
                auto *row = new QHBoxLayout(box);
                row->setContentsMargins(0, 0, 0, 0);
                row->addWidget(riderStatusChip(word, box));
                // The stretch takes up the spare width, which leaves the chip at its natural size
                // at the start of the cell.
                row->addStretch(1);
                return box;
            }),
            AdminCell::plain(riderAreasText(rider)),
            AdminCell::plain(riderOrderText(rider)),
            AdminCell::plain(formatLocation(rider)),
            AdminCell::plain(formatRiderDate(rider.updatedAt)),
            AdminCell::widget([this, rider](QWidget *parent) { return buildActionButtons(rider, parent); })};
}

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
    // Scales from the label's own size, so a 10 point font becomes 13 points.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    name->setFont(big);
    // The stretch factor gives the name all the free width, which pushes the chip to the far edge
    // and lets a long name wrap.
    head->addWidget(name, 1);
    head->addWidget(riderStatusChip(statusWord(rider.enabled), card));
    column->addLayout(head);
    auto *divider = new QFrame(card);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    QColor muted = kitScheme(card).onSurface;
    muted.setAlphaF(0.6F);
    // Adds one label and value row. The fixed key width of 120 makes the values start at the same
    // position in every row, and long values wrap.
    const auto line = [&](const QString &label, const QString &value) {
        auto *row = new QHBoxLayout;
        QLabel *key = riderPlainLabel(label, card);
        key->setFixedWidth(120);
        core::setTextColour(key, muted);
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

// The toggle names the action, not the present state: an enabled rider called Ann gets 停用, the
// block icon, the accessible name "停用跑腿 Ann" and a call with false. The name is included so that
// the same button can be told apart between rows. The handlers copy the rider, so a click acts on
// the data as it was when the row was built.
QWidget *DeliveryManagementPage::buildActionButtons(const api::Deliveryer &rider, QWidget *parent)
{
    const QString toggle = rider.enabled ? u"停用"_qs : u"啟用"_qs;
    return riderActionRow(
        rider,
        {{u"riderEdit_"_qs, u"edit"_qs, u"編輯"_qs, u"編輯跑腿 "_qs + rider.displayName,
          [this, rider] { openRiderForm(rider); }},
         {u"riderToggle_"_qs, rider.enabled ? u"block"_qs : u"play_circle"_qs, toggle,
          toggle + u"跑腿 "_qs + rider.displayName, [this, rider] { setRiderEnabled(rider, !rider.enabled); }},
         {u"riderRevoke_"_qs, u"delete"_qs, u"撤銷"_qs, u"撤銷跑腿 "_qs + rider.displayName,
          [this, rider] { revokeRider(rider); }}},
        20, parent);
}

// Like the two methods below, this only passes the request on to m_state. The page changes nothing
// itself and waits for the signals connected in the constructor.
void DeliveryManagementPage::setRiderEnabled(const api::Deliveryer &rider, bool enabled)
{
    m_state.setRiderEnabled(rider, enabled);
}

void DeliveryManagementPage::revokeRider(const api::Deliveryer &rider)
{
    m_state.revokeRider(rider);
}

void DeliveryManagementPage::openRiderForm(const api::Deliveryer &rider)
{
    m_state.editRider(rider);
}

} // namespace porlu::features::admin

#include "moc_delivery_management_page.cpp"
