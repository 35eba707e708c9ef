/*
 * Runs each address request in two layers: a public method hands a lambda to ApiWrapper, and that
 * lambda starts a private coroutine which awaits the endpoint and unpacks its answer. Changes also
 * supply a function that turns a failure into prefixed text. The lambdas capture the service by
 * pointer, so it has to stay alive until the returned task has finished.
 */
#include "core/services/address_helper.h"

#include "core/error/unified_403_handler.h"

#include "porlu/api/api/user_addresses_api.h"
#include "porlu/api/errors.h"

#include <stdexcept>

namespace porlu::core {

namespace {

// The closure owns the prefix, so it stays usable after the method that built it has returned its
// task.
std::function<LogText(const std::exception_ptr &)> prefixed(QString prefix)
{
    return [prefix = std::move(prefix)](const std::exception_ptr &failure) {
        return prefix + api::describeFailureForLog(failure);
    };
}

} // namespace

AddressService::AddressService(api::UserAddressesApi &api)
    : m_api(api)
{}

QCoro::Task<QList<UserAddress>> AddressService::callGetUserAddresses()
{
    std::optional<QList<UserAddress>> addresses = co_await m_api.getUserAddresses();
    // Only an absent result becomes an empty list; an exception from the awaited request passes
    // through.
    QList<UserAddress> list = addresses.value_or(QList<UserAddress>());
    co_return list;
}

QCoro::Task<UserAddress> AddressService::callCreate(UserAddress address)
{
    std::optional<UserAddress> stored = co_await m_api.createAddress(std::move(address));
    // Unlike the list read, a change that yields no address counts as failed. The throw happens
    // inside the wrapped call, so ApiWrapper meets it the same way as a failed request.
    if (!stored)
        throw std::runtime_error("Failed to create address");
    UserAddress result = *stored;
    co_return result;
}

QCoro::Task<UserAddress> AddressService::callUpdate(UserAddress address)
{
    std::optional<UserAddress> stored = co_await m_api.updateAddress(std::move(address));
    if (!stored)
        throw std::runtime_error("Failed to update address");
    UserAddress result = *stored;
    co_return result;
}

QCoro::Task<UserAddress> AddressService::callSetDefault(qint64 addressId)
{
    std::optional<UserAddress> stored = co_await m_api.setDefaultAddress(addressId);
    if (!stored)
        throw std::runtime_error("Failed to set default address");
    UserAddress result = *stored;
    co_return result;
}

// The value only gives the wrapper a result type: a failed request leaves by exception, so false
// is never returned.
QCoro::Task<bool> AddressService::callDelete(qint64 addressId)
{
    co_await m_api.deleteAddress(addressId);
    co_return true;
}

QCoro::Task<QList<UserAddress>> AddressService::getUserAddresses()
{
    return ApiWrapper::wrap<QList<UserAddress>>([this] { return callGetUserAddresses(); });
}

QCoro::Task<UserAddress> AddressService::createAddress(UserAddress address)
{
    // The lambda keeps its own copy of the address, because this method is no coroutine and its
    // parameter is gone once the task is returned.
    return ApiWrapper::wrapWithCustomError<UserAddress>([this, address] { return callCreate(address); },
                                                        prefixed(QStringLiteral("Failed to create address: ")));
}

QCoro::Task<UserAddress> AddressService::updateAddress(UserAddress address)
{
    return ApiWrapper::wrapWithCustomError<UserAddress>([this, address] { return callUpdate(address); },
                                                        prefixed(QStringLiteral("Failed to update address: ")));
}

QCoro::Task<UserAddress> AddressService::setDefaultAddress(qint64 addressId)
{
    return ApiWrapper::wrapWithCustomError<UserAddress>([this, addressId] { return callSetDefault(addressId); },
                                                        prefixed(QStringLiteral("Failed to set default address: ")));
}

QCoro::Task<void> AddressService::deleteAddress(qint64 addressId)
{
    // g++ 12 mishandles lambda temporaries inside a co_await expression, so both are locals.
    std::function<QCoro::Task<bool>()> call = [this, addressId] { return callDelete(addressId); };
    std::function<LogText(const std::exception_ptr &)> message = prefixed(u"Failed to delete address: "_qs);
    co_await ApiWrapper::wrapWithCustomError<bool>(std::move(call), std::move(message));
}

QString AddressService::formatAddress(const UserAddress &address)
{
    QStringList parts;
    // With only postalCode "100" and city "B" filled, the result is "100 B"; skipped parts leave
    // no doubled blanks.
    for (const QString *part : {&address.recipientName, &address.recipientPhone, &address.postalCode, &address.city,
                                &address.district, &address.detailedAddress})
        if (!part->isEmpty())
            parts.append(*part);
    return parts.join(u' ');
}

} // namespace porlu::core
