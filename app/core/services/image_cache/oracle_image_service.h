#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace porlu::core {

// The request headers of product images; object-storage addresses get the cross-site headers it expects.
class OracleImageService {
public:
    static OracleImageService &instance();

    // The object-storage host name is a setting: PORLU_OBJECT_STORAGE_HOST, else the shipped default.
    static QString objectStorageHost();
    static void setObjectStorageHost(QString host); // empty: back to the default

    bool isOracleImageUrl(const QString &url) const;
    QMap<QByteArray, QByteArray> getImageHeaders(const QString &url) const;
};

} // namespace porlu::core
