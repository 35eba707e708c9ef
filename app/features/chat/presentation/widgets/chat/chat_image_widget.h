#pragma once

#include "core/async/coroutine_scope.h"

#include <QCoroTask>

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace porlu::core {
class ProgressSpinner;
}

namespace porlu::features::chat {

// A picture inside a message bubble: a 200 by 150 box (narrower when maxWidth is), rounded, the picture
// cover-cropped into it, decoded off the UI thread at the box's size. It fades in, shrinks a little while
// pressed, and reports tap and long press.
class ChatImageWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kBoxWidth = 200;
    static constexpr int kBoxHeight = 150;
    static constexpr int kLongPressMs = 500;

    enum class State {
        loading,
        loaded,
        failed
    };

    ChatImageWidget(QString imageUrl, std::function<void()> onTap, std::function<void()> onLongPress, qreal maxWidth,
                    qreal maxHeight, QString caption = QString(), QWidget *parent = nullptr);

    State state() const { return m_state; }
    QString imageUrl() const { return m_url; }
    // The width the picture is decoded at (device pixels).
    int decodeWidth() const { return m_decodeWidth; }
    QImage image() const { return m_image; }
    qreal pressScale() const { return m_scale; }
    QSize sizeHint() const override { return m_box; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QCoro::Task<> load();
    void setPressed(bool pressed);

    QString m_url;
    std::function<void()> m_onTap;
    std::function<void()> m_onLongPress;
    QSize m_box;
    int m_decodeWidth = 0;
    State m_state = State::loading;
    QImage m_image;
    qreal m_opacity = 0;
    qreal m_scale = 1;
    bool m_pressed = false;
    bool m_longPressed = false;
    bool m_faded = false;
    QPoint m_pressAt;
    QTimer m_longPress;
    QVariantAnimation *m_fade = nullptr;
    QVariantAnimation *m_press = nullptr;
    core::ProgressSpinner *m_spinner = nullptr;
    core::CoroutineScope m_load;
};

} // namespace porlu::features::chat
