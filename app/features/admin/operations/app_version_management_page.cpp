#include "features/admin/operations/app_version_management_page.h"

#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_form_refusal.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/operations/file_dialogs.h"
#include "features/admin/operations/file_record_display.h"

#include "core/async/attempt.h"
#include "core/services/jwt_token_service.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "porlu/api/api/tovin_deployment_api.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::admin {

using api::AppVersion;
using namespace core;

namespace {

Q_LOGGING_CATEGORY(lcAppVersionPage, "AppVersionManagementPage")

const QColor kVersionBlue{0x21, 0x96, 0xF3};
const QColor kVersionGreen{0x4C, 0xAF, 0x50};
const QColor kVersionGrey{0x9E, 0x9E, 0x9E};
const QColor kVersionRed{0xF4, 0x43, 0x36};

} // namespace

QString appVersionPlatformIcon(const QString &platform)
{
    const QString lower = platform.toLower();
    if (lower == u"android"_qs)
        return u"android"_qs;
    if (lower == u"ios"_qs)
        return u"phone_iphone"_qs;
    if (lower == u"web"_qs)
        return u"language"_qs;
    return u"devices"_qs;
}

QColor appVersionPlatformColor(const QString &platform)
{
    const QString lower = platform.toLower();
    if (lower == u"android"_qs)
        return kVersionGreen;
    if (lower == u"web"_qs)
        return kVersionBlue;
    return kVersionGrey;
}

QList<std::pair<QString, QString>> appVersionDetailRows(const AppVersion &version)
{
    QList<std::pair<QString, QString>> rows{
        {u"版本號"_qs, version.version},
        {u"平台"_qs, version.platform},
        {u"文件名"_qs, version.fileName},
        {u"对象名称"_qs, version.objectName},
        {u"文件大小"_qs, formatFileSize(version.fileSize)},
        {u"文件类型"_qs, version.contentType.value_or(u"N/A"_qs)},
    };
    if (version.description && !version.description->isEmpty())
        rows.append({u"描述"_qs, *version.description});
    if (version.releaseTime)
        rows.append({u"釋出時間"_qs, fileLocalTime(*version.releaseTime)});
    rows.append({u"创建时间"_qs, fileLocalTime(version.createdAt)});
    if (!version.downloadUrl.isEmpty())
        rows.append({u"下载链接"_qs, version.downloadUrl});
    return rows;
}

const QStringList &AppVersionManagementPage::platforms()
{
    static const QStringList list{u"All"_qs, u"android"_qs, u"ios"_qs, u"web"_qs};
    return list;
}

AppVersionManagementPage::AppVersionManagementPage(AppVersionServices services, QWidget *parent,
                                                   std::shared_ptr<AdminPageState> state)
    : BaseManagementPage<AppVersion>(parent, std::move(state))
    , m_services(services)
    , m_load(this, sharedPageState(), QString())
{
    setObjectName(u"appVersionManagementPage"_qs);
}

AppVersionManagementPage::~AppVersionManagementPage() = default;

QString AppVersionManagementPage::pageTitle() const
{
    return l10n::catalogue().adminPageAppVersion();
}

bool AppVersionManagementPage::isLoading() const
{
    return BaseManagementPageFrame::isLoading() || m_deleting;
}

QList<QWidget *> AppVersionManagementPage::actions(QWidget *parent)
{
    auto *refresh =
        fileIconButton(u"refresh"_qs, kitScheme(parent).onSurface, u"刷新"_qs, u"重新整理版本列表"_qs, parent);
    refresh->setObjectName(u"appVersionRefresh"_qs);
    refresh->setEnabled(!isLoading());
    connect(refresh, &QToolButton::clicked, this,
            [this] { m_load.launch(loadData(), u"AppVersionManagementPage.refresh"_qs); });
    m_busyButtons.append(refresh);
    return {refresh};
}

QList<qsizetype> AppVersionManagementPage::platformCounts() const
{
    QList<qsizetype> counts{m_versions.size(), 0, 0, 0};
    for (const AppVersion &version : m_versions) {
        const qsizetype at = platforms().indexOf(version.platform.toLower());
        if (at > 0)
            ++counts[at];
    }
    return counts;
}

