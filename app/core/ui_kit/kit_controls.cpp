#include "core/ui_kit/kit_controls.h"

#include "core/theme/theme_follow.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/text_styles.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

namespace porlu::core {

void setPill(QLabel *label, PillLook look, PillSize size, QColor tone)
{
    label->setProperty("kitRole", u"pill"_qs);
    label->setProperty("pillLook", look == PillLook::solid       ? u"solid"_qs
                                   : look == PillLook::container ? u"container"_qs
                                                                 : u"tinted"_qs);
    label->setProperty("tone", tone.isValid() ? QVariant(tone) : QVariant());
    const bool small = size == PillSize::small;
    label->setProperty("pillRadius", small ? 10 : 12);
    // A one-pixel frame, which the pill's ground covers: with a frame a label leaves room for an "x" beside its
    // text, as it did under the sheets the pills replace, so the pills keep their widths.
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
    const int across = small ? 8 : 12;
    const int down = small ? 2 : 4;
    label->setContentsMargins(across, down, across, down);
    // Its own height in a taller row, never stretched into a tall block.
    label->setSizePolicy(label->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    // The ink follows the theme where it is the scheme's; the ground is drawn from the theme at paint time.
    followTheme(label, [label, look, tone] {
        const AppColorScheme &scheme = kitScheme(label);
        setTextColour(label, look == PillLook::solid       ? QColor(Qt::white)
                             : look == PillLook::container ? scheme.onSecondaryContainer
                             : tone.isValid()              ? tone
                                                           : scheme.primary);
        label->update();
    });
}

void setChip(QPushButton *button)
{
    button->setProperty("kitRole", u"chip"_qs);
    button->setCursor(Qt::PointingHandCursor);
    button->updateGeometry();
    button->update();
}

void setOutlineRule(QFrame *line)
{
    line->setProperty("kitRole", u"rule"_qs);
    line->update();
}

void fitFileDialog(QFileDialog *dialog)
{
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    if (const QWidget *window = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr) {
        const QSize room = window->size() - QSize(48, 48);
        dialog->resize(QSize(860, 540).boundedTo(room).expandedTo(QSize(560, 380)));
    } else {
        dialog->resize(860, 540);
    }
    // The detail view's name column takes the room the others leave, which take what their values need.
    for (QTreeView *view : dialog->findChildren<QTreeView *>()) {
        QHeaderView *header = view->header();
        header->setStretchLastSection(false);
        header->setMinimumSectionSize(64);
        for (int column = 0; column < header->count(); ++column)
            header->setSectionResizeMode(column, column == 0 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    }
    for (QAbstractItemView *view : dialog->findChildren<QAbstractItemView *>())
        view->setTextElideMode(Qt::ElideMiddle);
}

} // namespace porlu::core
