/*
 * Turns members, their chat sessions and unread counts into a sorted, clickable chat list, and
 * builds the header shown above a chat on a phone. The list view takes a complete data set in
 * setData(), orders it through the stateless rules, and reuses one row per member id, so a row's
 * subscription and avatar outlive a refresh. Rows hold no truth of their own except the unread
 * count, which comes from the unread manager and its event stream between refreshes. Taps, ticks
 * and typing leave through callbacks, and their result comes back with the next setData() or
 * setText(). After a refresh the list asks, one event loop turn later, for conversations that its
 * first rows lack.
 */
#include "features/admin/members/chat_widgets.h"

#include "core/services/sse/chat_unread_state_manager.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/logger_config.h"

#include "porlu/api/json.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace porlu::features::admin {

using api::AdminMemberResponse;
using api::ChatSession;
using namespace core;

namespace {

const QColor kChatGrey300{0xE0, 0xE0, 0xE0};
const QColor kChatGrey400{0xBD, 0xBD, 0xBD};
const QColor kChatGrey600{0x75, 0x75, 0x75};
const QColor kChatGrey800{0x42, 0x42, 0x42};
const QColor kChatGrey{0x9E, 0x9E, 0x9E};
const QColor kChatGreen{0x4C, 0xAF, 0x50};
const QColor kChatBlue50{0xE3, 0xF2, 0xFD};
const QColor kChatBlue900{0x0D, 0x47, 0xA1};
// Used by the rows and the phone header. The row's spinner offset depends on it: a 20 px spinner
// in a 40 px box sits at (40 - 20) / 2 = 10, so a new size needs a new offset.
constexpr int kChatAvatarSize = 40;

QColor chatRowGrey(const QWidget *context)
{
    return kitIsDark(context) ? kChatGrey400 : kChatGrey600;
}

// A rounded label of bold text on a colour: the status chip, the unread badge, the ticked count.
QLabel *chatPill(int fontSize, QWidget *parent)
{
    auto *pill = core::makeTextLabel(parent);
    pill->setTextFormat(Qt::PlainText);
    pill->setAlignment(Qt::AlignCenter);
    QFont font = pill->font();
    font.setPixelSize(fontSize);
    font.setBold(true);
    pill->setFont(font);
    // A fixed height keeps the rounding within half of it, so the pill stays round.
    pill->setFixedHeight(fontSize + 8);
    // At least as wide as it is tall, so a single digit stays round: font size 11 gives a label 19
    // px high and no narrower than 19 px.
    pill->setMinimumWidth(fontSize + 8);
    return pill;
}

// Colours are passed on each call rather than fixed at creation, so a pill can follow the theme or
// a changed status. The radius has to stay within half the pill's height: 8 for the 19 px badge, 6
// for the 18 px status chip.
void paintChatPill(QLabel *pill, QColor fill, QColor text, int radius)
{
    const QString sheet = u"QLabel { background: %1; color: %2; border-radius: %3px; padding: 1px 6px; }"_qs.arg(
        cssColor(fill), cssColor(text), QString::number(radius));
    // A style sheet costs a polish of the label: set only when it changes.
    if (pill->styleSheet() != sheet)
        pill->setStyleSheet(sheet);
}

} // namespace

// --- rules ---

QString AdminChatRules::statusText(const QString &wire)
{
    const auto &l = l10n::catalogue();
    if (wire == u"ACTIVE")
        return l.userStatusActive();
    if (wire == u"INACTIVE")
        return l.userStatusInactive();
    if (wire == u"SUSPENDED")
        return l.userStatusSuspended();
    if (wire == u"BANNED")
        return l.userStatusBanned();
    if (wire == u"DELETED")
        return l.deleted();
    // A wire value outside the five above, an empty one included, still gets a readable text.
    return l.unknown();
}

