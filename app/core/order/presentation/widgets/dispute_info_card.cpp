/*
 * Builds the card that shows an order's dispute and the preview over the whole window that its
 * thumbnails open. The card's constructor lays out the sections in one pass from the dispute it is
 * given, and statusLook and outcomeLook turn the server's values into icon, wording and colour.
 * The preview lets a CachedNetworkImage load the picture and, once that reports it as loaded,
 * shows it in a graphics view above the image widget. Size changes and wheel steps both end in
 * applyZoom, which works out the scale anew from the view's size, the picture's size and the
 * stored zoom.
 */
#include "core/order/presentation/widgets/dispute_info_card.h"

#include "core/order/presentation/widgets/order_panel_box.h"

#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/purchase_money_formatter.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace porlu::core {

using api::DisputeOutcomeEnum;
using api::DisputeStatusEnum;

namespace {

// Thumbnails are decoded at twice their size, sharp on high-density screens.
constexpr int kDisputeThumbnailDecodeWidth = 2 * DisputeInfoCard::kThumbnailSize;

// A scheme may leave the tertiary colour unset, which shows as an invalid QColor; the secondary
// colour then stands in for it.
QColor disputeTertiaryOf(const AppColorScheme &scheme)
{
    return scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary;
}

QColor disputeMutedOf(const AppColorScheme &scheme)
{
    return scheme.onSurfaceVariant.isValid() ? scheme.onSurfaceVariant : scheme.onSurface;
}

// The context only lends its colour scheme and does not become the parent; the image widget that
// receives the box takes its place in the layout.
QWidget *disputeBrokenImageBox(const QWidget *context, int size)
{
    const AppColorScheme &scheme = kitScheme(context);
    auto *box = new OrderPanelBox(scheme.surfaceContainerHighest, QColor(), QMargins(), 8);
    box->setObjectName(u"disputeImageBroken"_qs);
    box->setFixedSize(size, size);
    box->column()->addWidget(new IconLabel(u"broken_image"_qs, 24, scheme.onSurfaceVariant, box), 0, Qt::AlignCenter);
    return box;
}

CachedNetworkImage::Options disputeImageOptions(const QString &url, qreal size, int decodeWidth, ImageFit fit,
                                                qreal radius)
{
    CachedNetworkImage::Options options;
    options.url = url;
    options.width = size;
    options.height = size;
    options.fit = fit;
    options.decodeWidth = decodeWidth;
    // The width kept on disk equals the decoded width unless the caller replaces it, as the
    // preview does.
    options.diskWidth = decodeWidth;
    options.borderRadius = radius;
    return options;
}

} // namespace

DisputeLook DisputeInfoCard::statusLook(DisputeStatusEnum status, const AppColorScheme &scheme)
{
    const auto &l10n = l10n::catalogue();
    switch (status.value()) {
    case DisputeStatusEnum::PENDING:
        return {u"pending"_qs, l10n.disputeStatusPendingPlatformReview(), disputeTertiaryOf(scheme)};
    case DisputeStatusEnum::COMPLETED: return {u"check_circle"_qs, l10n.completedOrdersCount(), scheme.primary};
    case DisputeStatusEnum::REJECTED: return {u"cancel"_qs, l10n.rejected(), scheme.error};
    case DisputeStatusEnum::unknown_default_open_api: break;
    }
    // A status this program does not know gets a neutral look and a general wording, unlike an
    // unknown outcome, which shows the server's own text.
    return {u"help"_qs, l10n.statusPendingConfirmation(), disputeMutedOf(scheme)};
}

// None without an order or without a refund amount. Passed to the card as its refunded text, none
// leaves the amount row out.
std::optional<QString> disputeRefundText(const std::optional<api::Order> &order)
{
    if (!order || !order->refundAmount)
        return std::nullopt;
    return PurchaseMoneyFormatter::amount(*order->refundAmount, order->currency);
}

