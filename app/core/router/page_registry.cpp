/*
 * Maps route names to type-erased page builders and, when a page is wanted, obtains the route's
 * arguments and runs the matching builder.
 */
#include "core/router/page_registry.h"

#include "core/router/not_found_page.h"

namespace porlu::core {

PageRegistry &PageRegistry::instance()
{
    static PageRegistry registry;
    return registry;
}

// Registering a name again replaces its earlier builder.
void PageRegistry::registerByName(const QString &routeName, ErasedBuilder builder)
{
    m_builders.insert(routeName, std::move(builder));
}

bool PageRegistry::hasPageNamed(const QString &routeName) const
{
    return m_builders.contains(routeName);
}

QWidget *PageRegistry::build(const PageInfo &page, const RouteData &data, AppRouter &router, QWidget *parent) const
{
    // Runs before the lookup, so arguments that cannot be rebuilt throw even when no builder is
    // registered.
    const std::shared_ptr<const RouteArgs> args = page.argsFor ? page.argsFor(data) : nullptr;
    const auto it = m_builders.constFind(page.name);
    if (it == m_builders.cend())
        return new NotFoundPage(router, parent);
    return (*it)(data, args, router, parent);
}

} // namespace porlu::core
