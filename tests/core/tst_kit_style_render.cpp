// The kit's widgets rendered offscreen in both themes, their pixels sampled where each shows one colour of the
// theme and compared with that colour: a change of a role's colour, or of how the style draws it, fails here.
// A theme switch after the widgets were shown gives the new theme's colours by repainting alone; the kit's pieces
// that take colours when built show the new theme in place, as if built in it.
#include "core/theme/app_theme.h"
#include "core/theme/kept_text.h"
#include "core/theme/kit_style.h"
#include "core/theme/theme_follow.h"
#include "core/ui_kit/base_scaffold.h"
#include "core/ui_kit/kit_controls.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text_editor.h"
#include "core/ui_kit/text_styles.h"
#include "kit_look_check.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>
#include <functional>
#include <memory>

using namespace porlu::core;

namespace {

AppThemeData themeOf(bool dark)
{
    return dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
}

// Within one step per channel: the antialiased edges land on whole pixels, fills are exact.
bool kitStyleNear(const QColor &actual, const QColor &expected)
{
    return qAbs(actual.red() - expected.red()) <= 1 && qAbs(actual.green() - expected.green()) <= 1
           && qAbs(actual.blue() - expected.blue()) <= 1;
}

QString kitStyleDescribe(const QColor &colour)
{
    return colour.name(QColor::HexRgb);
}

// Counts the style changes (a re-polish) its widgets get.
class StyleChangeCount : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::StyleChange)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

struct KitPage {
    std::unique_ptr<QWidget> page;
    QPushButton *filled = nullptr;
    QPushButton *outlined = nullptr;
    QPushButton *text = nullptr;
    QLineEdit *field = nullptr;
    QLineEdit *failing = nullptr;
    QPlainTextEdit *area = nullptr;
    QFrame *divider = nullptr;
    // Frame lines, one marked as a divider and one not: both the theme's divider.
    QFrame *lineDivider = nullptr;
    QFrame *plainLine = nullptr;
    QLabel *small = nullptr;
};

KitPage buildPage()
{
    KitPage k;
    k.page = std::make_unique<QWidget>();
    k.page->setProperty("class", u"page"_qs);
    auto *layout = new QVBoxLayout(k.page.get());
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    const auto button = [&](const QString &variant) {
        auto *b = new QPushButton(u"OK"_qs, k.page.get());
        b->setProperty("variant", variant);
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
        return b;
    };
    k.filled = button(u"filled"_qs);
    k.outlined = button(u"outlined"_qs);
    k.text = button(u"text"_qs);
    k.field = new QLineEdit(k.page.get());
    k.field->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(k.field);
    k.failing = new QLineEdit(k.page.get());
    k.failing->setFocusPolicy(Qt::NoFocus);
    k.failing->setProperty("error", true);
    layout->addWidget(k.failing);
    k.area = new QPlainTextEdit(k.page.get());
    k.area->setFocusPolicy(Qt::NoFocus);
    k.area->setFixedHeight(90);
    layout->addWidget(k.area);
    k.divider = new QFrame(k.page.get());
    k.divider->setProperty("variant", u"divider"_qs);
    layout->addWidget(k.divider);
    k.lineDivider = new QFrame(k.page.get());
    k.lineDivider->setProperty("variant", u"divider"_qs);
    k.lineDivider->setFrameShape(QFrame::HLine);
    k.lineDivider->setFixedHeight(1);
    layout->addWidget(k.lineDivider);
    k.plainLine = new QFrame(k.page.get());
    k.plainLine->setFrameShape(QFrame::HLine);
    layout->addWidget(k.plainLine);
    k.small = new QLabel(u"WWWW MMMM"_qs, k.page.get());
    k.small->setProperty("textStyle", u"bodySmall"_qs);
    layout->addWidget(k.small);
    k.page->resize(360, 520);
    return k;
}

QImage rendered(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    widget->render(&image);
    return image;
}

struct ControlSample {
    // A coordinate below 0 is the control's middle on that axis.
    QPoint at;
    QColor expected;
};

struct ControlSamples {
    ControlSample fill;
    ControlSample border;
    ControlSample focus;
};

struct KitStyleSample {
    QString what;
    QPoint at;
    QColor expected;
};

QList<KitStyleSample> kitStyleSamples(const KitPage &k, const AppThemeData &theme)
{
    const auto on = [&k](QWidget *w, QPoint p) { return w->mapTo(k.page.get(), p); };
    const auto midTop = [](QWidget *w) { return QPoint(w->width() / 2, 0); };
    const auto inside = [](QWidget *w) { return QPoint(6, w->height() / 2); };
    const QColor page = theme.scaffoldBackground;
    return {
        {u"page background"_qs, QPoint(4, 4), page},
        {u"filled button fill"_qs, on(k.filled, inside(k.filled)), *theme.filledButton.background},
        {u"filled button edge"_qs, on(k.filled, midTop(k.filled)), *theme.filledButton.background},
        {u"outlined button border"_qs, on(k.outlined, midTop(k.outlined)),
         blendOver(page, *theme.outlinedButton.border)},
        {u"outlined button inside"_qs, on(k.outlined, inside(k.outlined)), page},
        {u"text button inside"_qs, on(k.text, inside(k.text)), page},
        {u"field border"_qs, on(k.field, midTop(k.field)), theme.field.border},
        {u"field fill"_qs, on(k.field, inside(k.field)), theme.field.fill},
        {u"field in error border"_qs, on(k.failing, midTop(k.failing)), theme.field.errorBorder},
        {u"text area border"_qs, on(k.area, midTop(k.area)), theme.field.border},
        {u"text area padding"_qs, on(k.area, inside(k.area)), theme.field.fill},
        {u"text area inside"_qs, on(k.area, QPoint(k.area->width() / 2, k.area->height() / 2)), theme.field.fill},
        {u"divider"_qs, on(k.divider, QPoint(k.divider->width() / 2, 0)), theme.dividerColor},
        {u"divider drawn as a line"_qs, on(k.lineDivider, QPoint(k.lineDivider->width() / 2, 0)), theme.dividerColor},
        {u"frame line"_qs, on(k.plainLine, QPoint(k.plainLine->width() / 2, k.plainLine->height() / 2)),
         theme.dividerColor},
        {u"beside a frame line"_qs, on(k.plainLine, QPoint(k.plainLine->width() / 2, 0)), page},
    };
}

// The label's darkest (light theme) or lightest (dark theme) pixel: the full-coverage ink of its glyphs.
QColor inkOf(const QImage &image, const QRect &area, bool dark)
{
    QColor best = dark ? QColor(Qt::black) : QColor(Qt::white);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (dark ? c.lightness() > best.lightness() : c.lightness() < best.lightness())
                best = c;
        }
    }
    return best;
}

void verifyPage(const KitPage &k, const AppThemeData &theme)
{
    const QImage image = rendered(k.page.get());
    for (const KitStyleSample &s : kitStyleSamples(k, theme)) {
        const QColor actual = image.pixelColor(s.at);
        QVERIFY2(kitStyleNear(actual, s.expected),
                 qPrintable(u"%1 at (%2, %3): %4, the theme's %5"_qs.arg(s.what).arg(s.at.x()).arg(s.at.y()).arg(
                     kitStyleDescribe(actual), kitStyleDescribe(s.expected))));
    }
    QCOMPARE(k.divider->height(), qRound(theme.dividerThickness));
    QCOMPARE(k.lineDivider->height(), qRound(theme.dividerThickness));
    const TextStyleSpec &small = theme.textStyle(TextStyle::bodySmall);
    QCOMPARE(k.small->font().pixelSize(), qRound(small.size));
    const QRect label(k.small->mapTo(k.page.get(), QPoint(0, 0)), k.small->size());
    const QColor ink = inkOf(image, label, theme.isDark());
    QVERIFY2(kitStyleNear(ink, small.colour),
             qPrintable(kitStyleDescribe(ink) + u", the theme's "_qs + kitStyleDescribe(small.colour)));
    // The buttons' labels in their looks' ink: white on the filled one, the look's colour on the outlined one.
    const auto inkInside = [&](QPushButton *button, bool lightest) {
        const QRect area(button->mapTo(k.page.get(), QPoint(0, 0)), button->size());
        return inkOf(image, area.adjusted(8, 8, -8, -8), lightest);
    };
    const QColor filledInk = inkInside(k.filled, true);
    QVERIFY2(kitStyleNear(filledInk, theme.filledButton.foreground), qPrintable(kitStyleDescribe(filledInk)));
    const QColor outlinedInk = inkInside(k.outlined, theme.isDark());
    QVERIFY2(kitStyleNear(outlinedInk, theme.outlinedButton.foreground), qPrintable(kitStyleDescribe(outlinedInk)));
}

// The kit's pieces that take the theme's colours when built: its three buttons with icons, an icon disc bound with
// followTheme, and the role shell, wide (the sidebar) or narrow (the bottom bar).
struct KitFollowers {
    std::unique_ptr<QWidget> window;
    QPushButton *filled = nullptr;
    QPushButton *outlined = nullptr;
    QPushButton *text = nullptr;
    IconDisc *disc = nullptr;
    BaseScaffold *scaffold = nullptr;
};

