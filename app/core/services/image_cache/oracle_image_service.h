#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace porlu::core {

// The request headers of product images; object-storage addresses get the cross-site headers it expects.
class OracleImageService
{
public:
    static OracleImageService &instance();

    // Whether the address is on the object-storage host (a setting of porlu_config).
    bool isOracleImageUrl(const QString &url) const;
    QMap<QByteArray, QByteArray> getImageHeaders(const QString &url) const;
};

} // namespace porlu::core
