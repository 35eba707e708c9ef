/*
 * Loads an order and its product, shows them above a rating form and sends the review. The first
 * show starts fetchOrder, which goes on to fetchProduct; both leave their result in members and
 * let renderShown choose between the form and a state panel. Submitting runs in its own scope,
 * m_actions, apart from loading in m_load. When a send fails in a way that may still have stored
 * the review, the order is read again and its review time decides whether the page closes as if
 * the send had succeeded.
 */
#include "features/orders/presentation/order_rating_page.h"

#include "core/order/presentation/widgets/order_items_card.h"

#include "core/async/attempt.h"
#include "core/order/presentation/widgets/order_state_body.h"
#include "core/router/app_router.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api/member_orders_api.h"
#include "porlu/api/api/products_api.h"
#include "porlu/api/api/reviews_api.h"
#include "porlu/api/json.h"
#include "porlu/api/model/review_create_param.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::orders {

using namespace core;

namespace {

// Stands in for the order while it loads: a title bar, then a 64 pixel image block beside two text
// bars. The returned card has no parent; buildOrderInfo puts it into the section's layout, which
// gives it one.
QWidget *orderPlaceholderCard()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new SkeletonLoading(120, 18, 6, {}, content));
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(new SkeletonLoading(64, 64, 8, {}, content));
    auto *bars = new QVBoxLayout;
    bars->setSpacing(8);
    auto *first = new SkeletonLoading(kInfinite, 14, 6, {}, content);
    // The bar has no width of its own, so the expanding policy makes it fill what the image leaves
    // of the row.
    first->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    bars->addWidget(first);
    bars->addWidget(new SkeletonLoading(120, 13, 6, {}, content));
    bars->addStretch(1);
    row->addLayout(bars, 1);
    column->addLayout(row);
    auto *card = new FrontstageCard(content);
    card->setObjectName(u"orderRatingOrderPlaceholder"_qs);
    card->setPadding(QMargins(16, 16, 16, 16));
    return card;
}

QLabel *heading(const QWidget *context, const QString &text, const QString &name)
{
    auto *label = makePlainLabel(text, UIText::headingSmall(context));
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

// The form's column: full width up to 600, centred beyond it.
class FormColumn final : public QWidget
{
public:
    using QWidget::QWidget;
    // Caps only the preferred width: a hint of 900 becomes 600, one of 400 stays. The height
    // passes through unchanged.
    QSize sizeHint() const override
    {
        QSize hint = QWidget::sizeHint();
        hint.setWidth(qMin(hint.width(), OrderRatingPage::kMaxFormWidth));
        return hint;
    }
};

} // namespace

