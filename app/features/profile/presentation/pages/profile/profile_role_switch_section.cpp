/*
 * Shows the buyer, seller and delivery roles as three tappable cards, side by side when there is
 * room and in a horizontal scroller when there is not. New inputs go through setInputs, which
 * works out a tap for each role and hands it to the card's setState; that picks a look, applyLook
 * turns the look into colours, and paintEvent draws them. Width changes take a separate path
 * through arrange, which moves the same three cards between the two containers, so their state
 * survives the move. The scroller's strip has no automatic size, so both paths end in sizeStrip
 * while it is in use.
 */
#include "features/profile/presentation/pages/profile/profile_role_switch_section.h"

#include "core/router/routes.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_follow.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace porlu::features::profile {

using namespace core;

namespace {

// Builds a wrapping label that lets the mouse through, so a press on the text reaches the card
// beneath. Callers here pass an invalid colour and set the real one from the theme afterwards.
QLabel *cardText(const QString &text, int pixelSize, QFont::Weight weight, QColor colour, QWidget *parent)
{
    auto *label = core::makeTextLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    setTextColour(label, colour);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

RoleCard::RoleCard(const QString &icon, const QString &title, const QString &subtitle, bool isSelected, bool isDisabled,
                   std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    m_iconBox = new RoundedPanel(QColor(Qt::transparent), QColor(), 8, this);
    m_iconBox->setFixedSize(36, 36);
    auto *iconLayout = new QHBoxLayout(m_iconBox);
    iconLayout->setContentsMargins(8, 8, 8, 8);
    m_icon = new IconLabel(icon, 20, QColor(), m_iconBox);
    iconLayout->addWidget(m_icon);
    m_iconBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    top->addWidget(m_iconBox);
    top->addStretch(1);
    m_mark = new IconLabel(u"check_circle"_qs, 20, QColor(), this);
    m_mark->setObjectName(u"roleCardMark"_qs);
    m_mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    top->addWidget(m_mark, 0, Qt::AlignTop);
    column->addLayout(top);
    m_title = cardText(title, 16, QFont::Bold, QColor(), this);
    m_title->setObjectName(u"roleCardTitle"_qs);
    m_subtitle = cardText(subtitle, 12, QFont::Medium, QColor(), this);
    m_subtitle->setObjectName(u"roleCardSubtitle"_qs);
    column->addWidget(m_title);
    column->addWidget(m_subtitle);
    column->addStretch(1);

    // A copy runs: the tap may lead to new inputs, which replace the action while it runs.
    connect(this, &QAbstractButton::clicked, this, [this] {
        const std::function<void()> tap = m_onTap;
        if (tap)
            tap();
    });
    // Must come after the icon, mark and labels exist, because setState and applyLook write to
    // them. It also gives the card its first colours; the callback registered next handles theme
    // changes.
    setState(title, subtitle, isSelected, isDisabled, std::move(onTap));
    onThemeSwitch(this, [this] { applyLook(); });
}

// Replaces the card's whole state at once, so the same card can be reused for new inputs. The look
// and the ability to be tapped are separate: the look comes from the two flags, while enabling
// depends only on whether onTap holds a function.
void RoleCard::setState(const QString &title, const QString &subtitle, bool isSelected, bool isDisabled,
                        std::function<void()> onTap)
{
    // Disabled wins over selected: a current role in maintenance gets the disabled look, although
    // it is still marked as checked below.
    m_look = isDisabled ? Look::disabled : isSelected ? Look::selected : Look::plain;
    m_onTap = std::move(onTap);
    setChecked(isSelected);
    // A focused card being disabled would hand its focus on to the next control, and the page's scroll area
    // would scroll that into view behind the dialog the tap opened.
    // The window's focus counts too: it moves on when the card is disabled even while the window is inactive.
    if (!m_onTap && (hasFocus() || (window() && window()->focusWidget() == this)))
        clearFocus();
    // The current role comes with no tap, so its card is disabled as a widget yet keeps the
    // selected look. Painting follows m_look and not the enabled flag.
    setEnabled(static_cast<bool>(m_onTap));
    setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setAccessibleName(title);
    setAccessibleDescription(subtitle);
    m_title->setText(title);
    m_subtitle->setText(subtitle);
    applyLook();
}

// Derives all colours from m_look and the current theme, so it has to run after a change of
// either. It starts from the plain look's values and lets the other two looks override them.
void RoleCard::applyLook()
{
    const AppThemeData &theme = kitTheme(this);
    const AppColorScheme &scheme = theme.colorScheme;
    QColor foreground = scheme.onSurface;
    QColor subtitleColour = scheme.onSurfaceVariant;
    QColor iconColour = scheme.primary;
    // An invalid colour means no border, which paintEvent checks. Resetting it here keeps a card
    // that returns to the plain look from holding on to its old outline.
    m_border = QColor();
    switch (m_look) {
    case Look::selected:
        m_background = scheme.primary;
        m_background.setAlphaF(0.1);
        m_border = scheme.primary;
        iconColour = scheme.primary;
        foreground = theme.isDark() ? QColor(Qt::white) : scheme.primary;
        subtitleColour = foreground;
        break;
    case Look::disabled:
        m_background = scheme.surfaceContainerHighest;
        m_border = scheme.outline;
        iconColour = scheme.onSurface;
        iconColour.setAlphaF(0.38);
        foreground = iconColour;
        subtitleColour = iconColour;
        break;
    case Look::plain: m_background = ThemeHelper::getSurfaceColor(theme); break;
    }

    QColor tint = iconColour;
    // Scaled by the icon's own opacity so that the box fades with it: 0.12 for a solid icon, but
    // 0.12 * 0.38, about 0.046, for a disabled one.
    tint.setAlphaF(0.12 * iconColour.alphaF());
    m_iconBox->setColours(tint, QColor());
    m_icon->setIcon(m_icon->iconName(), iconColour);
    const QString mark = markIcon();
    m_mark->setVisible(!mark.isEmpty());
    if (!mark.isEmpty())
        m_mark->setIcon(mark, m_look == Look::selected ? scheme.primary : iconColour);
    setTextColour(m_title, foreground);
    setTextColour(m_subtitle, subtitleColour);
    update();
}

// An empty name means the card has no mark; applyLook hides the mark's widget in that case.
QString RoleCard::markIcon() const
{
    if (m_look == Look::disabled)
        return u"cancel"_qs;
    if (m_look == Look::selected)
        return u"check_circle"_qs;
    return {};
}

QString RoleCard::title() const
{
    return m_title->text();
}

QString RoleCard::subtitle() const
{
    return m_subtitle->text();
}

void RoleCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half-pixel inset centres the one-pixel pen inside the widget. On a card 100 wide the
    // path runs from 0.5 to 99.5 and the stroke covers 0 to 1 and 99 to 100; without the inset,
    // half the stroke would be cut off.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(shape, m_background);
    if (m_border.isValid()) {
        painter.setPen(QPen(m_border, 1));
        painter.drawPath(shape);
    }
    // Drawn last, so the pressed tint lies over both the fill and the border.
    if (isDown()) {
        QColor ink = palette().color(QPalette::Text);
        ink.setAlphaF(0.08);
        painter.fillPath(shape, ink);
    }
}

ProfileRoleSwitchSection::ProfileRoleSwitchSection(ProfileRoleSwitchInputs in, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_title = cardText(QString(), 14, QFont::Medium, QColor(), this);
    m_title->setObjectName(u"roleSwitchTitle"_qs);
    followTheme(m_title, [this] { setTextColour(m_title, withOpacity(kitScheme(this).onSurface, 0.7)); });
    column->addWidget(m_title);
    m_container = new QWidget(this);
    m_container->setObjectName(u"roleCardsContainer"_qs);
    auto *containerLayout = new QVBoxLayout(m_container);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_container);

