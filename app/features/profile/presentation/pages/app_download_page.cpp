/*
 * Shows how to install the app on the device at hand and offers the Windows ZIP for download. The
 * device kind comes from the menu choice or else from the user agent, and decides the title, the
 * intro and the guide. The constructor builds the lasting frame once; rebuild() then replaces the
 * whole card from the current state whenever that state changes. Two coroutines feed it, one
 * starting the install service and one loading the version list, and both finish with a rebuild.
 * The version fields they set are read by the Windows section, which also leads to the download.
 */
#include "features/profile/presentation/pages/app_download_page.h"
#include "features/profile/presentation/pages/profile_widgets/subpage_frame.h"

#include "features/profile/presentation/pages/app_download/install_guides.h"

#include "core/async/attempt.h"
#include "core/router/app_router.h"
#include "core/services/placeholder_platform_services.h"
#include "core/services/url_launcher.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/ui_kit/secondary_flow_scaffold.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/error_display_helper.h"

#include "porlu/api/api/tovin_deployment_api.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace porlu::features::profile {

using namespace core;

namespace {

Q_LOGGING_CATEGORY(lcAppDownload, "AppDownloadPage")

struct KindContent {
    // contentFor() fills the fields by position and all are strings, so reordering them would swap
    // texts and icons without a compile error.
    QString introIcon;
    QString headline;
    QString pill;
    QString pillIcon;
    QString description;
};

// The unknown kind leaves the switch and gets the general text at the end. There is no default
// label, so compilers can warn when a new kind is added without its text.
KindContent contentFor(InstallDeviceKind kind)
{
    switch (kind) {
    case InstallDeviceKind::ios:
        return {u"phone_iphone"_qs, u"用 Safari 加入主畫面"_qs, u"iPhone"_qs, u"add_to_home_screen"_qs,
                u"開啟 Safari 後，透過分享選單加入主畫面。"_qs};
    case InstallDeviceKind::android:
        return {u"android"_qs, u"用瀏覽器安裝"_qs, u"PWA"_qs, u"add_to_home_screen"_qs,
                u"使用 Chrome 或 Edge 選單安裝到主畫面。"_qs};
    case InstallDeviceKind::windows:
        return {u"desktop_windows"_qs, u"下載 Windows ZIP"_qs, u"Windows"_qs, u"download"_qs,
                u"下載 ZIP 後解壓縮，執行 porlu-market.exe。"_qs};
    case InstallDeviceKind::desktop:
        return {u"desktop_windows"_qs, u"新增桌面捷徑"_qs, u"PWA"_qs, u"add_to_home_screen"_qs,
                u"可用瀏覽器安裝提示新增桌面捷徑。"_qs};
    case InstallDeviceKind::telegramInAppBrowser:
        return {u"open_in_browser"_qs, u"先用瀏覽器開啟"_qs, u"TG"_qs, u"open_in_browser"_qs,
                u"Telegram 裡不能直接新增捷徑。請先用 Safari 或 Chrome 開啟。"_qs};
    case InstallDeviceKind::inAppBrowser:
        return {u"open_in_browser"_qs, u"請改用瀏覽器開啟"_qs, u"提示"_qs, u"open_in_browser"_qs,
                u"Telegram 或社群 App 內建瀏覽器通常不能新增捷徑。"_qs};
    case InstallDeviceKind::unknown: break;
    }
    return {u"add_to_home_screen"_qs, u"新增捷徑"_qs, u"PWA"_qs, u"add_to_home_screen"_qs,
            u"新增後可從主畫面或桌面快速開啟 PorluMarket。"_qs};
}

// The sort key of a version: its release time, or the creation time when no release time is set.
qint64 versionTime(const api::AppVersion &version)
{
    return (version.releaseTime ? *version.releaseTime : version.createdAt).microsecondsSinceEpoch();
}

// The callers check first that a release time is set; there is no fallback to the creation time
// here.
QString releaseDate(const api::AppVersion &version)
{
    return DateTimeFormatter::format(version.releaseTime, DateTimeFormatType::dateTime, u"yyyy-MM-dd"_qs);
}

QColor translucent(QColor colour, qreal alpha)
{
    colour.setAlphaF(alpha);
    return colour;
}

// `name` is also the style selector, so it has to be usable in a style sheet as it stands. The
// selector keeps the background off the labels inside, which are frames to Qt as well.
QWidget *infoChip(const QString &name, const QString &icon, const QString &text, QColor accent)
{
    auto *chip = new QFrame;
    chip->setObjectName(name);
    chip->setStyleSheet(
        u"QFrame#%1{background:%2;border-radius:14px;}"_qs.arg(name, translucent(accent, 0.10).name(QColor::HexArgb)));
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(10, 4, 12, 4);
    row->setSpacing(6);
    row->addWidget(new IconLabel(icon, 16, accent, chip));
    QLabel *label = makePlainLabel(text, themeTextStyle(chip, TextStyle::labelMedium, 600, accent), chip);
    label->setObjectName(u"chipText"_qs);
    row->addWidget(label);
    return chip;
}

// An already finished task, for a callback that must return one although there is nothing to wait
// for.
QCoro::Task<> nothingToDo()
{
    co_return;
}

} // namespace

