#pragma once

#include "porlu/api/wire_values.h"

#include <QColor>
#include <QString>

#include <optional>
#include <utility>

class QLabel;
class QWidget;

namespace porlu::features::admin {

// The cells the markets page and the bet records page show alike.

// A time as the record holds it: in UTC when it came in UTC, else in local time.
QString marketsWireTime(const std::optional<api::WireDateTime> &value);
QString marketsOrDash(const std::optional<QString> &text);
QLabel *marketsChip(const std::pair<QString, QColor> &look, QWidget *parent);

} // namespace porlu::features::admin
