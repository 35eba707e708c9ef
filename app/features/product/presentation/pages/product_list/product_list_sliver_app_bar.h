#pragma once

#include "core/ui_kit/kit_services.h"
#include "features/product/presentation/pages/product_search_filters.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

namespace porlu::core {
class CartButton;
class FavoriteButton;
class FavoriteService;
class MessageButton;
class UserPreferences;
} // namespace porlu::core

namespace porlu::features::product {

// The feed's search pill: a rounded box 40 high that opens the search page when tapped anywhere and
// shows the keyword (or the hint); a close button beside a keyword clears it. It never takes typed input.
class ProductListSearchPill : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 40;

    ProductListSearchPill(std::function<void()> onTap, std::function<void()> onClear, QWidget *parent = nullptr);
    void setKeyword(const std::optional<QString> &keyword);
    std::optional<QString> keyword() const { return m_keyword; }
    // What the pill reads: the keyword, or the hint.
    QString shownText() const { return m_text; }
    QPushButton *searchButton() const { return m_button; }
    QToolButton *clearButton() const { return m_clear; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void showText();

    std::function<void()> m_onTap;
    std::optional<QString> m_keyword;
    QString m_text;
    QPushButton *m_button;
    QLabel *m_label;
    QToolButton *m_clear;
};

struct ProductListAppBarServices {
    core::UserPreferences &preferences;
    core::FavoriteService &favorites;
    core::KitServices kit;
};

// The feed's header, 56 high: the search pill taking the free width, then the favourites, cart and chat
// buttons (icons of 20). The page lays it over the top of its list so that it slides back in whole as soon
// as the user scrolls up.
class ProductListSliverAppBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kToolbarHeight = 56;

    // `cartIconKey` names the cart button, the target of the quick add's flying ball.
    ProductListSliverAppBar(ProductListAppBarServices services, SearchFiltersPtr filters, const QString &cartIconKey,
                            std::function<void()> onSearchTap, std::function<void()> onClearSearch,
                            std::function<void()> onChatTap, QWidget *parent = nullptr);

    // Only the keyword of the filters is shown.
    void setFilters(const SearchFiltersPtr &filters);
    ProductListSearchPill *searchPill() const { return m_pill; }
    core::CartButton *cartButton() const { return m_cart; }
    core::FavoriteButton *favoriteButton() const { return m_favorite; }
    core::MessageButton *chatButton() const { return m_chat; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ProductListSearchPill *m_pill;
    core::FavoriteButton *m_favorite;
    core::CartButton *m_cart;
    core::MessageButton *m_chat;
};

} // namespace porlu::features::product
