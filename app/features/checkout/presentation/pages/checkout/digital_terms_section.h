#pragma once

#include "features/checkout/presentation/pages/checkout/buyer_info_field_spec.h"

#include "porlu/api/model/product.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace porlu::core {
class AppTextField;
}

namespace porlu::features::checkout {

// What the digital-terms section shows. The checkout page owns all of it, answers and agreements
// included, and builds the section again from it, so a rebuild loses nothing typed.
struct DigitalTermsSectionData {
    // The digital products of the checkout, in the order they were added.
    QList<api::Product> digitalProducts;
    // Each product's fields, by product id.
    QHash<qint64, QList<BuyerInfoFieldSpec>> buyerInfoSpecs;
    // The answers, under buyerInfoAnswerKey.
    QHash<QString, QString> buyerInfoAnswers;
    // The one free text shared by every product without fields.
    QString buyerInfoJson;
    bool acceptedDataResidency = false;
    bool acceptedNoRefundAfterProof = false;
    std::function<void(bool)> onDataResidencyChanged;
    std::function<void(bool)> onNoRefundAfterProofChanged;
    // An answer was edited: its answer key and the new text.
    std::function<void(const QString &answerKey, const QString &text)> onBuyerInfoAnswerChanged;
    // The shared free text was edited.
    std::function<void(const QString &text)> onBuyerInfoJsonChanged;
};

// The digital-service terms of the checkout: per product its title and the information its seller asks
// for (or the shared free-text field), the products' data-residency notices and the two agreements.
class DigitalTermsSection : public QWidget
{
    Q_OBJECT

public:
    explicit DigitalTermsSection(DigitalTermsSectionData content, QWidget *parent = nullptr);

    // The product's answers as a compact JSON object, keys in field order: trimmed, empty answers left out, a
    // repeated key keeping its first place and its last answer. None when no answer is left.
    static std::optional<QString> serializeBuyerInfo(qint64 productId, const QList<BuyerInfoFieldSpec> &fields,
                                                     const QHash<QString, QString> &answers);

private:
    void edited(const QString &bindingKey, core::AppTextField *source, const QString &text);

    DigitalTermsSectionData m_data;
    // Every field under what it is bound to: an answer key, or the shared free text; fields bound to the
    // same text show the same text.
    QMultiHash<QString, core::AppTextField *> m_fields;
    bool m_syncing = false;
};

} // namespace porlu::features::checkout
