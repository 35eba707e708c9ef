#include "features/admin/members/review_management_page.h"

#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/framework/sort_helper.h"
#include "features/admin/shell/admin_routes.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/async/attempt.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "porlu/api/api/reviews_api.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::admin {

using api::Review;
using namespace core;

namespace {

Q_LOGGING_CATEGORY(lcReviewPage, "ReviewManagementPage")

const QString kRepliedStatus = u"已回覆"_qs;
const QString kUnrepliedStatus = u"未回覆"_qs;

const QColor kReviewBlue{0x21, 0x96, 0xF3};
const QColor kReviewOrange{0xFF, 0x98, 0x00};
const QColor kReviewGreen{0x4C, 0xAF, 0x50};
const QColor kReviewPurple{0x9C, 0x27, 0xB0};
const QColor kReviewRed{0xF4, 0x43, 0x36};

QString reviewFieldText(const QString &field, const Review &row)
{
    if (field == u"id"_qs)
        return QString::number(row.id);
    if (field == u"reviewerId"_qs)
        return QString::number(row.reviewerId);
    if (field == u"reviewedUserId"_qs)
        return QString::number(row.reviewedUserId);
    if (field == u"productId"_qs)
        return QString::number(row.productId);
    if (field == u"orderId"_qs)
        return row.orderId;
    if (field == u"rating"_qs)
        return QString::number(row.rating);
    if (field == u"comment"_qs)
        return row.comment.value_or(QString());
    if (field == u"isReplied"_qs)
        return row.isReplied ? u"1"_qs : u"0"_qs;
    if (field == u"createdAt"_qs)
        return row.createdAt.toIso8601String();
    return {};
}

QString reviewTime(const api::WireDateTime &at)
{
    return at.toQDateTime().toLocalTime().toString(u"yyyy-MM-dd HH:mm"_qs);
}

std::optional<qint64> reviewIntegerOf(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// A labelled filter field of the filter bar.
QWidget *reviewFilterField(const QString &label, const QString &hint, int width, QLineEdit **edit, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(makePlainLabel(label, themeTextStyle(box, TextStyle::labelSmall), box));
    *edit = new QLineEdit(box);
    (*edit)->setPlaceholderText(hint);
    (*edit)->setAccessibleName(label);
    (*edit)->setFixedWidth(width);
    column->addWidget(*edit);
    return box;
}

QWidget *reviewInfoRow(const QString &label, const QString &value, QWidget *parent)
{
    auto *line = new QWidget(parent);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    const AppColorScheme &scheme = kitScheme(parent);
    row->addWidget(makePlainLabel(
        label, themeTextStyle(parent, TextStyle::labelMedium, std::nullopt, scheme.onSurfaceVariant), line));
    QLabel *text = makePlainLabel(value, themeTextStyle(parent, TextStyle::bodyMedium), line);
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    return line;
}

} // namespace

ReviewManagementPage::ReviewManagementPage(ReviewManagementServices services, QWidget *parent,
                                           std::shared_ptr<AdminPageState> state)
    : BaseManagementPage<Review>(parent, std::move(state))
    , m_services(services)
    , m_load(this, sharedPageState(), u"載入評價失敗: "_qs)
{
    setObjectName(u"reviewManagementPage"_qs);
}

ReviewManagementPage::~ReviewManagementPage() = default;

QString ReviewManagementPage::pageTitle() const
{
    return u"評價管理"_qs;
}

QStringList ReviewManagementPage::statusList() const
{
    return {AdminPageState::allStatuses(), kRepliedStatus, kUnrepliedStatus};
}

QStringList ReviewManagementPage::statTexts() const
{
    const qint64 total = m_statistics ? m_statistics->totalReviews.value_or(0) : 0;
    const qint64 unreplied = m_statistics ? m_statistics->unrepliedReviews.value_or(0) : 0;
    const double average = m_statistics ? m_statistics->averageRating.value_or(0.0) : 0.0;
    // The whole desk's rate when the statistics give it, else the shown page's own.
    double rate = 0.0;
    if (m_statistics && m_statistics->repliedReviews && m_statistics->totalReviews) {
        if (*m_statistics->totalReviews > 0)
            rate = double(*m_statistics->repliedReviews) * 100.0 / double(*m_statistics->totalReviews);
    } else if (!m_rows.isEmpty()) {
        const auto replied =
            std::count_if(m_rows.begin(), m_rows.end(), [](const Review &row) { return row.sellerReply.has_value(); });
        rate = double(replied) * 100.0 / double(m_rows.size());
    }
    return {QString::number(total), QString::number(unreplied), QString::number(average, 'f', 1),
            QString::number(rate, 'f', 1) + u"%"_qs};
}

void ReviewManagementPage::refreshStatistics()
{
    const QStringList texts = statTexts();
    for (int at = 0; at < m_cards.size() && at < texts.size(); ++at) {
        if (m_cards[at])
            m_cards[at]->setValue(texts[at]);
    }
}

QList<QWidget *> ReviewManagementPage::statisticsCards(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    const bool dark = kitIsDark(parent);
    const QStringList texts = statTexts();
    const QList<std::tuple<QString, QString, QColor>> specs{
        {u"star"_qs, l.txt526aebb002(), kReviewBlue},
        {u"pending_actions"_qs, kUnrepliedStatus, kReviewOrange},
        {u"thumb_up"_qs, u"平均評分"_qs, kReviewGreen},
        {u"reply"_qs, u"回覆率"_qs, kReviewPurple},
    };
    m_cards.clear();
    QList<QWidget *> cards;
    for (int at = 0; at < specs.size(); ++at) {
        const auto &[icon, title, color] = specs[at];
        auto *card = new AdminStatCard(AdminStatCard::Style::compact, icon, title, texts[at], color, dark, parent);
        card->setObjectName(u"reviewStat_%1"_qs.arg(at));
        m_cards.append(card);
        cards.append(card);
    }
    return cards;
}

QList<QWidget *> ReviewManagementPage::filterBarItems(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    const QList<std::tuple<QString, QString, QString, int, std::optional<qint64> ReviewFilters::*>> numeric{
        {u"reviewFilterReviewer"_qs, l.txt23046f8786(), l.txt3d016952be(), 120, &ReviewFilters::reviewerId},
        {u"reviewFilterReviewee"_qs, l.txt8c32079ea4(), l.txt3d016952be(), 120, &ReviewFilters::reviewedUserId},
        {u"reviewFilterProduct"_qs, u"商品ID"_qs, l.txt3d016952be(), 120, &ReviewFilters::productId},
        {u"reviewFilterMinRating"_qs, l.txt1053740715(), u"1-5"_qs, 80, &ReviewFilters::minRating},
        {u"reviewFilterMaxRating"_qs, l.txt6abdfff5b7(), u"1-5"_qs, 80, &ReviewFilters::maxRating},
    };
    QList<QWidget *> items;
    m_fields.clear();
    QLineEdit *edit = nullptr;
    for (int at = 0; at < numeric.size(); ++at) {
        const auto &[name, label, hint, width, member] = numeric[at];
        if (at == 3) {
            // The order id sits before the rating bounds.
            items.append(reviewFilterField(l.txt35281053f2(), l.txt13eee84331(), 150, &edit, parent));
            edit->setObjectName(u"reviewFilterOrder"_qs);
            edit->setText(m_filters.orderId.value_or(QString()));
            connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) {
                m_filters.orderId = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
            });
            m_fields.append(edit);
        }
        items.append(reviewFilterField(label, hint, width, &edit, parent));
        edit->setObjectName(name);
        if (m_filters.*member)
            edit->setText(QString::number(*(m_filters.*member)));
        // Captured by a copy of its own: clang 14 cannot capture a structured binding.
        connect(edit, &QLineEdit::textChanged, this,
                [this, member = member](const QString &text) { m_filters.*member = reviewIntegerOf(text); });
        m_fields.append(edit);
        if (at == 3)
            items.append(makePlainLabel(u"-"_qs, themeTextStyle(parent, TextStyle::bodyMedium), parent));
    }
    m_repliedBox = new QComboBox(parent);
    m_repliedBox->setObjectName(u"reviewFilterReplied"_qs);
    m_repliedBox->setPlaceholderText(l.txtaebadf1777());
    m_repliedBox->setToolTip(core::plainToolTip(l.txtaebadf1777()));
    m_repliedBox->setAccessibleName(l.txtaebadf1777());
    m_repliedBox->addItems(statusList());
    const qsizetype shown = statusList().indexOf(pageState().selectedStatus());
    m_repliedBox->setCurrentIndex(shown < 0 ? 0 : int(shown));
    connect(m_repliedBox, &QComboBox::activated, this, [this](int index) {
        const QString status = statusList().value(index, AdminPageState::allStatuses());
        pageState().updateSelectedStatus(status);
        m_filters.replied = status == kRepliedStatus     ? std::optional<bool>(true)
                            : status == kUnrepliedStatus ? std::optional<bool>(false)
                                                         : std::nullopt;
    });
    m_repliedBox->setFixedSize(140, 44);
    // Labelled like the fields beside it.
    auto *repliedColumn = new QWidget(parent);
    auto *repliedLayout = new QVBoxLayout(repliedColumn);
    repliedLayout->setContentsMargins(0, 0, 0, 0);
    repliedLayout->setSpacing(2);
    repliedLayout->addWidget(
        makePlainLabel(l.txtaebadf1777(), themeTextStyle(parent, TextStyle::labelSmall), repliedColumn));
    m_repliedBox->setParent(repliedColumn);
    repliedLayout->addWidget(m_repliedBox);
    items.append(repliedColumn);
    QPushButton *search = makeFilledButton(u"搜尋"_qs, parent, u"search"_qs);
    search->setObjectName(u"reviewFilterSearch"_qs);
    search->setAccessibleName(u"搜尋評價"_qs);
    connect(search, &QPushButton::clicked, this,
            [this] { m_load.launch(loadReviews(), u"ReviewManagementPage.search"_qs); });
    items.append(search);
    QPushButton *reset = makeOutlinedButton(u"重置"_qs, parent, u"refresh"_qs);
    reset->setObjectName(u"reviewFilterReset"_qs);
    reset->setAccessibleName(u"重置評價查詢條件"_qs);
    connect(reset, &QPushButton::clicked, this, [this] { onReset(); });
    items.append(reset);
    return items;
}

