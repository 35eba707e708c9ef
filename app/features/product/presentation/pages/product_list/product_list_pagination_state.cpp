/*
 * Steps the feed's paging: beginLoad hands out a page number and marks the fetch as running, and
 * finishSuccess or finishFailure, called with the outcome, clears the busy flags.
 */
#include "features/product/presentation/pages/product_list/product_list_pagination_state.h"

namespace porlu::features::product {

void ProductListPaginationState::resetForNewQuery()
{
    currentPage = 1;
    hasMore = true;
}

int ProductListPaginationState::beginLoad(bool isFirstPageOfQuery)
{
    const int page = currentPage;
    ++currentPage;
    isLoading = isFirstPageOfQuery;
    isFetching = true;
    return page;
}

void ProductListPaginationState::finishSuccess(int receivedCount, std::optional<bool> last, int pageSize)
{
    hasMore = last ? !*last : (receivedCount == pageSize && receivedCount > 0);
    isLoading = false;
    isFetching = false;
}

void ProductListPaginationState::finishFailure(int page)
{
    // Undoes beginLoad's advance: if page 3 fails, currentPage goes from 4 back to 3.
    currentPage = page;
    hasMore = false;
    isLoading = false;
    isFetching = false;
}

} // namespace porlu::features::product
