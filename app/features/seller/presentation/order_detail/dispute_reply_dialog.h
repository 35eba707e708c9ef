#pragma once

#include "features/seller/presentation/order_detail/seller_order_detail_dialogs.h"

#include "core/async/coroutine_scope.h"

#include "porlu/api/wire_values.h"

#include <QCoroTask>

#include <QString>
#include <QStringList>

#include <optional>

class QPushButton;
class QWidget;

namespace porlu::core {
class AppTextField;
class FileUploadService;
class IImageFilePicker;
class Logger;
} // namespace porlu::core

namespace porlu::features::seller {

// What the seller submitted: the reply as typed and the evidence images' addresses, each once, in upload order.
struct DisputeReplyResult {
    QString reply;
    api::TextSet imageUrls;

    friend bool operator==(const DisputeReplyResult &, const DisputeReplyResult &) = default;
};

// The seller's answer to a buyer's dispute: a reply and up to five evidence images, uploaded as soon as
// they are picked (public, for the buyer and the platform to see). Submitting hands the reply and the
// addresses to the caller, which sends them; nothing else goes to the server from here.
class DisputeReplyDialog : public SellerDetailDialogFrame
{
    Q_OBJECT

public:
    static constexpr int kMaxImages = 5;
    static constexpr qint64 kMaxImageBytes = 10 * 1024 * 1024;
    static constexpr int kMaxReplyLength = 1000;
    static constexpr int kThumbnailSize = 100;

    // `disputeId` is what the images are uploaded under: the dispute's id, or the order's without one.
    DisputeReplyDialog(QWidget *context, QString orderId, QString disputeId, core::FileUploadService &uploads,
                       core::IImageFilePicker *picker);
    ~DisputeReplyDialog() override;

    // The width of the content for a window of that width: nine tenths of it, from 320 to 520.
    static int contentWidthFor(int windowWidth);
    // The part of a path after its last "/", or the whole path without one.
    static QString fileNameOf(const QString &path);

    const std::optional<DisputeReplyResult> &submitted() const { return m_submitted; }
    const QStringList &uploadedImageUrls() const { return m_uploadedImageUrls; }
    bool isUploading() const { return m_isUploading; }

    core::AppTextField *replyField() const { return m_reply; }
    // Null while it is not shown (uploading, or five images).
    QPushButton *pickButton() const { return m_pick; }
    QPushButton *submitButton() const { return m_submit; }
    QPushButton *cancelButton() const { return m_cancel; }

    void submit();
    void pickImages();
    QCoro::Task<> pickAndUploadImages();
    QCoro::Task<> uploadImages(QStringList files);
    void removeImage(int index);

Q_SIGNALS:
    // An upload ended, however it ended.
    void uploadFinished();

protected:
    void done(int result) override;

private:
    void renderImages();
    QWidget *thumbnail(const QString &url, int index);

    QString m_orderId;
    QString m_disputeId;
    core::FileUploadService &m_uploads;
    core::IImageFilePicker *m_picker;
    core::Logger &m_log;
    QStringList m_uploadedImageUrls;
    bool m_isUploading = false;
    bool m_isPicking = false;
    bool m_closed = false;
    std::optional<DisputeReplyResult> m_submitted;

    core::AppTextField *m_reply = nullptr;
    QWidget *m_images = nullptr;
    QPushButton *m_pick = nullptr;
    QPushButton *m_submit = nullptr;
    QPushButton *m_cancel = nullptr;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::seller