QueryDateRangeSettings ReviewManagementPage::rangeSettings()
{
    return QueryDateRangeSettings{
        .label = l10n::catalogue().txt18352732d7(),
        .startDate = m_filters.startDate,
        .endDate = m_filters.endDate,
        .onChanged =
            [this](const QDateTime &start, const QDateTime &end) {
                m_filters.startDate = start;
                m_filters.endDate = end;
                // Not from inside the field's own callback, which the new settings replace.
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (m_rangeField)
                            m_rangeField->rebuild(rangeSettings());
                    },
                    Qt::QueuedConnection);
            },
        .hintText = u"請選擇日期區間"_qs,
        .dateFormat = kDateFormat.toString(),
    };
}

QList<QWidget *> ReviewManagementPage::queryFormBar(QWidget *parent)
{
    m_rangeField = QueryFieldBuilder::buildDateRangeField(rangeSettings(), parent);
    m_rangeField->setObjectName(u"reviewQueryRange"_qs);
    auto *bar = new QueryFormBar(
        {m_rangeField}, [this] { onSearch(); }, [this] { onClear(); }, {}, true, parent);
    bar->setObjectName(u"reviewQueryBar"_qs);
    return {bar};
}

QList<AdminDataTableColumn> ReviewManagementPage::columns()
{
    const auto &l = l10n::catalogue();
    const QList<std::pair<QString, QString>> sortable{
        {l.txt6901a4ddfd(), u"id"_qs},
        {l.txt23046f8786(), u"reviewerId"_qs},
        {l.txt8c32079ea4(), u"reviewedUserId"_qs},
        {u"商品ID"_qs, u"productId"_qs},
        {l.txt35281053f2(), u"orderId"_qs},
        {u"評分"_qs, u"rating"_qs},
        {l.txt1d2277753a(), u"comment"_qs},
        {u"狀態"_qs, u"isReplied"_qs},
        {l.txt0d28f08389(), u"createdAt"_qs},
    };
    QList<AdminDataTableColumn> list;
    for (int at = 0; at < sortable.size(); ++at) {
        AdminDataTableColumn column{.label = sortable[at].first, .sortable = true};
        column.columnIndex = at;
        column.sortAscending = pageState().sortAscending();
        column.fieldKey = sortable[at].second;
        column.onSort = [this](int index, bool ascending) {
            SortHelper::updateSort(
                ascending, index, [this] { refreshView(); }, pageState());
        };
        list.append(column);
    }
    list.append({.label = u"操作"_qs, .width = 80});
    return list;
}

