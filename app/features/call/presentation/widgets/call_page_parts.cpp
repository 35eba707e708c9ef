/*
 * Builds the pieces of the call page: the other party's picture, the name with its state line, the
 * control bar and the answer layer. They hold no call logic: clicks go out through callbacks given
 * at construction, and the page pushes state in through setters. Both rows of buttons share one
 * pair of helpers, one that creates a round button and one that restyles it in place.
 */
#include "features/call/presentation/widgets/call_page_parts.h"

#include "features/call/presentation/widgets/call_avatar.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::call {

namespace {

constexpr QRgb kCallRed = 0xFFF44336;
constexpr QRgb kCallGreen = 0xFF4CAF50;
constexpr int kRemoteCircle = 200;
constexpr int kRemoteBorder = 2;

// Opacity runs from 0 to 1; 0.2 gives an alpha of 51 out of 255.
QColor whiteAt(qreal opacity)
{
    QColor colour(Qt::white);
    colour.setAlphaF(float(opacity));
    return colour;
}

} // namespace

QPushButton *makeCallRoundButton(const QString &objectName, const QString &icon, QColor disc, QColor iconColour,
                                 int size, int iconSize, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    // Has to be set before the restyling, which puts the object name into the style sheet's
    // selector.
    button->setObjectName(objectName);
    button->setFixedSize(size, size);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::TabFocus);
    restyleCallRoundButton(button, icon, disc, iconColour, size, iconSize);
    return button;
}

// Replaces the icon and the whole style sheet, so it can be called again on a live button. The
// size must match the button's fixed size: half of it is the corner radius, and 60 gives 30px, a
// full circle. The selector uses the object name, which must not be empty or change afterwards.
void restyleCallRoundButton(QPushButton *button, const QString &icon, QColor disc, QColor iconColour, int size,
                            int iconSize)
{
    button->setIcon(core::kitIcon(icon, iconColour, iconSize));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setStyleSheet(QStringLiteral("QPushButton#%1 { background-color: %2; border: none; border-radius: %3px; }"
                                         "QPushButton#%1:focus { border: 2px solid %4; }")
                              .arg(button->objectName(), disc.name(QColor::HexArgb), QString::number(size / 2),
                                   whiteAt(0.6).name(QColor::HexArgb)));
    // Keeps the colour readable without parsing the style sheet.
    button->setProperty("discColor", disc);
}

// ---- the remote view ------------------------------------------------------------------------------------------

CallRemoteView::CallRemoteView(std::optional<QString> avatar, QString name, QWidget *parent)
    : QWidget(parent)
    , m_avatarUrl(std::move(avatar))
    , m_name(std::move(name))
{
    setObjectName(u"callRemoteView"_qs);
    setFixedSize(kRemoteCircle, kRemoteCircle);
    rebuild();
}

void CallRemoteView::setConnected(bool connected, bool hasStream)
{
    // Both are needed: a connected call without a stream keeps the small disc. An unchanged result
    // returns early, so repeated state updates do not recreate the avatar and load its image
    // again.
    const bool media = connected && hasStream;
    if (media == m_media && m_built)
        return;
    m_media = media;
    rebuild();
}

void CallRemoteView::rebuild()
{
    m_built = true;
    // The avatar's size is fixed at construction, so a new one is made for each look. A pointer
    // taken from avatar() is valid only until the next rebuild. The first time the pointer is null
    // and the delete does nothing.
    delete m_avatar;
    // With media the radius is 200 / 2 - 2 = 98, which leaves room for the border, and the avatar
    // sits at (200 - 196) / 2 = 2. Without media the radius is 60 and the offset 40.
    const int radius = m_media ? kRemoteCircle / 2 - kRemoteBorder : 60;
    m_avatar = new CallAvatar(
        m_avatarUrl, m_name,
        {.radius = radius, .letterSize = 48, .disc = whiteAt(0.2), .letter = Qt::white, .boldLetter = true}, this);
    m_avatar->setObjectName(u"callRemoteAvatar"_qs);
    m_avatar->move((width() - 2 * radius) / 2, (height() - 2 * radius) / 2);
    // A child added to a parent that is already visible stays hidden until it is shown.
    m_avatar->show();
    update();
}

void CallRemoteView::paintEvent(QPaintEvent *)
{
    if (!m_media)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, kRemoteBorder));
    // The pen is centred on its path, so half its width, 1 pixel, is taken off each side. The ring
    // then fills the outer 2 pixels, just up to the avatar's edge.
    const qreal inset = kRemoteBorder / 2.0;
    painter.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
}

// ---- the header -----------------------------------------------------------------------------------------------

