#pragma once

// Addresses and pickup stores in the wire format for the address area's tests.

#include <QByteArray>
#include <QList>
#include <QString>

namespace porlu::test::addressWire {

// An address of user 7 in 台北市中正區 at "Road <id>", a pickup store's when it names one.
inline QByteArray addressJson(int id, const char *name, bool isDefault, const char *storeName = nullptr)
{
    const QString store =
        storeName ? QStringLiteral("\"%1\"").arg(QString::fromUtf8(storeName)) : QStringLiteral("null");
    return QStringLiteral(R"({"id":%1,"userId":7,"recipientName":"%2","recipientPhone":"0912","postalCode":"100",)"
                          R"("city":"台北市","district":"中正區","detailedAddress":"Road %1","storeName":%3,)"
                          R"("isDefault":%4,"isActive":true,"createdAt":"2025-01-02T08:00:00Z",)"
                          R"("updatedAt":"2025-01-02T08:00:00Z","fullAddress":"Road %1"})")
        .arg(id)
        .arg(QString::fromUtf8(name), store, isDefault ? QStringLiteral("true") : QStringLiteral("false"))
        .toUtf8();
}

// A 7-Eleven store in 台北市中正區.
inline QByteArray storeJson(int id, const char *code, const char *name, const char *address)
{
    return QStringLiteral(
               R"({"id":%1,"storeType":"SEVEN_ELEVEN","storeCode":"%2","storeName":"%3","storeAddress":"%4",)"
               R"("city":"台北市","district":"中正區","isActive":true,)"
               R"("createdAt":"2025-01-02T08:00:00Z","updatedAt":"2025-01-02T08:00:00Z"})")
        .arg(id)
        .arg(QString::fromUtf8(code), QString::fromUtf8(name), QString::fromUtf8(address))
        .toUtf8();
}

// The page of a pickup store search holding these stores.
inline QByteArray pageOf(const QList<QByteArray> &stores)
{
    QByteArray content;
    for (const QByteArray &store : stores)
        content += (content.isEmpty() ? "" : ",") + store;
    return R"({"totalElements":)" + QByteArray::number(stores.size()) + R"(,"content":[)" + content + "]}";
}

} // namespace porlu::test::addressWire
