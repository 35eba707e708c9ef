/*
 * Runs the admin's member list: statistic cards, a query form, the rows as table cells or cards,
 * and the actions on a member. The query widgets write into the form held by m_state; a search,
 * sort or refresh then asks m_state to load, and its rowsLoaded and loadFailed signals bring the
 * rows, cards and error overlay up to date. Dialog-driven actions run as coroutines launched
 * through m_actions. The page can be gone when a dialog calls back, so those callbacks hold a
 * QPointer and test it first. The column order is shared by columns(), buildDataRowCells() and
 * dataList(), which must change together.
 */
#include "features/admin/members/user_management_page.h"

#include "features/admin/members/member_registration_range.h"

#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_form_dialog.h"
#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/framework/sort_helper.h"
#include "features/admin/members/member_password_resets.h"
#include "features/admin/members/reset_password_dialog.h"
#include "features/admin/members/user_detail_dialog.h"
#include "features/admin/shell/admin_routes.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/text_styles.h"

#include "porlu/api/api/admin_members_api.h"
#include "porlu/api/api/auth_api.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace porlu::features::admin {

using api::AdminMemberResponse;
using namespace core;

namespace {

const QColor kMemberBlue{0x21, 0x96, 0xF3};
const QColor kMemberGreen{0x4C, 0xAF, 0x50};
const QColor kMemberOrange{0xFF, 0x98, 0x00};
const QColor kMemberTeal{0x00, 0x96, 0x88};
const QColor kMemberRed{0xF4, 0x43, 0x36};

// Images come only from the web: any other address shows the fallback.
std::optional<QString> memberAvatarUrl(const std::optional<QString> &avatar)
{
    if (!avatar || avatar->isEmpty())
        return std::nullopt;
    const QString scheme = QUrl(*avatar).scheme().toLower();
    if (scheme != u"http"_qs && scheme != u"https"_qs)
        return std::nullopt;
    return avatar;
}

// Supplies the text by which dataList() sorts a row under a field key. Role and status give their
// displayed wording, not the wire value, so the order matches what the admin reads. The usage
// column collapses to "observed" or nothing, and a key without a branch, such as "avatar", gives
// an empty text.
QString memberFieldText(const QString &field, const AdminMemberResponse &row)
{
    if (field == u"id"_qs)
        return QString::number(row.id);
    if (field == u"username"_qs)
        return row.username;
    if (field == u"email"_qs)
        return row.email.value_or(QString());
    if (field == u"role"_qs)
        return UserManagementPage::roleText(row.role.wireText());
    if (field == u"status"_qs)
        return UserManagementPage::statusText(row.status.wireText());
    if (field == u"pwaUsage"_qs)
        return row.pwaUsage && row.pwaUsage->pwaUsageObserved.value_or(false) ? u"observed"_qs : QString();
    return {};
}

// Shared by the status cell and both forms of the action buttons. The tooltip passes through
// plainToolTip because Qt would otherwise render text that looks like markup as rich text. The
// accessible name is separate, since an icon-only button has no text of its own to announce.
QToolButton *makeMemberIconButton(const QString &objectName, const QString &icon, QColor color, const QString &tooltip,
                                  const QString &accessibleName, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(kitIcon(icon, color, 20));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(core::plainToolTip(tooltip));
    button->setAccessibleName(accessibleName);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QWidget *memberChip(const QString &text, QColor color, QWidget *parent, const QString &icon = QString())
{
    auto *chip = new QFrame(parent);
    chip->setObjectName(u"memberChip"_qs);
    // The id selector matters: QLabel derives from QFrame, so a bare QFrame rule would draw the
    // border and background around the chip's icon and text as well.
    chip->setStyleSheet(u"QFrame#memberChip { background: %1; border: 1px solid %2; border-radius: 12px; }"_qs.arg(
        cssColor(withOpacity(color, 0.12)), cssColor(withOpacity(color, 0.35))));
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 2, 8, 2);
    row->setSpacing(4);
    if (!icon.isEmpty()) {
        auto *mark = core::makeTextLabel(chip);
        // The pixmap is rendered for the screen's pixel ratio, which keeps the 14-pixel mark sharp
        // on scaled displays.
        mark->setPixmap(kitIconPixmap(icon, color, 14, chip->devicePixelRatioF()));
        row->addWidget(mark);
    }
    QLabel *label = makePlainLabel(text, themeTextStyle(chip, TextStyle::labelMedium, std::nullopt, color), chip);
    label->setObjectName(u"memberChipText"_qs);
    row->addWidget(label);
    return chip;
}

// The card's title: the member's name, else the user name, so a card never goes without one.
QString memberCardTitle(const AdminMemberResponse &row)
{
    const QString name = row.name.value_or(QString());
    return name.isEmpty() ? row.username : name;
}

} // namespace

// The base class takes the page state first; m_state then receives it through sharedPageState().
// Page number and sort direction are thereby read and written in one object by both the page and
// its loader.
UserManagementPage::UserManagementPage(UserManagementServices services,
                                       std::function<void(qint64)> onViewUserTransactions, QWidget *parent,
                                       std::shared_ptr<AdminPageState> state)
    : BaseManagementPage<AdminMemberResponse>(parent, std::move(state))
    , m_services(services)
    , m_onViewUserTransactions(std::move(onViewUserTransactions))
    , m_state(services.members, sharedPageState(), this)
{
    setObjectName(u"userManagementPage"_qs);
    // A successful load first takes the error overlay away, then redraws the rows and the
    // statistics from the same new data. The retry button relies on this: it starts a reload and
    // leaves the hiding to this handler.
    connect(&m_state, &UserManagementState::rowsLoaded, this, [this] {
        showLoadError(std::nullopt);
        refreshView();
        refreshStatistics();
    });
    // A failure only puts the overlay up; the rows underneath are not rebuilt here.
    connect(&m_state, &UserManagementState::loadFailed, this, [this] { showLoadError(m_state.loadError()); });
}

