/*
 * Turns monitored groups and messages into display texts, filtered lists and small widgets. The
 * text and filter functions depend on their arguments alone, while the widget builders take their
 * colours from a context widget's scheme or from the fixed monitor colours. Most builders rest on
 * makeMonitorLabel, and the cards and chips are returned without a parent, so the caller has to
 * place them in a layout or delete them. Filters and type lists share one "All" entry, and
 * clearMonitorLayout empties a layout before it is filled again.
 */
#include "features/admin/community/group_monitor_views.h"

#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"

#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace porlu::features::admin {

using core::kitScheme;

namespace {

// The type lists put this entry first and the filters read it as "no restriction"; sharing the
// constant keeps the two sides in step.
const QString kMonitorAll = u"All"_qs;

// Returns bare declarations without a selector, so callers wrap them in "QLabel { … }". The text
// colour is the third parameter but fills %1, so mind the order when changing either.
QString monitorChipSheet(QColor fill, QColor border, QColor text, int radius)
{
    return u"color: %1; background: %2; border: 1px solid %3; border-radius: %4px;"_qs.arg(
        core::cssColor(text), core::cssColor(fill), core::cssColor(border), QString::number(radius));
}

// A group without messages counts from when it was first seen. First seen at 5000, it ranks above
// a group whose last message came at 4000.
qint64 monitorActivityKey(const api::MonitoredGroupDTO &group)
{
    return (group.lastMessageAt ? *group.lastMessageAt : group.firstSeenAt).millisecondsSinceEpoch();
}

} // namespace

QString fmtDateTime(const std::optional<api::WireDateTime> &value)
{
    if (!value)
        return u"-"_qs;
    return value->toQDateTime().toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_qs);
}

QString relativeTimeText(const std::optional<QDateTime> &at, const QDateTime &now)
{
    if (!at || !at->isValid())
        return u"尚未更新"_qs;
    // Whole-number division drops the remainder at each step: 59,999 ms is 59 seconds, 3,599 s is
    // 59 minutes and 172,799 s is still 1 day.
    const qint64 seconds = at->msecsTo(now) / 1000;
    if (seconds < 60)
        return QString::number(seconds) + u" 秒前更新"_qs;
    if (seconds / 60 < 60)
        return QString::number(seconds / 60) + u" 分鐘前更新"_qs;
    if (seconds / 3600 < 24)
        return QString::number(seconds / 3600) + u" 小時前更新"_qs;
    return QString::number(seconds / 86400) + u" 天前更新"_qs;
}

QString groupHealthLabel(const api::MonitoredGroupDTO &group, const QDateTime &now)
{
    if (!group.lastMessageAt)
        return u"Unknown"_qs;
    // The conversion to local time does not alter the result, since msecsTo compares instants. A
    // last message ahead of `now` gives a negative age and so counts as active.
    const qint64 seconds = group.lastMessageAt->toQDateTime().toLocalTime().msecsTo(now) / 1000;
    // The remainder is dropped before comparing, so 659 s gives 10 and is still active, while 660
    // s gives 11 and is not.
    if (seconds / 60 <= 10)
        return u"活躍"_qs;
    // Whole hours must exceed 1: 7,199 s gives 1 and falls through to the middle label, 7,200 s
    // gives 2 and counts as quiet.
    if (seconds / 3600 > 1)
        return u"沉寂"_qs;
    return u"一般"_qs;
}

// Matches the very texts groupHealthLabel returns, so a label reworded there but not here would
// silently turn grey, as "Unknown" does now.
QColor groupHealthColour(const QString &label)
{
    if (label == u"活躍")
        return MonitorColours::green();
    if (label == u"一般")
        return MonitorColours::orange();
    return MonitorColours::grey();
}

QColor messageTypeColor(const QString &type)
{
    // Lower case first, so "Photo" and "PHOTO" get the same colour; an unknown or empty type ends
    // at teal.
    const QString lower = type.toLower();
    if (lower == u"text")
        return MonitorColours::blue();
    if (lower == u"photo" || lower == u"image")
        return MonitorColours::purple();
    if (lower == u"system")
        return MonitorColours::brown();
    return MonitorColours::teal();
}

