#pragma once

#include "features/seller/domain/seller_order_tabs.h"

#include <QColor>
#include <QWidget>

#include <functional>

namespace porlu::features::seller {

// One figure of a tab's summary: an icon, the label and the value in a pill of the chip's colour.
class SummaryChip : public QWidget
{
    Q_OBJECT

public:
    SummaryChip(const QString &icon, const QString &label, const QString &value, QColor colour,
                QWidget *parent = nullptr);

    QString text() const { return m_text; }
    QColor colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor m_colour;
};

// The box above a tab's orders: the tab's title with a reload button, and four chips over the orders loaded:
// how many, how many need action (in the error colour when any), how many are on their way, and their amount.
class SellerOrdersSummaryHeader : public QWidget
{
    Q_OBJECT

public:
    SellerOrdersSummaryHeader(int tab, const SellerOrdersSummary &summary, std::function<void()> onReload,
                              QWidget *parent = nullptr);

    static QString titleOf(int tab);
};

// What a tab shows while its first page loads: five cards shaped like an order card.
QWidget *buildSellerOrdersSkeletonList(int tab, const QWidget *context);

// A tab without orders: its icon, title and subtitle, and a reload button.
QWidget *buildSellerOrdersEmptyState(int tab, std::function<void()> onReload);

} // namespace porlu::features::seller
