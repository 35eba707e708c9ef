/*
 * Turns field texts into typed keys and sorts row positions by them. The header's sortOrder()
 * calls sortKey() once per row, hands the keys to orderOfKeys() and gets back indexes, from which
 * sortData() copies the rows. Column and direction live in the shared AdminPageState, written by
 * updateSort() and read back at the next sort.
 */
#include "features/admin/framework/sort_helper.h"

#include "features/admin/framework/admin_number_text.h"
#include "features/admin/framework/admin_page_state.h"

#include "porlu/api/wire_values.h"

#include <numeric>

namespace porlu::features::admin {

SortHelper::SortKey SortHelper::sortKey(const QString &text)
{
    SortKey key;
    key.text = text;
    // A key gets a number, or else a date-time, or neither. The text is set in each case, because
    // compareKeys() falls back to it when two keys differ in kind.
    if (const std::optional<AdminNumber> number = readAdminNumber(text)) {
        key.number = number->decimal;
        // A whole number converts to its nearest double directly, as rounded as the decimal's own conversion.
        key.approximate = number->integer ? double(*number->integer) : number->decimal.toDouble();
    } else if (const std::optional<api::WireDateTime> when = api::WireDateTime::parse(text)) {
        key.microseconds = when->microsecondsSinceEpoch();
    }
    return key;
}

int SortHelper::compareKeys(const SortKey &a, const SortKey &b)
{
    if (a.number && b.number) {
        if (a.approximate < b.approximate)
            return -1;
        if (a.approximate > b.approximate)
            return 1;
        // Equal doubles can hide different decimals: 9007199254740992 and 9007199254740993 share
        // one double, and only the exact comparison separates them.
        return a.number->compare(*b.number);
    }
    if (a.microseconds && b.microseconds)
        return *a.microseconds < *b.microseconds ? -1 : (*a.microseconds > *b.microseconds ? 1 : 0);
    // Character codes, as the texts stand (no locale collation).
    const int order = QStringView(a.text).compare(QStringView(b.text), Qt::CaseSensitive);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

std::vector<int> SortHelper::orderOfKeys(const std::vector<SortKey> &keys, bool ascending)
{
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys, ascending](int a, int b) {
        const int result = compareKeys(keys[size_t(a)], keys[size_t(b)]);
        // Descending flips the test instead of reversing the result, so equal rows keep their
        // loaded order in both directions.
        return ascending ? result < 0 : result > 0;
    });
    return order;
}

void SortHelper::updateSort(bool ascending, int columnIndex, const std::function<void()> &onSortChanged,
                            AdminPageState &pageState)
{
    // Stored before the callback runs, since a rebuild started there reads the column and
    // direction from this state.
    pageState.updateSortColumn(columnIndex, ascending);
    if (onSortChanged)
        onSortChanged();
}

int SortHelper::sortColumn(const AdminPageState &pageState)
{
    return pageState.sortColumnIndex();
}

bool SortHelper::sortAscending(const AdminPageState &pageState)
{
    return pageState.sortAscending();
}

} // namespace porlu::features::admin