// Keeps members whose username or e-mail contains the text, ignoring case, in their incoming
// order. The text is not trimmed, so a space typed by the user is searched for as well. A missing
// e-mail counts as empty and cannot match: "AN" finds the username "Jane" whether or not she has
// an e-mail.
QList<AdminMemberResponse> AdminChatRules::filterMembers(const QList<AdminMemberResponse> &members,
                                                         const QString &searchText)
{
    if (searchText.isEmpty())
        return members;
    const QString wanted = searchText.toLower();
    QList<AdminMemberResponse> shown;
    for (const AdminMemberResponse &member : members) {
        if (member.username.toLower().contains(wanted) || member.email.value_or(QString()).toLower().contains(wanted))
            shown.append(member);
    }
    return shown;
}

// Members with a conversation come first, latest activity on top; the rest follow, newest
// registration on top. With A active at 100, B active at 200 and C without a conversation but
// registered at 900, the order is B, A, C: the registration time is not weighed against activity.
QList<AdminMemberResponse> AdminChatRules::sortMembers(const QList<AdminMemberResponse> &members,
                                                       const QHash<qint64, ChatSession> &sessions)
{
    QList<AdminMemberResponse> sorted = members;
    // Stable, so members with equal times keep their incoming order and rows do not swap places
    // between refreshes.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&sessions](const AdminMemberResponse &a, const AdminMemberResponse &b) {
                         const auto sa = sessions.constFind(a.id);
                         const auto sb = sessions.constFind(b.id);
                         const bool hasA = sa != sessions.constEnd();
                         const bool hasB = sb != sessions.constEnd();
                         if (hasA != hasB)
                             return hasA;
                         // Both sides agree on having a conversation from here on, so testing one
                         // of them is enough before either iterator is read.
                         if (hasA) {
                             const qint64 ta = sa->latestMessageTime.value_or(sa->updatedAt).millisecondsSinceEpoch();
                             const qint64 tb = sb->latestMessageTime.value_or(sb->updatedAt).millisecondsSinceEpoch();
                             // Strictly greater: equal times must compare false both ways, or the
                             // ordering breaks what std::stable_sort requires.
                             return ta > tb;
                         }
                         return a.createdAt.millisecondsSinceEpoch() > b.createdAt.millisecondsSinceEpoch();
                     });
    return sorted;
}

// Falls back the same way as sortMembers(): latest message, then the session's update time, then
// registration. Change both together, or the time a row shows no longer explains its place in the
// list.
api::WireDateTime AdminChatRules::activityTime(const AdminMemberResponse &member,
                                               const std::optional<ChatSession> &session)
{
    if (!session)
        return member.createdAt;
    return session->latestMessageTime.value_or(session->updatedAt);
}

// Judged from message ids alone: a latest message beyond the member's read position counts as the
// administrator's. Latest 42 with 40 read gives true, 42 with 42 read gives false. If either id is
// missing the answer is false, and the preview gets no "me" prefix.
bool AdminChatRules::isLastMessageFromAdmin(const ChatSession &session)
{
    return session.userReadMessageId && session.latestMessageId
           && *session.latestMessageId > *session.userReadMessageId;
}

// Reduces the latest message to one line. The checks run from the most specific to the most
// general: image address, file content, long text, plain text, so an image address is labelled as
// an image before its length is looked at.
QString AdminChatRules::displayMessage(const std::optional<ChatSession> &session)
{
    const auto &l = l10n::catalogue();
    const QString content = session ? session->latestMessageContent.value_or(QString()) : QString();
    if (content.isEmpty())
        return l.noMessages();
    // The session can be dereferenced here because a missing one gives empty content, which has
    // already returned.
    const QString prefix = isLastMessageFromAdmin(*session) ? l.me() + u": "_qs : QString();
    if (content.startsWith(u"http")) {
        for (QStringView extension : {u".jpg", u".jpeg", u".png", u".gif", u".webp"}) {
            // The extension may stand anywhere in the address, so "photo.png?w=200" still counts
            // as an image.
            if (content.contains(extension))
                return prefix + u"🖼️ "_qs + l.image();
        }
    }
    // Content holding this text is replaced by the file label, so the row does not show it raw.
    if (content.contains(u"fileType"))
        return prefix + u"📎 "_qs + l.file();
    // The limit covers the message alone; the prefix and the dots come on top. Content of exactly
    // kPreviewLimit UTF-16 units is shown whole.
    if (content.size() > kPreviewLimit)
        return prefix + content.left(kPreviewLimit) + u"..."_qs;
    return prefix + content;
}

