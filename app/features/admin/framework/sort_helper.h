#pragma once

#include "core/utils/decimal_amount.h"

#include <QList>
#include <QMap>
#include <QString>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace porlu::features::admin {

class AdminPageState;

// Client-side sorting of a list page's loaded rows by the shared sort column and direction.
//
//     QList<OrderRow> OrdersPage::dataList() const
//     {
//         return SortHelper::sortData(kOrderFields, m_rows, &orderFieldText, pageState());
//     }
//     column.onSort = [this](int column, bool ascending) {
//         SortHelper::updateSort(ascending, column, [this] { refreshView(); }, pageState());
//     };
class SortHelper
{
public:
    // Column position (0, 1, 2, ...) to the key of the row field that column shows.
    using ColumnFields = QMap<int, QString>;

    // A field text read once for sorting: a number when the admin numeric reader takes it ("010" is ten, "nan"
    // is a text), else a date-time when it is ISO-8601, else the text.
    struct SortKey {
        std::optional<core::DecimalAmount> number;
        // The number's nearest double: correctly rounded, so a strict order between two of them is the exact
        // order, and only equal ones need the exact comparison.
        double approximate = 0;
        std::optional<qint64> microseconds;
        QString text;
    };
    static SortKey sortKey(const QString &text);
    // Both numbers: by value; else both date-times: by instant; else by the texts' character codes.
    static int compareKeys(const SortKey &a, const SortKey &b);

    // A sorted copy of `data`; `data` is never reordered. An unsorted copy when the sort column is not below the
    // number of entries in `columnFields`; rows compare equal when that position has no key. Each row's key is
    // read once and the sort is stable, so equal rows keep their order.
    template<class Row, class ValueOf>
    static QList<Row> sortData(const ColumnFields &columnFields, const QList<Row> &data, ValueOf &&valueOf,
                               const AdminPageState &pageState)
    {
        const std::optional<std::vector<int>> order = sortOrder(columnFields, data, valueOf, pageState);
        if (!order)
            return data;
        QList<Row> sorted;
        sorted.reserve(data.size());
        for (const int at : *order)
            sorted.append(data[at]);
        return sorted;
    }

    // The positions of `data` in sorted order, or none when the rows stay as they came.
    template<class Row, class ValueOf>
    static std::optional<std::vector<int>> sortOrder(const ColumnFields &columnFields, const QList<Row> &data,
                                                     ValueOf &&valueOf, const AdminPageState &pageState)
    {
        const int column = sortColumn(pageState);
        if (column >= columnFields.size() || !columnFields.contains(column))
            return std::nullopt;
        const QString &field = columnFields[column];
        std::vector<SortKey> keys;
        keys.reserve(size_t(data.size()));
        for (const Row &row : data)
            keys.push_back(sortKey(std::invoke(valueOf, field, row)));
        return orderOfKeys(keys, sortAscending(pageState));
    }

    // Stores the sort column and direction in the shared state, then runs `onSortChanged` (a rebuild or a reload).
    static void updateSort(bool ascending, int columnIndex, const std::function<void()> &onSortChanged,
                           AdminPageState &pageState);

private:
    static int sortColumn(const AdminPageState &pageState);
    static bool sortAscending(const AdminPageState &pageState);
    static std::vector<int> orderOfKeys(const std::vector<SortKey> &keys, bool ascending);
};

} // namespace porlu::features::admin
