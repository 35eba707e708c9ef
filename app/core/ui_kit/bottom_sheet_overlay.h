#pragma once

#include "core/async/completer.h"

#include <QCoroTask>

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <optional>

namespace porlu::core {

// A panel at the bottom of the window over a scrim that covers the rest of it. The panel is at most a given
// fraction of the window's height (and 640 wide, centred); a click on the scrim or Escape closes the overlay
// without a result, and so does the window going away. The panel, or whoever holds it, finishes it with a
// result.
class BottomSheetOverlay : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxPanelWidth = 640;
    static constexpr qreal kScrimOpacity = 0.54;

    // Over `window` (a top-level widget), owning the panel.
    BottomSheetOverlay(QWidget *window, QWidget *panel, qreal maxHeightFraction);
    ~BottomSheetOverlay() override;

    // Shows the panel over the window of `context`; completes with the result it is finished with, none when
    // it is dismissed or `context` is destroyed. Completes from the event loop, never from inside the click
    // that closed it.
    static QCoro::Task<std::optional<QVariant>> open(QWidget *context, QWidget *panel, qreal maxHeightFraction);
    // The overlay that holds a widget, or null.
    static BottomSheetOverlay *of(const QWidget *widget);

    QWidget *panel() const { return m_panel; }
    qreal maxHeightFraction() const { return m_fraction; }
    bool isClosing() const { return m_closing; }
    QCoro::Task<std::optional<QVariant>> result() const { return m_result.value(); }

    // Closes with a result; later calls are ignored.
    void finish(QVariant result);
    // Closes without a result.
    void dismiss();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void close(std::optional<QVariant> result);
    void relayout();

    QPointer<QWidget> m_panel;
    qreal m_fraction;
    Completer<std::optional<QVariant>> m_result;
    bool m_closing = false;
};

} // namespace porlu::core
