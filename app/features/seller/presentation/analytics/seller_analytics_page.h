#pragma once

#include "features/seller/domain/analytics_data.h"

#include <QPointer>
#include <QStackedWidget>
#include <QWidget>

#include <functional>

class QTabBar;
class QVBoxLayout;

namespace porlu::features::seller {

class SellerAnalyticsProvider;

// The three tab pages of one analytics value: sales (three stat cards, the sales trend, the top products),
// products (two stat cards and the top products) and customers (three stat cards).
class SellerAnalyticsContent : public QStackedWidget
{
    Q_OBJECT

public:
    explicit SellerAnalyticsContent(const AnalyticsData &figures, QWidget *parent = nullptr);
};

// "/seller/analytics": the store's sales, product and customer figures in three tabs, from the app-wide
// SellerAnalyticsProvider. The page asks for nothing itself: the provider computes the value for the first
// page and keeps it, so a later visit shows it at once; Retry on the failure view computes it again.
class SellerAnalyticsPage : public QWidget
{
    Q_OBJECT

public:
    enum class Shown {
        skeleton,
        failure,
        content
    };

    SellerAnalyticsPage(SellerAnalyticsProvider &provider, std::function<void()> onBack, QWidget *parent = nullptr);

    Shown shown() const { return m_shown; }
    QTabBar *tabBar() const { return m_tabBar; }
    SellerAnalyticsContent *content() const { return m_content; }
    // Drops the kept value and computes it again (the failure view's Retry).
    void refreshData();

private:
    void render();
    void retitleTabs();
    QWidget *buildSkeleton();
    QWidget *buildFailure();

    SellerAnalyticsProvider &m_provider;
    QTabBar *m_tabBar = nullptr;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_body;
    QPointer<SellerAnalyticsContent> m_content;
    Shown m_shown = Shown::skeleton;
};

} // namespace porlu::features::seller
