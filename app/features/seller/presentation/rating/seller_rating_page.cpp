/*
 * Loads a page of reviews and shows them below a statistics card and a row of filter chips, with a
 * dialog for replying to each. loadReviews fills m_allReviews, the filter derives m_shownReviews
 * from it, and render chooses between skeleton, failure panel and list, whose rows come from
 * buildRow. A chip click filters what is already loaded; retry and a sent reply load again.
 * m_shownReviews has to be up to date before the list is told its row count, since the count is
 * taken from it.
 */
#include "features/seller/presentation/rating/seller_rating_page.h"

#include "features/seller/presentation/rating/seller_rating_views.h"
#include "features/seller/presentation/widgets/seller_tool_views.h"

#include "app_localizations.h"
#include "core/async/attempt.h"
#include "core/seller/presentation/widgets/seller_layout.h"
#include "core/seller/presentation/widgets/seller_state_body.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/lazy_list_view.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "localizations_scope.h"

#include "porlu/api/api/reviews_api.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace porlu::features::seller {

using namespace core;

namespace {

// The rows before the reviews: the statistics card and the chips.
constexpr int kRatingLeadRows = 2;

// The label is the visible text, while the value identifies the filter and goes into the object
// name. In the style sheet %1 and %2 colour the plain chip, %3 and %4 the checked one, with %4 for
// both background and border.
QPushButton *ratingChip(const RatingFilterOption &option, bool selected, const QWidget *context)
{
    const AppColorScheme &scheme = kitScheme(context);
    auto *chip = new QPushButton(option.label);
    chip->setObjectName(u"sellerRatingFilter_"_qs + option.value);
    chip->setCheckable(true);
    chip->setChecked(selected);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setMinimumHeight(34);
    chip->setStyleSheet(
        u"QPushButton { color: %1; background: transparent; border: 1px solid %2;"
        " border-radius: 8px; padding: 6px 14px; }"
        " QPushButton:checked { color: %3; background: %4; border-color: %4; font-weight: 600; }"_qs.arg(
            cssColor(scheme.onSurfaceVariant), cssColor(scheme.outlineVariant), cssColor(scheme.onSecondaryContainer),
            cssColor(scheme.secondaryContainer)));
    return chip;
}

} // namespace

// The list is put in the stack once and stays there; render adds and removes the other views
// beside it. Loading starts last, because it calls render at once and that needs the stack and the
// list.
SellerRatingPage::SellerRatingPage(SellerRatingPageServices services, std::function<void()> onBack, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
    , m_logger(LoggerConfig::getLogger(u"SellerRatingPage"_qs))
{
    setObjectName(u"sellerRatingPage"_qs);
    m_body = new QStackedWidget;
    m_body->setObjectName(u"sellerRatingBody"_qs);
    m_list = new LazyListView;
    m_list->setObjectName(u"sellerRatingList"_qs);
    m_list->setPadding(frontstageListPadding(this));
    m_list->setRowBuilder([this](int row) { return buildRow(row); });
    m_body->addWidget(m_list);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new SellerLayout(l10n::catalogue().sellerRatingTitle(), m_body, std::move(onBack)));
    initializeFilterOptions();
    connect(&l10n::LocalizationsScope::instance(), &l10n::LocalizationsScope::localeChanged, this, [this] {
        initializeFilterOptions();
        render();
    });
    startLoad();
}

// Runs again when the language changes, before render, so that chips built afterwards get the new
// labels.
void SellerRatingPage::initializeFilterOptions()
{
    m_filterOptions.clear();
    m_filterOptions = ratingFilterOptions();
}

void SellerRatingPage::startLoad()
{
    // A QCoro task runs at once up to its first suspension, so loadReviews has already shown the
    // skeleton by the time launch receives it.
    m_load.launch(loadReviews(), u"SellerRatingPage.loadReviews"_qs);
}