DisputeLook DisputeInfoCard::outcomeLook(DisputeOutcomeEnum outcome, const AppColorScheme &scheme)
{
    const auto &l10n = l10n::catalogue();
    // The icon is the same for all outcomes; a rejection differs by its wording and the error
    // colour.
    switch (outcome.value()) {
    case DisputeOutcomeEnum::FULL_REFUND: return {u"check_circle"_qs, l10n.disputeOutcomeFullRefund(), scheme.primary};
    case DisputeOutcomeEnum::PARTIAL_REFUND:
        return {u"check_circle"_qs, l10n.disputeOutcomePartialRefund(), scheme.primary};
    case DisputeOutcomeEnum::REJECTED: return {u"check_circle"_qs, l10n.rejected(), scheme.error};
    case DisputeOutcomeEnum::unknown_default_open_api: break;
    }
    // A value without a wording of its own reads as it came.
    return {u"check_circle"_qs, outcome.wireText(), disputeMutedOf(scheme)};
}

// The row builder has to be callable, since the rows for the creation and update times use it
// whatever the dispute holds. The refunded text arrives already formatted and is shown as it is.
DisputeInfoCard::DisputeInfoCard(api::Dispute dispute, bool isSellerView, InfoRowBuilder infoRowBuilder,
                                 QWidget *parent, std::optional<QString> refunded)
    : FrontstageCard(nullptr, parent)
    , m_dispute(std::move(dispute))
    , m_isSellerView(isSellerView)
    , m_infoRowBuilder(std::move(infoRowBuilder))
{
    setObjectName(u"disputeInfoCard"_qs);
    const auto &l10n = l10n::catalogue();
    const DisputeLook status = statusLook(m_dispute.status, kitScheme(this));
    setPadding(QMargins(16, 16, 16, 16));
    setMargin(QMargins(0, 0, 0, 8));
    // The border takes the colour of the status badge in a fainter shade, so both change together
    // with the status.
    setBorderColor(withOpacity(status.colour, 0.30));

    // Starts without a parent. The sections become its children as they are added to the column,
    // and setChild at the end hands the whole tree to the card.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header());
    column->addSpacing(16);

    auto *report = new QWidget;
    auto *reportColumn = new QVBoxLayout(report);
    reportColumn->setContentsMargins(0, 0, 0, 0);
    reportColumn->setSpacing(0);
    if (!m_dispute.description.isEmpty())
        reportColumn->addWidget(m_infoRowBuilder(l10n.transactionDescription(), m_dispute.description));
    reportColumn->addSpacing(8);
    // Added even when the buyer sent no pictures: imageBlock then says that there are none.
    reportColumn->addWidget(imageBlock(u"disputeEvidenceImages"_qs, l10n.disputeEvidenceImage(), m_dispute.imageUrls));
    column->addWidget(section(u"disputeBuyerReport"_qs, l10n.disputeBuyerReport(), report));

    // The reply text decides about the whole section, so pictures that come without a text are not
    // shown.
    if (m_dispute.sellerReply && !m_dispute.sellerReply->isEmpty()) {
        auto *reply = new QWidget;
        auto *replyColumn = new QVBoxLayout(reply);
        replyColumn->setContentsMargins(0, 0, 0, 0);
        replyColumn->setSpacing(0);
        replyColumn->addWidget(textBody(*m_dispute.sellerReply, u"disputeSellerReplyText"_qs));
        replyColumn->addSpacing(8);
        // Unlike the buyer's evidence, a reply without pictures gets no "no images" box.
        if (!m_dispute.sellerReplyImageUrls.isEmpty())
            replyColumn->addWidget(
                imageBlock(u"disputeSellerImages"_qs, l10n.disputeSellerImage(), m_dispute.sellerReplyImageUrls));
        column->addWidget(
            section(u"disputeSellerReply"_qs, m_isSellerView ? l10n.myReply() : l10n.sellerRatingSellerReply(), reply));
    }
    if (m_dispute.adminComment && !m_dispute.adminComment->isEmpty())
        column->addWidget(section(u"disputePlatformNote"_qs, l10n.disputePlatformNote(),
                                  textBody(*m_dispute.adminComment, u"disputePlatformNoteText"_qs)));
    if (m_dispute.outcome) {
        auto *outcome = new QWidget;
        auto *outcomeColumn = new QVBoxLayout(outcome);
        outcomeColumn->setContentsMargins(0, 0, 0, 0);
        outcomeColumn->setSpacing(8);
        outcomeColumn->addWidget(outcomeBox(*m_dispute.outcome));
        // The note says why; the amount says what was done.
        if (refunded && *m_dispute.outcome != DisputeOutcomeEnum::REJECTED) {
            // Reached only for an outcome other than a rejection, so a rejected dispute shows no
            // amount even when one was passed in.
            auto *refund = new QWidget;
            refund->setObjectName(u"disputeRefundAmount"_qs);
            auto *refundColumn = new QVBoxLayout(refund);
            refundColumn->setContentsMargins(0, 0, 0, 0);
            refundColumn->addWidget(m_infoRowBuilder(l10n.refundAmount(), *refunded));
            outcomeColumn->addWidget(refund);
        }
        column->addWidget(section(u"disputeOutcome"_qs, l10n.disputeOutcomeSection(), outcome));
    }

    auto *times = new QWidget;
    auto *timesColumn = new QVBoxLayout(times);
    timesColumn->setContentsMargins(0, 0, 0, 0);
    timesColumn->setSpacing(0);
    const auto timeText = [](const std::optional<api::WireDateTime> &value) {
        return DateTimeFormatter::format(value, DateTimeFormatType::dateTime);
    };
    timesColumn->addWidget(m_infoRowBuilder(l10n.createdAt(), timeText(m_dispute.createdAt)));
    timesColumn->addWidget(m_infoRowBuilder(l10n.updatedAt(), timeText(m_dispute.updatedAt)));
    // An open dispute has no resolution time and gets no row for it, while the two rows above
    // appear in any case.
    if (m_dispute.resolvedAt)
        timesColumn->addWidget(m_infoRowBuilder(l10n.resolvedAt(), timeText(m_dispute.resolvedAt)));
    column->addWidget(section(u"disputeTimeInfo"_qs, l10n.disputeTimeInfo(), times));
    setChild(content);
}