CallerInfoHeader::CallerInfoHeader(const QString &name, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"callerInfoHeader"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_name = core::makeTextLabel(name, this);
    m_name->setObjectName(u"callerNameLabel"_qs);
    core::setFontLook(m_name, 24, 700);
    core::setTextColour(m_name, QColor(0xFFFFFFFF));
    m_state = core::makeTextLabel(this);
    m_state->setObjectName(u"callStateLabel"_qs);
    core::setFontLook(m_state, 16);
    // An alpha of 179 is about 70% white, so the state line stands back behind the name.
    core::setTextColour(m_state, QColor(255, 255, 255, 179));
    column->addWidget(m_name);
    column->addWidget(m_state);
}

void CallerInfoHeader::setStateLine(const QString &line)
{
    m_state->setText(line);
}

QString CallerInfoHeader::stateLine() const
{
    return m_state->text();
}

// ---- the controls ---------------------------------------------------------------------------------------------

CallControlBar::CallControlBar(std::function<void()> onMute, std::function<void()> onHangUp, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"callControlBar"_qs);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_mute = makeCallRoundButton(u"callMuteButton"_qs, u"mic"_qs, Qt::white, Qt::black, kButtonSize, kIconSize, this);
    m_hangUp = makeCallRoundButton(u"callHangUpButton"_qs, u"call_end"_qs, QColor::fromRgba(kCallRed), Qt::white,
                                   kButtonSize, kIconSize, this);
    // Equal stretches before, between and after the buttons spread them evenly at any width.
    row->addStretch(1);
    row->addWidget(m_mute);
    row->addStretch(1);
    row->addWidget(m_hangUp);
    row->addStretch(1);
    // The callback moves into the connection and lives as long as it does. An empty one makes the
    // click do nothing.
    connect(m_mute, &QPushButton::clicked, this, [onMute = std::move(onMute)] {
        if (onMute)
            onMute();
    });
    connect(m_hangUp, &QPushButton::clicked, this, [onHangUp = std::move(onHangUp)] {
        if (onHangUp)
            onHangUp();
    });
}

// Changes only the look and the stored flag and does not call onMute. A click does not change the
// button either, so whoever handles it has to report the resulting state here.
void CallControlBar::setAudioEnabled(bool enabled)
{
    m_audioEnabled = enabled;
    if (enabled)
        restyleCallRoundButton(m_mute, u"mic"_qs, Qt::white, Qt::black, kButtonSize, kIconSize);
    else
        restyleCallRoundButton(m_mute, u"mic_off"_qs, QColor::fromRgba(kCallRed), Qt::white, kButtonSize, kIconSize);
}

// ---- the answer layer -----------------------------------------------------------------------------------------

CallIncomingOverlay::CallIncomingOverlay(const QString &name, const std::optional<QString> &avatar,
                                         std::function<void()> onAccept, std::function<void()> onReject,
                                         QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"callIncomingOverlay"_qs);
    setAttribute(Qt::WA_StyledBackground, false);
    auto *column = new QVBoxLayout(this);
    column->addStretch(1);
    m_avatar = new CallAvatar(
        avatar, name, {.radius = 80, .letterSize = 64, .disc = whiteAt(0.2), .letter = Qt::white, .boldLetter = true},
        this);
    m_avatar->setObjectName(u"callIncomingAvatar"_qs);
    column->addWidget(m_avatar, 0, Qt::AlignHCenter);
    column->addSpacing(30);
    auto *row = new QHBoxLayout();
    m_reject = makeCallRoundButton(u"callRejectButton"_qs, u"call_end"_qs, QColor::fromRgba(kCallRed), Qt::white,
                                   CallControlBar::kButtonSize, CallControlBar::kIconSize, this);
    m_accept = makeCallRoundButton(u"callAcceptButton"_qs, u"call"_qs, QColor::fromRgba(kCallGreen), Qt::white,
                                   CallControlBar::kButtonSize, CallControlBar::kIconSize, this);
    row->addStretch(1);
    row->addWidget(m_reject);
    row->addStretch(1);
    row->addWidget(m_accept);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    // A click only runs the callback; the layer stays visible and its buttons stay enabled until
    // the owner takes it away.
    connect(m_accept, &QPushButton::clicked, this, [onAccept = std::move(onAccept)] {
        if (onAccept)
            onAccept();
    });
    connect(m_reject, &QPushButton::clicked, this, [onReject = std::move(onReject)] {
        if (onReject)
            onReject();
    });
}

// Qt paints a parent before its children, so the veil darkens the page behind while the avatar and
// buttons stay at full brightness. At 0.8 opacity a fifth of the page's light still comes through.
void CallIncomingOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor veil(Qt::black);
    veil.setAlphaF(0.8f);
    painter.fillRect(rect(), veil);
}

} // namespace porlu::features::call

#include "moc_call_page_parts.cpp"