// Shows the skeleton, asks for page 0 and ends in render on success and on failure alike.
// Statistics and filter therefore cover at most kPageSize reviews.
QCoro::Task<> SellerRatingPage::loadReviews()
{
    m_logger.info(u"Loading reviews"_qs);
    m_load.begin();
    m_loading = true;
    m_error.reset();
    render();
    api::ReviewSearchParam param;
    param.page = 0;
    param.size = kPageSize;
    api::ReviewsApi *reviews = &m_services.reviews;
    auto page = co_await m_load.guard(attempt(reviews->searchReviews(std::move(param))));
    // Two levels are tested: page itself tells whether the call succeeded, *page whether it
    // brought any content. Success without content counts as an empty list, not as an error.
    if (!page) {
        m_logger.severe(u"載入評價失敗: "_qs + page.describeForLog());
        m_error = ErrorDisplayHelper::getErrorMessage(page.failure(), l10n::catalogue().sellerRatingLoadFailedTitle());
        m_allReviews.clear();
    } else if (!*page) {
        m_allReviews.clear();
    } else {
        m_allReviews = (*page)->content;
        m_stats = calculateRatingStats(m_allReviews, m_stats);
    }
    // The chip that stays selected goes on narrowing the list it shows.
    m_shownReviews = filterRatingReviews(m_allReviews, m_selectedFilter);
    // Cleared before render, which would otherwise show the skeleton again.
    m_loading = false;
    render();
}

// Sends no request. The rows are reset from row 1, so the chips are built again with the new one
// checked while the statistics card in row 0 stays. Five matches give 2 + 5 = 7 rows; no match
// still gives 3, the last for the empty panel. Outside the content state only the fields change.
void SellerRatingPage::filterReviews(const QString &value)
{
    m_selectedFilter = value;
    m_shownReviews = filterRatingReviews(m_allReviews, value);
    if (m_load.state() == LoadState::content)
        m_list->resetRowsFrom(kRatingLeadRows + std::max<int>(1, int(m_shownReviews.size())), kRatingLeadRows - 1);
}

void SellerRatingPage::render()
{
    if (m_stateView) {
        m_body->removeWidget(m_stateView);
        // Deleted later rather than here, because the retry button whose click leads to this point
        // sits inside that view.
        m_stateView->deleteLater();
    }
    // Loading is tested first, so the skeleton wins while both could apply.
    if (m_loading || m_error) {
        QWidget *view = nullptr;
        if (m_loading) {
            auto *frame = new QWidget;
            frame->setObjectName(u"sellerRatingSkeletonFrame"_qs);
            auto *column = new QVBoxLayout(frame);
            column->setContentsMargins(frontstageListPadding(this));
            column->addWidget(sellerToolCentred(new SellerRatingSkeleton), 1);
            clipToGivenHeight(frame);
            view = frame;
        } else {
            view = buildFailure();
        }
        m_stateView = view;
        m_body->addWidget(view);
        m_body->setCurrentWidget(view);
        m_load.show(m_loading ? LoadState::loading : LoadState::error);
        return;
    }
    m_load.show(LoadState::content);
    m_body->setCurrentWidget(m_list);
    m_list->setRowCount(kRatingLeadRows + std::max<int>(1, int(m_shownReviews.size())));
}

// Rows 0 and 1 are fixed and the reviews follow: with five shown, rows 2 to 6 map to indexes 0 to
// 4. With none shown, row 2 holds the empty panel. A row beyond the list gives a blank widget.
QWidget *SellerRatingPage::buildRow(int row)
{
    if (row == 0)
        return sellerToolCentred(new SellerRatingStatsCard(m_stats, m_allReviews, this));
    if (row == 1)
        return sellerToolCentred(buildFilterRow());
    if (m_shownReviews.isEmpty())
        return sellerToolCentred(buildEmptyList());
    const int index = row - kRatingLeadRows;
    if (index < 0 || index >= m_shownReviews.size())
        return new QWidget;
    // Copied, so the reply callback keeps its review when m_shownReviews is replaced.
    const api::Review review = m_shownReviews.at(index);
    return sellerToolCentred(new SellerReviewCard(
        review,
        [this, review] {
            // A turn later: the dialog is opened from the card's own click.
            QMetaObject::invokeMethod(
                this, [this, review] { showReplyDialog(review); }, Qt::QueuedConnection);
        },
        this));
}