QWidget *DisputeInfoCard::header()
{
    const AppColorScheme &scheme = kitScheme(this);
    const DisputeLook status = statusLook(m_dispute.status, scheme);
    auto *bar = new QWidget;
    bar->setObjectName(u"disputeHeader"_qs);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new IconLabel(u"gavel"_qs, 20, scheme.error, bar));
    row->addSpacing(8);
    auto *title = makePlainLabel(l10n::catalogue().disputeInfo(), UIText::headingSmall(this), bar);
    title->setObjectName(u"disputeTitle"_qs);
    row->addWidget(title);
    // The stretch takes up the spare width and so pushes the status badge to the far end of the
    // row.
    row->addStretch(1);
    auto *badge = new OrderPanelBox(withOpacity(status.colour, 0.10), withOpacity(status.colour, 0.24),
                                    QMargins(8, 8, 8, 8), 8, bar);
    badge->setObjectName(u"disputeStatusBadge"_qs);
    badge->setProperty("statusColor", status.colour);
    // Created without a parent; addLayout below attaches it to the badge, which already owns the
    // icon and the text.
    auto *badgeRow = new QHBoxLayout;
    badgeRow->setSpacing(4);
    auto *icon = new IconLabel(status.icon, 20, status.colour, badge);
    icon->setObjectName(u"disputeStatusIcon"_qs);
    badgeRow->addWidget(icon);
    auto *text = makePlainLabel(status.text, themeTextStyle(this, TextStyle::bodyMedium, 600, status.colour), badge);
    text->setObjectName(u"disputeStatusText"_qs);
    badgeRow->addWidget(text);
    badge->column()->addLayout(badgeRow);
    row->addWidget(badge);
    return bar;
}

QWidget *DisputeInfoCard::section(const QString &name, const QString &title, QWidget *contents)
{
    auto *frame = new QWidget;
    frame->setObjectName(name);
    auto *column = new QVBoxLayout(frame);
    // The bottom margin is what separates the sections, as the card's column has no spacing of its
    // own.
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(0);
    auto *titleLabel = makePlainLabel(title, themeTextStyle(this, TextStyle::bodyMedium, 700), frame);
    titleLabel->setObjectName(u"disputeSectionTitle"_qs);
    column->addWidget(titleLabel);
    column->addSpacing(8);
    // From here on the frame owns the contents and deletes them with itself, so the caller hands
    // over a widget it does not keep elsewhere.
    contents->setParent(frame);
    column->addWidget(contents);
    return frame;
}

