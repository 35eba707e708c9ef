/*
 * Builds the widgets of a product discussion board: the header with its sort pills, post cards,
 * reply tiles, text editors and the inline state box. Data flows in through constructor arguments
 * and a few setters, and clicks flow out through std::function callbacks, so no widget here
 * fetches or changes board data itself. A post card builds its whole content once from its model,
 * adding reply tiles and a reply composer when the model says it is expanded. The editors write
 * into a QTextDocument handed in by the caller, which lets a draft outlive the widget showing it.
 * The header has no layout of its own: arrange places its children, and heightForWidth repeats the
 * same arithmetic so that the parent layout reserves the right height.
 */
#include "features/product/presentation/widgets/product_board_views.h"

#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/date_time_formatter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextDocumentLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace porlu::features::product {

using namespace core;

namespace {

constexpr int kExtraBold = 800;

// Both badgeLabel overloads end here, because posts and replies have separate enum types with the
// same wire texts. A missing badge compares unequal to each text, so it falls through to the same
// label as an unknown one.
QString badgeText(std::optional<QString> wire)
{
    if (wire == u"SELLER"_qs)
        return u"賣家"_qs;
    if (wire == u"PURCHASED_BUYER"_qs)
        return u"已購買"_qs;
    if (wire == u"ADMIN"_qs)
        return u"管理員"_qs;
    return u"用戶"_qs;
}

// A missing, empty or whitespace-only body gives the fallback; any other body comes back trimmed,
// so "  hi " shows as "hi".
QString bodyOr(const std::optional<QString> &body, const QString &fallback)
{
    const QString text = body.value_or(QString()).trimmed();
    return text.isEmpty() ? fallback : text;
}

QLabel *wrappedLabel(const QString &text, const TextStyleSpec &style)
{
    QLabel *label = makePlainLabel(text, style);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setOpenExternalLinks(false);
    return label;
}

// The button has an icon and no text, so the tooltip wording doubles as its accessible name. It is
// made without a parent; the layout it is added to adopts it.
QToolButton *flagButton(const QString &tooltip, int size, const QColor &colour, std::function<void()> onTap)
{
    auto *button = new QToolButton;
    button->setIcon(kitIcon(u"flag_outlined"_qs, colour, size));
    button->setIconSize(QSize(size, size));
    button->setToolTip(core::plainToolTip(tooltip));
    button->setAccessibleName(tooltip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // This has to read onTap before the connect below moves it away, since a moved-from
    // std::function has no dependable state. An empty callback gives a disabled button.
    button->setEnabled(static_cast<bool>(onTap));
    if (onTap)
        QObject::connect(button, &QToolButton::clicked, button, [onTap = std::move(onTap)] { onTap(); });
    return button;
}

// A missing count shows as 0. The context widget supplies the theme colours as well as being
// passed to the button factory.
QPushButton *makeLikeButton(QWidget *context, bool liked, std::optional<qint64> count, int size,
                            std::function<void()> onTap)
{
    QPushButton *button = makeTextButton(QString::number(count.value_or(0)), context);
    button->setIcon(kitIcon(liked ? u"thumb_up"_qs : u"thumb_up_outlined"_qs, kitScheme(context).primary, size));
    button->setIconSize(QSize(size, size));
    // The liked state is otherwise visible only as a filled icon, so it is also given in words for
    // assistive technology.
    button->setAccessibleDescription(liked ? u"selected"_qs : QString());
    if (onTap)
        QObject::connect(button, &QPushButton::clicked, button, [onTap = std::move(onTap)] { onTap(); });
    return button;
}

// The 40 by 40 tinted square with the discussion icon.
class BoardHeaderIcon : public QWidget
{
public:
    BoardHeaderIcon()
    {
        setObjectName(u"boardHeaderIcon"_qs);
        setFixedSize(40, 40);
    }

protected:
    // A 20 pixel icon in the 40 pixel square starts at (40 - 20) / 2 = 10 on both axes. The device
    // pixel ratio is passed along so that the icon is rendered for the screen's density.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppColorScheme &scheme = kitScheme(this);
        painter.setPen(Qt::NoPen);
        painter.setBrush(scheme.primaryContainer);
        painter.drawRoundedRect(rect(), 8, 8);
        painter.drawPixmap(10, 10, kitIconPixmap(u"forum_outlined"_qs, scheme.primary, 20, devicePixelRatioF()));
    }
};

// The context is used for theme lookups alone. The returned box has no parent, and the header
// adopts it in its constructor. Both labels wrap, so the height of the box depends on its width;
// see titleHeight.
QWidget *boardHeaderTitle(QWidget *context)
{
    auto *box = new QWidget;
    box->setObjectName(u"boardHeaderTitle"_qs);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel *title = wrappedLabel(u"商品留言"_qs, themeTextStyle(context, TextStyle::titleLarge, kExtraBold));
    QLabel *subtitle =
        wrappedLabel(u"公開查看商品討論、買家回饋與賣家置頂說明。"_qs,
                     themeTextStyle(context, TextStyle::bodyMedium, std::nullopt, kitScheme(context).onSurfaceVariant));
    column->addWidget(title);
    column->addWidget(subtitle);
    return box;
}

} // namespace