QList<QWidget *> AppVersionManagementPage::statisticsCards(QWidget *parent)
{
    if (m_versions.isEmpty())
        return {};
    const bool dark = kitIsDark(parent);
    const QList<qsizetype> counts = platformCounts();
    const QList<std::tuple<QString, QString, QColor>> specs{
        {u"apps"_qs, l10n::catalogue().totalVersions(), kVersionBlue},
        {u"android"_qs, u"Android"_qs, kVersionGreen},
        {u"phone_iphone"_qs, u"iOS"_qs, kVersionGrey},
        {u"language"_qs, u"Web"_qs, kVersionBlue},
    };
    QList<QWidget *> cards;
    for (int at = 0; at < specs.size(); ++at) {
        const auto &[icon, title, color] = specs[at];
        auto *card = new AdminStatCard(AdminStatCard::Style::tall, icon, title, QString::number(counts[at]), color,
                                       dark, parent);
        card->setObjectName(u"appVersionStat_%1"_qs.arg(at));
        cards.append(card);
    }
    return cards;
}

QList<QWidget *> AppVersionManagementPage::queryFormBar(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    QList<QueryMenuItem<QString>> items;
    for (const QString &platform : platforms())
        items.append({platform, platform});
    m_platformField = QueryFieldBuilder::buildDropdownField<QString>(
        QueryDropdownSettings<QString>{
            .label = l.platform(),
            .value = m_selectedPlatform.value_or(u"All"_qs),
            .items = items,
            .onChanged = [this](const QString &platform) { setSelectedPlatform(platform); },
            .hintText = l.selectPlatform(),
        },
        parent);
    m_platformField->setObjectName(u"appVersionPlatform"_qs);
    auto *latest = new QWidget(parent);
    auto *row = new QHBoxLayout(latest);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(makePlainLabel(l.versionType() + u"："_qs, themeTextStyle(latest, TextStyle::labelLarge), latest));
    m_latestBox = new QCheckBox(l.showOnlyLatestVersion(), latest);
    m_latestBox->setObjectName(u"appVersionLatest"_qs);
    m_latestBox->setChecked(m_latestOnly);
    connect(m_latestBox, &QCheckBox::toggled, this, [this](bool on) { setLatestOnly(on); });
    row->addWidget(m_latestBox);
    auto *bar = new QueryFormBar(
        {m_platformField, latest}, [this] { onSearch(); }, [this] { onClear(); }, {}, true, parent);
    bar->setObjectName(u"appVersionQueryBar"_qs);
    return {bar};
}

QList<AdminDataTableColumn> AppVersionManagementPage::columns()
{
    const auto &l = l10n::catalogue();
    return {
        {.label = l.version(), .width = 120, .fieldKey = u"version"_qs},
        {.label = l.platform(), .width = 100, .fieldKey = u"platform"_qs},
        {.label = u"文件名"_qs, .width = 200, .fieldKey = u"fileName"_qs},
        {.label = u"文件大小"_qs, .width = 100, .fieldKey = u"fileSize"_qs},
        {.label = l.releaseTime(), .width = 150, .fieldKey = u"releaseTime"_qs},
        {.label = l.createTime(), .width = 150, .fieldKey = u"createdAt"_qs},
        {.label = u"操作"_qs, .width = 150, .fieldKey = u"actions"_qs},
    };
}

QList<AdminCell> AppVersionManagementPage::buildDataRowCells(const AppVersion &row)
{
    return {
        AdminCell::widget([row](QWidget *parent) -> QWidget * {
            QLabel *label = makePlainLabel(row.version, themeTextStyle(parent, TextStyle::labelLarge), parent);
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
            return label;
        }),
        AdminCell::widget([row](QWidget *parent) -> QWidget * {
            auto *cell = new QWidget(parent);
            auto *line = new QHBoxLayout(cell);
            line->setContentsMargins(0, 0, 0, 0);
            line->addWidget(
                new IconLabel(appVersionPlatformIcon(row.platform), 16, appVersionPlatformColor(row.platform), cell));
            line->addWidget(new ElidedLabel(row.platform, 1, cell), 1);
            return cell;
        }),
        AdminCell::widget([row](QWidget *parent) -> QWidget * {
            auto *name = new ElidedLabel(row.fileName, 1, parent);
            name->setToolTip(core::plainToolTip(row.fileName));
            return name;
        }),
        AdminCell::plain(formatFileSize(row.fileSize)),
        AdminCell::plain(row.releaseTime ? fileLocalTime(*row.releaseTime) : u"N/A"_qs),
        AdminCell::plain(fileLocalTime(row.createdAt)),
        AdminCell::widget([this, row](QWidget *parent) { return buildActionButtons(row, parent); }),
    };
}

