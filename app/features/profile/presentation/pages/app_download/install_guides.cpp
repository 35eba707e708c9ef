/*
 * Builds the install guides as plain widgets: painted step pictures, numbered steps, step columns
 * and the expandable plan tiles that hold them. The small helpers at the top paint or style one
 * element; the public build functions assemble them from the inside out, step into column, column
 * into tile, tile into the list. A `context` argument supplies the theme and text styles, and the
 * widget returned belongs to no layout until the caller adds it. The illustrated iPhone step also
 * reacts to its own width, while the other guides are fixed once built.
 */
#include "features/profile/presentation/pages/app_download/install_guides.h"

#include "core/theme/app_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/secondary_flow_scaffold.h"
#include "core/ui_kit/text_styles.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QToolButton>

namespace porlu::features::profile {

using namespace core;

namespace {

// Works on its own copy of the colour, so the caller's stays opaque. The alpha runs from 0 to 1
// and replaces what the colour had: 0.12 on an accent gives the faint tint behind icons and pills.
QColor withAlpha(QColor colour, qreal alpha)
{
    colour.setAlphaF(alpha);
    return colour;
}

// A fully rounded placeholder bar 8 high.
void paintPreviewLine(QPainter &p, QPointF at, qreal width, QColor colour)
{
    // The corner radius is half the height, which turns both ends into half circles. `at` is the
    // top left corner of the bar, not its centre.
    QPainterPath bar;
    bar.addRoundedRect(QRectF(at, QSizeF(width, 8)), 4, 4);
    p.fillPath(bar, colour);
}

// A small browser window with two placeholder lines, the first in the accent.
void paintBrowserPreview(QPainter &p, QRectF area, QColor accent, const AppColorScheme &scheme)
{
    QPainterPath window;
    window.addRoundedRect(area, 8, 8);
    p.fillPath(window, scheme.surface);
    p.setPen(QPen(scheme.outlineVariant, 1));
    p.drawPath(window);
    // The title strip is inset by 1 so that it doesn't cover the outline just drawn. It ends 13
    // below the top; the two lines start at 22 and 36, which leaves 6 between them as each is 8
    // high.
    p.fillRect(QRectF(area.left() + 1, area.top() + 1, area.width() - 2, 12), scheme.surfaceContainerHigh);
    paintPreviewLine(p, area.topLeft() + QPointF(10, 22), area.width() * 0.6, accent);
    paintPreviewLine(p, area.topLeft() + QPointF(10, 36), area.width() * 0.4, scheme.outlineVariant);
}

// A round accent badge with a soft glow and a compass icon.
void paintRoundIconBadge(QPainter &p, QPointF centre, QColor accent)
{
    // The pen is switched off because the callers may have left an outline pen on the painter,
    // which would ring both circles. The glow goes first: the disc of radius 16 then covers its
    // middle and leaves a ring 6 wide.
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(accent, 0.18));
    p.drawEllipse(centre, 22, 22);
    p.setBrush(accent);
    p.drawEllipse(centre, 16, 16);
    materialIcon(u"explore"_qs).paint(&p, QRect((centre - QPointF(10, 10)).toPoint(), QSize(20, 20)));
}

// One small round dot of the phone toolbar.
void paintToolbarDot(QPainter &p, QPointF centre, QColor colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(centre, 4, 4);
}

// A phone screen with two placeholder lines and a toolbar whose raised middle button is the share icon.
void paintPhoneToolbarPreview(QPainter &p, QRectF area, QColor accent, const AppColorScheme &scheme)
{
    QPainterPath phone;
    phone.addRoundedRect(area, 12, 12);
    p.fillPath(phone, scheme.surface);
    p.setPen(QPen(scheme.outlineVariant, 1));
    p.drawPath(phone);
    paintPreviewLine(p, area.topLeft() + QPointF(10, 10), area.width() - 20, scheme.outlineVariant);
    paintPreviewLine(p, area.topLeft() + QPointF(10, 24), area.width() * 0.5, scheme.outlineVariant);
    // The bar is measured from the bottom edge, the placeholder lines from the top. In the 76 high
    // picture the lines end 32 below the top and the raised button starts at 76 - 16 - 4 - 13 =
    // 43, so they don't touch.
    const qreal barY = area.bottom() - 16;
    paintToolbarDot(p, QPointF(area.left() + 14, barY), scheme.onSurfaceVariant);
    paintToolbarDot(p, QPointF(area.right() - 14, barY), scheme.onSurfaceVariant);
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    const QPointF middle(area.center().x(), barY - 4);
    p.drawEllipse(middle, 13, 13);
    materialIcon(u"ios_share"_qs).paint(&p, QRect((middle - QPointF(8, 8)).toPoint(), QSize(16, 16)));
}

// The "加入" entry of a share sheet with an add-box icon.
void paintShareSheetRow(QPainter &p, QRectF row, QColor accent, const AppColorScheme &scheme)
{
    QPainterPath entry;
    entry.addRoundedRect(row, 8, 8);
    p.fillPath(entry, withAlpha(accent, 0.12));
    // Half the icon's 18 is taken off the row's centre to place it in the middle. It spans 8 to 26
    // from the left edge, and the text starts at 32, which leaves a gap of 6.
    materialIcon(u"add_box"_qs).paint(&p, QRect(int(row.left() + 8), int(row.center().y() - 9), 18, 18));
    // Text is drawn with the pen, so the pen has to carry the accent here; the fill above used its
    // own brush.
    p.setPen(accent);
    p.drawText(row.adjusted(32, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, u"加入"_qs);
    Q_UNUSED(scheme)
}

// Wrapping lets a long guide text grow downwards instead of forcing its column wider.
QLabel *plain(const QString &text, const TextStyleSpec &style, QWidget *parent = nullptr)
{
    QLabel *label = makePlainLabel(text, style, parent);
    label->setWordWrap(true);
    return label;
}

// The step number on a small disc.
QLabel *numberBadge(int number, QColor accent, QColor onAccent, QWidget *parent)
{
    // The badge joins no layout: it is a child of `parent` and the callers place it with move().
    // The radius of 10 is half of 20, which makes it a disc. name() without a format drops the
    // alpha, so the disc hides whatever lies beneath it.
    auto *badge = core::makeTextLabel(QString::number(number), parent);
    badge->setObjectName(u"stepNumberBadge"_qs);
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(20, 20);
    badge->setStyleSheet(u"QLabel{background:%1;color:%2;border-radius:10px;font-size:11px;font-weight:700;}"_qs.arg(
        accent.name(), onAccent.name()));
    return badge;
}

// The name serves both as object name and as style selector. QLabel derives from QFrame, so
// without the selector the labels inside would get the border too. Renaming the box afterwards
// would lose its style. The colours are written with their alpha, because the plan tile passes a
// border at 0.6.
QFrame *framedBox(const QString &name, QColor border, QColor fill)
{
    auto *box = new QFrame;
    box->setObjectName(name);
    box->setStyleSheet(u"QFrame#%1{border:1px solid %2;border-radius:12px;background:%3;}"_qs.arg(
        name, border.name(QColor::HexArgb), fill.name(QColor::HexArgb)));
    return box;
}

// Adding a step to the layout makes it a child of the column, which then owns it, whatever parent
// it had before. The order of the list is the order on screen. Margins are 0 so that nested
// columns add no extra inset.
QWidget *stepColumn(const QString &name, QList<QWidget *> steps)
{
    auto *column = new QWidget;
    column->setObjectName(name);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (QWidget *step : steps)
        layout->addWidget(step);
    return column;
}

} // namespace

// The size is fixed because the painting relies on 120 by 88. The accent is stored here, whereas
// the other colours are read from the theme at each paint.
IosInstructionDrawing::IosInstructionDrawing(IosPwaInstructionVisual visual, QColor accent, QWidget *parent)
    : QWidget(parent)
    , m_visual(visual)
    , m_accent(accent)
{
    setObjectName(u"iosInstructionDrawing"_qs);
    setFixedSize(120, 88);
}

// All pictures share one area inset by 6, that is 108 by 76 with its corners at (6, 6) and (114,
// 82). The helpers get absolute rectangles inside it, so a change to the inset or the widget size
// moves every picture.
void IosInstructionDrawing::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppColorScheme scheme = ThemeHelper::themeOf(this).colorScheme;
    const QRectF area = QRectF(rect()).adjusted(6, 6, -6, -6);
    switch (m_visual) {
    case IosPwaInstructionVisual::safari:
        // The window takes about 78 by 47 at the top left. The badge centre lies 22 in from the
        // bottom right corner, equal to its glow radius, so the glow just touches the area's edges
        // and overlaps the window.
        paintBrowserPreview(p, QRectF(area.topLeft(), QSizeF(area.width() * 0.72, area.height() * 0.62)), m_accent,
                            scheme);
        paintRoundIconBadge(p, area.bottomRight() - QPointF(22, 22), m_accent);
        break;
    case IosPwaInstructionVisual::share:
        paintPhoneToolbarPreview(p, QRectF(area.center().x() - 36, area.top(), 72, area.height()), m_accent, scheme);
        break;
    case IosPwaInstructionVisual::addToHome: {
        QPainterPath sheet;
        sheet.addRoundedRect(area, 10, 10);
        p.fillPath(sheet, scheme.surface);
        p.setPen(QPen(scheme.outlineVariant, 1));
        p.drawPath(sheet);
        // The row spans 10 to 38 below the top of the sheet and the grey bar starts at 50, so 12
        // stay free between them.
        paintShareSheetRow(p, QRectF(area.left() + 8, area.top() + 10, area.width() - 16, 28), m_accent, scheme);
        // The grey bar stands for the entries that follow.
        paintPreviewLine(p, QPointF(area.left() + 8, area.top() + 50), area.width() - 16, scheme.outlineVariant);
        break;
    }
    }
}

