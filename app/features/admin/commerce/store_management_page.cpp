/*
 * Draws the store administration page and runs its dialogs, while m_state keeps the filters, the
 * loaded rows and the server calls. Filter fields write into m_state.form(); a search or refresh
 * goes through m_state, whose rowsLoaded signal makes the page rebuild its sections and redraw.
 * Cells, cards and buttons are built from a store record and keep a copy of it for their clicks.
 * Status changes, deletions and the store form run as coroutines in m_actions: they ask the
 * administrator first, then call m_state and report by toast, or inside the form when a submission
 * is refused.
 */
#include "features/admin/commerce/store_management_page.h"

#include "features/admin/framework/sortable_columns.h"

#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_form_dialog.h"
#include "features/admin/framework/admin_number_text.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/framework/sort_helper.h"

#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/date_time_formatter.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>

namespace porlu::features::admin {

using namespace core;

namespace {

constexpr QRgb kStoresBlue = 0xFF2196F3;
constexpr QRgb kStoresGreen = 0xFF4CAF50;
constexpr QRgb kStoresOrange = 0xFFFF9800;

const SortHelper::ColumnFields &storeColumnFields()
{
    // The numbers are column positions and must follow the order of the labels in columns() and of
    // the cells in buildDataRowCells(); the names are the ones storeFieldValue answers to. The
    // actions cell, at position 5, has no entry and so no sort field.
    static const SortHelper::ColumnFields fields{
        {0, u"name"_qs}, {1, u"id"_qs}, {2, u"status"_qs}, {3, u"productCount"_qs}, {4, u"rating"_qs}};
    return fields;
}

// A store without an id gives an empty string, so widget names built with it end at their
// underscore.
QString storeIdText(const api::StoreResponseDTO &store)
{
    return store.id ? QString::number(*store.id) : QString();
}

// A missing count shows as 0, unlike a missing id, which stays blank.
QString storeCountText(const api::StoreResponseDTO &store)
{
    return QString::number(store.productCount.value_or(0));
}

// dataList() passes this function to SortHelper, which so gets each value as the text the table
// shows. An unknown field gives an empty string for every store.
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

QLabel *storePlainLabel(const QString &text, QWidget *parent)
{
    auto *label = core::makeTextLabel(text, parent);
    // Without this, QLabel would guess the format, and a store name or description holding HTML
    // would be rendered instead of shown.
    label->setTextFormat(Qt::PlainText);
    return label;
}

bool storeWebAddress(const std::optional<QString> &url)
{
    if (!url)
        return false;
    // A bare file name has no scheme and fails, as do an ftp address and an http address without a
    // host. A scheme typed in capitals passes, because QUrl turns it into lower case.
    const QUrl parsed(url->trimmed());
    return parsed.isValid() && (parsed.scheme() == u"http"_qs || parsed.scheme() == u"https"_qs)
           && !parsed.host().isEmpty();
}

QLabel *storeInitialAvatar(const api::StoreResponseDTO &store, QWidget *parent)
{
    const QString name = store.name.value_or(QString());
    // The name mira shows M; an empty or missing name leaves a blank circle.
    auto *avatar = storePlainLabel(name.isEmpty() ? QString() : name.left(1).toUpper(), parent);
    avatar->setObjectName(u"storeAvatarInitial"_qs);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setFixedSize(40, 40);
    const AppColorScheme &scheme = kitScheme(parent);
    // The radius is half of the fixed size of 40, which turns the square into a circle.
    avatar->setStyleSheet(u"QLabel { background: %1; color: %2; border-radius: 20px; font-weight: 700; }"_qs.arg(
        scheme.primaryContainer.name(), scheme.onPrimaryContainer.name()));
    return avatar;
}

} // namespace

// m_state gets the page state through sharedPageState() and not from the `state` parameter, which
// has already been moved into the base class and is empty by then.
StoreManagementPage::StoreManagementPage(AdminStoresServices services, QWidget *parent,
                                         std::shared_ptr<AdminPageState> state, Clock clock)
    : BaseManagementPage<api::StoreResponseDTO>(parent, std::move(state))
    , m_state(services.stores, sharedPageState(), this, std::move(clock))
{
    setObjectName(u"storeManagementPage"_qs);
    // A failed load has shown its toast; the rows stay.
    connect(&m_state, &StoreManagementState::rowsLoaded, this, [this] {
        rebuildSections();
        refreshView();
    });
}

StoreManagementPage::~StoreManagementPage() = default;

QString StoreManagementPage::pageTitle() const
{
    return l10n::catalogue().adminPageStores();
}

QStringList StoreManagementPage::statusList() const
{
    return {AdminPageState::allStatuses(), statusLabel(true), statusLabel(false)};
}

void StoreManagementPage::setDateRange(const QDateTime &start, const QDateTime &end)
{
    m_state.form().startDate = start;
    m_state.form().endDate = end;
    // The range field was built with the old dates, so the sections are rebuilt to show the new
    // ones. Nothing is loaded here; the dates wait in the form for a search.
    rebuildSections();
}

void StoreManagementPage::setStatus(std::optional<bool> active)
{
    // No rebuild, unlike setDateRange(), and no load: the value waits in the form for the next
    // search.
    m_state.form().active = active;
}

QList<QWidget *> StoreManagementPage::queryFormBar(QWidget *parent)
{
    // The fields start from m_state.form(), not from the widgets they replace, so the filters
    // survive a rebuild of the bar.
    auto *range = QueryFieldBuilder::buildDateRangeField(QueryDateRangeSettings{
        .label = u"創建時間"_qs,
        .startDate = m_state.form().startDate,
        .endDate = m_state.form().endDate,
        .onChanged = [this](const QDateTime &start, const QDateTime &end) { setDateRange(start, end); },
        .hintText = u"請選擇日期區間"_qs,
        .dateFormat = u"yyyy-MM-dd HH:mm:ss"_qs});
    range->setObjectName(u"storeQueryRange"_qs);
    // The callback hands over a bool, so a pick in this field sets the filter to enabled or
    // disabled but cannot unset it; resetting the form is left to onClear().
    auto *status = QueryFieldBuilder::buildStatusField(
        QueryStatusSettings<bool>{.label = u"商店狀態"_qs,
                                  .value = m_state.form().active,
                                  .options = {{true, statusLabel(true)}, {false, statusLabel(false)}},
                                  .onChanged = [this](const bool &value) { setStatus(value); },
                                  .hint = u"請選擇商店狀態"_qs});
    status->setObjectName(u"storeQueryStatus"_qs);

    QPushButton *create = makeFilledButton(u"創建商店"_qs, parent, u"add"_qs);
    create->setObjectName(u"storeCreateButton"_qs);
    setButtonCorner(create, 10);
    setButtonPadding(create, QMargins(16, 12, 16, 12));
    // nullopt asks openStoreForm() for a new store instead of an edit.
    connect(create, &QPushButton::clicked, this, [this] { openStoreForm(std::nullopt); });

    auto *bar = new QueryFormBar(
        {range, status}, [this] { onSearch(); }, [this] { onClear(); }, {create}, false, parent);
    bar->setObjectName(u"storeQueryBar"_qs);
    bar->searchButton()->setObjectName(u"storeQuerySearch"_qs);
    bar->clearButton()->setObjectName(u"storeQueryClear"_qs);
    return {bar};
}

QCoro::Task<> StoreManagementPage::onRefresh()
{
    // Awaited, so a refresh ends when its load does, while onSearch() does not wait for its
    // result.
    co_await m_state.load();
}

void StoreManagementPage::onSearch()
{
    m_state.search();
}

void StoreManagementPage::onClear()
{
    // The order matters: the bar takes its values from the form, so the form is cleared before the
    // rebuild, and the search comes last so that it runs with the cleared filters.
    m_state.clearForm();
    rebuildSections();
    onSearch();
}

QList<QWidget *> StoreManagementPage::statisticsCards(QWidget *parent)
{
    // The counts are turned into text while the cards are built, and nothing here updates a card
    // afterwards, so new counts need new cards.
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

QList<AdminDataTableColumn> StoreManagementPage::columns()
{
    // Five labels for the sortable positions 0 to 4; the actions column comes after them and lines
    // up with the sixth cell of buildDataRowCells(). The callback redraws the rows after a change
    // of the sort order, which dataList() takes from pageState().
    const QStringList labels{u"商店名稱"_qs, u"商店ID"_qs, u"狀態"_qs, u"商品數量"_qs, u"評分"_qs};
    return sortableColumnsWithActions(labels, storeColumnFields(), pageState(), [this] { refreshView(); });
}

QList<api::StoreResponseDTO> StoreManagementPage::dataList() const
{
    // The sort works on the rows m_state already holds, so a new order needs no new load.
    return SortHelper::sortData(storeColumnFields(), m_state.rows(), &storeFieldValue, pageState());
}

QWidget *StoreManagementPage::statusCell(const api::StoreResponseDTO &store, const QString &prefix, QWidget *parent)
{
    auto *cell = new QWidget(parent);
    auto *row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // The prefix is for cards, which have no column header: the table passes an empty one and
    // shows the status alone, while a card puts 狀態： in front.
    row->addWidget(storePlainLabel(prefix + statusText(store.isActive), cell));
    auto *edit = new QToolButton(cell);
    edit->setObjectName(u"storeStatusEdit_"_qs + storeIdText(store));
    edit->setIcon(kitIcon(u"edit"_qs, cell->palette().color(QPalette::WindowText), 18));
    edit->setIconSize(QSize(18, 18));
    edit->setToolTip(core::plainToolTip(u"修改狀態"_qs));
    edit->setAccessibleName(u"修改狀態"_qs);
    edit->setAutoRaise(true);
    // The lambda copies the store, since the record passed in may be replaced by a reload while
    // the button is still on screen.
    connect(edit, &QToolButton::clicked, this, [this, store] { changeStatus(store); });
    row->addWidget(edit);
    row->addStretch(1);
    return cell;
}

QList<AdminCell> StoreManagementPage::buildDataRowCells(const api::StoreResponseDTO &store)
{
    // The cells must keep the order of the columns. The widget cells are factories that are given
    // their parent when they run, so they capture the store by value instead of relying on the
    // reference.
    return {AdminCell::plain(store.name.value_or(QString())),
            AdminCell::plain(storeIdText(store)),
            AdminCell::widget([this, store](QWidget *parent) { return statusCell(store, QString(), parent); }),
            AdminCell::plain(storeCountText(store)),
            AdminCell::plain(ratingText(store.rating)),
            AdminCell::widget([this, store](QWidget *parent) { return buildActionButtons(store, parent); })};
}

QWidget *StoreManagementPage::buildActionButtons(const api::StoreResponseDTO &store, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    const QString id = storeIdText(store);
    // `parent` must not be null here: its palette gives the icons the colour of the text around
    // them.
    const QColor ink = parent->palette().color(QPalette::WindowText);
    // An unset status does not equal true, so such a store is offered 啟用商店 with the check icon.
    const bool enabled = store.isActive == true;
    // The helper captures locals by reference, which works because it is called within this
    // method; the action itself is moved into the connection and so lives on with the button.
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
    // Icon and label follow the current status, but the click opens the choice dialog of
    // changeStatus(), so nothing is switched until a status is picked there.
    addButton(u"storeToggle_"_qs, enabled ? u"block"_qs : u"check_circle"_qs, enabled ? u"停用商店"_qs : u"啟用商店"_qs,
              [this, store] { changeStatus(store); });
    addButton(u"storeDelete_"_qs, u"delete"_qs, u"刪除商店"_qs, [this, store] { deleteStore(store); });
    row->addStretch(1);
    return box;
}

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
    // Without a usable web address the card goes straight to the initial and builds no image
    // widget.
    if (storeWebAddress(store.logoUrl)) {
        CachedNetworkImage::Options options;
        options.url = store.logoUrl;
        options.width = 40;
        options.height = 40;
        options.circular = true;
        options.objectStorageHeaders = false;
        // The image takes two fallback widgets, and a widget can sit in one place at a time, so
        // the avatar is built twice.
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
    // Scaled from the font in use rather than set to a fixed size: 10 points become 11.5.
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    title->setFont(bold);
    names->addWidget(title);
    names->addWidget(storePlainLabel(u"商店ID: "_qs + storeIdText(store), card));
    head->addLayout(names, 1);
    column->addLayout(head);
    column->addSpacing(16);

    // A missing value leaves the label with nothing after it, so the line keeps its place on the
    // card. The description is treated differently: without one, its line is left out.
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
    // Returns while the dialog is still open; the choice and the server call go on in m_actions.
    m_actions.launch(runStatusChange(store), u"StoreManagementPage.status"_qs);
}

// The store is taken by value because the coroutine outlives the call that started it, and the
// caller's reference may not.
QCoro::Task<> StoreManagementPage::runStatusChange(api::StoreResponseDTO store)
{
    AdminChoiceSettings settings{.context = this,
                                 .title = u"更改商店狀態"_qs,
                                 .choices = {{true, statusLabel(true)}, {false, statusLabel(false)}}};
    // An unknown status presets nothing, so the dialog does not claim a current state the record
    // lacks.
    if (store.isActive)
        settings.initial = *store.isActive;
    const std::optional<QVariant> picked = co_await m_actions.guard(showAdminChoiceDialog(std::move(settings)));
    // An invalid QVariant has to be caught here: toBool() would read it as false, and so as a wish
    // to disable the store.
    if (!picked || !picked->isValid())
        co_return;
    const bool active = picked->toBool();
    // Picking the current status sends nothing. An unset status equals neither true nor false, so
    // either choice goes on to the server, provided the store has an id.
    if (store.isActive == active || !store.id)
        co_return;
    tell(co_await m_actions.guard(m_state.changeStatus(*store.id, active)));
}

// Shows the message as it stands; for status changes and deletions the wording comes with the
// result from m_state.
void StoreManagementPage::tell(const StoreActionResult &result)
{
    if (result.done)
        AppToast::success(this, result.message);
    else
        AppToast::error(this, result.message);
}

void StoreManagementPage::deleteStore(const api::StoreResponseDTO &store)
{
    m_actions.launch(runDelete(store), u"StoreManagementPage.delete"_qs);
}

QCoro::Task<> StoreManagementPage::runDelete(api::StoreResponseDTO store)
{
    // The id stands beside the name to tell stores of the same name apart: a store 甲 with id 7
    // gives 確定要刪除商店 甲（ID: 7）嗎？此操作無法撤銷。
    const QString message = u"確定要刪除商店 "_qs + store.name.value_or(QString()) + u"（ID: "_qs + storeIdText(store)
                            + u"）嗎？此操作無法撤銷。"_qs;
    AdminConfirmSettings settings{.context = this,
                                  .title = u"確認刪除商店"_qs,
                                  .message = message,
                                  .confirmText = u"確認"_qs,
                                  .cancelText = u"取消"_qs,
                                  .destructive = true};
    const bool yes = co_await m_actions.guard(showAdminConfirmDialog(std::move(settings)));
    // The call needs the id, and reading an empty optional is undefined behaviour, so a store
    // without one ends here even after a yes.
    if (!yes || !store.id)
        co_return;
    tell(co_await m_actions.guard(m_state.deleteStore(*store.id)));
}

void StoreManagementPage::openStoreForm(const std::optional<api::StoreResponseDTO> &store)
{
    m_actions.launch(runForm(store), u"StoreManagementPage.form"_qs);
}

QCoro::Task<> StoreManagementPage::runForm(std::optional<api::StoreResponseDTO> store)
{
    // One coroutine serves both forms: without a store it creates one, with a store it updates it.
    const bool isNew = !store.has_value();
    // Makes a validator out of its message. The inner lambda holds its own copy of the text,
    // because it runs long after this call has returned.
    const auto notEmpty = [](QString message) {
        return [message](const QVariant &value) -> std::optional<QString> {
            if (value.toString().isEmpty())
                return message;
            return std::nullopt;
        };
    };
    QList<FormFieldConfig> fields;
    // The owner is given at creation; the edit form has no such field, and updateStore() is passed
    // no owner.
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
    // The one text field without a validator, so it may stay empty.
    fields.append(FormFieldConfig{.key = u"businessHours"_qs, .label = u"Business hours"_qs});
    fields.append(FormFieldConfig{.key = u"isActive"_qs,
                                  .label = u"狀態"_qs,
                                  .type = FieldType::dropdown,
                                  .items = {{true, statusLabel(true)}, {false, statusLabel(false)}}});

    QVariantMap initial;
    // The keys must match those of the fields above. Missing texts start empty, and a missing
    // status starts as enabled, although the toggle button treats it as not enabled.
    if (store) {
        initial.insert(u"name"_qs, store->name.value_or(QString()));
        initial.insert(u"description"_qs, store->description.value_or(QString()));
        initial.insert(u"address"_qs, store->address.value_or(QString()));
        initial.insert(u"phone"_qs, store->phone.value_or(QString()));
        initial.insert(u"email"_qs, store->email.value_or(QString()));
        initial.insert(u"businessHours"_qs, store->businessHours.value_or(QString()));
        initial.insert(u"isActive"_qs, store->isActive.value_or(true));
    } else {
        // A new store starts enabled; its other fields are given no starting value.
        initial.insert(u"isActive"_qs, true);
    }
    // The submit lambda needs no more of the store than its id, since the values to send come from
    // the form.
    const std::optional<qint64> storeId = store ? store->id : std::nullopt;

    // May run again after a refusal, as the form then stays open, so it reads the values afresh
    // and keeps nothing between runs.
    FormSubmit submit = [this, isNew, storeId](FormStateData form) -> QCoro::Task<> {
        const StoreFormValues values{.name = form.get(u"name"_qs),
                                     .description = form.get(u"description"_qs),
                                     .address = form.get(u"address"_qs),
                                     .phone = form.get(u"phone"_qs),
                                     .email = form.get(u"email"_qs),
                                     .businessHours = form.get(u"businessHours"_qs),
                                     .active = form.getDropdown<bool>(u"isActive"_qs).value_or(true)};
        // updateStore() below needs an id, so editing a record that came without one ends with a
        // toast and sends nothing.
        if (!isNew && !storeId) {
            AppToast::error(this, u"更新商店失敗: "_qs + u"no store id"_qs);
            co_return;
        }
        StoreActionResult result;
        if (isNew) {
            const qint64 owner = readAdminInteger(form.get(u"ownerUserId"_qs)).value_or(0);
            result = co_await m_actions.guard(m_state.createStore(owner, values));
        } else {
            result = co_await m_actions.guard(m_state.updateStore(*storeId, values));
        }
        // A refusal goes to the form, which stays open and tells why.
        if (!result.done)
            throw FormRefusal(result.failure, result.message);
        // Reached on success alone, as a refusal has thrown by now.
        AppToast::success(this, result.message);
    };
    // The owner rules in the settings below name a field that exists in the create form alone; the
    // edit form shares the settings without having that field.
    const QString title = isNew ? u"新增商店"_qs : u"編輯商店"_qs;
    // An unknown member, or one who already has a store, is the owner field's refusal.
    FormDialogSettings settings{.context = this,
                                .title = title,
                                .fields = fields,
                                .initialValues = initial,
                                .onSubmit = std::move(submit),
                                .refusalRules = {{.field = u"ownerUserId"_qs, .status = 404},
                                                 {.field = u"ownerUserId"_qs, .code = u"CONFLICT"_qs, .status = 409}}};
    // The submit lambda has been moved into the settings and runs while this waits, so a cancelled
    // form leaves the store untouched.
    co_await m_actions.guard(showFormDialog(std::move(settings)));
}

void StoreManagementPage::showStoreDetails(const api::StoreResponseDTO &store)
{
    const auto &l = l10n::catalogue();
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"storeDetailDialog"_qs);
    // Qt deletes the dialog once it is closed, so the close button has nothing to do but accept
    // it.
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
    // Lets the content follow the width of the viewport, so long values wrap instead of running
    // out of sight.
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroller);
    auto *rows = new QVBoxLayout(content);
    QColor labelColour = scheme.onSurface;
    // Labels are drawn at 70 percent opacity, which lets the values beside them stand out.
    labelColour.setAlphaF(0.7F);
    const auto addRow = [&](const QString &label, const QString &value) {
        auto *line = new QHBoxLayout;
        line->setContentsMargins(0, 8, 0, 8);
        QLabel *name = storePlainLabel(label + u":"_qs, content);
        name->setFont(bold);
        // A fixed width makes the values of all rows begin at the same place.
        name->setFixedWidth(100);
        core::setTextColour(name, labelColour);
        line->addWidget(name, 0, Qt::AlignTop);
        QLabel *text = storePlainLabel(value, content);
        text->setObjectName(u"storeDetailValue"_qs);
        // The value labels share one object name, so the description is what tells them apart, for
        // screen readers as well.
        text->setAccessibleDescription(label);
        text->setWordWrap(true);
        // Lets an id, address or phone number be copied out of the dialog.
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        line->addWidget(text, 1);
        rows->addLayout(line);
    };
    const QString notSet = u"Not set"_qs;
    const QString pattern = u"yyyy-MM-dd HH:mm:ss"_qs;
    // Converts to local time before formatting. A missing time gives an empty value, whereas a
    // missing address, phone, email or business hours reads "Not set".
    const auto when = [&](const std::optional<api::WireDateTime> &value) {
        if (!value)
            return QString();
        return DateTimeFormatter::format(DateTimeFormatter::toLocalTime(*value), DateTimeFormatType::dateTime, pattern);
    };
    addRow(u"商店ID"_qs, storeIdText(store));
    addRow(u"商店名稱"_qs, store.name.value_or(QString()));
    addRow(u"Address"_qs, store.address.value_or(notSet));
    addRow(u"Phone"_qs, store.phone.value_or(notSet));
    addRow(u"Email"_qs, store.email.value_or(notSet));
    addRow(u"Business hours"_qs, store.businessHours.value_or(notSet));
    addRow(u"狀態"_qs, statusText(store.isActive));
    addRow(u"商品數量"_qs, storeCountText(store));
    addRow(u"評分"_qs, ratingText(store.rating));
    addRow(u"創建時間"_qs, when(store.createdAt));
    addRow(u"最後更新"_qs, when(store.updatedAt));
    // As on the card, a missing description drops its row instead of showing an empty one.
    if (store.description)
        addRow(u"描述"_qs, *store.description);
    // Takes up the spare height, so a short record stays at the top.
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
    // open() shows the dialog modal to its window and returns at once, so the method ends while
    // the dialog is still up; that is why the dialog is created on the heap.
    dialog->open();
}

} // namespace porlu::features::admin

#include "moc_store_management_page.cpp"
