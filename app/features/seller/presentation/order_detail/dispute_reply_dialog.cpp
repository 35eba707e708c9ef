/*
 * Builds the dialog in which a seller answers a dispute, and drives the picking and uploading of
 * its evidence images. A click on the pick button launches a coroutine that asks for files,
 * filters them, uploads them as one batch and appends the resulting addresses to
 * m_uploadedImageUrls. Thumbnails and the submitted result are both made from that list, so a
 * change to it or to m_isUploading is followed by renderImages, which rebuilds the image area from
 * scratch. Closing sets m_closed, which the coroutines read after waiting so that they raise no
 * message on a closed dialog.
 */
#include "features/seller/presentation/order_detail/dispute_reply_dialog.h"

#include "app_localizations.h"
#include "core/async/attempt.h"
#include "core/services/file_upload_service.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "localizations_scope.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::seller {

using namespace core;

namespace {

// Runs in the constructor's initializer list, before the dialog exists, so it can use only the
// context and static functions. Without a context the window width counts as 0, which
// contentWidthFor raises to 320, giving 368 in all.
int replyDialogWidth(QWidget *context)
{
    const QWidget *window = context ? context->window() : nullptr;
    return DisputeReplyDialog::contentWidthFor(window ? window->width() : 0) + 48;
}

QWidget *replyImageBroken(int size, const QWidget *context)
{
    const AppColorScheme &scheme = kitScheme(context);
    auto *box = new QWidget;
    box->setObjectName(u"disputeReplyImageBroken"_qs);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setFixedSize(size, size);
    box->setStyleSheet(u"#disputeReplyImageBroken { background: %1; border-radius: 8px; }"_qs.arg(
        cssColor(scheme.surfaceContainerHighest)));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new IconLabel(u"broken_image"_qs, 32, scheme.onSurfaceVariant, box), 0, Qt::AlignCenter);
    return box;
}

} // namespace

// The upload service is kept by reference and must outlive the dialog.
DisputeReplyDialog::DisputeReplyDialog(QWidget *context, QString orderId, QString disputeId, FileUploadService &uploads,
                                       IImageFilePicker *picker)
    : SellerDetailDialogFrame(context, u"disputeReplyDialog"_qs, l10n::catalogue().disputeReplyTitle(),
                              replyDialogWidth(context))
    , m_orderId(std::move(orderId))
    , m_disputeId(std::move(disputeId))
    , m_uploads(uploads)
    , m_picker(picker)
    , m_log(LoggerConfig::getLogger(u"DisputeReplyDialog"_qs))
{
    const l10n::AppLocalizations &l10n = l10n::catalogue();
    QLabel *number = makePlainLabel(l10n.orderNumberValue(m_orderId), UIText::bodySmall(context), this);
    number->setObjectName(u"disputeReplyOrderNumber"_qs);
    number->setWordWrap(true);
    body()->addWidget(number);
    body()->addSpacing(16);
    m_reply = new AppTextField(
        AppTextField::Options{
            .label = l10n.disputeReplyContentLabel(),
            .hint = l10n.disputeReplyContentHint(),
            .keyboardType = KeyboardType::multiline,
            .maxLines = 4,
            .maxLength = kMaxReplyLength,
        },
        this);
    m_reply->setObjectName(u"disputeReplyContentField"_qs);
    body()->addWidget(m_reply);
    body()->addSpacing(16);
    QLabel *heading = makePlainLabel(l10n.disputeEvidenceImagesTitle(kMaxImages),
                                     themeTextStyle(context, TextStyle::bodyMedium, 600), this);
    heading->setObjectName(u"disputeReplyImagesTitle"_qs);
    heading->setWordWrap(true);
    body()->addWidget(heading);
    body()->addSpacing(8);
    m_images = new QWidget(this);
    m_images->setObjectName(u"disputeReplyImages"_qs);
    auto *imagesColumn = new QVBoxLayout(m_images);
    imagesColumn->setContentsMargins(0, 0, 0, 0);
    body()->addWidget(m_images);

    m_cancel = makeTextButton(l10n.cancel(), context);
    addAction(m_cancel, u"disputeReplyCancelButton"_qs);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_submit = makeFilledButton(l10n.disputeReplySubmit(), context);
    setButtonTone(m_submit, ButtonTone::error);
    addAction(m_submit, u"disputeReplySubmitButton"_qs);
    connect(m_submit, &QPushButton::clicked, this, &DisputeReplyDialog::submit);
    // Has to come last: it fills m_images and switches m_submit on or off, so both must exist by
    // now.
    renderImages();
}

// m_actions is declared last and is therefore destroyed first, before the fields its coroutines
// work with.
DisputeReplyDialog::~DisputeReplyDialog() = default;