QWidget *SellerRatingPage::buildFilterRow()
{
    auto *chips = new QWidget;
    chips->setObjectName(u"sellerRatingFilters"_qs);
    auto *row = new QHBoxLayout(chips);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(8);
    for (const RatingFilterOption &option : std::as_const(m_filterOptions)) {
        QPushButton *chip = ratingChip(option, option.value == m_selectedFilter, this);
        // Captured by value, since m_filterOptions is refilled when the language changes.
        const QString value = option.value;
        connect(chip, &QPushButton::clicked, this, [this, chip, value] {
            if (value == m_selectedFilter) {
                // Deselecting the selected chip changes nothing.
                chip->setChecked(true);
                return;
            }
            // Queued: the chips are built again, the pressed one among them.
            QMetaObject::invokeMethod(
                this, [this, value] { filterReviews(value); }, Qt::QueuedConnection);
        });
        row->addWidget(chip);
    }
    row->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"sellerRatingFilterRow"_qs);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The chips' minimum height of 34 plus the margins of 8 above and below.
    scroll->setFixedHeight(50);
    // The list's own background shows through.
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    chips->setAutoFillBackground(false);
    scroll->setWidget(chips);
    return scroll;
}

QWidget *SellerRatingPage::buildEmptyList()
{
    const auto &l = l10n::catalogue();
    auto *panel = new FrontstageStatePanel(u"star_border"_qs, l.sellerRatingNoReviewsTitle(),
                                           l.sellerRatingNoMatchingReviews(), std::nullopt, nullptr, {}, this);
    panel->setObjectName(u"sellerRatingEmpty"_qs);
    auto *holder = new QWidget;
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 32, 0, 32);
    column->addWidget(panel);
    return holder;
}

QWidget *SellerRatingPage::buildFailure()
{
    const auto &l = l10n::catalogue();
    QPushButton *retry = sellerToolRetryButton(this, u"sellerRatingRetryButton"_qs, [this] { startLoad(); });
    auto *panel = new FrontstageStatePanel(u"error_outline"_qs, l.sellerRatingLoadFailedTitle(),
                                           m_error.value_or(QString()), kitScheme(this).error, nullptr, {retry}, this);
    auto *body = new SellerStateBody(panel, kSellerStateWidth);
    body->setObjectName(u"sellerRatingFailure"_qs);
    return body;
}

// open() returns at once, so the dialog is handed back while still on screen, and the text arrives
// later through the callback. That needs only the id of the review.
SellerReplyDialog *SellerRatingPage::showReplyDialog(const api::Review &review)
{
    const qint64 id = review.id;
    auto *dialog = new SellerReplyDialog(
        review,
        [this, id](QString text) {
            m_actions.launch(replyToReview(id, std::move(text)), u"SellerRatingPage.reply"_qs);
        },
        this);
    dialog->open();
    return dialog;
}

// The text is taken by value, so it lives in the coroutine and does not depend on the dialog. A
// failure shows an error and leaves the list as it is.
QCoro::Task<> SellerRatingPage::replyToReview(qint64 reviewId, QString text)
{
    m_logger.info(u"Replying to review %1"_qs.arg(reviewId));
    api::ReviewsApi *reviews = &m_services.reviews;
    // The call takes a batch, so the single id goes in as a list of one.
    QList<qint64> ids{reviewId};
    auto sent = co_await m_actions.guard(attempt(reviews->batchReplyReviews(std::move(ids), std::move(text))));
    if (!sent) {
        m_logger.severe(u"回覆評價失敗: "_qs + sent.describeForLog());
        ErrorDisplayHelper::showError(this, sent.failure(), l10n::catalogue().sellerRatingReplyFailed());
        co_return;
    }
    // The message waits for the reload to end. It also appears when the reload fails, as
    // loadReviews keeps that failure for its own panel.
    co_await m_actions.guard(loadReviews());
    AppToast::success(this, l10n::catalogue().sellerRatingReplySent());
}

} // namespace porlu::features::seller

#include "moc_seller_rating_page.cpp"
