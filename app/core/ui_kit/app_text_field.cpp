/*
 * Builds a labelled form input around one of two Qt editors, turns typing into start and stop
 * notices, and asks the user for image files. In the field, an edit in either editor passes
 * through changed(), which enforces the multi-line limit, updates the counter and then calls the
 * owner's callback. Focus, errors and theme changes meet in restyle(), which derives the outline
 * from the stored error and focus state. The debouncer works apart from the field: its owner feeds
 * it texts, and a restarted timer decides when a burst is over. The image pickers are coroutines
 * that return either a non-empty result or none.
 */
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/plain_text_editor.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_controls.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

namespace porlu::core {

// ---- AppTextField ----

AppTextField::AppTextField(Options options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    setObjectName(u"appTextField"_qs);
    const AppColorScheme &scheme = kitScheme(parent);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_labelWidget = makePlainLabel(
        m_options.label, themeTextStyle(parent, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant), this);
    m_labelWidget->setObjectName(u"appTextFieldLabel"_qs);
    column->addWidget(m_labelWidget);

    m_box = new RoundedPanel(QColor(), QColor(), 8, this);
    m_box->setObjectName(u"appTextFieldBox"_qs);
    auto *row = new QHBoxLayout(m_box);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(8);
    if (m_options.prefixIcon)
        row->addWidget(m_options.prefixIcon);
    // Either condition selects the multi-line editor. With maxLines 1 and the multiline keyboard
    // type it is still chosen, and the height below is then that of qMax(2, 1) = 2 lines.
    const bool multiline = m_options.maxLines > 1 || m_options.keyboardType == KeyboardType::multiline;
    QWidget *editor = nullptr;
    if (multiline) {
        m_multi = new PlainTextEditor(m_box);
        m_multi->setFrameShape(QFrame::NoFrame);
        // Tab moves on to the next field instead of inserting a tab character.
        m_multi->setTabChangesFocus(true);
        // The height is fixed, so longer text scrolls. With a line spacing of 16 and maxLines 4 it
        // is 16 * 4 + 8 = 72.
        m_multi->setFixedHeight(QFontMetrics(m_multi->font()).lineSpacing() * qMax(2, m_options.maxLines) + 8);
        if (m_options.hint)
            m_multi->setPlaceholderText(*m_options.hint);
        connect(m_multi, &QPlainTextEdit::textChanged, this, &AppTextField::changed);
        editor = m_multi;
    } else {
        m_line = new QLineEdit(m_box);
        m_line->setFrame(false);
        if (m_options.hint)
            m_line->setPlaceholderText(*m_options.hint);
        if (m_options.obscureText)
            m_line->setEchoMode(QLineEdit::Password);
        // QLineEdit enforces this limit itself. The multi-line editor has no such setting, so
        // changed() cuts its text.
        if (m_options.maxLength)
            m_line->setMaxLength(*m_options.maxLength);
        switch (m_options.keyboardType) {
        case KeyboardType::number: m_line->setInputMethodHints(Qt::ImhFormattedNumbersOnly); break;
        case KeyboardType::email: m_line->setInputMethodHints(Qt::ImhEmailCharactersOnly); break;
        case KeyboardType::phone: m_line->setInputMethodHints(Qt::ImhDialableCharactersOnly); break;
        default: break;
        }
        connect(m_line, &QLineEdit::textChanged, this, &AppTextField::changed);
        editor = m_line;
    }
    editor->setObjectName(u"appTextFieldEditor"_qs);
    // The box draws the outline and the fill: the editor is frameless and paints only its text.
    if (m_multi)
        m_multi->viewport()->setAutoFillBackground(false);
    // Focus events go to the editor and not to this widget; the filter is how the outline learns
    // of them.
    editor->installEventFilter(this);
    // The visible label is a separate widget, so the editor needs the name itself for assistive
    // tools.
    editor->setAccessibleName(m_options.label);
    applyEditorPalette(editor, scheme);
    row->addWidget(editor, 1);
    if (m_options.suffixIcon)
        row->addWidget(m_options.suffixIcon);
    column->addWidget(m_box);

    auto *footer = new QHBoxLayout;
    m_errorLabel =
        makePlainLabel(QString(), themeTextStyle(parent, TextStyle::bodySmall, std::nullopt, scheme.error), this);
    m_errorLabel->setObjectName(u"appTextFieldError"_qs);
    m_errorLabel->hide();
    footer->addWidget(m_errorLabel, 1);
    if (m_options.maxLength) {
        m_counter =
            makePlainLabel(u"0/%1"_qs.arg(*m_options.maxLength),
                           themeTextStyle(parent, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant), this);
        m_counter->setObjectName(u"appTextFieldCounter"_qs);
        footer->addWidget(m_counter, 0, Qt::AlignRight);
    }
    column->addLayout(footer);
    // The box was created with invalid colours; this gives it its first fill and outline.
    restyle();
}

QString AppTextField::text() const
{
    // The constructor creates exactly one of m_line and m_multi, so a null m_line means that
    // m_multi is set.
    return m_line ? m_line->text() : m_multi->toPlainText();
}

void AppTextField::setText(const QString &text)
{
    // The change comes back through the editor's textChanged signal, so the counter and onChanged
    // follow text set by code as well as typed text.
    if (m_line)
        m_line->setText(text);
    else
        m_multi->setPlainText(text);
}

void AppTextField::setLabel(const QString &label)
{
    m_options.label = label;
    m_labelWidget->setText(label);
    (m_line ? static_cast<QWidget *>(m_line) : m_multi)->setAccessibleName(label);
}

void AppTextField::setHint(const QString &hint)
{
    m_options.hint = hint;
    if (m_line)
        m_line->setPlaceholderText(hint);
    else
        m_multi->setPlaceholderText(hint);
}

QWidget *AppTextField::prefixIcon(const QString &name, const QWidget *context)
{
    // Created without a parent: the field's row layout places it in the box, which then owns it.
    // Being an IconLabel, it is tinted again by changeEvent() when the palette changes.
    return new IconLabel(name, 20, kitScheme(context).onSurfaceVariant);
}

void AppTextField::clearError()
{
    showError(std::nullopt);
}

void AppTextField::showError(std::optional<QString> error)
{
    // Presence counts, not content: an error holding an empty string still gives the error outline
    // and makes validate() return false.
    m_error = std::move(error);
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
    restyle();
}

int AppTextField::characterCount(const QString &text)
{
    // The finder starts at 0 and each step lands on the end of one cluster, with -1 after the
    // last. An "e" followed by a combining accent is two QChars but one step; empty text gives 0.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

QString AppTextField::firstCharacters(const QString &text, int count)
{
    if (count <= 0)
        return QString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    // For "abc" and count 2 the boundaries are 1 and 2, so left(2) gives "ab". With count 5 the
    // fourth step returns -1 and the whole text is returned.
    for (int taken = 0; taken < count; ++taken) {
        const qsizetype next = finder.toNextBoundary();
        if (next == -1)
            return text;
        end = next;
    }
    return text.left(end);
}

void AppTextField::changed()
{
    // Counted and cut as the buyer sees characters: an emoji or an accented letter is one, and never cut in half.
    if (m_multi && m_options.maxLength && characterCount(m_multi->toPlainText()) > *m_options.maxLength) {
        // Without the blocker, setPlainText() would emit textChanged and enter changed() again,
        // calling onChanged twice for one edit.
        const QSignalBlocker block(m_multi);
        m_multi->setPlainText(firstCharacters(m_multi->toPlainText(), *m_options.maxLength));
        // setPlainText() leaves the cursor at the start, where further typing would go in front of
        // the text.
        m_multi->moveCursor(QTextCursor::End);
    }
    const QString current = text();
    // A counter exists only when maxLength is set, so the limit can be read here. The single-line
    // count is in UTF-16 units, the same units in which QLineEdit applies its maximum.
    if (m_counter)
        m_counter->setText(
            u"%1/%2"_qs.arg(m_multi ? characterCount(current) : current.size()).arg(*m_options.maxLength));
    // Called last, so the owner receives the text after any cut.
    if (m_options.onChanged)
        m_options.onChanged(current);
}

bool AppTextField::validate()
{
    // Replaces whatever error was shown, including one set through showError(). Without a
    // validator the error is cleared and the result is true.
    showError(m_options.validator ? m_options.validator(text()) : std::nullopt);
    return !m_error.has_value();
}

bool AppTextField::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        m_focused = event->type() == QEvent::FocusIn;
        restyle();
    }
    // The event is only observed; the editor must still receive it to handle its own focus.
    return QWidget::eventFilter(watched, event);
}

