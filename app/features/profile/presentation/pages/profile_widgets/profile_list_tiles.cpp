/*
 * Builds the settings rows and the cards that group them. SecurityListTile turns a click or an
 * activating key into a call to the virtual tapped, which runs the stored action;
 * ProfileSwitchListTile overrides tapped to report a new value instead, and LanguageListTile
 * rewrites its subtitle when its provider changes. A row's texts live both in labels and in
 * accessible properties, so changes must go through the setters. Colours are applied in the
 * callbacks given to followTheme. MenuSection takes finished rows and stacks them in its card.
 */
#include "features/profile/presentation/pages/profile_widgets/profile_list_tiles.h"

#include "core/providers/language_provider.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_follow.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace porlu::features::profile {

using namespace core;

SecurityListTile::SecurityListTile(const QString &icon, const QString &title, const QString &subtitle,
                                   std::function<void()> onTap, bool showDivider, QWidget *trailing, QWidget *parent)
    : QWidget(parent)
    , m_onTap(std::move(onTap))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_row = new QWidget(this);
    auto *row = new QHBoxLayout(m_row);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    // Created with invalid colours; the followTheme callback below supplies the real ones. setIcon
    // finds this box by object name among the direct children of m_row, so its name and parent
    // must stay as that lookup expects.
    auto *iconBox = new IconDisc(icon, 32, 20, QColor(), QColor(), m_row);
    iconBox->setObjectName(u"tileIcon"_qs);
    iconBox->setCornerRadius(8);
    row->addWidget(iconBox);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = core::makeTextLabel(title, m_row);
    m_title->setTextFormat(Qt::PlainText);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(14);
    titleFont.setWeight(QFont::Medium);
    m_title->setFont(titleFont);
    m_subtitle = core::makeTextLabel(subtitle, m_row);
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->setWordWrap(true);
    QFont subtitleFont = m_subtitle->font();
    subtitleFont.setPixelSize(12);
    m_subtitle->setFont(subtitleFont);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    // The row gets one trailing widget: the caller's if given, otherwise a chevron. With a
    // caller's widget chevron stays null, which the theme callback has to check.
    IconLabel *chevron = trailing ? nullptr : new IconLabel(u"chevron_right"_qs, 20, QColor(), m_row);
    m_trailing = trailing ? trailing : chevron;
    // Reparenting hands the caller's widget to the row, which then deletes it; the switch tile
    // passes its check box without a parent.
    m_trailing->setParent(m_row);
    followTheme(this, [this, iconBox, chevron] {
        const AppColorScheme &scheme = kitScheme(this);
        iconBox->setColours(withOpacity(scheme.primary, 0.1), scheme.primary);
        const QColor muted = withOpacity(scheme.onSurface, 0.5);
        QPalette subtitlePalette = m_subtitle->palette();
        subtitlePalette.setColor(QPalette::WindowText, muted);
        m_subtitle->setPalette(subtitlePalette);
        if (chevron)
            chevron->setIcon(chevron->iconName(), muted);
    });
    row->addWidget(m_trailing);
    outer->addWidget(m_row);
    if (showDivider) {
        auto *line = new QWidget(this);
        auto *lineLayout = new QHBoxLayout(line);
        // The margins inset the line: in a tile 360 pixels wide it is 360 - 56 - 16 = 288 long.
        // The wrapper lies outside m_row, so releasing the mouse on it is not a tap.
        lineLayout->setContentsMargins(56, 0, 16, 0);
        auto *divider = new QFrame(line);
        divider->setProperty("variant", u"divider"_qs);
        divider->setFrameShape(QFrame::HLine);
        divider->setFixedHeight(1);
        lineLayout->addWidget(divider);
        m_divider = line;
        outer->addWidget(line);
    }
    // Decided once, from the action passed in: a row built without one takes no keyboard focus
    // itself.
    if (m_onTap) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    setAccessibleName(title);
    setAccessibleDescription(subtitle);
}

QString SecurityListTile::title() const
{
    return m_title->text();
}

QString SecurityListTile::subtitle() const
{
    return m_subtitle->text();
}

void SecurityListTile::setTitle(const QString &title)
{
    m_title->setText(title);
    setAccessibleName(title);
}

void SecurityListTile::setSubtitle(const QString &subtitle)
{
    m_subtitle->setText(subtitle);
    setAccessibleDescription(subtitle);
}

void SecurityListTile::setIcon(const QString &icon)
{
    if (auto *disc = m_row->findChild<IconDisc *>(u"tileIcon"_qs, Qt::FindDirectChildrenOnly))
        disc->setIconName(icon);
}

