#pragma once

#include "core/ui_kit/plain_text.h"
#include "porlu/api/model/proof_ai_validation_response.h"
#include "porlu/api/wire_values.h"

#include <QColor>
#include <QDialog>
#include <QLabel>
#include <QString>

#include <functional>
#include <optional>

namespace porlu::core {
struct AppColorScheme;
class KitTimer;
} // namespace porlu::core

namespace porlu::features::orders {

// The dialogs below open modally without blocking and delete themselves when closed; each only collects
// or shows, and the page sends the requests. Their answers arrive through the callbacks, after the dialog
// has closed.

// Asks for the reason a delivery proof is rejected: the trimmed text (possibly empty), or none when cancelled.
QDialog *showRejectDeliveryProofDialog(QWidget *context, std::function<void(std::optional<QString> reason)> onDone);

// Counts down to the expiry every second: days, hours and minutes left, or "Expired" once it has passed.
class CountdownTimerWidget : public core::PlainLabel
{
    Q_OBJECT

public:
    explicit CountdownTimerWidget(api::WireDateTime expiry, QWidget *parent = nullptr);
    bool isExpired() const { return m_expired; }

private:
    void tick();

    api::WireDateTime m_expiry;
    core::KitTimer *m_timer;
    bool m_expired = false;
};

// The seller's partial-refund offer: the amount, the expiry with its countdown. Answers true (accept),
// false (reject) or none (dismissed).
QDialog *showPartialRefundOfferDialog(QWidget *context, std::optional<api::WireDateTime> expiry, double amount,
                                      std::function<void(std::optional<bool> accepted)> onDone);

// The waiting dialog while the AI checks a delivery proof; it cannot be dismissed, its opener closes it.
QDialog *showAiProofLoadingDialog(QWidget *context);

struct RecommendationStyle {
    QString text;
    QColor colour;
    QString icon;
};

// The AI's verdict on a delivery proof: recommendation, confidence, reasoning, concerns and the advisory.
QDialog *showAiValidationResultDialog(QWidget *context, const api::ProofAiValidationResponse &response);

RecommendationStyle recommendationStyleLocal(const core::AppColorScheme &scheme,
                                             std::optional<api::ProofAiValidationResponseRecommendationEnum> value);
// The confidence times 100, rounded, without decimals; 0 when missing.
QString aiConfidenceText(std::optional<double> confidence);

} // namespace porlu::features::orders