UserManagementPage::~UserManagementPage() = default;

QString UserManagementPage::pageTitle() const
{
    return l10n::catalogue().adminPageUsers();
}

// Short names for the narrow chip, apart from the longer ones of the details dialog:
// "PWA_STANDALONE" is "PWA" here and "PWA standalone" there. A new mode needs an entry in both
// tables, or its raw wire value is shown.
QString UserManagementPage::pwaVisitModeText(const QString &wire)
{
    static const QHash<QString, QString> names{
        {u"PWA_STANDALONE"_qs, u"PWA"_qs},        {u"PWA_FULLSCREEN"_qs, u"全螢幕 PWA"_qs},
        {u"PWA_MINIMAL_UI"_qs, u"Minimal UI"_qs}, {u"TELEGRAM_WEBVIEW"_qs, u"Telegram"_qs},
        {u"IN_APP_BROWSER"_qs, u"內嵌瀏覽器"_qs}, {u"BROWSER"_qs, u"瀏覽器"_qs},
        {u"UNKNOWN"_qs, u"未知模式"_qs},
    };
    return names.value(wire, wire);
}

// Joins whatever is known about the usage, in the order mode, launch count, last launch. A member
// last seen in "BROWSER" with 3 launches and no launch time reads "瀏覽器 · 啟動 3". An observed member
// with none of the three gives an empty string, which buildPwaChip() replaces with its own
// wording.
QString UserManagementPage::pwaSummary(const std::optional<api::AdminMemberPwaUsageResponse> &usage)
{
    if (!usage || !usage->pwaUsageObserved.value_or(false))
        return u"未觀測到"_qs;
    QStringList items;
    if (usage->lastVisitMode)
        items.append(pwaVisitModeText(usage->lastVisitMode->wireText()));
    if (usage->pwaLaunchCount.value_or(0) > 0)
        items.append(u"啟動 "_qs + QString::number(*usage->pwaLaunchCount));
    if (usage->lastPwaLaunchAt)
        items.append(usage->lastPwaLaunchAt->toQDateTime().toString(kDateFormat.toString()));
    // An empty mode text would otherwise leave a separator with nothing beside it.
    items.removeAll(QString());
    return items.join(u" · "_qs);
}

QString UserManagementPage::pwaTooltip(const std::optional<api::AdminMemberPwaUsageResponse> &usage)
{
    if (!usage || !usage->pwaUsageObserved.value_or(false))
        return u"尚未觀測到 PWA 使用信號"_qs;
    return u"PWA 使用信號："_qs + pwaSummary(usage);
}

// The entry for all statuses comes first and the texts follow in the order of statusWires(), so
// position 1 of this list is the first wire value.
QStringList UserManagementPage::statusList() const
{
    QStringList list{AdminPageState::allStatuses()};
    for (const QString &wire : statusWires())
        list.append(statusText(wire));
    return list;
}

// Writes new numbers into the existing cards instead of rebuilding them. The cards belong to their
// parent widget, so the QPointers turn null when it is destroyed, and the loop skips those. Values
// are matched by position, so statValues() has to keep the order of the cards in
// statisticsCards().
void UserManagementPage::refreshStatistics()
{
    const QList<qint64> values = statValues();
    for (int at = 0; at < m_cards.size() && at < values.size(); ++at) {
        if (m_cards[at])
            m_cards[at]->setValue(QString::number(values[at]));
    }
    // The notice needs more rows than kLargePageRows; exactly that many keeps it hidden.
    if (m_largeNotice)
        m_largeNotice->setVisible(m_state.rows().size() > kLargePageRows);
}

QList<QWidget *> UserManagementPage::statisticsCards(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    const bool dark = kitIsDark(parent);
    const QList<qint64> values = statValues();
    const QList<std::tuple<QString, QString, QColor>> specs{
        {u"people"_qs, l.totalUsers(), kMemberBlue},
        {u"person_add"_qs, l.todaysNew(), kMemberGreen},
        {u"person_outline"_qs, l.onlineUsers(), kMemberOrange},
    };
    // The framework may ask for cards again under a new parent; dropping the old pointers makes
    // refreshStatistics() write to the latest set.
    m_cards.clear();
    QList<QWidget *> cards;
    for (int at = 0; at < specs.size(); ++at) {
        const auto &[icon, title, color] = specs[at];
        // Takes values[at] without a bounds check, so statValues() must return at least as many
        // numbers as there are specs, which is three.
        auto *card = new AdminStatCard(AdminStatCard::Style::tall, icon, title, QString::number(values[at]), color,
                                       dark, parent);
        card->setObjectName(u"memberStat_%1"_qs.arg(at));
        m_cards.append(card);
        cards.append(card);
    }
    auto *notice = new QFrame(parent);
    notice->setObjectName(u"memberLargePageNotice"_qs);
    notice->setStyleSheet(u"QFrame#memberLargePageNotice { background: %1; border: 1px solid %2;"
                          " border-radius: 8px; }"_qs.arg(cssColor(withOpacity(kMemberBlue, 0.08)),
                                                          cssColor(withOpacity(kMemberBlue, 0.3))));
    auto *row = new QHBoxLayout(notice);
    row->setContentsMargins(10, 6, 10, 6);
    auto *mark = core::makeTextLabel(notice);
    mark->setPixmap(kitIconPixmap(u"info_outline"_qs, kMemberBlue, 16, notice->devicePixelRatioF()));
    row->addWidget(mark);
    QLabel *text = makePlainLabel(u"數據量較大，建議使用列標題排序功能進行服務器端排序"_qs,
                                  themeTextStyle(notice, TextStyle::bodySmall), notice);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    notice->setVisible(m_state.rows().size() > kLargePageRows);
    // The notice is returned along with the cards but kept out of m_cards, so it never receives a
    // number; refreshStatistics() only switches its visibility.
    m_largeNotice = notice;
    cards.append(notice);
    return cards;
}

