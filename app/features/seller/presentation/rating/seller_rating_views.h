#pragma once

#include "features/seller/presentation/rating/seller_rating_stats.h"

#include "core/ui_kit/frontstage_card.h"

#include "porlu/api/model/review.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QWidget>

#include <functional>

namespace porlu::core {
class AppTextField;
}

namespace porlu::features::seller {

// A linear bar: the track, and the share `value` (0..1) of it in the bar's colour.
class RatingDistributionBar : public QWidget
{
    Q_OBJECT

public:
    RatingDistributionBar(double value, QColor colour, QColor track, QWidget *parent = nullptr);
    double value() const { return m_value; }
    QColor colour() const { return m_colour; }
    QSize sizeHint() const override { return {120, 8}; }
    QSize minimumSizeHint() const override { return {24, 8}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_value;
    QColor m_colour;
    QColor m_track;
};

// The summary card: total, average and reply rate side by side, then the distribution from 5 stars to 1.
class SellerRatingStatsCard : public core::FrontstageCard
{
    Q_OBJECT

public:
    SellerRatingStatsCard(const RatingStats &stats, const QList<api::Review> &allReviews, QWidget *parent = nullptr);
};

// One review: the reviewer (or "Anonymous review" for an anonymous one, whose id stays hidden), its stars and
// time as received, the comment, and the seller's reply or, without one, the Reply button.
class SellerReviewCard : public core::FrontstageCard
{
    Q_OBJECT

public:
    SellerReviewCard(const api::Review &review, std::function<void()> onReply, QWidget *parent = nullptr);
};

// The placeholder of the statistics card, the chips and four review cards.
class SellerRatingSkeleton : public QWidget
{
    Q_OBJECT

public:
    explicit SellerRatingSkeleton(QWidget *parent = nullptr);
};

// The reply to one review. Confirm with an empty field does nothing; with any text (blanks too) the dialog
// closes and hands the text, as typed, to `onConfirm`. Deletes itself when closed.
class SellerReplyDialog : public QDialog
{
    Q_OBJECT

public:
    SellerReplyDialog(const api::Review &review, std::function<void(QString)> onConfirm, QWidget *parent = nullptr);
    core::AppTextField *field() const { return m_field; }

private:
    void confirm();

    std::function<void(QString)> m_onConfirm;
    core::AppTextField *m_field = nullptr;
};

} // namespace porlu::features::seller