// ---- texts ----

QString formatTime(const std::optional<api::WireDateTime> &value)
{
    return DateTimeFormatter::format(value, DateTimeFormatType::dateTime);
}

// A missing or blank name becomes the anonymous label, so callers can lay out an author without
// checking for an empty string.
QString authorName(const std::optional<QString> &name)
{
    const QString trimmed = name.value_or(QString()).trimmed();
    return trimmed.isEmpty() ? u"匿名用戶"_qs : trimmed;
}

// The badge goes through its wire text, and an absent one is passed on as nullopt to reach the
// default label.
QString badgeLabel(const std::optional<api::ProductBoardPostResponseAuthorBadgeEnum> &badge)
{
    return badgeText(badge ? std::optional<QString>(badge->wireText()) : std::nullopt);
}

QString badgeLabel(const std::optional<api::ProductBoardReplyResponseAuthorBadgeEnum> &badge)
{
    return badgeText(badge ? std::optional<QString>(badge->wireText()) : std::nullopt);
}

// ---- editor ----

BoardTextEditor::BoardTextEditor(QTextDocument *document, const QString &hint, int minLines, int maxLines,
                                 int maxLength, QWidget *parent)
    : core::PlainTextEditor(parent)
    , m_minLines(minLines)
    , m_maxLines(maxLines)
    , m_maxLength(maxLength)
{
    // With a null document the editor keeps the one it was created with. A document passed in
    // stays the caller's: setDocument does not take ownership, so it must live as long as the
    // editor uses it.
    if (document) {
        // QPlainTextEdit accepts only documents laid out by QPlainTextDocumentLayout, and a plain
        // QTextDocument starts without one. A document that an earlier editor has already prepared
        // keeps its layout.
        if (!qobject_cast<QPlainTextDocumentLayout *>(document->documentLayout()))
            document->setDocumentLayout(new QPlainTextDocumentLayout(document));
        setDocument(document);
    }
    setPlaceholderText(hint);
    // Tab moves to the next control instead of inserting a tab character, so keyboard users can
    // leave the editor.
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        enforceLimit();
        fitHeight();
    });
    // The document may arrive with text in it, and setDocument ran before the connection above, so
    // the limit and the height are applied once by hand.
    enforceLimit();
    fitHeight();
}

