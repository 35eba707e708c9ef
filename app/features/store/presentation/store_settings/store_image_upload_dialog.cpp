/*
 * Replaces a store's logo or cover through a modal dialog: a picked file is read and decoded on a
 * worker thread, previewed, checked, uploaded and reported through a callback. What the dialog
 * shows follows from m_currentUrl, m_selected, m_error and m_uploading; rebuild() discards the
 * widgets and makes new ones from these members, so a change to one of them shows only after the
 * next rebuild(). pickImage() and uploadImage() are coroutines that the buttons launch in
 * m_actions. done() sets m_closed, which uploadImage() tests before it starts and again after its
 * await, and a successful upload starts the timer that closes the dialog.
 */
#include "features/store/presentation/store_settings/store_image_upload_dialog.h"

#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/services/file_upload_service.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"
#include "porlu/api/worker_pool.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRunnable>
#include <QScrollArea>
#include <QThreadPool>
#include <QVBoxLayout>

#include <stdexcept>

namespace porlu::features::store {

using namespace core;

namespace {

// Runs in a pool thread, so it uses only file and QImage classes, no widgets or pixmaps. Failure
// is told by the returned value: a missing or unopenable file leaves length at -1, with no bytes
// and a null preview.
PickedStoreImage readStoreImageOnWorker(const QString &path, qint64 byteLimit, int previewSide)
{
    PickedStoreImage picked;
    picked.path = path;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return picked;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return picked;
    picked.length = file.size();
    // The limit is inclusive: with 2097152, a file of exactly that length is read and one a byte
    // longer is not. The length is kept either way, because uploadImage() needs it to refuse the
    // file with the size message.
    if (picked.length <= byteLimit)
        picked.bytes = file.readAll();
    // A preview only as large as the box: a large photo is decoded at the size it is shown.
    QImageReader reader;
    QBuffer buffer(&picked.bytes);
    // A file over the limit has no bytes in memory but still gets a preview, decoded straight from
    // its path.
    if (!picked.bytes.isEmpty())
        reader.setDevice(&buffer);
    else
        reader.setFileName(path);
    const QSize full = reader.size();
    // Has to be set before read(). The picture is decoded to cover twice the box on each side:
    // 4000x3000 with a previewSide of 160 has to cover 320x320 and becomes 426x320. A format that
    // does not tell its size beforehand is decoded at full size.
    if (full.isValid() && previewSide > 0)
        reader.setScaledSize(full.scaled(previewSide * 2, previewSide * 2, Qt::KeepAspectRatioByExpanding));
    // A file that cannot be decoded gives a null image, not an error; the preview then paints its
    // empty box with the icon.
    picked.preview = reader.read();
    return picked;
}

// The path from a preview box to its shape.
QPainterPath storePreviewShape(const QRectF &box, bool circle)
{
    QPainterPath path;
    if (circle)
        path.addEllipse(box);
    else
        path.addRoundedRect(box, 8, 8);
    return path;
}

// The picked image in the kind's shape, scaled to cover the box, with a border; or the empty box with the
// kind's icon.
class StorePicturePreview final : public QWidget
{
public:
    StorePicturePreview(QImage image, bool circle, int side, QColor border, QString emptyIcon, QWidget *parent)
        : QWidget(parent)
        , m_image(std::move(image))
        , m_circle(circle)
        , m_border(border)
        , m_emptyIcon(std::move(emptyIcon))
    {
        // A picked cover shows whole, in its own proportions within the square; a logo fills its circle.
        QSize box(side, side);
        // Only a cover changes the widget's size. With a side of 300, a 2:1 picture gives 300x150;
        // a 30:1 picture would give 300x10, is raised to 300x24, and paintEvent() then crops its
        // ends. A logo keeps the full square, which its ellipse needs to be a circle.
        if (!m_circle && !m_image.isNull() && !m_image.size().isEmpty())
            box =
                m_image.size().scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(kMinimumCoverSide, kMinimumCoverSide));
        setFixedSize(box);
    }

