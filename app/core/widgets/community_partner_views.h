#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QLabel;
class QScrollArea;
class QToolButton;
class QWidget;

namespace porlu::core {

// What the console's partner page and the group owners' partner centre are both drawn with.

// A word-wrapped plain label, its font scaled and bold as asked, in the colour when one is given.
QLabel *makePartnerText(const QString &text, qreal scale, bool bold, QColor colour = QColor());

// A row of checkable status chips, each named <prefix><status> ("ALL" for none), the selected one checked; a
// click asks choose and leaves the check to the page's next drawing. The row scrolls sideways when too wide.
QWidget *makePartnerStatusFilter(const QString &prefix, const QList<std::pair<std::optional<QString>, QString>> &chips,
                                 const std::optional<QString> &selected,
                                 std::function<void(std::optional<QString>)> choose, QWidget *context);

// The page's refresh button: an icon, "刷新" as its tip and accessible name.
QToolButton *makePartnerRefreshButton(const QString &name, QWidget *parent);

// Shows new content in the page's scroll area where the old one was scrolled to; the old goes later.
void replacePartnerContent(QScrollArea *scroll, QWidget *content);

} // namespace porlu::core
