#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace porlu::core {

// An HTML fragment shown as its source text in a monospace font, selectable, never interpreted: no markup is
// drawn, no script runs, nothing is loaded. At least `minHeight` tall, it grows with the text. Framed, it sits on
// a faint tinted box with a thin border and rounded corners; frameless, the text stands on the page.
class StorefrontHtmlPreview : public QWidget
{
    Q_OBJECT

public:
    StorefrontHtmlPreview(QString html, qreal minHeight, bool frameless, QWidget *parent = nullptr);

    const QString &html() const { return m_html; }
    qreal minHeight() const { return m_minHeight; }
    bool isFrameless() const { return m_frameless; }
    // A new least height, as when the window's width picks another one.
    void setMinHeight(qreal minHeight);
    QLabel *sourceText() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_html;
    qreal m_minHeight;
    bool m_frameless;
    QLabel *m_text = nullptr;
};

} // namespace porlu::core