QWidget *AppVersionManagementPage::buildActionButtons(const AppVersion &row, QWidget *parent)
{
    const auto &l = l10n::catalogue();
    auto *box = new QWidget(parent);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    const AppColorScheme &scheme = kitScheme(parent);
    if (!row.downloadUrl.isEmpty()) {
        QToolButton *download =
            fileIconButton(u"download"_qs, scheme.onSurfaceVariant, l.download(), u"下載版本檔案"_qs, box);
        download->setObjectName(u"appVersionDownload_%1"_qs.arg(row.id));
        connect(
            download, &QToolButton::clicked, this, [this, row] { showDownloadLink(row); }, Qt::QueuedConnection);
        line->addWidget(download);
    }
    QToolButton *details = fileIconButton(u"info"_qs, scheme.onSurfaceVariant, l.details3(), u"查看版本詳情"_qs, box);
    details->setObjectName(u"appVersionDetails_%1"_qs.arg(row.id));
    connect(
        details, &QToolButton::clicked, this, [this, row] { showVersionDetail(row); }, Qt::QueuedConnection);
    line->addWidget(details);
    QToolButton *remove = fileIconButton(u"delete"_qs, kVersionRed, l.delete_(), u"刪除版本"_qs, box);
    remove->setObjectName(u"appVersionDelete_%1"_qs.arg(row.id));
    remove->setEnabled(!isLoading());
    m_busyButtons.append(remove);
    // Queued: the deletion redraws the rows, this button with them.
    connect(
        remove, &QToolButton::clicked, this, [this, row] { deleteVersion(row); }, Qt::QueuedConnection);
    line->addWidget(remove);
    line->addStretch(1);
    return box;
}

QWidget *AppVersionManagementPage::buildCard(const AppVersion &row, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(u"appVersionCard_%1"_qs.arg(row.id));
    const AppColorScheme &scheme = kitScheme(parent);
    card->setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }"_qs.arg(
        card->objectName(), cssColor(scheme.surface), cssColor(withOpacity(scheme.outline, 0.4))));
    auto *line = new QHBoxLayout(card);
    line->setContentsMargins(12, 10, 8, 10);
    const QColor color = appVersionPlatformColor(row.platform);
    auto *badge = core::makeTextLabel(card);
    badge->setFixedSize(40, 40);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(kitIconPixmap(appVersionPlatformIcon(row.platform), color, 22, badge->devicePixelRatioF()));
    badge->setStyleSheet(u"background: %1; border-radius: 20px;"_qs.arg(cssColor(withOpacity(color, 0.1))));
    line->addWidget(badge, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    QLabel *title = makePlainLabel(row.version + u" ("_qs + row.platform + u")"_qs,
                                   themeTextStyle(card, TextStyle::titleSmall), card);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    texts->addWidget(title);
    texts->addWidget(new ElidedLabel(u"文件名: "_qs + row.fileName, 1, card));
    texts->addWidget(new ElidedLabel(u"大小: "_qs + formatFileSize(row.fileSize), 1, card));
    if (row.description && !row.description->isEmpty())
        texts->addWidget(new ElidedLabel(u"描述: "_qs + *row.description, 2, card));
    texts->addWidget(
        new ElidedLabel(u"釋出時間: "_qs + (row.releaseTime ? fileLocalTime(*row.releaseTime) : QString()), 1, card));
    line->addLayout(texts, 1);
    line->addWidget(buildActionButtons(row, card), 0, Qt::AlignBottom);
    return card;
}

