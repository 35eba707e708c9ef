#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace porlu::features::seller {

// One card of the seller guidelines: its heading and its points.
struct SellerGuidelineSection {
    QString heading;
    QStringList points;
};

// The seller guidelines ("/seller/guidelines"): six cards of rules (fees, listing, orders, after-sales,
// penalties, seller levels), text only.
class SellerGuidelinesPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxContentWidth = 920;

    explicit SellerGuidelinesPage(std::function<void()> onBack = {}, QWidget *parent = nullptr);

    // The cards in the interface language, in their order.
    static QList<SellerGuidelineSection> sections();
};

} // namespace porlu::features::seller
