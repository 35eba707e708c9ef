#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace porlu::core {

inline constexpr int kOrderInfoLabelWidth = 104;

// A label-and-value row of the order detail cards: the label in a box of `labelWidth`, at most two lines;
// the value wraps without limit. A total row is semi-bold with the value in the primary colour.
QWidget *buildInfoRow(QWidget *context, const QString &label, const QString &value, bool isTotal = false,
                      int labelWidth = kOrderInfoLabelWidth);

// As buildInfoRow, the value at most two lines, with a copy button that only calls `onCopy`: the caller
// puts the value on the clipboard and confirms.
QWidget *buildCopyableInfoRow(QWidget *context, const QString &label, const QString &value,
                              std::function<void()> onCopy);

} // namespace porlu::core