// Built afresh from the form on each call, so a rebuilt range field shows the dates held at that
// moment. The callback leads back to rangeChosen(), which stores the dates.
QueryDateRangeSettings UserManagementPage::rangeSettings()
{
    return memberRegistrationRange(m_state.form().startDate, m_state.form().endDate,
                                   [this](const QDateTime &start, const QDateTime &end) { rangeChosen(start, end); });
}

void UserManagementPage::rangeChosen(const QDateTime &start, const QDateTime &end)
{
    m_state.form().startDate = start;
    m_state.form().endDate = end;
    // This runs from the field's own callback, so the rebuild is put off instead of replacing the
    // field's contents while it is still calling. The settings are passed as a function and read
    // when the rebuild happens, which picks up the dates stored just above.
    rebuildRangeFieldLater(this, m_rangeField, [this] { return rangeSettings(); });
}

// Editing a field changes only m_state's form; nothing is loaded until onSearch() runs, from the
// bar or from the Enter key in the keyword field. The starting values come from that form, so
// rebuilding the bar keeps what was entered.
QList<QWidget *> UserManagementPage::queryFormBar(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    m_keywordField =
        QueryFieldBuilder::buildTextField({.label = l.keywordSearch2(),
                                           .value = m_state.form().keyword,
                                           .onChanged = [this](const QString &text) { m_state.form().keyword = text; },
                                           .hint = l.userIdEmailOrUsername(),
                                           .textInputAction = Qt::EnterKeySearch,
                                           .onSubmitted = [this] { onSearch(); }},
                                          parent);
    m_keywordField->setObjectName(u"memberQueryKeyword"_qs);
    m_rangeField = QueryFieldBuilder::buildDateRangeField(rangeSettings(), parent);
    m_rangeField->setObjectName(u"memberQueryRange"_qs);
    QList<std::pair<QString, QString>> statuses;
    for (const QString &wire : statusWires())
        statuses.append({wire, statusText(wire)});
    // The options pair the wire value with its text. The form stores the wire value, so a change
    // of wording or language does not alter the query.
    m_statusField = QueryFieldBuilder::buildStatusField<QString>(
        {.label = l.memberStatus(),
         .value = m_state.form().status,
         .options = statuses,
         .onChanged = [this](const QString &wire) { m_state.form().status = wire; },
         .hint = l.selectMemberStatus()},
        parent);
    m_statusField->setObjectName(u"memberQueryStatus"_qs);
    QPushButton *create = makeFilledButton(l.createUser(), parent, u"add"_qs);
    create->setObjectName(u"memberCreateButton"_qs);
    // No member means the form opens for creating one; the edit action passes a row instead.
    connect(create, &QPushButton::clicked, this, [this] { showUserForm(std::nullopt); });
    auto *bar = new QueryFormBar(
        {m_keywordField, m_rangeField, m_statusField}, [this] { onSearch(); }, [this] { onClear(); }, {create}, true,
        parent);
    bar->setObjectName(u"memberQueryBar"_qs);
    return {bar};
}

// The sequence is id, avatar, username, email, role, status, PWA, actions, at positions 0 to 7.
// buildDataRowCells() returns its cells in this order and dataList() maps the same positions to
// field keys, so a column added or moved here has to be changed there too.
QList<AdminDataTableColumn> UserManagementPage::columns()
{
    const auto &l = l10n::catalogue();
    QList<AdminDataTableColumn> list;
    // The table draws the column's sort arrow itself.
    const bool ascending = pageState().sortAscending();
    AdminDataTableColumn id{.label = l.userId(), .sortable = true};
    id.columnIndex = 0;
    id.sortAscending = ascending;
    id.fieldKey = u"id"_qs;
    // The direction offered by the table is ignored and worked out from the page state: clicking
    // the sorted column turns it round, and a click on another starts ascending. With column 0
    // sorted ascending, the next click gives descending.
    id.onSort = [this](int column, bool) {
        const bool flipped = pageState().sortColumnIndex() == column ? !pageState().sortAscending() : true;
        // The callback calls columns(), which reads the direction from the page state again, so
        // the new direction must be stored there before the callback runs.
        SortHelper::updateSort(
            flipped, column,
            [this] {
                // The header shows the new arrow; the server sorts.
                dataView()->setColumns(columns());
                m_state.listLoad().launch(m_state.load(std::nullopt, false), u"UserManagementPage.sort"_qs);
            },
            pageState());
    };
    list.append(id);
    list.append({.label = l.avatar(), .width = 64});
    for (const QString &label : {l.username(), l.email(), l.role(), l.status()})
        list.append({.label = label});
    list.append({.label = u"PWA"_qs, .width = 200});
    // One menu button fits in 64 pixels, while the five icon buttons need the wide column. As the
    // width is fixed when the columns are built, resizeEvent() has to build them again when the
    // mode changes.
    list.append({.label = l.actions(), .width = usesCompactActionMenu() ? 64.0 : 200.0});
    return list;
}

// Returns a sorted copy and leaves m_state's rows as loaded. The map follows the positions in
// columns(); the actions column at position 7 has no field and so no entry.
QList<AdminMemberResponse> UserManagementPage::dataList() const
{
    static const SortHelper::ColumnFields fields{{0, u"id"_qs},      {1, u"avatar"_qs}, {2, u"username"_qs},
                                                 {3, u"email"_qs},   {4, u"role"_qs},   {5, u"status"_qs},
                                                 {6, u"pwaUsage"_qs}};
    return SortHelper::sortData(fields, m_state.rows(), &memberFieldText, pageState());
}

