/*
 * Passes promo code requests on to the PromoCodesApi client given to create(). Most methods hand
 * back the client's own task, so its result reaches the caller untouched, empty optionals
 * included. searchPromoCodes() differs: it is a coroutine that builds the paging itself, awaits
 * one page and keeps just the entries.
 */
#include "core/data/repositories/admin_promo_code_repository.h"

#include "porlu/api/api/promo_codes_api.h"

namespace porlu::core {

std::unique_ptr<AdminPromoCodeRepository> AdminPromoCodeRepository::create(api::PromoCodesApi &api)
{
    return std::make_unique<DefaultAdminPromoCodeRepository>(api);
}

QCoro::Task<std::optional<api::PromoCode>> DefaultAdminPromoCodeRepository::getMyPromoCode()
{
    return m_api.getMyPromoCode();
}

QCoro::Task<std::optional<api::PromoCode>> DefaultAdminPromoCodeRepository::applyPromoCode(
    api::CreatePromoCodeParam param)
{
    return m_api.applyPromoCode(std::move(param));
}

QCoro::Task<std::optional<api::PromoCode>> DefaultAdminPromoCodeRepository::updateMyPromoCode(
    api::UpdatePromoCodeParam param)
{
    return m_api.updateMyPromoCode(std::move(param));
}

QCoro::Task<QList<api::PromoCode>> DefaultAdminPromoCodeRepository::searchPromoCodes(std::optional<QString> status)
{
    // The caller can't choose the page: with 250 matching codes it gets at most the first 100, and
    // nothing in the result tells it that more exist.
    api::Pageable pageable;
    pageable.page = 0;
    pageable.size = kSearchPageSize;
    const std::optional<api::PagePromoCode> codes =
        co_await m_api.searchPromoCodes(std::move(pageable), std::move(status));
    // Any other field of the page object ends here; the caller sees the entries alone.
    QList<api::PromoCode> content = codes ? codes->content : QList<api::PromoCode>();
    co_return content;
}

QCoro::Task<std::optional<api::PromoCode>> DefaultAdminPromoCodeRepository::reviewPromoCode(
    QString code, api::ReviewPromoCodeParam param)
{
    return m_api.reviewPromoCode(std::move(code), std::move(param));
}

QCoro::Task<std::optional<api::BatchReviewResult>> DefaultAdminPromoCodeRepository::batchReviewPromoCodes(
    api::BatchReviewPromoCodeParam param)
{
    return m_api.batchReviewPromoCodes(std::move(param));
}

QCoro::Task<void> DefaultAdminPromoCodeRepository::deletePromoCode(QString code)
{
    return m_api.deletePromoCode(std::move(code));
}

} // namespace porlu::core
