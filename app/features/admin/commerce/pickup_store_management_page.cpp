#include "features/admin/commerce/pickup_store_management_page.h"

#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/framework/sort_helper.h"
#include "features/admin/framework/sortable_columns.h"

#include "core/async/attempt.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api/pickup_stores_api.h"
#include "porlu/api/model/page_pickup_store.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>

namespace porlu::features::admin {

using namespace core;

namespace {

constexpr QRgb kPickupBlue = 0xFF2196F3;
constexpr QRgb kPickupGreen = 0xFF4CAF50;
constexpr QRgb kPickupOrange = 0xFFFF9800;
constexpr QRgb kPickupRed = 0xFFF44336;

const QString kPickupCountKey = u"stores"_qs;
const QString kSyncStarted = u"Sync task started"_qs;
const QString kSyncCompleted = u"Sync completed"_qs;

const core::Logger &pickupLog()
{
    return core::LoggerConfig::getLogger(u"PickupStoreManagementPage"_qs);
}

const SortHelper::ColumnFields &pickupColumnFields()
{
    static const SortHelper::ColumnFields fields{{0, u"storeCode"_qs}, {1, u"storeName"_qs}, {2, u"storeType"_qs},
                                                 {3, u"city"_qs},      {4, u"district"_qs},  {5, u"address"_qs},
                                                 {6, u"isActive"_qs}};
    return fields;
}

QString pickupFieldValue(const QString &field, const api::PickupStore &store)
{
    if (field == u"storeCode"_qs)
        return store.storeCode;
    if (field == u"storeName"_qs)
        return store.storeName;
    if (field == u"storeType"_qs)
        return PickupStoreManagementPage::chainLabel(store);
    if (field == u"city"_qs)
        return store.city.value_or(QString());
    if (field == u"district"_qs)
        return store.district.value_or(QString());
    if (field == u"address"_qs) {
        if (!store.storeAddress.isEmpty())
            return store.storeAddress;
        QStringList parts;
        for (const std::optional<QString> &part : {store.city, store.district}) {
            if (part)
                parts.append(*part);
        }
        return parts.join(u' ');
    }
    if (field == u"isActive"_qs)
        return PickupStoreManagementPage::statusLabel(store.isActive);
    return QString();
}

QLabel *pickupPlainLabel(const QString &text, QWidget *parent)
{
    auto *label = core::makeTextLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel *pickupStatusLabel(bool active, QWidget *parent)
{
    QLabel *label = pickupPlainLabel(PickupStoreManagementPage::statusLabel(active), parent);
    label->setObjectName(u"pickupStoreStatus"_qs);
    core::setTextColour(label, QColor(active ? kPickupGreen : kPickupRed));
    core::setFontLook(label, 0, 700);
    return label;
}

// An empty text field is no filter.
std::optional<QString> pickupFilter(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// The head of a dialog: the store icon in the primary colour, then the title.
QHBoxLayout *pickupDialogTitle(const QString &icon, const QString &title, QDialog *dialog)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(new IconLabel(icon, 24, kitScheme(dialog).primary, dialog));
    QLabel *heading = pickupPlainLabel(title, dialog);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading->setFont(bold);
    row->addWidget(heading, 1);
    return row;
}

// A dialog of label rows in a scroller and one "關閉" button.
struct PickupDialogFrame {
    QDialog *dialog;
    QVBoxLayout *rows;
};

PickupDialogFrame makePickupDialog(const QString &name, const QString &icon, const QString &title,
                                   const QString &closeName, QWidget *parent)
{
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(name);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    auto *outer = new QVBoxLayout(dialog);
    outer->addLayout(pickupDialogTitle(icon, title, dialog));
    auto *scroller = new QScrollArea(dialog);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroller);
    // The rows sit on the dialog's own background (the dark theme paints a bare viewport black).
    scroller->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_qs);
    scroller->viewport()->setAutoFillBackground(false);
    content->setObjectName(u"pickupDialogContent"_qs);
    content->setAttribute(Qt::WA_StyledBackground);
    content->setStyleSheet(u"QWidget#pickupDialogContent { background: transparent; }"_qs);
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 8, 0, 8);
    rows->setSpacing(0);
    scroller->setWidget(content);
    outer->addWidget(scroller, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *close = makeTextButton(u"關閉"_qs, dialog);
    close->setObjectName(name + u"Close"_qs);
    close->setAccessibleName(closeName);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    buttons->addWidget(close);
    outer->addLayout(buttons);
    return {dialog, rows};
}

QColor pickupLabelColour(const QWidget *context)
{
    QColor colour = kitScheme(context).onSurface;
    colour.setAlphaF(0.7F);
    return colour;
}

QFrame *pickupDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

PickupStoreManagementPage::PickupStoreManagementPage(AdminPickupStoresServices services, QWidget *parent,
                                                     std::shared_ptr<AdminPageState> state, Clock clock)
    : BaseManagementPage<api::PickupStore>(parent, std::move(state))
    , m_services(services)
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
    , m_load(this, sharedPageState(), u"加载商店列表失败: "_qs)
    , m_stats(m_clock)
{
    setObjectName(u"pickupStoreManagementPage"_qs);
    KitClock &kitClock = m_services.clock ? *m_services.clock : KitClock::system();
    // Owned by the page: a reload still waiting when the page closes goes with it.
    m_reloadTimer = kitClock.createTimer(this);
    connect(m_reloadTimer, &KitTimer::timeout, this,
            [this] { launchLoad(false, u"PickupStoreManagementPage.syncReload"_qs); });
}

PickupStoreManagementPage::~PickupStoreManagementPage() = default;

QString PickupStoreManagementPage::pageTitle() const
{
    return l10n::catalogue().adminPagePickupStores();
}

QStringList PickupStoreManagementPage::chains()
{
    return {kSevenEleven, u"FAMILY_MART"_qs, u"HILIFE"_qs, u"OK_MART"_qs};
}

QString PickupStoreManagementPage::chainLabel(const QString &storeType)
{
    if (storeType == kSevenEleven)
        return u"7-ELEVEN"_qs;
    if (storeType == u"FAMILY_MART"_qs)
        return u"全家便利商店"_qs;
    if (storeType == u"HILIFE"_qs)
        return u"萊爾富"_qs;
    if (storeType == u"OK_MART"_qs)
        return u"OK超商"_qs;
    return storeType;
}

QString PickupStoreManagementPage::chainLabel(const api::PickupStore &store)
{
    return chainLabel(store.storeType.wireText());
}

QString PickupStoreManagementPage::statusLabel(bool active)
{
    return active ? u"啟用"_qs : u"停用"_qs;
}

QString PickupStoreManagementPage::storeDateText(const api::WireDateTime &value)
{
    const QDateTime time = value.toQDateTime();
    return time.isValid() ? time.toString(u"yyyy-MM-dd HH:mm"_qs) : QString();
}

QString PickupStoreManagementPage::syncResultText(const std::optional<api::PickupStoreSyncResponse> &response)
{
    if (!response)
        return kSyncStarted;
    if (response->success == true)
        return response->message.value_or(kSyncStarted);
    QString text = response->message.value_or(u"Sync failed"_qs);
    if (response->errorCode)
        text += u" (錯誤代碼: "_qs + *response->errorCode + u")"_qs;
    return text;
}

// ---- filters and loading ----------------------------------------------------------------------------------

void PickupStoreManagementPage::setStoreType(const std::optional<QString> &type)
{
    const bool hadCity = m_storeType.has_value();
    m_storeType = type && !type->isEmpty() ? type : std::nullopt;
    if (hadCity != m_storeType.has_value())
        rebuildKeepingFocus(QString());
}

void PickupStoreManagementPage::setStoreCode(const QString &text)
{
    m_storeCode = pickupFilter(text);
}

void PickupStoreManagementPage::setKeyword(const QString &text)
{
    m_keyword = pickupFilter(text);
}

void PickupStoreManagementPage::setCity(const QString &text)
{
    const bool hadDistrict = m_city.has_value();
    m_city = pickupFilter(text);
    if (hadDistrict != m_city.has_value())
        rebuildKeepingFocus(u"pickupQueryCity"_qs);
}

void PickupStoreManagementPage::setDistrict(const QString &text)
{
    m_district = pickupFilter(text);
}

void PickupStoreManagementPage::rebuildKeepingFocus(const QString &fieldName)
{
    // After the edit that asked for it has returned: the field being typed in is one of those replaced.
    QTimer::singleShot(0, this, [this, fieldName] {
        rebuildSections();
        if (fieldName.isEmpty())
            return;
        if (auto *field = findChild<TextInputField *>(fieldName)) {
            field->lineEdit()->setFocus();
            field->lineEdit()->end(false);
        }
    });
}

QList<QWidget *> PickupStoreManagementPage::queryFormBar(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    QList<QWidget *> fields;
    const auto textField = [&](const QString &name, const QString &label, const QString &hint,
                               const std::optional<QString> &value, std::function<void(const QString &)> onChanged) {
        auto *field = QueryFieldBuilder::buildTextField(QueryTextFieldSettings{
            .label = label, .value = value.value_or(QString()), .onChanged = std::move(onChanged), .hint = hint});
        field->setObjectName(name);
        fields.append(field);
    };
    textField(u"pickupQueryCode"_qs, l.txte64cd4f142(), l.txt5597f9e5e3(), m_storeCode,
              [this](const QString &text) { setStoreCode(text); });

    QList<QueryMenuItem<QString>> types{{QString(), AdminPageState::allStatuses()}};
    for (const QString &chain : chains())
        types.append({chain, chainLabel(chain)});
    auto *type = QueryFieldBuilder::buildDropdownField(
        QueryDropdownSettings<QString>{.label = l.txtb75c955b07(),
                                       .value = m_storeType.value_or(QString()),
                                       .items = types,
                                       .onChanged = [this](const QString &value) { setStoreType(value); },
                                       .hintText = l.txtec19ed9102()});
    type->setObjectName(u"pickupQueryType"_qs);
    fields.append(type);

    textField(u"pickupQueryKeyword"_qs, l.adminPickupStoreKeywordLabel(), l.adminPickupStoreKeywordHint(), m_keyword,
              [this](const QString &text) { setKeyword(text); });
    // The city is asked for under a chosen chain; one typed before stays in force when the chain goes back to
    // all, and so does the district field it opened.
    if (m_storeType)
        textField(u"pickupQueryCity"_qs, u"縣市"_qs, l.txt454c69687b(), m_city,
                  [this](const QString &text) { setCity(text); });
    if (m_city)
        textField(u"pickupQueryDistrict"_qs, l.txt94d826041b(), l.txtec3a306db9(), m_district,
                  [this](const QString &text) { setDistrict(text); });

    const auto action = [&](const QString &name, const QString &label, const QString &icon, std::function<void()> run) {
        QPushButton *button = makeFilledButton(label, parent, icon);
        button->setObjectName(name);
        button->setAccessibleName(label);
        setButtonPadding(button, QMargins(16, 12, 16, 12));
        connect(button, &QPushButton::clicked, this, std::move(run));
        return button;
    };
    QPushButton *check =
        action(u"pickupCheckSyncButton"_qs, l.txt8126a58d61(), u"sync_problem"_qs, [this] { checkSync(); });
    QPushButton *sync = action(u"pickupSyncButton"_qs, l.txt89b61233b0(), u"sync"_qs, [this] { syncStores(); });

    auto *bar = new QueryFormBar(
        fields, [this] { onSearch(); }, [this] { onClear(); }, {check, sync}, false, parent);
    bar->setObjectName(u"pickupQueryBar"_qs);
    bar->searchButton()->setObjectName(u"pickupQuerySearch"_qs);
    bar->clearButton()->setObjectName(u"pickupQueryClear"_qs);
    return {bar};
}

api::PickupStoreSearchParam PickupStoreManagementPage::searchParam() const
{
    api::PickupStoreSearchParam param;
    if (m_storeType && chains().contains(*m_storeType))
        param.storeType = api::PickupStoreSearchParamStoreTypeEnum::fromWireText(*m_storeType);
    param.storeCode = m_storeCode;
    param.city = m_city;
    param.district = m_district;
    param.keyword = m_keyword;
    param.returnCountOnly = false;
    param.page = pageState().currentPage() - AdminPageState::kFirstPage + kSearchFirstPage;
    param.size = pageState().pageSize();
    return param;
}

void PickupStoreManagementPage::onSearch()
{
    pageState().updatePagination(1);
    launchLoad(true, u"PickupStoreManagementPage.search"_qs);
}

void PickupStoreManagementPage::onClear()
{
    m_storeType.reset();
    m_storeCode.reset();
    m_keyword.reset();
    m_city.reset();
    m_district.reset();
    rebuildSections();
    onSearch();
}

QCoro::Task<> PickupStoreManagementPage::onRefresh()
{
    co_await loadData(true);
}

void PickupStoreManagementPage::launchLoad(bool showLoading, const QString &context)
{
    m_load.launch(loadData(showLoading), context);
}

void PickupStoreManagementPage::followLoading()
{
    dataView()->setLoading(isLoading());
}

bool PickupStoreManagementPage::isReloadPending() const
{
    return m_reloadTimer->isActive();
}

QCoro::Task<> PickupStoreManagementPage::loadData(bool showLoading)
{
    const AdminListLoad::Ticket ticket = m_load.begin();
    if (showLoading) {
        m_listLoading = true;
        followLoading();
    }
    auto reply = co_await m_load.awaitQuietly(m_services.pickupStores.searchStores(searchParam()));
    // The newest load ends whatever indicator an older one it replaced had set.
    m_listLoading = false;
    if (!reply) {
        pickupLog().severe(u"加载取货商店列表失败"_qs, reply.describeForLog());
        m_load.showFailure(reply.failure());
        followLoading();
        co_return;
    }
    m_stores = reply->has_value() ? (*reply)->content : QList<api::PickupStore>();
    m_stats.clear();
    if (reply->has_value() && (*reply)->totalElements)
        pageState().updatePagination(std::nullopt, std::nullopt, int(*(*reply)->totalElements));
    rebuildSections();
    refreshView();
}

// ---- cards, table and details -------------------------------------------------------------------------------

qint64 PickupStoreManagementPage::storeCount()
{
    if (!m_stats.isFresh())
        m_stats.store({{kPickupCountKey, qint64(m_stores.size())}});
    return m_stats.count(kPickupCountKey).value_or(0);
}

QList<QWidget *> PickupStoreManagementPage::statisticsCards(QWidget *parent)
{
    auto *total = new AdminStatCard(AdminStatCard::Style::tall, u"store"_qs, l10n::catalogue().txt71d7f193d9(),
                                    QString::number(storeCount()), QColor(kPickupBlue), kitIsDark(parent), parent);
    total->setObjectName(u"pickupStatTotal"_qs);
    return {total};
}

QList<AdminDataTableColumn> PickupStoreManagementPage::columns()
{
    const QStringList labels{u"門市代號"_qs, u"門市名稱"_qs, u"商店類型"_qs, u"縣市"_qs,
                             u"區域"_qs,     u"地址"_qs,     u"狀態"_qs};
    return sortableColumnsWithActions(labels, pickupColumnFields(), pageState(), [this] { refreshView(); });
}

QList<api::PickupStore> PickupStoreManagementPage::dataList() const
{
    return SortHelper::sortData(pickupColumnFields(), m_stores, &pickupFieldValue, pageState());
}

QList<AdminCell> PickupStoreManagementPage::buildDataRowCells(const api::PickupStore &store)
{
    const bool active = store.isActive;
    return {AdminCell::plain(store.storeCode),
            AdminCell::plain(store.storeName),
            AdminCell::plain(chainLabel(store)),
            AdminCell::plain(store.city.value_or(QString())),
            AdminCell::plain(store.district.value_or(QString())),
            AdminCell::plain(store.storeAddress),
            AdminCell::widget([active](QWidget *parent) { return pickupStatusLabel(active, parent); }),
            AdminCell::widget([this, store](QWidget *parent) { return buildActionButtons(store, parent); })};
}

QWidget *PickupStoreManagementPage::buildActionButtons(const api::PickupStore &store, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto *details = new QToolButton(box);
    details->setObjectName(u"pickupStoreDetails_"_qs + QString::number(store.id));
    details->setIcon(kitIcon(u"info_outline"_qs, parent->palette().color(QPalette::WindowText), 20));
    details->setToolTip(core::plainToolTip(u"查看詳情"_qs));
    details->setAccessibleName(u"查看門市 "_qs + store.storeName + u" 詳情"_qs);
    details->setAutoRaise(true);
    connect(details, &QToolButton::clicked, this, [this, store] { showStoreDetails(store); });
    row->addWidget(details);
    row->addStretch(1);
    return box;
}

QWidget *PickupStoreManagementPage::buildCard(const api::PickupStore &store, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(u"pickupStoreCard_"_qs + QString::number(store.id));
    card->setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(4);
    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new IconLabel(u"store"_qs, 24, kitScheme(card).primary, card), 0, Qt::AlignTop);
    auto *names = new QVBoxLayout;
    QLabel *title = pickupPlainLabel(store.storeName, card);
    applyTextStyle(title, UIText::headingSmall(card));
    title->setWordWrap(true);
    names->addWidget(title);
    names->addWidget(pickupPlainLabel(u"門市代號: "_qs + store.storeCode, card));
    head->addLayout(names, 1);
    column->addLayout(head);
    column->addSpacing(12);
    const auto line = [&](const QString &text) {
        QLabel *label = pickupPlainLabel(text, card);
        label->setWordWrap(true);
        column->addWidget(label);
    };
    const QString city = store.city.value_or(QString());
    const QString district = store.district.value_or(QString());
    line(u"商店類型: "_qs + chainLabel(store));
    line(u"縣市: "_qs + city);
    line(u"區域: "_qs + district);
    line(u"地址: "_qs + city + district);
    column->addSpacing(4);
    column->addWidget(buildActionButtons(store, card));
    return card;
}

