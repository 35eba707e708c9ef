#pragma once

#include "features/seller/domain/seller_buyer_info_field.h"
#include "features/seller/domain/text_controller.h"

#include <QList>
#include <QMetaObject>

#include <array>
#include <functional>

namespace porlu::features::seller {

// Every text the product form edits, and the buyer-information fields; nothing else that a section reads.
class ProductFormControllers
{
public:
    ProductFormControllers();
    ~ProductFormControllers();
    ProductFormControllers(const ProductFormControllers &) = delete;
    ProductFormControllers &operator=(const ProductFormControllers &) = delete;

    TextController &titleController() { return m_texts[0]; }
    TextController &descriptionController() { return m_texts[1]; }
    TextController &priceController() { return m_texts[2]; }
    TextController &stockController() { return m_texts[3]; }
    TextController &pickupAddressController() { return m_texts[4]; }
    TextController &pickupTimeStartController() { return m_texts[5]; }
    TextController &pickupTimeEndController() { return m_texts[6]; }
    TextController &pickupLongitudeController() { return m_texts[7]; }
    TextController &pickupLatitudeController() { return m_texts[8]; }
    TextController &brandController() { return m_texts[9]; }
    TextController &minStockController() { return m_texts[10]; }
    TextController &tagsController() { return m_texts[11]; }
    TextController &purchaseUrlController() { return m_texts[12]; }
    TextController &shippingPreparationHoursController() { return m_texts[13]; }
    TextController &dailyShippingDeadlineController() { return m_texts[14]; }
    TextController &shippingDescriptionController() { return m_texts[15]; }
    TextController &estimatedDeliveryDaysController() { return m_texts[16]; }
    TextController &freeShippingThresholdController() { return m_texts[17]; }
    TextController &stockAlertThresholdController() { return m_texts[18]; }
    TextController &skusController() { return m_texts[19]; }
    TextController &sourceRegionController() { return m_texts[20]; }
    TextController &sourcePlatformController() { return m_texts[21]; }
    TextController &serviceLeadTimeHoursController() { return m_texts[22]; }
    TextController &maxConcurrentOrdersController() { return m_texts[23]; }
    TextController &dataResidencyNoticeController() { return m_texts[24]; }
    TextController &subscriptionDurationDaysController() { return m_texts[25]; }
    TextController &subscriptionAccessNoteController() { return m_texts[26]; }

    // The buyer-information fields, in display order; the form adds and removes them.
    SellerBuyerInfoFields &buyerInfoFields() { return m_buyerInfoFields; }

    // The 22 texts whose edits the form reports, in their order (title ... subscription access note).
    QList<TextController *> formChangeControllers();
    // The five texts of the digital-service panel.
    QList<TextController *> digitalServiceControllers();

    // The listener hears every edit of the 22 and of the five.
    void addFormListeners(QObject *context, const std::function<void()> &listener);
    void removeFormListeners();

private:
    std::array<TextController, 27> m_texts;
    SellerBuyerInfoFields m_buyerInfoFields;
    QList<QMetaObject::Connection> m_listeners;
};

} // namespace porlu::features::seller
