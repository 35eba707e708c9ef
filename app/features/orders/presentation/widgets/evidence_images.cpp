/*
 * Lets a buyer attach evidence photos to an order and supplies the common pieces of the
 * after-sales forms: submit button, page frame, order number card and section title. A press on
 * the add button runs the picker, filters the chosen files by count and size, uploads the rest as
 * one batch and appends the returned addresses to the section's list. The section has no partial
 * updates: each change to the list or the uploading flag must be followed by render(), which
 * rebuilds the content. Work that waits for the upload checks that the section still exists before
 * touching it.
 */
#include "features/orders/presentation/widgets/evidence_images.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::orders {

using namespace core;

// Look for return requests: larger thumbnails with a round remove button, a plain add button that
// stays visible but disabled during an upload, and a line counting the uploaded images. A batch
// without any success shows its reason to the user, and a thrown failure is logged as a warning.
EvidenceImageLook EvidenceImageLook::returnRequest()
{
    EvidenceImageLook look;
    look.category = u"order_return"_qs;
    look.options.description = u"Return request evidence image"_qs;
    look.options.tags = u"order,return,evidence"_qs;
    look.options.isPublic = true;
    look.options.fileType = u"image"_qs;
    look.failureToastWithReason = true;
    look.severeErrorLog = false;
    look.logBatchStart = false;
    look.thumbnailSize = 120;
    look.cornerRadius = 12;
    look.circularRemoveButton = true;
    look.uploadingCardInPlaceOfButton = false;
    look.countedAddButton = false;
    look.uploadedCountLine = true;
    return look;
}

// Look for disputes: the uploading card replaces the add button, whose label carries the current
// and maximum count, so no separate count line is needed. The failure toast stays general, while a
// thrown failure is logged as severe. Description, tags and file type keep their defaults.
EvidenceImageLook EvidenceImageLook::disputeRequest()
{
    EvidenceImageLook look;
    look.category = u"dispute"_qs;
    look.options.isPublic = true;
    look.failureToastWithReason = false;
    look.severeErrorLog = true;
    look.logBatchStart = true;
    look.thumbnailSize = 100;
    look.cornerRadius = 8;
    look.circularRemoveButton = false;
    look.uploadingCardInPlaceOfButton = true;
    look.countedAddButton = true;
    look.uploadedCountLine = false;
    return look;
}