KitFollowers buildFollowers(bool wide)
{
    KitFollowers k;
    k.window = std::make_unique<QWidget>();
    k.window->setProperty("class", u"page"_qs);
    auto *column = new QVBoxLayout(k.window.get());
    column->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(12, 12, 12, 12);
    k.filled = makeFilledButton(u"Go"_qs, k.window.get(), u"check"_qs);
    k.outlined = makeOutlinedButton(u"Go"_qs, k.window.get(), u"check"_qs);
    k.text = makeTextButton(u"Go"_qs, k.window.get(), u"check"_qs);
    row->addWidget(k.filled);
    row->addWidget(k.outlined);
    row->addWidget(k.text);
    k.disc = new IconDisc(u"check"_qs, 32, 20, QColor(), QColor(), k.window.get());
    IconDisc *disc = k.disc;
    followTheme(disc, [disc] { disc->setColours(withOpacity(kitScheme(disc).primary, 0.1), kitScheme(disc).primary); });
    row->addWidget(k.disc);
    row->addStretch(1);
    column->addLayout(row);
    QList<QWidget *> pages;
    QList<NavigationDestination> destinations;
    for (int i = 0; i < 3; ++i) {
        pages.append(new QLabel(u"page %1"_qs.arg(i)));
        NavigationDestination destination;
        destination.key = u"kitFollowerTab_%1"_qs.arg(i);
        destination.icon = u"storefront_outlined"_qs;
        destination.label = u"Tab %1"_qs.arg(i);
        destinations.append(destination);
    }
    k.scaffold =
        new BaseScaffold(pages, destinations, 1, FrontstageRoleVisualStyle::localized(nullptr, FrontstageRole::buyer),
                         {}, k.window.get());
    column->addWidget(k.scaffold, 1);
    k.window->resize(wide ? 1000 : 500, 600);
    return k;
}

bool showFollowers(KitFollowers &k)
{
    k.window->show();
    if (!QTest::qWaitForWindowExposed(k.window.get()))
        return false;
    // No focus frame or caret in either picture.
    for (QWidget *w : k.window->findChildren<QWidget *>())
        w->setFocusPolicy(Qt::NoFocus);
    k.window->setFocus();
    QCoreApplication::processEvents();
    return true;
}

// Where two pictures differ, or an empty string.
QString kitStyleDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return u"sizes differ"_qs;
    int count = 0;
    QPoint first;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!kitStyleNear(a.pixelColor(x, y), b.pixelColor(x, y)) && count++ == 0)
                first = QPoint(x, y);
        }
    }
    if (count == 0)
        return QString();
    return u"%1 pixels differ, the first at (%2, %3): %4 instead of %5"_qs.arg(count).arg(first.x()).arg(first.y()).arg(
        kitStyleDescribe(a.pixelColor(first)), kitStyleDescribe(b.pixelColor(first)));
}

// The first column, from the left, where a pixel inside `area` is not `fill`: the text's first ink.
int firstInkColumn(const QImage &image, const QRect &area, const QColor &fill)
{
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (!kitStyleNear(image.pixelColor(x, y), fill))
                return x;
        }
    }
    return -1;
}

// A field at `field` (in the picture) shows the theme's field colour inside its border, and its text starts no
// nearer its left edge than the kit's padding and border.
void verifyTextField(const QImage &image, const QRect &field, const AppThemeData &theme)
{
    const int border = qCeil(theme.field.borderWidth);
    const int inset = theme.field.paddingHorizontal + border;
    const QPoint padding(field.left() + border + 2, field.center().y());
    QVERIFY2(kitStyleNear(image.pixelColor(padding), theme.field.fill),
             qPrintable(u"fill %1, the theme's %2"_qs.arg(kitStyleDescribe(image.pixelColor(padding)),
                                                          kitStyleDescribe(theme.field.fill))));
    // Inside the border and the rounded corners: only the fill and the text.
    const QRect inside =
        field.adjusted(border + 1, qCeil(theme.field.radius), -(border + 1), -qCeil(theme.field.radius));
    const int ink = firstInkColumn(image, inside, theme.field.fill);
    QVERIFY2(ink >= 0, "no text drawn");
    QVERIFY2(ink - field.left() >= inset,
             qPrintable(u"text from %1 px of the edge, the kit's padding %2"_qs.arg(ink - field.left()).arg(inset)));
}

// The sheet each page button carried before the style drew them, kept here as the look they must keep: kind 0
// filled, 1 outlined, 2 text; `tone` and `onTone` in place of the primary colours, `ink` for the label.
QString formerPageButtonSheet(int kind, const AppColorScheme &scheme, const QColor &tone, const QColor &onTone,
                              const QColor &ink)
{
    if (kind == 0) {
        const QColor fg = ink.isValid() ? ink : tone.isValid() ? onTone : scheme.onPrimary;
        return u"QPushButton { background: %1; color: %2; border: none; border-radius: 8px; padding: 10px 20px;"
               " font-weight: 600; } QPushButton:disabled { background: %3; color: %4; }"_qs.arg(
                   cssColor(tone.isValid() ? tone : scheme.primary), cssColor(fg),
                   cssColor(withOpacity(scheme.onSurface, 0.12)), cssColor(withOpacity(scheme.onSurface, 0.38)));
    }
    const QColor fg = ink.isValid() ? ink : tone.isValid() ? tone : scheme.primary;
    if (kind == 1) {
        return u"QPushButton { background: transparent; color: %1; border: 1px solid %2; border-radius: 8px;"
               " padding: 10px 20px; font-weight: 600; } QPushButton:disabled { color: %3; border-color: %4; }"_qs.arg(
                   cssColor(fg), cssColor(tone.isValid() ? tone : scheme.outline),
                   cssColor(withOpacity(scheme.onSurface, 0.38)), cssColor(withOpacity(scheme.onSurface, 0.12)));
    }
    return u"QPushButton { background: transparent; color: %1; border: none; border-radius: 8px;"
           " padding: 8px 12px; font-weight: 600; } QPushButton:disabled { color: %2; }"_qs.arg(
               cssColor(fg), cssColor(withOpacity(scheme.onSurface, 0.38)));
}

// Where two pictures of the same size differ outside their four corners (`corner` px square, where a rounded
// edge's smoothing may fall on other pixels), or an empty string.
QString differenceOutsideCorners(const QImage &a, const QImage &b, int corner)
{
    if (a.size() != b.size())
        return u"sizes differ"_qs;
    int count = 0;
    QPoint first;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const bool nearX = x < corner || x >= a.width() - corner;
            const bool nearY = y < corner || y >= a.height() - corner;
            if (nearX && nearY)
                continue;
            if (!kitStyleNear(a.pixelColor(x, y), b.pixelColor(x, y)) && count++ == 0)
                first = QPoint(x, y);
        }
    }
    if (count == 0)
        return QString();
    return u"%1 pixels differ, the first at (%2, %3): %4 instead of %5"_qs.arg(count).arg(first.x()).arg(first.y()).arg(
        kitStyleDescribe(a.pixelColor(first)), kitStyleDescribe(b.pixelColor(first)));
}

// Text painted by `paint` on one of the four painters a kept text is checked on: 0 plain, 1 at a device pixel ratio
// of 2, 2 shifted by a fraction of a pixel, 3 translucent and scaled.
QImage paintedText(QSize size, int painter, const QFont &font, const std::function<void(QPainter &)> &paint)
{
    QImage image(size * (painter == 1 ? 2 : 1), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(painter == 1 ? 2 : 1);
    image.fill(Qt::white);
    QPainter p(&image);
    if (painter == 2)
        p.translate(0.5, 0.25);
    if (painter == 3) {
        p.setOpacity(0.6);
        p.scale(1.25, 1.25);
    }
    p.setFont(font);
    paint(p);
    p.end();
    return image;
}

} // namespace

class TestKitStyleRender : public QObject
{
    Q_OBJECT

    // The pixel where the button with `icon` differs most from the same button without one: the icon's ink.
    static QColor iconInkOf(QPushButton &button, const QIcon &icon)
    {
        button.setIcon(QIcon());
        const QImage bare = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
        button.setIcon(icon);
        const QImage withIcon = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QColor ink;
        int most = -1;
        for (int y = 0; y < bare.height(); ++y) {
            for (int x = 0; x < bare.width(); ++x) {
                const QColor a = bare.pixelColor(x, y);
                const QColor b = withIcon.pixelColor(x, y);
                const int d = qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
                if (d > most) {
                    most = d;
                    ink = b;
                }
            }
        }
        return ink;
    }

private Q_SLOTS:
    void cleanup() { applyAppTheme(AppTheme::lightTheme()); }