QString personalityDescription(const std::optional<QString> &code)
{
    // No code becomes an empty text, which matches none of the cases and ends at the last line, as
    // an unknown code does. The comparison is case-sensitive, so "friendly" ends there too.
    const QString value = code.value_or(QString());
    if (value == u"FRIENDLY")
        return u"Friendly tone for social groups"_qs;
    if (value == u"PROFESSIONAL")
        return u"Professional tone for business or technical groups"_qs;
    if (value == u"HUMOROUS")
        return u"Light and humorous tone for more engaging groups"_qs;
    if (value == u"CUSTOM")
        return u"使用自訂 system prompt，完全控制 AI 的個性與回覆風格"_qs;
    return u"AI personality is not set"_qs;
}

QString modeDescription(const std::optional<QString> &code)
{
    // As in personalityDescription, a missing code and an unknown one share the closing text, and
    // the case must match.
    const QString value = code.value_or(QString());
    if (value == u"DISABLED")
        return u"不主動發言，也不回覆任何訊息"_qs;
    if (value == u"PASSIVE")
        return u"僅在被 @mention 或符合條件時回覆訊息"_qs;
    if (value == u"ACTIVE")
        return u"累積指定數量的訊息後，自動發言參與對話"_qs;
    return u"Reply mode is not set"_qs;
}

QString monitoredGroupTitle(const api::MonitoredGroupDTO &group, bool blankCounts)
{
    // With `blankCounts` the name is also trimmed: "  Dev " becomes "Dev", and two blanks with id
    // 42 become "Group 42". Without it the stored name is returned unchanged, even when it is
    // empty.
    if (group.groupName) {
        const QString name = blankCounts ? group.groupName->trimmed() : *group.groupName;
        if (!blankCounts || !name.isEmpty())
            return name;
    }
    return u"Group "_qs + QString::number(group.groupId);
}

