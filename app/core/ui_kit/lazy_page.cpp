/*
 * Builds a content widget through a callback on first show and drops it when a theme or language
 * switch cannot be followed in place. m_built records that the builder has run, and m_stale that
 * hidden content is due for deletion. Both are reset together in dropContent(), after which
 * ensureBuilt() can build again.
 */
#include "core/ui_kit/lazy_page.h"

#include "core/theme/theme_follow.h"

#include <QTimer>
#include <QVBoxLayout>

namespace porlu::core {

namespace {
constexpr int kStaleDropMs = 250;
}

LazyPage::LazyPage(Builder builder, QWidget *parent)
    : QWidget(parent)
    , m_builder(std::move(builder))
{
    setObjectName(QStringLiteral("lazyPage"));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The content's minimum stays inside the page instead of reaching the window.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
}

QSize LazyPage::sizeHint() const
{
    return m_content ? m_content->sizeHint() : QSize(0, 0);
}

QWidget *LazyPage::ensureBuilt()
{
    if (m_built)
        return m_content;
    // Set before the call, so a nested ensureBuilt() does not run the builder twice. A null result
    // also counts as built and is not retried on the next show.
    m_built = true;
    QWidget *content = m_builder ? m_builder() : nullptr;
    if (!content)
        return nullptr;
    m_content = content;
    content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    layout()->addWidget(content);
    Q_EMIT built(content);
    return content;
}

void LazyPage::dropContent()
{
    delete m_content.data();
    m_built = false;
    m_stale = false;
}

bool LazyPage::dropBuilt()
{
    if (!m_content)
        return false;
    dropContent();
    return true;
}

void LazyPage::releaseForTheme()
{
    releaseUnlessKept(followsTheme(m_content));
}

void LazyPage::releaseForLanguage()
{
    releaseUnlessKept(followsLanguage(m_content) && followsTheme(m_content));
}

void LazyPage::releaseUnlessKept(bool kept)
{
    if (!m_content || kept)
        return;
    // A page in view stays empty from here until restoreTheme() rebuilds it.
    if (isVisible()) {
        dropContent();
        return;
    }
    m_stale = true;
    leaveOutOfTheme(m_content);
    // Deleted once the switch has been painted, not within it; built again when next shown.
    QTimer::singleShot(kStaleDropMs, m_content.data(), &QObject::deleteLater);
}

void LazyPage::restoreTheme()
{
    if (!m_built && isVisible())
        ensureBuilt();
}

void LazyPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The timer deletes only the widget and leaves m_built true; without this reset, ensureBuilt()
    // would return early and the page would show empty.
    if (m_stale)
        dropContent();
    ensureBuilt();
}

} // namespace porlu::core