int DisputeReplyDialog::contentWidthFor(int windowWidth)
{
    // A window of 500 gives 450; one of 300 would give 270 and is raised to 320, and one of 600
    // would give 540 and is cut to 520.
    return qBound(320, int(windowWidth * 0.9), 520);
}

QString DisputeReplyDialog::fileNameOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : path.mid(slash + 1);
}

// accept() and reject() both end in this virtual method, so one override notices either way of
// closing.
void DisputeReplyDialog::done(int result)
{
    // An upload still running finishes on its own; what it brings back is no longer wanted.
    m_closed = true;
    SellerDetailDialogFrame::done(result);
}

void DisputeReplyDialog::submit()
{
    const QString reply = m_reply->text();
    // Only a reply without a single character is refused: blanks are the seller's own words.
    if (reply.isEmpty()) {
        AppToast::warning(this, l10n::catalogue().disputeReplyContentRequired());
        return;
    }
    DisputeReplyResult result{.reply = reply};
    for (const QString &url : std::as_const(m_uploadedImageUrls))
        result.imageUrls.insert(url);
    // The result must be in place before accept(), which closes the dialog and tells listeners,
    // who may read submitted() at once.
    m_submitted = std::move(result);
    accept();
}

void DisputeReplyDialog::pickImages()
{
    m_actions.launch(pickAndUploadImages(), u"DisputeReplyDialog.pick"_qs);
}

QCoro::Task<> DisputeReplyDialog::pickAndUploadImages()
{
    const l10n::AppLocalizations &l10n = l10n::catalogue();
    if (m_uploadedImageUrls.size() >= kMaxImages) {
        AppToast::warning(this, l10n.evidenceImageMaxLimit(kMaxImages));
        co_return;
    }
    // The pick button stays on screen while the picker is open, so a second click can get here;
    // m_isPicking turns it away.
    if (m_isPicking || m_isUploading)
        co_return;
    m_isPicking = true;
    const std::optional<QStringList> picked =
        co_await m_actions.guard(DirectImagePicker::pickImages(QPointer<QWidget>(this), true, m_picker));
    m_isPicking = false;
    if (!picked || picked->isEmpty() || m_closed)
        co_return;
    // What does not fit is left out without a word.
    const QStringList taken = picked->mid(0, kMaxImages - m_uploadedImageUrls.size());
    // The picked list was cut to the free places before the checks below, so a skipped file is not
    // replaced by a later one. With 3 images uploaded and A, B and C picked, only A and B are
    // looked at; if A is too large, B alone is uploaded.
    QStringList accepted;
    for (const QString &path : taken) {
        // The size comes from the file system's record, before any byte is read.
        const QFileInfo info(path);
        if (path.isEmpty() || !info.exists() || !info.isFile())
            continue;
        // A file of exactly 10 × 1024 × 1024 = 10485760 bytes still passes. The size named in the
        // message is written out separately and has to follow kMaxImageBytes by hand.
        if (info.size() <= kMaxImageBytes)
            accepted.append(path);
        else
            AppToast::warning(this, l10n.imageTooLargeSkipped(fileNameOf(path), u"10MB"_qs));
    }
    if (!accepted.isEmpty())
        co_await uploadImages(std::move(accepted));
}

QCoro::Task<> DisputeReplyDialog::uploadImages(QStringList files)
{
    // Set before the first wait, so the pick button is gone and submitting is disabled for as long
    // as the batch runs.
    m_isUploading = true;
    renderImages();
    QList<UploadSource> sources;
    for (const QString &file : std::as_const(files))
        sources.append(UploadSource::fromPath(file));
    auto batch = co_await m_actions.guard(
        attempt(m_uploads.uploadFiles(std::optional<QString>(m_disputeId), u"dispute_reply"_qs, std::move(sources))));
    const l10n::AppLocalizations &l10n = l10n::catalogue();
    // There are three outcomes: the call failed, it worked but no file got through, or at least
    // one did. A partly successful batch therefore counts as a success, with the number in its
    // message. The log entry and the new addresses do not depend on m_closed; only the messages
    // do.
    if (!batch) {
        m_log.severe(u"上傳圖片失敗"_qs, batch.describeForLog());
        if (!m_closed)
            ErrorDisplayHelper::showError(this, batch.failure(), l10n.imageUploadFailed());
    } else if (batch->successCount < 1) {
        if (!m_closed)
            AppToast::error(this, l10n.imageUploadFailed());
    } else {
        m_uploadedImageUrls.append(batch->urls);
        if (!m_closed)
            AppToast::success(this, l10n.imagesUploaded(batch->successCount));
    }
    // Every outcome passes through here, or the spinner would stay and submitting would remain
    // disabled. The signal comes last so that listeners find the flag cleared and the images
    // redrawn.
    m_isUploading = false;
    renderImages();
    Q_EMIT uploadFinished();
}