namespace {

// The part of a path after its last "/", the whole path without one.
QString fileNameOf(const QString &path)
{
    // For "/a/b.jpg" the last slash is at 2, so the name starts at 3. Without a slash lastIndexOf
    // gives -1, and -1 + 1 = 0 keeps the whole text.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QWidget *brokenImageBox(int size, int radius, QWidget *context)
{
    const AppColorScheme &scheme = kitScheme(context);
    auto *box = new QWidget;
    box->setObjectName(u"evidenceImageBroken"_qs);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setFixedSize(size, size);
    // The selector names this box alone, so the rule does not reach the icon inside it.
    box->setStyleSheet(u"#evidenceImageBroken { background: %1; border-radius: %2px; }"_qs.arg(
        cssColor(scheme.surfaceContainerHighest), QString::number(radius)));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    // The icon scales with the thumbnail: 120 gives 40, and 100 gives 33 by integer division.
    layout->addWidget(new IconLabel(u"broken_image"_qs, size / 3, scheme.onSurfaceVariant, box), 0, Qt::AlignCenter);
    return box;
}

} // namespace

// The upload service and logger are kept as references and must outlive the section. The first
// render() runs with an empty list, so it shows just the add button.
EvidenceImageSection::EvidenceImageSection(EvidenceImageLook look, FileUploadService &uploads, IImageFilePicker *picker,
                                           QString orderId, Logger &log, QWidget *parent)
    : QWidget(parent)
    , m_look(std::move(look))
    , m_uploads(uploads)
    , m_picker(picker)
    , m_orderId(std::move(orderId))
    , m_log(log)
{
    setObjectName(u"evidenceImageSection"_qs);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    render();
}

// Rebuilds everything below m_column from m_urls, m_uploading and the look. Call it after changing
// either of the first two; it changes neither itself.
void EvidenceImageSection::render()
{
    if (m_content) {
        // A remove or add button may be the sender of the change that redraws.
        m_content->hide();
        // Dropping the parent takes the old content out of the column at once, while its deletion
        // waits for the event loop. Old and new content therefore never share the layout.
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    // The old button goes with the old content, and some paths below make no new one, so the
    // pointer must not keep its former value.
    m_addButton = nullptr;
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    m_content = new QWidget(this);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    if (!m_urls.isEmpty()) {
        auto *strip = new QScrollArea(m_content);
        strip->setObjectName(u"evidenceImageStrip"_qs);
        strip->setFrameShape(QFrame::NoFrame);
        strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip->setWidgetResizable(true);
        // A thumbnail holder is 8 higher than its image, and the strip adds 8 more: for 120 the
        // holder takes 128 of 136.
        strip->setFixedHeight(m_look.thumbnailSize + 16);
        strip->setStyleSheet(u"QScrollArea { background: transparent; }"_qs);
        strip->viewport()->setAutoFillBackground(false);
        auto *row = new QWidget;
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(8);
        // Indexes are handed out afresh on every render, which keeps each remove button matched to
        // its entry in m_urls.
        for (int i = 0; i < m_urls.size(); ++i)
            rowLayout->addWidget(buildImagePreview(m_urls[i], i));
        // The stretch takes the spare width, so a few thumbnails stay together at the left.
        rowLayout->addStretch(1);
        strip->setWidget(row);
        row->setAutoFillBackground(false);
        column->addWidget(strip);
    }

    const bool room = m_urls.size() < kMaxImages;
    // The look decides between two uploading states: a card that stands in for the add button, or
    // a small line above the button, which then remains but is disabled.
    if (m_uploading && m_look.uploadingCardInPlaceOfButton) {
        auto *line = new QWidget;
        auto *lineLayout = new QHBoxLayout(line);
        lineLayout->setContentsMargins(0, 0, 0, 0);
        lineLayout->addWidget(new ProgressSpinner(22, 2, line));
        lineLayout->addWidget(makePlainLabel(l.uploadingImages(), UIText::bodyMedium(this), line), 1);
        auto *card = new FrontstageCard(line, m_content);
        card->setObjectName(u"evidenceUploadingIndicator"_qs);
        column->addWidget(card);
    } else {
        if (m_uploading) {
            auto *line = new QWidget(m_content);
            line->setObjectName(u"evidenceUploadingIndicator"_qs);
            auto *lineLayout = new QHBoxLayout(line);
            lineLayout->setContentsMargins(0, 0, 0, 0);
            lineLayout->addWidget(new ProgressSpinner(16, 2, line));
            lineLayout->addWidget(makePlainLabel(l.uploadingImages(), UIText::bodySmall(this), line), 1);
            column->addWidget(line);
        }
        // A full list gets no add button at all; removing an image redraws the section and brings
        // it back.
        if (room) {
            const QString text =
                m_look.countedAddButton ? l.selectImagesCount(m_urls.size(), kMaxImages) : l.addImage();
            m_addButton = makeOutlinedButton(text, m_content, u"add_photo_alternate"_qs);
            m_addButton->setObjectName(u"evidenceAddImageButton"_qs);
            m_addButton->setMinimumHeight(44);
            m_addButton->setEnabled(!m_uploading);
            // The handler starts a coroutine in the m_actions scope and returns at once; picking
            // and uploading go on while the event loop runs.
            QPointer<EvidenceImageSection> self(this);
            connect(m_addButton, &QPushButton::clicked, this, [self] {
                if (self)
                    self->m_actions.launch(self->showImagePicker(), u"EvidenceImageSection.pick"_qs);
            });
            if (m_look.countedAddButton)
                column->addWidget(m_addButton, 0, Qt::AlignLeft);
            else
                column->addWidget(m_addButton);
        }
    }

    // Shown only at rest: during an upload the progress indicator takes its place, and an empty
    // list has nothing to count.
    if (m_look.uploadedCountLine && !m_urls.isEmpty() && !m_uploading) {
        auto *line = new QWidget(m_content);
        line->setObjectName(u"evidenceUploadedCount"_qs);
        auto *lineLayout = new QHBoxLayout(line);
        lineLayout->setContentsMargins(0, 0, 0, 0);
        lineLayout->addWidget(new IconLabel(u"check_circle"_qs, 16, scheme.primary, line));
        QLabel *text = makePlainLabel(l.evidenceImagesUploadedCount(m_urls.size()),
                                      themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.primary), line);
        text->setObjectName(u"evidenceUploadedCountText"_qs);
        lineLayout->addWidget(text, 1);
        column->addWidget(line);
    }
    m_column->addWidget(m_content);
    // The section may already be on screen, and a child created then is not visible straight away
    // by itself.
    m_content->show();
}

// Builds one thumbnail and its remove button. The holder is 8 larger than the image both ways, and
// the image sits 8 down, which leaves a free band at the top and right for a button that overhangs
// the corner.
QWidget *EvidenceImageSection::buildImagePreview(const QString &url, int index)
{
    const int size = m_look.thumbnailSize;
    const int radius = m_look.cornerRadius;
    const AppColorScheme &scheme = kitScheme(this);
    auto *holder = new QWidget;
    holder->setObjectName(u"evidenceThumbnail"_qs);
    holder->setProperty("imageUrl", url);
    holder->setFixedSize(size + 8, size + 8);

    CachedNetworkImage::Options options;
    options.url = url;
    options.width = size;
    options.height = size;
    options.fit = ImageFit::cover;
    options.objectStorageHeaders = false;
    options.borderRadius = radius;
    auto *image = new CachedNetworkImage(options, new AppImageLoadingPlaceholder(size, size, radius, u"image"_qs, 32),
                                         brokenImageBox(size, radius, this), holder);
    image->move(0, 8);

    auto *remove = new QToolButton(holder);
    remove->setObjectName(u"removeEvidenceImageButton_%1"_qs.arg(index));
    remove->setToolTip(core::plainToolTip(l10n::catalogue().removeEvidenceImage()));
    remove->setAccessibleName(l10n::catalogue().removeEvidenceImage());
    remove->setAutoRaise(true);
    remove->setCursor(Qt::PointingHandCursor);
    if (m_look.circularRemoveButton) {
        remove->setIcon(kitIcon(u"close"_qs, scheme.onError, 14));
        remove->setFixedSize(24, 24);
        // A radius of 12 on a 24-pixel square gives a full circle.
        remove->setStyleSheet(
            u"QToolButton { background: %1; border: none; border-radius: 12px; }"_qs.arg(cssColor(scheme.error)));
        // For size 120 the button spans x 104 to 128, ending flush with the holder's right edge
        // and overhanging the image by 8 at the top and right.
        remove->move(size - 16, 0);
    } else {
        remove->setIcon(kitIcon(u"close"_qs, scheme.error, 18));
        remove->setFixedSize(24, 24);
        // For size 100 the button spans x 76 to 100 and y 8 to 32, exactly inside the image's
        // top-right corner.
        remove->move(size - 24, 8);
    }
    QPointer<EvidenceImageSection> self(this);
    // The captured index holds only until the list changes. That is enough, because removal and
    // upload both redraw the section and replace these buttons.
    connect(remove, &QToolButton::clicked, this, [self, index] {
        if (self)
            self->removeImage(index);
    });
    return holder;
}

// Runs one round of adding images: refuse when full or busy, pick, filter, then upload. Each way
// out before the upload leaves m_urls as it was.
QCoro::Task<> EvidenceImageSection::showImagePicker()
{
    const auto &l = l10n::catalogue();
    if (m_urls.size() >= kMaxImages) {
        AppToast::warning(this, l.evidenceImageMaxLimit(kMaxImages));
        co_return;
    }
    // A second press while the picker is open, or while a batch uploads, starts nothing.
    if (m_picking || m_uploading)
        co_return;
    m_picking = true;
    std::optional<QStringList> picked =
        co_await m_actions.guard(DirectImagePicker::pickImages(QPointer<QWidget>(this), true, m_picker));
    // From here to the point where the upload sets m_uploading there is no further await, so one
    // of the two flags covers the whole round and a second press finds no gap.
    m_picking = false;
    // A dismissed picker may give no value or an empty list; both end the round without a message.
    if (!picked || picked->isEmpty())
        co_return;

    // Counted after the picker closes, because images can be removed while it is open. The lower
    // bound of 0 keeps mid() from getting a negative length, which would mean the whole list.
    const qsizetype freePlaces = qMax<qsizetype>(0, kMaxImages - m_urls.size());
    QStringList accepted;
    // Only the first free places are looked at. With 2 places left and 5 files picked, files 3 to
    // 5 are dropped before any size check, even if one of the first two is then refused.
    for (const QString &path : picked->mid(0, freePlaces)) {
        const QFileInfo info(path);
        // A length that cannot be read skips the file without a word.
        if (!info.exists() || !info.isFile())
            continue;
        // The limit is inclusive: a file of exactly kMaxFileBytes is accepted. Each larger one
        // gets its own warning and the loop goes on.
        if (info.size() <= kMaxFileBytes)
            accepted.append(path);
        else
            AppToast::warning(this, l.evidenceImageTooLargeSkipped(fileNameOf(path), 10));
    }
    // Compares with what was picked, not with what passed, so the warning is about the image limit
    // alone. The number it shows is the count that really goes to upload.
    if (picked->size() > freePlaces)
        AppToast::warning(this, l.evidenceImageSelectionTrimmed(kMaxImages, accepted.size()));
    // Reached when every file looked at was missing, not a regular file or too large. This message
    // can follow the warnings above.
    if (accepted.isEmpty()) {
        AppToast::warning(this, l.noValidImagesToUpload());
        co_return;
    }
    co_await uploadImagesImmediately(std::move(accepted));
}

// Uploads the files as one batch and shows the outcome. It relies on the caller for the image
// limit and size checks and skips only an empty list.
QCoro::Task<> EvidenceImageSection::uploadImagesImmediately(QStringList files)
{
    if (files.isEmpty())
        co_return;
    QPointer<EvidenceImageSection> self(this);
    // The flag must be set before render(), which reads it to show the progress and to disable or
    // leave out the add button.
    m_uploading = true;
    render();
    QList<UploadSource> sources;
    for (const QString &file : std::as_const(files))
        sources.append(UploadSource::fromPath(file));
    if (m_look.logBatchStart)
        m_log.info(u"開始上傳 "_qs + QString::number(files.size()) + u" 張爭議證據圖片"_qs);
    // The service and the logger outlive the page; nothing of the page is touched before the check below.
    Logger &log = m_log;
    // Copied now for the same reason as the logger: the failure branch needs it after the wait,
    // when m_look may be gone.
    const bool severe = m_look.severeErrorLog;
    auto batch = co_await attempt(
        m_uploads.uploadFiles(std::optional<QString>(m_orderId), m_look.category, std::move(sources), m_look.options));
    // Three outcomes follow: the call itself failed, it returned without a single success, or at
    // least one image was stored. The first two are logged even when the section is gone; only the
    // toasts depend on it.
    if (!batch) {
        if (severe)
            log.severe(u"上傳圖片失敗"_qs, batch.describeForLog());
        else
            log.warning(u"[上傳圖片] 上傳異常: "_qs + batch.describeForLog());
        if (self)
            ErrorDisplayHelper::showError(self.data(), batch.failure(), l10n::catalogue().imageUploadFailed());
    } else if (batch->successCount == 0) {
        log.warning(u"[上傳圖片] 上傳失敗，失敗數量: "_qs + QString::number(batch->failureCount));
        if (self) {
            const auto &l = l10n::catalogue();
            if (m_look.failureToastWithReason) {
                // The first result speaks for the whole batch. An empty result list or an empty
                // message falls back to the general unknown-error text.
                QString reason = batch->results.isEmpty() ? QString() : batch->results.first().errorMessage;
                if (reason.isEmpty())
                    reason = l.unknownError();
                AppToast::error(this, l.imageUploadFailedWithReason(reason));
            } else {
                AppToast::error(this, l.imageUploadFailed());
            }
        }
    } else if (self) {
        // New addresses go after the ones already shown, so existing images keep their order.
        m_urls.append(batch->urls);
        AppToast::success(this, l10n::catalogue().imagesUploaded(batch->successCount));
    }
    // All three outcomes meet here. Clearing the flag before render() brings the add button back,
    // after a failure too, so the user can try again.
    if (!self)
        co_return;
    m_uploading = false;
    render();
    // Sent after failures as well: it tells that the upload has ended, not that images were added.
    // It comes last, so listeners find the list and the flag up to date.
    Q_EMIT uploadFinished();
}

// Takes the image out of the local list only; nothing is sent to the upload service. An index out
// of range is ignored.
void EvidenceImageSection::removeImage(int index)
{
    if (index < 0 || index >= m_urls.size())
        return;
    m_urls.removeAt(index);
    render();
}

// ---- AfterSalesSubmitButton ----

AfterSalesSubmitButton::AfterSalesSubmitButton(const QString &text, bool bold, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_button = makeFilledButton(text, this);
    m_button->setMinimumHeight(48);
    QFont font = m_button->font();
    font.setPixelSize(16);
    font.setBold(bold);
    m_button->setFont(font);
    layout->addWidget(m_button);
    // This layout sits on the button itself, which places the spinner over the middle of its face,
    // where the text would be.
    auto *spinnerLayout = new QHBoxLayout(m_button);
    spinnerLayout->setContentsMargins(0, 0, 0, 0);
    auto *spinner = new ProgressSpinner(20, 2, m_button);
    spinner->setColor(kitScheme(this).onPrimary);
    spinner->setObjectName(u"submitSpinner"_qs);
    // Hidden until setBusy(true), matching the button's enabled state at the start.
    spinner->hide();
    spinnerLayout->addWidget(spinner, 0, Qt::AlignCenter);
    m_spinner = spinner;
    // Passes the inner button's signal on, so users of this widget need not know the button.
    connect(m_button, &QPushButton::clicked, this, &AfterSalesSubmitButton::clicked);
}

// Swaps text and spinner together with the enabled state. The text is blanked so that it does not
// show under the spinner, and the disabled button sends no clicks, which stops a second
// submission. m_text keeps the label for the way back.
void AfterSalesSubmitButton::setBusy(bool busy)
{
    m_busy = busy;
    m_button->setText(busy ? QString() : m_text);
    m_button->setEnabled(!busy);
    m_spinner->setVisible(busy);
}

// ---- the frame ----

QVBoxLayout *afterSalesFrame(QWidget *page, const QString &title, std::function<void()> onBack)
{
    // Puts the app bar on top and a scrolling body below, and returns the body's column for the
    // caller to fill. The page must not have a layout yet, since this one is installed on it.
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    AppBarOptions bar;
    bar.titles = title;
    bar.canPop = true;
    bar.onBack = std::move(onBack);
    outer->addWidget(AppBarBase::build(page, bar));
    auto *scroll = new QScrollArea(page);
    scroll->setObjectName(u"afterSalesScroll"_qs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    auto *holder = new QWidget(body);
    // Together with the stretches of 1, 100 and 1 this centres the form. A 510-wide body gives the
    // column about 500; at 1020 it stops at 720 and the remaining 300 is split evenly between the
    // sides.
    holder->setMaximumWidth(720);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    row->addWidget(holder, 100);
    row->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);
    return column;
}

// The context gives only the colours and text style. The card is returned without a parent, so the
// caller has to place it in a layout or otherwise own it.
QWidget *orderNumberCard(const QString &orderId, QWidget *context)
{
    const AppColorScheme &scheme = kitScheme(context);
    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new IconLabel(u"info_outline"_qs, 20, scheme.primary, line));
    QLabel *text = makePlainLabel(l10n::catalogue().orderNumberValue(orderId), UIText::bodyMedium(context), line);
    text->setObjectName(u"orderNumberText"_qs);
    layout->addWidget(text, 1);
    auto *card = new FrontstageCard(line);
    card->setObjectName(u"orderNumberCard"_qs);
    card->setPadding(QMargins(16, 16, 16, 16));
    return card;
}

QWidget *afterSalesSectionTitle(const QString &text, QWidget *context)
{
    QLabel *label = makePlainLabel(text, UIText::headingSmall(context));
    // Lets a long title break into several lines instead of forcing the column wider.
    label->setWordWrap(true);
    return label;
}

} // namespace porlu::features::orders

#include "moc_evidence_images.cpp"
