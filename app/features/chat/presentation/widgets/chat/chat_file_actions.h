#pragma once

#include "features/chat/domain/chat_message_kind.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QNetworkAccessManager;
class QWidget;

namespace porlu::core {
class CoroutineScope;
class IUrlLauncher;
} // namespace porlu::core

namespace porlu::features::chat {

// The text of a text file behind an address, fetched once per address for the life of the process: a plain GET
// of its own (none of the REST client's headers), at most 15 s, at most 1 MiB read. Only http and https
// addresses are fetched.
class ChatTextFileContent : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kMaxBytes = 1024 * 1024;
    static constexpr int kTimeoutMs = 15000;

    struct Value {
        bool loading = true;
        QString text;                   // when loaded
        std::optional<QString> failure; // when the load failed
    };

    explicit ChatTextFileContent(QObject *parent = nullptr);
    ~ChatTextFileContent() override;

    // The process's cache, which the preview dialogs share.
    static ChatTextFileContent &instance();

    // The value of the address, starting its load on first request.
    const Value &valueOf(const QString &address);
    bool isCached(const QString &address) const { return m_values.contains(address); }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    void clear();

Q_SIGNALS:
    void changed(const QString &address);

private:
    void load(const QString &address);

    QNetworkAccessManager *m_network = nullptr;
    QHash<QString, Value> m_values;
    int m_timeoutMs = kTimeoutMs;
};

// What the file and image actions reach: the launcher that opens addresses outside, the text cache, and the
// scope the option sheets belong to.
struct ChatFileActionContext {
    QWidget *context = nullptr;
    core::CoroutineScope *scope = nullptr;
    core::IUrlLauncher *launcher = nullptr;   // null: nothing opens outside
    ChatTextFileContent *textFiles = nullptr; // null: the process's cache
};

// Where a file's preview leads, decided by its type alone.
enum class ChatFilePreviewKind {
    image,
    systemApp,
    text,
    audio,
    video,
    info
};
ChatFilePreviewKind chatFilePreviewKindOf(const QString &fileType);

void chatShowImageOptions(const ChatFileActionContext &actions, const QString &imageUrl);
void chatPreviewImage(QWidget *context, const QString &imageUrl);
void chatDownloadImage(QWidget *context);
void chatShareImage(QWidget *context);
void chatShowFileOptions(const ChatFileActionContext &actions, const FileMessageData &file);
void chatPreviewFile(const ChatFileActionContext &actions, const FileMessageData &file);
void chatDownloadFile(QWidget *context, const FileMessageData &file);
void chatShareFile(QWidget *context);
void chatShowFileInfo(QWidget *context, const FileMessageData &file);
void chatShowVideoPlayer(QWidget *context, const FileMessageData &file);
void chatShowAudioPlayer(QWidget *context, const FileMessageData &file);
void chatShowTextFileContent(QWidget *context, ChatTextFileContent *textFiles, const FileMessageData &file);
// Hands only http and https addresses to the launcher; anything else, or a launcher that declines, gives the
// "Cannot open" toast.
void chatOpenFileWithSystemApp(QWidget *context, core::IUrlLauncher *launcher, const QString &address,
                               const QString &fileName);
QString getFileChatIcon(const QString &fileType);

} // namespace porlu::features::chat
