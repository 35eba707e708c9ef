#pragma once

#include "core/ui_kit/async_page_mixin.h"

#include "porlu/api/model/bet_response.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;

namespace porlu::core {
class AppRouter;
class BettingRepository;
} // namespace porlu::core

namespace porlu::features::betting {

// "/my-bets": the user's own bets, all of them or those of one state; a card opens its market.
class MyBetsPage
    : public QWidget
    , public core::AsyncPageMixin<QList<api::BetResponse>>
{
    Q_OBJECT

public:
    // The filter choices after "All", in order.
    static const QStringList &statusFilters();

    MyBetsPage(std::unique_ptr<core::BettingRepository> repository, core::AppRouter &router,
               std::function<void()> onBack, QWidget *parent = nullptr);
    ~MyBetsPage() override;

    const std::optional<QString> &selectedStatus() const { return m_status; }
    // A chip: sets the filter (the selected chip keeps it) and reloads.
    void selectStatus(std::optional<QString> status);

protected:
    QCoro::Task<std::optional<QList<api::BetResponse>>> fetch() override;
    QWidget *buildContent(const QList<api::BetResponse> &bets) override;
    QWidget *buildEmpty() override;
    bool isEmpty(const QList<api::BetResponse> &bets) const override { return bets.isEmpty(); }

private:
    void renderChips();
    QWidget *buildCard(const api::BetResponse &bet);

    std::unique_ptr<core::BettingRepository> m_repository;
    core::AppRouter &m_router;
    std::optional<QString> m_status;
    QHBoxLayout *m_chips = nullptr;
};

} // namespace porlu::features::betting
