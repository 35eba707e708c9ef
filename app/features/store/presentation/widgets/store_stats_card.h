#pragma once

#include "core/ui_kit/frontstage_card.h"

#include "porlu/api/model/store_response_dto.h"

class QLabel;

namespace porlu::features::store {

// The store's figures (rating, products, reply rate) and its details, each detail only when the store
// has it, then its views and ratings.
class StoreStatsCard : public core::FrontstageCard
{
    Q_OBJECT

public:
    StoreStatsCard(api::StoreResponseDTO store, qint64 productCount, QWidget *parent = nullptr);

    // The product figure follows the current product query.
    void setProductCount(qint64 productCount);
    qint64 productCount() const { return m_productCount; }
    // "4.8" (one decimal, "0.0" without a rating) and "98%" (0 without a reply rate).
    static QString ratingText(const api::StoreResponseDTO &store);
    static QString replyRateText(const api::StoreResponseDTO &store);

private:
    QWidget *buildFigures();
    QWidget *buildDetails();

    api::StoreResponseDTO m_store;
    qint64 m_productCount;
    QLabel *m_productValue = nullptr;
};

} // namespace porlu::features::store