// The order of the checks decides. In-app browsers usually name the phone's system too, so they
// are tested before the systems: a text with both "iPhone" and "FBAN" gives inAppBrowser, not ios.
// The desktop kind is never detected, it comes from a choice; a user agent that matches no token,
// such as a plain Mac browser, gives unknown.
InstallEnvironment InstallEnvironment::detect(std::optional<InstallDeviceKind> chosen, const QString &userAgent)
{
    if (chosen)
        return {*chosen};
    const QString text = userAgent.toLower();
    if (text.contains(u"telegram"))
        return {InstallDeviceKind::telegramInAppBrowser};
    // The tokens are compared with the lower-cased text, so they must be lower case themselves.
    // The space before "line/" keeps words that merely end in it, such as "online/", from
    // matching.
    static const QStringList inApp{u" line/"_qs,    u"fbav"_qs,           u"fban"_qs,
                                   u"instagram"_qs, u"micromessenger"_qs, u"; wv)"_qs};
    for (const QString &token : inApp) {
        if (text.contains(token))
            return {InstallDeviceKind::inAppBrowser};
    }
    if (text.contains(u"iphone") || text.contains(u"ipad") || text.contains(u"ipod"))
        return {InstallDeviceKind::ios};
    if (text.contains(u"android"))
        return {InstallDeviceKind::android};
    if (text.contains(u"windows"))
        return {InstallDeviceKind::windows};
    return {InstallDeviceKind::unknown};
}

// Windows has no line because its section carries its own instructions. The default covers ios,
// android, desktop and unknown.
std::optional<QString> InstallEnvironment::helperText() const
{
    switch (kind) {
    case InstallDeviceKind::windows: return std::nullopt;
    case InstallDeviceKind::telegramInAppBrowser: return u"先從 Telegram 選單改用瀏覽器，再依裝置加入主畫面。"_qs;
    case InstallDeviceKind::inAppBrowser: return u"先切到系統瀏覽器後，再加入主畫面。"_qs;
    default: return u"照下面步驟完成。"_qs;
    }
}