// Runs after each text change and cuts the text back to the limit. A limit of 0 or less means no
// limit, which is how the reply composer uses it. Length is counted in UTF-16 units, the same
// units as cursor positions.
void BoardTextEditor::enforceLimit()
{
    // Removing text below emits textChanged again and re-enters this method; the flag makes that
    // nested call return at once.
    if (m_maxLength <= 0 || m_trimming)
        return;
    const QString text = toPlainText();
    if (text.size() <= m_maxLength)
        return;
    // Whatever came in past the limit is dropped where it was inserted, the cursor kept at the insertion.
    m_trimming = true;
    QTextCursor cursor = textCursor();
    const int position = cursor.position();
    const int excess = int(text.size()) - m_maxLength;
    // After an insertion the cursor stands at its end, so the excess is taken from just before the
    // cursor. With a limit of 500, a paste that brings the text to 503 with the cursor at 253
    // gives an excess of 3 and removes positions 250 to 253, leaving the text after the paste
    // untouched. The clamp keeps the removed range inside the text when the cursor is nearer the
    // start than the excess.
    const int from = std::clamp(position - excess, 0, int(text.size()) - excess);
    cursor.setPosition(from);
    cursor.setPosition(from + excess, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
    m_trimming = false;
}

// Turns the number of lines into a pixel height, kept between the minimum and maximum line counts.
// With limits of 1 and 3, an empty document gets one line and a seven-line one gets three and
// scrolls.
int BoardTextEditor::fittedHeight() const
{
    const int lineHeight = fontMetrics().lineSpacing();
    const auto *layout = qobject_cast<QPlainTextDocumentLayout *>(document()->documentLayout());
    // QPlainTextDocumentLayout reports its height in lines, wrapped ones included, not in pixels,
    // which is why the value is multiplied by the line spacing further down.
    int lines = layout ? int(layout->documentSize().height()) : m_minLines;
    lines = std::clamp(lines, m_minLines, m_maxLines);
    const QMargins margins = contentsMargins();
    const QMargins port = viewportMargins();
    // Everything between the text and the outer edge has to be added: the document margin above
    // and below, the widget's and the viewport's margins, and the frame on both sides. Leaving one
    // out would make the last line scroll.
    return lines * lineHeight + int(2 * document()->documentMargin()) + margins.top() + margins.bottom() + port.top()
           + port.bottom() + 2 * frameWidth();
}

QSize BoardTextEditor::sizeHint() const
{
    // The style sheet's font and padding feed the height, so they must be in place before it is
    // measured.
    ensurePolished();
    return QSize(core::PlainTextEditor::sizeHint().width(), fittedHeight());
}

QSize BoardTextEditor::minimumSizeHint() const
{
    ensurePolished();
    return QSize(core::PlainTextEditor::minimumSizeHint().width(), fittedHeight());
}

bool BoardTextEditor::event(QEvent *event)
{
    // The base class handles the event first, so that the new font and margins are already in
    // effect when the height is measured again.
    const bool handled = core::PlainTextEditor::event(event);
    // The style sheet's border and padding, and its font, arrive with the polish.
    switch (event->type()) {
    case QEvent::Polish:
    case QEvent::StyleChange:
    case QEvent::FontChange: fitHeight(); break;
    default: break;
    }
    return handled;
}

void BoardTextEditor::fitHeight()
{
    const int height = fittedHeight();
    // The minimum and maximum are compared too, because the current height can match by chance
    // while the widget is not yet fixed to it. Skipping the call when nothing changed avoids
    // needless layout passes.
    if (height != this->height() || minimumHeight() != height || maximumHeight() != height)
        setFixedHeight(height);
}

// ---- chip, inline state ----

BadgeChip::BadgeChip(const QString &label, QWidget *parent)
    : core::PlainLabel(parent)
{
    setObjectName(u"boardBadgeChip"_qs);
    // The label is shown literally, even if it happens to look like markup.
    setTextFormat(Qt::PlainText);
    setText(label);
    const AppColorScheme &scheme = kitScheme(this);
    applyTextStyle(this, themeTextStyle(this, TextStyle::labelSmall, kExtraBold, scheme.primary));
    setStyleSheet(u"background: %1; color: %2; border-radius: 9px; padding: 2px 8px;"_qs.arg(
        cssColor(withOpacity(scheme.primary, 0.12)), cssColor(scheme.primary)));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// A centred box with an icon and title, and optionally a message and a button.
BoardInlineState::BoardInlineState(const QString &icon, const QString &title, const std::optional<QString> &message,
                                   const std::optional<QString> &actionLabel, std::function<void()> onAction,
                                   QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"boardInlineState"_qs);
    const AppColorScheme &scheme = kitScheme(this);
    // The selector names this frame, so the border and background do not spread to the labels
    // inside it, which are frames as well.
    setStyleSheet(u"QFrame#boardInlineState { background: %1; border: 1px solid %2; border-radius: 8px; }"_qs.arg(
        cssColor(withOpacity(scheme.surfaceContainerHighest, 0.35)), cssColor(withOpacity(scheme.outline, 0.2))));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 20, 16, 20);
    column->setSpacing(0);
    column->addWidget(new IconLabel(icon, 28, scheme.onSurfaceVariant), 0, Qt::AlignHCenter);
    column->addSpacing(8);
    QLabel *heading = wrappedLabel(title, themeTextStyle(this, TextStyle::titleMedium, kExtraBold));
    heading->setObjectName(u"boardInlineStateTitle"_qs);
    heading->setAlignment(Qt::AlignHCenter);
    column->addWidget(heading);
    if (message) {
        column->addSpacing(4);
        QLabel *text =
            wrappedLabel(*message, themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, scheme.onSurfaceVariant));
        text->setAlignment(Qt::AlignHCenter);
        column->addWidget(text);
    }
    // The button needs both a label and a callback; with either one missing, none is built and no
    // space is kept for it.
    if (actionLabel && onAction) {
        column->addSpacing(16);
        m_action = makeOutlinedButton(*actionLabel, this);
        m_action->setObjectName(u"boardInlineStateAction"_qs);
        connect(m_action, &QPushButton::clicked, this, [onAction = std::move(onAction)] { onAction(); });
        column->addWidget(m_action, 0, Qt::AlignHCenter);
    }
}