QWidget *UserManagementPage::buildPwaChip(const std::optional<api::AdminMemberPwaUsageResponse> &usage,
                                          QWidget *parent) const
{
    const bool observed = usage && usage->pwaUsageObserved.value_or(false);
    const bool launched = usage && usage->pwaLaunchObserved.value_or(false);
    const AppColorScheme &scheme = kitScheme(parent);
    // A launch outranks mere observation: launched takes the theme's primary colour, observed
    // without a launch is teal, and neither falls back to the muted surface colour. Missing usage
    // data counts as neither.
    const QColor color = launched ? scheme.primary : observed ? kMemberTeal : scheme.onSurfaceVariant;
    QString summary = pwaSummary(usage);
    // Reached when usage was observed but there is no mode, no launch count above zero and no
    // launch time; the chip then still says that something was seen.
    if (summary.isEmpty())
        summary = u"已觀測到"_qs;
    QWidget *chip = memberChip(summary, color, parent, launched ? u"install_mobile_outlined"_qs : u"devices"_qs);
    chip->setToolTip(core::plainToolTip(pwaTooltip(usage)));
    if (auto *label = chip->findChild<QLabel *>(u"memberChipText"_qs))
        label->setToolTip(core::plainToolTip(chip->toolTip()));
    return chip;
}

QWidget *UserManagementPage::buildStatusCell(const AdminMemberResponse &row, QWidget *parent)
{
    auto *cell = new QWidget(parent);
    auto *line = new QHBoxLayout(cell);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    line->addWidget(makePlainLabel(statusText(row.status.wireText()), UIText::bodyMedium(cell), cell));
    QToolButton *edit = makeMemberIconButton(u"memberStatusEdit_%1"_qs.arg(row.id), u"edit"_qs, kitScheme(cell).primary,
                                             l10n::catalogue().changeStatusTooltip(), u"變更用戶狀態"_qs, cell);
    edit->setIconSize(QSize(18, 18));
    // The lambda keeps its own copy of the row, because the reference passed in need not outlive
    // this call while the button waits for a click.
    connect(edit, &QToolButton::clicked, this, [this, row] { changeStatus(row); });
    line->addWidget(edit);
    line->addStretch(1);
    return cell;
}

// Widget cells are factories that receive their parent when they are run, possibly after `row` has
// gone. They therefore capture copies of the row, the usage or the checked avatar address, never a
// reference.
QList<AdminCell> UserManagementPage::buildDataRowCells(const AdminMemberResponse &row)
{
    return {AdminCell::plain(QString::number(row.id)),
            AdminCell::widget([url = memberAvatarUrl(row.avatar)](QWidget *parent) -> QWidget * {
                return new AvatarImageWidget(url, 40, parent);
            }),
            AdminCell::plain(row.username),
            AdminCell::plain(row.email.value_or(QString())),
            AdminCell::plain(roleText(row.role.wireText())),
            AdminCell::widget([this, row](QWidget *parent) { return buildStatusCell(row, parent); }),
            AdminCell::widget([this, usage = row.pwaUsage](QWidget *parent) { return buildPwaChip(usage, parent); }),
            AdminCell::widget([this, row](QWidget *parent) { return buildActionButtons(row, parent); })};
}

// Measures the window and not the page, so a side panel that narrows the page does not change the
// mode. A window exactly kCompactActionsBelow wide still shows the separate buttons.
bool UserManagementPage::usesCompactActionMenu() const
{
    return window()->width() < kCompactActionsBelow;
}

void UserManagementPage::resizeEvent(QResizeEvent *event)
{
    BaseManagementPage<AdminMemberResponse>::resizeEvent(event);
    // The overlay sits in no layout, so its geometry has to be followed by hand whenever the page
    // changes size.
    if (m_errorView)
        m_errorView->setGeometry(errorArea());
    const bool compact = usesCompactActionMenu();
    // Rebuilds only when the window crosses the threshold, not on each step of a drag.
    // m_compactShown starts empty, so the first resize just records the mode. Columns go before
    // rows, because the width of the actions column depends on the mode as well.
    if (m_compactShown && *m_compactShown != compact) {
        dataView()->setColumns(columns());
        refreshView();
    }
    m_compactShown = compact;
}