// The order matters: the title, canvas and column must exist before updatePadding() and rebuild()
// use them, and the loads come last. A QCoro task runs at once up to its first wait, so both
// coroutines may already call rebuild() inside this constructor.
AppDownloadPage::AppDownloadPage(AppDownloadServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
{
    setObjectName(u"appDownloadPage"_qs);
    const auto &l = l10n::catalogue();
    QVBoxLayout *outer = subpageColumn(this);
    QToolButton *back = subpageBackButton(this, l.notFoundBackButton(), [this] { m_services.router.pop(); });
    // The handlers hold a guarded pointer, which turns null when the page is destroyed, and check
    // it before use.
    QPointer<AppDownloadPage> self(this);
    m_title = makePlainLabel(QString(), themeTextStyle(this, TextStyle::titleMedium, 500), this);
    m_title->setObjectName(u"appDownloadTitle"_qs);
    m_menuButton = new QToolButton(this);
    m_menuButton->setObjectName(u"appDownloadMenuButton"_qs);
    m_menuButton->setIcon(materialIcon(u"more_horiz"_qs));
    m_menuButton->setToolTip(core::plainToolTip(u"其他方案"_qs));
    m_menuButton->setAccessibleName(u"其他方案"_qs);
    connect(m_menuButton, &QToolButton::clicked, this, [self] {
        if (!self)
            return;
        // A new menu is built for each click, so its ticks match the current choice, and it
        // deletes itself once closed. popup() returns immediately; the menu opens at the button's
        // lower left corner.
        QMenu *menu = self->buildInstallMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(self->m_menuButton->mapToGlobal(QPoint(0, self->m_menuButton->height())));
    });
    outer->addWidget(AppBarBase::build(
        this, AppBarOptions{.titleWidget = m_title, .leading = back, .actions = {m_menuButton}, .canPop = true}));

    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"appDownloadDedicatedBody"_qs);
    // The canvas follows the width of the viewport, while the column inside it grows to 920 at
    // most.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *canvas = new QWidget;
    m_canvas = new QHBoxLayout(canvas);
    auto *column = new QWidget(canvas);
    column->setObjectName(u"appDownloadColumn"_qs);
    column->setMaximumWidth(920);
    m_column = new QVBoxLayout(column);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_canvas->addWidget(column, 1);
    scroll->setWidget(canvas);
    // The callback is an ordinary function that hands on the page's task, not a coroutine of its
    // own. So no suspended frame depends on what the lambda captured, but each path has to return
    // a task.
    auto *refresh = new RefreshIndicator(scroll, [self]() -> QCoro::Task<> {
        if (self)
            return self->refreshPage();
        return nothingToDo();
    });
    outer->addWidget(refresh, 1);
    updatePadding();
    rebuild();
    // The two loads start independently here, so the version list doesn't wait for the install
    // service. A refresh runs them one after the other.
    m_installLoad.launch(initializePwaInstall(), u"AppDownloadPage.pwa"_qs);
    m_load.launch(loadAppVersions(), u"AppDownloadPage.versions"_qs);
}

// Worked out anew on each call and not stored, so a new choice counts from the next rebuild on. An
// empty choice falls back to the user agent.
InstallEnvironment AppDownloadPage::environment() const
{
    return InstallEnvironment::detect(m_selectedInstallKind, m_services.userAgent);
}

QString AppDownloadPage::titleText() const
{
    return environment().kind == InstallDeviceKind::windows ? u"下載 Windows ZIP"_qs : u"新增 PorluMarket 捷徑"_qs;
}

// The width of the whole window decides, not that of the page, so a page in a narrow pane of a
// wide window still gets 32.
int AppDownloadPage::sidePadding() const
{
    return window()->width() >= kWidePaddingMinWidth ? 32 : 16;
}

void AppDownloadPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updatePadding();
}

// Runs on each resize and once from the constructor, because the side margin can change with the
// window; top and bottom stay the same.
void AppDownloadPage::updatePadding()
{
    const int side = sidePadding();
    m_canvas->setContentsMargins(side, 24, side, 32);
}

QMenu *AppDownloadPage::buildInstallMenu()
{
    const auto &l = l10n::catalogue();
    auto *menu = new QMenu(this);
    menu->setObjectName(u"appDownloadMenu"_qs);
    menu->setStyleSheet(u"QMenu::item{height:48px;padding:0 16px 0 8px;}QMenu::icon{padding-left:8px;}"_qs);
    QPointer<AppDownloadPage> self(this);
    // `checked` has three meanings: empty for a plain command such as refresh, otherwise a tick
    // that is on or off. The lambda refers to local variables, so it must not outlive this
    // function; the click handler inside it therefore copies `self` and `action`.
    const auto add = [&](AppDownloadMenuAction action, const QString &name, const QString &label, const QString &icon,
                         std::optional<bool> checked) {
        QAction *entry = menu->addAction(icon.isEmpty() ? QIcon() : materialIcon(icon), label);
        entry->setObjectName(name);
        if (checked) {
            entry->setCheckable(true);
            entry->setChecked(*checked);
        }
        connect(entry, &QAction::triggered, this, [self, action] {
            if (self)
                self->handleInstallMenuAction(action);
        });
    };
    // An empty choice equals no kind, so with automatic detection none of the device entries is
    // ticked, just the one for the current device.
    const auto chosen = [this](InstallDeviceKind kind) { return m_selectedInstallKind == kind; };
    add(AppDownloadMenuAction::refresh, u"menuRefresh"_qs, l.refresh(), u"refresh"_qs, std::nullopt);
    menu->addSeparator();
    add(AppDownloadMenuAction::currentDevice, u"menuCurrentDevice"_qs, u"目前裝置"_qs, QString(),
        !m_selectedInstallKind.has_value());
    add(AppDownloadMenuAction::ios, u"menuIos"_qs, u"iPhone / iPad"_qs, u"phone_iphone"_qs,
        chosen(InstallDeviceKind::ios));
    add(AppDownloadMenuAction::android, u"menuAndroid"_qs, u"Android"_qs, u"android"_qs,
        chosen(InstallDeviceKind::android));
    add(AppDownloadMenuAction::desktop, u"menuDesktop"_qs, u"桌面瀏覽器"_qs, u"desktop_windows"_qs,
        chosen(InstallDeviceKind::desktop));
    add(AppDownloadMenuAction::telegram, u"menuTelegram"_qs, u"Telegram 內"_qs, u"open_in_browser"_qs,
        chosen(InstallDeviceKind::telegramInAppBrowser));
    add(AppDownloadMenuAction::windows, u"menuWindows"_qs, u"Windows ZIP"_qs, u"download"_qs,
        chosen(InstallDeviceKind::windows));
    return menu;
}