void AppTextField::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A new theme comes as a new palette; the box's colours are its own style sheet.
    if (event->type() == QEvent::PaletteChange && m_box) {
        // The kit's leading symbol was tinted for the theme it was built in.
        if (auto *icon = qobject_cast<IconLabel *>(m_options.prefixIcon))
            icon->setIcon(icon->iconName(), kitScheme(this).onSurfaceVariant);
        // The label's and the editor's colours are their own palettes; the application's new style sheet puts
        // back the palettes they had when it was last applied, so they are set again once it has.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The scheme is looked up when the queued call runs, not when it was queued. With
                // this as context, Qt drops the call if the field is destroyed first.
                applyTextStyle(m_labelWidget, themeTextStyle(this, TextStyle::bodySmall, std::nullopt,
                                                             kitScheme(this).onSurfaceVariant));
                applyEditorPalette(m_line ? static_cast<QWidget *>(m_line) : m_multi, kitScheme(this));
            },
            Qt::QueuedConnection);
        restyle();
    }
}

void AppTextField::applyEditorPalette(QWidget *editor, const AppColorScheme &scheme)
{
    // Starts from the editor's current palette so that the other roles stay as they are. The
    // transparent base lets the fill of the box show through.
    QPalette editorPalette = editor->palette();
    editorPalette.setColor(QPalette::Text, scheme.onSurface);
    editorPalette.setColor(QPalette::PlaceholderText, scheme.onSurfaceVariant);
    editorPalette.setColor(QPalette::Base, Qt::transparent);
    editor->setPalette(editorPalette);
}

