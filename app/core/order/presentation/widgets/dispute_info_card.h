#pragma once

#include "core/ui_kit/frontstage_card.h"

#include "porlu/api/model/dispute.h"
#include "porlu/api/model/order.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QGraphicsPixmapItem;
class QGraphicsView;

namespace porlu::core {

class CachedNetworkImage;
struct AppColorScheme;

// How a dispute status or outcome is shown: icon, text and colour.
struct DisputeLook {
    QString icon;
    QString text;
    QColor colour;
};

// The amount an order's refund paid back, with its currency, for the card's outcome; none before a refund.
std::optional<QString> disputeRefundText(const std::optional<api::Order> &order);

// The order's dispute in one card: the buyer's report with evidence images, the seller's reply, the
// platform's note, the outcome with the amount refunded and the times, under the status badge. Stateless; the placing page hands
// in its own row builder so the rows look like the page's.
class DisputeInfoCard : public FrontstageCard
{
    Q_OBJECT

public:
    using InfoRowBuilder = std::function<QWidget *(const QString &label, const QString &value)>;

    static constexpr int kThumbnailSize = 80;

    // `refunded`: what the judgement paid back ("5.00 USDT"), shown with the outcome; none without a refund.
    DisputeInfoCard(api::Dispute dispute, bool isSellerView, InfoRowBuilder infoRowBuilder, QWidget *parent = nullptr,
                    std::optional<QString> refunded = std::nullopt);

    static DisputeLook statusLook(api::DisputeStatusEnum status, const AppColorScheme &scheme);
    static DisputeLook outcomeLook(api::DisputeOutcomeEnum outcome, const AppColorScheme &scheme);

    const api::Dispute &dispute() const { return m_dispute; }
    bool isSellerView() const { return m_isSellerView; }

private:
    QWidget *header();
    QWidget *section(const QString &name, const QString &title, QWidget *contents);
    QWidget *imageBlock(const QString &name, const QString &caption, const api::TextSet &urls);
    QWidget *thumbnail(const QString &url);
    QWidget *outcomeBox(api::DisputeOutcomeEnum outcome);
    QWidget *textBody(const QString &text, const QString &name);

    api::Dispute m_dispute;
    bool m_isSellerView;
    InfoRowBuilder m_infoRowBuilder;
};

// A dispute image over the window behind a black barrier at 80 %: fitted whole in a square, zoomed
// between 0.8 and 5 times and dragged to pan; a click outside the square or Escape closes it.
class DisputeImagePreview : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal kMinZoom = 0.8;
    static constexpr qreal kMaxZoom = 5.0;
    static constexpr int kInset = 16;

    // Shown over the window of `context`; deletes itself when closed.
    static DisputeImagePreview *open(QWidget *context, const QString &url);

    qreal zoom() const { return m_zoom; }
    // Multiplies the zoom, kept within 0.8 and 5 times the fitted size.
    void zoomBy(qreal factor);
    CachedNetworkImage *image() const { return m_image; }
    QGraphicsView *view() const { return m_view; }
    QRect squareRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DisputeImagePreview(QWidget *window, const QString &url);
    void placeSquare();
    void showLoaded();
    void applyZoom();

    QWidget *m_square;
    CachedNetworkImage *m_image;
    QGraphicsView *m_view;
    QGraphicsPixmapItem *m_item = nullptr;
    qreal m_zoom = 1.0;
};

} // namespace porlu::core
