#pragma once

#include "core/async/coroutine_scope.h"
#include "core/services/file_upload_service.h"

#include <QCoroTask>

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QPushButton;
class QVBoxLayout;

namespace porlu::core {
class IImageFilePicker;
class Logger;
} // namespace porlu::core

namespace porlu::features::orders {

// How one after-sales form uploads and shows its evidence images.
struct EvidenceImageLook {
    QString category; // the upload's business type
    core::BatchUploadOptions options;
    bool failureToastWithReason = false; // a batch without success names the first file's error
    bool severeErrorLog = false;         // an upload that raises is logged as severe, else as a warning
    bool logBatchStart = false;
    int thumbnailSize = 120;
    int cornerRadius = 12;
    bool circularRemoveButton = true;
    bool uploadingCardInPlaceOfButton = false; // else a spinner line above the (disabled) add button
    bool countedAddButton = false;             // "Select images (n/5)" rather than "Add image"
    bool uploadedCountLine = true;

    static EvidenceImageLook returnRequest();
    static EvidenceImageLook disputeRequest();
};

// Up to five evidence images of an order: picked files of at most 10 MiB are uploaded at once as one batch,
// their addresses shown as removable thumbnails. Removal is on this device only; nothing is deleted on the
// server.
class EvidenceImageSection : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxImages = 5;
    static constexpr qint64 kMaxFileBytes = 10 * 1024 * 1024;

    EvidenceImageSection(EvidenceImageLook look, core::FileUploadService &uploads, core::IImageFilePicker *picker,
                         QString orderId, core::Logger &log, QWidget *parent = nullptr);

    const QStringList &uploadedImageUrls() const { return m_urls; }
    bool isUploading() const { return m_uploading; }
    // Null while the button is not shown.
    QPushButton *addButton() const { return m_addButton; }

    QCoro::Task<> showImagePicker();
    QCoro::Task<> uploadImagesImmediately(QStringList files);
    void removeImage(int index);

Q_SIGNALS:
    // A batch ended, with success, failure or error.
    void uploadFinished();

private:
    void render();
    QWidget *buildImagePreview(const QString &url, int index);

    EvidenceImageLook m_look;
    core::FileUploadService &m_uploads;
    core::IImageFilePicker *m_picker;
    QString m_orderId;
    core::Logger &m_log;
    QStringList m_urls;
    bool m_uploading = false;
    bool m_picking = false;
    QVBoxLayout *m_column;
    QWidget *m_content = nullptr;
    QPushButton *m_addButton = nullptr;
    // The picker's wait ends with the section.
    core::CoroutineScope m_actions;
};

// The submit button of the after-sales forms: its text, or a spinner of 20 while the form sends.
class AfterSalesSubmitButton : public QWidget
{
    Q_OBJECT

public:
    AfterSalesSubmitButton(const QString &text, bool bold, QWidget *parent = nullptr);
    QPushButton *button() const { return m_button; }
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

Q_SIGNALS:
    void clicked();

private:
    QPushButton *m_button;
    QWidget *m_spinner;
    QString m_text;
    bool m_busy = false;
};

// The frame of the after-sales forms: the app bar with its back button and a scrolling column, centred and
// at most 720 wide; the forms add their cards to the returned column.
QVBoxLayout *afterSalesFrame(QWidget *page, const QString &title, std::function<void()> onBack);
// A card with an info icon and the order's number.
QWidget *orderNumberCard(const QString &orderId, QWidget *context);
QWidget *afterSalesSectionTitle(const QString &text, QWidget *context);

} // namespace porlu::features::orders
