#pragma once

#include "porlu/api/wire_values.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class QLabel;
class QWidget;

namespace porlu::core {
class DecimalAmount;
} // namespace porlu::core

namespace porlu::features::admin {

// What the wallet and staking pages show alike: compact statistic cards, grouped amounts, server times and
// plain coloured texts.

class AdminStatCard;

// One compact statistic card of a finance page.
struct WalletsStatSpec {
    QString icon;
    QString title;
    QString name;
    QColor color;
};

// The cards, named `prefix` + their name and kept in `kept` for later values.
QList<QWidget *> walletsStatCards(const QList<WalletsStatSpec> &specs, const QStringList &values, const QString &prefix,
                                  QList<QPointer<AdminStatCard>> &kept, QWidget *parent);
void walletsShowStatValues(const QList<QPointer<AdminStatCard>> &cards, const QStringList &values);

// "#,##0" and exactly `decimals` digits after the point.
QString walletsGroupedFixed(const core::DecimalAmount &value, int decimals);
// A time as the server wrote it: UTC stays UTC, anything else is local; empty for none.
QString walletsWireDateText(const std::optional<api::WireDateTime> &value, const QString &pattern);

extern const QString kStakeDateTimeFormat;

// A plain-text label, optionally coloured and bold.
QLabel *stakeTextLabel(const QString &text, QColor color, bool bold, QWidget *parent);

} // namespace porlu::features::admin