// ---- sort ----

BoardSortPill::BoardSortPill(const QString &label, bool selected, std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent)
    , m_selected(selected)
    , m_animation(new QVariantAnimation(this))
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
    setAccessibleDescription(selected ? u"selected"_qs : QString());
    setFont(themeTextStyle(this, TextStyle::labelLarge, kExtraBold).font(font()));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The first fill is set directly, so a new pill appears in its final colour; just later
    // changes of selection animate.
    m_fill = targetFill();
    m_animation->setDuration(kAnimationMs);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_fill = value.value<QColor>();
        update();
    });
    if (onTap)
        connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
}

// The resting fill for the current selection. m_fill is the colour on screen, which differs from
// this while an animation runs.
QColor BoardSortPill::targetFill() const
{
    const AppColorScheme &scheme = kitScheme(this);
    return m_selected ? scheme.primaryContainer : scheme.surface;
}

// Selecting the state the pill already has returns early, so repeated updates do not restart the
// animation. The fill fades while the border, ink and check mark switch at the next paint.
void BoardSortPill::setSelectedPill(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    setAccessibleDescription(selected ? u"selected"_qs : QString());
    m_animation->stop();
    // The animation starts from the colour on screen rather than the old resting colour, so a
    // change in the middle of a fade continues without a jump.
    m_animation->setStartValue(m_fill);
    m_animation->setEndValue(targetFill());
    m_animation->start();
    // The check mark changes the preferred width by 22 pixels, so the layout has to ask for the
    // size hint again.
    updateGeometry();
    update();
}

QSize BoardSortPill::sizeHint() const
{
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // Sixteen pixels of padding on each side, plus a 16 pixel check and a 6 pixel gap when
    // selected. Text 28 wide gives 60 unselected, raised to the minimum of 72, and 82 selected.
    // The 16 + 6 must stay equal to the 22 used in paintEvent.
    const int width = 16 + (m_selected ? 16 + 6 : 0) + textWidth + 16;
    return QSize(std::max(72, width), 36);
}

void BoardSortPill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppColorScheme &scheme = kitScheme(this);
    // The half-pixel inset centres the one-pixel outline on whole pixels, which keeps it sharp and
    // inside the widget. A 36 pixel high pill gives a box of 35 and a corner radius of 17.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(m_selected ? scheme.primary : withOpacity(scheme.outline, 0.4), 1));
    painter.setBrush(m_fill);
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    const QColor ink = m_selected ? scheme.onPrimaryContainer : scheme.onSurface;
    const int textWidth = fontMetrics().horizontalAdvance(text());
    const int content = textWidth + (m_selected ? 22 : 0);
    // Check and text are centred as one block. In a selected pill 82 wide with text 28 wide, the
    // content is 50, so the check starts at 16 and the text at 38.
    int x = (width() - content) / 2;
    if (m_selected) {
        painter.drawPixmap(x, (height() - 16) / 2, kitIconPixmap(u"check"_qs, ink, 16, devicePixelRatioF()));
        x += 22;
    }
    painter.setPen(ink);
    painter.setFont(font());
    painter.drawText(QRect(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     text());
    if (hasFocus()) {
        painter.setPen(QPen(scheme.primary, 2));
        painter.setBrush(Qt::NoBrush);
        // The focus ring lies one pixel further in, and its radius shrinks by the same amount so
        // that both curves stay parallel.
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), box.height() / 2 - 1, box.height() / 2 - 1);
    }
}

// A click reports the wanted sort and leaves the pills as they are; the selection moves when the
// owner calls setSort. Clicking the selected pill reports too, so the receiver has to cope with an
// unchanged value.
BoardSortControls::BoardSortControls(const QString &sort, std::function<void(const QString &)> onSortChanged,
                                     QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"boardSortControls"_qs);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_latest = new BoardSortPill(u"最新"_qs, sort == u"latest"_qs, [onSortChanged] {
        if (onSortChanged)
            onSortChanged(u"latest"_qs);
    });
    m_latest->setObjectName(u"boardSortLatest"_qs);
    m_hot = new BoardSortPill(u"熱門"_qs, sort == u"hot"_qs, [onSortChanged] {
        if (onSortChanged)
            onSortChanged(u"hot"_qs);
    });
    m_hot->setObjectName(u"boardSortHot"_qs);
    row->addWidget(m_latest);
    row->addWidget(m_hot);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// A value other than "latest" or "hot" leaves both pills unselected.
