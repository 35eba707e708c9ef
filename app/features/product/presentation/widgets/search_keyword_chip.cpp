/*
 * Makes a chip by laying a text label and, when deletable, a small close button over a push button
 * whose own text stays empty. A tap on the keyword is the push button's normal click, while the
 * close button handles its own clicks and reports them through deleteRequested. The chip does not
 * remove itself; that is left to the receiver of the signal.
 */
#include "features/product/presentation/widgets/search_keyword_chip.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace porlu::features::product {

using namespace core;

namespace {

constexpr int kDeleteIconSize = 18;

} // namespace

SearchKeywordChip::SearchKeywordChip(const QString &keyword, const QString &accessibleLabel, bool deletable,
                                     QWidget *parent)
    : QPushButton(parent)
    , m_keyword(keyword)
{
    const AppColorScheme &scheme = kitScheme(parent ? parent : this);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(accessibleLabel);
    setToolTip(core::plainToolTip(keyword));
    setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid %2; border-radius: 8px; "
                                 "padding: 0px; } QPushButton:hover { background-color: %3; }")
                      .arg(cssColor(scheme.surfaceContainerLow), cssColor(scheme.outlineVariant),
                           cssColor(scheme.surfaceContainerHigh)));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, deletable ? 4 : 12, 6);
    row->setSpacing(4);
    // The keyword comes from the server or the device: never markup, never a shortcut.
    m_label = makePlainLabel(
        keyword, themeTextStyle(parent ? parent : this, TextStyle::labelLarge, std::nullopt, scheme.onSurface), this);
    m_label->setObjectName(QStringLiteral("searchKeywordChipText"));
    // Mouse events over the text go to the chip beneath, so pressing the words presses the button.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_label);
    if (deletable) {
        m_delete = new QToolButton(this);
        m_delete->setObjectName(QStringLiteral("searchKeywordChipDelete"));
        m_delete->setAutoRaise(true);
        m_delete->setCursor(Qt::PointingHandCursor);
        m_delete->setIcon(kitIcon(QStringLiteral("close"), scheme.onSurfaceVariant, kDeleteIconSize));
        m_delete->setIconSize(QSize(kDeleteIconSize, kDeleteIconSize));
        m_delete->setAccessibleName(l10n::catalogue().delete_());
        m_delete->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 1px; }"));
        // The signal is sent while the close button's click is still being handled, so a receiver
        // that removes the chip should use deleteLater and not delete it on the spot.
        connect(m_delete, &QToolButton::clicked, this, [this] { Q_EMIT deleteRequested(m_keyword); });
        row->addWidget(m_delete);
    }
}

// QPushButton would measure its own text and icon, which are empty here; the size has to come from
// the layout holding the label and the close button.
QSize SearchKeywordChip::sizeHint() const
{
    return layout()->sizeHint();
}

QSize SearchKeywordChip::minimumSizeHint() const
{
    return layout()->minimumSize();
}

} // namespace porlu::features::product

#include "moc_search_keyword_chip.cpp"
