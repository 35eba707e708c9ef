#include "features/chat/presentation/widgets/chat/chat_message_list.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/providers/avatar_provider.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/lazy_list_view.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/plain_text_editor.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/logger_config.h"
#include "features/chat/domain/chat_long_message.h"
#include "features/chat/presentation/widgets/chat/chat_avatar.h"
#include "features/chat/presentation/widgets/chat/chat_image_widget.h"

#include "app_localizations.h"
#include "localizations_scope.h"
#include "porlu/config/service_settings.h"

#include <QContextMenuEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace porlu::features::chat {

namespace {

// A click on a file card, outside its download button, asks for the file's preview.
class ChatFileCardClick final : public QObject
{
public:
    ChatFileCardClick(QWidget *card, std::function<void()> onClick)
        : QObject(card)
        , m_onClick(std::move(onClick))
    {
        card->installEventFilter(this);
        card->setCursor(Qt::PointingHandCursor);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
            && m_onClick) {
            auto *card = static_cast<QWidget *>(watched);
            if (card->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
                m_onClick();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onClick;
};

constexpr int kBubbleRadius = 12;
constexpr int kBubbleLongPressMs = 500;

// A bubble: a long press (or the context-menu click) reports itself; what is inside handles its own clicks.
class ChatBubble : public core::RoundedPanel
{
public:
    ChatBubble(QColor fill, std::function<void(QWidget *)> onLongPress, QWidget *parent)
        : core::RoundedPanel(fill, QColor(), kBubbleRadius, parent)
        , m_onLongPress(std::move(onLongPress))
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(kBubbleLongPressMs);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { report(); });
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_timer.start();
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        m_timer.stop();
        event->accept();
    }
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        event->accept();
        report();
    }

private:
    void report()
    {
        if (m_onLongPress)
            m_onLongPress(this);
    }
    std::function<void(QWidget *)> m_onLongPress;
    QTimer m_timer;
};

QLabel *chatPlainLabel(const QString &text, QWidget *parent)
{
    auto *label = core::makeTextLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

} // namespace

// --- the cached user record ---

ChatCurrentUserInfo &ChatCurrentUserInfo::instance()
{
    static ChatCurrentUserInfo info;
    return info;
}

void ChatCurrentUserInfo::ensureLoaded(core::UserPreferences &preferences)
{
    if (m_started)
        return;
    m_started = true;
    core::startDetached(read(&preferences), u"ChatCurrentUserInfo.read"_qs);
}

QCoro::Task<> ChatCurrentUserInfo::read(core::UserPreferences *preferences)
{
    const quint64 generation = m_generation;
    auto record = co_await core::attempt(preferences->getUserInfo());
    if (generation != m_generation)
        co_return;
    m_value = record ? *record : std::nullopt;
    m_loaded = true;
    Q_EMIT changed();
}

void ChatCurrentUserInfo::reset()
{
    ++m_generation;
    m_started = false;
    m_loaded = false;
    m_value.reset();
    Q_EMIT changed();
}

// --- the list ---

ChatMessageList::ChatMessageList(ChatMessageListHandlers handlers, ChatMessageListServices services, QWidget *parent)
    : QWidget(parent)
    , m_handlers(std::move(handlers))
    , m_services(services)
{
    setObjectName(u"chatMessageList"_qs);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = new core::RefreshableList<api::ChatMessage>(
        [this](const api::ChatMessage &message, int) { return buildRow(message); }, this);
    m_list->setObjectName(u"chatMessageRefreshableList"_qs);
    m_list->setReverse(true);
    m_list->setPadding(QMargins(0, 8, 0, 8));
    m_list->setOnLoad([this](bool refresh) -> QCoro::Task<> {
        if (m_handlers.onLoadMessages)
            return m_handlers.onLoadMessages(refresh);
        return []() -> QCoro::Task<> { co_return; }();
    });
    m_list->setEmptyBuilder([] {
        auto *empty = chatPlainLabel(l10n::catalogue().noMessages(), nullptr);
        empty->setObjectName(u"chatMessageListEmpty"_qs);
        empty->setAlignment(Qt::AlignCenter);
        return empty;
    });
    m_list->setLoadMoreBuilder([] {
        auto *footer = new QWidget;
        footer->setObjectName(u"chatMessageListLoadingMore"_qs);
        auto *box = new QHBoxLayout(footer);
        box->setContentsMargins(0, 8, 0, 8);
        box->addWidget(new core::ProgressSpinner(20, 2, footer), 0, Qt::AlignCenter);
        return footer;
    });
    layout->addWidget(m_list);
    connect(&ChatCurrentUserInfo::instance(), &ChatCurrentUserInfo::changed, this, [this] {
        // The own avatars follow the record: the rows near the viewport are built again.
        if (core::LazyListView *view = m_list->listView())
            view->resetRows(view->rowCount());
    });
}

