#pragma once

#include "porlu/api/model/recharge.h"

#include <QCoroTask>

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace porlu::features::wallet {

// The status text and colour of a deposit; every state but the three known ones reads as pending.
QString rechargeStatusText(const api::RechargeStatusEnum &status);
QColor rechargeStatusColor(const api::RechargeStatusEnum &status, const QWidget *context);

// The text as a QR code: black modules on white, `moduleSize` pixels each, with a quiet zone of four
// modules; a null image when the text cannot be encoded.
QImage walletQrImage(const QString &text, int moduleSize = 6);

// A pending deposit's rows: number, amount, currency, protocol (always the network label) and status; the
// receiving address with its copy button and QR code when there is one; the expiry and creation times.
class RechargeInfoWidget : public QWidget
{
    Q_OBJECT

public:
    using StatusText = std::function<QString(const api::RechargeStatusEnum &)>;
    using StatusColor = std::function<QColor(const api::RechargeStatusEnum &, const QWidget *)>;

    RechargeInfoWidget(const api::Recharge &recharge, const QString &networkLabel, StatusText statusText,
                       StatusColor statusColor, QWidget *parent = nullptr);

private:
    void copyAddress();

    QString m_address;
};

// The amounts the server offers when no receiving wallet is free for the one asked: the message, one tile
// per amount in the server's order ("$" and two decimals) and Cancel. A tile closes the dialog and then
// calls `onSelected` with its amount. Completes when the dialog has closed.
QCoro::Task<> showSuggestedAmountsDialog(QPointer<QWidget> context, QString message,
                                         std::function<void(double)> onSelected, QList<double> amounts);

} // namespace porlu::features::wallet
