#pragma once

#include <QList>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace porlu::features::store {

// Draws a storefront-home document on a white page, at least as high as the room it is given (or the
// fallback height when that room is unbounded). This renderer shows the document as its plain source text,
// as the renderer shows the document's HTML parts: no markup is interpreted, no script runs, nothing remote
// is loaded. With `scrollable` it scrolls its page itself.
class StorefrontHomePlatformRenderer : public QWidget
{
    Q_OBJECT

public:
    StorefrontHomePlatformRenderer(QString html, qreal minHeight, std::optional<qint64> sellerId,
                                   QList<qint64> productIds, bool scrollable, QWidget *parent = nullptr);

    const QString &html() const { return m_html; }
    qreal minHeight() const { return m_minHeight; }
    std::optional<qint64> sellerId() const { return m_sellerId; }
    bool isScrollable() const { return m_scrollable; }
    QLabel *sourceText() const { return m_text; }
    QScrollArea *scrollArea() const { return m_scroll; }

private:
    QString m_html;
    qreal m_minHeight;
    std::optional<qint64> m_sellerId;
    QList<qint64> m_productIds;
    bool m_scrollable;
    QLabel *m_text = nullptr;
    QScrollArea *m_scroll = nullptr;
};

} // namespace porlu::features::store