PwaInstallIcon::PwaInstallIcon(QColor accent, const QString &icon, QWidget *parent)
    : QWidget(parent)
    , m_accent(accent)
    , m_icon(icon)
{
    setObjectName(u"pwaInstallIcon"_qs);
    setFixedSize(64, 64);
}

// The square takes 56 of the 64, which leaves room for the badge to stick out at the lower right.
// Its centre 52, radius 10 and half of the outline reach 63, so the ring isn't cut off at the
// widget's edge.
void PwaInstallIcon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath square;
    square.addRoundedRect(QRectF(0, 0, 56, 56), 16, 16);
    p.fillPath(square, withAlpha(m_accent, 0.14));
    // SourceIn keeps the icon's transparency and replaces its colour, so the shape comes out in
    // the accent. The inner block ends the second painter before the pixmap is drawn; a pixmap
    // that is still being painted on shouldn't be used as a source.
    QPixmap icon = materialIcon(m_icon).pixmap(28, 28);
    {
        QPainter tintPainter(&icon);
        tintPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tintPainter.fillRect(icon.rect(), m_accent);
    }
    p.drawPixmap(14, 14, icon);
    // The outline in the surface colour separates the badge from the square behind it. The two
    // lines below cross at the badge centre and form the plus sign.
    p.setPen(QPen(ThemeHelper::themeOf(this).colorScheme.surface, 2));
    p.setBrush(m_accent);
    p.drawEllipse(QPointF(52, 52), 10, 10);
    p.setPen(QPen(ThemeHelper::themeOf(this).colorScheme.onPrimary, 2));
    p.drawLine(QPointF(47, 52), QPointF(57, 52));
    p.drawLine(QPointF(52, 47), QPointF(52, 57));
}

