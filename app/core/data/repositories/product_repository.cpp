/*
 * Turns the server's hot keywords into a clean list of search suggestions. `listHotKeywords`
 * awaits the endpoint and passes the answer to `suggestionsOf`, which converts each record through
 * `fromResponse` and drops blanks and repeats. The conversion steps are static and use no
 * repository state, so they can run without an endpoint.
 */
#include "core/data/repositories/product_repository.h"

#include "porlu/api/api/products_api.h"

#include <QSet>

namespace porlu::core {

std::optional<ProductHotKeywordSuggestion> ProductHotKeywordSuggestion::fromResponse(
    const api::ProductHotKeywordResponse &response)
{
    // Trimming comes before the empty test, so a sample query of "  " with the keyword " usb hub "
    // gives "usb hub".
    QString text = response.sampleQuery.value_or(QString()).trimmed();
    if (text.isEmpty())
        text = response.keyword.value_or(QString()).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return ProductHotKeywordSuggestion{text, text};
}

std::unique_ptr<ProductRepository> ProductRepository::create(api::ProductsApi &api)
{
    return std::make_unique<DefaultProductRepository>(api);
}

QList<ProductHotKeywordSuggestion> DefaultProductRepository::suggestionsOf(
    const QList<api::ProductHotKeywordResponse> &responses)
{
    QList<ProductHotKeywordSuggestion> suggestions;
    QSet<QString> seen;
    for (const auto &response : responses) {
        const auto suggestion = ProductHotKeywordSuggestion::fromResponse(response);
        if (!suggestion)
            continue;
        // Only the comparison key is lowered: "Phone Case" followed by "phone case" leaves one
        // suggestion, spelled "Phone Case".
        const QString key = suggestion->query.toLower();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        suggestions.append(*suggestion);
    }
    return suggestions;
}

QCoro::Task<QList<ProductHotKeywordSuggestion>> DefaultProductRepository::listHotKeywords()
{
    const std::optional<QList<api::ProductHotKeywordResponse>> responses =
        co_await m_api.listHotKeywords(kHotKeywordLimit);
    // No answer counts as an empty list. Filtering runs after the limit was applied to the
    // request, so fewer than `kHotKeywordLimit` suggestions may remain.
    QList<ProductHotKeywordSuggestion> suggestions =
        suggestionsOf(responses.value_or(QList<api::ProductHotKeywordResponse>()));
    co_return suggestions;
}

} // namespace porlu::core
