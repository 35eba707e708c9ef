#include "features/store/presentation/widgets/storefront_home_platform_renderer.h"

#include "core/ui_kit/text_styles.h"

#include "localizations_scope.h"

#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace porlu::features::store {

StorefrontHomePlatformRenderer::StorefrontHomePlatformRenderer(QString html, qreal minHeight,
                                                               std::optional<qint64> sellerId, QList<qint64> productIds,
                                                               bool scrollable, QWidget *parent)
    : QWidget(parent)
    , m_html(std::move(html))
    , m_minHeight(minHeight)
    , m_sellerId(sellerId)
    , m_productIds(std::move(productIds))
    , m_scrollable(scrollable)
{
    setObjectName(u"storefrontHomePlatformRenderer"_qs);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    // The white page, whatever the theme.
    auto *page = new QWidget;
    page->setObjectName(u"storefrontHomePage"_qs);
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, QColor(0x17202A));
    page->setPalette(palette);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    const QString shown = m_html.isEmpty() ? l10n::catalogue().htmlNotEntered() : m_html;
    core::TextStyleSpec style = core::themeTextStyle(this, core::TextStyle::bodySmall, std::nullopt, QColor(0x17202A));
    style.lineHeight = 1.45;
    // The seller's document as text: a label with plain text never interprets it.
    m_text = core::makePlainLabel(shown, style, page);
    m_text->setObjectName(u"storefrontHomeSourceText"_qs);
    QFont font = m_text->font();
    font.setFamily(u"monospace"_qs);
    font.setStyleHint(QFont::Monospace);
    m_text->setFont(font);
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text->setOpenExternalLinks(false);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(m_text);
    column->addStretch(1);

    if (std::isfinite(m_minHeight) && m_minHeight > 0)
        page->setMinimumHeight(static_cast<int>(m_minHeight));
    if (m_scrollable) {
        m_scroll = new QScrollArea(this);
        m_scroll->setObjectName(u"storefrontHomeScroll"_qs);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setWidget(page);
        // Within a scroll view the page fills at least the view's height.
        page->setMinimumHeight(0);
        outer->addWidget(m_scroll);
    } else {
        outer->addWidget(page);
    }
}

} // namespace porlu::features::store
