/*
 * Builds a secondary page from the caller's texts and widgets: an app bar with a back button above
 * a scrolling, centred column that starts with a header panel. Section cards and expansion tiles
 * are separate widgets that a caller can put among the page's children. Header, card and page take
 * their colours from the scheme of the parent argument while they are built, but the painted
 * frames ask for the scheme again at each paint.
 */
#include "core/ui_kit/secondary_flow_scaffold.h"

#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::core {

namespace {
// A small square in a colour holding an icon.
QWidget *iconSquare(const QString &icon, int iconSize, int padding, QColor fill, QColor colour, QWidget *parent)
{
    auto *box = core::makeTextLabel(parent);
    // Padding counts on both sides: a 24 icon with 12 gives a 48 square, an 18 icon with 8 gives
    // 34.
    const int side = iconSize + 2 * padding;
    box->setFixedSize(side, side);
    box->setAlignment(Qt::AlignCenter);
    box->setPixmap(kitIconPixmap(icon, colour, iconSize, 2.0));
    box->setStyleSheet(u"QLabel { background: %1; border-radius: 8px; }"_qs.arg(cssColor(fill)));
    return box;
}
} // namespace

SecondaryFlowHeader::SecondaryFlowHeader(const QString &title, const QString &subtitle, const QString &icon,
                                         QList<QWidget *> actions, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"secondaryFlowHeader"_qs);
    const AppColorScheme &scheme = kitScheme(parent);
    auto *flow = new FlowLayout(this, 16, 16, false);
    flow->setContentsMargins(24, 24, 24, 24);
    auto *block = new QWidget(this);
    block->setMaximumWidth(620);
    auto *row = new QHBoxLayout(block);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    auto *square = iconSquare(icon, 24, 12, withOpacity(scheme.primary, 0.12), scheme.primary, block);
    row->addWidget(square, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    auto *titleLabel =
        makePlainLabel(title, themeTextStyle(parent, TextStyle::titleLarge, 700, scheme.onSurface), block);
    titleLabel->setObjectName(u"secondaryFlowHeaderTitle"_qs);
    titleLabel->setWordWrap(true);
    column->addWidget(titleLabel);
    auto *subtitleLabel = makePlainLabel(
        subtitle, themeTextStyle(parent, TextStyle::bodyMedium, std::nullopt, scheme.onSurfaceVariant), block);
    subtitleLabel->setWordWrap(true);
    column->addWidget(subtitleLabel);
    row->addLayout(column, 1);
    flow->addWidget(block);
    // The actions share one box, so the outer layout handles them as a single item after the title
    // block; without actions it gets no empty item.
    if (!actions.isEmpty()) {
        auto *actionsBox = new QWidget(this);
        auto *actionsFlow = new FlowLayout(actionsBox, 8, 8, false);
        for (QWidget *action : actions)
            actionsFlow->addWidget(action);
        flow->addWidget(actionsBox);
    }
    // Gives screen readers the header as one phrase, title and subtitle joined by a fullwidth
    // comma.
    setAccessibleName(title + QChar(0xFF0C) + subtitle);
}

void SecondaryFlowHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const AppColorScheme &scheme = kitScheme(this);
    paintRoundedFrame(painter, QRectF(rect()), 8, scheme.surfaceContainerLowest, withOpacity(scheme.outline, 0.14), 1);
}

// Subtitle and child are optional: a missing subtitle leaves out its gap of 4 too, and a null
// child leaves just the icon and title row.
SecondarySectionCard::SecondarySectionCard(const QString &title, const QString &icon,
                                           const std::optional<QString> &subtitle, QWidget *child, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"secondarySectionCard"_qs);
    const AppColorScheme &scheme = kitScheme(parent);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(iconSquare(icon, 18, 8, withOpacity(scheme.primary, 0.1), scheme.primary, this), 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto *titleLabel =
        makePlainLabel(title, themeTextStyle(parent, TextStyle::titleMedium, 700, scheme.onSurface), this);
    titleLabel->setObjectName(u"secondarySectionTitle"_qs);
    titles->addWidget(titleLabel);
    if (subtitle) {
        titles->addSpacing(4);
        auto *sub = makePlainLabel(
            *subtitle, themeTextStyle(parent, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant), this);
        sub->setObjectName(u"secondarySectionSubtitle"_qs);
        sub->setWordWrap(true);
        titles->addWidget(sub);
    }
    row->addLayout(titles, 1);
    column->addLayout(row);
    column->addSpacing(16);
    if (child)
        column->addWidget(child);
}

void SecondarySectionCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const AppColorScheme &scheme = kitScheme(this);
    paintRoundedFrame(painter, QRectF(rect()), 8, scheme.surface, withOpacity(scheme.outline, 0.14), 1);
}