    // The cards are made without a parent and get one when they are added to the row's layout
    // below. Their texts and taps stay empty until setInputs runs at the end of the constructor.
    auto *buyerCard = new RoleCard(u"shopping_bag"_qs, QString(), QString(), false, false, {});
    buyerCard->setObjectName(u"buyerRoleCard"_qs);
    auto *sellerCard = new RoleCard(u"store"_qs, QString(), QString(), false, false, {});
    sellerCard->setObjectName(u"sellerRoleCard"_qs);
    auto *deliveryCard = new RoleCard(u"electric_scooter"_qs, QString(), QString(), false, false, {});
    deliveryCard->setObjectName(u"deliveryRoleCard"_qs);
    // setInputs addresses the cards by index, so this order of buyer, seller, delivery must match
    // it. It is also their order from left to right.
    m_cards = {buyerCard, sellerCard, deliveryCard};

    m_row = new QWidget(m_container);
    auto *rowLayout = new QHBoxLayout(m_row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(kGap);
    rowLayout->setAlignment(Qt::AlignTop);
    m_scroller = new QScrollArea(m_container);
    m_scroller->setObjectName(u"roleCardsHorizontalScroller"_qs);
    m_scroller->setFrameShape(QFrame::NoFrame);
    m_scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The strip keeps the exact size that sizeStrip gives it; a resizable widget would be fitted
    // to the viewport instead.
    m_scroller->setWidgetResizable(false);
    m_scroller->viewport()->setAutoFillBackground(false);
    m_strip = new QWidget;
    auto *stripLayout = new QHBoxLayout(m_strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->setSpacing(kGap);
    m_scroller->setWidget(m_strip);
    containerLayout->addWidget(m_row);
    containerLayout->addWidget(m_scroller);
    m_scroller->hide();
    for (RoleCard *card : std::as_const(m_cards))
        rowLayout->addWidget(card, 1);
    // Matches the placement just made, with the cards in the row and the scroller hidden. It is
    // set before setInputs, which reads it to decide whether the strip needs sizing.
    m_isRow = true;
    setInputs(std::move(in));
}

// Refreshes the texts, looks and taps of the existing cards, and reads the catalogue anew each
// time, so calling it again also brings in a new language.
void ProfileRoleSwitchSection::setInputs(ProfileRoleSwitchInputs in)
{
    const auto &l = l10n::catalogue();
    m_title->setText(l.switchRole());

    const RoleState buyer = in.getRoleState(u"user"_qs);
    const RoleState seller = in.getRoleState(u"seller"_qs);
    const RoleState delivery = in.getRoleState(u"delivery"_qs);
    // Loading or a running switch takes the tap from every card but is not passed on as the
    // disabled flag, so the cards stay put with their usual looks.
    const bool inert = in.isLoading || in.isSwitchingRole;
    // The helper refers to in, but the function it returns owns copies of the callback and the
    // role, so it stays valid after setInputs has returned. A missing callback makes the tap do
    // nothing.
    auto switchTo = [&in](const QString &role) -> std::function<void()> {
        auto onSwitch = in.onSwitchRole;
        return [onSwitch, role] {
            if (onSwitch)
                onSwitch(role);
        };
    };
    auto openApplication = [&in](PageRouteInfo route) -> std::function<void()> {
        auto open = in.onOpenApplication;
        return [open, route] {
            if (open)
                open(route);
        };
    };

    // The buyer role has no maintenance or application case: its tap switches whenever the role is
    // not current and nothing is in progress.
    std::function<void()> buyerTap;
    if (!buyer.isCurrent && !inert)
        buyerTap = switchTo(u"user"_qs);
    std::function<void()> sellerTap;
    // A seller role that is not yet available still gets a tap, but one that opens the application
    // page. With isAvailable true the same card switches to the seller role; when it is current or
    // in maintenance the tap stays empty.
    if (!seller.isCurrent && !seller.isInMaintenance && !inert)
        sellerTap = seller.isAvailable ? switchTo(u"seller"_qs) : openApplication(SellerApplicationRoute());
    std::function<void()> deliveryTap;
    if (!delivery.isCurrent && !delivery.isInMaintenance && !inert)
        deliveryTap = delivery.isAvailable ? switchTo(u"delivery"_qs) : openApplication(DeliveryRegisterRoute());

    m_cards[0]->setState(l.buyer(), in.getRoleSubtitle(u"user"_qs), buyer.isCurrent, false, std::move(buyerTap));
    m_cards[1]->setState(l.seller(), in.getRoleSubtitle(u"seller"_qs), seller.isCurrent, seller.isInMaintenance,
                         std::move(sellerTap));
    m_cards[2]->setState(l.delivery(), in.getRoleSubtitle(u"delivery"_qs), delivery.isCurrent, delivery.isInMaintenance,
                         std::move(deliveryTap));
    // A subtitle of another length may change the strip's height.
    if (m_arranged && !m_isRow)
        sizeStrip(scrollerCardWidth(width()));
}

// Takes 42 percent of the width, rounded and then held between the two card limits. Before the
// limits, a width of 400 gives 168 and one of 360 gives 151.
int ProfileRoleSwitchSection::scrollerCardWidth(int availableWidth)
{
    return std::clamp(static_cast<int>(std::lround(availableWidth * 0.42)), kMinCardWidth, kMaxCardWidth);
}

// Looks a card up by the object name set in the constructor, such as "sellerRoleCard"; an unknown
// name gives nullptr, which the caller has to check.
RoleCard *ProfileRoleSwitchSection::card(const QString &objectName) const
{
    for (RoleCard *card : m_cards) {
        if (card->objectName() == objectName)
            return card;
    }
    return nullptr;
}

void ProfileRoleSwitchSection::sizeStrip(int cardWidth)
{
    // Wrapped subtitles need the height their width gives them; the cards share the tallest.
    int height = 0;
    for (RoleCard *card : std::as_const(m_cards)) {
        // The width is fixed first, so the height asked for next belongs to the width the card
        // will really have.
        card->setFixedWidth(cardWidth);
        height =
            std::max(height, card->hasHeightForWidth() ? card->heightForWidth(cardWidth) : card->sizeHint().height());
    }
    const auto count = static_cast<int>(m_cards.size());
    // The gaps lie only between cards: three cards of 168 need 504 plus two gaps.
    m_strip->setFixedSize(count * cardWidth + (count - 1) * kGap, height);
    // Room for the horizontal bar is added below the cards. With the vertical bar switched off, a
    // bar lying over their lower edge would leave that part out of reach.
    m_scroller->setFixedHeight(height + m_scroller->horizontalScrollBar()->sizeHint().height());
}

void ProfileRoleSwitchSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width());
}

