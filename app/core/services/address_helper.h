#pragma once

#include "porlu/api/model/user_address.h"

#include <QCoroTask>
#include <QList>
#include <QString>

namespace porlu::api {
class UserAddressesApi;
}

namespace porlu::core {

using api::UserAddress;

// The signed-in user's address book on the server. Reads re-raise the endpoint's failure after the
// authorization funnel has seen it; changes raise a plain exception whose message names the operation.
class AddressService
{
public:
    // The endpoint class outlives the service; callers build it over the shared ApiClient.
    explicit AddressService(api::UserAddressesApi &api);

    // An empty list when the server sends no body.
    QCoro::Task<QList<UserAddress>> getUserAddresses();
    QCoro::Task<UserAddress> createAddress(UserAddress address);
    QCoro::Task<UserAddress> updateAddress(UserAddress address);
    QCoro::Task<UserAddress> setDefaultAddress(qint64 addressId);
    QCoro::Task<void> deleteAddress(qint64 addressId);

    // The non-empty ones of name, phone, postcode, city, district and detailed address, joined by one blank.
    static QString formatAddress(const UserAddress &address);

private:
    QCoro::Task<QList<UserAddress>> callGetUserAddresses();
    QCoro::Task<UserAddress> callCreate(UserAddress address);
    QCoro::Task<UserAddress> callUpdate(UserAddress address);
    QCoro::Task<UserAddress> callSetDefault(qint64 addressId);
    QCoro::Task<bool> callDelete(qint64 addressId);

    api::UserAddressesApi &m_api;
};

} // namespace porlu::core
