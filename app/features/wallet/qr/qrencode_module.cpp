// The QR code module: libqrencode behind the interface the deposit page loads it by.
#include "features/wallet/qr/qr_code_module.h"

#include <qrencode.h>

#include <QObject>

#include <memory>

namespace porlu::features::wallet {

// One object serves as both the Qt plugin and the interface, and it keeps no state between calls.
class QrencodeModule final
    : public QObject
    , public IQrCodeModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PORLU_QR_CODE_MODULE_IID)
    Q_INTERFACES(porlu::features::wallet::IQrCodeModule)

public:
    QrMatrix encode(const QByteArray &bytes) override
    {
        if (bytes.isEmpty())
            return {};
        // Version 0 lets libqrencode pick the smallest symbol that fits. It returns null on
        // failure, such as too much data; the deleter frees the code on every return.
        std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
            QRcode_encodeData(static_cast<int>(bytes.size()),
                              reinterpret_cast<const unsigned char *>(bytes.constData()), 0, QR_ECLEVEL_M),
            &QRcode_free);
        if (!code || code->width <= 0)
            return {};
        QrMatrix matrix{code->width, QByteArray(qsizetype(code->width) * code->width, '\0')};
        // Only the lowest bit tells dark from light; the others describe the module's role. So
        // 0x03 becomes 1 and 0x02 becomes 0.
        for (qsizetype i = 0; i < matrix.modules.size(); ++i)
            matrix.modules[i] = char(code->data[i] & 1);
        return matrix;
    }
};

} // namespace porlu::features::wallet

#include "qrencode_module.moc"
