/*
 * Builds a full-width button whose text is a separate child label, colours both from the theme's
 * error colour in one theme callback, and forwards clicks to the given function. The loading state
 * and the callback are read only in the constructor, so a change of either needs a new section.
 */
#include "features/profile/presentation/pages/profile/profile_logout_section.h"

#include "core/theme/app_theme.h"
#include "core/theme/theme_follow.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::profile {

using namespace core;

ProfileLogoutSection::ProfileLogoutSection(bool isLoading, std::function<void()> onLogout, QWidget *parent)
    : QWidget(parent)
{
    const auto &l = l10n::catalogue();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 24, 0, 0);
    m_button = new QPushButton(this);
    m_button->setObjectName(u"logoutButton"_qs);
    m_button->setAccessibleName(l.logout());
    m_button->setFixedHeight(48);
    m_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_button->setCursor(Qt::PointingHandCursor);
    auto *inner = new QHBoxLayout(m_button);
    inner->setContentsMargins(0, 0, 0, 0);
    auto *text = core::makeTextLabel(l.logout(), m_button);
    text->setObjectName(u"logoutButtonText"_qs);
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignCenter);
    // The label lies over the button, so it lets the mouse through for the button to get the
    // clicks.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = text->font();
    font.setPixelSize(16);
    font.setWeight(QFont::DemiBold);
    text->setFont(font);
    followTheme(this, [this, text] {
        const QColor error = kitScheme(this).error;
        // HexArgb keeps the 0.1 opacity in the colour's name; the default form drops alpha and
        // would give a solid fill.
        m_button->setStyleSheet(u"QPushButton{background:%1;border:none;border-radius:8px;}"_qs.arg(
            withOpacity(error, 0.1).name(QColor::HexArgb)));
        setTextColour(text, error);
    });
    inner->addWidget(text);
    layout->addWidget(m_button);
    // An empty callback leaves the button disabled and unconnected, since calling an empty
    // std::function throws.
    m_button->setEnabled(!isLoading && onLogout);
    if (onLogout)
        connect(m_button, &QPushButton::clicked, this, [onLogout] { onLogout(); });
}

} // namespace porlu::features::profile

#include "moc_profile_logout_section.cpp"
