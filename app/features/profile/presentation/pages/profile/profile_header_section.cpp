/*
 * Shows the coloured top of the profile page and lets the user change the avatar from it. The
 * outer header watches the profile provider and builds its content anew on each change: a spinner
 * while loading, placeholder values on an error, or the real profile. A click on the avatar starts
 * a coroutine that opens the avatar editor, stores the address it returns and reports success.
 * Since a provider change deletes the section at once, that coroutine can lose its header while it
 * waits, and storing the avatar is kept independent of it.
 */
#include "features/profile/presentation/pages/profile/profile_header_section.h"

#include "features/profile/presentation/state/profile_data.h"

#include "core/providers/avatar_provider.h"
#include "core/router/app_router.h"
#include "core/router/routes.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_follow.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/logger_config.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace porlu::features::profile {

using namespace core;

namespace {

Logger &headerLog()
{
    static Logger &instance = LoggerConfig::getLogger(u"ProfileHeader"_qs);
    return instance;
}

QLabel *whiteLabel(const QString &text, int pixelSize, bool bold, qreal opacity, QWidget *parent)
{
    auto *label = core::makeTextLabel(text, parent);
    // Names and levels come from profile data, so markup in them must show as typed: a name such
    // as <b>x</b> appears with its tags.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    QColor colour(Qt::white);
    colour.setAlphaF(opacity);
    setTextColour(label, colour);
    return label;
}

// The background is white at alpha 51 of 255, which is 20 percent, so the gradient shows through.
// Callers add their content through layout(), which is set here and must stay a box layout.
QWidget *pill(QWidget *parent)
{
    auto *frame = new RoundedPanel(QColor(255, 255, 255, 51), QColor(), 14, parent);
    auto *layout = new QHBoxLayout(frame);
    layout->setContentsMargins(12, 4, 12, 4);
    layout->setSpacing(6);
    return frame;
}

// A round frame that starts the avatar change when clicked.
class AvatarButton final : public QWidget
{
public:
    AvatarButton(std::function<void()> onTap, QWidget *parent)
        : QWidget(parent)
        , m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Acts on release, and only with the left button inside the frame, so dragging out before
        // letting go cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

// Passes the provider's signal on as its own, so listeners depend on IAvatarState alone. The
// provider is held by reference and must outlive this object.
AvatarProviderState::AvatarProviderState(AvatarProvider &provider, QObject *parent)
    : IAvatarState(parent)
    , m_provider(provider)
{
    connect(&provider, &AvatarProvider::changed, this, &IAvatarState::changed);
}

std::optional<QString> AvatarProviderState::currentAvatarUrl() const
{
    return m_provider.avatarUrl();
}

// Shortens an address for the log, because the query, the fragment and the user information can
// carry access data. A valid URL loses these three parts, and text that QUrl rejects is cut at the
// first question mark or hash. For example, pic.png?size=2#top becomes pic.png.
QString avatarAddressForLog(const QString &address)
{
    const QUrl url(address);
    if (!url.isValid())
        return address.section(u'?', 0, 0).section(u'#', 0, 0);
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

ProfileHeaderSection::ProfileHeaderSection(const QString &username, const QString &userIdText,
                                           const QString &memberLevel, double creditScore, const QString &avatarUrl,
                                           const QString &roleLabel, const QString &roleIcon, ProfileHeaderLinks links,
                                           QWidget *parent)
    : QWidget(parent)
    , m_avatarUrl(avatarUrl)
    , m_links(std::move(links))
{
    setObjectName(u"profileHeaderSection"_qs);
    setAttribute(Qt::WA_StyledBackground, false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 32, 16, 24);
    layout->setSpacing(8);
    layout->setAlignment(Qt::AlignHCenter);

    // Avatar with its white ring and camera badge.
    QPointer<ProfileHeaderSection> self(this);
    auto *avatar = new AvatarButton(
        [self] {
            // The launch goes through m_actions of the section, so the QPointer is tested before
            // that member is touched.
            if (self)
                self->m_actions.launch(self->changeAvatar(), u"profileHeader.changeAvatar"_qs);
        },
        this);
    avatar->setObjectName(u"avatarEditButton"_qs);
    // The extra 6 pixels leave room for the 3 pixel ring on both sides. With a kSize of 80, for
    // example, the frame is 86 wide, the ring's radius is 43 and the picture sits at 3, 3.
    avatar->setFixedSize(AutoUpdateAvatarWidget::kSize + 6, AutoUpdateAvatarWidget::kSize + 6);
    auto *ring = new QFrame(avatar);
    ring->setObjectName(u"avatarContainer"_qs);
    ring->setGeometry(0, 0, AutoUpdateAvatarWidget::kSize + 6, AutoUpdateAvatarWidget::kSize + 6);
    ring->setStyleSheet(u"QFrame#avatarContainer{border:3px solid white;border-radius:%1px;}"_qs.arg(
        (AutoUpdateAvatarWidget::kSize + 6) / 2));
    // The ring, the picture and the badge let mouse events through, so a click on them reaches the
    // AvatarButton below.
    ring->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Without an avatar state there is no picture, and the ring and badge stand alone. The failure
    // callback captures the shortened address as a string and not the section, so it does not
    // depend on the section's lifetime.
    if (m_links.avatarState) {
        const QString logged = avatarAddressForLog(avatarUrl);
        auto *picture = new AutoUpdateAvatarWidget(
            *m_links.avatarState, avatarUrl, [logged] { headerLog().warning(u"Avatar loading failed: "_qs + logged); },
            avatar);
        picture->setObjectName(u"profileAvatar"_qs);
        picture->move(3, 3);
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The badge is created last and so lies above the picture. Its offset places the 26 pixel disc
    // in the bottom right corner: with a frame of 86 it starts at 60, 60.
    auto *badge = new IconDisc(u"camera_alt"_qs, 26, 14, QColor(), Qt::white, avatar);
    followTheme(badge, [badge] { badge->setColours(kitScheme(badge).primary, Qt::white); });
    badge->setObjectName(u"avatarEditIcon"_qs);
    badge->move(AutoUpdateAvatarWidget::kSize + 6 - 26, AutoUpdateAvatarWidget::kSize + 6 - 26);
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(avatar, 0, Qt::AlignHCenter);

    QLabel *name = whiteLabel(username, 22, true, 1.0, this);
    name->setObjectName(u"usernameText"_qs);
    layout->addWidget(name, 0, Qt::AlignHCenter);

    QWidget *roleBadge = pill(this);
    roleBadge->setObjectName(u"activeRoleBadge"_qs);
    auto *roleIconLabel = new IconLabel(roleIcon, 16, Qt::white, roleBadge);
    roleIconLabel->setObjectName(u"activeRoleIcon"_qs);
    roleBadge->layout()->addWidget(roleIconLabel);
    QLabel *role = whiteLabel(roleLabel, 13, true, 1.0, roleBadge);
    role->setObjectName(u"activeRoleLabel"_qs);
    roleBadge->layout()->addWidget(role);
    layout->addWidget(roleBadge, 0, Qt::AlignHCenter);

    QLabel *id = whiteLabel(userIdText, 12, false, 0.7, this);
    id->setObjectName(u"userIdText"_qs);
    layout->addWidget(id, 0, Qt::AlignHCenter);

    auto *stats = new QWidget(this);
    stats->setObjectName(u"userStatsRow"_qs);
    auto *statsLayout = new QHBoxLayout(stats);
    statsLayout->setContentsMargins(0, 4, 0, 0);
    statsLayout->setSpacing(12);
    QWidget *score = pill(stats);
    score->setObjectName(u"creditScoreContainer"_qs);
    score->layout()->addWidget(new IconLabel(u"star_rounded"_qs, 16, QColor(0xFF, 0xC1, 0x07), score));
    // One decimal is always shown and the value is rounded, so 5 reads 5.0 and 4.96 reads 5.0 too.
    QLabel *scoreText = whiteLabel(QString::number(creditScore, 'f', 1), 13, true, 1.0, score);
    scoreText->setObjectName(u"creditScoreText"_qs);
    score->layout()->addWidget(scoreText);
    QWidget *level = pill(stats);
    level->setObjectName(u"memberLevelContainer"_qs);
    QLabel *levelText = whiteLabel(memberLevel, 13, false, 1.0, level);
    levelText->setObjectName(u"memberLevelText"_qs);
    level->layout()->addWidget(levelText);
    statsLayout->addWidget(score);
    statsLayout->addWidget(level);
    layout->addWidget(stats, 0, Qt::AlignHCenter);
}

// Changes the two texts that depend on the language in place, which keeps the loaded avatar. The
// labels are found by the object names set in the constructor; if one is renamed there, its text
// silently stays in the old language.
void ProfileHeaderSection::retranslate(const QString &roleLabel, const QString &memberLevel)
{
    if (auto *role = findChild<QLabel *>(u"activeRoleLabel"_qs))
        role->setText(roleLabel);
    if (auto *level = findChild<QLabel *>(u"memberLevelText"_qs))
        level->setText(memberLevel);
}

void ProfileHeaderSection::paintEvent(QPaintEvent *)
{
    const AppThemeData theme = ThemeHelper::themeOf(this);
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    // The dark theme uses fixed colours, while the light theme takes them from its colour scheme.
    // Both run from the top left to the bottom right.
    if (theme.isDark()) {
        gradient.setColorAt(0, QColor(0x1A, 0x23, 0x7E));
        gradient.setColorAt(1, QColor(0x0D, 0x0D, 0x12));
    } else {
        gradient.setColorAt(0, theme.colorScheme.primary);
        gradient.setColorAt(1, theme.colorScheme.secondary);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF area = rect();
    const qreal radius = 24;
    path.moveTo(area.topLeft());
    path.lineTo(area.topRight());
    // The top corners stay square and the two at the bottom are rounded by curves with the corner
    // as control point. In an area of 400 by 300, the right edge stops at 276 and the curve meets
    // the bottom edge at 376. Outside the curve nothing is painted, so the parent shows there.
    path.lineTo(area.right(), area.bottom() - radius);
    path.quadTo(area.bottomRight(), QPointF(area.right() - radius, area.bottom()));
    path.lineTo(area.left() + radius, area.bottom());
    path.quadTo(area.bottomLeft(), QPointF(area.left(), area.bottom() - radius));
    path.closeSubpath();
    painter.fillPath(path, gradient);
}

namespace {
// The chosen avatar is stored even when the header is gone before it is.
QCoro::Task<> storeAvatar(AvatarProvider *avatars, std::function<QCoro::Task<>(QString)> onUpdated, QString address)
{
    // The provider is updated before the callback runs, and an exception from it skips the
    // callback. Either may be missing. The parameters are taken by value, so the coroutine owns
    // its copies and needs nothing from the header, but the provider itself must live on.
    if (avatars)
        co_await avatars->updateAvatar(address);
    if (onUpdated)
        co_await onUpdated(address);
}
} // namespace

// Opens the editor with the address this section was built with and waits for its result. Without
// a router the click has no effect.
QCoro::Task<> ProfileHeaderSection::changeAvatar()
{
    if (!m_links.router)
        co_return;
    QPointer<AppRouter> router(m_links.router);
    const QVariant result = co_await m_actions.guard(router->push(AvatarEditRoute(m_avatarUrl)));
    const QString address = result.toString();
    // A result without text, such as the invalid QVariant of a closed editor, counts as cancelled:
    // nothing is stored and no toast appears.
    if (address.isEmpty())
        co_return;
    co_await m_actions.guard(storeAvatar(m_links.avatarProvider, m_links.onAvatarUpdated, address));
    // Reached when storing finished without an exception. It uses this object, so it relies on the
    // guarded await not resuming here after the header is gone.
    AppToast::success(this, l10n::catalogue().avatarUploadSuccess());
}

// The signal is connected before watch() is called, so a change reported during that call is not
// missed. The rebuild() that follows shows whatever status the provider has by then.
ProfileAccountHeader::ProfileAccountHeader(ProfileDataProvider &profile, QString roleLabel, QString roleIcon,
                                           ProfileHeaderLinks links, QWidget *parent)
    : QWidget(parent)
    , m_profile(profile)
    , m_roleLabel(std::move(roleLabel))
    , m_roleIcon(std::move(roleIcon))
    , m_links(std::move(links))
{
    setObjectName(u"profileAccountHeader"_qs);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(&m_profile, &ProfileDataProvider::changed, this, &ProfileAccountHeader::rebuild);
    m_profile.watch(this);
    rebuild();
}

// Disconnects before unwatch(), so that a change reported from that call cannot reach rebuild() on
// an object being destroyed. The provider must therefore outlive this header.
ProfileAccountHeader::~ProfileAccountHeader()
{
    disconnect(&m_profile, nullptr, this, nullptr);
    m_profile.unwatch(this);
}

// Just the exact text "General Member" is translated; any other level, such as "Gold", is shown as
// the profile gives it.
QString ProfileAccountHeader::memberLevelText(const ProfileData &profile)
{
    return profile.memberLevel == u"General Member" ? l10n::catalogue().generalMember() : profile.memberLevel;
}

// The new label is stored first because a rebuild reads it from m_roleLabel. The texts are changed
// in place when real data is shown. The error content has a translated placeholder name as well,
// which the section's retranslate() does not touch, so that state is built again.
void ProfileAccountHeader::retranslate(QString roleLabel)
{
    m_roleLabel = std::move(roleLabel);
    if (m_section && m_profile.status() == ProfileDataProvider::Status::Data && m_profile.value()) {
        m_section->retranslate(m_roleLabel, memberLevelText(*m_profile.value()));
        return;
    }
    rebuild();
}

void ProfileAccountHeader::rebuild()
{
    // Deleted immediately and not through deleteLater(), so the old and new content never share
    // the layout.
    delete m_content;
    m_content = nullptr;
    const auto &l = l10n::catalogue();
    switch (m_profile.status()) {
    case ProfileDataProvider::Status::Loading: {
        auto *box = new QWidget(this);
        auto *boxLayout = new QHBoxLayout(box);
        boxLayout->setContentsMargins(0, 48, 0, 48);
        auto *spinner = new ProgressSpinner(36, 4, box);
        spinner->setObjectName(u"profileLoadingIndicator"_qs);
        followTheme(spinner, [spinner] { spinner->setColor(kitScheme(spinner).primary); });
        boxLayout->addWidget(spinner, 0, Qt::AlignCenter);
        m_content = box;
        break;
    }
    // A failed load still gives a full header with placeholder values, and it receives the same
    // links, so the avatar can be clicked here too.
    case ProfileDataProvider::Status::Error:
        m_content = new ProfileHeaderSection(l.userName(), u"ID: 888888"_qs, l.generalMember(), 5.0,
                                             m_profile.placeholderAvatarUrl(), m_roleLabel, m_roleIcon, m_links, this);
        break;
    case ProfileDataProvider::Status::Data: {
        // Relies on the provider holding a value whenever its status is Data, as it is
        // dereferenced without a check.
        const ProfileData &profile = *m_profile.value();
        m_content =
            new ProfileHeaderSection(profile.username, profile.userId, memberLevelText(profile), profile.creditScore,
                                     profile.avatarUrl, m_roleLabel, m_roleIcon, m_links, this);
        break;
    }
    }
    // The spinner's box is not a section, so the cast gives null while loading, and retranslate()
    // then takes the rebuild path.
    m_section = qobject_cast<ProfileHeaderSection *>(m_content);
    layout()->addWidget(m_content);
    // A child created after its parent became visible starts out hidden, so it is shown
    // explicitly.
    m_content->show();
}

} // namespace porlu::features::profile

#include "moc_profile_header_section.cpp"
