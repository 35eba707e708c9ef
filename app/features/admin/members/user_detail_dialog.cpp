/*
 * Builds a modal dialog that shows one member's account data and app usage signals, and suspends
 * the calling coroutine until it goes away. The content is put together once from the member
 * passed in, as two grids of label and value rows inside a scroll area, so later changes to the
 * member do not reach an open dialog. Role and status wording and the jump to the transactions
 * come in as callbacks, which may be empty. A completer ties the dialog's end, by a button or by
 * destruction, to the end of the awaited task.
 */
#include "features/admin/members/user_detail_dialog.h"

#include "core/async/completer.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/date_time_formatter.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace porlu::features::admin {

using namespace core;

namespace {

// Converts the wire time to local time before formatting, so the text follows the clock of the
// machine that shows it. A missing time gives an empty string, which leaves the row in place with
// a blank value.
QString memberDetailTime(const std::optional<api::WireDateTime> &value)
{
    if (!value)
        return QString();
    return DateTimeFormatter::format(DateTimeFormatter::toLocalTime(*value), DateTimeFormatType::dateTime,
                                     u"yyyy-MM-dd HH:mm:ss"_qs);
}

// One "label: value" row; the value is plain text and wraps.
void addMemberDetailRow(QGridLayout *grid, QWidget *parent, const QString &label, const QString &value,
                        const QString &key)
{
    // Read before either widget is added, so that label and value land in the same row. An empty
    // QGridLayout already counts one row, so the first entry goes to row 1 and the next to row 2.
    const int row = grid->rowCount();
    QLabel *name = makePlainLabel(
        label + u":"_qs,
        themeTextStyle(parent, TextStyle::bodyMedium, QFont::Bold, withOpacity(kitScheme(parent).onSurface, 0.7)),
        parent);
    // The member rows and the usage rows sit in two separate grids; the fixed width keeps their
    // value columns aligned with each other.
    name->setFixedWidth(100);
    name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QLabel *text = makePlainLabel(value, UIText::bodyMedium(parent), parent);
    // Named after the key and not the label, so a reworded label leaves the name alone: key
    // "email" gives "userDetail_email".
    text->setObjectName(u"userDetail_"_qs + key);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(name, row, 0);
    grid->addWidget(text, row, 1);
}

} // namespace

// Looks the wire value up in a table built on the first call. A value the table does not hold
// comes back unchanged, so a new mode shows its raw wire text instead of a blank.
QString formatMemberVisitMode(const QString &wire)
{
    static const QHash<QString, QString> names{
        {u"PWA_STANDALONE"_qs, u"PWA standalone"_qs},
        {u"PWA_FULLSCREEN"_qs, u"PWA fullscreen"_qs},
        {u"PWA_MINIMAL_UI"_qs, u"PWA minimal-ui"_qs},
        {u"TELEGRAM_WEBVIEW"_qs, u"Telegram WebView"_qs},
        {u"IN_APP_BROWSER"_qs, u"內嵌瀏覽器"_qs},
        {u"BROWSER"_qs, u"一般瀏覽器"_qs},
        {u"UNKNOWN"_qs, u"未知"_qs},
    };
    return names.value(wire, wire);
}