// Builds the whole form once; later loads replace only the order section or lay a state panel over
// the hidden form. The refresh calls come last because they touch the stars, the spinner, the
// button and the error box, which must exist by then.
OrderRatingPage::OrderRatingPage(AppRouter &router, OrderRatingPageServices services, QString id, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_services(services)
    , m_id(std::move(id))
    , m_log(LoggerConfig::getLogger(u"OrderRatingPage"_qs))
{
    setObjectName(u"orderRatingPage"_qs);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kitScheme(this).surface);
    setPalette(palette);
    const auto &l10n = l10n::catalogue();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QPointer<AppRouter> routerRef(&m_router);
    column->addWidget(AppBarBase::build(this, AppBarOptions{
                                                  .titles = l10n.rateOrder(),
                                                  .canPop = true,
                                                  .onBack =
                                                      [routerRef] {
                                                          if (routerRef)
                                                              routerRef->pop();
                                                      },
                                              }));

    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"orderRatingScroll"_qs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *viewport = new QWidget;
    auto *centred = new QHBoxLayout(viewport);
    centred->setContentsMargins(24, 24, 24, 24);
    auto *formColumn = new FormColumn;
    formColumn->setObjectName(u"orderRatingForm"_qs);
    // The maximum width makes the centring work: the form takes the row's space until it reaches
    // 600, and the two stretches share the rest. In a viewport 1000 wide, the margins leave 952,
    // so 176 remains on each side.
    formColumn->setMaximumWidth(kMaxFormWidth);
    centred->addStretch(0);
    centred->addWidget(formColumn, 1, Qt::AlignTop);
    centred->addStretch(0);
    scroll->setWidget(viewport);
    // The scroll area is what renderShown hides and shows, so entered text and stars survive a
    // failed load and its retry.
    m_form = scroll;

    auto *form = new QVBoxLayout(formColumn);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(24);
    m_orderSection = new QWidget;
    m_orderSection->setObjectName(u"orderRatingOrderSection"_qs);
    auto *sectionColumn = new QVBoxLayout(m_orderSection);
    sectionColumn->setContentsMargins(0, 0, 0, 0);
    sectionColumn->setSpacing(12);
    form->addWidget(m_orderSection);
    form->addWidget(buildRatingStars());
    form->addWidget(buildCommentField());
    form->addWidget(buildAnonymousToggle());

    const AppColorScheme &scheme = kitScheme(this);
    m_errorBox = core::makeTextLabel();
    m_errorBox->setObjectName(u"orderRatingSubmitError"_qs);
    // Messages may carry text from a failure, so markup in them is shown literally.
    m_errorBox->setTextFormat(Qt::PlainText);
    m_errorBox->setWordWrap(true);
    m_errorBox->setStyleSheet(u"QLabel { background: %1; color: %2; border-radius: 8px; padding: 12px; }"_qs.arg(
        cssColor(scheme.errorContainer), cssColor(scheme.onErrorContainer)));
    m_errorBox->hide();
    form->addWidget(m_errorBox);

    m_submit = makeFilledButton(l10n.submitReview(), this);
    m_submit->setObjectName(u"orderRatingSubmitButton"_qs);
    // The visible text is cleared while sending, so the button needs a name that does not depend
    // on it.
    m_submit->setAccessibleName(l10n.submitOrderReview());
    m_submit->setMinimumHeight(48);
    QFont font = m_submit->font();
    font.setPixelSize(16);
    font.setBold(true);
    m_submit->setFont(font);
    auto *spinnerRow = new QHBoxLayout(m_submit);
    spinnerRow->setContentsMargins(0, 0, 0, 0);
    m_spinner = new ProgressSpinner(24, 2.5, m_submit);
    m_spinner->setColor(scheme.onPrimary);
    m_spinner->hide();
    spinnerRow->addWidget(m_spinner, 0, Qt::AlignCenter);
    connect(m_submit, &QPushButton::clicked, this, &OrderRatingPage::submitRating);
    form->addWidget(m_submit);
    form->addStretch(1);
    column->addWidget(m_form, 1);

    buildOrderInfo();
    refreshStars();
    refreshSubmit();
}

void OrderRatingPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A widget can be shown many times; only the first show loads, and later ones keep what was
    // loaded and typed.
    if (m_started)
        return;
    m_started = true;
    m_load.launch(fetchOrder(), u"OrderRatingPage.fetchOrder"_qs);
}

// Runs up to its first co_await inside the caller, so the placeholder appears at once. Each early
// return clears m_loading before it renders, otherwise the placeholder would stay. The product is
// fetched only after the order, because its identifier comes from it.
QCoro::Task<> OrderRatingPage::fetchOrder()
{
    m_load.begin();
    m_loading = true;
    m_loadError.reset();
    renderShown();
    try {
        auto answer = co_await m_load.guard(attempt(m_services.orders.getOrderByBuyer(m_id)));
        if (!answer) {
            m_log.severe(u"載入訂單詳情時發生錯誤"_qs, answer.describeForLog());
            m_loadError = ErrorDisplayHelper::getErrorMessage(answer.failure(), u"Failed to load order details"_qs);
            m_loading = false;
            renderShown();
            co_return;
        }
        if (!*answer || !(*answer)->order) {
            m_log.warning(u"訂單不存在"_qs);
            // This value doubles as a marker: renderShown compares the error with it to choose the
            // not-found panel, which has no retry button.
            m_loadError = kOrderNotFound;
            m_loading = false;
            renderShown();
            co_return;
        }
        m_order = (*answer)->order;
        m_orderItems = (*answer)->orderItems;
        // The placeholder stays until the product's answer.
        co_await fetchProduct(m_order->productId);
    } catch (const Cancelled &) {
        // A newer load or the page's end dropped this one.
    }
}

// A failure here is only logged and leaves m_loadError alone, so the order is still shown. A
// cancellation passes through to the catch in fetchOrder, which skips the final render.
QCoro::Task<> OrderRatingPage::fetchProduct(qint64 productId)
{
    auto answer = co_await m_load.guard(attempt(m_services.products.getProductById(productId)));
    if (answer)
        m_product = *answer;
    else
        m_log.severe(u"載入商品詳情時發生錯誤"_qs, answer.describeForLog());
    // Without the product the items card shows the order's own lines.
    m_loading = false;
    renderShown();
}

