/*
 * Declares an abstract promo code repository and its default implementation over the PromoCodesApi
 * client. Callers obtain one from create() and work through the base class, so another
 * implementation can take its place. Each operation is asynchronous and returns a QCoro task.
 * Results that are optional can be empty and must be checked before use, while the search always
 * yields a list.
 */
#pragma once

#include "porlu/api/model/batch_review_promo_code_param.h"
#include "porlu/api/model/batch_review_result.h"
#include "porlu/api/model/create_promo_code_param.h"
#include "porlu/api/model/promo_code.h"
#include "porlu/api/model/review_promo_code_param.h"
#include "porlu/api/model/update_promo_code_param.h"

#include <QCoroTask>
#include <QList>

#include <memory>
#include <optional>

namespace porlu::api {
// Declaring the class is enough here because the header uses it by reference only; code that calls
// its methods must include the full API header.
class PromoCodesApi;
}

namespace porlu::core {

// The seller's promo code and the administrators' review of promo codes. Failures of the endpoint pass
// through unchanged.
class AdminPromoCodeRepository
{
public:
    // Size of the one page that searchPromoCodes() requests, and so the upper bound of what a
    // search asks for.
    static constexpr qint64 kSearchPageSize = 100;

    // Must stay virtual: create() returns the default implementation as a pointer to this base,
    // which later deletes it.
    virtual ~AdminPromoCodeRepository() = default;
    // The default implementation over the given PromoCodesApi; it outlives the repository.
    static std::unique_ptr<AdminPromoCodeRepository> create(api::PromoCodesApi &api);

    // Like updateMyPromoCode(), this takes no code or seller id, so which promo code is meant is
    // settled behind the API.
    virtual QCoro::Task<std::optional<api::PromoCode>> getMyPromoCode() = 0;
    virtual QCoro::Task<std::optional<api::PromoCode>> applyPromoCode(api::CreatePromoCodeParam param) = 0;
    virtual QCoro::Task<std::optional<api::PromoCode>> updateMyPromoCode(api::UpdatePromoCodeParam param) = 0;
    // The first page of 100; an empty list when the server sends no body.
    virtual QCoro::Task<QList<api::PromoCode>> searchPromoCodes(std::optional<QString> status) = 0;
    virtual QCoro::Task<std::optional<api::PromoCode>> reviewPromoCode(QString code,
                                                                       api::ReviewPromoCodeParam param) = 0;
    virtual QCoro::Task<std::optional<api::BatchReviewResult>> batchReviewPromoCodes(
        api::BatchReviewPromoCodeParam param) = 0;
    virtual QCoro::Task<void> deletePromoCode(QString code) = 0;
};

class DefaultAdminPromoCodeRepository final : public AdminPromoCodeRepository
{
public:
    explicit DefaultAdminPromoCodeRepository(api::PromoCodesApi &api)
        : m_api(api)
    {}

    QCoro::Task<std::optional<api::PromoCode>> getMyPromoCode() override;
    QCoro::Task<std::optional<api::PromoCode>> applyPromoCode(api::CreatePromoCodeParam param) override;
    QCoro::Task<std::optional<api::PromoCode>> updateMyPromoCode(api::UpdatePromoCodeParam param) override;
    QCoro::Task<QList<api::PromoCode>> searchPromoCodes(std::optional<QString> status) override;
    QCoro::Task<std::optional<api::PromoCode>> reviewPromoCode(QString code, api::ReviewPromoCodeParam param) override;
    QCoro::Task<std::optional<api::BatchReviewResult>> batchReviewPromoCodes(
        api::BatchReviewPromoCodeParam param) override;
    QCoro::Task<void> deletePromoCode(QString code) override;

private:
    // Not owned; being a reference, it can't be null or bound to another client later.
    api::PromoCodesApi &m_api;
};

} // namespace porlu::core
