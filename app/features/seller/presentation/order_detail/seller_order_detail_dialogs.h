#pragma once

#include "features/seller/domain/seller_order_shipment_helper.h"

#include "core/async/completer.h"

#include "porlu/api/model/order.h"

#include <QCoroTask>

#include <QDialog>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace porlu::core {
class AppTextField;
}

namespace porlu::features::seller {

// Shows `dialog` (modal to its page) and completes when it closes, with what `read` takes from it then;
// none when it is dismissed, or destroyed with its page before it closed.
template<class T>
QCoro::Task<std::optional<T>> awaitSellerDialog(QDialog *dialog, std::function<std::optional<T>()> read)
{
    core::Completer<std::optional<T>> closed;
    QObject::connect(dialog, &QDialog::finished, dialog, [closed, read]() mutable { closed.complete(read()); });
    QObject::connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(std::optional<T>()); });
    dialog->open();
    co_return co_await closed.value();
}

// The frame of the order detail's own dialogs: deleted when closed, a title, a body and the actions row.
class SellerDetailDialogFrame : public QDialog
{
    Q_OBJECT

public:
    SellerDetailDialogFrame(QWidget *context, const QString &objectName, const QString &title, int width);

    QWidget *context() const { return m_context; }
    QLabel *titleLabel() const { return m_title; }

protected:
    QVBoxLayout *body() const { return m_body; }
    // Adds a button at the end of the actions row, which is right-aligned.
    void addAction(QPushButton *button, const QString &objectName);

private:
    QPointer<QWidget> m_context;
    QLabel *m_title = nullptr;
    QVBoxLayout *m_body = nullptr;
    QVBoxLayout *m_outer = nullptr;
    QLayout *m_actions = nullptr;
};

// A question with Cancel and a confirm button; answers true, false for Cancel, or nothing when dismissed.
class SellerConfirmDialog : public SellerDetailDialogFrame
{
    Q_OBJECT

public:
    enum class ConfirmLook {
        errorText,   // a text button in the error colour
        filledButton // a filled button, at least 96 by 40
    };

    SellerConfirmDialog(QWidget *context, const QString &objectName, const QString &title, const QString &message,
                        ConfirmLook look);

    const std::optional<bool> &answer() const { return m_answer; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *confirmButton() const { return m_confirm; }

private:
    std::optional<bool> m_answer;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_confirm = nullptr;
};

// The detail's question before cancelling an order.
SellerConfirmDialog *buildSellerCancelOrderConfirmDialog(QWidget *context);

// The detail's shipment of an order: by the platform's riders when its pickup service is platform delivery,
// else through one of the carriers that fit its pickup service, with a tracking number. Confirming closes it
// with the shipment as typed; a carrier shipment without any tracking number is refused and keeps it open.
class SellerDetailShipDialog : public SellerDetailDialogFrame
{
    Q_OBJECT

public:
    SellerDetailShipDialog(QWidget *context, const api::Order &order);

    bool isPlatformDelivery() const { return m_platform; }
    bool isStorePickup() const { return m_storePickup; }
    const QList<api::OrderShippingCompanyEnum> &carriers() const { return m_carriers; }
    api::OrderShippingCompanyEnum selectedCarrier() const { return m_selected; }
    const std::optional<ShipOrderParams> &confirmed() const { return m_confirmed; }

    // Null where the dialog does not show them.
    QComboBox *carrierBox() const { return m_carrierBox; }
    core::AppTextField *carrierField() const { return m_carrierField; }
    core::AppTextField *trackingField() const { return m_tracking; }
    core::AppTextField *remarkField() const { return m_remark; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }

    void confirm();

private:
    void addCarrierSection();

    QString m_orderId;
    bool m_platform = false;
    bool m_storePickup = false;
    QList<api::OrderShippingCompanyEnum> m_carriers;
    api::OrderShippingCompanyEnum m_selected;
    std::optional<ShipOrderParams> m_confirmed;
    QComboBox *m_carrierBox = nullptr;
    core::AppTextField *m_carrierField = nullptr;
    core::AppTextField *m_tracking = nullptr;
    core::AppTextField *m_remark = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace porlu::features::seller