// A checkable tool button serves as the header, with title and chevron laid out inside it; the
// children fill a body that is shown or hidden. The title may be null, as the accessible name
// comes from semanticLabel.
SemanticExpansionTile::SemanticExpansionTile(const QString &semanticLabel, QWidget *title, QList<QWidget *> children,
                                             bool initiallyExpanded, bool maintainState, QWidget *parent)
    : QWidget(parent)
    , m_header(new QToolButton(this))
    , m_body(new QWidget(this))
{
    setObjectName(u"semanticExpansionTile"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header->setAccessibleName(semanticLabel);
    m_header->setAutoRaise(true);
    m_header->setCheckable(true);
    m_header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(16, 8, 16, 8);
    if (title) {
        title->setParent(m_header);
        // Clicks on the title, and on widgets inside it, go to the button beneath, so the whole
        // header toggles the tile.
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        headerRow->addWidget(title, 1);
    }
    // The chevron at the header's far end; a button's own icon would sit in its middle.
    auto *chevron = core::makeTextLabel(m_header);
    chevron->setObjectName(u"semanticExpansionChevron"_qs);
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    headerRow->addWidget(chevron, 0, Qt::AlignVCenter);
    // A tool button takes its size hint from its own text and icon, not from the layout set on it.
    // It has neither here, so the minimum makes the room: 48 less the margins of 8 above and below
    // leaves 32.
    m_header->setMinimumHeight(48);
    column->addWidget(m_header);
    auto *bodyColumn = new QVBoxLayout(m_body);
    for (QWidget *child : children)
        bodyColumn->addWidget(child);
    column->addWidget(m_body);
    Q_UNUSED(maintainState); // the children are kept while collapsed either way: they are widgets
    // The click has already flipped the button's checked state; setExpanded() sets it again from
    // m_expanded, so the two stay in step. setChecked() emits no clicked signal, so this does not
    // run again.
    connect(m_header, &QToolButton::clicked, this, [this] { setExpanded(!m_expanded); });
    // Comes after the chevron is made, because setExpanded() finds it by object name and gives it
    // its first pixmap.
    setExpanded(initiallyExpanded);
}

// A hidden body takes no room in the column, yet its children live on with their state.
void SemanticExpansionTile::setExpanded(bool expanded)
{
    m_expanded = expanded;
    m_header->setChecked(expanded);
    m_body->setVisible(expanded);
    if (auto *chevron = m_header->findChild<QLabel *>(u"semanticExpansionChevron"_qs))
        chevron->setPixmap(kitIconPixmap(expanded ? u"expand_less"_qs : u"expand_more"_qs,
                                         kitScheme(this).onSurfaceVariant, 20, devicePixelRatioF()));
}

SecondaryFlowScaffold::SecondaryFlowScaffold(Options o, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"secondaryFlowScaffold"_qs);
    const AppColorScheme &scheme = kitScheme(parent);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, scheme.surface);
    setPalette(palette);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_back = makeBackButton(this, l10n::catalogue().notFoundBackButton(), o.onBack);
    m_back->setObjectName(u"secondaryFlowBackButton"_qs);
    AppBarOptions bar;
    bar.titles = o.title;
    bar.leading = m_back;
    column->addWidget(AppBarBase::build(this, bar));

    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"secondaryFlowBody"_qs);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *inner = new QWidget;
    auto *innerRow = new QHBoxLayout(inner);
    innerRow->setContentsMargins(frontstageListPadding(parent));
    auto *centre = new QWidget;
    // In a row 1200 wide the column is 920 with 140 left on each side; in a row 600 wide it takes
    // all 600.
    centre->setMaximumWidth(920);
    auto *sections = new QVBoxLayout(centre);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(0);
    // The header reads its colours through its parent while it is built, and centre is not in the
    // page's tree yet, so the page is passed. The layout then moves the header into centre.
    sections->addWidget(new SecondaryFlowHeader(o.title, o.subtitle, o.icon, o.headerActions, this));
    sections->addSpacing(24);
    for (QWidget *child : o.children)
        sections->addWidget(child);
    sections->addStretch(1);
    // No horizontal alignment: the column takes the row's width up to its maximum and is centred in it.
    innerRow->addWidget(centre, 1, Qt::AlignTop);
    scroll->setWidget(inner);
    // The page's own surface shows through; under the application style sheet the scroll area would fill with
    // the page background of the application palette.
    scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which switches auto-fill on for the widget it is given.
    inner->setAutoFillBackground(false);
    // The indicator makes the scroll area its child and shows its spinner between app bar and
    // body. This is no reversed list, so the pull is at the top: a wheel turn up there runs
    // onRefresh, as does F5.
    if (o.onRefresh)
        column->addWidget(new RefreshIndicator(scroll, o.onRefresh));
    else
        column->addWidget(scroll, 1);
}

} // namespace porlu::core
