#pragma once

#include "porlu/api/model/user_info.h"

#include <QWidget>

#include <functional>

class QBoxLayout;
class QLabel;
class QToolButton;

namespace porlu::core {
class ProgressSpinner;
}

namespace porlu::features::wallet {

class FrontstageWalletPanel;

// The buyer's USDT balance panel: the badge, title and refresh button over the total, beside (720 wide
// or more inside the panel) or above the available and frozen amounts.
class TotalAssetsWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSideBySideWidth = 720;

    TotalAssetsWidget(const api::UserInfo &userInfo, bool isRefreshing, std::function<void()> onRefresh,
                      QWidget *parent = nullptr);

    void setUserInfo(const api::UserInfo &userInfo);
    void setRefreshing(bool refreshing);
    bool isRefreshing() const { return m_refreshing; }
    bool isSideBySide() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void followWidth(int innerWidth);

    FrontstageWalletPanel *m_panel = nullptr;
    QBoxLayout *m_parts = nullptr;
    QWidget *m_hero = nullptr;
    QWidget *m_metrics = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_available = nullptr;
    QLabel *m_frozen = nullptr;
    QToolButton *m_refresh = nullptr;
    core::ProgressSpinner *m_spinner = nullptr;
    std::function<void()> m_onRefresh;
    bool m_refreshing = false;
};

} // namespace porlu::features::wallet
