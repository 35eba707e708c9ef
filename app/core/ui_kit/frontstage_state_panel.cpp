/*
 * Builds the placeholder views of a page or list: a general icon-title-message panel, an empty
 * state, an error state and the row at a list's end. Each assembles its child widgets once in the
 * constructor, with theme colours and fonts looked up through the parent. ErrorState wraps a
 * FrontstageStatePanel and hands it a retry button, while EmptyState lays out its own column.
 * Action buttons sit in a FlowLayout, so they wrap when the view is narrow.
 */
#include "core/ui_kit/frontstage_state_panel.h"

#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::core {

// Joins the two with a full-width comma, so that they are read out as one phrase.
QString FrontstageStatePanel::semanticLabelFor(const QString &title, const QString &message)
{
    return title + QChar(0xFF0C) + message;
}

FrontstageStatePanel::FrontstageStatePanel(const QString &icon, const QString &title, const QString &message,
                                           std::optional<QColor> iconColor, QWidget *footer, QList<QWidget *> actions,
                                           QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"frontstageStatePanel"_qs);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum); // only as tall as its content
    const AppColorScheme &scheme = kitScheme(parent);
    // One colour serves both parts of the icon: full strength for the glyph, 0.12 opacity for the
    // disc behind it.
    const QColor colour = iconColor.value_or(scheme.primary);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *disc = new IconDisc(icon, 64, 34, withOpacity(colour, 0.12), colour, this);
    disc->setObjectName(u"frontstageStatePanelIcon"_qs);
    column->addWidget(disc, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    auto *titleLabel =
        makePlainLabel(title, themeTextStyle(parent, TextStyle::titleLarge, 700, scheme.onSurface), this);
    titleLabel->setObjectName(u"frontstageStatePanelTitle"_qs);
    titleLabel->setAlignment(Qt::AlignHCenter);
    titleLabel->setWordWrap(true);
    column->addWidget(titleLabel);
    column->addSpacing(8);
    auto *messageLabel = makePlainLabel(
        message, themeTextStyle(parent, TextStyle::bodyMedium, std::nullopt, scheme.onSurfaceVariant), this);
    messageLabel->setObjectName(u"frontstageStatePanelMessage"_qs);
    messageLabel->setAlignment(Qt::AlignHCenter);
    messageLabel->setWordWrap(true);
    column->addWidget(messageLabel);
    // The panel becomes the footer's parent. A name the caller gave it is kept; the default is
    // only for an unnamed one.
    if (footer) {
        column->addSpacing(24);
        footer->setParent(this);
        footer->setObjectName(footer->objectName().isEmpty() ? u"frontstageStatePanelFooter"_qs : footer->objectName());
        column->addWidget(footer, 0, Qt::AlignHCenter);
    }
    if (!actions.isEmpty()) {
        column->addSpacing(24);
        auto *row = new QWidget(this);
        row->setObjectName(u"frontstageStatePanelActions"_qs);
        auto *flow = new FlowLayout(row, 12, 12, true);
        // Adding an action to the flow makes the row its parent, whatever parent it was created
        // with.
        for (QWidget *action : actions)
            flow->addWidget(action);
        // Added without an alignment so that the row gets the panel's full width; the flow needs
        // it to decide where to wrap and centres each line itself.
        column->addWidget(row);
    }
    setAccessibleName(semanticLabelFor(title, message));
}