// Looks at the spelling only and fetches nothing: an http or https address with a known image
// extension somewhere in it, in upper or lower case. A true result does not mean that the image
// exists. AdminChatAvatar uses it to choose between an image and a drawn disc.
bool AdminChatRules::isValidImageUrl(const QString &url)
{
    if (url.isEmpty() || (!url.startsWith(u"http://") && !url.startsWith(u"https://")))
        return false;
    const QString lower = url.toLower();
    for (QStringView extension : {u".jpg", u".jpeg", u".png", u".gif", u".webp", u".svg"}) {
        if (lower.contains(extension))
            return true;
    }
    return false;
}

QColor adminChatDividerColour(bool dark)
{
    return dark ? kChatGrey800 : kChatGrey300;
}

// --- avatar ---

AdminChatAvatar::AdminChatAvatar(const AdminMemberResponse &member, int size, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"adminChatAvatar"_qs);
    setFixedSize(size, size);
    const QString avatar = member.avatar.value_or(QString());
    if (AdminChatRules::isValidImageUrl(avatar)) {
        auto *image = new AvatarImageWidget(avatar, size, this);
        image->move(0, 0);
        m_image = image;
        return;
    }
    // The letter is set only when the member has no avatar text at all. An avatar text that is not
    // an image address leaves it empty, and paintEvent() then draws the disc without a letter. An
    // empty username gives the same plain disc.
    if (avatar.isEmpty())
        m_letter = member.username.left(1).toUpper();
}

void AdminChatAvatar::paintEvent(QPaintEvent *)
{
    // The image widget was created at this widget's full size, so there is nothing to draw beneath
    // it.
    if (m_image)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto &scheme = kitScheme(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(scheme.primary);
    painter.drawEllipse(rect());
    if (m_letter.isEmpty())
        return;
    QFont font = this->font();
    font.setBold(true);
    // Two fifths of the height, so the letter scales with the avatar: 16 px at a size of 40.
    font.setPixelSize(height() * 2 / 5);
    painter.setFont(font);
    painter.setPen(scheme.onPrimary);
    painter.drawText(rect(), Qt::AlignCenter, m_letter);
}

// --- row ---

AdminUserChatItem::AdminUserChatItem(AdminUserChatItemData shown, std::function<void()> onTap,
                                     std::function<void(bool)> onTick, ChatUnreadStateManager *unread, QWidget *parent)
    : QWidget(parent)
    , m_data(std::move(shown))
    , m_onTap(std::move(onTap))
    , m_onTick(std::move(onTick))
    , m_unread(unread)
    , m_log(LoggerConfig::getLogger(u"AdminUserChatItem"_qs))
{
    setObjectName(u"adminUserChatItem_%1"_qs.arg(m_data.member.id));
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint the row when the pointer enters or leaves; without it the hover tint in
    // paintEvent() would appear or vanish only with some other repaint.
    setAttribute(Qt::WA_Hover);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);

    m_check = new QCheckBox(this);
    m_check->setObjectName(u"adminUserChatTick"_qs);
    // clicked comes from the user, not from setChecked(), so render() can set the box from the
    // data without reporting a tick back to the owner.
    connect(m_check, &QCheckBox::clicked, this, [this](bool checked) {
        if (m_onTick)
            m_onTick(checked);
    });
    row->addWidget(m_check);

    // A fixed box that holds the spinner and the avatar on the same spot. render() shows one or
    // the other, and the row's text does not shift when a fetch ends.
    m_leading = new QWidget(this);
    m_leading->setFixedSize(kChatAvatarSize, kChatAvatarSize);
    m_spinner = new ProgressSpinner(20, 2, m_leading);
    m_spinner->setObjectName(u"adminUserChatSpinner"_qs);
    m_spinner->move(10, 10);
    row->addWidget(m_leading, 0, Qt::AlignVCenter);

    auto *middle = new QVBoxLayout;
    middle->setSpacing(2);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    m_name = new ElidedLabel(m_data.member.username, 1, this);
    m_name->setObjectName(u"adminUserChatName"_qs);
    applyTextStyle(m_name, themeTextStyle(this, TextStyle::titleSmall, 500));
    titleRow->addWidget(m_name, 1);
    m_status = chatPill(10, this);
    m_status->setObjectName(u"adminUserChatStatus"_qs);
    titleRow->addWidget(m_status);
    middle->addLayout(titleRow);
    m_email = core::makeTextLabel(this);
    m_email->setObjectName(u"adminUserChatEmail"_qs);
    m_email->setTextFormat(Qt::PlainText);
    // One line that the panel's width cuts, never a row wider than the panel.
    m_email->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    middle->addWidget(m_email);
    m_preview = core::makeTextLabel(this);
    m_preview->setObjectName(u"adminUserChatPreview"_qs);
    m_preview->setTextFormat(Qt::PlainText);
    m_preview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    middle->addWidget(m_preview);
    row->addLayout(middle, 1);

    auto *trailing = new QVBoxLayout;
    trailing->setSpacing(4);
    m_time = core::makeTextLabel(this);
    m_time->setObjectName(u"adminUserChatTime"_qs);
    m_time->setTextFormat(Qt::PlainText);
    trailing->addWidget(m_time, 0, Qt::AlignRight);
    m_badge = chatPill(11, this);
    m_badge->setObjectName(u"adminUserChatBadge"_qs);
    trailing->addWidget(m_badge, 0, Qt::AlignRight);
    trailing->addStretch(1);
    row->addLayout(trailing);

    // One subscription for the row's life; each event is matched against the conversation shown now, so a row
    // whose conversation changes follows the new one.
    if (m_unread)
        m_stateEvents =
            m_unread->stateStream().listen([this](const api::Json &event) { onStateEvent(event); }, {}, this);
    // The first count has to be read here: update() below reads it only when the session differs
    // from the one held, and at this point it compares the row's data with itself.
    readUnreadCount();
    if (m_data.session)
        m_log.info(u"🔔 [ADMIN_CHAT_ITEM] Subscribing to state changes for session "_qs + m_data.session->id);
    update(m_data, bool(m_onTick));
}

