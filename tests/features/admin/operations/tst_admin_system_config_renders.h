#pragma once

// The renders the scheduler, maintenance and settings form tests share: each page light and dark, wide and
// narrow, into PNG files under renders/.

#include "admin_test_support.h"

#include <QTest>

namespace porlu::test {

// The rows of a render test: light and dark, at 1280 and at the narrow width.
inline void addSystemRenderRows(int narrowWidth)
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("width");
    for (const bool dark : {false, true}) {
        for (const int width : {1280, narrowWidth}) {
            const QByteArray row = QByteArray(dark ? "dark " : "light ") + (width == 1280 ? "wide" : "narrow");
            QTest::newRow(row.constData()) << dark << width;
        }
    }
}

// Renders the widget as "<prefix>_<light|dark>_<width>.png" in the row's theme, then goes back to light.
inline bool renderSystemPage(QWidget *widget, const QString &prefix, bool dark, int width)
{
    const bool rendered =
        AdminHarness::render(widget, u"%1_%2_%3"_qs.arg(prefix, dark ? u"dark"_qs : u"light"_qs).arg(width));
    AdminHarness::useTheme(false);
    return rendered;
}

} // namespace porlu::test