QWidget *DisputeInfoCard::textBody(const QString &text, const QString &name)
{
    auto *label = makePlainLabel(text, UIText::bodyMedium(this));
    label->setObjectName(name);
    label->setWordWrap(true);
    // Lets the reader select the text with the mouse and copy it.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QWidget *DisputeInfoCard::imageBlock(const QString &name, const QString &caption, const api::TextSet &urls)
{
    const AppColorScheme &scheme = kitScheme(this);
    auto *block = new QWidget;
    block->setObjectName(name);
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *captionLabel = makePlainLabel(caption, themeTextStyle(this, TextStyle::bodySmall, 600), block);
    captionLabel->setObjectName(u"disputeImageCaption"_qs);
    column->addWidget(captionLabel);
    column->addSpacing(4);
    // The caption stays above the box, so the reader still sees which pictures are missing.
    if (urls.isEmpty()) {
        auto *none = new OrderPanelBox(withOpacity(scheme.surfaceContainerHighest, 0.55),
                                       withOpacity(scheme.outlineVariant, 0.55), QMargins(16, 16, 16, 16), 8, block);
        none->setObjectName(u"disputeNoImages"_qs);
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(new IconLabel(u"image_not_supported"_qs, 20, scheme.onSurfaceVariant, none));
        auto *text =
            makePlainLabel(l10n::catalogue().noImages(),
                           themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, scheme.onSurfaceVariant), none);
        row->addWidget(text, 1);
        none->column()->addLayout(row);
        column->addWidget(none);
        return block;
    }
    auto *flowHost = new QWidget(block);
    flowHost->setObjectName(u"disputeThumbnails"_qs);
    auto *flow = new FlowLayout(flowHost, 8, 8, false);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString &url : urls)
        flow->addWidget(thumbnail(url));
    column->addWidget(flowHost);
    return block;
}

QWidget *DisputeInfoCard::thumbnail(const QString &url)
{
    // Created without a parent; the flow layout in imageBlock gives it to its host widget.
    auto *button = new QToolButton;
    button->setObjectName(u"disputeThumbnail"_qs);
    button->setProperty("imageUrl", url);
    button->setAutoRaise(true);
    button->setFixedSize(kThumbnailSize, kThumbnailSize);
    button->setStyleSheet(u"QToolButton { border: none; padding: 0px; }"_qs);
    // The button has no text, so this name is what a screen reader can announce.
    button->setAccessibleName(l10n::catalogue().disputeEvidenceImage());
    auto *layout = new QVBoxLayout(button);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *loading = new AppImageLoadingPlaceholder(kThumbnailSize, kThumbnailSize, 8, u"image_outlined"_qs, 24);
    auto *image = new CachedNetworkImage(
        disputeImageOptions(url, kThumbnailSize, kDisputeThumbnailDecodeWidth, ImageFit::cover, 8), loading,
        disputeBrokenImageBox(this, kThumbnailSize), button);
    image->setObjectName(u"disputeThumbnailImage"_qs);
    // The button takes the clicks; the picture only draws.
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(image);
    // The button is also the connection's context object: the connection ends with it, so the
    // captured pointer is valid whenever the function runs. The address is captured by value
    // because the parameter is gone by then.
    QObject::connect(button, &QToolButton::clicked, button, [button, url] { DisputeImagePreview::open(button, url); });
    return button;
}