void BoardSortControls::setSort(const QString &sort)
{
    m_latest->setSelectedPill(sort == u"latest"_qs);
    m_hot->setSelectedPill(sort == u"hot"_qs);
    updateGeometry();
}

// ---- header ----

BoardSectionHeader::BoardSectionHeader(const QString &sort, std::function<void(const QString &)> onSortChanged,
                                       QWidget *parent)
    : QWidget(parent)
    , m_icon(new BoardHeaderIcon)
    , m_title(boardHeaderTitle(this))
    , m_sort(new BoardSortControls(sort, std::move(onSortChanged)))
    , m_refresh(new QToolButton)
    , m_strip(new QScrollArea)
{
    setObjectName(u"boardSectionHeader"_qs);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Tells the parent layout to ask heightForWidth; without it, the height would not follow the
    // wrapped title or the move to two rows.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_icon->setParent(this);
    m_title->setParent(this);
    m_refresh->setParent(this);
    m_strip->setParent(this);
    m_refresh->setObjectName(u"boardRefreshButton"_qs);
    m_refresh->setIcon(kitIcon(u"refresh"_qs, kitScheme(this).onSurfaceVariant, 22));
    m_refresh->setIconSize(QSize(22, 22));
    m_refresh->setMinimumSize(40, 40);
    m_refresh->setAutoRaise(true);
    m_refresh->setToolTip(core::plainToolTip(u"重新整理留言"_qs));
    m_refresh->setAccessibleName(u"重新整理留言"_qs);
    // Refresh stays disabled until setOnRefresh supplies a callback.
    m_refresh->setEnabled(false);
    connect(m_refresh, &QToolButton::clicked, this, [this] {
        if (m_onRefresh)
            m_onRefresh();
    });
    m_strip->setObjectName(u"boardSortStrip"_qs);
    m_strip->setFrameShape(QFrame::NoFrame);
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The sort controls keep their own width inside the strip, so on a narrow header they overflow
    // it and can scroll instead of being squeezed. arrange therefore has to resize them itself.
    m_strip->setWidgetResizable(false);
    m_strip->viewport()->setAutoFillBackground(false);
    m_strip->setStyleSheet(u"QScrollArea#boardSortStrip { background: transparent; }"_qs);
    m_sort->setParent(this);
    arrange(width());
}

void BoardSectionHeader::setSort(const QString &sort)
{
    m_sort->setSort(sort);
    // The check mark has moved to another pill, so the controls' width may differ; they are
    // resized and the header placed again around them.
    m_sort->adjustSize();
    arrange(width());
}

void BoardSectionHeader::setOnRefresh(std::function<void()> onRefresh)
{
    // Passing an empty function disables the button again.
    m_onRefresh = std::move(onRefresh);
    m_refresh->setEnabled(static_cast<bool>(m_onRefresh));
}

// The title wraps, so its height is asked for at the given width. The lower bound of 1 covers
// narrow headers, where the caller's subtraction can come out at zero or below.
int BoardSectionHeader::titleHeight(int width) const
{
    return m_title->layout()->hasHeightForWidth() ? m_title->layout()->heightForWidth(std::max(1, width))
                                                  : m_title->sizeHint().height();
}

// Must use the same constants as arrange, or the header would be clipped or leave a gap. 56 is the
// 40 pixel icon plus a gap of 16. In two rows, a width of 360 with a refresh button 40 wide leaves
// 360 - 56 - 4 - 40 = 260 for the title; a title 50 high then gives 50 + 8 + 36 = 94 in total.
int BoardSectionHeader::heightForWidth(int width) const
{
    const QSize sort = m_sort->sizeHint();
    const QSize refresh = m_refresh->sizeHint().expandedTo(m_refresh->minimumSize());
    if (width >= kOneRowFrom) {
        const int titleWidth = width - 56 - 8 - sort.width() - refresh.width();
        return std::max({40, titleHeight(titleWidth), sort.height(), refresh.height()});
    }
    const int titleWidth = width - 56 - 4 - refresh.width();
    return std::max({40, titleHeight(titleWidth), refresh.height()}) + 8 + sort.height();
}

