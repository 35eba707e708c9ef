#pragma once

#include "core/async/coroutine_scope.h"

#include <QCoroTask>

#include <QImage>
#include <QPointF>
#include <QWidget>

class QPushButton;
class QToolButton;

namespace porlu::features::chat {

// One picture on black over the whole window: wheel and drag zoom it between 0.5 and 4 times and pan it; a
// loading panel while it loads, the failure panel with a retry when it cannot. Back or Escape closes it.
class ImagePreviewPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal kMinScale = 0.5;
    static constexpr qreal kMaxScale = 4.0;

    enum class State {
        loading,
        shown,
        failed
    };

    ImagePreviewPage(QString imageUrl, QString title, QWidget *parent);
    // Over the window of `context`.
    static ImagePreviewPage *open(QWidget *context, const QString &imageUrl, const QString &title);

    State state() const { return m_state; }
    bool hasError() const { return m_state == State::failed; }
    qreal scale() const { return m_scale; }
    void setScale(qreal scale);
    QPushButton *retryButton() const { return m_retry; }
    QToolButton *backButton() const { return m_back; }
    void retry();

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<> load();
    void showState(State state);
    QRect bodyRect() const;

    QString m_url;
    QString m_title;
    State m_state = State::loading;
    QImage m_image;
    qreal m_scale = 1;
    QPointF m_pan;
    QPoint m_dragFrom;
    QWidget *m_bar = nullptr;
    QToolButton *m_back = nullptr;
    QWidget *m_loadingPanel = nullptr;
    QWidget *m_failurePanel = nullptr;
    QPushButton *m_retry = nullptr;
    core::CoroutineScope m_load;
};

} // namespace porlu::features::chat
