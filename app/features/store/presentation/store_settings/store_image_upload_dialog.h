#pragma once

#include "core/async/coroutine_scope.h"

#include <QCoroTask>

#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace porlu::core {
class FileUploadService;
class IImageFilePicker;
class KitClock;
class KitTimer;
} // namespace porlu::core

namespace porlu::features::store {

struct StoreImageUploadServices {
    core::FileUploadService *uploads = nullptr;
    core::IImageFilePicker *picker = nullptr; // none: the desktop file dialog
    core::KitClock *clock = nullptr;          // none: the system clock
};

// A picked image file as read off the UI thread: its length, its bytes when they are within the limit it was
// read for, and a preview scaled to cover the preview box.
struct PickedStoreImage {
    QString path;
    qint64 length = -1; // -1: the file could not be read
    QByteArray bytes;   // empty when longer than the limit
    QImage preview;
};

// Reads the file in a worker thread and resumes on the UI thread.
QCoro::Task<PickedStoreImage> readPickedStoreImage(QString path, qint64 byteLimit, int previewSide);

// Replaces the store's logo or cover: shows the current picture, picks a new image file, holds it to the
// kind's size limit, uploads it as a public store image and reports the address; closes one second after
// a successful upload. Cancel closes it at any time; an upload still running then reports nothing.
class StoreImageUploadDialog : public QDialog
{
    Q_OBJECT

public:
    struct ImageConfig {
        bool circle = true;
        int maxSize = 160; // both previews are this wide and high
        QString uploadDescription;
        QString tags;
        qint64 maxFileSize = 0; // bytes
    };
    using Uploaded = std::function<void(QString url, std::optional<qint64> fileId)>;

    static ImageConfig imageConfig(const QString &imageType);

    StoreImageUploadDialog(std::optional<QString> currentImageUrl, QString imageType, Uploaded onImageUploaded,
                           StoreImageUploadServices services, QWidget *parent = nullptr);

    QCoro::Task<> pickImage();
    QCoro::Task<> uploadImage();

    QString imageTitle() const;
    const ImageConfig &config() const { return m_config; }
    const std::optional<PickedStoreImage> &selectedImage() const { return m_selected; }
    bool isUploading() const { return m_uploading; }
    const std::optional<QString> &errorText() const { return m_error; }
    const std::optional<QString> &shownImageUrl() const { return m_currentUrl; }

protected:
    void done(int result) override;

private:
    void rebuild();
    void keepInsideWindow();
    QWidget *buildCurrentPreview();
    void failUpload(const std::exception_ptr &failure);

    QString m_imageType;
    Uploaded m_onImageUploaded;
    StoreImageUploadServices m_services;
    ImageConfig m_config;
    std::optional<PickedStoreImage> m_selected;
    bool m_uploading = false;
    bool m_closed = false;
    std::optional<QString> m_currentUrl;
    std::optional<QString> m_error;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_actionBar; // below the scrolling body, so that Cancel and Upload are always in view
    core::KitTimer *m_closeTimer = nullptr;
    core::CoroutineScope m_actions; // picking and uploading
};

} // namespace porlu::features::store
