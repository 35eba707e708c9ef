/*
 * Decides which notice a send reply of the assistant calls for and shows it as a tinted banner.
 * The chat view passes the result of chatSmartSupportNoticeFrom to setNotice, which stores it,
 * fills the icon and text and asks for a repaint. The stored tone is the shared state: toneColour
 * turns it into a colour for both the icon and the frame drawn in paintEvent.
 */
#include "features/chat/presentation/widgets/chat/chat_smart_support_notice.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace porlu::features::chat {

// The order of the tests settles overlapping answers. A knowledge source wins even if human
// support is required; that flag then beats an error source, so an error with the flag set gives
// the fallback warning, not the error notice. A reply without a source still gets the fallback
// notice when the flag is true. Absent flags count as false.
std::optional<SmartSupportNotice> chatSmartSupportNoticeFrom(const std::optional<api::MessageSendResponseDTO> &reply)
{
    using Source = api::MessageSendResponseDTOAutoReplySourceEnum;
    if (!reply)
        return std::nullopt;
    const auto &l = l10n::catalogue();
    const std::optional<Source> source = reply->autoReplySource;
    if (source == Source(Source::KNOWLEDGE))
        return SmartSupportNotice{l.smartSupportKnowledgeNotice(), u"menu_book"_qs, SmartSupportNoticeTone::info};
    if (source == Source(Source::FALLBACK) || reply->humanSupportRequired.value_or(false)) {
        if (reply->pendingQuestionRecorded.value_or(false))
            return SmartSupportNotice{l.smartSupportFallbackRecordedNotice(), u"support_agent"_qs,
                                      SmartSupportNoticeTone::warning};
        return SmartSupportNotice{l.smartSupportFallbackNotice(), u"support_agent"_qs, SmartSupportNoticeTone::warning};
    }
    if (source == Source(Source::ERROR_))
        return SmartSupportNotice{l.smartSupportErrorNotice(), u"error_outline"_qs, SmartSupportNoticeTone::error};
    return std::nullopt;
}

SmartSupportNoticeBanner::SmartSupportNoticeBanner(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"chatSmartSupportBanner"_qs);
    auto *row = new QHBoxLayout(this);
    // The box is drawn 8 in from the sides and 4 from top and bottom; the content sits 12 inside it.
    row->setContentsMargins(20, 14, 20, 14);
    row->setSpacing(8);
    m_icon = core::makeTextLabel(this);
    m_icon->setFixedSize(18, 18);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    core::TextStyleSpec style = core::UIText::bodySmall(this);
    m_text = core::makePlainLabel(QString(), style, this);
    m_text->setObjectName(u"chatSmartSupportBannerText"_qs);
    m_text->setWordWrap(true);
    // With the Minimum policy the size hint is also the least height, so the layout does not
    // squeeze wrapped lines to make room for its neighbours.
    m_text->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    row->addWidget(m_text, 1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

QColor SmartSupportNoticeBanner::toneColour() const
{
    const auto &scheme = core::kitScheme(this);
    switch (m_notice.tone) {
    case SmartSupportNoticeTone::info: return scheme.primary;
    // A scheme may leave the tertiary colour unset, which shows as an invalid QColor; the
    // secondary colour then stands in.
    case SmartSupportNoticeTone::warning: return scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary;
    case SmartSupportNoticeTone::error: return scheme.error;
    }
    return scheme.primary;
}

void SmartSupportNoticeBanner::setNotice(const SmartSupportNotice &notice)
{
    // Stored before anything else because toneColour reads m_notice; the icon would otherwise be
    // tinted by the previous notice.
    m_notice = notice;
    const auto &scheme = core::kitScheme(this);
    m_icon->setPixmap(core::kitIcon(notice.icon, toneColour(), 18).pixmap(18, 18));
    m_text->setText(notice.text);
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, scheme.onSurface);
    m_text->setPalette(palette);
    update();
}

void SmartSupportNoticeBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor tone = toneColour();
    // The extra half unit puts the centre of a 1-wide line in the middle of a pixel column: on a
    // banner 400 wide the rectangle runs from 8.5 to 391.5.
    core::paintRoundedFrame(painter, QRectF(rect()).adjusted(8.5, 4.5, -8.5, -4.5), 8, core::withOpacity(tone, 0.10),
                            core::withOpacity(tone, 0.28), 1);
}

} // namespace porlu::features::chat

#include "moc_chat_smart_support_notice.cpp"
