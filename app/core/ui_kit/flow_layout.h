/*
 * Declares a layout whose height depends on its width: Qt asks heightForWidth first, then hands
 * the final rectangle to setGeometry, and both end in doLayout.
 */
#pragma once

#include <QLayout>
#include <QList>

namespace porlu::core {

// A wrapping row: items left to right, wrapping into lines, with fixed gaps; each line centred or start-aligned.
class FlowLayout : public QLayout
{
public:
    explicit FlowLayout(QWidget *parent = nullptr, int hSpacing = 12, int vSpacing = 12, bool centred = true);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return static_cast<int>(m_items.size()); }
    // An index out of range gives null, which is how Qt's layout loops find the end.
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    // Height 0 will do, as doLayout reads only the rectangle's position and width.
    int heightForWidth(int width) const override { return doLayout(QRect(0, 0, width, 0), true); }
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    int doLayout(const QRect &rect, bool testOnly) const;

    // Owned here until takeAt hands an item out.
    QList<QLayoutItem *> m_items;
    int m_hSpacing;
    int m_vSpacing;
    bool m_centred;
};

} // namespace porlu::core