// Refresh is the one action that loads anything. The others redraw the page from the versions it
// already has.
void AppDownloadPage::handleInstallMenuAction(AppDownloadMenuAction action)
{
    switch (action) {
    case AppDownloadMenuAction::refresh: m_load.launch(refreshPage(), u"AppDownloadPage.refresh"_qs); return;
    case AppDownloadMenuAction::currentDevice: selectInstallKind(std::nullopt); return;
    case AppDownloadMenuAction::ios: selectInstallKind(InstallDeviceKind::ios); return;
    case AppDownloadMenuAction::android: selectInstallKind(InstallDeviceKind::android); return;
    case AppDownloadMenuAction::desktop: selectInstallKind(InstallDeviceKind::desktop); return;
    case AppDownloadMenuAction::windows: selectInstallKind(InstallDeviceKind::windows); return;
    case AppDownloadMenuAction::telegram: selectInstallKind(InstallDeviceKind::telegramInAppBrowser); return;
    }
}

// An empty `kind` returns to detection by the user agent. The version list and a running load are
// left alone, so switching back and forth costs no request.
void AppDownloadPage::selectInstallKind(std::optional<InstallDeviceKind> kind)
{
    m_selectedInstallKind = kind;
    rebuild();
}

// The list is loaded even when the install service fails to start, since that failure is only
// logged.
QCoro::Task<> AppDownloadPage::refreshPage()
{
    co_await initializePwaInstall();
    co_await loadAppVersions();
}

// The service is one shared instance, so it may have been started elsewhere already; then nothing
// is awaited and the page is just rebuilt.
QCoro::Task<> AppDownloadPage::initializePwaInstall()
{
    PwaInstallService &install = PwaInstallService::instance();
    if (!install.isInitialized()) {
        // A failure changes nothing: the page is built the same way.
        auto done = co_await m_installLoad.guard(attempt(install.initialize()));
        if (!done)
            qCWarning(lcAppDownload) << "Install service did not start:" << done.describeForLog();
    }
    rebuild();
}

QCoro::Task<> AppDownloadPage::loadAppVersions()
{
    // Of overlapping loads the latest one started applies its answer.
    m_load.begin(LoadState::loading);
    // The flag and the cleared error must be set before the rebuild, which then shows the
    // placeholder bars in place of the old list or the old error.
    m_isLoadingVersions = true;
    m_versionsError.reset();
    rebuild();
    // Both optional arguments stay empty; the Windows versions are picked from the answer on this
    // side. attempt() turns a failure into a value, so the lines below run in either case and the
    // loading flag gets cleared.
    auto reply = co_await m_load.guard(attempt(m_services.deployment.getApps(std::nullopt, std::nullopt)));
    const auto &l = l10n::catalogue();
    if (reply) {
        // A successful answer without a list counts as an empty one. After a failure the previous
        // list stays in the field, but the Windows section checks the error first and doesn't show
        // it.
        m_appVersions = reply->value_or(QList<api::AppVersion>());
    } else {
        m_versionsError =
            l.operationFailedWithError(ErrorDisplayHelper::getErrorMessage(reply.failure(), l.loadDataFailed()));
    }
    // Cleared before the rebuild below, or the placeholder bars would stay on screen. "Empty" here
    // refers to the whole list: with Android versions alone the load counts as content, while the
    // Windows section still shows its own empty panel.
    m_isLoadingVersions = false;
    m_load.show(m_versionsError ? LoadState::error : m_appVersions.isEmpty() ? LoadState::empty : LoadState::content);
    rebuild();
}