// One list of actions feeds both the compact menu and the row of icon buttons, so an action added
// there appears in both. The menu uses the short menu text, the icons use the tooltip and
// accessible name. buildCard() calls this too, which makes cards switch between the two forms by
// the same rule.
QWidget *UserManagementPage::buildActionButtons(const AdminMemberResponse &row, QWidget *parent)
{
    const auto &l = l10n::catalogue();
    const QString id = QString::number(row.id);
    struct Action {
        QString key;
        QString icon;
        QColor color;
        QString menuText;
        QString tooltip;
        QString accessible;
        std::function<void()> run;
    };
    // Each entry holds its own copy of the row, so the buttons keep working on the member they
    // were built for even after the list has been reloaded.
    const QList<Action> actions{
        {u"details"_qs, u"info"_qs, kMemberBlue, l.viewDetails(), l.viewUserDetails(), u"查看用戶詳情"_qs,
         [this, row] { showDetails(row); }},
        {u"edit"_qs, u"edit"_qs, kMemberOrange, l.editUser(), l.editUserInfo(), u"編輯用戶資料"_qs,
         [this, row] { showUserForm(row); }},
        {u"reset"_qs, u"lock_reset"_qs, kMemberTeal, l.sellerResetPassword(), l.resetUserPassword(), u"重置用戶密碼"_qs,
         [this, row] { resetPassword(row); }},
        {u"transactions"_qs, u"receipt"_qs, kMemberGreen, l.viewCashFlowTransactions(), l.viewUserTransactions(),
         u"查看用戶交易"_qs, [this, row] { goToUserTransactions(row); }},
        {u"delete"_qs, u"delete"_qs, kMemberRed, l.deleteUser(), l.deleteUser2(), u"刪除用戶"_qs,
         [this, row] { deleteMember(row); }},
    };
    if (usesCompactActionMenu()) {
        auto *button = makeMemberIconButton(u"memberActions_"_qs + id, u"more_vert"_qs, kitScheme(parent).onSurface,
                                            l.userAction(), l.userAction(), parent);
        // QToolButton::setMenu() does not take ownership, so the button is made the menu's parent
        // and the two are destroyed together.
        auto *menu = new QMenu(button);
        menu->setObjectName(u"memberActionMenu_"_qs + id);
        menu->setStyleSheet(u"QMenu::item { min-height: 48px; padding: 0 24px; }"_qs);
        for (const Action &action : actions) {
            QAction *entry = menu->addAction(kitIcon(action.icon, action.color, 20), action.menuText);
            entry->setData(action.key);
            entry->setObjectName(u"memberAction_"_qs + action.key);
            connect(entry, &QAction::triggered, this, action.run);
        }
        button->setMenu(menu);
        // The button has no action of its own, so a press opens the menu straight away; the rule
        // below hides the arrow Qt would draw beside the icon.
        button->setPopupMode(QToolButton::InstantPopup);
        button->setStyleSheet(u"QToolButton::menu-indicator { image: none; width: 0; }"_qs);
        return button;
    }
    auto *bar = new QWidget(parent);
    bar->setObjectName(u"memberActionBar_"_qs + id);
    auto *line = new QHBoxLayout(bar);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    for (const Action &action : actions) {
        QToolButton *button = makeMemberIconButton(u"member_%1_%2"_qs.arg(action.key, id), action.icon, action.color,
                                                   action.tooltip, action.accessible, bar);
        connect(button, &QToolButton::clicked, this, action.run);
        line->addWidget(button);
    }
    line->addStretch(1);
    return bar;
}

// Shows the same member as a table row does, in card form: avatar and names, chips, optional extra
// lines, then the actions. Cells and card share the avatar check, the usage chip and the action
// builder, so a change to those reaches both views.
QWidget *UserManagementPage::buildCard(const AdminMemberResponse &row, QWidget *parent)
{
    const QString id = QString::number(row.id);
    auto *card = new QFrame(parent);
    card->setObjectName(u"memberCard_"_qs + id);
    const AppColorScheme &scheme = kitScheme(parent);
    // The object name carries the member's id and doubles as the selector, which keeps the border
    // off the labels and chips inside, since they are QFrames too.
    card->setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }"_qs.arg(
        card->objectName(), cssColor(scheme.surface), cssColor(withOpacity(scheme.outline, 0.4))));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 12);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    const std::optional<QString> avatar = memberAvatarUrl(row.avatar);
    if (avatar) {
        header->addWidget(new AvatarImageWidget(avatar, 40, card));
    } else {
        const QString name = memberCardTitle(row);
        // Stands in when there is no usable avatar address: "anna" gives "A", and a member whose
        // name and user name are both empty gets a blank disc.
        QLabel *initial =
            makePlainLabel(name.isEmpty() ? QString() : name.left(1).toUpper(),
                           themeTextStyle(card, TextStyle::titleMedium, std::nullopt, scheme.onPrimary), card);
        initial->setObjectName(u"memberCardInitial"_qs);
        initial->setFixedSize(40, 40);
        initial->setAlignment(Qt::AlignCenter);
        // A radius of 20 is half of the fixed 40-pixel size, which turns the square label into a
        // circle.
        initial->setStyleSheet(u"background: %1; border-radius: 20px;"_qs.arg(cssColor(scheme.primary)));
        header->addWidget(initial);
    }
    auto *names = new QVBoxLayout;
    names->addWidget(makePlainLabel(memberCardTitle(row), themeTextStyle(card, TextStyle::titleMedium), card));
    names->addWidget(makePlainLabel(row.email.value_or(QString()),
                                    themeTextStyle(card, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant),
                                    card));
    header->addLayout(names, 1);
    column->addLayout(header);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(6);
    chips->addWidget(memberChip(u"角色："_qs + roleText(row.role.wireText()), kMemberBlue, card));
    chips->addWidget(memberChip(u"狀態："_qs + statusText(row.status.wireText()), kMemberGreen, card));
    chips->addWidget(buildPwaChip(row.pwaUsage, card));
    chips->addStretch(1);
    column->addLayout(chips);
    const QString phone = row.phone.value_or(QString());
    const QString remark = row.remark.value_or(QString());
    // The toggle is created only when there is a phone or a remark to reveal, so it never opens an
    // empty area.
    if (!phone.isEmpty() || !remark.isEmpty()) {
        auto *more = new QToolButton(card);
        more->setObjectName(u"memberCardMore"_qs);
        more->setText(l10n::catalogue().moreInfo());
        more->setCheckable(true);
        more->setToolButtonStyle(Qt::ToolButtonTextOnly);
        more->setAutoRaise(true);
        auto *details = new QWidget(card);
        auto *lines = new QVBoxLayout(details);
        lines->setContentsMargins(0, 0, 0, 0);
        if (!phone.isEmpty())
            lines->addWidget(makePlainLabel(u"電話："_qs + phone, UIText::bodyMedium(details), details));
        if (!remark.isEmpty())
            lines->addWidget(makePlainLabel(u"備註："_qs + remark, UIText::bodyMedium(details), details));
        details->setVisible(false);
        // The checked state is passed straight on as the visibility. The button starts unchecked
        // and the details start hidden, so the two agree from the outset.
        connect(more, &QToolButton::toggled, details, &QWidget::setVisible);
        column->addWidget(more);
        column->addWidget(details);
    }
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(buildActionButtons(row, card));
    column->addLayout(actions);
    return card;
}

