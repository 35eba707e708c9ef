#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace porlu::core {

// An HTML fragment shown as its source text in a monospace font, selectable, never interpreted: no markup is
// drawn, no script runs, nothing is loaded. At least `minHeight` tall, it grows with the text. Framed, it sits on
// a faint tinted box with a thin border and rounded corners; frameless, the text stands on the page. A source
// longer than kLabelChars is shown in a read-only text view that lays out only what is in sight and scrolls,
// where a label would lay the whole text out on every resize.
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
    static constexpr qsizetype kLabelChars = 4000;
    static constexpr int kLongSourceHeight = 480;
    // The label of a short source; null for a long one.
    QLabel *sourceText() const { return m_text; }
    // The text view of a long source; null for a short one.
    QPlainTextEdit *longSourceText() const { return m_longText; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_html;
    qreal m_minHeight;
    bool m_frameless;
    QLabel *m_text = nullptr;
    QPlainTextEdit *m_longText = nullptr;
};

} // namespace porlu::core