QSize BoardSectionHeader::sizeHint() const
{
    return QSize(kOneRowFrom, heightForWidth(kOneRowFrom));
}

QSize BoardSectionHeader::minimumSizeHint() const
{
    return QSize(200, heightForWidth(200));
}

// No layout manages the children, so they are placed again on each resize.
void BoardSectionHeader::resizeEvent(QResizeEvent *)
{
    arrange(width());
}

// Places the children in one row from kOneRowFrom upwards, and otherwise puts the sort controls in
// a scrolling strip below. The sort widget moves between the header and the strip, so both
// branches check where it currently is.
void BoardSectionHeader::arrange(int width)
{
    const QSize sort = m_sort->sizeHint();
    const QSize refresh = m_refresh->sizeHint().expandedTo(m_refresh->minimumSize());
    if (width >= kOneRowFrom) {
        const int titleWidth = std::max(0, width - 56 - 8 - sort.width() - refresh.width());
        m_icon->setGeometry(0, 0, 40, 40);
        m_title->setGeometry(56, 0, titleWidth, titleHeight(titleWidth));
        // The strip owns the widget set on it, so the controls are released before the header
        // takes them back.
        if (m_strip->widget() == m_sort)
            m_strip->takeWidget();
        m_sort->setParent(this);
        m_sort->setGeometry(width - refresh.width() - sort.width(), 0, sort.width(), sort.height());
        // Changing a widget's parent hides it, so it must be shown again.
        m_sort->show();
        m_refresh->setGeometry(width - refresh.width(), 0, refresh.width(), refresh.height());
        m_strip->hide();
        return;
    }
    const int titleWidth = std::max(0, width - 56 - 4 - refresh.width());
    const int firstLine = std::max({40, titleHeight(titleWidth), refresh.height()});
    m_icon->setGeometry(0, 0, 40, 40);
    m_title->setGeometry(56, 0, titleWidth, titleHeight(titleWidth));
    m_refresh->setGeometry(width - refresh.width(), 0, refresh.width(), refresh.height());
    if (m_strip->widget() != m_sort)
        m_strip->setWidget(m_sort);
    m_sort->resize(sort);
    // The strip starts at 56 to line up with the title, 8 pixels below whichever is tallest in the
    // first row.
    m_strip->setGeometry(56, firstLine + 8, std::max(0, width - 56), sort.height());
    m_strip->show();
}

// ---- replies ----

ReplyTile::ReplyTile(const api::ProductBoardReplyResponse &reply, std::function<void()> onLike,
                     std::function<void()> onReport, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"boardReplyTile"_qs);
    const AppColorScheme &scheme = kitScheme(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 0, 0, 10);
    auto *box = new QFrame;
    box->setObjectName(u"boardReplyBox"_qs);
    box->setStyleSheet(u"QFrame#boardReplyBox { background: %1; border: 1px solid %2; border-radius: 8px; }"_qs.arg(
        cssColor(withOpacity(scheme.surface, 0.7)), cssColor(withOpacity(scheme.outline, 0.2))));
    outer->addWidget(box);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 8, 10);
    row->setSpacing(8);
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    auto *line = new QWidget;
    auto *flow = new FlowLayout(line, 8, 4, false);
    flow->setContentsMargins(0, 0, 0, 0);
    QLabel *name =
        makePlainLabel(authorName(reply.authorUsername), themeTextStyle(this, TextStyle::labelLarge, kExtraBold));
    name->setObjectName(u"boardReplyAuthor"_qs);
    flow->addWidget(name);
    flow->addWidget(new BadgeChip(badgeLabel(reply.authorBadge)));
    const QString time = formatTime(reply.createdAt);
    // Without a displayable time the label is left out, so the flow layout keeps no gap for it.
    if (!time.isEmpty()) {
        QLabel *stamp =
            makePlainLabel(time, themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant));
        stamp->setObjectName(u"boardReplyTime"_qs);
        flow->addWidget(stamp);
    }
    column->addWidget(line);
    QLabel *body = wrappedLabel(bodyOr(reply.body, u"回覆內容不可見"_qs), themeTextStyle(this, TextStyle::bodyMedium));
    body->setObjectName(u"boardReplyBody"_qs);
    column->addWidget(body);
    row->addLayout(column, 1);
    m_like = makeLikeButton(this, reply.viewerLiked.value_or(false), reply.likeCount, 16, std::move(onLike));
    m_like->setObjectName(u"boardReplyLikeButton"_qs);
    row->addWidget(m_like, 0, Qt::AlignTop);
    m_report = flagButton(u"檢舉回覆"_qs, 16, scheme.onSurfaceVariant, std::move(onReport));
    m_report->setObjectName(u"boardReplyReportButton"_qs);
    row->addWidget(m_report, 0, Qt::AlignTop);
}

