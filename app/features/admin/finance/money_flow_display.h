#pragma once

#include "features/admin/framework/admin_dialogs.h"

#include "core/utils/decimal_amount.h"

#include "porlu/api/wire_values.h"

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;
class QPushButton;

namespace porlu::features::admin {

// The chain transaction hash an administrator enters to complete a deposit or a withdrawal: 64 hexadecimal
// digits, with or without a leading "0x", blanks around dropped. The trimmed text, or none for anything else:
// a hash that cannot name a transaction must never credit a balance or record a payout.
std::optional<QString> chainTransactionHashOf(const QString &typed);

// The exact shortest decimal text of an amount (100 and 100.00 both "100", 25.50 "25.5"): what the lists sort
// by, never what they show.
QString moneyFlowAmountText(const api::Number &value);
QString moneyFlowAmountText(const core::DecimalAmount &value);
// An amount as every screen shows it, with its currency's decimals ("100.00", "25.50"); with the code after it.
QString moneyFlowMoneyText(const api::Number &value, const QString &currency);
QString moneyFlowMoneyWithCode(const api::Number &value, const QString &currency);

// The part of an amount the totals count: its whole units, the fraction dropped (10.9 counts 10, -2.5 counts -2).
qint64 moneyFlowWholeUnits(const api::Number &value);

// Colours of the status chips and cards.
struct MoneyFlowColors {
    static QColor blue() { return QColor(0x21, 0x96, 0xF3); }
    static QColor orange() { return QColor(0xFF, 0x98, 0x00); }
    static QColor green() { return QColor(0x4C, 0xAF, 0x50); }
    static QColor grey() { return QColor(0x9E, 0x9E, 0x9E); }
    static QColor red() { return QColor(0xF4, 0x43, 0x36); }
    static QColor darkRed() { return QColor(0xD3, 0x2F, 0x2F); }
};

// A rounded chip (radius 12) in a colour with white 12-point text.
QLabel *makeMoneyFlowChip(const QString &text, QColor color, QWidget *parent);

// An icon button of a table row: its tooltip and the accessible name screen readers announce.
QToolButton *makeMoneyFlowIconButton(const QString &objectName, const QString &icon, QColor color,
                                     const QString &tooltip, const QString &accessibleName, QWidget *parent);

// A labelled button of a card: the icon and text in `color` on a light shade of it (none: a plain text button).
QPushButton *makeMoneyFlowCardButton(const QString &objectName, const QString &icon, const QString &text,
                                     std::optional<QColor> color, const QString &accessibleName, QWidget *parent);

// One line of a card or a read-only detail dialog: the label (with its ": ") and the value, both plain text.
struct MoneyFlowLine {
    QString label;
    QString value;
};

// The card of a withdrawal or a deposit on narrow windows: a disc in the status colour with the id's first
// character, the title and subtitle lines, then the body lines (a chip among them where `chip` is set), then the
// buttons spread evenly.
struct MoneyFlowCardSettings {
    QString objectName;
    QString id;
    QColor statusColor;
    QString title;
    QString subtitle;
    QList<MoneyFlowLine> lines;
    // Put after the line of this position (none: no chip).
    std::optional<int> chipAfterLine;
    QString chipText;
    QList<QWidget *> buttons;
};
QWidget *makeMoneyFlowCard(const MoneyFlowCardSettings &settings, QWidget *parent);

// The shared reason dialog with the accessible names of its two buttons; completes with the reason, trimmed, or
// none when it was dismissed.
QCoro::Task<std::optional<QString>> showMoneyFlowReasonDialog(AdminReasonSettings settings, QString cancelAccessible,
                                                              QString confirmAccessible);

} // namespace porlu::features::admin