void AppVersionManagementPage::setSelectedPlatform(const std::optional<QString> &platform)
{
    m_selectedPlatform = platform && *platform != u"All"_qs ? platform : std::nullopt;
}

void AppVersionManagementPage::setLatestOnly(bool latest)
{
    m_latestOnly = latest;
}

void AppVersionManagementPage::onSearch()
{
    m_load.launch(loadData(), u"AppVersionManagementPage.search"_qs);
}

void AppVersionManagementPage::onClear()
{
    m_selectedPlatform = std::nullopt;
    m_latestOnly = false;
    if (m_platformField)
        m_platformField->setValue(u"All"_qs);
    if (m_latestBox) {
        const QSignalBlocker quiet(m_latestBox);
        m_latestBox->setChecked(false);
    }
    onSearch();
}

void AppVersionManagementPage::firstLoad()
{
    m_load.launch(loadData(), u"AppVersionManagementPage.firstLoad"_qs);
}

QCoro::Task<> AppVersionManagementPage::onRefresh()
{
    return loadData();
}

QCoro::Task<bool> AppVersionManagementPage::checkToken(CoroutineScope &scope)
{
    const std::optional<QString> token = co_await scope.guard(m_services.preferences.getToken());
    if (token && JwtTokenService::isTokenValid(*token))
        co_return true;
    showToast(l10n::catalogue().authSessionExpiredMessage(), true);
    co_return false;
}

void AppVersionManagementPage::showToast(const QString &text, bool isError)
{
    if (!isVisible())
        return;
    if (isError)
        AppToast::error(this, text);
    else
        AppToast::success(this, text);
}

void AppVersionManagementPage::followVersions()
{
    m_busyButtons.removeAll(nullptr);
    rebuildSections();
    refreshView();
    for (const QPointer<QWidget> &button : std::as_const(m_busyButtons)) {
        if (button)
            button->setEnabled(!isLoading());
    }
}

QCoro::Task<> AppVersionManagementPage::loadData()
{
    // Checked before the load begins: without a token the list keeps what it shows.
    {
        const Outcome<std::optional<QString>> token = co_await m_load.awaitQuietly(m_services.preferences.getToken());
        if (!token || !*token || !JwtTokenService::isTokenValid(**token)) {
            showToast(l10n::catalogue().authSessionExpiredMessage(), true);
            co_return;
        }
    }
    const AdminListLoad::Ticket ticket = m_load.begin();
    const std::optional<QString> platform = m_selectedPlatform;
    const std::optional<bool> latest = m_latestOnly ? std::optional<bool>(true) : std::nullopt;
    const Outcome<std::optional<QList<AppVersion>>> reply =
        co_await m_load.awaitQuietly(m_services.deployments.getApps(platform, latest));
    if (!reply) {
        qCWarning(lcAppVersionPage).noquote() << "Failed to load app versions:" << reply.describeForLog();
        showToast(l10n::catalogue().appVersionLoadFailed(reply.describe(l10n::catalogue().pleaseTryAgainLater())),
                  true);
        m_versions.clear();
    } else {
        m_versions = reply->value_or(QList<AppVersion>());
    }
    // Every version comes at once; the pager counts what this tab holds, not what the tab before reported.
    pageState().updatePagination(std::nullopt, std::nullopt, int(m_versions.size()));
    followVersions();
}

void AppVersionManagementPage::showDownloadLink(const AppVersion &version)
{
    // Information only: nothing is opened or downloaded.
    if (isVisible())
        AppToast::info(this, u"下载链接: "_qs + version.downloadUrl);
}

