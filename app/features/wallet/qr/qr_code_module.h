#pragma once

#include <QByteArray>
#include <QtPlugin>

namespace porlu::features::wallet {

// A QR code's modules: `width` rows of `width`, row by row, 1 for a dark module and 0 for a light one.
struct QrMatrix {
    int width = 0;
    QByteArray modules;
};

// libqrencode as a module of its own, loaded on the first QR code drawn: the library stays out of the
// program's start.
class IQrCodeModule
{
public:
    virtual ~IQrCodeModule() = default;
    // The bytes at error correction level M; a matrix of width 0 when they cannot be encoded.
    virtual QrMatrix encode(const QByteArray &bytes) = 0;
};

} // namespace porlu::features::wallet

// The module's file and interface id: a module that does not name the id is not loaded.
#define PORLU_QR_CODE_MODULE_FILE "porlu-qr-code.so"
#define PORLU_QR_CODE_MODULE_IID "com.porlumarket.client.QrCodeModule/1"
Q_DECLARE_INTERFACE(porlu::features::wallet::IQrCodeModule, PORLU_QR_CODE_MODULE_IID)
