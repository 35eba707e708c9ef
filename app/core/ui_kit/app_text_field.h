#pragma once

#include "porlu/api/log_text.h"

#include "core/ui_kit/kit_clock.h"

#include <QCoroTask>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace porlu::core {

class RoundedPanel;

struct AppColorScheme;

enum class KeyboardType {
    text,
    number,
    email,
    phone,
    multiline
};

// The themed text input of the forms: a label above, radius-8 outline (primary while focused, error colour
// with an error), an error line, and a counter when maxLength is given. Enter submits nothing.
class AppTextField : public QWidget
{
    Q_OBJECT

public:
    struct Options {
        QString label;
        std::optional<QString> hint;
        KeyboardType keyboardType = KeyboardType::text;
        bool obscureText = false;
        QWidget *prefixIcon = nullptr;
        QWidget *suffixIcon = nullptr;
        int maxLines = 1;
        std::optional<int> maxLength;
        std::function<void(const QString &)> onChanged;
        std::function<std::optional<QString>(const QString &)> validator;
    };

    explicit AppTextField(Options options, QWidget *parent = nullptr);

    // The kit's look of a leading icon: the Material icon of that name at 20 in the theme's muted colour.
    static QWidget *prefixIcon(const QString &name, const QWidget *context);

    QString text() const;
    void setText(const QString &text);
    // For a change of language after construction.
    void setLabel(const QString &label);
    void setHint(const QString &hint);
    // Runs the validator and shows its error; true when there is none.
    bool validate();
    // Clears a shown error without validating.
    void clearError();
    // Shows an error from outside the field (a server's refusal) until the next validation.
    void showError(std::optional<QString> error);
    std::optional<QString> errorText() const { return m_error; }
    QLineEdit *lineEdit() const { return m_line; }
    QPlainTextEdit *textEdit() const { return m_multi; }
    QLabel *counter() const { return m_counter; }

    // Characters as a reader counts them (grapheme clusters), and the text cut to its first `count` of them.
    static int characterCount(const QString &text);
    static QString firstCharacters(const QString &text, int count);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void changed();
    void restyle();
    static void applyEditorPalette(QWidget *editor, const AppColorScheme &scheme);

    Options m_options;
    QLabel *m_labelWidget;
    RoundedPanel *m_box = nullptr;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_multi = nullptr;
    QLabel *m_errorLabel;
    QLabel *m_counter = nullptr;
    std::optional<QString> m_error;
    bool m_focused = false;
};

// One start and one stop signal per burst of typing, for the other party's typing indicator.
class TypingDebouncer : public QObject
{
    Q_OBJECT

public:
    using TypingCall = std::function<QCoro::Task<>(qint64 receiverId)>;

    TypingDebouncer(int delayMs, TypingCall onStartTyping, TypingCall onStopTyping,
                    std::function<void(const LogText &)> onLog, KitClock &clock = KitClock::system(),
                    QObject *parent = nullptr);

    void onTextChanged(const QString &text, qint64 receiverId);
    void dispose();
    bool isTyping() const { return m_typing; }
    bool hasPendingStop() const;

private:
    void startTyping(qint64 receiverId);
    void stopTyping(qint64 receiverId);

    int m_delayMs;
    TypingCall m_onStart;
    TypingCall m_onStop;
    std::function<void(const LogText &)> m_onLog;
    KitClock &m_clock;
    KitTimer *m_timer = nullptr;
    bool m_typing = false;
};

// The platform's file picker for images; the desktop dialog unless the program registers another.
class IImageFilePicker
{
public:
    virtual ~IImageFilePicker() = default;
    // The chosen paths (an entry may be empty for a file without a path), or none when cancelled.
    virtual QCoro::Task<std::optional<QStringList>> pickImageFiles(bool allowMultiple, QWidget *context) = 0;
};

class DesktopImageFilePicker final : public IImageFilePicker
{
public:
    QCoro::Task<std::optional<QStringList>> pickImageFiles(bool allowMultiple, QWidget *context) override;
};

class DirectImagePicker
{
public:
    // A non-empty list of file paths, or none. Never throws; a failure shows an error toast while the
    // context is still there. Without a picker it asks with the desktop file dialog.
    static QCoro::Task<std::optional<QStringList>> pickImages(QPointer<QWidget> context, bool allowMultiple,
                                                              IImageFilePicker *picker = nullptr);
    static QCoro::Task<std::optional<QString>> pickSingleImage(QPointer<QWidget> context,
                                                               IImageFilePicker *picker = nullptr);
};

} // namespace porlu::core
