#pragma once

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/product_create_param.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QTableView;

namespace porlu::features::product_import {

// The rows of the workbench's table: the filtered products, each with its position in the whole list.
// Thumbnails are asked of the image cache only when a row is drawn.
class PcProductTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        serialColumn,
        imageColumn,
        titleColumn,
        priceColumn,
        categoryColumn,
        actionsColumn,
        columnTotal
    };
    static constexpr int kPositionRole = Qt::UserRole + 1;
    static constexpr int kThumbnailStateRole = Qt::UserRole + 2; // "none", "loading", "loaded", "failed"

    explicit PcProductTableModel(QObject *parent = nullptr);

    // `whole` stays the caller's (it outlives the model's use of it); `shown` are the rows' indices in it.
    void setRows(const QList<api::ProductCreateParam> *whole, QList<int> shown, QList<int> positions);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const api::ProductCreateParam &productAt(int row) const { return m_whole->at(m_shown.at(row)); }
    int positionAt(int row) const { return m_positions.at(row); }
    // The picture of the row's first address: asks for it when it is not there yet.
    QImage thumbnail(int row) const;
    int thumbnailRequests() const { return m_requested.size(); }

private:
    QCoro::Task<> loadThumbnail(QString url);
    void thumbnailArrived(const QString &url);

    const QList<api::ProductCreateParam> *m_whole = nullptr;
    QList<int> m_shown;
    QList<int> m_positions;
    mutable QHash<QString, QImage> m_thumbnails;
    mutable QSet<QString> m_requested;
    QSet<QString> m_failed;
    mutable core::CoroutineScope m_loads;
};

// The workbench's product table: a header with the shown and total counts over a table of the filtered
// products, each row with preview, edit and delete.
class PcProductTable : public QWidget
{
    Q_OBJECT

public:
    enum class Action {
        preview,
        edit,
        remove
    };
    struct Actions {
        std::function<void(const api::ProductCreateParam &, int)> preview;
        std::function<void(const api::ProductCreateParam &, int)> edit;
        std::function<void(int)> remove;
    };

    explicit PcProductTable(Actions actions, QWidget *parent = nullptr);

    // `shown` are the filtered products' indices in `whole`, `positions` the places the rows name (the first
    // equal product's). `whole` must stay until the next call.
    void setProducts(const QList<api::ProductCreateParam> *whole, QList<int> shown, QList<int> positions);

    QTableView *view() const { return m_view; }
    PcProductTableModel *model() const { return m_model; }
    QString headerText() const;
    // Where a row's action button is drawn, in the view's viewport.
    QRect actionRect(int row, Action action) const;
    void trigger(int row, Action action);

private:
    Actions m_actions;
    QLabel *m_header = nullptr;
    QTableView *m_view = nullptr;
    PcProductTableModel *m_model = nullptr;
};

} // namespace porlu::features::product_import