// Derives the state from two members. Loading wins over any error; after that kOrderNotFound gives
// notFound, other error text gives error, and no error gives content. The form is shown during
// loading too, so the buyer can already rate while the order is on its way.
void OrderRatingPage::renderShown()
{
    LoadState next = m_loading ? LoadState::loading : LoadState::content;
    if (!m_loading && m_loadError)
        next = *m_loadError == kOrderNotFound ? LoadState::notFound : LoadState::error;
    // Relies on the constructor having set a QVBoxLayout on the page; another layout type would
    // make this cast invalid.
    auto *column = static_cast<QVBoxLayout *>(layout());
    if (m_statePanel) {
        column->removeWidget(m_statePanel);
        m_statePanel->hide();
        // Deletion is deferred because a retry click reaches this line while the button inside
        // this panel is still handling its signal. Hiding it first keeps the old panel from
        // showing until then.
        m_statePanel->deleteLater();
        m_statePanel = nullptr;
    }
    // Must come before buildStatePanel, which reads the state back from m_load.
    m_load.show(next);
    if (next == LoadState::loading || next == LoadState::content) {
        m_form->show();
        buildOrderInfo();
        return;
    }
    m_form->hide();
    m_statePanel = buildStatePanel();
    column->addWidget(m_statePanel, 1);
}

// Called only for notFound and error. Any state other than notFound gets the error panel, with the
// message from m_loadError and a retry that runs fetchOrder from the start.
QWidget *OrderRatingPage::buildStatePanel()
{
    const auto &l10n = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    FrontstageStatePanel *panel = nullptr;
    if (m_load.state() == LoadState::notFound) {
        panel = new FrontstageStatePanel(
            u"receipt"_qs, l10n.deliveryOrderNotFound(), l10n.orderRatingOrderNotFoundDescription(),
            scheme.onSurfaceVariant.isValid() ? scheme.onSurfaceVariant : scheme.onSurface);
        panel->setObjectName(u"orderRatingNotFoundPanel"_qs);
    } else {
        QPushButton *retry = makeFilledButton(l10n.walletRetry(), this, u"refresh"_qs);
        retry->setObjectName(u"orderRatingRetryButton"_qs);
        retry->setAccessibleName(retry->text());
        connect(retry, &QPushButton::clicked, this,
                [this] { m_load.launch(fetchOrder(), u"OrderRatingPage.retry"_qs); });
        panel = new FrontstageStatePanel(u"error_outline"_qs, l10n.orderRatingLoadFailed(),
                                         m_loadError.value_or(QString()), scheme.error, nullptr, {retry});
        panel->setObjectName(u"orderRatingErrorPanel"_qs);
    }
    return new OrderStateBody(panel, kOrderStatePanelMaxWidth);
}

