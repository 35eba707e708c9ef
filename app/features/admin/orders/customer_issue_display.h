/*
 * Declares the label factory the issue page uses for its text.
 */
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace porlu::features::admin {

QLabel *issuePlainLabel(const QString &text, QWidget *parent);

} // namespace porlu::features::admin
