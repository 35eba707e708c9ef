/*
 * Carries out what a chat message's file or image offers: an option sheet, previews by file type,
 * and the notices and dialogs behind them. An options call launches a coroutine in the caller's
 * scope, which waits for the sheet to report a row and then calls the matching preview, download
 * or share function. File previews branch on the type string and end in the image page, the system
 * launcher or one of the dialogs built here. Text previews share a per-address cache that
 * announces finished loads with a signal, and an open dialog listens to it for its own address.
 * Widgets may go away while a sheet is open, so they are held weakly across the wait and checked
 * again after it.
 */
#include "features/chat/presentation/widgets/chat/chat_file_actions.h"

#include "core/async/coroutine_scope.h"
#include "core/services/url_launcher.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/bottom_sheet_overlay.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/plain_text_editor.h"
#include "core/ui_kit/text_styles.h"
#include "features/chat/presentation/pages/image_preview_page.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStringDecoder>
#include <QTimer>
#include <QVBoxLayout>

namespace porlu::features::chat {

namespace {

constexpr int kChatFileNoticeMs = 2000;
// Measured in QString units on the longest single line, not on the whole text.
constexpr qsizetype kChatWrappedLineLimit = 4000;

// A null context drops the notice silently, so callers may pass a widget without checking it
// first. The success flag changes just the kind of toast, not how long it stays.
void chatFileNotice(QWidget *context, const QString &text, bool success)
{
    if (!context)
        return;
    core::AppToast::show(context, text, success ? core::ToastKind::success : core::ToastKind::info, kChatFileNoticeMs);
}

bool isWebAddressText(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

// The values travel through the sheet as plain integers: a row's click casts one to int and the
// end of the coroutine casts it back.
enum class ChatOptionRow {
    preview,
    download,
    share
};

// The three rows of an option sheet; completes with the row chosen, none when dismissed.
QCoro::Task<std::optional<ChatOptionRow>> chatRunOptionSheet(QPointer<QWidget> context, core::CoroutineScope *scope)
{
    const auto &l = l10n::catalogue();
    const auto &scheme = core::kitScheme(context);
    // Created without a parent because it is handed to the overlay further down.
    auto *panel = new QWidget;
    panel->setObjectName(u"chatOptionSheet"_qs);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(8, 12, 8, 12);
    column->setSpacing(0);
    // Each button carries its own row value in its click handler, so the order of the addRow calls
    // decides just the order on screen.
    const auto addRow = [panel, column, &scheme](const QString &name, const QString &icon, const QString &text,
                                                 ChatOptionRow row) {
        auto *button = new QPushButton(core::kitIcon(icon, scheme.onSurface, 24), text, panel);
        button->setObjectName(name);
        button->setFlat(true);
        button->setIconSize(QSize(24, 24));
        button->setMinimumHeight(48);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(u"QPushButton { text-align: left; padding: 0 16px; border: none; color: %1; }"_qs.arg(
            core::cssColor(scheme.onSurface)));
        QObject::connect(button, &QPushButton::clicked, panel, [panel, row] {
            // Looked up at the click, not when the button is built: the panel enters an overlay
            // when the sheet opens, after these connections are made.
            if (auto *overlay = core::BottomSheetOverlay::of(panel))
                overlay->finish(static_cast<int>(row));
        });
        column->addWidget(button);
    };
    addRow(u"chatOptionPreview"_qs, u"visibility"_qs, l.preview(), ChatOptionRow::preview);
    addRow(u"chatOptionDownload"_qs, u"download"_qs, l.download(), ChatOptionRow::download);
    addRow(u"chatOptionShare"_qs, u"share"_qs, l.sellerShare(), ChatOptionRow::share);
    // A plain QWidget child does not paint a background of its own; the fill flag and the Window
    // colour set below work together to make the panel opaque.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, scheme.surface);
    panel->setPalette(palette);
    // The coroutine is suspended here while the sheet is open. The context is a QPointer, so it
    // reads as null afterwards if the widget was destroyed in the meantime.
    const std::optional<QVariant> chosen = co_await scope->guard(core::BottomSheetOverlay::open(context, panel, 0.5));
    if (!chosen || !context)
        co_return std::nullopt;
    co_return static_cast<ChatOptionRow>(chosen->toInt());
}

// Parameters are taken by value so that they live in the coroutine's frame; references to the
// caller's objects could dangle once the sheet has suspended it.
QCoro::Task<> chatImageOptionSheet(ChatFileActionContext actions, QString imageUrl)
{
    // Wrapped before the first suspension, while the raw pointer is still known to be valid. From
    // here on the QPointer decides whether the widget may be used.
    QPointer<QWidget> context(actions.context);
    const std::optional<ChatOptionRow> row = co_await chatRunOptionSheet(context, actions.scope);
    if (!row || !context)
        co_return;
    if (*row == ChatOptionRow::preview)
        chatPreviewImage(context, imageUrl);
    else if (*row == ChatOptionRow::download)
        chatDownloadImage(context);
    else
        chatShareImage(context);
}

// Takes copies for the same reason as the image variant: the file data has to outlast the wait for
// the user's choice.
QCoro::Task<> chatFileOptionSheet(ChatFileActionContext actions, FileMessageData file)
{
    QPointer<QWidget> context(actions.context);
    const std::optional<ChatOptionRow> row = co_await chatRunOptionSheet(context, actions.scope);
    if (!row || !context)
        co_return;
    // The raw context inside actions is the same widget the QPointer has just confirmed, and
    // nothing suspends between that check and these calls.
    if (*row == ChatOptionRow::preview)
        chatPreviewFile(actions, file);
    else if (*row == ChatOptionRow::download)
        chatDownloadFile(context, file);
    else
        chatShareFile(context);
}

// A dialog with a title, the content the caller adds, and one "Close" button at its end.
QDialog *chatFileDialog(QWidget *context, const QString &objectName, const QString &title, QVBoxLayout **content)
{
    const auto &l = l10n::catalogue();
    auto *dialog = new QDialog(context);
    dialog->setObjectName(objectName);
    // Callers open the dialog without waiting and keep no pointer to it, so closing it has to free
    // it along with the labels and layouts it owns.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);
    QLabel *heading = core::makePlainLabel(title, core::UIText::headingSmall(dialog), dialog);
    heading->setObjectName(objectName + u"Title"_qs);
    heading->setWordWrap(true);
    column->addWidget(heading);
    *content = new QVBoxLayout;
    (*content)->setSpacing(8);
    // The layout given back through the out parameter already belongs to the dialog. Callers just
    // add to it and must not delete it; the stretch of 1 gives it the spare height rather than the
    // heading or the button row.
    column->addLayout(*content, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *close = core::makeTextButton(l.adminClose(), dialog);
    close->setObjectName(objectName + u"Close"_qs);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    buttons->addWidget(close);
    column->addLayout(buttons);
    return dialog;
}

// The first argument supplies the text style and becomes the label's parent. It need not be the
// dialog itself: the text preview passes its stack.
QLabel *chatDialogLine(QWidget *dialog, const QString &text, const QString &name, bool bold = false)
{
    core::TextStyleSpec style = core::UIText::bodyMedium(dialog);
    QLabel *label = core::makePlainLabel(text, style, dialog);
    label->setObjectName(name);
    label->setWordWrap(true);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

void chatShowPlaceholderPlayer(QWidget *context, const FileMessageData &file, bool video)
{
    if (!context)
        return;
    const auto &l = l10n::catalogue();
    QVBoxLayout *content = nullptr;
    // Also the prefix of the object names inside the dialog, for example "chatVideoDialogTitle"
    // and "chatVideoDialogSize".
    const QString name = video ? u"chatVideoDialog"_qs : u"chatAudioDialog"_qs;
    QDialog *dialog =
        chatFileDialog(context, name, (video ? l.videoFile() : l.audioFile()) + u": "_qs + file.fileName, &content);
    auto *icon = core::makeTextLabel(dialog);
    icon->setPixmap(
        core::kitIcon(video ? u"videocam"_qs : u"audiotrack"_qs, video ? QColor(0xFFF44336) : QColor(0xFF2196F3), 64)
            .pixmap(64, 64));
    icon->setAlignment(Qt::AlignCenter);
    content->addWidget(icon);
    content->addWidget(chatDialogLine(dialog, video ? l.videoPlayerInDevelopment() : l.audioPlayerInDevelopment(),
                                      name + u"Message"_qs));
    content->addWidget(
        chatDialogLine(dialog, l.fileSize() + u": "_qs + fileSizeText(file.fileSize), name + u"Size"_qs));
    dialog->open();
}

// Shows the text cache's value of one address in the preview dialog's stack.
void chatShowTextValue(QStackedWidget *stack, const ChatTextFileContent::Value &value)
{
    // Both widgets are found by object name, so these names must match the ones given in
    // chatShowTextFileContent. The page numbers below likewise follow the order in which that
    // function adds them: 0 spinner, 1 failure, 2 text.
    auto *failure = stack->findChild<QLabel *>(u"chatTextFileFailure"_qs);
    auto *text = stack->findChild<QPlainTextEdit *>(u"chatTextFileText"_qs);
    if (value.loading) {
        stack->setCurrentIndex(0);
    } else if (value.failure) {
        failure->setText(l10n::catalogue().loadFailed() + u": "_qs + *value.failure);
        stack->setCurrentIndex(1);
    } else {
        // Wrapping a file of very long lines would hold the window for seconds: such a file scrolls sideways.
        qsizetype longest = 0;
        // Finds the longest line without splitting the text into copies. For "ab\ncdef" the first
        // pass ends at 2 and measures 2; the next starts at 3, finds no newline, ends at the size
        // 7 and measures 4; from becomes 8 and the loop stops. Empty text runs one pass and
        // measures 0.
        for (qsizetype from = 0; from <= value.text.size();) {
            qsizetype end = value.text.indexOf(u'\n', from);
            if (end < 0)
                end = value.text.size();
            longest = qMax(longest, end - from);
            from = end + 1;
        }
        // A longest line of 4000 still wraps, 4001 does not. The mode is set before the text goes
        // in, so a file of long lines is never laid out wrapped first.
        text->setLineWrapMode(longest > kChatWrappedLineLimit ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        text->setPlainText(value.text);
        stack->setCurrentIndex(2);
    }
}

} // namespace

ChatTextFileContent::ChatTextFileContent(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{}

ChatTextFileContent::~ChatTextFileContent() = default;

ChatTextFileContent &ChatTextFileContent::instance()
{
    // Allocated once and never deleted, so no destructor runs during static teardown, when the Qt
    // application may already be gone.
    static ChatTextFileContent *shared = new ChatTextFileContent;
    return *shared;
}

// Forgets the values without emitting changed(), so open dialogs keep what they show. The next
// valueOf() of an address loads it again, and a load still running stores its result when it
// finishes.
void ChatTextFileContent::clear()
{
    m_values.clear();
}

// Returns a reference into the hash, which a later insert or clear() can invalidate: read it at
// once and do not keep it. Failures stay cached like texts, so an address that failed is not tried
// again until clear().
const ChatTextFileContent::Value &ChatTextFileContent::valueOf(const QString &address)
{
    if (!m_values.contains(address)) {
        // The entry goes in before load() starts. An unsupported address emits changed() from
        // inside load(), and a listener that calls valueOf() in response must find the entry, or
        // it would start the load again without end.
        m_values.insert(address, Value{});
        load(address);
    }
    // Looked up afresh because load() may already have replaced the loading value with a failure.
    return m_values[address];
}

// Settles the entry with loading set to false and then emits changed(): within this call for an
// unsupported address, otherwise when the reply finishes.
void ChatTextFileContent::load(const QString &address)
{
    const QUrl url(address, QUrl::TolerantMode);
    // A file's address comes from the other side of the conversation: never a read of this machine's files.
    if (!isWebAddressText(url)) {
        m_values[address] = Value{false, QString(), u"Unsupported address: "_qs + address};
        Q_EMIT changed(address);
        return;
    }
    QNetworkRequest request(url);
    // Follows redirects, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = m_network->get(request);
    // Shared by the handlers below, which run after this function has returned; the last handler
    // to go releases them.
    auto body = std::make_shared<QByteArray>();
    auto truncated = std::make_shared<bool>(false);
    auto timedOut = std::make_shared<bool>(false);
    // A child of the reply, so it is destroyed with it and cannot fire on a reply that is gone.
    auto *limit = new QTimer(reply);
    limit->setSingleShot(true);
    // The flag is set before abort() because aborting leads to finished(), whose handler reads the
    // flag to tell a timeout from other errors.
    connect(limit, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    // Runs from the request and is not restarted by arriving data, so it limits the whole transfer
    // rather than a pause in it.
    limit->start(m_timeoutMs);
    connect(reply, &QNetworkReply::readyRead, this, [reply, body, truncated] {
        if (*truncated)
            return;
        // Asks for at most one byte beyond the limit, which tells a file of exactly 1048576 bytes,
        // shown whole, from a longer one. With 1048000 bytes held, this reads up to 577 more.
        body->append(reply->read(kMaxBytes + 1 - body->size()));
        if (body->size() > kMaxBytes) {
            // Enough to know the file is longer than what is shown: stop the transfer here.
            *truncated = true;
            reply->abort();
        }
    });
    // Copied so that the failure text names the limit this request ran with, even if
    // setTimeoutMs() is called before it finishes.
    const int timeoutMs = m_timeoutMs;
    connect(reply, &QNetworkReply::finished, this, [this, reply, body, truncated, timedOut, address, timeoutMs] {
        // Deferred, since the reply is still emitting the signal that runs this handler.
        reply->deleteLater();
        Value value{false, QString(), std::nullopt};
        // Zero when no HTTP response arrived, as after a failed connection; the branches below
        // then give the reason.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // The status first: a long error page cut at the limit is still no file.
        if (status != 0 && status != 200) {
            value.failure = u"HTTP %1: %2"_qs.arg(status).arg(address);
        } else if (*truncated) {
            // Tested before the reply's error, because stopping the transfer at the limit also
            // leaves the reply with an error although the text is usable. The cut counts bytes,
            // not characters.
            QStringDecoder decode(QStringDecoder::Utf8);
            value.text = decode(body->left(kMaxBytes)) + u"\n\n[truncated, file > 1MB]"_qs;
        } else if (*timedOut) {
            value.failure = u"Request timed out after %1 ms: %2"_qs.arg(timeoutMs).arg(address);
        } else if (reply->error() != QNetworkReply::NoError) {
            value.failure = reply->errorString();
        } else {
            // Collects what is still buffered at the end. This read can itself cross the limit, so
            // the size is compared once more below.
            if (!*truncated)
                body->append(reply->read(kMaxBytes + 1 - body->size()));
            QStringDecoder decode(QStringDecoder::Utf8);
            value.text = body->size() > kMaxBytes ? decode(body->left(kMaxBytes)) + u"\n\n[truncated, file > 1MB]"_qs
                                                  : decode(*body);
        }
        // Stored before the signal goes out, because listeners read the result back through
        // valueOf().
        m_values[address] = value;
        Q_EMIT changed(address);
    });
}

// Matches lower-cased substrings, so plain extensions and longer type strings both work: "PDF" and
// "application/pdf" give systemApp, "video/mp4" gives video. The first match wins, so the order of
// the tests is part of the result. A type without a listed word, such as "text/plain", ends at
// info.
ChatFilePreviewKind chatFilePreviewKindOf(const QString &fileType)
{
    const QString type = fileType.toLower();
    const auto any = [&type](std::initializer_list<const char16_t *> words) {
        for (const char16_t *word : words) {
            if (type.contains(QStringView(word)))
                return true;
        }
        return false;
    };
    if (type.contains(u"image"))
        return ChatFilePreviewKind::image;
    if (any({u"pdf", u"doc", u"docx", u"xls", u"xlsx", u"ppt", u"pptx"}))
        return ChatFilePreviewKind::systemApp;
    if (type.contains(u"txt"))
        return ChatFilePreviewKind::text;
    if (any({u"mp3", u"wav", u"flac"}))
        return ChatFilePreviewKind::audio;
    if (any({u"mp4", u"avi", u"mov"}))
        return ChatFilePreviewKind::video;
    return ChatFilePreviewKind::info;
}

QString getFileChatIcon(const QString &fileType)
{
    return fileTypeIconName(fileType);
}

// Returns at once; the sheet runs as a task of the caller's scope. Without a context there is
// nowhere to show it and without a scope nothing to run it, so either being null makes this a
// no-op.
void chatShowImageOptions(const ChatFileActionContext &actions, const QString &imageUrl)
{
    if (!actions.context || !actions.scope)
        return;
    actions.scope->launch(chatImageOptionSheet(actions, imageUrl), u"ChatFileActions.imageOptions"_qs);
}

void chatPreviewImage(QWidget *context, const QString &imageUrl)
{
    if (context)
        ImagePreviewPage::open(context, imageUrl, l10n::catalogue().imagePreview());
}

void chatDownloadImage(QWidget *context)
{
    chatFileNotice(context, l10n::catalogue().download(), true);
}

void chatShareImage(QWidget *context)
{
    chatFileNotice(context, l10n::catalogue().shareImage(), false);
}

void chatShowFileOptions(const ChatFileActionContext &actions, const FileMessageData &file)
{
    if (!actions.context || !actions.scope)
        return;
    actions.scope->launch(chatFileOptionSheet(actions, file), u"ChatFileActions.fileOptions"_qs);
}

void chatPreviewFile(const ChatFileActionContext &actions, const FileMessageData &file)
{
    QWidget *context = actions.context;
    if (!context)
        return;
    // The launcher matters to the systemApp route alone and the text cache to the text route
    // alone. Each of those accepts null, so a caller may leave them unset.
    switch (chatFilePreviewKindOf(file.fileType)) {
    case ChatFilePreviewKind::image: ImagePreviewPage::open(context, file.fileUrl, file.fileName); return;
    case ChatFilePreviewKind::systemApp:
        chatOpenFileWithSystemApp(context, actions.launcher, file.fileUrl, file.fileName);
        return;
    case ChatFilePreviewKind::text: chatShowTextFileContent(context, actions.textFiles, file); return;
    case ChatFilePreviewKind::audio: chatShowAudioPlayer(context, file); return;
    case ChatFilePreviewKind::video: chatShowVideoPlayer(context, file); return;
    case ChatFilePreviewKind::info: chatShowFileInfo(context, file); return;
    }
}

void chatDownloadFile(QWidget *context, const FileMessageData &file)
{
    chatFileNotice(context, l10n::catalogue().startDownload() + u": "_qs + file.fileName, false);
}

void chatShareFile(QWidget *context)
{
    chatFileNotice(context, l10n::catalogue().shareFile(), false);
}

// The end point for types no other preview takes: it shows name, type and size and suggests
// downloading the file.
void chatShowFileInfo(QWidget *context, const FileMessageData &file)
{
    if (!context)
        return;
    const auto &l = l10n::catalogue();
    QVBoxLayout *content = nullptr;
    QDialog *dialog =
        chatFileDialog(context, u"chatFileInfoDialog"_qs, l.fileInfo() + u": "_qs + file.fileName, &content);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    auto *icon = core::makeTextLabel(dialog);
    icon->setPixmap(core::kitIcon(getFileChatIcon(file.fileType), core::kitScheme(dialog).primary, 32).pixmap(32, 32));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *lines = new QVBoxLayout;
    lines->addWidget(chatDialogLine(dialog, file.fileName, u"chatFileInfoName"_qs, true));
    lines->addWidget(chatDialogLine(dialog, l.type() + u": "_qs + file.fileType.toUpper(), u"chatFileInfoType"_qs));
    lines->addWidget(chatDialogLine(dialog, l.size() + u": "_qs + fileSizeText(file.fileSize), u"chatFileInfoSize"_qs));
    row->addLayout(lines, 1);
    content->addLayout(row);
    content->addWidget(chatDialogLine(dialog, l.fileTypeNotSupported(), u"chatFileInfoNotSupported"_qs));
    content->addWidget(chatDialogLine(dialog, l.suggestDownloadAndOpen(), u"chatFileInfoSuggestion"_qs));
    dialog->open();
}

void chatShowVideoPlayer(QWidget *context, const FileMessageData &file)
{
    chatShowPlaceholderPlayer(context, file, true);
}

void chatShowAudioPlayer(QWidget *context, const FileMessageData &file)
{
    chatShowPlaceholderPlayer(context, file, false);
}

void chatShowTextFileContent(QWidget *context, ChatTextFileContent *textFiles, const FileMessageData &file)
{
    if (!context)
        return;
    // Without a cache of the caller's own, the dialog uses the shared one, so opening the same
    // address again needs no second download.
    ChatTextFileContent &cache = textFiles ? *textFiles : ChatTextFileContent::instance();
    QVBoxLayout *content = nullptr;
    QDialog *dialog = chatFileDialog(context, u"chatTextFileDialog"_qs,
                                     l10n::catalogue().textFile() + u": "_qs + file.fileName, &content);
    auto *stack = new QStackedWidget(dialog);
    stack->setObjectName(u"chatTextFileStack"_qs);
    stack->setFixedHeight(400);
    // Follows the window within 280 to 560 pixels: a window 500 wide gives 404, one 300 wide gives
    // 280, one 1000 wide gives 560.
    stack->setMinimumWidth(qMin(560, qMax(280, context->window()->width() - 96)));
    auto *loading = new QWidget(stack);
    auto *centre = new QVBoxLayout(loading);
    auto *spinner = new core::ProgressSpinner(36, 4, loading);
    spinner->setObjectName(u"chatTextFileLoading"_qs);
    centre->addWidget(spinner, 0, Qt::AlignCenter);
    // First of three pages; chatShowTextValue selects them by index, so the order of the addWidget
    // calls must stay.
    stack->addWidget(loading);
    auto *failure = chatDialogLine(stack, QString(), u"chatTextFileFailure"_qs);
    failure->setAlignment(Qt::AlignCenter);
    stack->addWidget(failure);
    auto *text = new core::PlainTextEditor(stack);
    text->setObjectName(u"chatTextFileText"_qs);
    text->setReadOnly(true);
    // Comes after setReadOnly(), which sets the interaction flags itself and would drop the
    // keyboard selection.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    stack->addWidget(text);
    content->addWidget(stack);
    const QString address = file.fileUrl;
    // The stack is the receiver, so the connection ends when the dialog is destroyed and a load
    // that finishes later finds no dangling pointer. The address is compared because the cache
    // signals for every address it loads.
    QObject::connect(&cache, &ChatTextFileContent::changed, stack, [stack, &cache, address](const QString &changed) {
        if (changed == address)
            chatShowTextValue(stack, cache.valueOf(address));
    });
    // Starts the load on first use and shows the spinner, or shows the cached text or failure
    // straight away.
    chatShowTextValue(stack, cache.valueOf(address));
    dialog->open();
}

void chatOpenFileWithSystemApp(QWidget *context, core::IUrlLauncher *launcher, const QString &address,
                               const QString &fileName)
{
    const auto &l = l10n::catalogue();
    const QUrl url(address, QUrl::TolerantMode);
    // A partner's message decides the address: only web addresses go to the system.
    const bool openable = launcher && isWebAddressText(url) && launcher->canLaunch(url);
    if (!context)
        return;
    // A null launcher has already made openable false, so the launch at the end cannot meet a null
    // pointer.
    if (!openable) {
        core::AppToast::error(context, l.cannotOpen() + u": "_qs + fileName);
        return;
    }
    chatFileNotice(context, l.openingWithSystemApp() + u": "_qs + fileName, false);
    launcher->launch(url);
}

} // namespace porlu::features::chat

#include "moc_chat_file_actions.cpp"