void ChatMessageList::setState(QList<api::ChatMessage> messages, bool isLoading, bool hasMore,
                               const api::ChatSession &session)
{
    m_session = session;
    m_list->setState(std::move(messages), isLoading, hasMore);
}

void ChatMessageList::prependMessage(api::ChatMessage message)
{
    m_list->insertItem(0, std::move(message));
}

void ChatMessageList::scrollToNewest()
{
    if (core::LazyListView *view = m_list->listView())
        view->setScrollOffset(0);
}

QString ChatMessageList::timeText(const api::WireDateTime &createdAt)
{
    // A value that names its zone is shown in local time; one without a zone as it was written.
    if (!createdAt.isUtc())
        return createdAt.toQDateTime().toString(u"MM/dd HH:mm"_qs);
    return core::DateTimeFormatter::format(createdAt, core::DateTimeFormatType::dateTime, u"MM/dd HH:mm"_qs);
}

bool ChatMessageList::isReadByPartner(const api::ChatMessage &message, const api::ChatSession &session)
{
    return session.partnerReadMessageId && *session.partnerReadMessageId >= message.id;
}

ChatMessageList::OwnAvatar ChatMessageList::ownAvatar() const
{
    OwnAvatar own;
    if (m_services.avatars && m_services.avatars->avatarUrl())
        own.url = *m_services.avatars->avatarUrl();
    if (own.url.isEmpty() && m_session.currentUser)
        own.url = m_session.currentUser->avatar.value_or(QString());
    const std::optional<api::Json> &record = ChatCurrentUserInfo::instance().value();
    const auto textOf = [](const api::Json &object, const char *key) {
        const auto found = object.find(key);
        if (found == object.end() || found->is_null())
            return QString();
        return found->is_string() ? QString::fromStdString(found->get<std::string>())
                                  : QString::fromStdString(found->dump());
    };
    if (own.url.isEmpty() && record && record->is_object()) {
        own.url = textOf(*record, "avatar");
        if (!own.url.isEmpty())
            core::LoggerConfig::getLogger(u"ChatMessageList"_qs)
                .info(u"從 UserPreferences 獲取當前用戶頭像: "_qs + own.url);
    }
    if (m_session.currentUser)
        own.name = m_session.currentUser->username;
    else if (record && record->is_object() && record->contains("username") && !(*record)["username"].is_null())
        own.name = textOf(*record, "username");
    else
        own.name = l10n::catalogue().me();
    return own;
}

QWidget *ChatMessageList::buildPartnerAvatar(QWidget *parent) const
{
    if (m_session.partnerId == 0)
        return ChatAvatar::robot(kAvatarRadius, parent);
    const QString name = m_session.partnerName.value_or(l10n::catalogue().unknownUser());
    // An empty address shows the initial, as an absent one.
    if (m_session.partnerAvatar && !m_session.partnerAvatar->isEmpty())
        return new ChatAvatar(ChatAvatar::Kind::picture, *m_session.partnerAvatar, kAvatarRadius, parent);
    return ChatAvatar::initialOf(name, u"?"_qs, kAvatarRadius, parent);
}

QWidget *ChatMessageList::buildOwnAvatar(QWidget *parent) const
{
    if (m_services.preferences)
        ChatCurrentUserInfo::instance().ensureLoaded(*m_services.preferences);
    const OwnAvatar own = ownAvatar();
    if (!own.url.isEmpty() && own.url != config::ServiceSettings::placeholderAvatarUrl())
        return new ChatAvatar(ChatAvatar::Kind::picture, own.url, kAvatarRadius, parent);
    return ChatAvatar::initialOf(own.name, u"M"_qs, kAvatarRadius, parent);
}

