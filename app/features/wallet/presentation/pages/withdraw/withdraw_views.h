#pragma once

#include "porlu/api/model/withdraw.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QBoxLayout;
class QResizeEvent;

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace porlu::core {
class FrontstageCard;
}

namespace porlu::features::wallet {

// One way out for a withdrawal: the id is the currency, "-" and the protocol ("USDT-TRC20"). The minimum
// and the fee are for the user to read; the server applies its own rules.
struct WithdrawNetwork {
    QString id;
    QString name;
    QString description;
    QString minAmount;
    QString fee;
};

// The text, trimmed and in capitals, is "USDT" or begins with "USDT-".
bool isUsdtNetwork(const QString &id);
// A bitcoin icon for "BTC", the generic network icon otherwise.
QString getNetworkIcon(const QString &id);
QString getWithdrawStatusText(const api::WithdrawStatusEnum &status);
QColor getWithdrawStatusColor(const api::WithdrawStatusEnum &status, const QWidget *context);
// The protocol's wire value ("TRC20", "ERC20", "BEP20").
QString getProtocolText(const api::WithdrawProtocolEnumEnum &protocol);
// The leading part of the text that matches "^\d*\.?\d{0,2}".
QString withdrawAmountPrefix(const QString &text);
// The address as the confirmation shows it: whole up to 18 characters, else its first 10, "..." and its
// last 6.
QString shortWithdrawAddress(const QString &address);

// The amount card: the available balance, the filtered amount field and the quick-amount chips.
class AmountInputSection : public QWidget
{
    Q_OBJECT

public:
    AmountInputSection(const QString &text, const QStringList &quickAmounts, std::optional<double> balance,
                       const QString &currency, std::function<void(const QString &)> onChanged,
                       QWidget *parent = nullptr);
    QLineEdit *field() const { return m_field; }

private:
    QLineEdit *m_field;
};

// The networks side by side, the chosen one tinted; a tap chooses another.
class NetworkSelector : public QWidget
{
    Q_OBJECT

public:
    NetworkSelector(const QList<WithdrawNetwork> &networks, const QString &selectedId,
                    std::function<void(const QString &)> onSelected, QWidget *parent = nullptr);

    // Whether the cards stand one under the other: the row cannot show every card whole at this width.
    bool isStacked() const;
    // As narrow as the widest card: narrower than the row, the cards stack.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange(int width);

    QBoxLayout *m_row = nullptr;
    QList<QWidget *> m_cards;
    int m_stretch = 0;
};

// The rows of a withdrawal: number, amount, currency, protocol, status, address and the two times.
class WithdrawInfoCard : public QWidget
{
    Q_OBJECT

public:
    explicit WithdrawInfoCard(const api::Withdraw &withdraw, QWidget *parent = nullptr);
};

// The withdrawal under way, its rows, the notice and, while it is PENDING, "Cancel Withdraw".
class PendingWithdrawCard : public QWidget
{
    Q_OBJECT

public:
    explicit PendingWithdrawCard(const api::Withdraw &withdraw, QWidget *parent = nullptr);
};

} // namespace porlu::features::wallet