    void widgetsShowTheirThemesColours_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void widgetsShowTheirThemesColours()
    {
        QFETCH(bool, dark);
        const AppThemeData theme = themeOf(dark);
        applyAppTheme(theme);
        KitPage k = buildPage();
        k.page->show();
        QVERIFY(QTest::qWaitForWindowExposed(k.page.get()));
        verifyPage(k, theme);
    }

    // Built and shown in one theme, switched to the other: the pixels are the new theme's, and no widget was
    // polished again for it.
    void aSwitchRepaintsInTheNewTheme_data() { widgetsShowTheirThemesColours_data(); }

    void aSwitchRepaintsInTheNewTheme()
    {
        QFETCH(bool, dark);
        applyAppTheme(themeOf(!dark));
        KitPage k = buildPage();
        k.page->show();
        QVERIFY(QTest::qWaitForWindowExposed(k.page.get()));
        StyleChangeCount restyles;
        const QList<QWidget *> all = k.page->findChildren<QWidget *>();
        for (QWidget *w : all)
            w->installEventFilter(&restyles);
        const QSize before = k.filled->size();
        const AppThemeData theme = themeOf(dark);
        applyAppTheme(theme);
        QCoreApplication::processEvents();
        verifyPage(k, theme);
        QCOMPARE(restyles.count, 0);
        QCOMPARE(k.filled->size(), before);
        QVERIFY(!qApp->styleSheet().contains(u"QPushButton"_qs));
    }

    // What is built right after a switch, before any event is handled, is built in the new theme: the program
    // builds the page in view again straight after it.
    void aPageBuiltRightAfterASwitchTakesTheNewTheme_data() { widgetsShowTheirThemesColours_data(); }

    void aPageBuiltRightAfterASwitchTakesTheNewTheme()
    {
        QFETCH(bool, dark);
        applyAppTheme(themeOf(!dark));
        QWidget window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const AppThemeData theme = themeOf(dark);
        applyAppTheme(theme);
        QCOMPARE(window.palette().color(QPalette::Window), theme.scaffoldBackground);
        auto *page = new QWidget(&window);
        QCOMPARE(page->palette().color(QPalette::Window), theme.scaffoldBackground);
        QCOMPARE(kitIsDark(page), dark);
    }

    // A widget with a style sheet of its own (the kit's tool buttons, most pages' parts) takes the new palette
    // too, and what it tints from its text colour reads on the new theme.
    void aWidgetWithItsOwnSheetTakesTheNewPalette_data() { widgetsShowTheirThemesColours_data(); }

    void aWidgetWithItsOwnSheetTakesTheNewPalette()
    {
        QFETCH(bool, dark);
        applyAppTheme(themeOf(!dark));
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *button = new QToolButton(&window);
        button->setStyleSheet(u"QToolButton { padding: 8px 12px; border: none; border-radius: 8px; }"_qs);
        layout->addWidget(button);
        auto *inner = new QLabel(u"x"_qs, button);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const AppThemeData theme = themeOf(dark);
        applyAppTheme(theme);
        const QColor ink = theme.palette().color(QPalette::ButtonText);
        QCOMPARE(button->palette().color(QPalette::ButtonText), ink);
        QCOMPARE(button->palette().color(QPalette::Window), theme.scaffoldBackground);
        QCOMPARE(inner->palette().color(QPalette::WindowText), theme.palette().color(QPalette::WindowText));
    }

    // A dialog shows the card colour behind its children, in either theme.
    void dialogsShowTheCardColour_data() { widgetsShowTheirThemesColours_data(); }

    void dialogsShowTheCardColour()
    {
        QFETCH(bool, dark);
        const AppThemeData theme = themeOf(dark);
        applyAppTheme(theme);
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        auto *inner = new QWidget(&dialog);
        inner->setAutoFillBackground(true);
        inner->setFixedSize(60, 40);
        layout->addWidget(inner);
        dialog.resize(200, 120);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QImage image = rendered(&dialog);
        QVERIFY2(kitStyleNear(image.pixelColor(3, 3), theme.cardColor),
                 qPrintable(kitStyleDescribe(image.pixelColor(3, 3))));
        const QPoint centre = inner->geometry().center();
        QVERIFY2(kitStyleNear(image.pixelColor(centre), theme.cardColor),
                 qPrintable(kitStyleDescribe(image.pixelColor(centre))));
        QCOMPARE(inner->palette().color(QPalette::Window), theme.cardColor);
        // Open across a switch, it takes the other theme's card.
        const AppThemeData other = themeOf(!dark);
        applyAppTheme(other);
        QCOMPARE(dialog.palette().color(QPalette::Window), other.cardColor);
        QCOMPARE(inner->palette().color(QPalette::Text), other.palette().color(QPalette::Text));
        QVERIFY(kitStyleNear(rendered(&dialog).pixelColor(centre), other.cardColor));
    }

    // A one-colour symbol set on a kit button takes the button's ink in either theme (a black symbol would vanish
    // on a dark page); a picture of several colours keeps them.
    void aButtonsSymbolTakesItsInk_data() { widgetsShowTheirThemesColours_data(); }

    void aButtonsSymbolTakesItsInk()
    {
        QFETCH(bool, dark);
        const AppThemeData theme = themeOf(dark);
        applyAppTheme(theme);
        QWidget page;
        page.setProperty("class", u"page"_qs);
        auto *row = new QHBoxLayout(&page);
        auto *button = new QPushButton(&page);
        button->setProperty("variant", u"outlined"_qs);
        button->setIconSize(QSize(24, 24));
        button->setFixedSize(96, 48);
        row->addWidget(button);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QColor ink = iconInkOf(*button, materialIcon(u"login"_qs));
        QVERIFY2(qAbs(ink.red() - theme.outlinedButton.foreground.red()) <= 8
                     && qAbs(ink.green() - theme.outlinedButton.foreground.green()) <= 8
                     && qAbs(ink.blue() - theme.outlinedButton.foreground.blue()) <= 8,
                 qPrintable(ink.name() + u" for "_qs + theme.outlinedButton.foreground.name()));
        QPixmap logo(24, 24);
        logo.fill(Qt::red);
        {
            QPainter painter(&logo);
            painter.fillRect(0, 12, 24, 12, QColor(Qt::blue));
        }
        const QColor kept = iconInkOf(*button, QIcon(logo));
        QVERIFY2(kept == QColor(Qt::red) || kept == QColor(Qt::blue), qPrintable(kept.name()));
    }