void UserManagementPage::firstLoad()
{
    m_state.listLoad().launch(m_state.load(std::nullopt), u"UserManagementPage.firstLoad"_qs);
}

// Hands the task to the caller, who can await the end of the load, whereas firstLoad() launches
// the same load and returns at once.
QCoro::Task<> UserManagementPage::onRefresh()
{
    return m_state.load(std::nullopt);
}

void UserManagementPage::reload()
{
    m_state.reload();
}

QRect UserManagementPage::errorArea() const
{
    // From the rows down: the search bar above them stays in reach, so a search can be changed and tried again.
    const int top = std::clamp(dataView()->mapTo(this, QPoint(0, 0)).y(), 0, height());
    // On a page 800 high whose rows begin at 220, the area starts at 220 and is 580 high. The
    // clamp keeps the top within the page, so the height cannot turn negative when the table lies
    // outside it.
    return QRect(0, top, width(), height() - top);
}

// No text hides the overlay, a text shows it. The overlay is built on the first failure and reused
// for later ones, so repeated errors change only its label and position.
void UserManagementPage::showLoadError(std::optional<QString> error)
{
    if (!error) {
        if (m_errorView)
            m_errorView->hide();
        return;
    }
    if (!m_errorView) {
        m_errorView = new QWidget(this);
        m_errorView->setObjectName(u"userManagementErrorView"_qs);
        m_errorView->setAutoFillBackground(true);
        auto *column = new QVBoxLayout(m_errorView);
        column->addStretch(1);
        auto *text = core::makeTextLabel(m_errorView);
        text->setObjectName(u"userManagementErrorText"_qs);
        // Markup in an error message is shown literally instead of being interpreted.
        text->setTextFormat(Qt::PlainText);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        core::setTextColour(text, QColor(0xD3, 0x2F, 0x2F));
        column->addWidget(text);
        QPushButton *retry = makeFilledButton(l10n::catalogue().retry(), m_errorView);
        retry->setObjectName(u"userManagementRetryButton"_qs);
        connect(retry, &QPushButton::clicked, this, [this] { reload(); });
        column->addWidget(retry, 0, Qt::AlignHCenter);
        column->addStretch(1);
    }
    // The label is found again by its object name, so the name given at creation and the one here
    // must stay the same.
    m_errorView->findChild<QLabel *>(u"userManagementErrorText"_qs)->setText(*error);
    // The rows may have moved since the last failure, so the position is worked out again. raise()
    // is needed because the overlay shares its parent with other widgets and must cover the table.
    m_errorView->setGeometry(errorArea());
    m_errorView->show();
    m_errorView->raise();
}

void UserManagementPage::onSearch()
{
    // Goes back to the first page before loading: a search started from page 5 might match too few
    // members to have a page 5.
    pageState().updatePagination(AdminPageState::kFirstPage);
    // Here the form is handed to the load; first load, sort, refresh and the reload after a reset
    // pass none. Text typed but not yet searched is thus not submitted by those.
    m_state.listLoad().launch(m_state.load(m_state.form()), u"UserManagementPage.search"_qs);
}

// The form is emptied before the widgets because rangeSettings() reads its dates from there; in
// the reverse order the range field would be rebuilt with the old ones. The fields are null until
// queryFormBar() has run. The closing search loads the list with the emptied form.
void UserManagementPage::onClear()
{
    m_state.clearForm();
    if (m_keywordField)
        m_keywordField->setValue(QString());
    if (m_statusField)
        m_statusField->setValue(QVariant());
    if (m_rangeField)
        m_rangeField->rebuild(rangeSettings());
    onSearch();
}

void UserManagementPage::changeStatus(const AdminMemberResponse &member)
{
    m_actions.launch(runStatusChange(member), u"UserManagementPage.status"_qs);
}

// Takes the member by value: the coroutine outlives the call that launched it, so a reference to
// the caller's row could dangle while the dialog is open. The steps are choose, confirm if it is
// the admin's own account, send, report.
QCoro::Task<> UserManagementPage::runStatusChange(AdminMemberResponse member)
{
    QList<AdminChoice> choices;
    for (const QString &wire : statusWires())
        choices.append({wire, statusText(wire)});
    const QString current = member.status.wireText();
    // Named before the await: g++ 12 destroys temporaries of a co_await statement twice.
    AdminChoiceSettings settings{
        .context = this,
        .title = l10n::catalogue().changeUserStatus(),
        .choices = choices,
        .initial = current,
    };
    QCoro::Task<std::optional<QVariant>> dialog = showAdminChoiceDialog(std::move(settings));
    const std::optional<QVariant> chosen = co_await m_actions.guard(std::move(dialog));
    // Cancelling, an empty choice and picking the current status all end here without a request.
    if (!chosen || !chosen->isValid() || chosen->toString() == current)
        co_return;
    // Asked after the choice, because the warning names the new status and is not needed for
    // ACTIVE.
    if (!co_await m_actions.guard(confirmOwnAccountChange(member, chosen->toString())))
        co_return;
    const MemberActionResult done = co_await m_state.changeStatus(member.id, chosen->toString());
    if (done.done)
        AppToast::success(this, done.message);
    else
        AppToast::error(this, done.message);
}

void UserManagementPage::deleteMember(const AdminMemberResponse &member)
{
    m_actions.launch(runDelete(member), u"UserManagementPage.delete"_qs);
}

// Answers false when no lookup was supplied or nobody is signed in, and the extra warning is then
// left out. The id is asked for on each call and not stored, so it follows a change of account.
bool UserManagementPage::isOwnAccount(const AdminMemberResponse &member) const
{
    if (!m_services.signedInMemberId)
        return false;
    const std::optional<qint64> own = m_services.signedInMemberId();
    return own && *own == member.id;
}