// The whole name must match, in any case: "Windows" counts, "windows-x64" does not.
bool AppDownloadPage::isWindows(const api::AppVersion &version)
{
    return version.platform.toLower() == u"windows"_qs;
}

// Sorts a filtered copy, newest first, so the page's own list keeps its order. The stable sort
// settles ties by that order: of two versions with the same time the one listed first wins.
// Without any Windows version the result is empty.
std::optional<api::AppVersion> AppDownloadPage::latestWindowsVersion(const QList<api::AppVersion> &versions)
{
    QList<api::AppVersion> windows;
    for (const api::AppVersion &version : versions) {
        if (isWindows(version))
            windows.append(version);
    }
    if (windows.isEmpty())
        return std::nullopt;
    std::stable_sort(windows.begin(), windows.end(), [](const api::AppVersion &a, const api::AppVersion &b) {
        return versionTime(a) > versionTime(b);
    });
    return windows.first();
}

std::optional<api::AppVersion> AppDownloadPage::getLatestPlatformVersion() const
{
    return latestWindowsVersion(m_appVersions);
}

// The file name has to end in ".zip", but the address may contain it anywhere, so one with a query
// after it, as in "app.zip?x=1", counts too.
bool AppDownloadPage::isWindowsZip(const api::AppVersion &version)
{
    return isWindows(version)
           && (version.fileName.toLower().endsWith(u".zip"_qs) || version.downloadUrl.toLower().contains(u".zip"_qs));
}

// The units are powers of 1024 with one decimal, bytes excepted: 1023 gives "1023 B", 1536 gives
// "1.5 KB" and 5242880 gives "5.0 MB". The GB case has to be tested before the last line, which
// takes what is left as MB.
QString AppDownloadPage::formatFileSize(qint64 bytes)
{
    if (bytes < 1024)
        return QString::number(bytes) + u" B"_qs;
    if (bytes < 1048576)
        return QString::number(double(bytes) / 1024.0, 'f', 1) + u" KB"_qs;
    if (bytes >= 1073741824)
        return QString::number(double(bytes) / 1073741824.0, 'f', 1) + u" GB"_qs;
    return QString::number(double(bytes) / 1048576.0, 'f', 1) + u" MB"_qs;
}

bool AppDownloadPage::isDownloadAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http"_qs || scheme == u"https"_qs) && !url.host().isEmpty();
}

void AppDownloadPage::downloadApp(const api::AppVersion &version)
{
    if (version.downloadUrl.isEmpty())
        return;
    // Strict mode makes a malformed address invalid instead of repairing it. Blanks around the
    // address are dropped; one made of blanks alone passes the check for empty above, becomes an
    // invalid URL here and ends in the error message.
    const QUrl url(version.downloadUrl.trimmed(), QUrl::StrictMode);
    // The address comes from the server: nothing but a web address reaches the platform's handlers.
    if (!isDownloadAddress(url) || !m_services.urlLauncher.canLaunch(url) || !m_services.urlLauncher.launch(url)) {
        AppToast::error(this, u"無法開啟下載連結"_qs);
        return;
    }
    // Reached only once the launch has succeeded, because launch() is the last term of the
    // condition above. The advice to unpack makes no sense for other file types.
    if (isWindowsZip(version))
        AppToast::warning(this, u"下載後請先解壓縮全部，再執行 porlu-market.exe。"_qs);
}

