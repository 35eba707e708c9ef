#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>

namespace porlu::sandbox {

// A PNG drawn for an image path of the seed ("products/5001-1", "stores/2001-logo"): a colour field
// taken from the name, a simple motif and the caption, so every image differs and none is downloaded.
// Needs a QGuiApplication for the caption's font.
QByteArray drawSeedImage(const QString &name, const QString &caption, int width, int height);

// Where a picture of that size holds its caption: a band across the middle, clear of the corners a product card
// covers with its rating chip (lower left) and its add button (upper right).
QRect seedCaptionBand(int width, int height);

} // namespace porlu::sandbox
