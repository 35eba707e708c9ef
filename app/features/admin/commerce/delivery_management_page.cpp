#include "features/admin/commerce/delivery_management_page.h"

#include "features/admin/commerce/rider_administration.h"
#include "features/admin/commerce/sortable_columns.h"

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

const QString kRiderTakingOrders = u"接單中"_qs;
const QString kRiderResting = u"休息中"_qs;
const QString kRiderDisabled = u"已停用"_qs;

const SortHelper::ColumnFields &riderColumnFields()
{
    static const SortHelper::ColumnFields fields{{0, u"userId"_qs},        {1, u"enabled"_qs},
                                                 {2, u"deliveryAreas"_qs}, {3, u"deliveringOrderId"_qs},
                                                 {4, u"location"_qs},      {5, u"lastUpdated"_qs}};
    return fields;
}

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
    if (field == u"lastUpdated"_qs)
        return rider.updatedAt.toQDateTime().toString(Qt::ISODateWithMs);
    return QString();
}

QLabel *riderStatusChip(const QString &word, QWidget *parent)
{
    QLabel *chip = riderPlainLabel(word, parent);
    chip->setObjectName(u"riderStatusChip"_qs);
    const QColor colour(word == DeliveryManagementPage::statusWord(true)    ? kRiderGreen
                        : word == DeliveryManagementPage::statusWord(false) ? kRiderRed
                                                                            : kRiderGrey);
    chip->setStyleSheet(u"QLabel { background: %1; color: white; border-radius: 12px; padding: 4px 8px; "
                        "font-weight: 600; }"_qs.arg(colour.name()));
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return chip;
}

} // namespace

DeliveryManagementPage::DeliveryManagementPage(AdminDeliveryServices services, QWidget *parent,
                                               std::shared_ptr<AdminPageState> state)
    : BaseManagementPage<api::Deliveryer>(parent, std::move(state))
    , m_services(services)
    , m_load(this, sharedPageState(), u"獲取數據時發生錯誤: "_qs)
    , m_serviceArea(serviceAreas().first())
    , m_riderActions(
          this, m_services.delivery,
          {.taskName = u"DeliveryManagementPage"_qs,
           .statusFailed = u"更新跑腿狀態失敗: "_qs,
           .enabledDone = u"跑腿已啟用"_qs,
           .disabledDone = u"跑腿已停用"_qs,
           .revokeTitle = u"確認撤銷跑腿身份"_qs,
           .revokeQuestion = u"的跑腿身份嗎？"_qs,
           .revokeFailed = u"撤銷跑腿身份失敗: "_qs,
           .revokeDone = u"跑腿身份已撤銷"_qs,
           .formTitle = u"編輯跑腿"_qs,
           .enabledWord = statusWord(true),
           .disabledWord = statusWord(false),
           .updateDone = u"跑腿已更新"_qs},
          [this](const QString &message, ToastKind kind) {
              if (kind == ToastKind::error)
                  AppToast::error(this, message);
              else
                  AppToast::success(this, message);
          },
          [this] { launchFetch(false, u"DeliveryManagementPage.reload"_qs); })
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

QStringList DeliveryManagementPage::serviceAreas()
{
    return {AdminPageState::allStatuses(), u"台北市"_qs, u"新北市"_qs, u"桃園市"_qs, u"台中市"_qs, u"高雄市"_qs};
}

std::optional<bool> DeliveryManagementPage::enabledFromStatus(const QString &status)
{
    if (status == kRiderDisabled)
        return false;
    if (status == kRiderTakingOrders || status == kRiderResting)
        return true;
    return std::nullopt;
}

std::optional<bool> DeliveryManagementPage::isDeliveringFromStatus(const QString &status)
{
    if (status == kRiderTakingOrders)
        return true;
    return std::nullopt;
}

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

QString DeliveryManagementPage::statusWord(bool enabled)
{
    return enabled ? u"啟用"_qs : u"停用"_qs;
}

api::DeliveryerSearchParam DeliveryManagementPage::searchParam() const
{
    api::DeliveryerSearchParam param;
    param.enabled = enabledFromStatus(pageState().selectedStatus());
    param.isDelivering = isDeliveringFromStatus(pageState().selectedStatus());
    return param;
}

void DeliveryManagementPage::setServiceArea(const QString &area)
{
    m_serviceArea = area;
}

void DeliveryManagementPage::setUpdateRange(const QDateTime &start, const QDateTime &end)
{
    m_startTime = start;
    m_endTime = end;
    rebuildSections();
}

void DeliveryManagementPage::setWorkingStatus(const QString &status)
{
    pageState().updateSelectedStatus(status);
}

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

void DeliveryManagementPage::onSearch()
{
    pageState().updatePagination(1);
    launchFetch(true, u"DeliveryManagementPage.search"_qs);
}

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

