#pragma once

#include "porlu/api/model/review.h"

#include <QList>
#include <QMap>
#include <QString>

namespace porlu::features::seller {

// The summary of the reviews of the last load that brought any.
struct RatingStats {
    double averageRating = 0;
    qint64 totalReviews = 0;
    QMap<int, qint64> ratingCounts; // star value 1..5 -> reviews rated exactly that

    friend bool operator==(const RatingStats &, const RatingStats &) = default;
};

// One filter chip: its value and its label in the current language.
struct RatingFilterOption {
    QString value;
    QString label;
};

// The seven chips in order: all, 5 to 1 stars, unreplied.
QList<RatingFilterOption> ratingFilterOptions();

// The statistics of `reviews`; an empty list changes nothing, so `previous` comes back. A rating outside 1..5
// counts in the total and the average only.
RatingStats calculateRatingStats(const QList<api::Review> &reviews, const RatingStats &previous);

// What a chip keeps of `reviews`, in their order: "all" all of them, "starN" those rated N, "unreplied" those
// without a seller reply; an unknown value keeps all.
QList<api::Review> filterRatingReviews(const QList<api::Review> &reviews, const QString &value);

// "0%" below one review; else the share of `reviews` with a seller reply among `totalReviews`, one decimal.
QString ratingReplyRateText(const QList<api::Review> &reviews, qint64 totalReviews);
// One decimal ("4.3", "0.0").
QString ratingOneDecimal(double value);
// The share of `count` in `total` in percent with one decimal ("0.0" below one review), and as a bar's value.
QString ratingPercentText(qint64 count, qint64 total);
double ratingBarValue(qint64 count, qint64 total);
// The time as the server sent it, without conversion: "yyyy-MM-dd HH:mm".
QString reviewTimeText(const api::WireDateTime &time);

} // namespace porlu::features::seller
