#pragma once

#include "core/ui_kit/kit_widgets.h"

#include <QString>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace porlu::features::product {

// What the overview shows: the feed's scope and its loading state.
struct ProductListOverviewState {
    int loadedCount = 0;
    bool isUpdating = false; // page 1 of a new query is loading
    std::optional<QString> keyword;
    std::optional<QString> category;
};

// A rounded, bordered point of trust: the icon in the primary colour and its label.
class ProductListTrustPoint : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 34;
    ProductListTrustPoint(const QString &icon, const QString &label, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The overview's filter button: 74 by 38, outlined in the primary colour, the tune icon and the label
// scaled down to one line; its tooltip is the label.
class ProductListDesktopActionButton : public core::PaintedToolButton
{
    Q_OBJECT

public:
    ProductListDesktopActionButton(const QString &icon, const QString &label, std::function<void()> onPressed,
                                   QWidget *parent = nullptr);
};

// A summary strip of the feed on wide layouts: what is shown, how many products, three trust points and
// the filter button. From an offered width of 900; narrower it takes no room and shows nothing.
class ProductListDesktopOverviewSection : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMinWidth = 900;

    ProductListDesktopOverviewSection(ProductListOverviewState state, std::function<void()> onFilterTap,
                                      QWidget *parent = nullptr);

    // The label of what the feed shows: the search for the trimmed keyword, else the category's products,
    // else the overview.
    static QString activeScopeLabel(const std::optional<QString> &keyword, const std::optional<QString> &category);
    static QString statusLine(const ProductListOverviewState &state);

    bool showsSurface() const;
    QWidget *surface() const { return m_surface; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_surface = nullptr;
};

} // namespace porlu::features::product
