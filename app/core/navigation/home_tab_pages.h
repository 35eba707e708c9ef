#pragma once

#include <QWidget>

#include <functional>
#include <utility>

namespace porlu::api {
class UserInfoDefaultHomePageEnum;
}

namespace porlu::core {

class AppRouter;

// A tab page of the buyer home that another area provides. Every home shell builds its own page, which
// lives as long as that shell.
class IHomeTabPage
{
public:
    virtual ~IHomeTabPage() = default;
    virtual QWidget *createTabPage(AppRouter &router, QWidget *parent) = 0;
};

// The product feed, registered by the product area.
class IProductFeedTabPage : public IHomeTabPage
{};
// The buyer's orders, registered by the orders area.
class IOrdersTabPage : public IHomeTabPage
{};
// The wallet, registered by the wallet area.
class IWalletTabPage : public IHomeTabPage
{};

// The profile tab, registered by the profile area. The buyer, seller and rider shells each build their own,
// shown in the shell's role.
class IProfileTabPage
{
public:
    virtual ~IProfileTabPage() = default;
    virtual QWidget *createTabPage(api::UserInfoDefaultHomePageEnum shellRole, AppRouter &router, QWidget *parent) = 0;
};

// One of the tab interfaces over a builder function, for the areas' registrations.
template<class Interface>
class HomeTabPageBuilder final : public Interface
{
public:
    using Builder = std::function<QWidget *(AppRouter &router, QWidget *parent)>;
    explicit HomeTabPageBuilder(Builder builder)
        : m_builder(std::move(builder))
    {}
    QWidget *createTabPage(AppRouter &router, QWidget *parent) override { return m_builder(router, parent); }

private:
    Builder m_builder;
};

} // namespace porlu::core
