#pragma once

#include "core/async/completer.h"

#include <QCoroTask>

#include <QPointer>
#include <QVariant>
#include <QWidget>

class QVariantAnimation;

#include <optional>

namespace porlu::core {

// How a bottom sheet looks and closes; the defaults are the kit's usual sheet.
struct BottomSheetStyle {
    qreal scrimOpacity = 0.54;
    int maxPanelWidth = 640;     // 0: as wide as the window
    bool anyClickCloses = false; // a click on the panel closes it too (after the panel has handled it)
    int slideInMs = 0;           // above 0: the panel slides up from below and fades in
};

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
    BottomSheetOverlay(QWidget *window, QWidget *panel, qreal maxHeightFraction, BottomSheetStyle style = {});
    ~BottomSheetOverlay() override;

    // Shows the panel over the window of `context`; completes with the result it is finished with, none when
    // it is dismissed or `context` is destroyed. Completes from the event loop, never from inside the click
    // that closed it.
    static QCoro::Task<std::optional<QVariant>> open(QWidget *context, QWidget *panel, qreal maxHeightFraction,
                                                     BottomSheetStyle style = {});
    // The overlay that holds a widget, or null.
    static BottomSheetOverlay *of(const QWidget *widget);

    QWidget *panel() const { return m_panel; }
    qreal maxHeightFraction() const { return m_fraction; }
    const BottomSheetStyle &style() const { return m_style; }
    // Where the panel stands once it has slid in.
    QRect panelTarget() const;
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
    void watchPanel(QWidget *widget);

    QPointer<QWidget> m_panel;
    qreal m_fraction;
    BottomSheetStyle m_style;
    qreal m_slide = 1; // 0: one panel height below its place, 1: in place
    QVariantAnimation *m_slideIn = nullptr;
    Completer<std::optional<QVariant>> m_result;
    bool m_closing = false;
};

} // namespace porlu::core