// Replaces the whole card instead of updating its parts, so each state change needs just this one
// call. What the card's widgets held themselves, such as a tile the user opened, starts afresh.
void AppDownloadPage::rebuild()
{
    m_title->setText(titleText());
    if (m_card) {
        // The call may come from a button inside this very card, such as the retry button, so the
        // card is deleted later and not on the spot. Detaching it takes it out of the column right
        // away; otherwise the old and the new card would share the layout until the deletion.
        m_card->hide();
        m_card->setParent(nullptr);
        m_card->deleteLater();
    }
    // Read once, so the intro and the guide below it describe the same kind.
    const InstallEnvironment env = environment();
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(buildIntro(env));
    // Windows builds go straight to the ZIP section. In the other branch that section appears only
    // inside the general tiles, so the phone and in-app guides show nothing of the version list or
    // its errors.
    if (!env.showSeparateInstallPlans()) {
        column->addWidget(buildWindowsZipSection());
    } else {
        if (const auto helper = env.helperText()) {
            QLabel *helperLabel = makePlainLabel(*helper, UIText::bodyMedium(this));
            helperLabel->setObjectName(u"appDownloadHelperText"_qs);
            helperLabel->setWordWrap(true);
            column->addWidget(helperLabel);
        }
        QWidget *plans = nullptr;
        switch (env.kind) {
        case InstallDeviceKind::ios: plans = buildIosInstructionSteps(this, false); break;
        case InstallDeviceKind::android: plans = buildAndroidInstructionSteps(this); break;
        case InstallDeviceKind::desktop: plans = buildDesktopInstructionSteps(this); break;
        case InstallDeviceKind::telegramInAppBrowser: plans = buildInAppBrowserInstructionSteps(true, this); break;
        case InstallDeviceKind::inAppBrowser: plans = buildInAppBrowserInstructionSteps(false, this); break;
        // Chiefly the unknown kind: with no device to go by, the page offers all three plans.
        default: plans = buildInstallPlanTiles(buildWindowsZipSection(), this); break;
        }
        column->addWidget(plans);
    }
    auto *card = new FrontstageCard(body);
    card->setObjectName(u"appDownloadHeroCard"_qs);
    card->setPadding(QMargins(20, 20, 20, 20));
    m_column->addWidget(card);
    // A widget added to a shown page stays hidden until it is shown itself.
    card->show();
    m_card = card;
}

// Takes the kind from the caller and the texts from contentFor(). The text block is limited to 620
// wide so that lines stay readable in a wide window.
QWidget *AppDownloadPage::buildIntro(const InstallEnvironment &environment)
{
    const KindContent content = contentFor(environment.kind);
    const QColor accent = ThemeHelper::themeOf(this).colorScheme.primary;
    auto *intro = new QWidget;
    intro->setObjectName(u"appDownloadIntro"_qs);
    auto *row = new QHBoxLayout(intro);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(new PwaInstallIcon(accent, content.introIcon, intro), 0, Qt::AlignTop);
    auto *texts = new QWidget(intro);
    texts->setMaximumWidth(620);
    auto *textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 0, 0);
    auto *head = new QHBoxLayout;
    QLabel *headline = makePlainLabel(content.headline, UIText::headingMedium(this), texts);
    headline->setObjectName(u"appDownloadHeadline"_qs);
    head->addWidget(headline);
    head->addWidget(inlinePill(content.pill, content.pillIcon, accent, texts));
    head->addStretch(1);
    textColumn->addLayout(head);
    QLabel *description = makePlainLabel(content.description, UIText::bodyMedium(this), texts);
    description->setObjectName(u"appDownloadDescription"_qs);
    description->setWordWrap(true);
    textColumn->addWidget(description);
    row->addWidget(texts, 1);
    return intro;
}