    // Built in one theme and kept across a switch, the kit's buttons, a bound icon disc and the role shell look
    // exactly as the same pieces built in the new theme, and show its colours.
    void keptPiecesShowTheNewThemeAsIfBuiltInIt_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("wide");
        QTest::newRow("to dark, wide") << true << true;
        QTest::newRow("to light, wide") << false << true;
        QTest::newRow("to dark, narrow") << true << false;
        QTest::newRow("to light, narrow") << false << false;
    }

    void keptPiecesShowTheNewThemeAsIfBuiltInIt()
    {
        QFETCH(bool, dark);
        QFETCH(bool, wide);
        applyAppTheme(themeOf(!dark));
        KitFollowers kept = buildFollowers(wide);
        QVERIFY(showFollowers(kept));
        const QPointer<BaseScaffold> scaffold = kept.scaffold;
        const AppThemeData theme = themeOf(dark);
        applyAppTheme(theme);
        QCoreApplication::processEvents();
        QVERIFY(scaffold);
        QCOMPARE(kept.scaffold->isWide(), wide);
        const QImage switched = rendered(kept.window.get());

        KitFollowers fresh = buildFollowers(wide);
        QVERIFY(showFollowers(fresh));
        const QImage built = rendered(fresh.window.get());
        const QString difference = kitStyleDifference(switched, built);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        // The new theme's roles: the filled button's fill and the disc in the primary colour, the outlined
        // button's border, the text button's label, the shell on the surface colour.
        const auto at = [&](QWidget *w, QPoint p) { return switched.pixelColor(w->mapTo(kept.window.get(), p)); };
        const AppColorScheme &scheme = theme.colorScheme;
        QVERIFY(kitStyleNear(at(kept.filled, QPoint(4, kept.filled->height() / 2)), scheme.primary));
        QVERIFY(kitStyleNear(at(kept.disc, QPoint(16, 2)),
                             blendOver(theme.scaffoldBackground, withOpacity(scheme.primary, 0.1))));
        QVERIFY(kitStyleNear(at(kept.outlined, QPoint(kept.outlined->width() / 2, 0)),
                             blendOver(theme.scaffoldBackground, scheme.outline)));
        const QRect textButton(kept.text->mapTo(kept.window.get(), QPoint(0, 0)), kept.text->size());
        QVERIFY(kitStyleNear(inkOf(switched, textButton.adjusted(4, 4, -4, -4), dark), scheme.primary));
        const QPoint shell = kept.scaffold->mapTo(kept.window.get(), QPoint(kept.scaffold->width() - 4, 4));
        QVERIFY2(kitStyleNear(switched.pixelColor(shell), scheme.surface),
                 qPrintable(kitStyleDescribe(switched.pixelColor(shell))));
    }

    // A label's colour of its own given through its palette looks as the one-colour sheet it replaced did, and a
    // switch repaints it without polishing it again. A kit button's ink keeps the kit's button (a sheet of the
    // caller's own gave it the plain style's look and size), its label in that colour through a switch.
    void anOwnColourLooksAsItsSheetDid_data() { widgetsShowTheirThemesColours_data(); }

    void anOwnColourLooksAsItsSheetDid()
    {
        QFETCH(bool, dark);
        applyAppTheme(themeOf(dark));
        const QColor own = themeOf(dark).colorScheme.error;
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *sheetLabel = new QLabel(u"Error text"_qs, &window);
        sheetLabel->setStyleSheet(u"color: %1;"_qs.arg(cssColor(own)));
        auto *paletteLabel = new QLabel(u"Error text"_qs, &window);
        setTextColour(paletteLabel, own);
        auto *plainButton = makeTextButton(u"Delete"_qs, &window);
        auto *inkButton = makeTextButton(u"Delete"_qs, &window);
        setButtonInk(inkButton, own);
        for (QWidget *w : {static_cast<QWidget *>(sheetLabel), static_cast<QWidget *>(paletteLabel),
                           static_cast<QWidget *>(plainButton), static_cast<QWidget *>(inkButton)})
            layout->addWidget(w, 0, Qt::AlignLeft);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(paletteLabel->sizeHint(), sheetLabel->sizeHint());
        QCOMPARE(paletteLabel->grab().toImage(), sheetLabel->grab().toImage());
        QCOMPARE(inkButton->sizeHint(), plainButton->sizeHint());
        const auto inked = [&](const QColor &colour) {
            const QImage image = inkButton->grab().toImage().convertToFormat(QImage::Format_RGB32);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (kitStyleNear(image.pixelColor(x, y), colour))
                        return true;
            return false;
        };
        QVERIFY(inked(own));
        QVERIFY(!inked(themeOf(dark).colorScheme.primary));

        StyleChangeCount restyles;
        paletteLabel->installEventFilter(&restyles);
        applyAppTheme(themeOf(!dark));
        QCoreApplication::processEvents();
        QCOMPARE(restyles.count, 0);
        QCOMPARE(paletteLabel->palette().color(QPalette::WindowText), own);
        QVERIFY(inked(own));
        QCOMPARE(inkButton->sizeHint(), plainButton->sizeHint());
    }

    // A user who moved the focus by keyboard sees its frame; once a dialog opened from the button closes, the
    // button has the focus again but shows no frame for it, until the keyboard moves the focus again.
    void aDialogsOpenerShowsNoFocusFrameOnceItCloses()
    {
        applyAppTheme(AppTheme::lightTheme());
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        auto *opener = new QToolButton(&window);
        auto *other = new QToolButton(&window);
        for (QToolButton *button : {opener, other}) {
            button->setText(u"Open"_qs);
            button->setFocusPolicy(Qt::StrongFocus);
            layout->addWidget(button);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.setAttribute(Qt::WA_KeyboardFocusChange);
        opener->setFocus(Qt::TabFocusReason);
        QVERIFY(opener->hasFocus());
        const QImage unfocused = other->grab().toImage();
        QVERIFY(opener->grab().toImage() != unfocused);

        QDialog dialog(&window);
        dialog.resize(120, 80);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.reject();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_VERIFY(opener->hasFocus());
        QCOMPARE(opener->grab().toImage(), unfocused);

        QTest::keyClick(&window, Qt::Key_Tab);
        QTRY_VERIFY(other->hasFocus());
        QVERIFY(other->grab().toImage() != unfocused);
    }

    // Every framed multi-line field is a kit field in either theme: the theme's field colour behind its text, its
    // text no nearer the left edge than the kit's padding, and after a switch the other theme's fill on the
    // same widget.
    void multiLineFieldsLookAsKitFields_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("kind");
        for (const bool dark : {false, true}) {
            for (const QString &kind : {u"plain"_qs, u"rich"_qs, u"editor"_qs})
                QTest::addRow("%s, %s", dark ? "dark" : "light", qPrintable(kind)) << dark << kind;
        }
    }

    void multiLineFieldsLookAsKitFields()
    {
        QFETCH(bool, dark);
        QFETCH(QString, kind);
        const AppThemeData theme = themeOf(dark);
        applyAppTheme(theme);
        QWidget page;
        page.setProperty("class", u"page"_qs);
        auto *layout = new QVBoxLayout(&page);
        layout->setContentsMargins(20, 20, 20, 20);
        QAbstractScrollArea *area = nullptr;
        if (kind == u"rich") {
            auto *rich = new QTextEdit(&page);
            rich->setPlainText(u"WWWW"_qs);
            area = rich;
        } else {
            auto *plain = kind == u"plain" ? new QPlainTextEdit(&page) : new PlainTextEditor(&page);
            plain->setPlainText(u"WWWW"_qs);
            area = plain;
        }
        area->setFocusPolicy(Qt::NoFocus);
        area->setFixedSize(240, 90);
        layout->addWidget(area);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        verifyTextField(rendered(&page), QRect(area->mapTo(&page, QPoint(0, 0)), area->size()), theme);
        if (QTest::currentTestFailed())
            return;

        const AppThemeData other = themeOf(!dark);
        applyAppTheme(other);
        QCoreApplication::processEvents();
        verifyTextField(rendered(&page), QRect(area->mapTo(&page, QPoint(0, 0)), area->size()), other);
    }

    // A frameless field in a box that draws the field (a search box, the kit's text field) shows the box behind
    // its text, in either theme and after a switch, instead of a block of the field colour; the editor an item
    // view opens over a cell keeps the field colour, which hides the cell's own text.
    void aFramelessFieldShowsItsBox_data() { widgetsShowTheirThemesColours_data(); }

    void aFramelessFieldShowsItsBox()
    {
        QFETCH(bool, dark);
        applyAppTheme(themeOf(dark));
        const QColor boxColour(0x28, 0x2a, 0x2f);
        QWidget page;
        page.setProperty("class", u"page"_qs);
        auto *layout = new QVBoxLayout(&page);
        auto *box = new QWidget(&page);
        box->setAutoFillBackground(true);
        QPalette boxPalette = box->palette();
        boxPalette.setColor(QPalette::Window, boxColour);
        box->setPalette(boxPalette);
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(12, 6, 12, 6);
        auto *bare = new QLineEdit(u"WWWW"_qs, box);
        bare->setFrame(false);
        bare->setFocusPolicy(Qt::NoFocus);
        row->addWidget(bare);
        layout->addWidget(box);
        auto *view = new QListView(&page);
        view->setFixedHeight(60);
        layout->addWidget(view);
        auto *cellEditor = new QLineEdit(view->viewport());
        cellEditor->setFrame(false);
        cellEditor->setGeometry(0, 0, 120, 24);
        page.resize(320, 140);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        for (const bool shown : {dark, !dark}) {
            const AppThemeData theme = themeOf(shown);
            applyAppTheme(theme);
            QCoreApplication::processEvents();
            const QImage image = rendered(&page);
            const QColor behind = image.pixelColor(bare->mapTo(&page, QPoint(bare->width() - 4, bare->height() / 2)));
            QVERIFY2(kitStyleNear(behind, boxColour),
                     qPrintable(kitStyleDescribe(behind) + u", the box's "_qs + kitStyleDescribe(boxColour)));
            const QColor cell = image.pixelColor(cellEditor->mapTo(&page, QPoint(cellEditor->width() - 4, 12)));
            QVERIFY2(kitStyleNear(cell, theme.field.fill),
                     qPrintable(kitStyleDescribe(cell) + u", the theme's "_qs + kitStyleDescribe(theme.field.fill)));
        }
    }

    // The looks keep the sizes the kit's padding gives them.
    void buttonsAndFieldsKeepTheirPadding()
    {
        applyAppTheme(AppTheme::lightTheme());
        QWidget page;
        auto *filled = new QPushButton(u"OK"_qs, &page);
        filled->setProperty("variant", u"filled"_qs);
        auto *text = new QPushButton(u"OK"_qs, &page);
        text->setProperty("variant", u"text"_qs);
        auto *field = new QLineEdit(&page);
        filled->ensurePolished();
        text->ensurePolished();
        field->ensurePolished();
        const QFontMetrics fm(filled->font());
        const QSize label = fm.size(Qt::TextShowMnemonic, u"OK"_qs);
        QCOMPARE(filled->sizeHint(), label + QSize(48, 20));
        QCOMPARE(text->sizeHint(), QFontMetrics(text->font()).size(Qt::TextShowMnemonic, u"OK"_qs) + QSize(24, 16));
        QCOMPARE(static_cast<int>(filled->font().weight()), AppTheme::lightTheme().filledButton.labelWeight);
        QVERIFY(field->sizeHint().height() >= QFontMetrics(field->font()).height() + 30);
    }
    // One control of each kind the program uses, in each theme, shown with the keyboard's focus on it: its ground,
    // its border and its focus mark are the theme's colours where the kit draws them, and the mark is gone
    // without the focus. The controls that chose no look of their own (a dialog's buttons) are the kit's too.
    void eachControlKindIsDrawnByTheKit_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("dark");
        const QStringList kinds = {u"filled button"_qs,
                                   u"outlined button"_qs,
                                   u"text button"_qs,
                                   u"toned button"_qs,
                                   u"plain button"_qs,
                                   u"default button"_qs,
                                   u"chip"_qs,
                                   u"checked chip"_qs,
                                   u"tool button"_qs,
                                   u"field"_qs,
                                   u"combo box"_qs,
                                   u"check box"_qs,
                                   u"tinted pill"_qs,
                                   u"solid pill"_qs,
                                   u"container pill"_qs,
                                   u"text area"_qs,
                                   u"outline rule"_qs,
                                   u"page filled button"_qs,
                                   u"page outlined button"_qs,
                                   u"page text button"_qs,
                                   u"disabled page filled button"_qs,
                                   u"disabled page outlined button"_qs,
                                   u"checked segment"_qs,
                                   u"hovered page text button"_qs};
        for (const QString &kind : kinds) {
            for (const bool dark : {false, true})
                QTest::addRow("%s, %s", qPrintable(kind), dark ? "dark" : "light") << kind << dark;
        }
    }

    void eachControlKindIsDrawnByTheKit()
    {
        QFETCH(QString, kind);
        QFETCH(bool, dark);
        const AppThemeData theme = themeOf(dark);
        const AppColorScheme &scheme = theme.colorScheme;
        applyAppTheme(theme);
        QWidget page;
        page.setProperty("class", u"page"_qs);
        auto *layout = new QVBoxLayout(&page);
        layout->setContentsMargins(24, 24, 24, 24);
        const QColor ground = theme.scaffoldBackground;
        const QColor tone = scheme.error;

        ControlSamples s;
        QWidget *control = nullptr;
        bool hovered = false;
        if (kind.contains(u"page "_qs) || kind == u"checked segment") {
            // The page buttons the kit's factories make: the scheme's colours, drawn by the style.
            QPushButton *button = kind.contains(u"filled"_qs) ? makeFilledButton(u"oo"_qs, &page, u"check"_qs)
                                  : kind.contains(u"text"_qs) ? makeTextButton(u"oo"_qs, &page, u"check"_qs)
                                                              : makeOutlinedButton(u"oo"_qs, &page, u"check"_qs);
            button->setParent(&page);
            const bool filled = kind.contains(u"filled"_qs);
            const bool outlined = kind.contains(u"outlined"_qs);
            if (kind == u"checked segment") {
                setButtonSegment(button);
                button->setChecked(true);
                s.fill = {QPoint(6, -1), scheme.primaryContainer};
                s.border = {QPoint(-1, 0), scheme.primary};
                s.focus = {QPoint(-1, 2), scheme.onPrimaryContainer};
            } else if (kind.startsWith(u"disabled"_qs)) {
                button->setEnabled(false);
                const QColor greyed = blendOver(ground, withOpacity(scheme.onSurface, 0.12));
                s.fill = {QPoint(6, -1), filled ? greyed : ground};
                s.border = {QPoint(-1, 0), greyed};
            } else if (kind.startsWith(u"hovered"_qs)) {
                hovered = true;
                s.fill = {QPoint(6, -1), blendOver(ground, withOpacity(scheme.primary, 0.08))};
                s.border = {QPoint(-1, 0), s.fill.expected};
            } else {
                const QColor fill = filled ? scheme.primary : ground;
                s.fill = {QPoint(6, -1), fill};
                s.border = {QPoint(-1, 0), outlined ? blendOver(ground, scheme.outline) : fill};
                s.focus = {QPoint(-1, 2), filled ? scheme.onPrimary : theme.field.focusedBorder};
            }
            control = button;
        } else if (kind.endsWith(u"button"_qs) && kind != u"tool button") {
            auto *button = new QPushButton(u"oo"_qs, &page);
            if (kind == u"filled button" || kind == u"toned button")
                button->setProperty("variant", u"filled"_qs);
            else if (kind == u"outlined button")
                button->setProperty("variant", u"outlined"_qs);
            else if (kind == u"text button")
                button->setProperty("variant", u"text"_qs);
            else if (kind == u"default button")
                button->setDefault(true);
            if (kind == u"toned button")
                setButtonTone(button, tone);
            const bool filled = kind == u"filled button" || kind == u"default button";
            const bool outlined = kind == u"outlined button" || kind == u"plain button";
            const QColor fill = kind == u"toned button" ? tone : filled ? *theme.filledButton.background : ground;
            s.fill = {QPoint(6, -1), fill};
            s.border = {QPoint(-1, 0), outlined ? blendOver(ground, *theme.outlinedButton.border) : fill};
            // On a filled button the mark is the label's ink, inside the edge.
            s.focus = {QPoint(-1, 2), filled                    ? theme.filledButton.foreground
                                      : kind == u"toned button" ? QColor(Qt::white)
                                                                : theme.field.focusedBorder};
            control = button;
        } else if (kind.endsWith(u"chip"_qs)) {
            auto *chip = new QPushButton(u"oo"_qs, &page);
            setChip(chip);
            const bool checked = kind == u"checked chip";
            chip->setCheckable(true);
            chip->setChecked(checked);
            s.fill = {QPoint(-1, 4), checked ? scheme.secondaryContainer : ground};
            s.border = {QPoint(-1, 0), checked ? scheme.secondaryContainer : blendOver(ground, scheme.outlineVariant)};
            s.focus = {QPoint(-1, 2), checked ? scheme.onSecondaryContainer : theme.field.focusedBorder};
            control = chip;
        } else if (kind == u"tool button") {
            auto *tool = new QToolButton(&page);
            tool->setText(u"oo"_qs);
            tool->setFixedSize(64, 36);
            s.fill = {QPoint(-1, 2), ground};
            s.border = {QPoint(-1, 0), ground};
            s.focus = {QPoint(-1, 4), theme.field.focusedBorder};
            control = tool;
        } else if (kind == u"field" || kind == u"combo box" || kind == u"text area") {
            if (kind == u"field") {
                control = new QLineEdit(u"oo"_qs, &page);
            } else if (kind == u"combo box") {
                auto *combo = new QComboBox(&page);
                combo->addItems({u"oo"_qs, u"ww"_qs});
                control = combo;
            } else {
                auto *area = new QPlainTextEdit(u"oo"_qs, &page);
                area->setFixedHeight(80);
                control = area;
            }
            s.fill = {QPoint(3, -1), theme.field.fill};
            s.border = {QPoint(-1, 0), theme.field.border};
            s.focus = {QPoint(-1, 1), theme.field.focusedBorder};
        } else if (kind == u"outline rule") {
            auto *rule = new QFrame(&page);
            rule->setFrameShape(QFrame::HLine);
            rule->setFixedSize(120, 2);
            setOutlineRule(rule);
            s.fill = {QPoint(3, 0), scheme.outlineVariant};
            s.border = {QPoint(-1, 1), scheme.outlineVariant};
            control = rule;
        } else if (kind == u"check box") {
            auto *box = new QCheckBox(u"oo"_qs, &page);
            box->setChecked(true);
            control = box;
        } else {
            auto *pill = new QLabel(u"oo"_qs, &page);
            const PillLook look = kind == u"solid pill"       ? PillLook::solid
                                  : kind == u"container pill" ? PillLook::container
                                                              : PillLook::tinted;
            setPill(pill, look, PillSize::small, look == PillLook::container ? QColor() : tone);
            const QColor fill = look == PillLook::solid       ? tone
                                : look == PillLook::container ? scheme.secondaryContainer
                                                              : blendOver(ground, withOpacity(tone, 0.1));
            s.fill = {QPoint(3, -1), fill};
            // No border: the top edge's middle is the ground of the pill.
            s.border = {QPoint(-1, 0), fill};
            control = pill;
        }
        layout->addWidget(control, 0, Qt::AlignLeft);
        layout->addStretch(1);
        // The focus starts elsewhere, so the first picture shows the control without it.
        QLineEdit *before = nullptr;
        if (control->focusPolicy() != Qt::NoFocus) {
            before = new QLineEdit(&page);
            layout->insertWidget(0, before);
        }
        page.resize(320, 240);
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        if (before) {
            before->setFocus(Qt::OtherFocusReason);
            QTRY_VERIFY(before->hasFocus());
        }
        QVERIFY2(porlu::test::drawnByKitStyle(control), control->style()->metaObject()->className());
        // The pointer on the control only where the row asks for it, off it elsewhere; moved off it before the
        // page closes, or the next window shown in its place starts under it.
        const auto pointerOff =
            qScopeGuard([&page] { QTest::mouseMove(&page, QPoint(page.width() - 2, page.height() - 2)); });
        if (hovered) {
            QTest::mouseMove(control, QPoint(control->width() / 2, control->height() / 2));
            QTRY_VERIFY(control->underMouse());
        } else {
            QTest::mouseMove(&page, QPoint(page.width() - 2, page.height() - 2));
            QTRY_VERIFY(!control->underMouse());
        }

        if (kind == u"check box") {
            // The box's place, as the style lays it out.
            QStyleOptionButton option;
            option.initFrom(control);
            option.text = static_cast<QCheckBox *>(control)->text();
            const QRect indicator = control->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, control);
            const int side = qMin(indicator.width(), indicator.height()) - 2;
            const QPoint corner(indicator.x() + (indicator.width() - side) / 2,
                                indicator.y() + (indicator.height() - side) / 2);
            s.fill = {corner + QPoint(side / 6 + 1, side - side / 6 - 1), scheme.primary};
            s.border = {corner + QPoint(side / 6 + 1, side / 6 + 1), scheme.primary};
            const QRect label = control->style()->subElementRect(QStyle::SE_CheckBoxFocusRect, &option, control);
            s.focus = {QPoint(label.center().x(), label.top() + 2), theme.field.focusedBorder};
        }

        const auto at = [&](const ControlSample &sample) {
            const int x = sample.at.x() < 0 ? control->width() / 2 : sample.at.x();
            const int y = sample.at.y() < 0 ? control->height() / 2 : sample.at.y();
            return control->mapTo(&page, QPoint(x, y));
        };
        const auto verifySample = [&](const QImage &image, const char *what, const ControlSample &sample) {
            const QColor actual = image.pixelColor(at(sample));
            QVERIFY2(kitStyleNear(actual, sample.expected),
                     qPrintable(u"%1 %2: %3, the theme's %4"_qs.arg(kind, QString::fromLatin1(what),
                                                                    kitStyleDescribe(actual),
                                                                    kitStyleDescribe(sample.expected))));
        };
        const QImage unfocused = rendered(&page);
        verifySample(unfocused, "fill", s.fill);
        verifySample(unfocused, "border", s.border);
        if (QTest::currentTestFailed() || !s.focus.expected.isValid())
            return;
        QVERIFY2(!kitStyleNear(unfocused.pixelColor(at(s.focus)), s.focus.expected), "a focus mark without focus");
        page.setAttribute(Qt::WA_KeyboardFocusChange);
        control->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(control->hasFocus());
        const QImage focused = rendered(&page);
        verifySample(focused, "focus", s.focus);
        QVERIFY(porlu::test::fallbackControls(&page, dark).isEmpty());
    }

    // The program's file picker is Qt's own, drawn by the kit in either theme, sized to the window it opens over,
    // its names in full: no control falls back to Fusion's look, and the name column is as wide as its longest name.
    void theFilePickerIsDrawnByTheKitWithNamesInFull_data() { widgetsShowTheirThemesColours_data(); }

    void theFilePickerIsDrawnByTheKitWithNamesInFull()
    {
        QFETCH(bool, dark);
        applyAppTheme(themeOf(dark));
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString longName = u"product-photo-front-side-2026-12.png"_qs;
        QFile file(QDir(folder.path()).filePath(longName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        QWidget window;
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *dialog = new QFileDialog(&window, QString(), folder.path());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        fitFileDialog(dialog);
        dialog->setViewMode(QFileDialog::Detail);
        dialog->open();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QVERIFY(dialog->width() <= window.width() && dialog->height() <= window.height());
        QTreeView *view = nullptr;
        for (QTreeView *candidate : dialog->findChildren<QTreeView *>()) {
            if (candidate->isVisible())
                view = candidate;
        }
        QVERIFY(view);
        QTRY_VERIFY(view->model() && view->model()->rowCount(view->rootIndex()) == 1);
        const int needed = view->fontMetrics().horizontalAdvance(longName);
        QVERIFY2(view->columnWidth(0) > needed,
                 qPrintable(u"%1 px for a name of %2"_qs.arg(view->columnWidth(0)).arg(needed)));
        const QStringList fallen = porlu::test::fallbackControls(dialog, dark);
        QVERIFY2(fallen.isEmpty(), qPrintable(fallen.join(u'\n')));
        dialog->close();
    }

    // The tour's check finds what it is for: a control whose style is Fusion, and in the dark theme a control on
    // Fusion's light ground; a page of kit controls passes.
    void theFallbackCheckFindsWhatTheKitDidNotDraw()
    {
        applyAppTheme(AppTheme::darkTheme());
        QWidget page;
        page.setProperty("class", u"page"_qs);
        auto *layout = new QVBoxLayout(&page);
        auto *kit = new QPushButton(u"Kit"_qs, &page);
        layout->addWidget(kit);
        auto *combo = new QComboBox(&page);
        combo->addItem(u"Kit"_qs);
        layout->addWidget(combo);
        page.resize(300, 200);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY2(porlu::test::fallbackControls(&page, true).isEmpty(),
                 qPrintable(porlu::test::fallbackControls(&page, true).join(u'\n')));

        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(u"Fusion"_qs));
        auto *foreign = new QPushButton(u"Fusion"_qs, &page);
        foreign->setObjectName(u"foreignButton"_qs);
        foreign->setStyle(fusion.get());
        layout->addWidget(foreign);
        auto *light = new QLineEdit(&page);
        light->setObjectName(u"lightField"_qs);
        light->setStyleSheet(
            u"QLineEdit { background: %1; }"_qs.arg(fusion->standardPalette().color(QPalette::Base).name()));
        layout->addWidget(light);
        foreign->show();
        light->show();
        QCoreApplication::processEvents();
        const QStringList fallen = porlu::test::fallbackControls(&page, true);
        QCOMPARE(fallen.size(), 2);
        QVERIFY2(fallen[0].contains(u"foreignButton"_qs) && fallen[0].contains(u"QFusionStyle"_qs),
                 qPrintable(fallen[0]));
        QVERIFY2(fallen[1].contains(u"lightField"_qs), qPrintable(fallen[1]));
        delete foreign;
    }

    // A pill looks as the sheet it replaced did: its size, its ground and its ink.
    void aPillLooksAsItsSheetDid_data() { widgetsShowTheirThemesColours_data(); }

    void aPillLooksAsItsSheetDid()
    {
        QFETCH(bool, dark);
        applyAppTheme(themeOf(dark));
        const QColor tone = themeOf(dark).colorScheme.error;
        QWidget window;
        window.setProperty("class", u"page"_qs);
        auto *layout = new QVBoxLayout(&window);
        auto *sheet = new QLabel(u"Pending"_qs, &window);
        sheet->setStyleSheet(
            u"QLabel { background: %1; color: white; border-radius: 10px; padding: 2px 8px; }"_qs.arg(tone.name()));
        auto *pill = new QLabel(u"Pending"_qs, &window);
        setPill(pill, PillLook::solid, PillSize::small, tone);
        layout->addWidget(sheet, 0, Qt::AlignLeft);
        layout->addWidget(pill, 0, Qt::AlignLeft);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(pill->sizeHint(), sheet->sizeHint());
        QCOMPARE(pill->size(), sheet->size());
        const QImage a = pill->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage b = sheet->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The same ground and the same text in the same place; the rounded corners' smoothing may differ.
        const QRect inside = QRect(QPoint(0, 0), a.size()).adjusted(10, 2, -10, -2);
        int differing = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                differing += kitStyleNear(a.pixelColor(x, y), b.pixelColor(x, y)) ? 0 : 1;
        QCOMPARE(differing, 0);
    }
    // The page buttons the style draws keep the size and the look of the sheets they carried: the same size hint
    // and the same pixels on the page (but for the smoothing of the corners), bare or with a symbol, in a tone,
    // in a colour of their own, disabled and with a padding of the page's own, in either theme.
    void aPageButtonLooksAsItsSheetDid_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("variation");
        QTest::addColumn<bool>("dark");
        const char *kinds[] = {"filled", "outlined", "text"};
        for (int kind = 0; kind < 3; ++kind) {
            for (const char *variation :
                 {"label", "symbol", "error tone", "tonal", "own ink", "disabled", "own padding", "in a dialog"}) {
                // The tonal look is a filled button's.
                if (kind != 0 && QByteArrayView(variation) == "tonal")
                    continue;
                for (const bool dark : {false, true})
                    QTest::addRow("%s, %s, %s", kinds[kind], variation, dark ? "dark" : "light")
                        << kind << QString::fromLatin1(variation) << dark;
            }
        }
    }

    void aPageButtonLooksAsItsSheetDid()
    {
        QFETCH(int, kind);
        QFETCH(QString, variation);
        QFETCH(bool, dark);
        const AppThemeData theme = themeOf(dark);
        const AppColorScheme &scheme = theme.colorScheme;
        applyAppTheme(theme);
        // A dialog's push buttons are its default buttons' candidates, which a style may size apart.
        std::unique_ptr<QWidget> holder =
            variation == u"in a dialog" ? std::make_unique<QDialog>() : std::make_unique<QWidget>();
        QWidget &window = *holder;
        window.setProperty("class", u"page"_qs);
        auto *layout = new QVBoxLayout(&window);
        const QString icon = variation == u"symbol" ? u"check"_qs : QString();
        const QString label = u"Confirm order"_qs;
        QPushButton *kit = kind == 0   ? makeFilledButton(label, &window, icon)
                           : kind == 1 ? makeOutlinedButton(label, &window, icon)
                                       : makeTextButton(label, &window, icon);
        QColor tone;
        QColor onTone;
        QColor ink;
        if (variation == u"error tone") {
            setButtonTone(kit, ButtonTone::error);
            tone = scheme.error;
            onTone = scheme.onError;
        } else if (variation == u"tonal") {
            setButtonTone(kit, ButtonTone::tonal);
            tone = scheme.secondaryContainer;
            onTone = scheme.onSecondaryContainer;
        } else if (variation == u"own ink") {
            ink = QColor(0xFF, 0x57, 0x22);
            setButtonInk(kit, ink);
        }
        auto *sheet = new QPushButton(label, &window);
        QString css = formerPageButtonSheet(kind, scheme, tone, onTone, ink);
        if (variation == u"own padding") {
            css += u" QPushButton { padding: 9px 14px; }"_qs;
            setButtonPadding(kit, QMargins(14, 9, 14, 9));
        }
        sheet->setStyleSheet(css);
        if (!icon.isEmpty()) {
            sheet->setIcon(kitIcon(icon, kind == 0 ? scheme.onPrimary : scheme.primary, 18));
            sheet->setIconSize(QSize(18, 18));
        }
        if (variation == u"disabled") {
            kit->setEnabled(false);
            sheet->setEnabled(false);
        }
        for (QWidget *w : {static_cast<QWidget *>(sheet), static_cast<QWidget *>(kit)}) {
            w->setFocusPolicy(Qt::NoFocus);
            layout->addWidget(w, 0, Qt::AlignLeft);
        }
        window.resize(400, 160);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseMove(&window, QPoint(window.width() - 2, window.height() - 2));
        QTRY_VERIFY(!kit->underMouse() && !sheet->underMouse());
        QVERIFY(kit->styleSheet().isEmpty());
        QCOMPARE(kit->sizeHint(), sheet->sizeHint());
        QCOMPARE(kit->minimumSizeHint(), sheet->minimumSizeHint());
        QCOMPARE(kit->size(), sheet->size());
        // A padding given once the button is shown is the one it measures by.
        if (variation == u"own padding") {
            const QSize before = kit->sizeHint();
            setButtonPadding(kit, QMargins(20, 12, 20, 12));
            QCOMPARE(kit->sizeHint(), before + QSize(12, 6));
            setButtonPadding(kit, QMargins(14, 9, 14, 9));
            QTRY_COMPARE(kit->size(), sheet->size());
        }
        // A disabled symbol is greyed by each in its own way: only its ground and label are compared then.
        if (variation == u"disabled" && !icon.isEmpty())
            return;
        const QImage page = rendered(&window);
        const QImage a = page.copy(QRect(kit->mapTo(&window, QPoint(0, 0)), kit->size()));
        const QImage b = page.copy(QRect(sheet->mapTo(&window, QPoint(0, 0)), sheet->size()));
        const QString difference = differenceOutsideCorners(a, b, 9);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // A kit button given a tone, and a label given its font and colour, look as the sheets they replaced on the
    // pages did: the same size and the same pixels on the page, in either theme.
    void aToneOrFontLooksAsTheSheetItReplaced_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("dark");
        for (const QString &kind :
             {u"filled in the error tone"_qs, u"text in the error tone"_qs, u"outlined in the error tone"_qs,
              u"filled in a colour of its own"_qs, u"label font and colour"_qs, u"outline rule"_qs}) {
            for (const bool dark : {false, true})
                QTest::addRow("%s, %s", qPrintable(kind), dark ? "dark" : "light") << kind << dark;
        }
    }

    void aToneOrFontLooksAsTheSheetItReplaced()
    {
        QFETCH(QString, kind);
        QFETCH(bool, dark);
        const AppThemeData theme = themeOf(dark);
        const AppColorScheme &scheme = theme.colorScheme;
        applyAppTheme(theme);
        QWidget window;
        window.setProperty("class", u"page"_qs);
        auto *layout = new QVBoxLayout(&window);
        QWidget *sheet = nullptr;
        QWidget *kit = nullptr;
        const QColor own(0xFF, 0x57, 0x22);
        if (kind == u"filled in the error tone") {
            auto *before = makeFilledButton(u"Confirm"_qs, &window);
            before->setStyleSheet(u"QPushButton { background: %1; color: %2; border: none; border-radius: 8px;"
                                  " padding: 10px 20px; font-weight: 600; } QPushButton:disabled { background: %3;"
                                  " color: %4; }"_qs.arg(cssColor(scheme.error), cssColor(scheme.onError),
                                                         cssColor(withOpacity(scheme.onSurface, 0.12)),
                                                         cssColor(withOpacity(scheme.onSurface, 0.38))));
            auto *after = makeFilledButton(u"Confirm"_qs, &window);
            setButtonTone(after, ButtonTone::error);
            sheet = before;
            kit = after;
        } else if (kind == u"text in the error tone") {
            auto *before = new QPushButton(u"Delete"_qs, &window);
            before->setStyleSheet(formerPageButtonSheet(2, scheme, {}, {}, {})
                                  + u" QPushButton { color: %1; }"_qs.arg(cssColor(scheme.error)));
            auto *after = makeTextButton(u"Delete"_qs, &window);
            setButtonTone(after, ButtonTone::error);
            sheet = before;
            kit = after;
        } else if (kind == u"outlined in the error tone") {
            auto *before = new QPushButton(u"Delete"_qs, &window);
            before->setStyleSheet(formerPageButtonSheet(1, scheme, {}, {}, {})
                                  + u"QPushButton { color: %1; border-color: %1; }"_qs.arg(cssColor(scheme.error)));
            auto *after = makeOutlinedButton(u"Delete"_qs, &window);
            setButtonTone(after, ButtonTone::error);
            sheet = before;
            kit = after;
        } else if (kind == u"filled in a colour of its own") {
            // The pages' sheet replaced the kit's and left a tight box of the colour: the tone keeps the kit's
            // button, as the pages meant it.
            auto *before = new QPushButton(u"Upload"_qs, &window);
            before->setStyleSheet(formerPageButtonSheet(0, scheme, {}, {}, {})
                                  + u" QPushButton { background: %1; color: white; }"_qs.arg(cssColor(own)));
            auto *after = makeFilledButton(u"Upload"_qs, &window);
            setButtonTone(after, own);
            sheet = before;
            kit = after;
        } else if (kind == u"outline rule") {
            auto *before = new QFrame(&window);
            before->setFrameShape(QFrame::HLine);
            before->setFixedSize(120, 1);
            before->setStyleSheet(u"background: %1; border: none;"_qs.arg(cssColor(scheme.outlineVariant)));
            auto *after = new QFrame(&window);
            after->setFrameShape(QFrame::HLine);
            after->setFixedSize(120, 1);
            setOutlineRule(after);
            sheet = before;
            kit = after;
        } else {
            auto *before = new QLabel(u"Incoming call"_qs, &window);
            before->setStyleSheet(u"color: #212121; font-size: 18px; font-weight: bold; background: transparent;"_qs);
            auto *after = new QLabel(u"Incoming call"_qs, &window);
            setFontLook(after, 18, 700);
            setTextColour(after, QColor(0xFF212121));
            sheet = before;
            kit = after;
        }
        for (QWidget *w : {sheet, kit}) {
            w->setFocusPolicy(Qt::NoFocus);
            layout->addWidget(w, 0, Qt::AlignLeft);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(kit->sizeHint(), sheet->sizeHint());
        QCOMPARE(kit->size(), sheet->size());
        // As they show on the page, over its ground.
        const QImage page = rendered(&window);
        const QImage a = page.copy(QRect(kit->mapTo(&window, QPoint(0, 0)), kit->size()));
        const QImage b = page.copy(QRect(sheet->mapTo(&window, QPoint(0, 0)), sheet->size()));
        // The style and a sheet smooth a rounded corner's arc onto other pixels.
        const QString difference = differenceOutsideCorners(a, b, 9);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // The list a combo box opens is the kit's in either theme: its entries on the field's ground, the one under the
    // pointer on a tint of the primary colour, not on Fusion's solid bar in the window colour.
    void aComboBoxListIsTheKits_data() { widgetsShowTheirThemesColours_data(); }
    void aComboBoxListIsTheKits()
    {
        QFETCH(bool, dark);
        const AppThemeData theme = themeOf(dark);
        applyAppTheme(theme);
        QWidget page;
        page.setProperty("class", u"page"_qs);
        auto *layout = new QVBoxLayout(&page);
        auto *combo = new QComboBox(&page);
        combo->addItems({u"oo"_qs, u"ww"_qs, u"mm"_qs});
        layout->addWidget(combo);
        page.resize(320, 200);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        combo->showPopup();
        QAbstractItemView *view = combo->view();
        QWidget *popup = view->window();
        QVERIFY(popup != &page);
        QTRY_VERIFY(popup->isVisible());
        view->setCurrentIndex(combo->model()->index(1, 0));
        const QImage shot = rendered(popup);
        const auto besideText = [&](int row) {
            // Right of the entry's text, inside the list as it shows.
            const QRect item = view->visualRect(combo->model()->index(row, 0));
            const int x = std::min(item.right(), view->viewport()->width() - 1) - 8;
            return view->viewport()->mapTo(popup, QPoint(x, item.center().y()));
        };
        const QColor ground = shot.pixelColor(besideText(0));
        const QColor chosen = shot.pixelColor(besideText(1));
        const QColor tint = blendOver(theme.field.fill, withOpacity(theme.colorScheme.primary, 0.12));
        QVERIFY2(kitStyleNear(ground, theme.field.fill),
                 qPrintable(kitStyleDescribe(ground) + u", the field's "_qs + kitStyleDescribe(theme.field.fill)));
        QVERIFY2(kitStyleNear(chosen, tint),
                 qPrintable(kitStyleDescribe(chosen) + u", the tint "_qs + kitStyleDescribe(tint)));
        combo->hidePopup();
    }
    // The kit draws an item text from a layout it keeps: the same pixels as the base style's own drawing, for
    // every alignment, wrapped or not, in Latin, Han and Thai text, on a scaled, shifted or translucent painter,
    // enabled or not, and again from the kept layout in a rectangle that shows fewer lines. Texts it leaves to the
    // base style (a tab, an ampersand, justified) are drawn as the base style draws them too.
    void itemTextsLookAsTheBaseStyleDrawsThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("kept");
        const QString latin = u"Welcome back to the marketplace, where you can buy and sell  "_qs;
        const QString han =
            u"\u767b\u5f55\u540e\u5373\u53ef\u8d2d\u4e70\u548c\u51fa\u552e\u5546\u54c1\uff0c\u6b22\u8fce\u56de\u6765"_qs;
        const QString thai =
            u"\u0e22\u0e34\u0e19\u0e14\u0e35\u0e15\u0e49\u0e2d\u0e19\u0e23\u0e31\u0e1a \u0e01\u0e25\u0e31\u0e1a\u0e2a\u0e39\u0e48\u0e15\u0e25\u0e32\u0e14"_qs;
        const QList<QPair<const char *, int>> aligns{{"left", int(Qt::AlignLeft | Qt::AlignVCenter)},
                                                     {"centre", int(Qt::AlignCenter)},
                                                     {"right top", int(Qt::AlignRight | Qt::AlignTop)},
                                                     {"bottom", int(Qt::AlignLeft | Qt::AlignBottom)}};
        for (const auto &[name, align] : aligns) {
            const int label = align | Qt::AlignAbsolute | Qt::TextForceLeftToRight | Qt::TextExpandTabs;
            QTest::addRow("%s word", name) << u"Sign in"_qs << QSize(120, 31) << label << true;
            QTest::addRow("%s clipped", name) << latin << QSize(90, 11) << label << true;
            QTest::addRow("%s wrapped", name) << latin << QSize(170, 90) << (label | Qt::TextWordWrap) << true;
            QTest::addRow("%s wrapped, fewer lines", name)
                << latin << QSize(170, 35) << (label | Qt::TextWordWrap) << true;
            QTest::addRow("%s han", name) << han << QSize(110, 80) << (label | Qt::TextWordWrap) << true;
            QTest::addRow("%s thai", name) << thai << QSize(90, 75) << (label | Qt::TextWordWrap) << true;
            QTest::addRow("%s two lines", name) << u"First line\nsecond"_qs << QSize(140, 50) << align << true;
            QTest::addRow("%s one line", name)
                << u"First line\nsecond"_qs << QSize(140, 50) << (align | Qt::TextSingleLine) << true;
        }
        QTest::newRow("tab") << u"Name\tvalue"_qs << QSize(160, 30) << int(Qt::AlignLeft | Qt::TextExpandTabs) << false;
        QTest::newRow("mnemonic") << u"&Save && close"_qs << QSize(160, 30)
                                  << int(Qt::AlignCenter | Qt::TextShowMnemonic) << false;
        QTest::newRow("justified") << latin << QSize(170, 90) << int(Qt::AlignJustify | Qt::TextWordWrap) << false;
    }

    void itemTextsLookAsTheBaseStyleDrawsThem()
    {
        QFETCH(QString, text);
        QFETCH(QSize, box);
        QFETCH(int, flags);
        QFETCH(bool, kept);
        applyAppTheme(AppTheme::lightTheme());
        QStyle *kit = QApplication::style();
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(u"Fusion"_qs));
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 130, 90));
        const auto drawn = [&](const QStyle &style, int painter, bool enabled, const QFont &font, int height) {
            return paintedText(box + QSize(20, 20), painter, font, [&](QPainter &p) {
                QPalette pal = palette;
                pal.setCurrentColorGroup(enabled ? QPalette::Active : QPalette::Disabled);
                style.drawItemText(&p, QRect(QPoint(10, 10), QSize(box.width(), height)), flags, pal, enabled, text,
                                   QPalette::WindowText);
            });
        };
        for (const int pixels : {11, 13, 16}) {
            for (const bool bold : {false, true}) {
                QFont font = QApplication::font();
                font.setPixelSize(pixels);
                font.setBold(bold);
                dropKeptTexts();
                for (int painter = 0; painter < 4; ++painter) {
                    const bool enabled = painter != 2;
                    // Twice in the full box (laid out, then from the kept layout), then in one line's height.
                    for (const int height : {box.height(), box.height(), pixels + 4}) {
                        const QImage ours = drawn(*kit, painter, enabled, font, height);
                        const QImage base = drawn(*fusion, painter, enabled, font, height);
                        QVERIFY2(ours == base, qPrintable(u"%1 px%2, painter %3, %4 high"_qs.arg(pixels)
                                                              .arg(bold ? u" bold"_qs : QString())
                                                              .arg(painter)
                                                              .arg(height)));
                    }
                }
                // One layout drew the text on every painter and at every height.
                QCOMPARE(keptTextLayouts(), kept ? 1 : 0);
            }
        }
    }

    // A line drawn at a baseline from a kept layout has the pixels of QPainter::drawText at that point, on every
    // painter; a text with a line break or a tab is left to Qt.
    void linesLookAsQtDrawsThemAtABaseline_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPointF>("baseline");
        QTest::addColumn<bool>("kept");
        QTest::newRow("latin") << u"Reflective dog leash 1.5m"_qs << QPointF(0, 14) << true;
        QTest::newRow("elided") << u"Adjustable dumbbells 10kg\u2026"_qs << QPointF(3, 15) << true;
        QTest::newRow("trailing space") << u"Sold 96 "_qs << QPointF(0.5, 13.25) << true;
        QTest::newRow("han") << u"\u6dfa\u7119\u8863\u7d22\u6bd4\u4e9e\u5496\u5561\u8c46 \u534a\u78c5"_qs
                             << QPointF(2, 16) << true;
        QTest::newRow("thai") << u"\u0e2a\u0e32\u0e22\u0e08\u0e39\u0e07\u0e2a\u0e38\u0e19\u0e31\u0e02"_qs
                              << QPointF(1, 18) << true;
        QTest::newRow("line break") << u"two\nlines"_qs << QPointF(0, 14) << false;
        QTest::newRow("tab") << u"a\tb"_qs << QPointF(0, 14) << false;
    }

    void linesLookAsQtDrawsThemAtABaseline()
    {
        QFETCH(QString, text);
        QFETCH(QPointF, baseline);
        QFETCH(bool, kept);
        const auto drawn = [&](bool ours, int painter, const QFont &font) {
            return paintedText(QSize(260, 40), painter, font, [&](QPainter &p) {
                p.setPen(QColor(40, 60, 200));
                if (!ours || !drawKeptLine(p, baseline, text))
                    p.drawText(baseline, text);
            });
        };
        for (const int pixels : {11, 13, 16}) {
            for (const bool bold : {false, true}) {
                QFont font = QApplication::font();
                font.setPixelSize(pixels);
                font.setBold(bold);
                dropKeptTexts();
                for (int painter = 0; painter < 4; ++painter) {
                    for (int twice = 0; twice < 2; ++twice) {
                        QVERIFY2(drawn(true, painter, font) == drawn(false, painter, font),
                                 qPrintable(u"%1 px%2, painter %3"_qs.arg(pixels)
                                                .arg(bold ? u" bold"_qs : QString())
                                                .arg(painter)));
                    }
                }
                QCOMPARE(keptTextLayouts(), kept ? 1 : 0);
            }
        }
    }
};

QTEST_MAIN(TestKitStyleRender)
#include "tst_kit_style_render.moc"