void DisputeReplyDialog::removeImage(int index)
{
    if (index < 0 || index >= m_uploadedImageUrls.size())
        return;
    // The file stays on the server; the reply just no longer names it.
    m_uploadedImageUrls.removeAt(index);
    // Redrawing also renumbers the thumbnails, whose remove buttons hold the index they were built
    // with.
    renderImages();
}

void DisputeReplyDialog::renderImages()
{
    auto *column = static_cast<QVBoxLayout *>(m_images->layout());
    // takeAt() hands the layout item to the caller, hence the delete; the widget is not owned by
    // the item and is disposed of separately. Since deleteLater() waits for the event loop, hiding
    // takes the old widget off the screen right away.
    while (QLayoutItem *item = column->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // A remove button may be the sender of the change that redraws.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // The old button is already on its way to deletion, so pickButton() must not return it any
    // longer.
    m_pick = nullptr;
    const l10n::AppLocalizations &l10n = l10n::catalogue();
    column->setSpacing(12);
    if (!m_uploadedImageUrls.isEmpty()) {
        auto *strip = new QScrollArea(m_images);
        strip->setObjectName(u"disputeReplyImageStrip"_qs);
        strip->setFrameShape(QFrame::NoFrame);
        strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip->setWidgetResizable(true);
        // Five thumbnails need 5 × 100 + 4 × 8 = 532, more than the widest content of 520, so a
        // full strip scrolls sideways. Its height stays that of one thumbnail.
        strip->setFixedHeight(kThumbnailSize);
        strip->setStyleSheet(u"QScrollArea { background: transparent; }"_qs);
        strip->viewport()->setAutoFillBackground(false);
        auto *row = new QWidget;
        row->setAutoFillBackground(false);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(8);
        for (int i = 0; i < m_uploadedImageUrls.size(); ++i)
            rowLayout->addWidget(thumbnail(m_uploadedImageUrls[i], i));
        rowLayout->addStretch(1);
        strip->setWidget(row);
        column->addWidget(strip);
    }
    // Spinner and pick button exclude each other, and with five images and no upload running
    // neither is shown.
    if (m_isUploading) {
        auto *spinner = new ProgressSpinner(28, 3, m_images);
        spinner->setObjectName(u"disputeReplyUploading"_qs);
        column->addWidget(spinner, 0, Qt::AlignHCenter);
    } else if (m_uploadedImageUrls.size() < kMaxImages) {
        m_pick = makeOutlinedButton(l10n.selectImagesCount(m_uploadedImageUrls.size(), kMaxImages), m_images,
                                    u"add_photo_alternate"_qs);
        m_pick->setObjectName(u"disputeReplyPickButton"_qs);
        m_pick->setAccessibleName(m_pick->text());
        // Push buttons in a dialog are auto-default, so without this the Enter key could open the
        // picker.
        m_pick->setAutoDefault(false);
        connect(m_pick, &QPushButton::clicked, this, &DisputeReplyDialog::pickImages);
        column->addWidget(m_pick);
    }
    m_submit->setEnabled(!m_isUploading);
}

QWidget *DisputeReplyDialog::thumbnail(const QString &url, int index)
{
    const AppColorScheme &scheme = kitScheme(this);
    auto *holder = new QWidget;
    holder->setObjectName(u"disputeReplyThumbnail_%1"_qs.arg(index));
    holder->setProperty("imageUrl", url);
    holder->setFixedSize(kThumbnailSize, kThumbnailSize);
    CachedNetworkImage::Options options;
    options.url = url;
    options.width = kThumbnailSize;
    options.height = kThumbnailSize;
    options.fit = ImageFit::cover;
    options.objectStorageHeaders = false;
    options.borderRadius = 8;
    // Nothing stands in for a picture still on its way.
    auto *image = new CachedNetworkImage(options, new QWidget, replyImageBroken(kThumbnailSize, this), holder);
    image->setGeometry(0, 0, kThumbnailSize, kThumbnailSize);
    auto *remove = new QToolButton(holder);
    remove->setObjectName(u"disputeReplyRemoveImage_%1"_qs.arg(index));
    remove->setToolTip(core::plainToolTip(l10n::catalogue().close()));
    remove->setAccessibleName(l10n::catalogue().close());
    remove->setIcon(kitIcon(u"close"_qs, scheme.onError, 14));
    remove->setFixedSize(24, 24);
    remove->setCursor(Qt::PointingHandCursor);
    remove->setStyleSheet(
        u"QToolButton { background: %1; border: none; border-radius: 12px; }"_qs.arg(cssColor(scheme.error)));
    // The button is 24 wide and starts at 100 - 28 = 72, so it ends at 96 and keeps 4 from the
    // right edge, as it does from the top.
    remove->move(kThumbnailSize - 28, 4);
    connect(remove, &QToolButton::clicked, this, [this, index] { removeImage(index); });
    return holder;
}

} // namespace porlu::features::seller

#include "moc_dispute_reply_dialog.cpp"