AdminUserChatItem::~AdminUserChatItem() = default;

// Takes the row's whole new state and redraws it. With an unchanged session the unread count is
// left alone, so a count that arrived by event survives a refresh of the list.
void AdminUserChatItem::update(AdminUserChatItemData shown, bool withTick)
{
    // Compared before the assignment below replaces the old session; afterwards the two would be
    // equal and a row given another conversation would keep the former one's count.
    const bool sessionChanged = shown.session != m_data.session;
    m_data = std::move(shown);
    // Wider windows: the check box, the status and the e-mail.
    m_wide = withTick && m_onTick;
    m_check->setVisible(m_wide);
    if (sessionChanged)
        readUnreadCount();
    render();
}

// Without a conversation or without a manager the count is 0, which hides the badge.
void AdminUserChatItem::readUnreadCount()
{
    setUnreadCount(m_data.session && m_unread ? m_unread->getSessionUnreadCount(m_data.session->id) : 0);
}

// The stream carries events for other sessions too, so this passes on only a count change whose
// session id equals the row's own. Other shapes of event are dropped without a log line.
void AdminUserChatItem::onStateEvent(const api::Json &event)
{
    // The object test has to come first, since a lookup by key throws on a JSON value that is not
    // an object.
    if (!event.is_object() || event.value("event", std::string()) != "sessionUnreadCountChanged" || !m_data.session)
        return;
    const auto id = event.find("sessionId");
    if (id == event.end() || !id->is_string() || api::jsonString(*id) != m_data.session->id)
        return;
    const auto count = event.find("unreadCount");
    // A missing or non-integer count is read as 0, so such an event for this session clears the
    // badge.
    const int next = count != event.end() && count->is_number_integer() ? count->get<int>() : 0;
    m_log.info(u"🔔 [ADMIN_CHAT_ITEM] Updating unread count for session "_qs + m_data.session->id + u": "_qs
               + QString::number(m_unreadCount) + u" -> "_qs + QString::number(next));
    setUnreadCount(next);
    render();
}

void AdminUserChatItem::setUnreadCount(int count)
{
    // A negative count becomes 0, which keeps "greater than 0" in render() as the one test for
    // unread.
    m_unreadCount = qMax(0, count);
}