void AppTextField::restyle()
{
    const AppColorScheme &scheme = kitScheme(this);
    // An error outranks focus: a focused field with an error keeps the error colour, and returns
    // to the primary colour once the error is cleared.
    const QColor border = m_error ? scheme.error : (m_focused ? scheme.primary : scheme.outlineVariant);
    m_box->setColours(scheme.surface, border);
    m_box->setProperty("borderColor", border);
}

// ---- TypingDebouncer ----

TypingDebouncer::TypingDebouncer(int delayMs, TypingCall onStartTyping, TypingCall onStopTyping,
                                 std::function<void(const LogText &)> onLog, KitClock &clock, QObject *parent)
    : QObject(parent)
    , m_delayMs(delayMs)
    , m_onStart(std::move(onStartTyping))
    , m_onStop(std::move(onStopTyping))
    , m_onLog(std::move(onLog))
    , m_clock(clock)
{}

bool TypingDebouncer::hasPendingStop() const
{
    return m_timer && m_timer->isActive();
}

void TypingDebouncer::onTextChanged(const QString &text, qint64 receiverId)
{
    // With a delay of 1000 ms and edits at 0, 400 and 800, the start call is made at 0 and the
    // stop call at 1800. Empty text ends the burst at once.
    if (!text.isEmpty()) {
        if (!m_typing)
            startTyping(receiverId);
        // A new timer for each edit restarts the delay and drops the old connection, so a timeout
        // uses the receiver of the latest text.
        delete m_timer;
        m_timer = m_clock.createTimer(this);
        connect(m_timer, &KitTimer::timeout, this, [this, receiverId] {
            if (m_typing)
                stopTyping(receiverId);
        });
        m_timer->start(m_delayMs);
        return;
    }
    if (m_timer)
        m_timer->stop();
    if (m_typing)
        stopTyping(receiverId);
}