void PickupStoreManagementPage::showStoreDetails(const api::PickupStore &store)
{
    const PickupDialogFrame frame = makePickupDialog(u"pickupStoreDetailDialog"_qs, u"store"_qs,
                                                     l10n::catalogue().txt75f2703404(), u"關閉門市詳情"_qs, this);
    const QColor labelColour = pickupLabelColour(frame.dialog);
    const auto addRow = [&](const QString &label, const QString &value) {
        auto *line = new QHBoxLayout;
        line->setContentsMargins(0, 8, 0, 8);
        QLabel *name = pickupPlainLabel(label + u":"_qs, frame.dialog);
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        name->setFixedWidth(100);
        core::setTextColour(name, labelColour);
        line->addWidget(name, 0, Qt::AlignTop);
        QLabel *text = pickupPlainLabel(value, frame.dialog);
        text->setObjectName(u"pickupStoreDetailValue"_qs);
        text->setAccessibleDescription(label);
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        line->addWidget(text, 1);
        frame.rows->addLayout(line);
    };
    addRow(u"門市ID"_qs, QString::number(store.id));
    addRow(u"門市代號"_qs, store.storeCode);
    addRow(u"門市名稱"_qs, store.storeName);
    addRow(u"商店類型"_qs, chainLabel(store));
    addRow(u"完整地址"_qs, store.storeAddress);
    addRow(u"縣市"_qs, store.city.value_or(QString()));
    addRow(u"區域"_qs, store.district.value_or(QString()));
    addRow(u"狀態"_qs, statusLabel(store.isActive));
    addRow(u"創建時間"_qs, storeDateText(store.createdAt));
    addRow(u"更新時間"_qs, storeDateText(store.updatedAt));
    if (store.fullStoreInfo && !store.fullStoreInfo->isEmpty())
        addRow(u"完整資訊"_qs, *store.fullStoreInfo);
    frame.rows->addStretch(1);
    frame.dialog->resize(480, 560);
    m_dialog = frame.dialog;
    frame.dialog->open();
}