void AppVersionManagementPage::showVersionDetail(const AppVersion &version)
{
    const auto &l = l10n::catalogue();
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"appVersionDetailDialog"_qs);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->setWindowTitle(u"版本详情: "_qs + version.version);
    if (QWidget *frame = window())
        dialog->setMaximumWidth(std::max(280, frame->width() - 2 * fileDialogSideMargin(this)));
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 16);
    auto *title = new QHBoxLayout;
    title->addWidget(
        new IconLabel(appVersionPlatformIcon(version.platform), 24, appVersionPlatformColor(version.platform), dialog));
    title->addWidget(new ElidedLabel(u"版本详情: "_qs + version.version, 1, dialog), 1);
    column->addLayout(title);
    auto *rows = new QWidget;
    auto *rowColumn = new QVBoxLayout(rows);
    rowColumn->setContentsMargins(0, 0, 0, 0);
    for (const auto &[label, value] : appVersionDetailRows(version)) {
        auto *line = new QHBoxLayout;
        QLabel *name = makePlainLabel(label + u":"_qs, themeTextStyle(rows, TextStyle::bodyMedium), rows);
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        name->setFixedWidth(100);
        name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        line->addWidget(name);
        QLabel *text = makePlainLabel(value, themeTextStyle(rows, TextStyle::bodyMedium), rows);
        text->setObjectName(u"appVersionDetailValue"_qs);
        text->setWordWrap(true);
        line->addWidget(text, 1);
        rowColumn->addLayout(line);
    }
    auto *scroller = new QScrollArea(dialog);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setWidget(rows);
    scroller->setMinimumSize(420, std::min(420, rows->sizeHint().height() + 8));
    column->addWidget(scroller, 1);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    QPushButton *close = makeTextButton(l.adminClose(), dialog);
    close->setObjectName(u"appVersionDetailClose"_qs);
    close->setAccessibleName(u"關閉版本詳情視窗"_qs);
    connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    actions->addWidget(close);
    if (!version.downloadUrl.isEmpty()) {
        QPushButton *download = makeFilledButton(l.download(), dialog, u"download"_qs);
        download->setObjectName(u"appVersionDetailDownload"_qs);
        download->setAccessibleName(u"下載此版本"_qs);
        connect(download, &QPushButton::clicked, dialog, [this, dialog, version] {
            showDownloadLink(version);
            dialog->accept();
        });
        actions->addWidget(download);
    }
    column->addLayout(actions);
    dialog->open();
}

void AppVersionManagementPage::deleteVersion(const AppVersion &version)
{
    m_actions.launch(runDelete(version), u"AppVersionManagementPage.delete"_qs);
}

QCoro::Task<> AppVersionManagementPage::runDelete(AppVersion version)
{
    if (!co_await checkToken(m_actions))
        co_return;
    const auto &l = l10n::catalogue();
    AdminConfirmSettings settings{
        .context = this,
        .title = l.confirmDeleteVersion(),
        .message = l.appVersionDeleteConfirmMessage(version.version, version.platform),
        .confirmText = l.confirmDeleteVersion(),
        .cancelText = l.cancel(),
        .destructive = true,
        // Sent while the dialog shows: a refusal keeps it open and says why.
        .onConfirm = [this, id = version.id]() -> QCoro::Task<bool> {
            const auto &words = l10n::catalogue();
            m_deleting = true;
            followVersions();
            const Outcome<std::optional<api::ApiResponseString>> done =
                co_await m_actions.guard(attempt(m_services.deployments.deleteVersion(id)));
            m_deleting = false;
            followVersions();
            if (!done) {
                throw FormRefusal(done.failure(),
                                  words.appVersionDeleteFailed(done.describe(words.pleaseTryAgainLater())));
            }
            if (*done && (*done)->success == false) {
                // Refused by the server: said so, and the list shows what it holds now.
                const QString message = (*done)->message.value_or(QString());
                m_load.launch(loadData(), u"AppVersionManagementPage.reload"_qs);
                throw FormRefusal(nullptr,
                                  words.appVersionDeleteFailed(message.isEmpty() ? u"success: false"_qs : message));
            }
            co_return true;
        },
    };
    QCoro::Task<bool> dialog = showAdminConfirmDialog(std::move(settings));
    const bool yes = co_await m_actions.guard(std::move(dialog));
    if (!yes)
        co_return;
    showToast(l.appVersionDeleteSuccess(), false);
    m_deleting = true;
    followVersions();
    QCoro::Task<> reload = loadData();
    co_await m_actions.guard(std::move(reload));
    m_deleting = false;
    followVersions();
}

} // namespace porlu::features::admin

#include "moc_app_version_management_page.cpp"