QString AdminUserChatItem::previewText() const
{
    return AdminChatRules::displayMessage(m_data.session);
}

// The text is relative to now but is computed in render(), so it moves on with the row's next
// update or unread event, not by a timer.
QString AdminUserChatItem::timeText() const
{
    return DateTimeFormatter::formatRelative(AdminChatRules::activityTime(m_data.member, m_data.session));
}

bool AdminUserChatItem::showsSpinner() const
{
    return m_data.loadingSession;
}

void AdminUserChatItem::setDividerAbove(bool divider)
{
    if (divider == m_dividerAbove)
        return;
    m_dividerAbove = divider;
    // Qualified because the class's own update(), which takes row data, hides QWidget's repaint
    // request of the same name.
    QWidget::update();
}

// Brings the child widgets in line with m_data, m_wide and m_unreadCount, so change those first
// and then call this. Colours are read from the theme at each call and are not kept.
void AdminUserChatItem::render()
{
    const auto &scheme = kitScheme(this);
    const QColor grey = chatRowGrey(this);
    const bool wide = m_wide;
    m_check->setChecked(m_data.ticked);

    m_spinner->setVisible(m_data.loadingSession);
    // The avatar is built again only when what it shows changes.
    const QString avatarKey = m_data.member.avatar.value_or(QString()) + u'|' + m_data.member.username.left(1);
    // The key joins the avatar text and the username's first letter, the two things the avatar can
    // show. Renaming "Anna" to "Anton" keeps the widget; renaming her to "Bea" builds a new one.
    // The first render gets here with no avatar yet.
    if (!m_avatar || m_avatarKey != avatarKey) {
        delete m_avatar.data();
        m_avatar = new AdminChatAvatar(m_data.member, kChatAvatarSize, m_leading);
        m_avatar->move(0, 0);
        m_avatarKey = avatarKey;
    }
    m_avatar->setVisible(!m_data.loadingSession);

    if (m_name->text() != m_data.member.username) {
        auto *name = new ElidedLabel(m_data.member.username, 1, this);
        name->setObjectName(m_name->objectName());
        applyTextStyle(name, themeTextStyle(this, TextStyle::titleSmall, 500));
        // replaceWidget() searches the nested layouts too, which is how it finds the name inside
        // the title row. It hands back the old layout item, to be deleted here; the old label is
        // not part of that item and is deleted separately.
        delete layout()->replaceWidget(m_name, name);
        delete m_name;
        m_name = name;
    }
    const QString wire = m_data.member.status.wireText();
    m_status->setText(AdminChatRules::statusText(wire));
    paintChatPill(m_status, wire == u"ACTIVE" ? kChatGreen : kChatGrey, Qt::white, 6);
    m_status->setVisible(wide);

    const QString email = m_data.member.email.value_or(QString());
    m_email->setText(email);
    applyTextStyle(m_email, TextStyleSpec{.size = 12, .colour = grey});
    // Hidden rather than left blank when there is no e-mail, so that the layout gives it no line.
    m_email->setVisible(wide && !email.isEmpty());

    m_preview->setText(previewText());
    const bool unread = m_unreadCount > 0;
    applyTextStyle(m_preview,
                   TextStyleSpec{.size = 13, .weight = unread ? 500 : 400, .colour = unread ? scheme.primary : grey});

    m_time->setText(timeText());
    applyTextStyle(m_time, TextStyleSpec{.size = 12, .colour = grey});
    m_badge->setText(QString::number(m_unreadCount));
    paintChatPill(m_badge, scheme.error, scheme.onError, 8);
    m_badge->setVisible(unread);
    QWidget::update();
}

void AdminUserChatItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Selection wins over hover, so a selected row does not change under the pointer. The divider
    // is painted last so that neither fill covers it.
    if (m_data.selected) {
        const bool dark = kitIsDark(this);
        painter.fillRect(rect(), dark ? withOpacity(kChatBlue900, 0.3) : kChatBlue50);
    } else if (underMouse()) {
        painter.fillRect(rect(), withOpacity(kitScheme(this).onSurface, 0.04));
    }
    if (m_dividerAbove)
        painter.fillRect(QRect(0, 0, width(), 1), adminChatDividerColour(kitIsDark(this)));
}