EmptyState::EmptyState(const QString &icon, const QString &title, const QString &message,
                       std::function<void()> onAction, const std::optional<QString> &actionLabel,
                       std::function<void()> onSecondaryAction, const std::optional<QString> &secondaryActionLabel,
                       QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"emptyState"_qs);
    const AppColorScheme &scheme = kitScheme(parent);
    const bool dark = kitIsDark(parent);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(32, 32, 32, 32);
    // This stretch and the equal one at the end share the spare height, which keeps the content
    // vertically centred.
    outer->addStretch(1);
    // The disc's tint is twice as strong in the dark theme, 0.118 against 0.059.
    auto *disc = new IconDisc(icon, 88, 44, withOpacity(scheme.primary, dark ? 0.118 : 0.059),
                              withOpacity(scheme.primary, 0.784), this);
    outer->addWidget(disc, 0, Qt::AlignHCenter);
    outer->addSpacing(20);
    auto *titleLabel =
        makePlainLabel(title, themeTextStyle(parent, TextStyle::titleLarge, 600, scheme.onSurface), this);
    titleLabel->setObjectName(u"emptyStateTitle"_qs);
    titleLabel->setAlignment(Qt::AlignHCenter);
    titleLabel->setWordWrap(true);
    outer->addWidget(titleLabel);
    outer->addSpacing(10);
    TextStyleSpec messageStyle = themeTextStyle(parent, TextStyle::bodyMedium, std::nullopt, scheme.onSurfaceVariant);
    messageStyle.lineHeight = 1.5;
    auto *messageLabel = makePlainLabel(message, messageStyle, this);
    messageLabel->setObjectName(u"emptyStateMessage"_qs);
    messageLabel->setAlignment(Qt::AlignHCenter);
    messageLabel->setWordWrap(true);
    outer->addWidget(messageLabel);
    // A button needs both its callback and its label. The secondary one is tested inside this
    // branch, so it never appears without the primary.
    if (onAction && actionLabel) {
        outer->addSpacing(28);
        auto *row = new QWidget(this);
        row->setObjectName(u"emptyStateActions"_qs);
        auto *flow = new FlowLayout(row, 12, 12, true);
        // Created with the outer parent and moved into the row by addWidget below.
        auto *primary = makeFilledButton(*actionLabel, parent);
        primary->setObjectName(u"emptyStatePrimaryAction"_qs);
        primary->setMinimumSize(140, 44);
        // The lambda holds its own copy of the callback, and having this view as context ends the
        // connection when the view is destroyed.
        connect(primary, &QPushButton::clicked, this, [onAction] { onAction(); });
        flow->addWidget(primary);
        if (onSecondaryAction && secondaryActionLabel) {
            auto *secondary = makeOutlinedButton(*secondaryActionLabel, parent);
            secondary->setObjectName(u"emptyStateSecondaryAction"_qs);
            secondary->setMinimumSize(140, 44);
            connect(secondary, &QPushButton::clicked, this, [onSecondaryAction] { onSecondaryAction(); });
            flow->addWidget(secondary);
        }
        outer->addWidget(row);
    }
    outer->addStretch(1);
}

// The retry button is shown even without a callback; a click then does nothing. Title and button
// text come from the message catalogue, so only the message is the caller's.
ErrorState::ErrorState(const QString &message, std::function<void()> onRetry, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"errorState"_qs);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(32, 32, 32, 32);
    outer->addStretch(1);
    const auto &catalogue = l10n::catalogue();
    auto *retry = makeFilledButton(catalogue.retry(), parent, u"refresh"_qs);
    retry->setObjectName(u"errorStateRetry"_qs);
    connect(retry, &QPushButton::clicked, this, [onRetry] {
        if (onRetry)
            onRetry();
    });
    QList<QWidget *> actions{retry};
    // The panel puts the button into its action row and so becomes its owner. The error colour
    // replaces the primary one that the panel would use by default.
    outer->addWidget(new FrontstageStatePanel(u"error_outline"_qs, catalogue.errorOccurred(), message,
                                              kitScheme(parent).error, nullptr, actions, this));
    outer->addStretch(1);
}

// Loading shows the spinner whether or not more is expected. When idle, a list with more to fetch
// shows nothing, and one without shows the end note.
FrontstageListEndState::Shown FrontstageListEndState::decide(bool hasMore, bool isLoading)
{
    if (hasMore && !isLoading)
        return Shown::nothing;
    if (isLoading)
        return Shown::spinner;
    return Shown::endNote;
}

// The choice is made once, at construction; a change in the list's state takes a new widget.
FrontstageListEndState::FrontstageListEndState(bool hasMore, bool isLoading, std::optional<qreal> maxWidth,
                                               QWidget *parent)
    : QWidget(parent)
    , m_shown(decide(hasMore, isLoading))
{
    setObjectName(u"frontstageListEndState"_qs);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    if (m_shown == Shown::nothing) {
        // The widget still exists but takes no height, so a list can keep it as its last row.
        setFixedHeight(0);
        return;
    }
    QWidget *content = nullptr;
    if (m_shown == Shown::spinner) {
        auto *box = new QWidget(this);
        auto *boxLayout = new QHBoxLayout(box);
        boxLayout->setContentsMargins(16, 16, 16, 16);
        auto *spinner = new ProgressSpinner(20, 2, box);
        boxLayout->addWidget(spinner, 0, Qt::AlignCenter);
        content = box;
    } else {
        const QString note = l10n::catalogue().listEndReached();
        const AppColorScheme &scheme = kitScheme(parent);
        auto *label = makePlainLabel(
            note, themeTextStyle(parent, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant), this);
        label->setObjectName(u"frontstageListEndNote"_qs);
        label->setAlignment(Qt::AlignCenter);
        // Left, top, right, bottom: the note keeps more room below it than above.
        label->setContentsMargins(16, 8, 16, 24);
        content = label;
    }
    // The cap is put on the content and not on this widget, which can still span the list while
    // the content stays centred in it.
    if (maxWidth)
        content->setMaximumWidth(qRound(*maxWidth));
    row->addWidget(content, 1, Qt::AlignHCenter);
}

} // namespace porlu::core
