/*
 * Wraps a UserStorePage in a widget for the route: the constructor reads the origin from the query
 * and the entry id from the router's stack, then hands both to the page it parents.
 */
#include "features/store/presentation/user_store_route_page.h"

#include "core/router/app_router.h"

#include <QVBoxLayout>

namespace porlu::features::store {

namespace {

std::optional<QString> originOf(const core::RouteData &data)
{
    const QVariant value = data.route.queryParams().value(u"from"_qs);
    // An invalid or null value becomes nullopt, not the empty string toString() would give, so an
    // absent origin stays distinct.
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

} // namespace

std::optional<quint64> stackEntryIdOf(const core::AppRouter &router, const core::RouteData &data)
{
    // The router builds a page from its entry's own route data, so the entry is found by that object.
    for (const core::AppRouter::StackEntry &entry : router.stack()) {
        // Compares addresses: a copy of the route data matches no entry, even with equal contents.
        if (&entry.data == &data)
            return entry.id;
    }
    return std::nullopt;
}

// m_origin is declared before m_page, so it is already set when the page is built from it.
UserStoreRoutePage::UserStoreRoutePage(core::AppRouter &router, const core::RouteData &route, qint64 sellerId,
                                       UserStorePageServices services, QWidget *parent)
    : QWidget(parent)
    , m_sellerId(sellerId)
    , m_origin(originOf(route))
    , m_page(new UserStorePage(router, sellerId, m_origin, std::move(services), stackEntryIdOf(router, route), this))
{
    setObjectName(u"userStoreRoutePage"_qs);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
}

} // namespace porlu::features::store

#include "moc_user_store_route_page.cpp"