// The draft lives in the controller document, not in this widget, so a composer rebuilt with the
// same document shows the same text. The editor grows from one to three lines, and the 0 means no
// length limit.
ReplyComposer::ReplyComposer(QTextDocument *controller, bool submitting, std::function<void()> onSubmit,
                             QWidget *parent)
    : QWidget(parent)
    , m_editor(new BoardTextEditor(controller, u"回覆這則留言..."_qs, 1, 3, 0))
{
    setObjectName(u"boardReplyComposer"_qs);
    m_editor->setObjectName(u"boardReplyEditor"_qs);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_editor, 1, Qt::AlignBottom);
    m_submit = makeFilledButton(submitting ? QString() : u"回覆"_qs, this);
    m_submit->setObjectName(u"boardReplySubmitButton"_qs);
    m_submit->setAccessibleName(u"回覆"_qs);
    // Disabled while a reply is being sent, which blocks a second submit, and also when there is
    // no callback. It is evaluated before onSubmit is moved below.
    m_submit->setEnabled(!submitting && onSubmit);
    if (submitting) {
        auto *spinner = new ProgressSpinner(16, 2, m_submit);
        spinner->setObjectName(u"boardReplySubmitting"_qs);
        auto *inner = new QHBoxLayout(m_submit);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->addWidget(spinner, 0, Qt::AlignCenter);
        // The label is empty while submitting, so a minimum width keeps the button from shrinking
        // around the spinner. The accessible name set above still tells what it does.
        m_submit->setMinimumWidth(64);
    }
    if (onSubmit)
        connect(m_submit, &QPushButton::clicked, this, [onSubmit = std::move(onSubmit)] { onSubmit(); });
    row->addWidget(m_submit, 0, Qt::AlignBottom);
}

// ---- post card ----

