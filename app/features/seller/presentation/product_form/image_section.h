#pragma once

#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

namespace porlu::core {
class FlowLayout;
class ProductCachedImage;
} // namespace porlu::core

namespace porlu::features::seller {

// One picture of the image section, 100 by 100 with rounded corners: an image the product already has, loaded
// through the image cache, or a file picked in the form, decoded at the tile's size; a remove button in its
// upper right corner, and for a picked file the primary border and the "New" badge.
class ProductImageTile : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSize = 100;

    // An existing image at its address, or a picked file at its path.
    ProductImageTile(const QString &source, bool isNew, std::function<void(ProductImageTile *)> onRemove,
                     QWidget *parent = nullptr);

    const QString &source() const { return m_source; }
    bool isNew() const { return m_isNew; }
    QToolButton *removeButton() const { return m_remove; }
    core::ProductCachedImage *networkImage() const { return m_network; }
    // A picked file as decoded (null until it is, and when it cannot be read).
    const QImage &decodedImage() const { return m_decoded; }
    bool failedToLoad() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void decodePickedFile();

    QString m_source;
    bool m_isNew;
    bool m_decodeTried = false;
    QImage m_decoded;
    core::ProductCachedImage *m_network = nullptr;
    QToolButton *m_remove = nullptr;
};

// The product's pictures: the rules line with the count against the limit, the grid of tiles (the kept existing
// images first, then the picked files) and the add-more button, or the add-image placeholder while there is no
// picture. The section shows what the form holds and tells the form what the seller asks for.
class ImageSection : public QWidget
{
    Q_OBJECT

public:
    struct Callbacks {
        std::function<void()> onPickImages;
        // The index among the picked files, and whether it is one of the browser's files (never here).
        std::function<void(int index, bool fromBrowserList)> onRemoveNewImage;
        std::function<void(const QString &address)> onRemoveExistingImage;
    };

    ImageSection(Callbacks callbacks, int maxImages, QWidget *parent = nullptr);

    // Existing addresses starting "temp_" or "web_image_", and removed ones, are neither shown nor counted.
    void setImages(const std::optional<QStringList> &existingImageUrls, const QSet<QString> &deletedImageUrls,
                   const QStringList &newImages);

    int count() const { return static_cast<int>(m_existingTiles.size() + m_newTiles.size()); }
    QLabel *rulesSummary() const { return m_rulesSummary; }
    QPushButton *addMoreButton() const { return m_addMore; }
    QPushButton *addImagePlaceholder() const { return m_placeholder; }
    QWidget *grid() const { return m_grid; }
    // The tiles in the order shown.
    QList<ProductImageTile *> tiles() const { return m_existingTiles + m_newTiles; }

private:
    void removeTile(ProductImageTile *tile);
    void placeTiles();
    static QList<ProductImageTile *> reuseTiles(QList<ProductImageTile *> &pool, const QStringList &sources);

    Callbacks m_callbacks;
    int m_maxImages;
    QLabel *m_rulesSummary = nullptr;
    QWidget *m_grid = nullptr;
    core::FlowLayout *m_flow = nullptr;
    QPushButton *m_addMore = nullptr;
    QPushButton *m_placeholder = nullptr;
    QList<ProductImageTile *> m_existingTiles;
    QList<ProductImageTile *> m_newTiles;
    bool m_placed = false;
};

} // namespace porlu::features::seller
