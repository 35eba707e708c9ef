#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace porlu::features::seller {

// The sheet of further actions on one product: edit, copy and delete, each a card; the close button and the
// options report through their callbacks.
class ProductOptionsSheet : public QWidget
{
    Q_OBJECT

public:
    struct Callbacks {
        std::function<void()> onEdit;
        std::function<void()> onCopy;
        std::function<void()> onDelete;
        std::function<void()> onClose;
    };

    explicit ProductOptionsSheet(Callbacks callbacks, QWidget *parent = nullptr);

private:
    QWidget *option(const QString &key, const QString &icon, QColor colour, const QString &title,
                    const QString &subtitle, const std::function<void()> &onTap);

    Callbacks m_callbacks;
};

// What a tab without products shows: the deleted tab a note alone, every other tab the note with product
// creation and the import.
class ProductEmptyState : public QWidget
{
    Q_OBJECT

public:
    ProductEmptyState(std::function<void()> onCreateProduct, std::function<void()> onImport, const QString &status,
                      QWidget *parent = nullptr);
};

// A failed first page: the message and Retry.
class ProductErrorState : public QWidget
{
    Q_OBJECT

public:
    ProductErrorState(const QString &message, std::function<void()> onRetry, QWidget *parent = nullptr);
};

} // namespace porlu::features::seller