// ---- synchronisation ----------------------------------------------------------------------------------------

void PickupStoreManagementPage::syncStores()
{
    m_actions.launch(runSync(), u"PickupStoreManagementPage.sync"_qs);
}

QCoro::Task<> PickupStoreManagementPage::runSync()
{
    if (m_storeType != kSevenEleven) {
        AppToast::error(this, u"目前僅支持同步 7-ELEVEN 門市"_qs);
        co_return;
    }
    ++m_actionsLoading;
    followLoading();
    QString text;
    bool succeeded = false;
    if (!m_city) {
        auto outcome = co_await m_actions.guard(attempt(m_services.pickupStores.syncSevenElevenStores()));
        --m_actionsLoading;
        followLoading();
        if (!outcome) {
            AppToast::error(this, adminFailureText(l10n::catalogue().adminPickupStoreSyncFailed(), outcome.failure()));
            co_return;
        }
        text = syncResultText(*outcome);
        // Refused is refused, whatever words its message holds.
        succeeded = !outcome->has_value() || (*outcome)->success == true;
    } else {
        const QString city = *m_city;
        auto outcome = co_await m_actions.guard(attempt(m_services.pickupStores.syncSevenElevenStoresByCity(city)));
        --m_actionsLoading;
        followLoading();
        if (!outcome) {
            AppToast::error(this, adminFailureText(l10n::catalogue().adminPickupStoreSyncFailed(), outcome.failure()));
            co_return;
        }
        text = outcome->value_or(QString());
        if (text.isEmpty())
            text = kSyncCompleted;
        succeeded = text == kSyncStarted || text == kSyncCompleted || text.contains(u"成功"_qs)
                    || text.contains(u"啟動"_qs) || text.contains(u"完成"_qs);
    }
    if (succeeded)
        AppToast::success(this, text);
    else
        AppToast::error(this, text);
    // A started task needs a moment before the directory shows it.
    if (text.contains(u"啟動"_qs))
        m_reloadTimer->start(kSyncReloadDelayMs);
    else
        launchLoad(true, u"PickupStoreManagementPage.syncReload"_qs);
}