// Answers true without a dialog for another member's account or when the new status is ACTIVE.
// Setting one's own account to "DELETED" therefore asks, setting it to "ACTIVE" does not. A
// deletion uses the same check by passing "DELETED" as the status.
QCoro::Task<bool> UserManagementPage::confirmOwnAccountChange(AdminMemberResponse member, QString status)
{
    if (!isOwnAccount(member) || status == u"ACTIVE")
        co_return true;
    const auto &l = l10n::catalogue();
    AdminConfirmSettings settings{
        .context = this,
        .title = l.ownAccountStatusChangeTitle(),
        .message = l.ownAccountStatusChangeWarning(statusText(status)),
        .destructive = true,
    };
    co_return co_await showAdminConfirmDialog(std::move(settings));
}

// Deleting one's own account takes two confirmations, the account warning and then the general
// one; for other members only the second appears. Declining either ends the coroutine before
// anything is sent.
QCoro::Task<> UserManagementPage::runDelete(AdminMemberResponse member)
{
    if (!co_await m_actions.guard(confirmOwnAccountChange(member, u"DELETED"_qs)))
        co_return;
    const QString message = u"確定要刪除用戶 "_qs + member.username + u"（"_qs + member.email.value_or(QString())
                            + u"）嗎？此操作無法撤銷。"_qs;
    AdminConfirmSettings settings{
        .context = this,
        .title = l10n::catalogue().confirmDeleteUser(),
        .message = message,
        .confirmText = u"確認"_qs,
        .cancelText = l10n::catalogue().cancel(),
        .destructive = true,
    };
    QCoro::Task<bool> dialog = showAdminConfirmDialog(std::move(settings));
    const bool yes = co_await m_actions.guard(std::move(dialog));
    if (!yes)
        co_return;
    const MemberActionResult done = co_await m_state.deleteMember(member.id);
    if (done.done)
        AppToast::success(this, done.message);
    else
        AppToast::error(this, done.message);
}

void UserManagementPage::showUserForm(std::optional<AdminMemberResponse> member)
{
    m_actions.launch(runUserForm(std::move(member)), u"UserManagementPage.form"_qs);
}

// One form serves both cases. Creating asks for a password and a role; editing leaves those two
// out and offers the status instead. User name, email, phone and remark appear in both.
QCoro::Task<> UserManagementPage::runUserForm(std::optional<AdminMemberResponse> member)
{
    const auto &l = l10n::catalogue();
    const bool editing = member.has_value();
    QList<FormFieldConfig> fields;
    fields.append({.key = u"username"_qs,
                   .label = l.registerUsername(),
                   .validator = [](const QVariant &value) -> std::optional<QString> {
                       if (value.toString().isEmpty())
                           return u"請輸入名稱"_qs;
                       return std::nullopt;
                   }});
    if (!editing) {
        fields.append({.key = u"password"_qs,
                       .label = l.password(),
                       .validator = [](const QVariant &value) -> std::optional<QString> {
                           if (value.toString().isEmpty())
                               return u"請輸入密碼"_qs;
                           return std::nullopt;
                       },
                       .obscureText = true});
    }
    fields.append(
        {.key = u"email"_qs, .label = l.email(), .validator = [](const QVariant &value) -> std::optional<QString> {
             // Checks only for an "@": "a@b" passes, while "ab" and an empty text are refused.
             const QString text = value.toString();
             if (text.isEmpty() || !text.contains(u'@'))
                 return u"請輸入有效 Email"_qs;
             return std::nullopt;
         }});
    if (!editing) {
        fields.append({.key = u"role"_qs,
                       .label = l.role(),
                       .type = FieldType::dropdown,
                       .validator = [](const QVariant &value) -> std::optional<QString> {
                           if (!value.isValid() || value.toString().isEmpty())
                               return u"請選擇角色"_qs;
                           return std::nullopt;
                       },
                       .items = {{u"ADMIN"_qs, l.userRoleAdmin()}, {u"USER"_qs, l.userRoleUser()}}});
    }
    fields.append({.key = u"phone"_qs, .label = l.registerPhone()});
    if (editing) {
        QList<FormMenuItem> statuses;
        for (const QString &wire : statusWires())
            statuses.append({wire, statusText(wire)});
        fields.append({.key = u"status"_qs, .label = l.status(), .type = FieldType::dropdown, .items = statuses});
    }
    fields.append({.key = u"remark"_qs, .label = l.notesLabel()});
    QVariantMap initial;
    QString status = u"ACTIVE"_qs;
    if (member) {
        initial.insert(u"username"_qs, member->username);
        initial.insert(u"email"_qs, member->email.value_or(QString()));
        initial.insert(u"phone"_qs, member->phone.value_or(QString()));
        initial.insert(u"remark"_qs, member->remark.value_or(QString()));
        // Only a status among the dropdown's options is preselected; any other wire value leaves
        // ACTIVE as the initial value.
        if (statusWires().contains(member->status.wireText()))
            status = member->status.wireText();
    }
    initial.insert(u"status"_qs, status);
    QPointer<UserManagementPage> self(this);
    const QString title = editing ? u"編輯用戶"_qs : u"新增用戶"_qs;
    // The refusal rules connect a failure code to the field it concerns: submitUserForm() throws
    // FormRefusal with the code, and "EMAIL_TAKEN" belongs to the email field.
    FormDialogSettings settings{
        .context = this,
        .title = title,
        .fields = fields,
        .initialValues = initial,
        .onSubmit = [self, member](FormStateData values) -> QCoro::Task<> {
            // The lambda is no coroutine itself but has to return a task, so a page that has gone
            // is answered with one that finishes at once.
            if (!self)
                return []() -> QCoro::Task<> { co_return; }();
            // The values are gathered by field key, so the keys must match those in `fields`.
            // Without a status field, as when creating, the status is ACTIVE; without a role
            // field, as when editing, the role text is empty.
            return self->submitUserForm(member,
                                        {.username = values.get(u"username"_qs),
                                         .password = values.get(u"password"_qs),
                                         .email = values.get(u"email"_qs),
                                         .phone = values.get(u"phone"_qs),
                                         .role = values.getDropdown<QString>(u"role"_qs).value_or(QString()),
                                         .status = values.getDropdown<QString>(u"status"_qs).value_or(u"ACTIVE"_qs),
                                         .remark = values.get(u"remark"_qs)});
        },
        .refusalRules = {{.field = u"username"_qs, .code = u"USERNAME_TAKEN"_qs},
                         {.field = u"email"_qs, .code = u"EMAIL_TAKEN"_qs}},
    };
    // Held in a local before it is awaited for the reason given in runStatusChange(): no temporary
    // may remain in the co_await statement.
    QCoro::Task<> form = showFormDialog(std::move(settings));
    co_await m_actions.guard(std::move(form));
}