std::optional<qint64> readGroupDraftInteger(const QString &text)
{
    // toLongLong alone skips leading blanks, so " 12" would be read as 12; the pattern turns it
    // down first.
    static const QRegularExpression whole(u"^[+-]?[0-9]+$"_qs);
    if (!whole.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // Digits alone do not ensure a fit: 9223372036854775808 passes the pattern but overflows
    // qint64, so the result is none.
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

void sortGroupsByActivity(QList<api::MonitoredGroupDTO> &groups)
{
    // Newest first, in place. The stable sort keeps groups with equal times in their earlier
    // order, so they do not swap places when sorted again.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const auto &a, const auto &b) { return monitorActivityKey(a) > monitorActivityKey(b); });
}

QList<api::MonitoredGroupDTO> filterMonitoredGroups(const QList<api::MonitoredGroupDTO> &groups, const QString &search,
                                                    const std::optional<QString> &type)
{
    const QString keyword = search.trimmed().toLower();
    // Both no type and "All" lift the restriction; otherwise the type must match exactly, case
    // included.
    const bool anyType = !type || *type == kMonitorAll;
    QList<api::MonitoredGroupDTO> out;
    for (const api::MonitoredGroupDTO &group : groups) {
        if (!anyType && group.groupType != *type)
            continue;
        // A group is dropped only when neither its name nor its id contains the keyword. The id is
        // searched as text, so "12" finds 3124; a group without a name can be found by its id
        // alone.
        if (!keyword.isEmpty() && !group.groupName.value_or(QString()).toLower().contains(keyword)
            && !QString::number(group.groupId).contains(keyword))
            continue;
        out.append(group);
    }
    return out;
}

QStringList monitoredGroupTypes(const QList<api::MonitoredGroupDTO> &groups)
{
    QStringList types;
    for (const api::MonitoredGroupDTO &group : groups) {
        // An empty group type is kept as an entry of its own, unlike in groupMessageTypes, which
        // leaves empty types out.
        if (!types.contains(group.groupType))
            types.append(group.groupType);
    }
    std::sort(types.begin(), types.end());
    // Added after sorting, because a type such as "ALPHA" would otherwise sort before "All" and
    // take the first place.
    types.prepend(kMonitorAll);
    return types;
}

QStringList groupMessageTypes(const QList<api::GroupMessageDTO> &messages)
{
    QSet<QString> seen;
    for (const api::GroupMessageDTO &message : messages) {
        if (!message.messageType.isEmpty())
            seen.insert(message.messageType);
    }
    // A QSet has no dependable order, so the sort is what keeps the entries from moving between
    // calls.
    QStringList types(seen.begin(), seen.end());
    std::sort(types.begin(), types.end());
    types.prepend(kMonitorAll);
    return types;
}

// Returns positions instead of copies, so the result fits only the list that was passed in and
// must be computed again once that list changes.
QList<int> filterGroupMessages(const QList<api::GroupMessageDTO> &messages, const QString &type, const QString &search)
{
    const QString keyword = search.trimmed().toLower();
    // Only "All" lifts the restriction here: an empty `type` selects just the messages whose type
    // is empty.
    const bool anyType = type == kMonitorAll;
    QList<int> out;
    out.reserve(messages.size());
    for (int i = 0; i < messages.size(); ++i) {
        const api::GroupMessageDTO &message = messages.at(i);
        if (!anyType && message.messageType != type)
            continue;
        if (!keyword.isEmpty()) {
            const bool inText = message.messageText && message.messageText->contains(keyword, Qt::CaseInsensitive);
            // The sender's id is matched as text, so "77" finds user 1774. A message with neither
            // text nor user id cannot pass a keyword.
            const bool inUser = message.userId && QString::number(*message.userId).contains(keyword);
            if (!inText && !inUser)
                continue;
        }
        out.append(i);
    }
    return out;
}

// These colours are constants and do not come from kitScheme, so they stay the same when the theme
// changes.
QColor MonitorColours::green()
{
    return {0x4C, 0xAF, 0x50};
}
QColor MonitorColours::orange()
{
    return {0xFF, 0x98, 0x00};
}
QColor MonitorColours::grey()
{
    return {0x9E, 0x9E, 0x9E};
}
QColor MonitorColours::blue()
{
    return {0x21, 0x96, 0xF3};
}
QColor MonitorColours::purple()
{
    return {0x9C, 0x27, 0xB0};
}
QColor MonitorColours::brown()
{
    return {0x79, 0x55, 0x48};
}
QColor MonitorColours::teal()
{
    return {0x00, 0x96, 0x88};
}
QColor MonitorColours::red()
{
    return {0xF4, 0x43, 0x36};
}

// Despite its name, `pointSize` is set as a pixel size, so 12 means 12 pixels on the widget's own
// scale, not 12 points.
QLabel *makeMonitorLabel(const QString &text, int pointSize, int weight, QColor colour, bool wrap)
{
    auto *label = core::makeTextLabel(text);
    // Left to detect the format itself, a QLabel would render a text such as "<b>x</b>" as markup
    // instead of showing it as written.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    QFont font = label->font();
    font.setPixelSize(pointSize);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    if (colour.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
    return label;
}

// The layout makes `child` a child of the card, so the card then owns it. `context` only supplies
// the scheme and does not become the parent.
QWidget *makeSectionCard(QWidget *child, QWidget *context, int margin)
{
    const auto &scheme = kitScheme(context);
    auto *card = new core::RoundedPanel(scheme.surfaceContainerLow, scheme.outlineVariant, 12);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(child);
    return card;
}

QWidget *makeTabToolbar(const QList<QWidget *> &controls)
{
    auto *bar = new QWidget;
    auto *flow = new core::FlowLayout(bar, 8, 8, true);
    flow->setContentsMargins(12, 12, 12, 12);
    for (QWidget *control : controls)
        flow->addWidget(control);
    return bar;
}

QWidget *makeInfoChip(const QString &label, const QString &value, QWidget *context, const QString &name)
{
    const auto &scheme = kitScheme(context);
    auto *chip = new core::RoundedPanel(scheme.surfaceContainerHighest, core::withOpacity(scheme.outline, 0.45), 13);
    chip->setObjectName(name);
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 5, 8, 5);
    row->setSpacing(0);
    row->addWidget(makeMonitorLabel(label + u": "_qs, 12, QFont::DemiBold, scheme.onSurfaceVariant, false));
    QLabel *valueText = makeMonitorLabel(value, 12, QFont::DemiBold, scheme.onSurface, false);
    // An unnamed chip leaves its value label unnamed too, instead of calling it just "Value",
    // which a lookup by name could confuse with others.
    valueText->setObjectName(name.isEmpty() ? QString() : name + u"Value"_qs);
    row->addWidget(valueText);
    // Maximum keeps the chip from growing past its size hint when the surrounding layout has room
    // to spare.
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    return chip;
}

QWidget *makeBooleanChip(const QString &label, std::optional<bool> value, QWidget *context, const QString &name)
{
    const auto &scheme = kitScheme(context);
    const bool on = value.value_or(false);
    auto *chip = core::makeTextLabel(label + (on ? u" 開"_qs : u" 關"_qs));
    chip->setTextFormat(Qt::PlainText);
    chip->setObjectName(name);
    // Exposes the state as a property, so it can be read without parsing the label; a missing
    // value is stored as false.
    chip->setProperty("on", on);
    const QColor fill = on ? scheme.primaryContainer : scheme.surfaceContainerHighest;
    const QColor border = on ? core::withOpacity(scheme.primary, 0.55) : core::withOpacity(scheme.outline, 0.45);
    const QColor text = on ? scheme.onPrimaryContainer : scheme.onSurfaceVariant;
    // Room inside the border: at one pixel the text touched it.
    chip->setStyleSheet(u"QLabel { %1 padding: 3px 8px; font-size: 11px; font-weight: 600; }"_qs.arg(
        monitorChipSheet(fill, border, text, 8)));
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    return chip;
}

// The dot and the text take their colour from the label through groupHealthColour, so the unnamed
// context parameter is not needed.
QWidget *makeStatusDotLabel(const QString &healthLabel, QWidget *)
{
    const QColor colour = groupHealthColour(healthLabel);
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // Radius 4 on a fixed 8 by 8 panel is half its side, which makes the square a circle.
    auto *dot = new core::RoundedPanel(colour, Qt::transparent, 4);
    dot->setFixedSize(8, 8);
    row->addWidget(dot);
    row->addWidget(makeMonitorLabel(healthLabel, 12, QFont::DemiBold, colour, false));
    box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    return box;
}

QWidget *makeKeyValueTile(const QString &key, const QString &value, QWidget *context, const QString &name)
{
    auto *tile = new QWidget;
    tile->setObjectName(name);
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(0, 4, 0, 4);
    QLabel *keyText = makeMonitorLabel(key, 12, QFont::Normal, kitScheme(context).onSurfaceVariant);
    // The fixed width starts the values of stacked tiles at the same x position, and a longer key
    // wraps within it.
    keyText->setFixedWidth(112);
    keyText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(keyText, 0, Qt::AlignTop);
    QLabel *valueText = makeMonitorLabel(value, 14, QFont::DemiBold);
    valueText->setObjectName(name.isEmpty() ? QString() : name + u"Value"_qs);
    valueText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The stretch hands the value the remaining width, and the top alignment keeps the key level
    // with its first line when the value wraps.
    row->addWidget(valueText, 1, Qt::AlignTop);
    return tile;
}

QWidget *makeActivityStatCard(const QString &title, const QString &value, QWidget *context, const QString &name)
{
    const auto &scheme = kitScheme(context);
    auto *card = new core::RoundedPanel(scheme.surfaceContainerLow, scheme.outlineVariant, 10);
    card->setObjectName(name);
    card->setFixedWidth(176);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(4);
    column->addWidget(makeMonitorLabel(title, 12, QFont::Normal, scheme.onSurfaceVariant));
    // The card's width is fixed, so a long value has to be shortened instead of widening the card.
    auto *valueText = new core::ElidedLabel(value, 2);
    valueText->setObjectName(name.isEmpty() ? QString() : name + u"Value"_qs);
    QFont font = valueText->font();
    font.setBold(true);
    valueText->setFont(font);
    column->addWidget(valueText);
    return card;
}

QWidget *makeMetricCard(const QString &label, const QString &value, const QString &icon, QColor colour,
                        QWidget *context, const QString &name)
{
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(8);
    row->addWidget(new core::IconLabel(icon, 22, colour));
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(makeMonitorLabel(label, 14, QFont::Normal, kitScheme(context).onSurfaceVariant, false));
    QLabel *valueText = makeMonitorLabel(value, 22, QFont::Bold, colour, false);
    valueText->setObjectName(name + u"Value"_qs);
    column->addWidget(valueText);
    row->addLayout(column, 1);
    // The card's margin of 12 adds to the inner 4, giving 16 at the left and right but 12 above
    // and below. The name goes on the card, not on `inner`, so a lookup returns the whole card.
    QWidget *card = makeSectionCard(inner, context, 12);
    card->setObjectName(name);
    card->setFixedWidth(280);
    return card;
}

// The text uses the colour at full strength, while fill and border are derived from it, so one
// argument sets the whole look and no scheme is read.
QWidget *makeTintedChip(const QString &text, QColor colour, QWidget *, const QString &name)
{
    auto *chip = core::makeTextLabel(text);
    chip->setTextFormat(Qt::PlainText);
    chip->setObjectName(name);
    chip->setStyleSheet(u"QLabel { %1 padding: 3px 10px; font-weight: bold; }"_qs.arg(
        monitorChipSheet(core::withOpacity(colour, 0.12), core::withOpacity(colour, 0.55), colour, 8)));
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    return chip;
}

QWidget *makeTextBlock(const QString &title, const QString &text,
                       const std::function<void(const QString &, const QString &)> &copy, QWidget *context,
                       const QString &name)
{
    const auto &scheme = kitScheme(context);
    auto *block = new QWidget;
    block->setObjectName(name);
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *header = new QHBoxLayout;
    // The stretch gives the title the free width and so pushes the copy button to the right edge.
    header->addWidget(makeMonitorLabel(title, 13, QFont::DemiBold, scheme.onSurfaceVariant), 1);
    QPushButton *copyButton = core::makeTextButton(u"複製"_qs, context, u"content_copy"_qs);
    copyButton->setObjectName(name.isEmpty() ? QString() : name + u"Copy"_qs);
    // The lambda holds its own copies, since the `copy` reference may be gone by the time of a
    // click. `copy` must hold a function, because calling an empty std::function throws. With the
    // button as context, the connection ends with it.
    QObject::connect(copyButton, &QPushButton::clicked, copyButton,
                     [copy, text, title] { copy(text, u"Copied "_qs + title); });
    header->addWidget(copyButton);
    column->addLayout(header);
    QLabel *body = makeMonitorLabel(text, 13, QFont::Normal);
    body->setObjectName(name.isEmpty() ? QString() : name + u"Text"_qs);
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *box = new core::RoundedPanel(scheme.surfaceContainerHighest, scheme.outlineVariant, 8);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(10, 10, 10, 10);
    boxLayout->addWidget(body);
    column->addWidget(box);
    return block;
}

QWidget *makeCentredMonitorState(QWidget *content)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(16, 24, 16, 24);
    // Equal stretches above and below share the spare height, which keeps the content in the
    // middle.
    layout->addStretch(1);
    layout->addWidget(content, 0, Qt::AlignCenter);
    layout->addStretch(1);
    return box;
}

QWidget *makeMonitorStateView(bool loading, const std::optional<QString> &error, bool empty, const QString &emptyText,
                              const QString &prefix)
{
    QWidget *content = nullptr;
    // The order sets the priority: a reload that still carries an old error shows the spinner, and
    // an error hides the empty text.
    if (loading) {
        content = new core::ProgressSpinner(32);
        content->setObjectName(prefix + u"Loading"_qs);
    } else if (error) {
        content = makeMonitorLabel(*error, 14, QFont::Normal, MonitorColours::red());
        content->setObjectName(prefix + u"Error"_qs);
    } else if (empty) {
        content = makeMonitorLabel(emptyText, 14, QFont::Normal);
        content->setObjectName(prefix + u"Empty"_qs);
    } else {
        // Null tells the caller to show its own content, so check the result before adding it to a
        // layout.
        return nullptr;
    }
    return makeCentredMonitorState(content);
}

// Empties the layout but keeps the layout object itself, so it can be filled again.
void clearMonitorLayout(QLayout *layout)
{
    // takeAt removes the item and moves the rest up, so index 0 is right until the layout is empty
    // and returns null.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // Out of the tree at once, so nothing finds the old view; gone once the running signal has ended.
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        } else if (QLayout *inner = item->layout()) {
            // Widgets in a nested layout belong to the surrounding widget, not to that layout, so
            // deleting the layout alone would leave them on screen.
            clearMonitorLayout(inner);
        }
        // For a widget this frees only the layout's wrapper, for a spacer the spacer, and for a
        // nested layout the layout itself, which is why it comes after the recursion.
        delete item;
    }
}

} // namespace porlu::features::admin