QWidget *inlinePill(const QString &text, const QString &icon, QColor colour, QWidget *parent)
{
    auto *pill = new QFrame(parent);
    pill->setObjectName(u"inlinePill"_qs);
    pill->setStyleSheet(
        u"QFrame#inlinePill{background:%1;border-radius:10px;}"_qs.arg(withAlpha(colour, 0.12).name(QColor::HexArgb)));
    auto *row = new QHBoxLayout(pill);
    row->setContentsMargins(8, 2, 10, 2);
    row->setSpacing(4);
    auto *iconLabel = new IconLabel(icon, 14, colour, pill);
    iconLabel->setObjectName(u"inlinePillIcon"_qs);
    row->addWidget(iconLabel);
    QLabel *label = makePlainLabel(text, themeTextStyle(pill, TextStyle::labelMedium, 600, colour), pill);
    label->setObjectName(u"inlinePillText"_qs);
    row->addWidget(label);
    // The fixed policy keeps the pill as wide as its content when it stands beside a heading in a
    // stretching row.
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return pill;
}

// The visible border belongs to an inner frame, and `m_layout` is that frame's layout, the one
// arrange() turns. The theme is read from the parent given here; the step may later be moved into
// a column.
IosVisualStep::IosVisualStep(int number, const QString &title, const QString &description,
                             IosPwaInstructionVisual visual, QWidget *parent)
    : QWidget(parent)
{
    const AppThemeData theme = ThemeHelper::themeOf(parent);
    const QColor accent = theme.colorScheme.primary;
    auto *frame = framedBox(u"iosStepFrame"_qs, theme.colorScheme.outlineVariant, theme.colorScheme.surface);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    m_layout = new QBoxLayout(QBoxLayout::TopToBottom, frame);
    m_layout->setContentsMargins(12, 12, 12, 12);
    m_layout->setSpacing(12);

    m_drawing = new QFrame;
    m_drawing->setObjectName(u"iosStepDrawingFrame"_qs);
    m_drawing->setStyleSheet(u"QFrame#iosStepDrawingFrame{background:%1;border-radius:10px;}"_qs.arg(
        withAlpha(accent, 0.08).name(QColor::HexArgb)));
    // 132 by 100 is the drawing plus 6 on each side, which is why the drawing is moved to (6, 6).
    m_drawing->setFixedSize(132, 100);
    auto *drawing = new IosInstructionDrawing(visual, accent, m_drawing);
    drawing->move(6, 6);
    // Created after the drawing, the badge stacks above it and covers its corner. Swapping the two
    // would hide part of the number.
    numberBadge(number, accent, theme.colorScheme.onPrimary, m_drawing)->move(2, 2);

    m_text = new QWidget;
    auto *texts = new QVBoxLayout(m_text);
    texts->setContentsMargins(0, 0, 0, 0);
    QLabel *heading = plain(title, UIText::headingSmall(this));
    heading->setObjectName(u"stepTitle"_qs);
    texts->addWidget(heading);
    auto *detail = new ElidedLabel(description, 3);
    detail->setObjectName(u"stepDescription"_qs);
    texts->addWidget(detail);
    // When the drawing is taller than the text, the stretch takes the rest and keeps the title at
    // the top.
    texts->addStretch(1);
    m_layout->addWidget(m_drawing);
    m_layout->addWidget(m_text, 1);
    // The step starts stacked; its real width arrives with the first resize event.
    arrange(0);
}