QList<Review> ReviewManagementPage::dataList() const
{
    static const SortHelper::ColumnFields fields{
        {0, u"id"_qs},     {1, u"reviewerId"_qs}, {2, u"reviewedUserId"_qs}, {3, u"productId"_qs}, {4, u"orderId"_qs},
        {5, u"rating"_qs}, {6, u"comment"_qs},    {7, u"isReplied"_qs},      {8, u"createdAt"_qs},
    };
    return SortHelper::sortData(fields, m_rows, &reviewFieldText, pageState());
}

QWidget *ReviewManagementPage::buildStatusChip(const Review &row, QWidget *parent) const
{
    auto *chip = core::makeTextLabel(row.isReplied ? kRepliedStatus : kUnrepliedStatus, parent);
    chip->setObjectName(u"reviewReplyChip"_qs);
    chip->setTextFormat(Qt::PlainText);
    chip->setAlignment(Qt::AlignCenter);
    chip->setStyleSheet(u"QLabel#reviewReplyChip { background: %1; color: white; border-radius: 12px;"
                        " padding: 2px 10px; font-size: 12pt; font-weight: 500; }"_qs.arg(
                            cssColor(row.isReplied ? kReviewGreen : kReviewOrange)));
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return chip;
}

QList<AdminCell> ReviewManagementPage::buildDataRowCells(const Review &row)
{
    return {AdminCell::plain(QString::number(row.id)),
            AdminCell::plain(QString::number(row.reviewerId)),
            AdminCell::plain(QString::number(row.reviewedUserId)),
            AdminCell::plain(QString::number(row.productId)),
            AdminCell::plain(row.orderId),
            AdminCell::plain(QString::number(row.rating)),
            AdminCell::plain(row.comment.value_or(QString())),
            AdminCell::widget([this, row](QWidget *parent) { return buildStatusChip(row, parent); }),
            AdminCell::plain(reviewTime(row.createdAt)),
            AdminCell::widget([this, row](QWidget *parent) { return buildActionButtons(row, parent); })};
}