void DeliveryManagementPage::launchFetch(bool showLoading, const QString &context)
{
    m_load.launch(fetchDeliveryData(showLoading), context);
}

QCoro::Task<> DeliveryManagementPage::fetchDeliveryData(bool showLoading)
{
    const AdminListLoad::Ticket ticket = m_load.begin();
    if (showLoading) {
        m_loading = true;
        m_error.reset();
        showErrorView();
        refreshView();
    }
    const qint64 page = pageState().currentPage();
    const qint64 size = pageState().pageSize();
    auto reply = co_await m_load.awaitQuietly(m_services.delivery.searchDeliveryers(searchParam(), page, size));
    m_loading = false;
    if (!reply) {
        m_error = adminFailureText(m_load.failurePrefix(), reply.failure());
        showErrorView();
        refreshView();
        co_return;
    }
    m_riders = reply->has_value() ? (*reply)->content : QList<api::Deliveryer>();
    const qint64 total = reply->has_value() ? (*reply)->totalElements.value_or(0) : 0;
    pageState().updatePagination(std::nullopt, std::nullopt, int(total));
    m_error.reset();
    showErrorView();
    rebuildSections();
    refreshView();
}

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
        m_errorView->setAutoFillBackground(true);
        auto *column = new QVBoxLayout(m_errorView);
        column->addStretch(1);
        QLabel *text = riderPlainLabel(QString(), m_errorView);
        text->setObjectName(u"riderErrorText"_qs);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        text->setStyleSheet(u"color: %1;"_qs.arg(QColor(kRiderRed).name()));
        column->addWidget(text);
        QPushButton *retry = makeFilledButton(u"重試"_qs, m_errorView);
        retry->setObjectName(u"riderRetryButton"_qs);
        retry->setAccessibleName(u"重新載入跑腿資料"_qs);
        connect(retry, &QPushButton::clicked, this, [this] { launchFetch(true, u"DeliveryManagementPage.retry"_qs); });
        column->addWidget(retry, 0, Qt::AlignHCenter);
        column->addStretch(1);
    }
    m_errorView->findChild<QLabel *>(u"riderErrorText"_qs)->setText(*m_error);
    m_errorView->setGeometry(rect());
    m_errorView->show();
    m_errorView->raise();
}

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
    const QDateTime updated = rider.updatedAt.toQDateTime();
    if (m_startTime && (!updated.isValid() || updated < *m_startTime))
        return false;
    if (m_endTime && (!updated.isValid() || updated > *m_endTime))
        return false;
    return true;
}

QList<api::Deliveryer> DeliveryManagementPage::dataList() const
{
    QList<api::Deliveryer> shown;
    for (const api::Deliveryer &rider : m_riders) {
        if (passesClientFilters(rider))
            shown.append(rider);
    }
    return SortHelper::sortData(riderColumnFields(), shown, &riderFieldValue, pageState());
}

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
    return {card(u"riderStatTotal"_qs, u"people"_qs, l.txtf2b719befa(), m_riders.size(), kRiderBlue),
            card(u"riderStatActive"_qs, u"delivery_dining"_qs, l.txt6b250e4450(), active, kRiderGreen),
            card(u"riderStatDelivering"_qs, u"pending_actions"_qs, u"配送中"_qs, delivering, kRiderOrange),
            card(u"riderStatOnline"_qs, u"location_on"_qs, u"在線"_qs, online, kRiderPurple)};
}

QList<AdminDataTableColumn> DeliveryManagementPage::columns()
{
    const auto &l = l10n::catalogue();
    const QStringList labels{u"用戶ID"_qs,      u"狀態"_qs, l.txt73dbcc38c3(),
                             l.txtb33c15d6b6(), u"位置"_qs, u"最後更新"_qs};
    return sortableColumnsWithActions(labels, riderColumnFields(), pageState(), [this] { refreshView(); });
}

QList<AdminCell> DeliveryManagementPage::buildDataRowCells(const api::Deliveryer &rider)
{
    const QString word = statusWord(rider.enabled);
    return {AdminCell::plain(QString::number(rider.userId)),
            AdminCell::widget([word](QWidget *parent) {
                auto *box = new QWidget(parent);
                auto *row = new QHBoxLayout(box);
                row->setContentsMargins(0, 0, 0, 0);
                row->addWidget(riderStatusChip(word, box));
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

void DeliveryManagementPage::setRiderEnabled(const api::Deliveryer &rider, bool enabled)
{
    m_riderActions.setEnabled(rider, enabled);
}

void DeliveryManagementPage::revokeRider(const api::Deliveryer &rider)
{
    m_riderActions.revoke(rider);
}

void DeliveryManagementPage::openRiderForm(const api::Deliveryer &rider)
{
    m_riderActions.edit(rider);
}

} // namespace porlu::features::admin