// Shows one of four states, tested in this order: loading, failed, no Windows version, newest
// version with its history. Loading comes first, so a reload hides the old result, and the failure
// comes before the list, which may still hold older entries.
QWidget *AppDownloadPage::buildWindowsZipSection()
{
    const AppThemeData theme = ThemeHelper::themeOf(this);
    const QColor accent = theme.colorScheme.primary;
    QPointer<AppDownloadPage> self(this);
    auto *section = new QWidget;
    section->setObjectName(u"windowsZipSection"_qs);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // Stored in button handlers that outlive this call, hence the copy of the guarded pointer. The
    // load it starts rebuilds the card at once and so discards the button that was clicked.
    const auto reload = [self] {
        if (self)
            self->m_load.launch(self->loadAppVersions(), u"AppDownloadPage.versions"_qs);
    };

    if (m_isLoadingVersions) {
        auto *loading = new QWidget;
        loading->setObjectName(u"windowsZipLoading"_qs);
        auto *bars = new QVBoxLayout(loading);
        bars->setContentsMargins(0, 0, 0, 0);
        bars->addWidget(new SkeletonLoading(kInfinite, 20, 6));
        bars->addWidget(new SkeletonLoading(180, 14, 6));
        bars->addWidget(new SkeletonLoading(160, 44, 8));
        column->addWidget(loading);
        return section;
    }
    if (m_versionsError) {
        QPushButton *retry = makeFilledButton(u"重試"_qs, this, u"refresh"_qs);
        retry->setObjectName(u"windowsZipRetryButton"_qs);
        connect(retry, &QPushButton::clicked, this, reload);
        auto *panel = new FrontstageStatePanel(u"error_outline"_qs, u"無法取得 Windows ZIP"_qs, *m_versionsError,
                                               theme.colorScheme.error, nullptr, {retry});
        panel->setObjectName(u"windowsZipFailed"_qs);
        column->addWidget(panel);
        return section;
    }
    const std::optional<api::AppVersion> latest = getLatestPlatformVersion();
    if (!latest) {
        QPushButton *again = makeOutlinedButton(u"重新整理"_qs, this, u"refresh"_qs);
        again->setObjectName(u"windowsZipReloadButton"_qs);
        connect(again, &QPushButton::clicked, this, reload);
        auto *panel = new FrontstageStatePanel(u"desktop_windows"_qs, u"暫無 Windows ZIP"_qs,
                                               u"目前沒有可下載的 Windows ZIP，請稍後再試或重新整理。"_qs, std::nullopt,
                                               nullptr, {again});
        panel->setObjectName(u"windowsZipEmpty"_qs);
        column->addWidget(panel);
        return section;
    }

    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    chips->addWidget(infoChip(u"windowsZipVersionChip"_qs, u"update"_qs, u"版本 "_qs + latest->version, accent));
    chips->addWidget(infoChip(u"windowsZipSizeChip"_qs, u"storage"_qs, formatFileSize(latest->fileSize), accent));
    // The date chip is left out when there is no release time, even though the creation time may
    // have made this version the newest.
    if (latest->releaseTime)
        chips->addWidget(infoChip(u"windowsZipDateChip"_qs, u"calendar_today"_qs, releaseDate(*latest), accent));
    chips->addStretch(1);
    column->addLayout(chips);

    // Without an address the button stays visible but disabled, and its text says why.
    const bool hasAddress = !latest->downloadUrl.isEmpty();
    QPushButton *download =
        makeFilledButton(hasAddress ? u"下載 Windows ZIP"_qs : u"暫無下載連結"_qs, this, u"download"_qs);
    download->setObjectName(u"windowsZipDownloadButton"_qs);
    download->setFixedHeight(44);
    download->setEnabled(hasAddress);
    // The handler keeps its own copy: `latest` ends with this function, and a reload replaces the
    // list while the button may still exist.
    const api::AppVersion newest = *latest;
    connect(download, &QPushButton::clicked, this, [self, newest] {
        if (self)
            self->downloadApp(newest);
    });
    column->addWidget(download);

    auto *notice = new QFrame;
    notice->setObjectName(u"windowsZipExtractNotice"_qs);
    notice->setStyleSheet(u"QFrame#windowsZipExtractNotice{background:%1;border-radius:12px;}"_qs.arg(
        translucent(accent, 0.06).name(QColor::HexArgb)));
    auto *noticeColumn = new QVBoxLayout(notice);
    noticeColumn->setContentsMargins(12, 12, 12, 12);
    noticeColumn->setSpacing(12);
    auto *heading = new QHBoxLayout;
    heading->addWidget(new IconLabel(u"archive"_qs, 20, accent, notice));
    heading->addWidget(makePlainLabel(u"請先解壓縮全部"_qs, UIText::headingSmall(this), notice), 1);
    noticeColumn->addLayout(heading);
    QLabel *line =
        makePlainLabel(u"下載後只需要兩步：解壓縮全部，然後執行 exe 檔。"_qs, UIText::bodyMedium(this), notice);
    line->setWordWrap(true);
    noticeColumn->addWidget(line);
    // The same step widget as in the browser guides, here for unpacking and starting; the two
    // steps are again numbered by hand.
    noticeColumn->addWidget(buildInstructionStep(u"選擇「解壓縮全部」"_qs, u"對 ZIP 按右鍵，解壓出完整資料夾。"_qs,
                                                 u"folder_zip"_qs, 1, this));
    noticeColumn->addWidget(buildInstructionStep(u"執行 porlu-market.exe"_qs, u"進入解壓後資料夾，開啟 exe 檔。"_qs,
                                                 u"play_arrow"_qs, 2, this));
    column->addWidget(notice);

    // The count includes the newest version, the items leave it out: three Windows versions give a
    // count of 3 and two entries. The entries follow the order of the loaded list, not the release
    // time.
    qsizetype windowsCount = 0;
    QList<QWidget *> items;
    for (const api::AppVersion &version : std::as_const(m_appVersions)) {
        if (!isWindows(version))
            continue;
        ++windowsCount;
        if (version.id != newest.id)
            items.append(buildVersionItem(version));
    }
    // A count of 1 means that the newest version is the only one, so no history is shown.
    if (windowsCount > 1) {
        auto *title = new QWidget;
        auto *titleRow = new QHBoxLayout(title);
        titleRow->setContentsMargins(0, 0, 0, 0);
        titleRow->addWidget(new IconLabel(u"history"_qs, 20, accent, title));
        titleRow->addWidget(makePlainLabel(u"歷史版本"_qs, UIText::headingSmall(this), title), 1);
        title->setLayoutDirection(Qt::LeftToRight);
        auto *history = new SemanticExpansionTile(u"Windows 歷史版本"_qs, title, items, false, false);
        history->setObjectName(u"windowsZipHistory"_qs);
        column->addWidget(history);
    } else {
        // The entries have no parent until a tile takes them, so on this path nothing else would
        // free them.
        qDeleteAll(items);
    }
    return section;
}