void AdminUserChatItem::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // A press that is dragged off the row and released outside does not count as a tap, as with a
    // button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

// --- search field ---

MemberSearchField::MemberSearchField(const QString &text, std::function<void(const QString &)> onChanged,
                                     QWidget *parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
    , m_clear(new QToolButton(this))
    , m_onChanged(std::move(onChanged))
{
    setObjectName(u"memberSearchField"_qs);
    const auto &scheme = kitScheme(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_edit->setObjectName(u"memberSearchInput"_qs);
    m_edit->setPlaceholderText(l10n::catalogue().searchByUsernameOrEmail());
    m_edit->addAction(kitIcon(u"search"_qs, scheme.onSurfaceVariant, 20), QLineEdit::LeadingPosition);
    m_edit->setMinimumHeight(40);
    // The right padding of 36 px keeps typed text clear of the button laid over the field: 28 px
    // of button and 6 px of margin take 34.
    m_edit->setStyleSheet(u"QLineEdit { border: 1px solid %1; border-radius: 8px; padding: 0 36px 0 4px; }"_qs.arg(
        cssColor(scheme.outline)));
    // Set before textChanged is connected, so the starting text is not reported as a change. For
    // the same reason the clear button's first visibility is set by hand below.
    m_edit->setText(text);
    row->addWidget(m_edit);
    m_clear->setObjectName(u"memberSearchClear"_qs);
    m_clear->setToolTip(core::plainToolTip(u"清除"_qs));
    m_clear->setAccessibleName(u"清除"_qs);
    m_clear->setAutoRaise(true);
    m_clear->setIcon(kitIcon(u"clear"_qs, scheme.onSurfaceVariant, 18));
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->setFixedSize(28, 28);
    m_clear->setVisible(!text.isEmpty());
    // Over the field's right end.
    auto *overlay = new QHBoxLayout(m_edit);
    overlay->setContentsMargins(0, 0, 6, 0);
    overlay->addStretch(1);
    overlay->addWidget(m_clear);
    // Runs for typing, for the clear button and for setText() alike, which keeps the button's
    // visibility right in all three cases.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString &value) {
        m_clear->setVisible(!value.isEmpty());
        if (m_onChanged)
            m_onChanged(value);
    });
    // Clearing goes through textChanged, so the owner hears an empty text and the button hides
    // itself.
    connect(m_clear, &QToolButton::clicked, this, [this] { m_edit->clear(); });
}

// Setting an equal text again would move the cursor to the end while the user types, so it is
// skipped. A different text is reported through the change callback like typed text.
void MemberSearchField::setText(const QString &text)
{
    if (m_edit->text() != text)
        m_edit->setText(text);
}

// --- list ---

