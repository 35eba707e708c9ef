#pragma once

#include <QList>
#include <QString>

namespace porlu::core {

// True for a server warning that the cart changed since the preview or that a source price drifted
// (English or Chinese wording, any letter case, blanks around ignored); a blank warning is not one.
bool isStaleCheckoutSnapshotWarning(const QString &warning);

// The warnings a buyer sees, in order: all but the stale-snapshot and price-drift notices.
QList<QString> visibleCheckoutPreviewWarnings(const QList<QString> &warnings);

} // namespace porlu::core