QWidget *ChatMessageList::buildBubbleContent(const api::ChatMessage &message, bool own, QWidget *parent)
{
    const auto &scheme = core::kitScheme(this);
    const auto &l = l10n::catalogue();
    const qreal maxWidth = window()->width() * 0.7;
    switch (messageType(message)) {
    case ChatMessageType::image: {
        const QString url = message.content;
        auto *image = new ChatImageWidget(
            url,
            [this, url] {
                if (m_handlers.onImageTap)
                    m_handlers.onImageTap(url);
            },
            [this, url] {
                if (m_handlers.onImageOptions)
                    m_handlers.onImageOptions(url);
            },
            maxWidth, kImageMaxHeight, QString(), parent);
        image->setObjectName(u"chatImage_%1"_qs.arg(message.id));
        return image;
    }
    case ChatMessageType::file: {
        const std::optional<FileMessageData> file = fileData(message);
        if (!file) {
            auto *unknown = chatPlainLabel(l.unknownFile(), parent);
            unknown->setObjectName(u"chatUnknownFile_%1"_qs.arg(message.id));
            return unknown;
        }
        if (isImageFileType(file->fileType)) {
            const QString url =
                file->thumbnailUrl && !file->thumbnailUrl->isEmpty() ? *file->thumbnailUrl : file->fileUrl;
            const FileMessageData fileRecord = *file;
            auto *image = new ChatImageWidget(
                url,
                [this, fileRecord] {
                    if (m_handlers.onFilePreview)
                        m_handlers.onFilePreview(fileRecord);
                },
                [this, fileRecord] {
                    if (m_handlers.onFileOptions)
                        m_handlers.onFileOptions(fileRecord);
                },
                maxWidth, kImageMaxHeight, file->fileName, parent);
            image->setObjectName(u"chatImageFile_%1"_qs.arg(message.id));
            return image;
        }
        auto *card = new QWidget(parent);
        card->setObjectName(u"chatFileCard_%1"_qs.arg(message.id));
        card->setMaximumWidth(qMax(160, static_cast<int>(maxWidth)));
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        auto *line = new QHBoxLayout;
        line->setSpacing(8);
        line->addWidget(new core::IconLabel(fileTypeIconName(file->fileType), 24, scheme.onSurface, card), 0,
                        Qt::AlignTop);
        auto *name = new core::ElidedLabel(file->fileName, 2, card);
        name->setObjectName(u"chatFileName"_qs);
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        line->addWidget(name, 1);
        column->addLayout(line);
        auto *size = chatPlainLabel(fileSizeText(file->fileSize), card);
        size->setObjectName(u"chatFileSize"_qs);
        QFont small = size->font();
        small.setPixelSize(12);
        size->setFont(small);
        QPalette muted = size->palette();
        muted.setColor(QPalette::WindowText, scheme.onSurfaceVariant);
        size->setPalette(muted);
        column->addWidget(size);
        QPushButton *download = core::makeFilledButton(l.download(), card, u"download"_qs);
        download->setObjectName(u"chatFileDownload"_qs);
        download->setMinimumHeight(32);
        const QColor fill = own ? scheme.onPrimary : scheme.primary;
        const QColor text = own ? scheme.primary : scheme.onPrimary;
        download->setIcon(core::kitIcon(u"download"_qs, text, 18));
        download->setStyleSheet(u"QPushButton { background: %1; color: %2; border: none; border-radius: 8px; "
                                u"padding: 4px 12px; }"_qs.arg(core::cssColor(fill), core::cssColor(text)));
        const FileMessageData fileRecord = *file;
        connect(download, &QPushButton::clicked, card, [this, fileRecord] {
            if (m_handlers.onFileDownload)
                m_handlers.onFileDownload(fileRecord);
        });
        column->addWidget(download);
        new ChatFileCardClick(card, [this, fileRecord] {
            if (m_handlers.onFilePreview)
                m_handlers.onFilePreview(fileRecord);
        });
        return card;
    }
    case ChatMessageType::text: break;
    }
    // A long message shows its start; the whole of it opens in a window of its own.
    const bool cut = isMessageCut(message.content);
    const QString shown = cut ? shownPartOfMessage(message.content) : message.content;
    auto *text = chatPlainLabel(shown, parent);
    text->setObjectName(u"chatMessageText"_qs);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setContextMenuPolicy(Qt::NoContextMenu);
    const int widest = qMax(120, static_cast<int>(maxWidth));
    text->setMaximumWidth(widest);
    // A wrapping label would take a narrow column of its own; the bubble is as wide as its longest line, up
    // to the widest a bubble may be.
    int natural = 0;
    for (const QString &line : shown.split(u'\n'))
        natural = qMax(natural, text->fontMetrics().horizontalAdvance(line) + 2);
    text->setMinimumWidth(qMin(natural, widest));
    if (!own) {
        QPalette palette = text->palette();
        palette.setColor(QPalette::WindowText, scheme.onSurface);
        text->setPalette(palette);
    }
    if (!cut)
        return text;
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    text->setParent(box);
    column->addWidget(text);
    QPushButton *readAll = core::makeTextButton(l.chatMessageReadAll(), box);
    readAll->setObjectName(u"chatMessageReadAll"_qs);
    core::setButtonInk(readAll, own ? scheme.onPrimary : scheme.primary);
    const QString whole = message.content;
    connect(readAll, &QPushButton::clicked, this, [this, whole] { openWholeMessage(whole); });
    column->addWidget(readAll, 0, Qt::AlignLeft);
    return box;
}