UserListView::UserListView(UserListViewActions actions, ChatUnreadStateManager *unread, QWidget *parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
    , m_unread(unread)
    , m_scroller(new QScrollArea(this))
    , m_content(new QWidget)
    , m_column(new QVBoxLayout(m_content))
    , m_empty(new QWidget(this))
{
    setObjectName(u"userListView"_qs);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    m_scroller->setObjectName(u"userListScroller"_qs);
    m_scroller->setFrameShape(QFrame::NoFrame);
    m_scroller->setWidgetResizable(true);
    m_scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content->setObjectName(u"userListContent"_qs);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // Stays the last item and takes the spare height, so a few rows gather at the top. Rows are
    // inserted by index ahead of it.
    m_column->addStretch(1);
    // The scroll area takes ownership of the content widget, which was created without a parent.
    m_scroller->setWidget(m_content);
    stack->addWidget(m_scroller, 1);

    m_empty->setObjectName(u"userListEmpty"_qs);
    auto *emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->addStretch(1);
    m_emptyIcon = core::makeTextLabel(m_empty);
    m_emptyIcon->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(m_emptyIcon);
    m_emptyText = core::makeTextLabel(m_empty);
    m_emptyText->setObjectName(u"userListEmptyText"_qs);
    m_emptyText->setTextFormat(Qt::PlainText);
    m_emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(m_emptyText);
    m_spinner = new ProgressSpinner(36, 4, m_empty);
    m_spinner->setObjectName(u"userListSpinner"_qs);
    emptyColumn->addWidget(m_spinner, 0, Qt::AlignCenter);
    emptyColumn->addStretch(1);
    stack->addWidget(m_empty, 1);
    m_empty->hide();
}

// isVisibleTo() asks about the widgets' own hidden state, so the answer also holds while the
// window itself is not shown. It is empty while rows or the loading spinner show.
QString UserListView::emptyText() const
{
    return m_empty->isVisibleTo(this) && m_emptyText->isVisibleTo(this) ? m_emptyText->text() : QString();
}

// Replaces the whole data set; there is no partial change. Members arrive already filtered, and
// the search text only chooses the icon and wording of the empty state. Rows are matched by member
// id, then deleted, moved or created as needed.
void UserListView::setData(UserListViewData next)
{
    m_data = std::move(next);
    const bool empty = m_data.members.isEmpty();
    m_scroller->setVisible(!empty);
    m_empty->setVisible(empty);
    if (empty) {
        const QColor grey = chatRowGrey(this);
        const bool searching = !m_data.searchText.isEmpty();
        // An empty list that is still loading shows the spinner alone, so "no users" is not
        // claimed before the answer is in.
        m_spinner->setVisible(m_data.isLoading);
        m_emptyIcon->setVisible(!m_data.isLoading);
        m_emptyText->setVisible(!m_data.isLoading);
        m_emptyIcon->setPixmap(
            kitIconPixmap(searching ? u"search_off"_qs : u"people"_qs, grey, 64, devicePixelRatioF()));
        m_emptyText->setText(searching ? u"未找到匹配的用戶"_qs : u"暫無用戶"_qs);
        setTextColour(m_emptyText, grey);
    }

    m_sorted = AdminChatRules::sortMembers(m_data.members, m_data.sessions);
    QHash<qint64, AdminUserChatItem *> kept;
    for (const AdminMemberResponse &member : std::as_const(m_sorted)) {
        AdminUserChatItemData item{
            .member = member,
            .session =
                m_data.sessions.contains(member.id) ? std::optional(m_data.sessions.value(member.id)) : std::nullopt,
            .selected = m_data.selectedId == member.id,
            .loadingSession = m_data.loadingSessions.contains(member.id),
            .ticked = m_data.tickedIds.contains(member.id),
        };
        // Taking the row out of m_rows leaves there, once the loop ends, just the rows whose
        // members are gone.
        AdminUserChatItem *row = m_rows.take(member.id);
        const qint64 id = member.id;
        if (!row) {
            auto onTick = [this, id](bool ticked) {
                if (m_actions.onTick)
                    m_actions.onTick(id, ticked);
            };
            row = new AdminUserChatItem(
                item,
                [this, id] {
                    // The member is looked up at the time of the tap, so the handler gets the data
                    // of the latest setData() and not what was known when the row was created.
                    for (const AdminMemberResponse &shown : std::as_const(m_sorted)) {
                        if (shown.id == id && m_actions.onSelect) {
                            m_actions.onSelect(shown);
                            // Leaves the loop at once, because the handler may lead to setData(),
                            // which replaces the list being walked.
                            return;
                        }
                    }
                },
                std::move(onTick), m_unread, m_content);
        }
        // New rows pass through here as well: the constructor assumes ticks whenever it has a
        // handler, and this call applies withTicks.
        row->update(std::move(item), m_data.withTicks);
        kept.insert(id, row);
    }
    // Rows of members no longer shown go; the others take their place in the order.
    qDeleteAll(m_rows);
    m_rows = std::move(kept);
    // Runs after the deletion above, so the layout holds no stale rows that would shift the
    // indices. Going from A, B, C to C, A, B moves one row: C goes from 2 to 0, after which A and
    // B already stand at 1 and 2. A new row has index -1 and is simply inserted.
    for (int at = 0; at < m_sorted.size(); ++at) {
        AdminUserChatItem *row = m_rows.value(m_sorted.at(at).id);
        if (m_column->indexOf(row) != at) {
            m_column->removeWidget(row);
            m_column->insertWidget(at, row);
        }
        row->setDividerAbove(at > 0);
        // A child created under a parent that is already visible stays hidden until it is shown.
        row->show();
    }
    requestPrefetch();
}

// Merges several setData() calls in one event loop turn into a single pass, which works on the
// data held when the timer fires. The timer is bound to this widget, so nothing runs after the
// view is destroyed.
void UserListView::requestPrefetch()
{
    if (m_prefetchPosted)
        return;
    m_prefetchPosted = true;
    // After this frame, as the rows ask when they are drawn.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the handlers run, so a setData() that they cause can post the next pass.
        m_prefetchPosted = false;
        const qsizetype first = qMin<qsizetype>(m_sorted.size(), AdminChatRules::kPrefetchRows);
        // The ids are collected before any handler is called, since a handler may change m_sorted
        // and m_data through setData().
        QList<qint64> wanted;
        for (qsizetype at = 0; at < first; ++at) {
            // Only a held conversation drops an id. A member whose fetch is running, or ended with
            // nothing, is asked for again at each pass, so onFetchSession has to decide whether to
            // fetch.
            if (!m_data.sessions.contains(m_sorted.at(at).id))
                wanted.append(m_sorted.at(at).id);
        }
        for (const qint64 id : std::as_const(wanted)) {
            if (m_actions.onFetchSession)
                m_actions.onFetchSession(id);
        }
    });
}