// QCoro starts a task at once and runs it to its first suspension, and `member` is read only
// before the co_await at the end. The reference therefore has to live for the call itself, not for
// as long as the dialog is open; any new use of it belongs above that await.
QCoro::Task<> showUserDetailsDialog(QWidget *context, const api::AdminMemberResponse &member, UserDetailsTexts texts)
{
    const auto &l = l10n::catalogue();
    auto *dialog = new QDialog(context);
    dialog->setObjectName(u"userDetailsDialog"_qs);
    // The dialog deletes itself once closed, so nothing after the final await may touch `dialog`
    // or its children.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->setMinimumWidth(380);
    const AppColorScheme &scheme = kitScheme(dialog);
    auto *outer = new QVBoxLayout(dialog);
    const QWidget *window = context ? context->window() : nullptr;
    // Windows narrower than 650 get slim side margins: a width of 600 gives 16, while 650 or a
    // null context gives 40.
    const int side = window && window->width() < 650 ? 16 : 40;
    outer->setContentsMargins(side, 24, side, 24);

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(new IconLabel(u"person"_qs, 22, scheme.onSurface, dialog));
    titleRow->addWidget(makePlainLabel(l.userDetails(), UIText::headingSmall(dialog), dialog), 1);
    outer->addLayout(titleRow);

    auto *scroll = new QScrollArea(dialog);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The details sit on the dialog's own background (the dark theme painted the viewport black).
    scroll->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_qs);
    scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget(scroll);
    content->setObjectName(u"userDetailsContent"_qs);
    content->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the transparent background on this widget alone and off the labels
    // inside it.
    content->setStyleSheet(u"QWidget#userDetailsContent { background: transparent; }"_qs);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(16);
    grid->setColumnStretch(1, 1);
    addMemberDetailRow(grid, content, u"用戶 ID"_qs, QString::number(member.id), u"id"_qs);
    addMemberDetailRow(grid, content, u"用戶名稱"_qs, member.username, u"username"_qs);
    addMemberDetailRow(grid, content, u"Email"_qs, member.email.value_or(QString()), u"email"_qs);
    addMemberDetailRow(grid, content, u"Phone"_qs, member.phone.value_or(u"Not set"_qs), u"phone"_qs);
    // Calling an empty std::function throws, so a caller that supplies no wording gets a blank
    // value here; the status row does the same.
    addMemberDetailRow(grid, content, u"角色"_qs, texts.roleText ? texts.roleText(member.role.wireText()) : QString(),
                       u"role"_qs);
    addMemberDetailRow(grid, content, u"狀態"_qs,
                       texts.statusText ? texts.statusText(member.status.wireText()) : QString(), u"status"_qs);
    addMemberDetailRow(grid, content, u"創建時間"_qs, memberDetailTime(member.createdAt), u"createdAt"_qs);
    addMemberDetailRow(grid, content, u"最後更新"_qs, memberDetailTime(member.updatedAt), u"updatedAt"_qs);
    // The row depends on the remark being present, not on its text: a present but empty remark
    // still gets a row.
    if (member.remark)
        addMemberDetailRow(grid, content, u"備註"_qs, *member.remark, u"remark"_qs);
    column->addLayout(grid);

    auto *divider = new QFrame(content);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);

    // A member without usage data gets a default object, so the rows below read one object in
    // either case and fall back field by field.
    const api::AdminMemberPwaUsageResponse usage = member.pwaUsage.value_or(api::AdminMemberPwaUsageResponse());
    const bool observed = usage.pwaUsageObserved.value_or(false);
    auto *pwaHeader = new QHBoxLayout;
    pwaHeader->addWidget(
        new IconLabel(u"install_desktop"_qs, 18, observed ? scheme.primary : scheme.onSurfaceVariant, content));
    pwaHeader->addWidget(
        makePlainLabel(u"PWA 使用信號"_qs, themeTextStyle(content, TextStyle::titleSmall, QFont::Bold), content), 1);
    column->addLayout(pwaHeader);
    auto *pwaGrid = new QGridLayout;
    pwaGrid->setVerticalSpacing(16);
    pwaGrid->setColumnStretch(1, 1);
    addMemberDetailRow(pwaGrid, content, u"觀測狀態"_qs,
                       observed ? u"已觀測到使用信號"_qs : u"尚未觀測到 PWA 使用信號"_qs, u"pwaObserved"_qs);
    addMemberDetailRow(pwaGrid, content, u"PWA 啟動"_qs,
                       usage.pwaLaunchObserved.value_or(false) ? u"已觀測到 PWA 啟動"_qs : u"尚未觀測到 PWA 啟動"_qs,
                       u"pwaLaunch"_qs);
    if (usage.lastVisitMode)
        addMemberDetailRow(pwaGrid, content, u"最近模式"_qs, formatMemberVisitMode(usage.lastVisitMode->wireText()),
                           u"visitMode"_qs);
    if (usage.lastPlatform && !usage.lastPlatform->isEmpty())
        addMemberDetailRow(pwaGrid, content, u"平台"_qs, *usage.lastPlatform, u"platform"_qs);
    if (usage.lastVisitAt)
        addMemberDetailRow(pwaGrid, content, u"最近訪問"_qs, memberDetailTime(usage.lastVisitAt), u"lastVisit"_qs);
    if (usage.lastPwaLaunchAt)
        addMemberDetailRow(pwaGrid, content, u"最近啟動"_qs, memberDetailTime(usage.lastPwaLaunchAt), u"lastLaunch"_qs);
    addMemberDetailRow(pwaGrid, content, u"啟動次數"_qs, QString::number(usage.pwaLaunchCount.value_or(0)),
                       u"launchCount"_qs);
    // Both counts share one row: 3 prompts and 1 installation read "beforeinstallprompt 3
    // 次，appinstalled 1 次", and a missing count shows as 0.
    addMemberDetailRow(pwaGrid, content, u"安裝提示"_qs,
                       u"beforeinstallprompt "_qs + QString::number(usage.beforeInstallPromptCount.value_or(0))
                           + u" 次，appinstalled "_qs + QString::number(usage.appInstalledEventCount.value_or(0))
                           + u" 次"_qs,
                       u"installPrompts"_qs);
    column->addLayout(pwaGrid);
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    QPushButton *transactions = makeTextButton(l.viewCashFlowTransactions(), dialog, u"receipt_long"_qs);
    transactions->setObjectName(u"userDetailsTransactions"_qs);
    QPushButton *close = makeTextButton(u"關閉"_qs, dialog);
    close->setObjectName(u"userDetailsClose"_qs);
    buttons->addWidget(transactions);
    buttons->addStretch(1);
    buttons->addWidget(close);
    outer->addLayout(buttons);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    // The callback is copied into the lambda because `texts` belongs to the coroutine's frame.
    // Closing only schedules the dialog's deletion, so the copy is still alive when it is called
    // after accept().
    QObject::connect(transactions, &QPushButton::clicked, dialog, [dialog, open = texts.onViewTransactions] {
        // The dialog goes before the member's transactions open over the page.
        dialog->accept();
        if (open)
            open(true);
    });

    // Two endings complete the wait: a normal close through finished, and destruction without one,
    // for instance when the parent page is deleted. Without the second, the awaiting coroutine
    // would never resume in that case.
    Completer<bool> closed;
    QObject::connect(dialog, &QDialog::finished, dialog, [closed](int) mutable { closed.complete(true); });
    QObject::connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(false); });
    // open() returns at once instead of running a nested event loop as exec() does, so the waiting
    // is left to the await. The connections are made first so that no ending is missed.
    dialog->open();
    co_await closed.value();
}

} // namespace porlu::features::admin
