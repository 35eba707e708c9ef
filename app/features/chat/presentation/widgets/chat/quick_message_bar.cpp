/*
 * Shows prepared messages as a row of clickable chips and sends the clicked one to the receiver. A
 * click launches sendQuickMessage in the bar's own coroutine scope, and textToSend puts the
 * product line in front if there is one. While a request runs, setSending disables the chips and
 * m_sending turns further sends away. The outcome goes either to the onSent callback or to an
 * error message, and after both the chips are enabled again.
 */
#include "features/chat/presentation/widgets/chat/quick_message_bar.h"

#include "core/async/attempt.h"
#include "core/services/sse/chat_sse_service.h"
#include "core/ui_kit/kit_controls.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/plain_text.h"
#include "core/utils/error_display_helper.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

namespace porlu::features::chat {

QuickMessageBar::QuickMessageBar(QStringList messages, qint64 receiverId, std::optional<qint64> productId,
                                 std::optional<QString> productName, core::ChatSseService &sender,
                                 std::function<void(const QString &)> onSent, QWidget *parent)
    : QWidget(parent)
    , m_messages(std::move(messages))
    , m_receiverId(receiverId)
    , m_productId(productId)
    , m_productName(std::move(productName))
    , m_sender(sender)
    , m_onSent(std::move(onSent))
{
    setObjectName(u"quickMessageBar"_qs);
    const auto &scheme = core::kitScheme(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 4, 4);
    row->setSpacing(4);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"quickMessageScroll"_qs);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *strip = new QWidget(scroll);
    auto *chips = new QHBoxLayout(strip);
    chips->setContentsMargins(0, 4, 0, 4);
    chips->setSpacing(8);
    int index = 0;
    for (const QString &message : std::as_const(m_messages)) {
        auto *chip = new QPushButton(message, strip);
        chip->setObjectName(u"quickMessageChip_%1"_qs.arg(index++));
        core::setChip(chip);
        // The message is captured by value, so a click depends neither on the loop's reference nor
        // on the text of the button.
        connect(chip, &QPushButton::clicked, this,
                [this, message] { m_actions.launch(sendQuickMessage(message), u"QuickMessageBar.send"_qs); });
        chips->addWidget(chip);
        m_chips.append(chip);
    }
    // The strip grows with the scroll area, and this stretch takes the spare width so that a few
    // chips stay together at the left.
    chips->addStretch(1);
    scroll->setWidget(strip);
    // As tall as the chips and the sideways scroll bar under them, so the bar never cuts a chip.
    scroll->setFixedHeight(
        strip->sizeHint().height()
        + scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll->horizontalScrollBar()));
    row->addWidget(scroll, 1);
    auto *close = new QToolButton(this);
    close->setObjectName(u"quickMessageClose"_qs);
    close->setAutoRaise(true);
    close->setIcon(core::kitIcon(u"close"_qs, scheme.onSurfaceVariant, 20));
    close->setToolTip(core::plainToolTip(l10n::catalogue().adminClose()));
    close->setAccessibleName(l10n::catalogue().adminClose());
    connect(close, &QToolButton::clicked, this, [this] {
        // Widget visibility also depends on the parents, so the flag records the closing itself
        // for isShown().
        m_shown = false;
        hide();
    });
    row->addWidget(close);
    setVisible(!m_messages.isEmpty());
}

QString QuickMessageBar::textToSend(const QString &text) const
{
    // Both parts are needed: with an id but no name the text goes out unchanged.
    if (m_productId && m_productName)
        return l10n::catalogue().quickMessageProductContext(*m_productName, QString::number(*m_productId)) + text;
    return text;
}

void QuickMessageBar::setSending(bool sending)
{
    m_sending = sending;
    for (QPushButton *chip : std::as_const(m_chips))
        chip->setEnabled(!sending);
}

QCoro::Task<> QuickMessageBar::sendQuickMessage(QString text)
{
    if (m_sending || text.isEmpty())
        co_return;
    setSending(true);
    // Kept in a local because the callback must receive exactly what was sent, product line
    // included.
    const QString content = textToSend(text);
    auto sent = co_await m_actions.guard(core::attempt(m_sender.sendMessage(m_receiverId, content)));
    if (sent) {
        if (m_onSent)
            m_onSent(content);
    } else {
        core::ErrorDisplayHelper::showError(this, sent.failure(), u"Failed to send message"_qs);
    }
    // Reached after success and failure alike, so a failed message can be tried again with the
    // same chip.
    setSending(false);
}

} // namespace porlu::features::chat

#include "moc_quick_message_bar.cpp"
