#include "features/chat/presentation/widgets/chat/chat_message_input_bar.h"

#include "core/theme/app_theme.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

namespace porlu::features::chat {

namespace {

QToolButton *chatBarButton(const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(40, 40);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

ChatMessageInputBar::ChatMessageInputBar(ChatMessageInputBarHandlers handlers, QWidget *parent)
    : QWidget(parent)
    , m_handlers(std::move(handlers))
{
    setObjectName(u"chatMessageInputBar"_qs);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 10, 8, 8);
    row->setSpacing(4);
    m_image = chatBarButton(u"chatInputImageButton"_qs, this);
    connect(m_image, &QToolButton::clicked, this, [this] {
        if (m_handlers.onPickImage)
            m_handlers.onPickImage();
    });
    row->addWidget(m_image);
    m_call = chatBarButton(u"chatInputCallButton"_qs, this);
    m_callSpinner = new core::ProgressSpinner(18, 2, m_call);
    m_callSpinner->move(11, 11);
    connect(m_call, &QToolButton::clicked, this, [this] {
        if (!m_flags.isCalling && m_handlers.onStartCall)
            m_handlers.onStartCall();
    });
    row->addWidget(m_call);
    m_cancelEdit = chatBarButton(u"chatInputCancelEditButton"_qs, this);
    connect(m_cancelEdit, &QToolButton::clicked, this, [this] {
        if (m_handlers.onCancelEdit)
            m_handlers.onCancelEdit();
    });
    row->addWidget(m_cancelEdit);
    m_field = new QLineEdit(this);
    m_field->setObjectName(u"chatInputField"_qs);
    // Framed, so the program's style draws it as the kit's text field (border, field colour, padding): a frameless
    // field is only the toolkit's bare box, its text against the left edge.
    m_field->setMinimumHeight(40);
    m_field->installEventFilter(this);
    // What the user types, not what the view puts there (an edited message's text, the cleared input).
    connect(m_field, &QLineEdit::textEdited, this, [this] {
        if (m_handlers.onTextChanged)
            m_handlers.onTextChanged();
    });
    // Return is the send button's key: while a message is on its way it waits the same way.
    connect(m_field, &QLineEdit::returnPressed, this, [this] { submit(); });
    row->addWidget(m_field, 1);
    m_send = chatBarButton(u"chatInputSendButton"_qs, this);
    m_sendSpinner = new core::ProgressSpinner(18, 2, m_send);
    m_sendSpinner->move(11, 11);
    connect(m_send, &QToolButton::clicked, this, [this] { submit(); });
    row->addWidget(m_send);
    apply();
}

void ChatMessageInputBar::setFlags(ChatMessageInputBarFlags flags)
{
    if (flags == m_flags)
        return;
    m_flags = flags;
    apply();
}

QString ChatMessageInputBar::text() const
{
    return m_field->text();
}

void ChatMessageInputBar::setText(const QString &text)
{
    m_field->setText(text);
}

void ChatMessageInputBar::submit()
{
    if (m_flags.isSending || m_flags.isUploading) {
        core::AppToast::info(this, l10n::catalogue().sendingMessage());
        return;
    }
    if (m_flags.isEditing) {
        if (m_handlers.onSaveEdit)
            m_handlers.onSaveEdit();
    } else if (m_handlers.onSend) {
        m_handlers.onSend();
    }
}

void ChatMessageInputBar::apply()
{
    const auto &l = l10n::catalogue();
    const auto &scheme = core::kitScheme(this);
    const bool busy = m_flags.isSending || m_flags.isUploading;
    m_image->setIcon(core::kitIcon(u"add_photo_alternate"_qs, scheme.onSurfaceVariant, 24));
    m_image->setToolTip(core::plainToolTip(l.sellerUploadImage()));
    m_image->setAccessibleName(l.sellerUploadImage());
    m_image->setEnabled(!busy);

    m_call->setIcon(m_flags.isCalling ? QIcon() : core::kitIcon(u"call"_qs, scheme.onSurfaceVariant, 24));
    m_callSpinner->setVisible(m_flags.isCalling);
    m_call->setEnabled(!m_flags.isCalling);
    m_call->setToolTip(core::plainToolTip(m_flags.isCalling ? l.callInProgressWait() : l.voiceCall()));
    m_call->setAccessibleName(m_flags.isCalling ? l.callInProgress() : l.voiceCall());

    m_cancelEdit->setVisible(m_flags.isEditing);
    m_cancelEdit->setIcon(core::kitIcon(u"close"_qs, scheme.onSurfaceVariant, 20));
    m_cancelEdit->setToolTip(core::plainToolTip(l.adminClose()));
    m_cancelEdit->setAccessibleName(l.cancelEditingMessage());

    // The field stays editable while a message is on its way (it is never disabled): what is typed meanwhile is
    // kept, only the send button waits.
    m_field->setPlaceholderText(m_flags.isEditing ? u"Edit message..."_qs : l.enterMessage());

    m_sendSpinner->setVisible(busy);
    m_send->setIcon(busy ? QIcon() : core::kitIcon(m_flags.isEditing ? u"check"_qs : u"send"_qs, scheme.primary, 24));
    m_send->setToolTip(core::plainToolTip(l.confirm()));
    m_send->setAccessibleName(m_flags.isEditing ? l.saveEditedMessage() : l.sendMessage());
    m_send->setEnabled(true);
}

bool ChatMessageInputBar::eventFilter(QObject *watched, QEvent *event)
{
    // The theme's padding and font reach the field only when it is polished, after the row has measured it:
    // without a new minimum the row keeps the bare field's height and cuts the text's lower edge.
    if (watched == m_field
        && (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange
            || event->type() == QEvent::FontChange)) {
        const int needed = qMax(40, m_field->sizeHint().height());
        if (m_field->minimumHeight() != needed)
            m_field->setMinimumHeight(needed);
    }
    return QWidget::eventFilter(watched, event);
}

void ChatMessageInputBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), core::ThemeHelper::getBackgroundColor(this));
    // A faint shadow above the bar.
    QLinearGradient shade(0, 0, 0, 4);
    shade.setColorAt(0, core::withOpacity(core::kitScheme(this).shadow, 0.10));
    shade.setColorAt(1, Qt::transparent);
    painter.fillRect(QRect(0, 0, width(), 4), shade);
}

TypingIndicatorBar::TypingIndicatorBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"typingIndicatorBar"_qs);
    const auto &scheme = core::kitScheme(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 4, 16, 4);
    row->setSpacing(8);
    row->addWidget(
        new core::IconDisc(u"person"_qs, 24, 16, scheme.surfaceContainerHighest, scheme.onSurfaceVariant, this));
    core::TextStyleSpec style = core::UIText::bodySmall(this);
    QLabel *text = core::makePlainLabel(l10n::catalogue().chatPartnerTyping(), style, this);
    text->setObjectName(u"typingIndicatorText"_qs);
    QFont italic = text->font();
    italic.setItalic(true);
    text->setFont(italic);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, scheme.onSurfaceVariant);
    text->setPalette(palette);
    row->addWidget(text);
    auto *spinner = new core::ProgressSpinner(14, 2, this);
    spinner->setColor(scheme.primary);
    row->addWidget(spinner);
    row->addStretch(1);
}

} // namespace porlu::features::chat

#include "moc_chat_message_input_bar.cpp"
