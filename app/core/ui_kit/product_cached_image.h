#pragma once

#include "core/async/coroutine_scope.h"

#include <QCoroTask>

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace porlu::core {

class DiskImageStore;

enum class ProductCachedImageSize {
    thumbnail,
    grid,
    card,
    detail,
    preview
};
QString productCachedImageSizeText(ProductCachedImageSize size); // "ProductCachedImageSize.grid", ...
int decodeWidthOf(ProductCachedImageSize size);                  // 0: no limit
int diskWidthOf(ProductCachedImageSize size);                    // 0: no limit

enum class ImageFit {
    cover,
    contain,
    fill
};

// A network picture through the image cache: a placeholder while it loads, the error view when there is no
// address or it fails. The old picture stays until a new address has loaded; no fades.
class CachedNetworkImage : public QWidget
{
    Q_OBJECT

public:
    enum class State {
        empty,
        loading,
        loaded,
        failed
    };

    struct Options {
        std::optional<QString> url;
        qreal width = 0; // 0 or infinite: fills the parent
        qreal height = 0;
        ImageFit fit = ImageFit::cover;
        int decodeWidth = 0;
        int diskWidth = 0;
        bool objectStorageHeaders = true; // the product image headers; false: none (avatars)
        DiskImageStore *store = nullptr;  // null: the default store
        qreal borderRadius = 0;
        bool circular = false;
        bool trimUrl = true;
        // Runs when the picture cannot be had; given here because an address that is no web address fails
        // while the image is being constructed.
        std::function<void()> onError;
    };

    CachedNetworkImage(Options options, QWidget *placeholder, QWidget *errorView, QWidget *parent = nullptr);

    void setImageUrl(const std::optional<QString> &url);
    State state() const { return m_state; }
    QString shownUrl() const { return m_shownUrl; }
    QImage image() const { return m_image; }
    // The width the picture is decoded at: its shown size on this screen, no wider than the preset's; 0 until a
    // picture that fills its parent has been given a size.
    int decodeWidth() const { return m_decodeWidth; }
    QWidget *placeholder() const { return m_placeholder; }
    QWidget *errorView() const { return m_errorView; }
    void setOnError(std::function<void()> onError) { m_onError = std::move(onError); }
    // The error view made the first time it shows, for an image built without one: most pictures load, and a
    // feed's cards would each carry a hidden one.
    void setErrorViewMaker(std::function<QWidget *()> make);

Q_SIGNALS:
    void stateChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> loadInto(QString url);
    void setState(State state);
    void placeChildren();
    // The decode width a picture shown at this size asks for; 0 while its size is not known yet.
    int wantedDecodeWidth(QSize given) const;
    void startLoad(const QString &address);

    Options m_options;
    QWidget *m_placeholder;
    QWidget *m_errorView;
    State m_state = State::empty;
    QImage m_image;
    QString m_shownUrl;
    // The address waiting for the picture's size before it loads.
    QString m_waitingUrl;
    int m_decodeWidth = 0;
    CoroutineScope m_load;
    std::function<void()> m_onError;
    std::function<QWidget *()> m_makeErrorView;
};

// Every product picture: the product store, the object-storage headers, the preset's widths.
class ProductCachedImage : public CachedNetworkImage
{
    Q_OBJECT

public:
    ProductCachedImage(const std::optional<QString> &imageUrl, qreal width, qreal height, ImageFit fit,
                       ProductCachedImageSize size, QWidget *errorView, qreal borderRadius = 0,
                       QWidget *placeholder = nullptr, QWidget *parent = nullptr);
    static QString trimmed(const std::optional<QString> &url);
};

class ProductImageLoadingPlaceholder;

// A square thumbnail with an icon fallback, radius 8, white behind.
class ProductThumbnailImage : public QWidget
{
    Q_OBJECT

public:
    ProductThumbnailImage(const std::optional<QString> &imageUrl, int size, const QString &fallbackIcon,
                          QWidget *parent = nullptr);
    static bool hasImage(const std::optional<QString> &url);
    ProductCachedImage *image() const { return m_image; }
    bool showsFallback() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *makeFallback(const QString &icon, int size);
    ProductCachedImage *m_image = nullptr;
    QWidget *m_fallback = nullptr;
};

// A circular user avatar, 40 wide.
class AvatarImageWidget : public QWidget
{
    Q_OBJECT

public:
    AvatarImageWidget(const std::optional<QString> &imageUrl, int size = 40, QWidget *parent = nullptr);
    CachedNetworkImage *image() const { return m_image; }
    bool showsFallback() const;
    static QWidget *personFallback(QWidget *context, int size, qreal iconShare, const QString &icon = u"person"_qs);

private:
    CachedNetworkImage *m_image = nullptr;
    QWidget *m_fallback = nullptr;
};

} // namespace porlu::core
