#pragma once

#include "features/seller/domain/text_controller.h"

#include "porlu/api/json_fwd.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace porlu::features::seller {

// One item of information the buyer of a digital service must give the seller (an account e-mail, a region):
// its machine key, the label the buyer reads, whether it is required, and the kind of input ("text" unless a
// stored field says otherwise). The field owns its two texts.
class SellerBuyerInfoField
{
public:
    explicit SellerBuyerInfoField(const QString &initialKey = QString(), const QString &initialLabel = QString(),
                                  bool isRequired = false, QString kind = u"text"_qs);

    SellerBuyerInfoField(const SellerBuyerInfoField &) = delete;
    SellerBuyerInfoField &operator=(const SellerBuyerInfoField &) = delete;

    TextController &keyController() { return m_key; }
    TextController &labelController() { return m_label; }
    const TextController &keyController() const { return m_key; }
    const TextController &labelController() const { return m_label; }

    bool required() const { return m_required; }
    void setRequired(bool isRequired) { m_required = isRequired; }
    const QString &type() const { return m_type; }

    // {"key", "label", "required"} with trimmed texts, and "type" only when it is not "text".
    api::Json toJson() const;
    // Any member may be missing or of another kind: the key and label take the text form of what is there
    // (empty for nothing or null), "required" counts only as the JSON value true, a "type" that is no text
    // gives "text".
    static std::unique_ptr<SellerBuyerInfoField> fromJson(const api::Json &map);

private:
    bool m_required = false;
    QString m_type;
    TextController m_key;
    TextController m_label;
};

using SellerBuyerInfoFields = std::vector<std::unique_ptr<SellerBuyerInfoField>>;

// The fields a product stores as JSON text; no text, a blank text, text that is no JSON or JSON that is no
// array all give no fields, and array elements that are no objects are skipped.
SellerBuyerInfoFields parseSellerBuyerInfoFields(const std::optional<QString> &json);

// The fields with a key as one compact JSON array in list order, or none when no field has a key.
std::optional<QString> serializeSellerBuyerInfoFields(const SellerBuyerInfoFields &fields);

} // namespace porlu::features::seller
