#pragma once

#include "porlu/api/model/product_hot_keyword_response.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace porlu::api {
class ProductsApi;
}

namespace porlu::core {

// A hot search keyword to offer: the text shown and the text searched, the same text.
struct ProductHotKeywordSuggestion {
    QString label;
    QString query;

    // The trimmed sample query, else the trimmed keyword; no value when both are missing or empty.
    static std::optional<ProductHotKeywordSuggestion> fromResponse(const api::ProductHotKeywordResponse &response);
    friend bool operator==(const ProductHotKeywordSuggestion &, const ProductHotKeywordSuggestion &) = default;
};

// The product search page's hot keywords. Failures of the endpoint pass through unchanged.
class ProductRepository
{
public:
    static constexpr qint64 kHotKeywordLimit = 10;

    virtual ~ProductRepository() = default;
    // The default implementation over the given ProductsApi; it outlives the repository.
    static std::unique_ptr<ProductRepository> create(api::ProductsApi &api);

    // In the server's order, without repeats of a query (letter case ignored).
    virtual QCoro::Task<QList<ProductHotKeywordSuggestion>> listHotKeywords() = 0;
};

class DefaultProductRepository final : public ProductRepository
{
public:
    explicit DefaultProductRepository(api::ProductsApi &api)
        : m_api(api)
    {}

    QCoro::Task<QList<ProductHotKeywordSuggestion>> listHotKeywords() override;

    static QList<ProductHotKeywordSuggestion> suggestionsOf(const QList<api::ProductHotKeywordResponse> &responses);

private:
    api::ProductsApi &m_api;
};

} // namespace porlu::core
