#pragma once

// Finds the controls under a window that Qt's fallback look drew instead of the kit: a control whose style is not
// the program's (a style set on it alone), or, in the dark theme, one whose ground is a colour of Fusion's own
// light palette (a control that kept the default palette, or a sheet that restates it).
#include "core/theme/kit_style.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QStyleFactory>
#include <QTextEdit>
#include <QWidget>

#include <memory>

namespace porlu::test {

// The controls the check looks at: what a user presses, types in or picks from.
inline bool isCheckedControl(const QWidget *widget)
{
    if (qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QComboBox *>(widget)
        || qobject_cast<const QAbstractSpinBox *>(widget))
        return true;
    if (const auto *line = qobject_cast<const QLineEdit *>(widget)) {
        const QWidget *parent = line->parentWidget();
        return line->hasFrame() && !qobject_cast<const QComboBox *>(parent)
               && !qobject_cast<const QAbstractSpinBox *>(parent);
    }
    const auto *frame = qobject_cast<const QFrame *>(widget);
    return frame && frame->frameShape() != QFrame::NoFrame
           && (qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget));
}

// Whether the widget paints through the program's style: the kit's own, or the sheet style a widget with a sheet
// gets, which hands what its sheet does not say to the program's style.
inline bool drawnByKitStyle(const QWidget *widget)
{
    const QStyle *style = widget->style();
    if (qobject_cast<const core::KitStyle *>(style))
        return true;
    return style->inherits("QStyleSheetStyle") && qobject_cast<const core::KitStyle *>(QApplication::style());
}

// Fusion's own light palette: a control that shows one of these as its ground on a dark page did not take the
// theme.
inline QList<QColor> fusionLightGrounds()
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(u"Fusion"_qs));
    const QPalette palette = fusion ? fusion->standardPalette() : QPalette();
    QList<QColor> grounds;
    for (const auto role : {QPalette::Button, QPalette::Window, QPalette::Base, QPalette::AlternateBase,
                            QPalette::Light, QPalette::Midlight}) {
        const QColor colour = palette.color(QPalette::Active, role);
        if (!grounds.contains(colour))
            grounds.append(colour);
    }
    return grounds;
}

// The colour most of the area shows: a control's ground.
inline QColor groundOf(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> counts;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    }
    QRgb best = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return most ? QColor::fromRgb(best) : QColor();
}

// One line per control drawn in the fallback look under `root` (what it is, its object name, why); empty when the
// kit drew them all. The dark theme's check needs `dark`.
inline QStringList fallbackControls(QWidget *root, bool dark)
{
    QStringList found;
    QWidget *window = root->window();
    const QImage shot = dark ? window->grab().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
    const qreal ratio = dark ? shot.devicePixelRatio() : 1.0;
    const QList<QColor> grounds = dark ? fusionLightGrounds() : QList<QColor>();
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *widget : std::as_const(widgets)) {
        if (!widget->isVisibleTo(window) || !isCheckedControl(widget) || widget->width() < 4 || widget->height() < 4)
            continue;
        const QString name =
            u"%1 \"%2\""_qs.arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
        if (!drawnByKitStyle(widget)) {
            found.append(name + u": drawn by "_qs + QString::fromLatin1(widget->style()->metaObject()->className()));
            continue;
        }
        if (!dark)
            continue;
        const QRect area(widget->mapTo(window, QPoint(0, 0)) * ratio, widget->size() * ratio);
        const QColor ground = groundOf(shot, area);
        for (const QColor &fusion : grounds) {
            if (ground.isValid() && qAbs(ground.red() - fusion.red()) <= 2 && qAbs(ground.green() - fusion.green()) <= 2
                && qAbs(ground.blue() - fusion.blue()) <= 2) {
                found.append(name + u": Fusion's light ground "_qs + ground.name() + u" in the dark theme"_qs);
                break;
            }
        }
    }
    return found;
}

} // namespace porlu::test