// Empties the section and fills it again from the current members, so it can be called any number
// of times. With neither a load running nor an order, it stays empty.
void OrderRatingPage::buildOrderInfo()
{
    auto *column = static_cast<QVBoxLayout *>(m_orderSection->layout());
    // The layout hands over each item, which must be deleted here, but the item does not own its
    // widget. The widget goes separately, hidden at once because deleteLater acts only when
    // control returns to the event loop.
    while (QLayoutItem *item = column->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (m_loading) {
        column->addWidget(orderPlaceholderCard());
    } else if (m_order) {
        column->addWidget(heading(this, l10n::catalogue().orderItems(), u"orderRatingOrderItemsHeading"_qs));
        column->addWidget(buildOrderItems(*m_order, this, m_orderItems, m_product));
    }
    // An empty section is hidden, so the form's spacing of 24 does not leave a gap above the
    // stars.
    m_orderSection->setVisible(column->count() > 0);
}

QWidget *OrderRatingPage::buildRatingStars()
{
    const auto &l10n = l10n::catalogue();
    auto *section = new QWidget;
    section->setObjectName(u"orderRatingStars"_qs);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(heading(this, l10n.rateThisOrder(), u"orderRatingStarsHeading"_qs));
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    for (int value = 1; value <= 5; ++value) {
        auto *star = new QToolButton(section);
        star->setObjectName(u"orderRatingStar%1"_qs.arg(value));
        star->setToolTip(core::plainToolTip(l10n.ratingStars(value)));
        star->setAccessibleName(l10n.ratingStars(value));
        star->setIconSize(QSize(24, 24));
        star->setAutoRaise(true);
        // Checked reads as selected to assistive technology; the star's fill is its only look.
        star->setCheckable(true);
        star->setStyleSheet(u"QToolButton { border: none; background: transparent; padding: 2px; }"_qs);
        star->setCursor(Qt::PointingHandCursor);
        // Connected to clicked and not toggled: refreshStars changes the checked state in code,
        // which emits toggled and would call back into setRating.
        connect(star, &QToolButton::clicked, this, [this, value] { setRating(value); });
        m_stars.append(star);
        row->addWidget(star);
    }
    row->addStretch(1);
    column->addLayout(row);
    m_starCount =
        makePlainLabel(QString(), themeTextStyle(this, TextStyle::bodyMedium, 500, kitScheme(this).secondary), section);
    m_starCount->setObjectName(u"orderRatingStarCount"_qs);
    column->addWidget(m_starCount);
    return section;
}

// Values outside 1 to 5 are clamped, so 0 becomes 1 and 7 becomes 5. A rating once chosen can be
// changed but not cleared.
void OrderRatingPage::setRating(int rating)
{
    m_rating = qBound(1, rating, 5);
    refreshStars();
}

// Fills the stars up to the rating: with 3, indexes 0 to 2 are filled and 3 and 4 are outlines.
// The checked state is set each time because a click toggles the star by itself; pressing the
// third star again at rating 3 would otherwise leave it unchecked.
void OrderRatingPage::refreshStars()
{
    const QColor colour = kitScheme(this).secondary;
    for (int i = 0; i < m_stars.size(); ++i) {
        const bool filled = i + 1 <= m_rating;
        m_stars[i]->setIcon(kitIcon(filled ? u"star"_qs : u"star_border"_qs, colour, 24));
        m_stars[i]->setChecked(filled);
    }
    m_starCount->setText(l10n::catalogue().starCount(m_rating));
}

QWidget *OrderRatingPage::buildCommentField()
{
    const auto &l10n = l10n::catalogue();
    m_comment = new AppTextField(AppTextField::Options{
        .label = l10n.reviewContentLabel(),
        .hint = l10n.reviewCommentHint(),
        .keyboardType = KeyboardType::multiline,
        .maxLines = 4,
        .maxLength = kMaxCommentLength,
    });
    m_comment->setObjectName(u"orderRatingCommentField"_qs);
    return m_comment;
}

QWidget *OrderRatingPage::buildAnonymousToggle()
{
    const auto &l10n = l10n::catalogue();
    auto *row = new QWidget;
    row->setObjectName(u"orderRatingAnonymousRow"_qs);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_anonymousBox = new QCheckBox(l10n.anonymousReview(), row);
    m_anonymousBox->setObjectName(u"orderRatingAnonymousCheckBox"_qs);
    m_anonymousBox->setChecked(m_anonymous);
    // Keeps the member in step with the box, as runSubmit reads m_anonymous and not the widget.
    connect(m_anonymousBox, &QCheckBox::toggled, this, [this](bool checked) { m_anonymous = checked; });
    layout->addWidget(m_anonymousBox);
    auto *info = new QToolButton(row);
    info->setObjectName(u"orderRatingAnonymousInfoButton"_qs);
    info->setIcon(kitIcon(u"help_outline"_qs, kitScheme(this).onSurfaceVariant, 20));
    info->setIconSize(QSize(20, 20));
    info->setToolTip(core::plainToolTip(l10n.info()));
    info->setAccessibleName(l10n.anonymousReviewInfo());
    info->setAutoRaise(true);
    info->setCursor(Qt::PointingHandCursor);
    connect(info, &QToolButton::clicked, this, &OrderRatingPage::showAnonymousInfo);
    layout->addWidget(info);
    layout->addStretch(1);
    return row;
}

void OrderRatingPage::showAnonymousInfo()
{
    const auto &l10n = l10n::catalogue();
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"anonymousReviewDialog"_qs);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(l10n.anonymousReviewDialogTitle());
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);
    column->addWidget(heading(this, l10n.anonymousReviewDialogTitle(), u"anonymousReviewDialogTitle"_qs));
    auto *text = makePlainLabel(l10n.anonymousReviewDialogDescription(), UIText::bodyMedium(this), dialog);
    text->setObjectName(u"anonymousReviewDialogText"_qs);
    text->setWordWrap(true);
    column->addWidget(text);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *understood = makeTextButton(l10n.understood(), dialog);
    understood->setObjectName(u"anonymousReviewDialogCloseButton"_qs);
    understood->setAccessibleName(l10n.closeAnonymousReviewInfo());
    connect(understood, &QPushButton::clicked, dialog, &QDialog::accept);
    buttons->addWidget(understood);
    column->addLayout(buttons);
    // Opens without blocking, so this function returns while the dialog is up; the delete-on-close
    // attribute then frees it.
    dialog->open();
}

