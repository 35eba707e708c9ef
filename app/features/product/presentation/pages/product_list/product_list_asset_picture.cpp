/*
 * Shows one image resource, decoding it off the UI thread and keeping the result for later
 * widgets. The constructor first looks in a table shared by all instances: a hit goes straight to
 * showPicture, a miss lays out the placeholder and queues a decode on the worker pool. A future
 * watcher then brings the image back to the UI thread, where it enters the table and replaces the
 * placeholder. The worker never touches the table, so it needs no lock.
 */
#include "features/product/presentation/pages/product_list/product_list_asset_picture.h"

#include "porlu/api/worker_pool.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPromise>
#include <QThreadPool>
#include <QVBoxLayout>

#include <memory>

namespace porlu::features::product {

namespace {

constexpr int kAssetPictureRadius = 8;

// Runs on a worker.
QImage decodeAssetPicture(const QString &path, int decodeWidth)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    // The height follows the ratio in whole numbers: an 800x600 picture at width 208 is read at
    // 600 * 208 / 800 = 156 high. Without a usable size or width the picture is read unscaled.
    if (decodeWidth > 0 && size.isValid() && size.width() > 0)
        reader.setScaledSize(QSize(decodeWidth, size.height() * decodeWidth / size.width()));
    return reader.read();
}

QFuture<QImage> decodeAssetPictureOnWorker(const QString &path, int decodeWidth)
{
    // QPromise can only be moved; sharing it lets the task be copied and keeps the promise alive
    // until the worker is done.
    auto promise = std::make_shared<QPromise<QImage>>();
    QFuture<QImage> future = promise->future();
    promise->start();
    porlu::api::workerPool().start([promise, path, decodeWidth] {
        // A failed decode adds its null image too, so the watcher has a result to read.
        promise->addResult(decodeAssetPicture(path, decodeWidth));
        promise->finish();
    });
    return future;
}

// The pictures decoded so far, by path and width; used on the UI thread only. A few small pictures in all.
QHash<QString, QImage> &decodedAssetPictures()
{
    static QHash<QString, QImage> pictures;
    return pictures;
}

QString assetPictureKey(const QString &path, int decodeWidth)
{
    return path + u'@' + QString::number(decodeWidth);
}

// A picture that covers its box with rounded corners.
class AssetPictureBox : public QWidget
{
public:
    AssetPictureBox(QImage image, const QString &key, QWidget *parent)
        : QWidget(parent)
        , m_image(std::move(image))
    {
        setObjectName(key);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), kAssetPictureRadius, kAssetPictureRadius);
        painter.setClipPath(box);
        // Cover: scaled to fill, centred, the overflow cut.
        const QSizeF target = QSizeF(m_image.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
        // A 200x100 image in a 100x100 box keeps its size and starts at x = -50, so the clip cuts
        // 50 from each side.
        const QRectF place((width() - target.width()) / 2, (height() - target.height()) / 2, target.width(),
                           target.height());
        painter.drawImage(place, m_image);
    }

private:
    QImage m_image;
};

} // namespace

ProductListAssetPicture::ProductListAssetPicture(const QString &path, int decodeWidth, QString pictureKey,
                                                 const std::function<QWidget *(QWidget *parent)> &makePlaceholder,
                                                 QWidget *parent)
    : QWidget(parent)
    , m_pictureKey(std::move(pictureKey))
{
    m_stack = new QVBoxLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    const QString key = assetPictureKey(path, decodeWidth);
    if (const auto known = decodedAssetPictures().constFind(key); known != decodedAssetPictures().cend()) {
        showPicture(*known);
        return;
    }
    m_placeholder = makePlaceholder(this);
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_stack->addWidget(m_placeholder);
    // A child: gone with this widget, and with it the answer of a decode still running.
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, key] {
        const QImage image = watcher->future().result();
        watcher->deleteLater();
        if (image.isNull())
            return; // the placeholder stays
        decodedAssetPictures().insert(key, image);
        showPicture(image);
    });
    // Set only after the connect, so that a quick decode cannot finish unheard.
    watcher->setFuture(decodeAssetPictureOnWorker(path, decodeWidth));
}

void ProductListAssetPicture::showPicture(const QImage &image)
{
    m_picture = new AssetPictureBox(image, m_pictureKey, this);
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_stack->addWidget(m_picture);
    // Null when the picture was already in the table, which delete accepts; otherwise this also
    // takes the placeholder out of the layout.
    delete m_placeholder;
    m_placeholder = nullptr;
    m_picture->show();
}

} // namespace porlu::features::product
