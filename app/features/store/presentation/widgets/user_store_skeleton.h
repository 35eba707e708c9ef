#pragma once

#include <QScrollArea>

class QVBoxLayout;

namespace porlu::features::store {

// The store page while its store loads: placeholders in the frame of the loaded page (the header with its
// bar, the logo and two text bars; the figures card; the real tab titles; product-card placeholders).
class UserStoreSkeleton : public QScrollArea
{
    Q_OBJECT

public:
    explicit UserStoreSkeleton(QWidget *parent = nullptr);

    int gridColumns() const { return m_columns; }
    // 8 placeholders with 4 or more columns, else 6.
    static int placeholderCountFor(int columns);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildStatsCard();
    QWidget *buildTabs();
    void rebuildGrid();

    QWidget *m_content;
    QVBoxLayout *m_gridHolder = nullptr;
    QWidget *m_grid = nullptr;
    int m_columns = 0;
};

} // namespace porlu::features::store