QWidget *ReviewManagementPage::buildCard(const Review &row, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(u"reviewCard_%1"_qs.arg(row.id));
    const AppColorScheme &scheme = kitScheme(parent);
    card->setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }"_qs.arg(
        card->objectName(), cssColor(scheme.surface), cssColor(withOpacity(scheme.outline, 0.4))));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 12);
    column->setSpacing(6);
    auto *header = new QHBoxLayout;
    header->addWidget(makePlainLabel(u"評價 #%1"_qs.arg(row.id), themeTextStyle(card, TextStyle::titleLarge), card), 1);
    header->addWidget(buildStatusChip(row, card));
    column->addLayout(header);
    auto *divider = new QFrame(card);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    column->addWidget(reviewInfoRow(u"評價者ID"_qs, QString::number(row.reviewerId), card));
    column->addWidget(reviewInfoRow(u"被評價者ID"_qs, QString::number(row.reviewedUserId), card));
    column->addWidget(reviewInfoRow(u"商品ID"_qs, QString::number(row.productId), card));
    column->addWidget(reviewInfoRow(u"訂單ID"_qs, row.orderId, card));
    column->addWidget(reviewInfoRow(u"評分"_qs, QString::number(row.rating) + u" 星"_qs, card));
    column->addWidget(reviewInfoRow(u"評價內容"_qs, row.comment.value_or(QString()), card));
    if (row.sellerReply) {
        QWidget *reply = reviewInfoRow(u"賣家回覆"_qs, *row.sellerReply, card);
        reply->setObjectName(u"reviewCardReply"_qs);
        column->addWidget(reply);
    }
    column->addWidget(reviewInfoRow(u"匿名評價"_qs, row.isAnonymous ? u"是"_qs : u"否"_qs, card));
    column->addWidget(reviewInfoRow(u"建立時間"_qs, reviewTime(row.createdAt), card));
    column->addWidget(reviewInfoRow(u"更新時間"_qs, reviewTime(row.updatedAt), card));
    // Narrow windows show no table, so the card carries the delete action.
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(buildActionButtons(row, card));
    column->addLayout(actions);
    return card;
}

QWidget *ReviewManagementPage::buildActionButtons(const Review &row, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(u"reviewDelete_%1"_qs.arg(row.id));
    button->setIcon(kitIcon(u"delete"_qs, kReviewRed, 20));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(core::plainToolTip(u"刪除"_qs));
    button->setAccessibleName(u"刪除評價"_qs);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QToolButton::clicked, this, [this, row] { deleteReview(row); });
    return button;
}

api::ReviewSearchParam ReviewManagementPage::searchParam() const
{
    api::ReviewSearchParam param;
    param.page = pageState().currentPage();
    param.size = pageState().pageSize();
    if (m_filters.startDate)
        param.startDate = api::WireDateTime::fromQDateTime(*m_filters.startDate);
    if (m_filters.endDate)
        param.endDate = api::WireDateTime::fromQDateTime(*m_filters.endDate);
    param.reviewerId = m_filters.reviewerId;
    param.reviewedUserId = m_filters.reviewedUserId;
    param.productId = m_filters.productId;
    param.orderId = m_filters.orderId;
    param.minRating = m_filters.minRating;
    param.maxRating = m_filters.maxRating;
    param.isReplied = m_filters.replied;
    return param;
}