void SecurityListTile::tapped()
{
    if (m_onTap)
        m_onTap();
}

void SecurityListTile::mouseReleaseEvent(QMouseEvent *event)
{
    // Both the row's geometry and the event position are in the tile's coordinates, so they
    // compare directly. A press dragged off the row before release does nothing.
    if (event->button() == Qt::LeftButton && m_row->geometry().contains(event->position().toPoint())) {
        tapped();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void SecurityListTile::keyPressEvent(QKeyEvent *event)
{
    // Other keys, and every key on a row without an action, go on to QWidget so that a parent can
    // still handle them.
    if (isTappable()
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        tapped();
        return;
    }
    QWidget::keyPressEvent(event);
}

LanguageListTile::LanguageListTile(LanguageProvider &provider, const QString &icon, const QString &title,
                                   std::function<void()> onTap, QWidget *parent)
    : SecurityListTile(icon, title, LanguageProvider::getLocalizedLanguageName(provider.currentCode()),
                       std::move(onTap), true, nullptr, parent)
{
    // With the tile as context, the connection ends when either the tile or the provider is
    // destroyed, so the captured reference is not used beyond the provider's life. setSubtitle
    // renews the accessible description along with the label.
    connect(&provider, &LanguageProvider::changed, this,
            [this, &provider] { setSubtitle(LanguageProvider::getLocalizedLanguageName(provider.currentCode())); });
}

// The empty action is not run, because tapped is overridden; it is there to make isTappable true,
// which gives the row its pointer cursor, focus and key handling.
ProfileSwitchListTile::ProfileSwitchListTile(const QString &icon, const QString &title, const QString &subtitle,
                                             bool value, std::function<void(bool)> onChanged, QWidget *parent)
    : SecurityListTile(
        icon, title, subtitle, [] {}, true, new QCheckBox, parent)
    , m_value(value)
    , m_onChanged(std::move(onChanged))
{
    // The cast relies on the base constructor having stored the QCheckBox passed to it above.
    m_switch = static_cast<QCheckBox *>(trailing());
    m_switch->setObjectName(u"profileSwitch"_qs);
    // Set before toggled is connected, so the starting value is not reported as a change.
    m_switch->setChecked(value);
    m_switch->setAccessibleName(title);
    connect(m_switch, &QCheckBox::toggled, this, [this](bool checked) {
        if (m_onChanged)
            m_onChanged(checked);
    });
}

void ProfileSwitchListTile::setTitle(const QString &title)
{
    SecurityListTile::setTitle(title);
    m_switch->setAccessibleName(title);
}

void ProfileSwitchListTile::setValue(bool value)
{
    m_value = value;
    // setChecked emits toggled when the state changes; the blocker holds that back until the
    // function returns, so m_onChanged does not hear of a value its owner has just set.
    const QSignalBlocker quiet(m_switch);
    m_switch->setChecked(value);
}

// Reports the opposite of m_value, for example false when it is true, and leaves both the field
// and the switch as they are. The new state shows once setValue is called with it.
void ProfileSwitchListTile::tapped()
{
    if (m_onChanged)
        m_onChanged(!m_value);
}

MenuSection::MenuSection(const QString &title, const QString &icon, const QList<QWidget *> &children, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(4, 0, 0, 0);
    header->setSpacing(8);
    auto *iconLabel = new IconLabel(icon, 20, QColor(), this);
    header->addWidget(iconLabel);
    auto *label = core::makeTextLabel(title, this);
    m_titleLabel = label;
    label->setObjectName(u"menuSectionTitle"_qs);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(14);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    header->addWidget(label, 1);
    layout->addLayout(header);
    auto *card = new RoundedPanel(QColor(), QColor(), 12, this);
    followTheme(this, [this, iconLabel, card] {
        const AppThemeData &theme = kitTheme(this);
        iconLabel->setIcon(iconLabel->iconName(), theme.colorScheme.primary);
        card->setColours(ThemeHelper::getSurfaceColor(theme), theme.colorScheme.outlineVariant);
    });
    card->setObjectName(u"menuSectionCard"_qs);
    auto *rows = new QVBoxLayout(card);
    rows->setContentsMargins(0, 4, 0, 4);
    rows->setSpacing(0);
    // Adding a row to the card's layout makes the card its parent, so the rows are deleted with
    // the section.
    for (QWidget *child : children)
        rows->addWidget(child);
    layout->addWidget(card);
}

void MenuSection::setTitle(const QString &title)
{
    // title() answers from the field while the label is what the user sees, so both are written.
    m_title = title;
    m_titleLabel->setText(title);
}

} // namespace porlu::features::profile

#include "moc_profile_list_tiles.cpp"