QCoro::Task<> UserManagementPage::submitUserForm(std::optional<AdminMemberResponse> member, MemberFormValues values)
{
    QPointer<UserManagementPage> self(this);
    std::optional<qint64> id;
    // Without an id saveMember() is asked to create a member, with one to change it.
    if (member)
        id = member->id;
    const MemberActionResult done = co_await m_state.saveMember(id, std::move(values));
    // The page may have been destroyed during the request, so this check has to come before any
    // further use of its members or of `this`.
    if (!self)
        co_return;
    // The form stays open with what was typed; the bar says it in the page's words.
    if (!done.done)
        throw FormRefusal(done.failure, done.message);
    AppToast::success(this, done.message);
}

void UserManagementPage::resetPassword(const AdminMemberResponse &member)
{
    m_actions.launch(runReset(member), u"UserManagementPage.reset"_qs);
}

// Opens one dialog with two ways to reset, each passed as a callback that carries its own copy of
// the member. The callbacks test the page pointer before calling into the page, as the dialog may
// use them much later.
QCoro::Task<> UserManagementPage::runReset(AdminMemberResponse member)
{
    QPointer<UserManagementPage> self(this);
    DirectPasswordReset direct = [self, member](QString password, NewPasswordSource source) -> QCoro::Task<> {
        if (!self)
            return []() -> QCoro::Task<> { co_return; }();
        return self->directReset(member, std::move(password), source);
    };
    CodePasswordReset byCode = [self, member](QString code, QString) -> QCoro::Task<> {
        // The code path sends only the e-mail and the code: the typed password goes no further.
        if (!self)
            return []() -> QCoro::Task<> { co_return; }();
        return self->codeReset(member, std::move(code));
    };
    QCoro::Task<> dialog = showResetPasswordDialog(this, member, m_services.auth, std::move(direct), std::move(byCode));
    co_await m_actions.guard(std::move(dialog));
}

QCoro::Task<> UserManagementPage::directReset(AdminMemberResponse member, QString password, NewPasswordSource source)
{
    // The page's loading flag stays as it is: it would put placeholders in place of the rows behind the dialogs,
    // whose own busy state tells that the reset runs.
    QPointer<UserManagementPage> self(this);
    const bool done =
        co_await resetMemberPasswordDirectly(this, m_services.members, member, std::move(password), source);
    // A vanished page ends the task normally and not with an exception; there is no list left to
    // reload.
    if (!self)
        co_return;
    // A refused reset keeps the dialog with what was typed; the page has said why.
    if (!done)
        throw FormStayOpen();
    reloadAfterReset();
}

// Differs from directReset() in its means: it works through the auth service with a code, not
// through the members service with a password. The outcome is handled alike, with an exception on
// refusal and a reload on success.
QCoro::Task<> UserManagementPage::codeReset(AdminMemberResponse member, QString code)
{
    QPointer<UserManagementPage> self(this);
    const bool done = co_await resetMemberPasswordByCode(this, m_services.auth, member, std::move(code));
    if (!self)
        co_return;
    // A refused reset keeps the dialog with what was typed; the page has said why.
    if (!done)
        throw FormStayOpen();
    reloadAfterReset();
}

void UserManagementPage::reloadAfterReset()
{
    // A quiet load: the rows stay where they are until the server's page replaces them.
    m_state.listLoad().launch(m_state.load(std::nullopt, false), u"UserManagementPage.afterReset"_qs);
}

void UserManagementPage::showDetails(const AdminMemberResponse &member)
{
    UserDetailsTexts texts;
    // The page's own static functions supply the wording, so the dialog names a role or status
    // exactly as the table does.
    texts.roleText = &UserManagementPage::roleText;
    texts.statusText = &UserManagementPage::statusText;
    QPointer<UserManagementPage> self(this);
    texts.onViewTransactions = [self, member](bool) {
        // The dialog has closed itself when it asks.
        if (self)
            self->goToUserTransactions(member);
    };
    // The task has already run to its first suspension when launch() receives it, and the dialog
    // is filled by then. Passing `member` on by reference is therefore enough here, while the
    // callback above keeps a copy for its later use.
    m_actions.launch(showUserDetailsDialog(this, member, std::move(texts)), u"UserManagementPage.details"_qs);
}

void UserManagementPage::goToUserTransactions(const AdminMemberResponse &member)
{
    // Without a callback the action does nothing. Only the member's id is passed on, and finding
    // the transactions is left to the receiver.
    if (m_onViewUserTransactions)
        m_onViewUserTransactions(member.id);
}

} // namespace porlu::features::admin

#include "moc_user_management_page.cpp"