// Picks the container for the given width; a width of exactly kRowFromWidth still gets the row.
// Cards are moved only when the mode changes or on the first pass, so an ordinary resize costs no
// more than new strip sizes.
void ProfileRoleSwitchSection::arrange(int width)
{
    const bool row = width >= kRowFromWidth;
    // In an unchanged row the layout stretches the cards by itself, while the strip's card width
    // depends on the available width and must be worked out again.
    if (m_arranged && row == m_isRow) {
        if (!row)
            sizeStrip(scrollerCardWidth(width));
        return;
    }
    m_arranged = true;
    m_isRow = row;
    if (row) {
        auto *rowLayout = static_cast<QHBoxLayout *>(m_row->layout());
        for (RoleCard *card : std::as_const(m_cards)) {
            // sizeStrip fixed the width by setting both minimum and maximum. Both must be
            // released, or the cards would keep their strip width and not share the row.
            card->setMinimumWidth(0);
            card->setMaximumWidth(QWIDGETSIZE_MAX);
            // Adding a card to this layout also reparents it from the strip to the row, so no
            // explicit removal is needed.
            rowLayout->addWidget(card, 1);
        }
        m_scroller->hide();
        m_row->show();
        return;
    }
    auto *stripLayout = static_cast<QHBoxLayout *>(m_strip->layout());
    for (RoleCard *card : std::as_const(m_cards))
        stripLayout->addWidget(card, 0);
    // Sized after the cards have moved in and before the scroller is shown, so it appears with its
    // final height.
    sizeStrip(scrollerCardWidth(width));
    m_row->hide();
    m_scroller->show();
}

} // namespace porlu::features::profile

#include "moc_profile_role_switch_section.cpp"
