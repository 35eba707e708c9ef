#pragma once

#include <QProxyStyle>

namespace porlu::core {

struct AppThemeData;

// The program's look for Qt Widgets: Fusion, with the kit's buttons, fields, dividers and backgrounds drawn in
// the theme that the widget's palette shows when it paints. A new theme is a new palette: the widgets repaint,
// none is polished again, and a widget made after the switch costs no style sheet matching.
//
// Widgets choose a look by dynamic properties: "variant" ("filled", "outlined", "text" on a QPushButton;
// "divider" on a QFrame), "kitRole" ("chip" on a QPushButton, "pill" on a QLabel, see kit_controls.h; the page
// buttons of the kit's factories, "filledButton", "outlinedButton" and "textButton", see kit_widgets.h), "tone"
// (a colour of the page's own in place of the primary), "class" "page" (the page background), "textStyle"
// "bodySmall" on a QLabel and "error" on a field in error. Every framed QLineEdit, QTextEdit, QPlainTextEdit and
// QComboBox is drawn as a kit field; a frameless QLineEdit paints its text alone, on the box around it that draws
// the field. A push button that chose no look is the kit's outlined button (filled when it is the default, text
// when flat), a tool button a tinted box under the pointer, a check box the scheme's box; a widget with a sheet
// or a button colour of its own is left to them.
class KitStyle : public QProxyStyle
{
    Q_OBJECT

public:
    KitStyle();

    void polish(QWidget *widget) override;
    void unpolish(QWidget *widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                         const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contentsSize,
                           const QWidget *widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption *option,
                         const QWidget *widget = nullptr) const override;
    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                      const QString &text, QPalette::ColorRole textRole = QPalette::NoRole) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The theme for the whole program: the program's style, installed once, and the theme's palette. A switch
// repaints the widgets; none is polished again.
void applyAppTheme(const AppThemeData &theme);

} // namespace porlu::core
