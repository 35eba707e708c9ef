/*
 * Builds the widgets of the seller's rating view: the statistics card, a card per review, the
 * loading placeholder and the reply dialog. The cards and the dialog read their data once, in the
 * constructor, and offer no way to update it, so changed data needs a new widget. Figures and
 * texts come from the functions of seller_rating_stats.h, while colours and fonts are taken from
 * the parent, which therefore matters for more than ownership. User actions leave through the
 * callbacks: a card reports the click on its reply button, and the dialog hands over the text
 * after it has closed.
 */
#include "features/seller/presentation/rating/seller_rating_views.h"

#include "features/seller/presentation/widgets/seller_tool_views.h"

#include "app_localizations.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::seller {

using namespace core;

namespace {

// The reviewer's round avatar: the first digit of the id, or a person for an anonymous review.
class ReviewAvatar : public QWidget
{
public:
    // Colours and font are resolved here and stored, so `context` is not needed after construction
    // and painting looks nothing up.
    ReviewAvatar(const QString &letter, const QWidget *context)
        : m_letter(letter)
    {
        setFixedSize(40, 40);
        const AppColorScheme &scheme = kitScheme(context);
        m_fill = scheme.primaryContainer;
        m_ink = scheme.onPrimaryContainer;
        m_font = themeTextStyle(context, TextStyle::titleMedium, 600).font(font());
        setAccessibleName(letter);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_fill);
        painter.drawEllipse(rect());
        // An empty letter is the mark of an anonymous review. The icon is centred by hand: (40 -
        // 22) / 2 leaves 9 pixels on each side. It is requested at the widget's device pixel ratio
        // to suit high-density screens.
        if (m_letter.isEmpty()) {
            const int size = 22;
            const QPixmap person = kitIconPixmap(u"person"_qs, m_ink, size, devicePixelRatioF());
            painter.drawPixmap(QRect((width() - size) / 2, (height() - size) / 2, size, size), person);
            return;
        }
        painter.setPen(m_ink);
        painter.setFont(m_font);
        painter.drawText(rect(), Qt::AlignCenter, m_letter);
    }

private:
    QString m_letter;
    QColor m_fill;
    QColor m_ink;
    QFont m_font;
};

// One figure of the statistics card, the value above its caption. It is returned without a parent;
// the caller has to put it into a layout, which passes it on to the widget that owns the layout.
// `context` only supplies the theme.
QWidget *ratingFigure(const QString &value, const QString &label, const QString &objectName, const QWidget *context)
{
    auto *figure = new QWidget;
    figure->setObjectName(objectName);
    auto *column = new QVBoxLayout(figure);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel *valueLabel = makePlainLabel(value, themeTextStyle(context, TextStyle::headlineSmall, 700));
    valueLabel->setObjectName(u"sellerRatingFigureValue"_qs);
    valueLabel->setAlignment(Qt::AlignHCenter);
    column->addWidget(valueLabel);
    QLabel *caption = makePlainLabel(label, themeTextStyle(context, TextStyle::bodySmall, std::nullopt,
                                                           withOpacity(kitScheme(context).onSurface, 0.6)));
    caption->setObjectName(u"sellerRatingFigureLabel"_qs);
    caption->setAlignment(Qt::AlignHCenter);
    caption->setWordWrap(true);
    column->addWidget(caption);
    return figure;
}

// Stars 5 and 4 get the primary colour, 3 the tertiary one, 2 and 1 the error colour.
QColor ratingBarColour(int star, const AppColorScheme &scheme)
{
    if (star >= 4)
        return scheme.primary;
    return star == 3 ? sellerToolTertiary(scheme) : scheme.error;
}

} // namespace

