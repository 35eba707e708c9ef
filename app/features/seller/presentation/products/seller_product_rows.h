#pragma once

#include "features/seller/presentation/products/product_card.h"

#include "porlu/api/model/product.h"

#include <QWidget>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QToolButton;

namespace porlu::core {
class FrontstageCard;
}

namespace porlu::features::seller {

enum class SellerProductViewMode {
    cards,
    list,
};

// A metric of a list row: the icon, the label above the value; at least 72 wide.
class RowMetric : public QWidget
{
    Q_OBJECT

public:
    RowMetric(const QString &icon, const QString &label, const QString &value, QWidget *parent = nullptr);
};

// One product of the list view on one line: the checkbox, title and price, stock and sales, the status and
// next-step chips, and the edit, status and more buttons. A tap opens the product, also while products are
// selected; only the checkbox selects.
class SellerProductListRow : public QWidget
{
    Q_OBJECT

public:
    SellerProductListRow(const api::Product &product, bool isSelected, SellerProductItemActions actions,
                         QWidget *parent = nullptr);

    core::FrontstageCard *frame() const { return m_frame; }
    QCheckBox *checkbox() const { return m_checkbox; }
    QLabel *statusChip() const { return m_status; }
    QLabel *nextStepChip() const { return m_next; }
    QToolButton *editButton() const { return m_edit; }
    QToolButton *toggleButton() const { return m_toggle; }
    QToolButton *moreButton() const { return m_more; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Below the width the whole line needs, the next-step and then the status chip step aside so nothing is cut.
    void fitToWidth(int width);

    SellerProductItemActions m_actions;
    QHBoxLayout *m_line = nullptr;
    core::FrontstageCard *m_frame = nullptr;
    QCheckBox *m_checkbox = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_next = nullptr;
    QToolButton *m_edit = nullptr;
    QToolButton *m_toggle = nullptr;
    QToolButton *m_more = nullptr;
};

// A product in bulk-manage mode of a narrow window: a tap anywhere selects; no other action.
class SellerProductBulkRow : public QWidget
{
    Q_OBJECT

public:
    SellerProductBulkRow(const api::Product &product, bool isSelected, std::function<void(bool)> onSelectionChanged,
                         QWidget *parent = nullptr);

    core::FrontstageCard *frame() const { return m_frame; }
    QCheckBox *checkbox() const { return m_checkbox; }
    QLabel *statusText() const { return m_status; }

private:
    std::function<void(bool)> m_onSelectionChanged;
    core::FrontstageCard *m_frame = nullptr;
    QCheckBox *m_checkbox = nullptr;
    QLabel *m_status = nullptr;
};

// The placeholders while the first page loads, shaped like what follows: 4 cards, or 6 rows (compact ones
// below 900 wide). It does not scroll.
class SellerProductLoadingList : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kCardPlaceholders = 4;
    static constexpr int kRowPlaceholders = 6;
    static constexpr int kCompactBelow = 900;

    explicit SellerProductLoadingList(SellerProductViewMode viewMode, QWidget *parent = nullptr);
    SellerProductViewMode viewMode() const { return m_viewMode; }
    // The placeholders now shown.
    QList<QWidget *> placeholders() const;
    bool isCompact() const { return m_compact; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild(bool compact);

    SellerProductViewMode m_viewMode;
    bool m_compact = false;
    bool m_built = false;
    QWidget *m_column = nullptr;
};

} // namespace porlu::features::seller