// --- phone header ---

MobileChatHeader::MobileChatHeader(const AdminMemberResponse &member, bool dark, std::function<void()> onBack,
                                   QWidget *chatArea, QWidget *parent)
    : QWidget(parent)
    , m_back(new QToolButton(this))
    , m_chatArea(chatArea)
{
    // The member's data and the colours chosen by `dark` are taken once, here; another member or
    // theme needs a new header.
    setObjectName(u"mobileChatHeader"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new QWidget(this);
    bar->setObjectName(u"mobileChatHeaderBar"_qs);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 8, 16, 8);
    row->setSpacing(12);
    m_back->setObjectName(u"mobileChatBack"_qs);
    m_back->setToolTip(core::plainToolTip(u"返回"_qs));
    m_back->setAccessibleName(u"返回"_qs);
    m_back->setAutoRaise(true);
    m_back->setIcon(kitIcon(kitBackIconName(), palette().color(QPalette::WindowText), 24));
    m_back->setIconSize(QSize(24, 24));
    m_back->setCursor(Qt::PointingHandCursor);
    connect(m_back, &QToolButton::clicked, this, [onBack = std::move(onBack)] {
        if (onBack)
            onBack();
    });
    row->addWidget(m_back);
    row->addWidget(new AdminChatAvatar(member, kChatAvatarSize, bar));
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    auto *name = new ElidedLabel(member.username, 1, bar);
    name->setObjectName(u"mobileChatHeaderName"_qs);
    applyTextStyle(name, themeTextStyle(bar, TextStyle::titleMedium, 500));
    names->addWidget(name);
    if (const QString email = member.email.value_or(QString()); !email.isEmpty()) {
        QLabel *mail =
            makePlainLabel(email, TextStyleSpec{.size = 12, .colour = dark ? kChatGrey400 : kChatGrey600}, bar);
        mail->setObjectName(u"mobileChatHeaderEmail"_qs);
        names->addWidget(mail);
    }
    row->addLayout(names, 1);
    column->addWidget(bar);
    auto *line = new QWidget(this);
    line->setFixedHeight(1);
    // A plain widget paints its palette's window colour only with this set; without it the line
    // would not show.
    line->setAutoFillBackground(true);
    QPalette linePalette = line->palette();
    linePalette.setColor(QPalette::Window, adminChatDividerColour(dark));
    line->setPalette(linePalette);
    column->addWidget(line);
    if (chatArea) {
        // The header becomes the chat area's parent and deletes it along with itself unless it is
        // given another parent first. Changing the parent also hides a widget, hence the show()
        // below.
        chatArea->setParent(this);
        column->addWidget(chatArea, 1);
        chatArea->show();
    }
}

} // namespace porlu::features::admin

#include "moc_chat_widgets.cpp"