// The value is clamped to 0..1, so the filled part can't be wider than the track and value()
// returns the clamped number, not the one passed in.
RatingDistributionBar::RatingDistributionBar(double value, QColor colour, QColor track, QWidget *parent)
    : QWidget(parent)
    , m_value(std::clamp(value, 0.0, 1.0))
    , m_colour(colour)
    , m_track(track)
{
    // The height is fixed and the width takes whatever the row offers, which is what lets the bar
    // fill the space between label and count.
    setFixedHeight(8);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RatingDistributionBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF whole = rect();
    // Half the height, 4 for a bar of 8, makes both ends semicircles.
    const qreal radius = whole.height() / 2;
    painter.setBrush(m_track);
    painter.drawRoundedRect(whole, radius, radius);
    // The track is painted first and the share over it from the left: 0.25 on a bar 200 wide fills
    // 50. At zero nothing is drawn on the track.
    if (m_value > 0) {
        painter.setBrush(m_colour);
        painter.drawRoundedRect(QRectF(whole.topLeft(), QSizeF(whole.width() * m_value, whole.height())), radius,
                                radius);
    }
}

// Total, average and distribution come from `stats`; `allReviews` is used for the reply rate
// alone. It should be the full list and not the filtered one, because its replies are divided by
// stats.totalReviews. The content is assembled in `inner` and handed to the card at the end.
SellerRatingStatsCard::SellerRatingStatsCard(const RatingStats &stats, const QList<api::Review> &allReviews,
                                             QWidget *parent)
    : FrontstageCard(nullptr, parent)
{
    setObjectName(u"sellerRatingStatsCard"_qs);
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(parent);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *figures = new QHBoxLayout;
    figures->setSpacing(16);
    // The three figures have the same stretch of 1, so they share the width evenly whatever the
    // length of their captions.
    figures->addWidget(ratingFigure(QString::number(stats.totalReviews), l.sellerRatingTotalReviews(),
                                    u"sellerRatingTotal"_qs, parent),
                       1);
    figures->addWidget(
        ratingFigure(ratingOneDecimal(stats.averageRating), l.averageRating(), u"sellerRatingAverage"_qs, parent), 1);
    figures->addWidget(ratingFigure(ratingReplyRateText(allReviews, stats.totalReviews), l.replyRate(),
                                    u"sellerRatingReplyRate"_qs, parent),
                       1);
    // Until this call the figures have no parent, since their layout belongs to no widget yet.
    // Adding it to the column makes `inner` their parent.
    column->addLayout(figures);
    column->addSpacing(20);
    QLabel *heading = makePlainLabel(l.sellerRatingDistribution(), themeTextStyle(parent, TextStyle::titleSmall, 700));
    heading->setObjectName(u"sellerRatingDistributionHeading"_qs);
    column->addWidget(heading);
    column->addSpacing(8);
    // A colour scheme may leave this colour unset, which shows as an invalid QColor; the plain
    // surface colour then serves as the track.
    const QColor track = scheme.surfaceContainerHighest.isValid() ? scheme.surfaceContainerHighest : scheme.surface;
    for (int star = 5; star >= 1; --star) {
        // The map is empty in default statistics, so a missing star has to read as 0. The row then
        // shows "0 (0.0%)" and an empty bar.
        const qint64 count = stats.ratingCounts.value(star, 0);
        auto *rowWidget = new QWidget;
        rowWidget->setObjectName(u"sellerRatingDistributionRow_%1"_qs.arg(star));
        auto *row = new QHBoxLayout(rowWidget);
        row->setContentsMargins(0, 4, 0, 4);
        row->setSpacing(12);
        QLabel *label = makePlainLabel(l.sellerRatingStars(star), themeTextStyle(parent, TextStyle::bodyMedium));
        label->setObjectName(u"sellerRatingDistributionLabel"_qs);
        // The minimum widths here and on the count keep the bars of the five rows aligned, as long
        // as the texts fit into them.
        label->setMinimumWidth(64);
        row->addWidget(label);
        auto *bar =
            new RatingDistributionBar(ratingBarValue(count, stats.totalReviews), ratingBarColour(star, scheme), track);
        bar->setObjectName(u"sellerRatingDistributionBar"_qs);
        row->addWidget(bar, 1);
        // With 3 of 8 reviews the text is "3 (37.5%)" and the bar value 0.375. The shares add up
        // to less than 100% when some ratings lie outside 1..5, since those count in the total but
        // have no row.
        QLabel *share =
            makePlainLabel(QString::number(count) + u" ("_qs + ratingPercentText(count, stats.totalReviews) + u"%)"_qs,
                           themeTextStyle(parent, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant));
        share->setObjectName(u"sellerRatingDistributionCount"_qs);
        share->setMinimumWidth(80);
        share->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(share);
        column->addWidget(rowWidget);
    }
    setChild(inner);
    setMargin(QMargins(0, 0, 0, 12));
    setPadding(QMargins(16, 16, 16, 16));
}

