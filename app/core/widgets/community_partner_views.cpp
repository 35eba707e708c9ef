/*
 * Builds the shared pieces of the partner views: text labels, a scrollable row of status chips, a
 * refresh button and the swap of a scroll area's content. The chip row keeps no selection of its
 * own: it shows the one it was built with and reports clicks through a callback.
 */
#include "core/widgets/community_partner_views.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace porlu::core {

QLabel *makePartnerText(const QString &text, qreal scale, bool bold, QColor colour)
{
    auto *label = makeTextLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // The scale multiplies the label's current size, so 12 pt at 1.5 becomes 18 pt.
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(bold);
    label->setFont(font);
    // An invalid colour leaves the label with the one it already has.
    if (colour.isValid())
        setTextColour(label, colour);
    return label;
}

QWidget *makePartnerStatusFilter(const QString &prefix, const QList<std::pair<std::optional<QString>, QString>> &chips,
                                 const std::optional<QString> &selected,
                                 std::function<void(std::optional<QString>)> choose, QWidget *context)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (const auto &[status, label] : chips) {
        auto *chip = new QPushButton(label, row);
        chip->setObjectName(prefix + status.value_or(u"ALL"_qs));
        chip->setCheckable(true);
        // Two empty optionals compare equal, so the chip without a status is checked when nothing
        // is selected.
        chip->setChecked(status == selected);
        chip->setStyleSheet(
            u"QPushButton { border: 1px solid %1; border-radius: 8px; padding: 4px 12px; }"
            " QPushButton:checked { background: %2; }"_qs.arg(cssColor(kitScheme(context).outline),
                                                              cssColor(withOpacity(kitScheme(context).primary, 0.18))));
        const std::optional<QString> value = status;
        // Qt has already toggled the chip when clicked arrives. Restoring the built-in selection
        // keeps the row unchanged until the caller builds a new one with the chosen status.
        QObject::connect(chip, &QPushButton::clicked, row, [choose, value, chip, selected] {
            chip->setChecked(value == selected);
            choose(value);
        });
        layout->addWidget(chip);
    }
    layout->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(row);
    // The vertical bar is off, so the height has to follow the row's own hint or the chips would
    // be cut.
    scroll->setFixedHeight(row->sizeHint().height() + 14);
    return scroll;
}

QToolButton *makePartnerRefreshButton(const QString &name, QWidget *parent)
{
    auto *refresh = new QToolButton(parent);
    refresh->setObjectName(name);
    refresh->setToolTip(plainToolTip(u"刷新"_qs));
    refresh->setAccessibleName(u"刷新"_qs);
    refresh->setIcon(kitIcon(u"refresh"_qs, kitScheme(parent).onSurface, 24));
    refresh->setAutoRaise(true);
    return refresh;
}

void replacePartnerContent(QScrollArea *scroll, QWidget *content)
{
    const int scrolled = scroll->verticalScrollBar() ? scroll->verticalScrollBar()->value() : 0;
    // Taking the old widget out first matters: setWidget would delete it at once, whereas
    // deleteLater lets a handler still running inside it finish.
    QWidget *old = scroll->takeWidget();
    scroll->setWidget(content);
    if (old)
        old->deleteLater();
    // The bar clamps to its current range: an offset of 300 becomes 120 if the maximum is 120.
    scroll->verticalScrollBar()->setValue(scrolled);
}

} // namespace porlu::core
