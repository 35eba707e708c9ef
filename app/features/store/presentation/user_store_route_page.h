#pragma once

#include "features/store/presentation/user_store_page.h"

#include <QWidget>

#include <optional>

namespace porlu::core {
struct RouteData;
}

namespace porlu::features::store {

// The page of "/store/:sellerId": reads the route's optional query "from" and shows UserStorePage for the
// seller with that origin.
class UserStoreRoutePage : public QWidget
{
    Q_OBJECT

public:
    // `route` is the route entry being shown; its stack entry, when the router has it, is the one whose back
    // action the store page may intercept.
    UserStoreRoutePage(core::AppRouter &router, const core::RouteData &route, qint64 sellerId,
                       UserStorePageServices services, QWidget *parent = nullptr);

    qint64 sellerId() const { return m_sellerId; }
    const std::optional<QString> &origin() const { return m_origin; }
    UserStorePage *page() const { return m_page; }

private:
    qint64 m_sellerId;
    std::optional<QString> m_origin;
    UserStorePage *m_page;
};

// The router's entry that shows `data`, when `data` is an entry of the router's stack.
std::optional<quint64> stackEntryIdOf(const core::AppRouter &router, const core::RouteData &data);

} // namespace porlu::features::store