// The card takes one of two forms, depending on whether the review has a seller reply. `onReply`
// is used only in the form without one; otherwise it is dropped. The object name carries the
// review id, which tells the cards in a list apart.
SellerReviewCard::SellerReviewCard(const api::Review &review, std::function<void()> onReply, QWidget *parent)
    : FrontstageCard(nullptr, parent)
{
    setObjectName(u"sellerReviewCard_%1"_qs.arg(review.id));
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(parent);
    const QString reviewer = QString::number(review.reviewerId);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    // Reviewer 4711 gets the letter "4". For an anonymous review the empty string makes the avatar
    // draw the person icon, so not even one digit of the id shows.
    auto *avatar = new ReviewAvatar(review.isAnonymous ? QString() : reviewer.left(1), parent);
    avatar->setObjectName(u"sellerReviewAvatar"_qs);
    header->addWidget(avatar, 0, Qt::AlignTop);
    auto *who = new QVBoxLayout;
    who->setSpacing(4);
    QLabel *name = makePlainLabel(review.isAnonymous ? l.anonymousReview() : l.sellerRatingReviewer(reviewer),
                                  themeTextStyle(parent, TextStyle::titleMedium, 500));
    name->setObjectName(u"sellerReviewReviewer"_qs);
    who->addWidget(name);
    auto *stars = new QHBoxLayout;
    stars->setSpacing(0);
    const QColor starColour = sellerToolTertiary(scheme);
    // A rating of 3 fills the stars at 0, 1 and 2 and leaves 3 and 4 as outlines. The row keeps
    // five stars for a rating out of range too: none filled below 1, all filled above 5.
    for (int i = 0; i < 5; ++i) {
        auto *star = new IconLabel(i < review.rating ? u"star"_qs : u"star_border"_qs, 16, starColour);
        star->setObjectName(u"sellerReviewStar_%1"_qs.arg(i));
        stars->addWidget(star);
    }
    stars->addStretch(1);
    who->addLayout(stars);
    header->addLayout(who, 1);
    QLabel *time = makePlainLabel(reviewTimeText(review.createdAt),
                                  themeTextStyle(parent, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant));
    time->setObjectName(u"sellerReviewTime"_qs);
    header->addWidget(time, 0, Qt::AlignTop);
    column->addLayout(header);
    column->addSpacing(12);

    // The comment is optional. Without one the label is still added, with an empty text.
    QLabel *comment = makePlainLabel(review.comment.value_or(QString()), themeTextStyle(parent, TextStyle::bodyMedium));
    comment->setObjectName(u"sellerReviewComment"_qs);
    comment->setWordWrap(true);
    column->addWidget(comment);

    // What counts is that a reply is present, not what it says: an empty reply still gets the box
    // and no button. The "unreplied" filter tests the same thing, so the cards it keeps are those
    // with a Reply button.
    if (review.sellerReply) {
        column->addSpacing(12);
        auto *box = new RoundedPanel(withOpacity(scheme.surfaceContainerHighest, 0.5),
                                     withOpacity(scheme.outlineVariant, 0.6), 8);
        box->setObjectName(u"sellerReviewReplyBox"_qs);
        auto *boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(12, 12, 12, 12);
        boxColumn->setSpacing(6);
        auto *boxHeader = new QHBoxLayout;
        boxHeader->setSpacing(6);
        boxHeader->addWidget(new IconLabel(u"reply"_qs, 16, scheme.primary));
        QLabel *replyHeading = makePlainLabel(l.sellerRatingSellerReply(),
                                              themeTextStyle(parent, TextStyle::labelLarge, 600, scheme.primary));
        boxHeader->addWidget(replyHeading);
        boxHeader->addStretch(1);
        boxColumn->addLayout(boxHeader);
        QLabel *reply = makePlainLabel(*review.sellerReply, themeTextStyle(parent, TextStyle::bodyMedium));
        reply->setObjectName(u"sellerReviewReply"_qs);
        reply->setWordWrap(true);
        boxColumn->addWidget(reply);
        column->addWidget(box);
    } else {
        column->addSpacing(4);
        auto *actions = new QHBoxLayout;
        actions->addStretch(1);
        QPushButton *replyButton = makeTextButton(l.ratingReply(), parent, u"reply"_qs);
        replyButton->setObjectName(u"sellerReviewReplyButton"_qs);
        // An anonymous reviewer's id is not read out either.
        replyButton->setAccessibleName(review.isAnonymous ? l.sellerRatingReplyDialogTitle()
                                                          : l.sellerRatingReplyToReview(reviewer));
        // The callback is moved into the lambda, so `onReply` must not be used after this line.
        // With `this` as context the connection ends with the card. The check is needed because
        // calling an empty std::function throws.
        connect(replyButton, &QPushButton::clicked, this, [onReply = std::move(onReply)] {
            if (onReply)
                onReply();
        });
        actions->addWidget(replyButton);
        column->addLayout(actions);
    }
    setChild(inner);
    setMargin(QMargins(0, 0, 0, 12));
    setPadding(QMargins(16, 16, 16, 16));
}

