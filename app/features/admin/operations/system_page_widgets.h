#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace porlu::core {
class RoundedPanel;
struct TextStyleSpec;
} // namespace porlu::core

namespace porlu::features::admin {

// The texts, cards and scrolling column the scheduler, maintenance and settings pages are built from.

QLabel *systemText(const QString &text, const core::TextStyleSpec &style, QWidget *parent, QColor colour = QColor());
QLabel *systemBoldText(const QString &text, int pixelSize, QWidget *parent);
// A card of the operations pages: the theme's card colour, a thin border, rounded corners.
core::RoundedPanel *systemCard(const QString &name, QWidget *parent, QVBoxLayout **column, int margin = 16);
// The scrolling column of the maintenance page and the settings form: 24 around from 1200 wide, else 16.
QScrollArea *systemScroller(QWidget *content, QWidget *parent);
void systemFollowWidth(QWidget *content, int width);

} // namespace porlu::features::admin
