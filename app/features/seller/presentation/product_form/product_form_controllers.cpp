/*
 * Ties every form text to one shared change listener and can undo that in one step. Two lists, 22
 * form texts and 5 digital-service texts, together cover all 27 stored texts, and the connections
 * made over them are kept so that removal needs no second walk.
 */
#include "features/seller/presentation/product_form/product_form_controllers.h"

namespace porlu::features::seller {

ProductFormControllers::ProductFormControllers() = default;

// The texts still exist while this body runs, since members are destroyed after it.
ProductFormControllers::~ProductFormControllers()
{
    removeFormListeners();
}

// A text missing from both this list and the digital-service one would change without the listener
// hearing it.
QList<TextController *> ProductFormControllers::formChangeControllers()
{
    return {&titleController(),
            &descriptionController(),
            &priceController(),
            &stockController(),
            &pickupAddressController(),
            &pickupTimeStartController(),
            &pickupTimeEndController(),
            &pickupLongitudeController(),
            &pickupLatitudeController(),
            &purchaseUrlController(),
            &brandController(),
            &minStockController(),
            &tagsController(),
            &shippingPreparationHoursController(),
            &dailyShippingDeadlineController(),
            &shippingDescriptionController(),
            &estimatedDeliveryDaysController(),
            &freeShippingThresholdController(),
            &stockAlertThresholdController(),
            &skusController(),
            &subscriptionDurationDaysController(),
            &subscriptionAccessNoteController()};
}

QList<TextController *> ProductFormControllers::digitalServiceControllers()
{
    return {&sourceRegionController(), &sourcePlatformController(), &serviceLeadTimeHoursController(),
            &maxConcurrentOrdersController(), &dataResidencyNoticeController()};
}

// A second call without a removal in between adds a second set of connections, so one edit would
// run both listeners. The connections also end when `context` is destroyed.
void ProductFormControllers::addFormListeners(QObject *context, const std::function<void()> &listener)
{
    for (TextController *text : formChangeControllers() + digitalServiceControllers())
        m_listeners.append(QObject::connect(text, &TextController::textChanged, context, listener));
}

// Clearing the list makes a repeated call, such as the destructor's, do nothing.
void ProductFormControllers::removeFormListeners()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_listeners))
        QObject::disconnect(connection);
    m_listeners.clear();
}

} // namespace porlu::features::seller