PostCard::PostCard(PostCardModel model, PostCardCallbacks callbacks, QWidget *parent)
    : QFrame(parent)
    , m_model(std::move(model))
{
    setObjectName(u"boardPostCard"_qs);
    const AppColorScheme &scheme = kitScheme(this);
    // Refers to the member, because the model parameter has already been moved from.
    const api::ProductBoardPostResponse &post = m_model.post;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 10);
    column->setSpacing(10);

    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    auto *avatar = new IconDisc(u"person"_qs, 36, 20, scheme.primaryContainer, scheme.onPrimaryContainer);
    head->addWidget(avatar, 0, Qt::AlignTop);
    auto *line = new QWidget;
    auto *flow = new FlowLayout(line, 8, 4, false);
    flow->setContentsMargins(0, 0, 0, 0);
    QLabel *name =
        makePlainLabel(authorName(post.authorUsername), themeTextStyle(this, TextStyle::titleSmall, kExtraBold));
    name->setObjectName(u"boardPostAuthor"_qs);
    flow->addWidget(name);
    flow->addWidget(new BadgeChip(badgeLabel(post.authorBadge)));
    // A missing pinned value counts as not pinned, here and in paintEvent.
    if (post.pinned.value_or(false)) {
        auto *pinned = new BadgeChip(u"置頂"_qs);
        pinned->setObjectName(u"boardPinnedChip"_qs);
        flow->addWidget(pinned);
    }
    const QString time = formatTime(post.createdAt);
    if (!time.isEmpty()) {
        QLabel *stamp =
            makePlainLabel(time, themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant));
        stamp->setObjectName(u"boardPostTime"_qs);
        flow->addWidget(stamp);
    }
    head->addWidget(line, 1, Qt::AlignVCenter);
    m_report = flagButton(u"檢舉"_qs, 18, scheme.onSurfaceVariant, callbacks.onReport);
    m_report->setObjectName(u"boardPostReportButton"_qs);
    head->addWidget(m_report, 0, Qt::AlignTop);
    column->addLayout(head);

    QLabel *body = wrappedLabel(bodyOr(post.body, u"留言內容不可見"_qs), themeTextStyle(this, TextStyle::bodyLarge));
    body->setObjectName(u"boardPostBody"_qs);
    column->addWidget(body);

    auto *actions = new QWidget;
    auto *actionFlow = new FlowLayout(actions, 8, 4, false);
    actionFlow->setContentsMargins(0, 0, 0, 0);
    m_like = makeLikeButton(this, post.viewerLiked.value_or(false), post.likeCount, 18, callbacks.onLike);
    m_like->setObjectName(u"boardPostLikeButton"_qs);
    actionFlow->addWidget(m_like);
    m_replies = makeTextButton(QString::number(post.replyCount.value_or(0)) + u" 回覆"_qs, this);
    m_replies->setObjectName(u"boardPostRepliesButton"_qs);
    m_replies->setIcon(
        kitIcon(m_model.expanded ? u"keyboard_arrow_up"_qs : u"chat_bubble_outline"_qs, scheme.primary, 18));
    m_replies->setIconSize(QSize(18, 18));
    if (callbacks.onToggleReplies)
        connect(m_replies, &QPushButton::clicked, this, [toggle = callbacks.onToggleReplies] { toggle(); });
    actionFlow->addWidget(m_replies);
    column->addWidget(actions);

    // A collapsed card ends here, without tiles or a composer.
    if (!m_model.expanded)
        return;
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    divider->setStyleSheet(u"background: %1; border: none;"_qs.arg(cssColor(withOpacity(scheme.outline, 0.2))));
    column->addWidget(divider);
    // Loading takes precedence over the replies, so a card being reloaded shows the spinner even
    // if the model still carries older ones.
    if (m_model.loadingReplies) {
        auto *spinner = new ProgressSpinner(24, 3);
        spinner->setObjectName(u"boardRepliesLoading"_qs);
        column->addWidget(spinner, 0, Qt::AlignHCenter);
    } else if (m_model.replies.isEmpty()) {
        QLabel *none = makePlainLabel(
            u"還沒有回覆"_qs, themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, scheme.onSurfaceVariant));
        none->setObjectName(u"boardNoReplies"_qs);
        column->addWidget(none);
    } else {
        auto *list = new QVBoxLayout;
        list->setSpacing(0);
        for (const api::ProductBoardReplyResponse &reply : m_model.replies) {
            // The reply is captured by value, so the callback gets the reply as it was when the
            // card was built and does not depend on the loop variable. An empty callback is passed
            // on as an empty function rather than wrapped, so that the tile can tell there is no
            // action.
            std::function<void()> like = callbacks.onLikeReply
                                             ? std::function<void()>([f = callbacks.onLikeReply, reply] { f(reply); })
                                             : std::function<void()>();
            std::function<void()> report =
                callbacks.onReportReply ? std::function<void()>([f = callbacks.onReportReply, reply] { f(reply); })
                                        : std::function<void()>();
            auto *tile = new ReplyTile(reply, std::move(like), std::move(report));
            m_tiles.append(tile);
            list->addWidget(tile);
        }
        column->addLayout(list);
    }
    // Tops the gap up to 8 pixels when the column's spacing is smaller. With the spacing of 10 set
    // above, 8 - 10 is negative and 0 is added.
    column->addSpacing(8 - column->spacing() > 0 ? 8 - column->spacing() : 0);
    // Replying needs both permission and a document to type into; if either is missing, the
    // sign-in hint takes the composer's place.
    if (m_model.canReply && m_model.replyController) {
        m_composer = new ReplyComposer(m_model.replyController, m_model.submittingReply, callbacks.onSubmitReply);
        column->addWidget(m_composer);
    } else {
        QLabel *hint = makePlainLabel(u"登入後可以回覆留言"_qs, themeTextStyle(this, TextStyle::bodySmall, std::nullopt,
                                                                               scheme.onSurfaceVariant));
        hint->setObjectName(u"boardReplySignInHint"_qs);
        column->addWidget(hint);
    }
}

// The card paints its own frame because a pinned post has a thicker outline: 1.5 pixels in the
// primary colour against 1 pixel of faint outline. The half-pixel inset keeps the stroke within
// the widget's bounds.
void PostCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppColorScheme &scheme = kitScheme(this);
    const bool pinned = m_model.post.pinned.value_or(false);
    const QColor fill = blendOver(scheme.surface, withOpacity(scheme.surfaceContainerHighest, 0.35));
    const QColor border = pinned ? scheme.primary : withOpacity(scheme.outline, 0.2);
    paintRoundedFrame(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, fill, border, pinned ? 1.5 : 1);
}

} // namespace porlu::features::product

#include "moc_product_board_views.cpp"