void PickupStoreManagementPage::checkSync()
{
    m_actions.launch(runCheck(), u"PickupStoreManagementPage.check"_qs);
}

QCoro::Task<> PickupStoreManagementPage::runCheck()
{
    if (!m_storeType) {
        AppToast::error(this, u"請先選擇商店類型"_qs);
        co_return;
    }
    ++m_actionsLoading;
    followLoading();
    const QString type = *m_storeType;
    const std::optional<QString> city = m_city;
    auto outcome = co_await m_actions.guard(attempt(m_services.pickupStores.checkSyncStatus(type, city)));
    --m_actionsLoading;
    followLoading();
    if (!outcome) {
        AppToast::error(this, adminFailureText(u"檢查同步狀態失敗: "_qs, outcome.failure()));
        co_return;
    }
    if (outcome->has_value())
        showSyncStatus(**outcome);
}

void PickupStoreManagementPage::showSyncStatus(const api::PickupStoreSyncCheckResponse &check)
{
    const PickupDialogFrame frame = makePickupDialog(u"pickupSyncStatusDialog"_qs, u"sync_problem"_qs,
                                                     l10n::catalogue().txte82939264c(), u"關閉同步狀態"_qs, this);
    const QColor labelColour = pickupLabelColour(frame.dialog);
    const QColor ink = kitScheme(frame.dialog).onSurface;
    const auto addRow = [&](const QString &label, const QString &value, std::optional<QColor> colour) {
        auto *line = new QHBoxLayout;
        line->setContentsMargins(0, 4, 0, 4);
        QLabel *name = pickupPlainLabel(label + u":"_qs, frame.dialog);
        core::setTextColour(name, labelColour);
        line->addWidget(name);
        line->addStretch(1);
        QLabel *text = pickupPlainLabel(value, frame.dialog);
        text->setObjectName(u"pickupSyncValue"_qs);
        text->setAccessibleDescription(label);
        text->setStyleSheet(u"QLabel { color: %1; font-weight: 700; }"_qs.arg(colour.value_or(ink).name()));
        line->addWidget(text);
        frame.rows->addLayout(line);
    };
    const auto counted = [](const std::optional<qint64> &count, QRgb colour) -> std::optional<QColor> {
        if (count.value_or(0) >= 1)
            return QColor(colour);
        return std::nullopt;
    };
    if (check.checkedCity) {
        QLabel *scope = pickupPlainLabel(u"檢查範圍: "_qs + *check.checkedCity, frame.dialog);
        scope->setObjectName(u"pickupSyncScope"_qs);
        QFont bold = scope->font();
        bold.setBold(true);
        bold.setPixelSize(16);
        scope->setFont(bold);
        frame.rows->addWidget(scope);
        frame.rows->addSpacing(8);
    }
    frame.rows->addWidget(pickupDivider(frame.dialog));
    const bool needsSync = check.needsSync == true;
    addRow(u"是否需要同步"_qs, needsSync ? u"是"_qs : u"否"_qs, QColor(needsSync ? kPickupOrange : kPickupGreen));
    addRow(u"數據庫現有門市總數"_qs, QString::number(check.databaseTotalCount.value_or(0)), std::nullopt);
    addRow(u"源網站門市總數"_qs, QString::number(check.sourceTotalCount.value_or(0)), std::nullopt);
    frame.rows->addWidget(pickupDivider(frame.dialog));
    addRow(u"需要新增的門市"_qs, QString::number(check.newStoresCount.value_or(0)),
           counted(check.newStoresCount, kPickupBlue));
    addRow(u"需要更新的門市"_qs, QString::number(check.updatedStoresCount.value_or(0)),
           counted(check.updatedStoresCount, kPickupOrange));
    addRow(u"已關閉的門市"_qs, QString::number(check.closedStoresCount.value_or(0)),
           counted(check.closedStoresCount, kPickupRed));
    if (check.recommendedAction) {
        frame.rows->addWidget(pickupDivider(frame.dialog));
        const bool automatic = *check.recommendedAction == u"AUTO_SYNC"_qs;
        addRow(u"建議操作"_qs, automatic ? u"自動同步"_qs : u"需要人工檢查"_qs,
               QColor(automatic ? kPickupGreen : kPickupOrange));
    }
    frame.rows->addStretch(1);
    frame.dialog->resize(440, 480);
    m_dialog = frame.dialog;
    frame.dialog->open();
}

} // namespace porlu::features::admin

#include "moc_pickup_store_management_page.cpp"
