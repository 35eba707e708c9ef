#pragma once

#include "porlu/api/model/dispute.h"

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace porlu::features::admin {

constexpr QRgb kDisputeOrange = 0xFFFF9800;
constexpr QRgb kDisputeGreen = 0xFF4CAF50;
constexpr QRgb kDisputeRed = 0xFFF44336;
constexpr QRgb kDisputeGrey = 0xFF9E9E9E;
constexpr QRgb kDisputeBlue = 0xFF2196F3;
constexpr QRgb kDisputePurple = 0xFF9C27B0;

bool disputeAnswered(const api::Dispute &dispute);
QLabel *disputePlainLabel(const QString &text, QWidget *parent);

} // namespace porlu::features::admin