// One entry of the history: version and date on top, the description if there is one, then size
// and download. The result has no parent; the caller passes it on or deletes it.
QWidget *AppDownloadPage::buildVersionItem(const api::AppVersion &version)
{
    const auto &l = l10n::catalogue();
    const AppThemeData theme = ThemeHelper::themeOf(this);
    const QColor accent = theme.colorScheme.primary;
    auto *item = new QFrame;
    item->setObjectName(u"windowsZipHistoryItem"_qs);
    item->setStyleSheet(u"QFrame#windowsZipHistoryItem{border:1px solid %1;border-radius:10px;}"_qs.arg(
        translucent(accent, 0.35).name(QColor::HexArgb)));
    auto *column = new QVBoxLayout(item);
    column->setContentsMargins(12, 10, 12, 10);
    auto *top = new QHBoxLayout;
    QLabel *name = makePlainLabel(u"Version "_qs + version.version, UIText::headingSmall(this), item);
    name->setObjectName(u"historyVersion"_qs);
    top->addWidget(name, 1);
    if (version.releaseTime) {
        QLabel *date = makePlainLabel(releaseDate(version), UIText::bodySmall(this), item);
        date->setObjectName(u"historyDate"_qs);
        top->addWidget(date);
    }
    column->addLayout(top);
    // A missing description and an empty one are treated alike, and neither leaves a blank line.
    const QString description = version.description.value_or(QString());
    if (!description.isEmpty()) {
        QLabel *text = makePlainLabel(description, UIText::bodyMedium(this), item);
        text->setObjectName(u"historyDescription"_qs);
        text->setWordWrap(true);
        column->addWidget(text);
    }
    auto *bottom = new QHBoxLayout;
    QLabel *size = makePlainLabel(formatFileSize(version.fileSize), UIText::bodySmall(this), item);
    size->setObjectName(u"historySize"_qs);
    bottom->addWidget(size, 1);
    // Created as a child of the page, the button moves to the entry when its row joins the entry's
    // layout, and is then destroyed with it.
    QPushButton *download = makeOutlinedButton(l.download(), this, u"download"_qs);
    download->setObjectName(u"historyDownloadButton"_qs);
    download->setFixedHeight(36);
    download->setEnabled(!version.downloadUrl.isEmpty());
    download->setStyleSheet(
        u"QPushButton{color:%1;border:1px solid %1;border-radius:8px;padding:0 12px;}"_qs.arg(accent.name()));
    QPointer<AppDownloadPage> self(this);
    // The version is copied into the handler, because the caller passes a reference into the
    // page's list and a reload replaces that list.
    connect(download, &QPushButton::clicked, this, [self, version] {
        if (self)
            self->downloadApp(version);
    });
    bottom->addWidget(download);
    column->addLayout(bottom);
    return item;
}

} // namespace porlu::features::profile

#include "moc_app_download_page.cpp"