// Brings the button and error box in line with m_submitting and m_submitError. Neither member
// updates the widgets by itself, so this must follow each change to them. The spinner takes the
// place of the button's text.
void OrderRatingPage::refreshSubmit()
{
    m_spinner->setVisible(m_submitting);
    m_submit->setText(m_submitting ? QString() : l10n::catalogue().submitReview());
    m_errorBox->setVisible(m_submitError.has_value());
    m_errorBox->setText(m_submitError.value_or(QString()));
}

void OrderRatingPage::submitRating()
{
    // The button stays active while a review is on its way: a second press only says so.
    if (m_submitting) {
        AppToast::info(this, l10n::catalogue().reviewSubmitting());
        return;
    }
    m_actions.launch(runSubmit(), u"OrderRatingPage.submit"_qs);
}

// Sends the form as it stands when the button is pressed. The old error is cleared first, so a
// message from an earlier try does not stand beside the spinner.
QCoro::Task<> OrderRatingPage::runSubmit()
{
    m_submitting = true;
    m_submitError.reset();
    refreshSubmit();
    api::ReviewCreateParam param;
    param.orderId = m_id;
    param.rating = m_rating;
    const QString comment = m_comment->text().trimmed();
    // A comment of only spaces is left out of the request and not sent as empty text.
    if (!comment.isEmpty())
        param.comment = comment;
    param.isAnonymous = m_anonymous;
    // The key's headers are worked out from the serialised review, so this must happen before the
    // parameter is moved into the call. The client copy with those headers lives in the
    // coroutine's frame and so lasts through the wait.
    const api::ReviewsApi reviews = m_services.reviews.withHeaders(
        m_submitKey.headersFor(QByteArray::fromStdString(api::dumpJson(param.toJson()))));
    auto sent = co_await m_actions.guard(attempt(reviews.createReview(std::move(param))));
    // The key is told of the outcome, success included, before any branch returns, so the next
    // press starts from an up-to-date key.
    m_submitKey.attemptEnded(sent.failure());
    if (!sent) {
        // The server may have stored the review although no clear answer came back. The error is
        // shown first, and then the order is read to find out.
        if (writeMayHaveBeenDone(sent.failure())) {
            m_submitError = describeWriteFailure(sent.failure(), l10n::catalogue().reviewSubmissionFailed());
            m_submitting = false;
            refreshSubmit();
            co_await confirmAfterLostAnswer();
            co_return;
        }
        m_submitError = ErrorDisplayHelper::getErrorMessage(sent.failure(), l10n::catalogue().reviewSubmissionFailed());
        m_submitting = false;
        refreshSubmit();
        co_return;
    }
    // Still submitting until the page is gone, so nothing is sent twice.
    AppToast::success(this, l10n::catalogue().reviewSubmitted());
    m_router.pop();
}

// Settles an unclear send by reading the order again. A set reviewedAt counts as proof that the
// review arrived, and the page then closes with the same message as a normal success.
QCoro::Task<> OrderRatingPage::confirmAfterLostAnswer()
{
    auto answer = co_await m_actions.guard(attempt(m_services.orders.getOrderByBuyer(m_id)));
    // The tests run from the outside in, each guarding the next: the call, the answer, the order
    // in it, then its review time. Only a failed call is logged; an order without a review time is
    // an ordinary result.
    if (!answer || !*answer || !(*answer)->order || !(*answer)->order->reviewedAt) {
        // Not taken, or not known: the words stay, and a send again is the same review (its key).
        if (!answer)
            m_log.warning(u"The order could not be read again after a lost answer: "_qs
                          + answer.describeForLog().firstLine());
        co_return;
    }
    m_order = (*answer)->order;
    AppToast::success(this, l10n::catalogue().reviewSubmitted());
    m_router.pop();
}

} // namespace porlu::features::orders

#include "moc_order_rating_page.cpp"
