#pragma once

#include <optional>

namespace porlu::features::product {

// Where the feed's paging stands; only the feed page changes it.
class ProductListPaginationState
{
public:
    int currentPage = 1;     // the next page to request, counted from 1
    bool hasMore = true;     // another page may exist
    bool isLoading = false;  // page 1 of a new query is loading
    bool isFetching = false; // any page request is in flight

    // Back to page 1 with more to come; the busy flags stay.
    void resetForNewQuery();
    // The page to request now; the next one becomes current.
    int beginLoad(bool isFirstPageOfQuery);
    // `receivedCount` counts the items read from the answer, before repeats are dropped. The answer's
    // "last" flag decides when given; otherwise a full, non-empty page means more may follow.
    void finishSuccess(int receivedCount, std::optional<bool> last, int pageSize);
    // The failed page becomes current again and nothing more is requested until a new query.
    void finishFailure(int page);
};

} // namespace porlu::features::product