QWidget *DisputeInfoCard::outcomeBox(DisputeOutcomeEnum outcome)
{
    const DisputeLook look = outcomeLook(outcome, kitScheme(this));
    auto *box =
        new OrderPanelBox(withOpacity(look.colour, 0.10), withOpacity(look.colour, 0.30), QMargins(8, 8, 8, 8), 8);
    box->setObjectName(u"disputeOutcomeBox"_qs);
    box->setProperty("outcomeColor", look.colour);
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    // Aligned to the top, so the icon stands beside the caption and not halfway between the two
    // texts.
    row->addWidget(new IconLabel(look.icon, 20, look.colour, box), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *caption =
        makePlainLabel(l10n::catalogue().disputeOutcome(), themeTextStyle(this, TextStyle::bodySmall, 600), box);
    texts->addWidget(caption);
    auto *text = makePlainLabel(look.text, themeTextStyle(this, TextStyle::bodyMedium, 600, look.colour), box);
    text->setObjectName(u"disputeOutcomeText"_qs);
    texts->addWidget(text);
    row->addLayout(texts, 1);
    box->column()->addLayout(row);
    return box;
}

// The preview becomes a child of the top-level window, not of the context, so it covers the whole
// window. It deletes itself when closed, so a caller that keeps the returned pointer should hold
// it in a QPointer. Null when there is no context.
DisputeImagePreview *DisputeImagePreview::open(QWidget *context, const QString &url)
{
    QWidget *window = context ? context->window() : nullptr;
    if (!window)
        return nullptr;
    auto *preview = new DisputeImagePreview(window, url);
    preview->show();
    preview->raise();
    // Without the focus the Escape key would not reach keyPressEvent.
    preview->setFocus();
    return preview;
}

// The window must not be null: its size is read and an event filter is installed on it.
DisputeImagePreview::DisputeImagePreview(QWidget *window, const QString &url)
    : QWidget(window)
    , m_square(new QWidget(this))
{
    setObjectName(u"disputeImagePreview"_qs);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    // rect() and not geometry(), because a child is placed in its parent's own coordinates, which
    // start at 0, 0.
    setGeometry(window->rect());
    // A child without a layout does not follow its parent's size, so the filter watches for the
    // window's resizes. Qt drops the filter when the preview is destroyed.
    window->installEventFilter(this);
    m_square->setObjectName(u"disputeImagePreviewSquare"_qs);

    auto *loading = new AppImageLoadingPlaceholder(kInfinite, kInfinite, 0, u"image_outlined"_qs, 36);
    auto *broken = new QWidget;
    broken->setObjectName(u"disputeImagePreviewBroken"_qs);
    auto *brokenLayout = new QVBoxLayout(broken);
    brokenLayout->addWidget(new IconLabel(u"broken_image"_qs, 64, withOpacity(Qt::white, 0.70), broken), 0,
                            Qt::AlignCenter);
    // No size and no rounding are given here; placeSquare sets the image's geometry.
    CachedNetworkImage::Options options =
        disputeImageOptions(url, 0, decodeWidthOf(ProductCachedImageSize::detail), ImageFit::contain, 0);
    // Replaces the value that disputeImageOptions set, since the detail size has a disk width of
    // its own.
    options.diskWidth = diskWidthOf(ProductCachedImageSize::detail);
    m_image = new CachedNetworkImage(options, loading, broken, m_square);
    m_image->setObjectName(u"disputeImagePreviewImage"_qs);

    m_view = new QGraphicsView(m_square);
    m_view->setObjectName(u"disputeImagePreviewView"_qs);
    // setScene does not take ownership, so the scene gets the view as its parent and goes with it.
    m_view->setScene(new QGraphicsScene(m_view));
    m_view->setBackgroundBrush(Qt::black);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setDragMode(QGraphicsView::ScrollHandDrag);
    // Keeps the point under the cursor in place while the wheel zooms.
    m_view->setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    m_view->setRenderHint(QPainter::SmoothPixmapTransform);
    // Wheel events arrive at the viewport, not at the view, so the filter has to sit there to see
    // them before the view scrolls.
    m_view->viewport()->installEventFilter(this);
    // Until the picture is loaded the image widget stays visible below, with its loading or broken
    // display. The view is created after it and therefore lies on top once shown.
    m_view->hide();
    connect(m_image, &CachedNetworkImage::stateChanged, this, &DisputeImagePreview::showLoaded);
    // The order matters: the view needs its size before showLoaded can fit a picture into it. The
    // direct call to showLoaded covers a picture that was loaded before the signal was connected.
    placeSquare();
    showLoaded();
}

QRect DisputeImagePreview::squareRect() const
{
    // With an inset of 50, say, a preview of 1000 by 700 gets a side of 600, placed at 200, 50. A
    // preview smaller than two insets gives a side of 0 instead of a negative one.
    const int side = qMax(0, qMin(width(), height()) - 2 * kInset);
    return QRect((width() - side) / 2, (height() - side) / 2, side, side);
}

void DisputeImagePreview::placeSquare()
{
    m_square->setGeometry(squareRect());
    // Both fill the square, in its own coordinates, so the view covers the image widget exactly.
    m_image->setGeometry(m_square->rect());
    m_view->setGeometry(m_square->rect());
    // Has to follow the new geometry, because the fitting scale is computed from the view's size.
    applyZoom();
}

void DisputeImagePreview::showLoaded()
{
    if (m_image->state() != CachedNetworkImage::State::loaded) {
        m_view->hide();
        return;
    }
    // Deletes the item of an earlier picture, which leaves m_item dangling until the next line
    // sets it again.
    m_view->scene()->clear();
    m_item = m_view->scene()->addPixmap(QPixmap::fromImage(m_image->image()));
    m_item->setTransformationMode(Qt::SmoothTransformation);
    // Set explicitly because a scene's automatic rectangle grows but never shrinks: after a larger
    // picture, a smaller one would be surrounded by empty space that can be dragged into view.
    m_view->scene()->setSceneRect(m_item->boundingRect());
    m_view->show();
    applyZoom();
}

void DisputeImagePreview::zoomBy(qreal factor)
{
    // Written as a negation so that NaN is turned away too, as any comparison with it is false.
    // Zero, negative and infinite factors are ignored as well and leave the zoom as it was.
    if (!(factor > 0) || !std::isfinite(factor))
        return;
    // The zoom is relative to the fitted size, where 1 shows the whole picture. Two steps of 1.2
    // from there give 1.44, as long as that lies within the bounds.
    m_zoom = qBound(kMinZoom, m_zoom * factor, kMaxZoom);
    applyZoom();
}

void DisputeImagePreview::applyZoom()
{
    // The view's own size less its frame: its viewport follows only once the view is shown.
    const QSize port = m_view->maximumViewportSize();
    // Nothing to scale before the first picture is loaded; an empty picture would mean a division
    // by zero below.
    if (!m_item || m_item->boundingRect().isEmpty() || port.isEmpty())
        return;
    const QRectF bounds = m_item->boundingRect();
    // The smaller ratio makes the whole picture fit: 1200 by 800 in a port of 600 by 600 gives
    // min(0.5, 0.75) = 0.5, and a zoom of 2 then scales by 1.0. setTransform replaces the former
    // scale, so repeated calls do not add up.
    const qreal fit = qMin(port.width() / bounds.width(), port.height() / bounds.height());
    m_view->setTransform(QTransform::fromScale(fit * m_zoom, fit * m_zoom));
}

bool DisputeImagePreview::eventFilter(QObject *watched, QEvent *event)
{
    // The new size leads to resizeEvent and from there to placeSquare. The event is not consumed,
    // so the window still handles its own resize.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The filter on the window is installed before the view is created, hence the check for null.
    if (m_view && watched == m_view->viewport() && event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        // Qt reports 120 for one notch of a common wheel. Finer devices send parts of it: 60 is
        // half a step and zooms by the square root of 1.2, about 1.095, so two halves equal one
        // full step.
        const qreal steps = wheel->angleDelta().y() / 120.0;
        if (steps != 0)
            zoomBy(std::pow(1.2, steps));
        // Consumed even when there is no vertical movement; otherwise the view would scroll the
        // picture as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void DisputeImagePreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Dims the window behind the preview; the solid square painted next is the ground for the
    // picture and its loading display.
    painter.fillRect(rect(), withOpacity(Qt::black, 0.80));
    painter.fillRect(squareRect(), Qt::black);
}

void DisputeImagePreview::mousePressEvent(QMouseEvent *event)
{
    // A press on the dimmed area closes the preview. One inside the square can still arrive here
    // when the child widgets leave it unhandled, and must not close it.
    if (!squareRect().contains(event->position().toPoint()))
        close();
    // Accepted in both cases, so the press does not travel on to the window behind.
    event->accept();
}

void DisputeImagePreview::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Other keys keep the default handling, which lets them pass on to the parent.
    QWidget::keyPressEvent(event);
}

void DisputeImagePreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Places the square again on any change of size, whether it comes from the event filter or
    // from the first showing.
    placeSquare();
}

} // namespace porlu::core