void IosVisualStep::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width());
}

// Turning the direction keeps the same two items, so nothing is rebuilt while resizing. At 339 the
// text stands below the picture. At 340 it moves beside it, with about 340 - 24 - 132 - 12 = 172
// left for the text.
void IosVisualStep::arrange(int width)
{
    m_sideBySide = width >= kSideBySideMinWidth;
    m_layout->setDirection(m_sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

// `context` only lends its theme and text styles and does not become the parent. The number is
// just printed: the callers count the steps themselves.
QWidget *buildInstructionStep(const QString &title, const QString &description, const QString &icon, int number,
                              QWidget *context)
{
    const AppThemeData theme = ThemeHelper::themeOf(context);
    const QColor accent = theme.colorScheme.primary;
    QFrame *box = framedBox(u"instructionStep"_qs, theme.colorScheme.outlineVariant, theme.colorScheme.surface);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    auto *picture = new QWidget;
    picture->setFixedSize(48, 48);
    // The disc fills the picture from 8 to 48, and the badge of 20 sits at the corner over it, so
    // both fit in 48 by 48 with a small overlap.
    auto *disc = new IconDisc(icon, 40, 22, withAlpha(accent, 0.12), accent, picture);
    disc->move(8, 8);
    numberBadge(number, accent, theme.colorScheme.onPrimary, picture)->move(0, 0);
    row->addWidget(picture, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    QLabel *heading = plain(title, UIText::headingSmall(context));
    heading->setObjectName(u"stepTitle"_qs);
    texts->addWidget(heading);
    auto *detail = new ElidedLabel(description, 2);
    detail->setObjectName(u"stepDescription"_qs);
    texts->addWidget(detail);
    row->addLayout(texts, 1);
    return box;
}

// The numbers are written out by hand, so inserting or moving a step means renumbering those that
// follow.
QWidget *buildAndroidInstructionSteps(QWidget *context)
{
    return stepColumn(
        u"androidInstructionSteps"_qs,
        {buildInstructionStep(u"用 Chrome 開啟"_qs, u"或使用 Edge。"_qs, u"open_in_browser"_qs, 1, context),
         buildInstructionStep(u"安裝到主畫面"_qs, u"有提示就確認；沒有就從右上選單安裝。"_qs, u"add_to_home_screen"_qs,
                              2, context)});
}

QWidget *buildDesktopInstructionSteps(QWidget *context)
{
    return stepColumn(u"desktopInstructionSteps"_qs,
                      {buildInstructionStep(u"用 Chrome 或 Edge 開啟"_qs, u"使用支援 PWA 的桌面瀏覽器。"_qs,
                                            u"open_in_browser"_qs, 1, context),
                       buildInstructionStep(u"安裝 PorluMarket"_qs, u"點地址列安裝圖示；沒有就從瀏覽器選單安裝。"_qs,
                                            u"add_to_home_screen"_qs, 2, context)});
}

// Only the first step depends on `telegram`, since it names the menu to open; the move to the
// system browser is the same for both.
QWidget *buildInAppBrowserInstructionSteps(bool telegram, QWidget *context)
{
    QWidget *first =
        telegram
            ? buildInstructionStep(u"打開 Telegram 選單"_qs, u"點右上角更多選項。"_qs, u"more_vert"_qs, 1, context)
            : buildInstructionStep(u"打開瀏覽器選單"_qs, u"找到「在瀏覽器中開啟」。"_qs, u"more_vert"_qs, 1, context);
    return stepColumn(u"inAppBrowserInstructionSteps"_qs,
                      {first, buildInstructionStep(u"改用系統瀏覽器"_qs, u"iPhone 用 Safari，Android 用 Chrome。"_qs,
                                                   u"open_in_browser"_qs, 2, context)});
}

// The names set on the steps replace none that a style depends on: the border style is bound to
// the frame inside each step.
QWidget *buildIosInstructionSteps(QWidget *context, bool includeHint)
{
    QList<QWidget *> parts;
    auto *safari = new IosVisualStep(1, u"用 Safari 開啟"_qs, u"若在 Telegram 或 LINE，先切到 Safari。"_qs,
                                     IosPwaInstructionVisual::safari, context);
    safari->setObjectName(u"appDownloadIosStepSafari"_qs);
    auto *share = new IosVisualStep(2, u"點分享圖示"_qs, u"在 Safari 底部或頂部找到分享按鈕。"_qs,
                                    IosPwaInstructionVisual::share, context);
    share->setObjectName(u"appDownloadIosStepShare"_qs);
    auto *add = new IosVisualStep(3, u"加入主畫面"_qs, u"選擇「加入主畫面」，確認名稱後加入。"_qs,
                                  IosPwaInstructionVisual::addToHome, context);
    add->setObjectName(u"appDownloadIosStepAddToHome"_qs);
    parts << stepColumn(u"appDownloadIosVisualSteps"_qs, {safari, share, add});
    // The hint becomes a second entry of the outer column, below the three steps. The page omits
    // it when it shows the iPhone guide alone, and the plan tile includes it.
    if (includeHint) {
        const QColor accent = ThemeHelper::themeOf(context).colorScheme.primary;
        auto *hint = new QFrame;
        hint->setObjectName(u"appDownloadIosSafariHint"_qs);
        hint->setStyleSheet(u"QFrame#appDownloadIosSafariHint{background:%1;border-radius:10px;}"_qs.arg(
            withAlpha(accent, 0.08).name(QColor::HexArgb)));
        auto *row = new QHBoxLayout(hint);
        row->addWidget(new IconLabel(u"info"_qs, 18, accent, hint), 0, Qt::AlignTop);
        row->addWidget(plain(u"看不到「加入主畫面」時，通常代表目前不是 Safari；請先選「在 Safari 中開啟」。"_qs,
                             UIText::bodySmall(context), hint),
                       1);
        parts << hint;
    }
    return stepColumn(u"iosInstructionSteps"_qs, parts);
}

// The border colour is chosen once from `initiallyExpanded` and doesn't change when the user opens
// or closes the tile.
QWidget *buildInstallPlanTile(InstallPlanTile tile, QWidget *context)
{
    const AppThemeData theme = ThemeHelper::themeOf(context);
    const QColor accent = theme.colorScheme.primary;
    QFrame *box = framedBox(u"installPlanTileFrame"_qs,
                            tile.initiallyExpanded ? withAlpha(accent, 0.6) : theme.colorScheme.outlineVariant,
                            theme.colorScheme.surface);
    auto *title = new QWidget;
    auto *row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new IconDisc(tile.icon, 40, 22, withAlpha(accent, 0.12), accent, title), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    auto *head = new QHBoxLayout;
    QLabel *heading = makePlainLabel(tile.title, UIText::headingSmall(context), title);
    heading->setObjectName(u"installPlanTitle"_qs);
    head->addWidget(heading);
    // The icon follows from the badge text: "PWA" gets the home screen icon and any other badge,
    // such as "ZIP", the download icon. A reworded "PWA" badge would therefore change its icon as
    // well.
    head->addWidget(
        inlinePill(tile.badge, tile.badge == u"PWA"_qs ? u"add_to_home_screen"_qs : u"download"_qs, accent, title));
    head->addStretch(1);
    texts->addLayout(head);
    texts->addWidget(plain(tile.subtitle, UIText::bodyMedium(context), title));
    if (tile.previewLine) {
        QLabel *preview = plain(*tile.previewLine, UIText::bodySmall(context), title);
        preview->setObjectName(u"installPlanPreview"_qs);
        texts->addWidget(preview);
    }
    row->addLayout(texts, 1);
    // The kit's header runs right to left for its arrow; the title reads left to right at its full height.
    title->setLayoutDirection(Qt::LeftToRight);
    auto *expansion = new SemanticExpansionTile(tile.semanticLabel, title, tile.content, tile.initiallyExpanded, true);
    expansion->setObjectName(u"installPlanTile"_qs);
    // The height is measured after all rows are in the title, so that the optional preview line
    // counts. A title of 60 gives a header of at least 76.
    expansion->header()->setMinimumHeight(title->sizeHint().height() + 16);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(expansion);
    return box;
}

// `windowsSection` is built by the caller, because it depends on the version list that the page
// loads.
QWidget *buildInstallPlanTiles(QWidget *windowsSection, QWidget *context)
{
    auto *column = new QWidget;
    column->setObjectName(u"installPlanTiles"_qs);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    // The designated initialisers must follow the order in which InstallPlanTile declares its
    // members, or the code won't compile. The iPhone and Windows tiles start open; the Android one
    // starts closed and shows its steps in short as a preview line.
    layout->addWidget(buildInstallPlanTile({.badge = u"PWA"_qs,
                                            .content = {buildIosInstructionSteps(context, true)},
                                            .icon = u"phone_iphone"_qs,
                                            .initiallyExpanded = true,
                                            .semanticLabel = u"iPhone / iPad PWA 教學"_qs,
                                            .subtitle = u"Safari 加入主畫面"_qs,
                                            .title = u"iPhone / iPad"_qs,
                                            .previewLine = std::nullopt},
                                           context));
    layout->addWidget(buildInstallPlanTile({.badge = u"PWA"_qs,
                                            .content = {buildAndroidInstructionSteps(context)},
                                            .icon = u"android"_qs,
                                            .initiallyExpanded = false,
                                            .semanticLabel = u"Android PWA 教學"_qs,
                                            .subtitle = u"Chrome 或 Edge 安裝"_qs,
                                            .title = u"Android"_qs,
                                            .previewLine = u"瀏覽器選單 → 安裝 App → 主畫面確認"_qs},
                                           context));
    layout->addWidget(buildInstallPlanTile({.badge = u"ZIP"_qs,
                                            .content = {windowsSection},
                                            .icon = u"desktop_windows"_qs,
                                            .initiallyExpanded = true,
                                            .semanticLabel = u"Windows ZIP"_qs,
                                            .subtitle = u"下載後先解壓縮"_qs,
                                            .title = u"Windows"_qs,
                                            .previewLine = u"顯示版本、大小、日期與 ZIP 下載按鈕"_qs},
                                           context));
    return column;
}

} // namespace porlu::features::profile

#include "moc_install_guides.cpp"
