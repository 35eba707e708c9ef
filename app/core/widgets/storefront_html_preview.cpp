/*
 * Shows a source string as plain monospace text under an optional frame. The constructor picks the
 * child widget once by the length of the text: a label for a short source, a scrolling read-only
 * editor for a long one. The text stays fixed after that, and setMinHeight changes only the
 * height. The frame is painted by the widget itself, behind the child.
 */
#include "core/widgets/storefront_html_preview.h"
#include "core/ui_kit/plain_text_editor.h"

#include "core/theme/app_theme.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/text_styles.h"

#include "localizations_scope.h"

#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <cmath>

namespace porlu::core {

StorefrontHtmlPreview::StorefrontHtmlPreview(QString html, qreal minHeight, bool frameless, QWidget *parent)
    : QWidget(parent)
    , m_html(std::move(html))
    , m_minHeight(minHeight)
    , m_frameless(frameless)
{
    setObjectName(u"storefrontHtmlPreview"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    // An empty source shows the placeholder, while html() still returns the empty string.
    const QString shown = m_html.isEmpty() ? l10n::catalogue().htmlNotEntered() : m_html;
    TextStyleSpec style = themeTextStyle(this, TextStyle::bodySmall);
    style.lineHeight = 1.45;
    QFont font = style.font(this->font());
    font.setFamily(u"monospace"_qs);
    font.setStyleHint(QFont::Monospace);
    // The length counts UTF-16 units of the shown text: 4000 still gets the label, 4001 the
    // editor.
    if (shown.size() > kLabelChars) {
        // Plain text, read only: the view never reads the markup it shows.
        m_longText = new PlainTextEditor(this);
        m_longText->setObjectName(u"storefrontHtmlPreviewLongText"_qs);
        m_longText->setReadOnly(true);
        m_longText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        m_longText->setFrameShape(QFrame::NoFrame);
        m_longText->setFont(font);
        m_longText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        m_longText->setPlainText(shown);
        m_longText->setMinimumHeight(kLongSourceHeight);
        m_longText->setMaximumHeight(kLongSourceHeight);
        // Ignored keeps the text's own width hint from widening the page.
        m_longText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        QPalette colours = m_longText->palette();
        // A transparent base lets the frame drawn in paintEvent show through the editor.
        colours.setColor(QPalette::Base, Qt::transparent);
        if (style.colour.isValid())
            colours.setColor(QPalette::Text, style.colour);
        m_longText->setPalette(colours);
        column->addWidget(m_longText);
    } else {
        // A plain-text label never reads the markup it shows.
        m_text = makePlainLabel(shown, style, this);
        m_text->setObjectName(u"storefrontHtmlPreviewText"_qs);
        m_text->setTextFormat(Qt::PlainText);
        m_text->setFont(font);
        m_text->setWordWrap(true);
        m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_text->setOpenExternalLinks(false);
        m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        column->addWidget(m_text);
    }
    column->addStretch(1);
    setMinHeight(m_minHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

void StorefrontHtmlPreview::setMinHeight(qreal minHeight)
{
    m_minHeight = minHeight;
    // Rounds up so that no fraction is lost: 120.2 gives 121. Zero, negative, infinite or NaN
    // heights set no minimum, though minHeight() still returns the value passed in.
    setMinimumHeight(std::isfinite(minHeight) && minHeight > 0 ? static_cast<int>(std::ceil(minHeight)) : 0);
}

void StorefrontHtmlPreview::paintEvent(QPaintEvent *)
{
    if (m_frameless)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData theme = ThemeHelper::themeOf(this);
    // The half-pixel inset keeps the one-pixel border, which is centred on its path, inside the
    // widget.
    paintRoundedFrame(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10,
                      withOpacity(theme.colorScheme.surfaceContainerHighest, 0.2), theme.dividerColor, 1);
}

} // namespace porlu::core