// Repeats the measures of the real widgets by hand: the card margins and padding, the 40 by 40
// avatar, three figures and five distribution rows. A change to the layout of the two cards has to
// be repeated here, or the content jumps when it replaces the placeholder.
SellerRatingSkeleton::SellerRatingSkeleton(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"sellerRatingSkeleton"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *statsInner = new QWidget;
    auto *stats = new QVBoxLayout(statsInner);
    stats->setContentsMargins(0, 0, 0, 0);
    stats->setSpacing(8);
    auto *pairs = new QHBoxLayout;
    pairs->setSpacing(16);
    for (int i = 0; i < 3; ++i) {
        auto *pair = new QVBoxLayout;
        pair->setSpacing(6);
        pair->addWidget(new SkeletonLoading(56, 24, 6), 0, Qt::AlignHCenter);
        pair->addWidget(new SkeletonLoading(72, 12, 6), 0, Qt::AlignHCenter);
        pairs->addLayout(pair, 1);
    }
    stats->addLayout(pairs);
    stats->addSpacing(12);
    for (int i = 0; i < 5; ++i)
        stats->addWidget(new SkeletonLoading(kInfinite, 12, 6));
    // Same margin and padding as SellerRatingStatsCard.
    auto *statsCard = new FrontstageCard(statsInner);
    statsCard->setMargin(QMargins(0, 0, 0, 12));
    statsCard->setPadding(QMargins(16, 16, 16, 16));
    column->addWidget(statsCard);

    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (int i = 0; i < 6; ++i)
        chips->addWidget(new SkeletonLoading(i == 0 ? 64 : 76, 34, 17));
    chips->addStretch(1);
    column->addLayout(chips);
    column->addSpacing(12);

    // Each round builds one review card: avatar, two lines beside it for name and stars, and one
    // line for the comment. The time, the reply and the button have no placeholder.
    for (int i = 0; i < 4; ++i) {
        auto *inner = new QWidget;
        auto *card = new QVBoxLayout(inner);
        card->setContentsMargins(0, 0, 0, 0);
        card->setSpacing(8);
        auto *head = new QHBoxLayout;
        head->setSpacing(12);
        head->addWidget(new SkeletonLoading(40, 40, 20));
        auto *lines = new QVBoxLayout;
        lines->setSpacing(6);
        lines->addWidget(new SkeletonLoading(96, 14, 6));
        lines->addWidget(new SkeletonLoading(80, 12, 6));
        head->addLayout(lines, 1);
        card->addLayout(head);
        card->addWidget(new SkeletonLoading(kInfinite, 13, 6, QMargins(0, 0, 60, 0)));
        auto *frame = new FrontstageCard(inner);
        frame->setMargin(QMargins(0, 0, 0, 12));
        frame->setPadding(QMargins(16, 16, 16, 16));
        column->addWidget(frame);
    }
    // Takes up the spare height, so the cards stay at the top and are not spread apart.
    column->addStretch(1);
    clipToGivenHeight(this);
}

