#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace porlu::features::product {

// A picture from the program's resources, decoded on a worker at decodeWidth: a PNG takes milliseconds, too much
// for the UI thread while a page is built. Until it arrives, and for good when it cannot be decoded, the
// placeholder (made by makePlaceholder in this widget) stands in its place at the same size; a picture decoded
// before shows at once, without a placeholder. The picture covers the box with rounded corners and carries
// pictureKey as its object name.
class ProductListAssetPicture : public QWidget
{
public:
    ProductListAssetPicture(const QString &path, int decodeWidth, QString pictureKey,
                            const std::function<QWidget *(QWidget *parent)> &makePlaceholder, QWidget *parent);

    // The placeholder while it shows, else null.
    QWidget *placeholder() const { return m_placeholder; }
    // The decoded picture once it shows, else null.
    QWidget *picture() const { return m_picture; }

private:
    void showPicture(const QImage &image);

    QString m_pictureKey;
    QVBoxLayout *m_stack = nullptr;
    QWidget *m_placeholder = nullptr;
    QWidget *m_picture = nullptr;
};

} // namespace porlu::features::product
