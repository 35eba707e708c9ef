/*
 * Turns a list of reviews into what the rating widgets show: summary figures, a filtered list,
 * ready-made texts and bar fractions. The functions keep no state, so the statistics that outlive
 * an empty load are passed in and handed back. The chip values in ratingFilterOptions are the
 * strings filterRatingReviews parses, so the two have to change together.
 */
#include "features/seller/presentation/rating/seller_rating_stats.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <algorithm>

namespace porlu::features::seller {

QList<RatingFilterOption> ratingFilterOptions()
{
    const auto &l = l10n::catalogue();
    return {
        {u"all"_qs, l.ratingAll()},
        {u"star5"_qs, l.rating5Star()},
        {u"star4"_qs, l.rating4Star()},
        {u"star3"_qs, l.rating3Star()},
        {u"star2"_qs, l.rating2Star()},
        {u"star1"_qs, l.rating1Star()},
        {u"unreplied"_qs, l.ratingUnreplied()},
    };
}

RatingStats calculateRatingStats(const QList<api::Review> &reviews, const RatingStats &previous)
{
    // Leaving here also keeps the average below from dividing by zero.
    if (reviews.isEmpty())
        return previous;
    RatingStats stats;
    double sum = 0;
    for (const api::Review &review : reviews)
        sum += double(review.rating);
    stats.averageRating = sum / double(reviews.size());
    // Each star gets an entry, even with no match. Ratings 5, 4 and 4 give an average of 13 / 3 =
    // 4.333, a count of 1 for key 5, 2 for key 4 and 0 for the rest.
    for (int star = 1; star <= 5; ++star) {
        stats.ratingCounts.insert(star, std::count_if(reviews.begin(), reviews.end(),
                                                      [star](const api::Review &r) { return r.rating == star; }));
    }
    stats.totalReviews = reviews.size();
    return stats;
}

QList<api::Review> filterRatingReviews(const QList<api::Review> &reviews, const QString &value)
{
    if (value == u"unreplied") {
        QList<api::Review> kept;
        for (const api::Review &review : reviews) {
            if (!review.sellerReply)
                kept.append(review);
        }
        return kept;
    }
    if (value.startsWith(u"star")) {
        bool ok = false;
        // For "star4" the part after the four letters is "4". Where it is no number, ok is false
        // and the whole list comes back.
        const int star = value.mid(4).toInt(&ok);
        if (ok) {
            QList<api::Review> kept;
            for (const api::Review &review : reviews) {
                if (review.rating == star)
                    kept.append(review);
            }
            return kept;
        }
    }
    return reviews;
}

QString ratingReplyRateText(const QList<api::Review> &reviews, qint64 totalReviews)
{
    if (totalReviews < 1)
        return u"0%"_qs;
    // 2 replies among 3 reviews give "66.7%"; no reply among 3 gives "0.0%", unlike the "0%"
    // above.
    const auto replied =
        std::count_if(reviews.begin(), reviews.end(), [](const api::Review &r) { return r.sellerReply.has_value(); });
    return ratingOneDecimal(double(replied) / double(totalReviews) * 100) + u'%';
}

QString ratingOneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

QString ratingPercentText(qint64 count, qint64 total)
{
    if (total < 1)
        return u"0.0"_qs;
    return ratingOneDecimal(double(count) / double(total) * 100);
}

double ratingBarValue(qint64 count, qint64 total)
{
    return total < 1 ? 0 : double(count) / double(total);
}

QString reviewTimeText(const api::WireDateTime &time)
{
    // The value's own zone: UTC as sent, a time without a zone as the wall clock it names.
    return time.toQDateTime().toString(u"yyyy-MM-dd HH:mm"_qs);
}

} // namespace porlu::features::seller