// The dialog deletes itself on closing, so it has to be created with new, and a pointer kept by
// the caller dangles afterwards unless it is a QPointer. `parent` also supplies the text styles of
// heading and review.
SellerReplyDialog::SellerReplyDialog(const api::Review &review, std::function<void(QString)> onConfirm, QWidget *parent)
    : QDialog(parent)
    , m_onConfirm(std::move(onConfirm))
{
    setObjectName(u"sellerReplyDialog"_qs);
    setAttribute(Qt::WA_DeleteOnClose);
    const auto &l = l10n::catalogue();
    setWindowTitle(l.sellerRatingReplyDialogTitle());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);
    QLabel *heading = makePlainLabel(l.sellerRatingReplyDialogTitle(), UIText::headingSmall(parent), this);
    heading->setObjectName(u"sellerReplyDialogTitle"_qs);
    column->addWidget(heading);
    // A review without a comment gives an empty label, not the content phrase with nothing in it.
    QLabel *content = makePlainLabel(review.comment ? l.sellerRatingReviewContent(*review.comment) : QString(),
                                     UIText::bodyMedium(parent), this);
    content->setObjectName(u"sellerReplyDialogReview"_qs);
    content->setWordWrap(true);
    column->addWidget(content);
    AppTextField::Options options;
    options.label = l.sellerRatingReplyContentLabel();
    options.hint = l.sellerRatingReplyContentHint();
    options.keyboardType = KeyboardType::multiline;
    options.maxLines = 3;
    m_field = new AppTextField(std::move(options), this);
    m_field->setObjectName(u"sellerReplyDialogField"_qs);
    column->addWidget(m_field);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = makeTextButton(l.cancel(), this);
    cancel->setObjectName(u"sellerReplyDialogCancelButton"_qs);
    cancel->setAccessibleName(cancel->text());
    // Cancelling closes the dialog without calling `m_onConfirm`, so the caller gets no word of it
    // through the callback.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    QPushButton *confirmButton = makeFilledButton(l.confirm(), this);
    confirmButton->setObjectName(u"sellerReplyDialogConfirmButton"_qs);
    confirmButton->setAccessibleName(confirmButton->text());
    connect(confirmButton, &QPushButton::clicked, this, &SellerReplyDialog::confirm);
    buttons->addWidget(confirmButton);
    column->addLayout(buttons);
    setMinimumWidth(360);
}

// Runs on the confirm button. An empty field leaves the dialog open for more typing; otherwise the
// dialog closes first and the callback runs last.
void SellerReplyDialog::confirm()
{
    const QString text = m_field->text();
    if (text.isEmpty())
        return;
    // Text and callback are held in locals because accept() starts the closing that ends in the
    // dialog's deletion. After it no member is touched, so the callback may run for long or open
    // other windows without depending on this object.
    const auto onConfirm = m_onConfirm;
    accept();
    if (onConfirm)
        onConfirm(text);
}

} // namespace porlu::features::seller

#include "moc_seller_rating_views.cpp"