void ReviewManagementPage::firstLoad()
{
    if (!statusList().contains(pageState().selectedStatus()))
        pageState().updateSelectedStatus(AdminPageState::allStatuses());
    m_actions.launch(loadStatistics(), u"ReviewManagementPage.statistics"_qs);
    m_load.launch(loadReviews(), u"ReviewManagementPage.firstLoad"_qs);
}

QCoro::Task<> ReviewManagementPage::onRefresh()
{
    return loadReviews();
}

QCoro::Task<> ReviewManagementPage::loadReviews()
{
    const AdminListLoad::Ticket ticket = m_load.begin();
    qCInfo(lcReviewPage) << "Loading review management data";
    api::ReviewSearchParam param = searchParam();
    auto reply = co_await m_load.await(m_services.reviews.searchReviews(std::move(param)));
    if (!reply) {
        // The toast has told why; the pager keeps its total.
        qCCritical(lcReviewPage).noquote() << "Failed to load reviews:" << reply.describeForLog();
        m_rows.clear();
    } else {
        m_rows = *reply ? (*reply)->content : QList<Review>();
        m_total = *reply ? (*reply)->totalElements.value_or(0) : 0;
        pageState().updatePagination(std::nullopt, std::nullopt, int(std::clamp<qint64>(m_total, 0, INT_MAX)));
    }
    refreshView();
    refreshStatistics();
}

QCoro::Task<> ReviewManagementPage::loadStatistics()
{
    const Outcome<std::optional<api::ReviewStatisticsDTO>> reply =
        co_await m_actions.guard(attempt(m_services.reviews.getReviewStatistics()));
    if (!reply) {
        qCWarning(lcReviewPage).noquote() << "Failed to load review statistics:" << reply.describeForLog();
        co_return;
    }
    m_statistics = *reply;
    refreshStatistics();
}

void ReviewManagementPage::clearFilters()
{
    m_filters = ReviewFilters();
    for (const QPointer<QLineEdit> &field : std::as_const(m_fields)) {
        if (field) {
            const QSignalBlocker quiet(field);
            field->clear();
        }
    }
    pageState().updateSelectedStatus(AdminPageState::allStatuses());
    if (m_repliedBox)
        m_repliedBox->setCurrentIndex(0);
    if (m_rangeField)
        m_rangeField->rebuild(rangeSettings());
}

void ReviewManagementPage::onSearch()
{
    pageState().updatePagination(AdminPageState::kFirstPage);
    m_load.launch(loadReviews(), u"ReviewManagementPage.search"_qs);
}

void ReviewManagementPage::onClear()
{
    clearFilters();
    onSearch();
}

void ReviewManagementPage::onReset()
{
    clearFilters();
    m_load.launch(loadReviews(), u"ReviewManagementPage.reset"_qs);
}

void ReviewManagementPage::deleteReview(const Review &review)
{
    m_actions.launch(runDelete(review), u"ReviewManagementPage.delete"_qs);
}

QCoro::Task<> ReviewManagementPage::runDelete(Review review)
{
    AdminConfirmSettings settings{
        .context = this,
        .title = u"確認刪除"_qs,
        .message = u"您確定要刪除評價 #%1 嗎？此操作無法撤銷。"_qs.arg(review.id),
        .confirmText = u"刪除"_qs,
        .cancelText = u"取消"_qs,
        .destructive = true,
    };
    QCoro::Task<bool> dialog = showAdminConfirmDialog(std::move(settings));
    const bool yes = co_await m_actions.guard(std::move(dialog));
    if (!yes)
        co_return;
    const Outcome<void> done = co_await m_actions.guard(attempt(m_services.reviews.deleteReview(review.id)));
    if (!done) {
        qCCritical(lcReviewPage).noquote() << "Failed to delete review:" << done.describeForLog();
        AppToast::error(this, adminFailureText(u"Failed to delete review: "_qs, done.failure()));
        co_return;
    }
    qCInfo(lcReviewPage) << "Review deleted successfully:" << review.id;
    co_await m_actions.guard(loadReviews());
    AppToast::success(this, u"Review deleted successfully"_qs);
}

void registerReviewTabs(std::function<ReviewManagementServices()> services, core::PageRegistry &pages,
                        AdminTabRegistry &tabs)
{
    tabs.registerTab(AdminNavType::ratings, [services](const AdminTabContext &, QWidget *parent) {
        return new ReviewManagementPage(services(), parent);
    });
    AdminRoutes::registerPage<core::ReviewManagementRoute>(
        pages, [services](core::AppRouter &, QWidget *parent) -> QWidget * {
            return new ReviewManagementPage(services(), parent, std::make_shared<AdminPageState>());
        });
}

} // namespace porlu::features::admin

#include "moc_review_management_page.cpp"