    static constexpr int kMinimumCoverSide = 24;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const AppColorScheme &scheme = kitScheme(this);
        // The 2-wide border pen is centred on the path, so one pixel of it lies outside; the inset
        // keeps that pixel within the widget.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        const QPainterPath shape = storePreviewShape(box, m_circle);
        // The null image also serves where no picture is set or one fails to load. The border
        // colour is not used on this path, so those callers pass an invalid one.
        if (m_image.isNull()) {
            painter.fillPath(shape, scheme.surfaceContainerHighest);
            painter.setPen(QPen(scheme.outlineVariant, 1));
            painter.drawPath(shape);
            const int iconSide = qRound(width() * 0.3);
            const QPixmap icon = kitIconPixmap(m_emptyIcon, scheme.onSurfaceVariant, iconSide, devicePixelRatioF());
            painter.drawPixmap(QRect((width() - iconSide) / 2, (height() - iconSide) / 2, iconSide, iconSide), icon);
            return;
        }
        // The clip must end before the border is drawn, otherwise the outer half of the pen would
        // be cut off along the shape.
        painter.save();
        painter.setClipPath(shape);
        // Scales the picture until it covers the box and centres it, leaving the clip to cut the
        // overflow: in a 158x158 box a 320x160 picture becomes 316x158 and loses 79 on the left
        // and on the right.
        const QSizeF covered = QSizeF(m_image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(box.center().x() - covered.width() / 2, box.center().y() - covered.height() / 2,
                            covered.width(), covered.height());
        painter.drawImage(target, m_image);
        painter.restore();
        painter.setPen(QPen(m_border, 2));
        painter.drawPath(storePreviewShape(box, m_circle));
    }

private:
    QImage m_image;
    bool m_circle;
    QColor m_border;
    QString m_emptyIcon;
};

// Behind a network picture: the primary-coloured shape that shows as its 2-wide border.
class StoreCurrentPictureFrame final : public QWidget
{
public:
    StoreCurrentPictureFrame(bool circle, int side, QWidget *parent)
        : QWidget(parent)
        , m_circle(circle)
    {
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(storePreviewShape(QRectF(rect()), m_circle), kitScheme(this).primary);
    }

private:
    bool m_circle;
};

QLabel *storeDialogHeading(const QString &text, QWidget *parent)
{
    QLabel *label = makePlainLabel(text, themeTextStyle(parent, TextStyle::titleMedium, 600), parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The path is taken by value because the coroutine is suspended while the worker reads, and a
// reference to the caller's string could dangle by then.
QCoro::Task<PickedStoreImage> readPickedStoreImage(QString path, qint64 byteLimit, int previewSide)
{
    Completer<PickedStoreImage> read;
    // Completed on the UI thread, where the awaiting side lives; the worker holds no share of it.
    auto *handOver = new Completer<PickedStoreImage>(read);
    porlu::api::workerPool().start([handOver, path, byteLimit, previewSide] {
        PickedStoreImage picked = readStoreImageOnWorker(path, byteLimit, previewSide);
        // The call is queued to qApp, so completing and deleting handOver both happen on the UI
        // thread. It touches no dialog member, which lets it run even when the dialog that asked
        // has gone.
        QMetaObject::invokeMethod(
            qApp,
            [handOver, picked = std::move(picked)]() mutable {
                handOver->complete(std::move(picked));
                delete handOver;
            },
            Qt::QueuedConnection);
    });
    PickedStoreImage picked = co_await read.value();
    co_return picked;
}

// Every type other than "logo" gets the cover settings. The limits are 2 MiB for a logo and 5 MiB
// for a cover. The values are matched to the fields by position, so reordering ImageConfig means
// reordering them here.
StoreImageUploadDialog::ImageConfig StoreImageUploadDialog::imageConfig(const QString &imageType)
{
    if (imageType == u"logo")
        return ImageConfig{true, 160, QStringLiteral("Store avatar"), QStringLiteral("store,logo,avatar"), 2097152};
    return ImageConfig{false, 300, QStringLiteral("Store cover image"), QStringLiteral("store,cover,banner"), 5242880};
}

// m_config is computed from m_imageType, not from the parameter, which has been moved from by
// then. This relies on m_imageType being declared before m_config in the class, since members are
// initialised in that order.
StoreImageUploadDialog::StoreImageUploadDialog(std::optional<QString> currentImageUrl, QString imageType,
                                               Uploaded onImageUploaded, StoreImageUploadServices services,
                                               QWidget *parent)
    : QDialog(parent)
    , m_imageType(std::move(imageType))
    , m_onImageUploaded(std::move(onImageUploaded))
    , m_services(services)
    , m_config(imageConfig(m_imageType))
    , m_currentUrl(std::move(currentImageUrl))
{
    setObjectName(u"storeImageUploadDialog"_qs);
    setModal(true);
    setWindowTitle(l10n::catalogue().storeImageEditTitle(imageTitle()));
    // An empty address counts as no picture, so that buildCurrentPreview() has to test only the
    // optional.
    if (m_currentUrl && m_currentUrl->isEmpty())
        m_currentUrl.reset();
    // Created before anything can close the dialog, because done() stops the timer without a null
    // check.
    m_closeTimer = (m_services.clock ? m_services.clock : &KitClock::system())->createTimer(this);
    connect(m_closeTimer, &KitTimer::timeout, this, [this] {
        m_closeTimer->stop();
        accept();
    });
    // The margins of 24 leave 402 of this width to the body, enough for the 300-wide cover box
    // without horizontal scrolling.
    setFixedWidth(450);
    setMaximumHeight(700);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"storeImageUploadScroll"_qs);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The body and its column live as long as the dialog; rebuild() swaps only m_content inside
    // them.
    auto *body = new QWidget;
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(24, 24, 24, 8);
    m_scroll->setWidget(body);
    outer->addWidget(m_scroll);
    rebuild();
}

QString StoreImageUploadDialog::imageTitle() const
{
    const auto &l = l10n::catalogue();
    return m_imageType == u"logo" ? l.storeAvatar() : l.storeCover();
}

// QDialog's accept() and reject() both end here, which makes it the one place to mark the dialog
// closed. The flag is set before the base call, so slots run by the finished signal already find
// it set. It is never reset, so a dialog that was closed cannot upload again when reopened.
void StoreImageUploadDialog::done(int result)
{
    // Closed by cancel, by a tap outside or after the success: an upload still running reports nothing.
    m_closed = true;
    m_closeTimer->stop();
    QDialog::done(result);
}

// The returned widget has no parent; the layout that rebuild() puts it in gives it one.
QWidget *StoreImageUploadDialog::buildCurrentPreview()
{
    const QString emptyIcon = m_imageType == u"logo" ? u"store"_qs : u"image"_qs;
    if (!m_currentUrl) {
        auto *empty = new StorePicturePreview({}, m_config.circle, m_config.maxSize, {}, emptyIcon, nullptr);
        empty->setObjectName(u"storeImageCurrentPreview"_qs);
        return empty;
    }
    auto *frame = new StoreCurrentPictureFrame(m_config.circle, m_config.maxSize, nullptr);
    frame->setObjectName(u"storeImageCurrentPreview"_qs);
    CachedNetworkImage::Options options;
    options.url = m_currentUrl;
    options.width = m_config.maxSize - 4;
    options.height = m_config.maxSize - 4;
    options.fit = ImageFit::cover;
    options.decodeWidth = m_config.maxSize * 2;
    options.objectStorageHeaders = false;
    options.circular = m_config.circle;
    // The frame's corners have a radius of 8 and the picture lies 2 inside them, so a radius of 6
    // keeps the border evenly wide round the corners.
    options.borderRadius = m_config.circle ? 0 : 6;
    auto *spinnerBox = new QWidget;
    spinnerBox->setAutoFillBackground(true);
    QPalette palette = spinnerBox->palette();
    palette.setColor(QPalette::Window, kitScheme(this).surfaceContainer);
    spinnerBox->setPalette(palette);
    auto *spinnerRow = new QVBoxLayout(spinnerBox);
    spinnerRow->addWidget(new ProgressSpinner(24, 2), 0, Qt::AlignCenter);
    auto *failed = new StorePicturePreview({}, m_config.circle, m_config.maxSize - 4, {}, emptyIcon, nullptr);
    auto *picture = new CachedNetworkImage(std::move(options), spinnerBox, failed, frame);
    picture->setObjectName(u"storeImageCurrentPicture"_qs);
    // The offset of 2 and the size reduced by 4 belong together: a logo's 160 frame holds a 156
    // picture with a 2-wide ring on each side. Changing one without the other makes the border
    // uneven.
    picture->setGeometry(2, 2, m_config.maxSize - 4, m_config.maxSize - 4);
    return frame;
}

void StoreImageUploadDialog::rebuild()
{
    // A rebuild can run inside the clicked signal of a button it replaces, so the old widgets are
    // hidden and detached at once but deleted later, from the event loop. Detaching also takes
    // them out of the layouts, so the fit below measures only the new ones. On the constructor's
    // call both pointers are null and nothing happens.
    for (QPointer<QWidget> *old : {&m_content, &m_actionBar}) {
        if (*old) {
            (*old)->hide();
            (*old)->setParent(nullptr);
            (*old)->deleteLater();
        }
    }
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    const QString title = imageTitle();
    m_content = new QWidget;
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    QLabel *heading = makePlainLabel(l.storeImageEditTitle(title), UIText::headingSmall(this), m_content);
    heading->setObjectName(u"storeImageUploadTitle"_qs);
    column->addWidget(heading);
    TextStyleSpec muted = UIText::bodySmall(this);
    muted.colour = scheme.onSurfaceVariant;
    QLabel *guidance = makePlainLabel(
        m_imageType == u"logo" ? l.storeAvatarUploadGuidance() : l.storeCoverUploadGuidance(), muted, m_content);
    guidance->setObjectName(u"storeImageUploadGuidance"_qs);
    guidance->setAlignment(Qt::AlignCenter);
    guidance->setWordWrap(true);
    column->addWidget(guidance);

    column->addWidget(storeDialogHeading(l.storeImageCurrentTitle(title), m_content));
    column->addWidget(buildCurrentPreview(), 0, Qt::AlignHCenter);

    column->addWidget(storeDialogHeading(l.storeImageSelectNewTitle(title), m_content));
    QPushButton *pick = makeFilledButton(l.selectImage(), m_content, u"add_photo_alternate"_qs);
    pick->setObjectName(u"storeImageSelectButton"_qs);
    pick->setMinimumHeight(44);
    connect(pick, &QPushButton::clicked, this,
            [this] { m_actions.launch(pickImage(), u"StoreImageUploadDialog.pick"_qs); });
    column->addWidget(pick);

    if (m_selected) {
        column->addWidget(storeDialogHeading(l.storeImageSelectedImage(), m_content));
        const QColor border = scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary;
        auto *selected = new StorePicturePreview(m_selected->preview, m_config.circle, m_config.maxSize, border,
                                                 m_imageType == u"logo" ? u"store"_qs : u"image"_qs, m_content);
        selected->setObjectName(u"storeImageSelectedPreview"_qs);
        column->addWidget(selected, 0, Qt::AlignHCenter);
        QPushButton *upload = m_uploading
                                  ? makeFilledButton(l.uploading(), m_content)
                                  : makeFilledButton(l.storeImageUploadAction(title), m_content, u"cloud_upload"_qs);
        upload->setObjectName(u"storeImageUploadButton"_qs);
        upload->setMinimumHeight(44);
        upload->setEnabled(!m_uploading);
        connect(upload, &QPushButton::clicked, this,
                [this] { m_actions.launch(uploadImage(), u"StoreImageUploadDialog.upload"_qs); });
        column->addWidget(upload);
    }

    if (m_error) {
        auto *box = new QFrame(m_content);
        box->setObjectName(u"storeImageUploadError"_qs);
        // The selector names this frame only, so the icon and the text inside do not draw a
        // background and border of their own.
        box->setStyleSheet(
            u"#storeImageUploadError { background: %1; border: 1px solid %2; border-radius: 8px; }"_qs.arg(
                cssColor(scheme.errorContainer), cssColor(scheme.error)));
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(12, 12, 12, 12);
        row->addWidget(new IconLabel(u"error_outline"_qs, 20, scheme.error, box), 0, Qt::AlignTop);
        TextStyleSpec errorStyle = UIText::bodyMedium(this);
        errorStyle.colour = scheme.onErrorContainer;
        QLabel *text = makePlainLabel(*m_error, errorStyle, box);
        text->setObjectName(u"storeImageUploadErrorText"_qs);
        text->setWordWrap(true);
        text->setStyleSheet(u"border: none; background: transparent;"_qs);
        row->addWidget(text, 1);
        column->addWidget(box);
    }

    m_actionBar = new QWidget(this);
    m_actionBar->setObjectName(u"storeImageUploadActions"_qs);
    auto *actions = new QHBoxLayout(m_actionBar);
    actions->setContentsMargins(24, 8, 24, 16);
    actions->addStretch(1);
    QPushButton *cancel = makeTextButton(l.adminCancel(), m_actionBar);
    cancel->setObjectName(u"storeImageCancelButton"_qs);
    cancel->setAccessibleName(cancel->text());
    // Stays enabled during an upload: reject() reaches done(), and the m_closed it sets keeps the
    // late result from being reported.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    actions->addWidget(cancel);
    // A second button for uploadImage(), beside the one in the scrolling body. Both are disabled
    // while m_uploading is set, and both come back after a failure because m_selected is kept, so
    // the same picture can be tried again.
    if (m_selected) {
        QPushButton *confirm = makeFilledButton(m_uploading ? l.avatarUploading() : l.upload(), m_actionBar);
        confirm->setObjectName(u"storeImageConfirmButton"_qs);
        confirm->setAccessibleName(confirm->text());
        confirm->setEnabled(!m_uploading);
        connect(confirm, &QPushButton::clicked, this,
                [this] { m_actions.launch(uploadImage(), u"StoreImageUploadDialog.upload"_qs); });
        actions->addWidget(confirm);
    }
    m_column->addWidget(m_content);
    // The cast holds because the constructor installs a QVBoxLayout as the dialog's layout. The
    // scroll area was added there first, so the bar comes below it.
    static_cast<QVBoxLayout *>(layout())->addWidget(m_actionBar);
    // As tall as what it shows at its width, within the window it opens over and its own bound; only the rest
    // scrolls. Measured at the dialog's width: the wrapped guidance and the picked picture's preview made the
    // body's own size hint too short once a picture was picked, and the actions went behind the scroll bar.
    fitDialogToContent(this, m_scroll);
    // Has to follow the fit, since it centres the dialog by its new size.
    keepInsideWindow();
}

void StoreImageUploadDialog::keepInsideWindow()
{
    // Grown while shown (a picked picture), it grew downwards from where it opened: moved back over the window
    // it opens over, centred on it, so its buttons never go below that window.
    const QWidget *over = parentWidget() ? parentWidget()->window() : nullptr;
    // During the constructor's rebuild() the dialog is not visible yet, so its position is left to
    // the later showing.
    if (!isVisible() || !over)
        return;
    const QRect window(over->mapToGlobal(QPoint(0, 0)), over->size());
    const QRect frame = frameGeometry();
    if (window.contains(frame))
        return;
    QPoint topLeft(window.center().x() - frame.width() / 2, window.center().y() - frame.height() / 2);
    // A frame taller than the window starts at the window's top instead of being centred. With a
    // window 600 high at y 100 the centre is 399, so a frame 700 high would start at 49 and is put
    // at 100.
    topLeft.setY(qMax(topLeft.y(), window.top()));
    move(pos() + (topLeft - frame.topLeft()));
}

QCoro::Task<> StoreImageUploadDialog::pickImage()
{
    auto picked = co_await m_actions.guard(
        attempt(DirectImagePicker::pickSingleImage(QPointer<QWidget>(this), m_services.picker)));
    if (!picked) {
        m_error = ErrorDisplayHelper::getErrorMessage(picked.failure(), l10n::catalogue().storeImageSelectFailed());
        rebuild();
        co_return;
    }
    // No file was chosen: the earlier selection and a shown error stay as they are.
    if (!*picked)
        co_return;
    // The file is read and its preview decoded in a worker: a large photo never stalls the window.
    PickedStoreImage image =
        co_await m_actions.guard(readPickedStoreImage(**picked, m_config.maxFileSize, m_config.maxSize));
    // An unreadable or too long file is selected as well; uploadImage() judges it and gives the
    // message. The old error is dropped because it concerned the earlier choice.
    m_selected = std::move(image);
    m_error.reset();
    rebuild();
}

// Clears m_uploading before the rebuild, so that the new buttons are enabled again. The message
// appears in the dialog's error box and also through showError().
void StoreImageUploadDialog::failUpload(const std::exception_ptr &failure)
{
    m_uploading = false;
    m_error = ErrorDisplayHelper::getErrorMessage(failure, l10n::catalogue().storeImageUploadFailed());
    rebuild();
    if (!m_closed)
        ErrorDisplayHelper::showError(this, failure, l10n::catalogue().storeImageUploadFailed());
}

QCoro::Task<> StoreImageUploadDialog::uploadImage()
{
    // The disabled buttons are not enough of a guard, since the method is public and can be called
    // directly.
    if (!m_selected || m_uploading || m_closed)
        co_return;
    // Compares the length, not the bytes, which are empty for a file over the limit. The message
    // gives the limit in MiB with one decimal: 5242880 / 1048576 shows as 5.0.
    if (m_selected->length > m_config.maxFileSize) {
        m_error =
            l10n::catalogue().storeImageFileTooLarge(QString::number(double(m_config.maxFileSize) / 1048576.0, 'f', 1));
        rebuild();
        co_return;
    }
    const QString fileName = QFileInfo(m_selected->path).fileName();
    // What was checked is what goes out: the bytes read at the pick, never a file changed since.
    if (m_selected->length <= 0 || m_selected->bytes.isEmpty()
        || !FileUploadService::isValidImageFile(fileName, m_selected->bytes)) {
        // Reached by an unreadable file (length -1), an empty one (length 0) and bytes that
        // isValidImageFile() turns down.
        failUpload(
            std::make_exception_ptr(std::runtime_error(l10n::catalogue().storeImageUploadFailed().toStdString())));
        co_return;
    }
    if (!m_services.uploads) {
        failUpload(
            std::make_exception_ptr(std::runtime_error(l10n::catalogue().storeImageUploadFailed().toStdString())));
        co_return;
    }
    // Set before the rebuild, which reads it to disable the buttons, and before the await, so that
    // a second call returns at the top.
    m_uploading = true;
    m_error.reset();
    rebuild();
    QList<UploadSource> files{UploadSource::fromBytes(fileName, m_selected->bytes)};
    auto result = co_await m_actions.guard(
        attempt(m_services.uploads->uploadStoreImages(m_config.uploadDescription, std::move(files), m_config.tags)));
    // The dialog was closed while the request ran. The callback and the toast are skipped, but
    // nothing here takes back what the upload may already have stored.
    if (m_closed)
        co_return;
    std::exception_ptr failure = result.failure();
    // The result is read only when there is no failure. A reply without a success or without an
    // address counts as failed too; one file was sent, so the first entry's message is the one to
    // show.
    if (!failure && (result->successCount <= 0 || result->urls.isEmpty())) {
        QString message = result->results.isEmpty() ? QString() : result->results.first().errorMessage;
        if (message.isEmpty())
            message = l10n::catalogue().storeImageUploadFailed();
        failure = std::make_exception_ptr(std::runtime_error(message.toStdString()));
    }
    if (failure) {
        failUpload(failure);
        co_return;
    }
    const QString url = result->urls.first();
    const std::optional<qint64> fileId =
        result->fileIds.isEmpty() ? std::nullopt : std::optional<qint64>(result->fileIds.first());
    // The dialog's own state is brought up to date and shown before the callback runs outside
    // code.
    m_currentUrl = url;
    m_uploading = false;
    rebuild();
    if (m_onImageUploaded)
        m_onImageUploaded(url, fileId);
    // Over the page, so that it stays when the dialog has closed.
    QWidget *toastHost = parentWidget() ? parentWidget() : this;
    AppToast::success(toastHost, l10n::catalogue().storeImageUploadSuccess(imageTitle()));
    // The timer's handler accepts the dialog after these 1000 ms; closing it sooner goes through
    // done(), which stops the timer.
    m_closeTimer->start(1000);
}

} // namespace porlu::features::store

#include "moc_store_image_upload_dialog.cpp"