void TypingDebouncer::startTyping(qint64 receiverId)
{
    if (m_typing)
        return;
    // Set before the call so that further edits in the burst do not start again. If the call
    // throws, the flag is reset below and the next non-empty edit tries again.
    m_typing = true;
    if (m_onLog)
        m_onLog(u"Started typing to user: "_qs + QString::number(receiverId));
    try {
        // The task is not awaited. The catch covers what is thrown here, such as
        // std::bad_function_call from an empty m_onStart.
        sendInBackground(m_onStart(receiverId), u"Typing start notice"_qs);
    } catch (const std::exception &error) {
        if (m_onLog)
            m_onLog(u"Failed to start typing: "_qs + logTextOf(error));
        m_typing = false;
    }
}

void TypingDebouncer::stopTyping(qint64 receiverId)
{
    if (!m_typing)
        return;
    // Stays cleared even if the stop call throws, so a failed stop is logged but not repeated.
    m_typing = false;
    if (m_onLog)
        m_onLog(u"Stopped typing to user: "_qs + QString::number(receiverId));
    try {
        sendInBackground(m_onStop(receiverId), u"Typing stop notice"_qs);
    } catch (const std::exception &error) {
        if (m_onLog)
            m_onLog(u"Failed to stop typing: "_qs + logTextOf(error));
    }
}

void TypingDebouncer::dispose()
{
    // Only the pending timeout is cancelled: no stop call is made, and isTyping() keeps its value.
    if (m_timer)
        m_timer->stop();
}

// ---- image picking ----

QCoro::Task<std::optional<QStringList>> DesktopImageFilePicker::pickImageFiles(bool allowMultiple, QWidget *context)
{
    const QString filter = u"Images (*.png *.jpg *.jpeg *.webp *.gif *.bmp)"_qs;
    QStringList files;
    // Guarded, as the static pickers guard theirs: the context may close while the picker is open.
    QPointer<QFileDialog> dialog = new QFileDialog(context, QString(), QString(), filter);
    dialog->setFileMode(allowMultiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    fitFileDialog(dialog);
    // exec() runs its own event loop, in which the parent may delete the dialog. The pointer is
    // therefore tested after exec() returns and before the selection is read.
    if (dialog->exec() == QDialog::Accepted && dialog)
        files = dialog->selectedFiles();
    delete dialog.data();
    // Cancelling and losing the dialog both leave the list empty and are reported alike.
    if (files.isEmpty())
        co_return std::nullopt;
    co_return files;
}

QCoro::Task<std::optional<QStringList>> DirectImagePicker::pickImages(QPointer<QWidget> context, bool allowMultiple,
                                                                      IImageFilePicker *picker)
{
    // Lives in the coroutine frame, so the fallback picker lasts until the awaited task has
    // finished.
    DesktopImageFilePicker desktop;
    if (!picker)
        picker = &desktop;
    auto chosen = co_await attempt(picker->pickImageFiles(allowMultiple, context.data()));
    if (!chosen) {
        // The context may have been destroyed during the await; the QPointer is then null and the
        // failure ends without a toast.
        if (context) {
            const auto &l = l10n::catalogue();
            const QString detail = ErrorDisplayHelper::getErrorMessage(chosen.failure(), l.operationFailed());
            AppToast::error(context.data(), l.avatarSelectImageFailed(detail));
        }
        co_return std::nullopt;
    }
    // Two layers: chosen tells whether the picker failed, and *chosen is empty when the user
    // cancelled.
    if (!*chosen)
        co_return std::nullopt;
    QStringList paths;
    for (const QString &path : **chosen) {
        if (!path.isEmpty())
            paths.append(path);
    }
    // If the picker gave only empty paths, nothing usable is left. Returning none here keeps the
    // list non-empty for callers.
    if (paths.isEmpty())
        co_return std::nullopt;
    co_return paths;
}

QCoro::Task<std::optional<QString>> DirectImagePicker::pickSingleImage(QPointer<QWidget> context,
                                                                       IImageFilePicker *picker)
{
    std::optional<QStringList> files = co_await pickImages(context, false, picker);
    if (!files)
        co_return std::nullopt;
    // first() needs a non-empty list, which pickImages() guarantees. If a custom picker returns
    // several files anyway, the rest are ignored.
    QString first = files->first();
    co_return first;
}

} // namespace porlu::core