void ChatMessageList::openWholeMessage(const QString &text)
{
    const auto &l = l10n::catalogue();
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"chatWholeMessage"_qs);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(l.chatWholeMessageTitle());
    auto *column = new QVBoxLayout(dialog);
    // Each piece a paragraph: the editor lays out only the paragraphs in view.
    auto *reader = new core::PlainTextEditor(messagePieces(text).join(u'\n'), dialog);
    reader->setObjectName(u"chatWholeMessageText"_qs);
    reader->setReadOnly(true);
    column->addWidget(reader, 1);
    QPushButton *close = core::makeTextButton(l.close(), dialog);
    close->setObjectName(u"chatWholeMessageClose"_qs);
    connect(close, &QPushButton::clicked, dialog, &QDialog::close);
    column->addWidget(close, 0, Qt::AlignRight);
    dialog->resize(qMin(720, qMax(360, window()->width() - 80)), qMin(640, qMax(320, window()->height() - 80)));
    dialog->open();
}

QWidget *ChatMessageList::buildRow(const api::ChatMessage &message)
{
    const bool own = m_handlers.isCurrentUser && m_handlers.isCurrentUser(message);
    const auto &scheme = core::kitScheme(this);
    auto *row = new QWidget;
    row->setObjectName(u"chatMessage_%1"_qs.arg(message.id));
    row->setProperty("own", own);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(12, 4, 12, 4);
    line->setSpacing(8);

    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    const Qt::Alignment side = own ? Qt::AlignRight : Qt::AlignLeft;
    const QColor fill = own ? core::withOpacity(scheme.primary, 128.0 / 255.0) : scheme.surfaceContainerHighest;
    const api::ChatMessage copy = message;
    auto *bubble = new ChatBubble(
        fill,
        [this, copy](QWidget *at) {
            if (m_handlers.onMessageLongPress)
                m_handlers.onMessageLongPress(copy, at);
        },
        row);
    bubble->setObjectName(u"chatBubble"_qs);
    auto *inner = new QVBoxLayout(bubble);
    inner->setContentsMargins(12, 8, 12, 8);
    inner->addWidget(buildBubbleContent(message, own, bubble));
    column->addWidget(bubble, 0, side);

    auto *meta = new QHBoxLayout;
    meta->setSpacing(4);
    if (own)
        meta->addStretch(1);
    QLabel *time = core::makePlainLabel(timeText(message.createdAt), core::UIText::bodySmall(row), row);
    time->setObjectName(u"chatMessageTime"_qs);
    meta->addWidget(time);
    if (own) {
        const bool read = isReadByPartner(message, m_session);
        auto *mark = new core::IconLabel(read ? u"done_all"_qs : u"done"_qs, 14,
                                         read ? scheme.primary : scheme.onSurfaceVariant, row);
        mark->setObjectName(read ? u"chatReadMark"_qs : u"chatSentMark"_qs);
        meta->addWidget(mark);
    } else {
        meta->addStretch(1);
    }
    column->addLayout(meta);

    if (own) {
        line->addStretch(1);
        line->addLayout(column, 0);
        QWidget *avatar = buildOwnAvatar(row);
        avatar->setObjectName(u"chatOwnAvatar"_qs);
        line->addWidget(avatar, 0, Qt::AlignTop);
    } else {
        QWidget *avatar = buildPartnerAvatar(row);
        avatar->setObjectName(u"chatPartnerAvatar"_qs);
        line->addWidget(avatar, 0, Qt::AlignTop);
        line->addLayout(column, 0);
        line->addStretch(1);
    }
    return row;
}

} // namespace porlu::features::chat

#include "moc_chat_message_list.cpp"
