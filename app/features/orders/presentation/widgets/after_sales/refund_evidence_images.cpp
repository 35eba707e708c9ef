/*
 * Shows refund evidence photos as rounded tiles and opens a single photo in a full-window preview.
 * buildEvidenceTiles makes one tile per address and binds the caller's function to that address,
 * so a tap travels from the tile's clicked signal to the caller. The preview is the dispute
 * preview with a close button added, which follows the window's size through an event filter.
 * Tiles and preview are not joined here: the caller does that in the callback it passes.
 */
#include "features/orders/presentation/widgets/after_sales/refund_evidence_images.h"

#include "core/order/presentation/widgets/dispute_info_card.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/skeleton_loading.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace porlu::features::orders {

using namespace core;

namespace {

// Built without a parent; the context only supplies the colour scheme. The colour sits in the
// palette's Window role, which shows because autofill is on.
QWidget *brokenImage(const QWidget *context, int size)
{
    auto *box = new QWidget;
    box->setObjectName(u"evidenceImageBroken"_qs);
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, kitScheme(context).surfaceContainerHighest);
    box->setPalette(palette);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new IconLabel(u"broken_image"_qs, size, kitScheme(context).onSurfaceVariant, box), 0,
                      Qt::AlignCenter);
    return box;
}

// Keeps the preview's close button at its top-right corner as the window resizes.
class PreviewCloseButton final : public QToolButton
{
public:
    explicit PreviewCloseButton(QWidget *preview)
        : QToolButton(preview)
    {
        setObjectName(u"refundEvidenceCloseButton"_qs);
        const auto &l10n = l10n::catalogue();
        setToolTip(core::plainToolTip(l10n.close()));
        setAccessibleName(l10n.refundEvidenceClosePhoto());
        setIcon(kitIcon(u"close"_qs, Qt::white, 24));
        setIconSize(QSize(24, 24));
        setFixedSize(40, 40);
        setAutoRaise(true);
        setCursor(Qt::PointingHandCursor);
        connect(this, &QToolButton::clicked, preview, &QWidget::close);
        // Resize events reach the preview, not this child, so the button watches its parent. The
        // direct place() call covers the time before the first resize.
        preview->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            place();
        return QToolButton::eventFilter(watched, event);
    }

private:
    void place()
    {
        // In a preview 800 wide the 40-pixel button lands at x = 800 - 40 - 16 = 744, so the fixed
        // size must be set before the first call.
        move(parentWidget()->width() - width() - 16, 16);
        raise();
    }
};

} // namespace

EvidenceImageTile::EvidenceImageTile(const QString &url, std::function<void()> onOpen, QWidget *parent)
    : QAbstractButton(parent)
    , m_url(url)
{
    setObjectName(u"evidenceImageTile"_qs);
    setFixedSize(kSize, kSize);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    m_image = new ProductCachedImage(url, kSize - 2, kSize - 2, ImageFit::cover, ProductCachedImageSize::thumbnail,
                                     brokenImage(this, 24), 8,
                                     new AppImageLoadingPlaceholder(kSize, kSize, 8, u"image_outlined"_qs, 24), this);
    // The image covers nearly the whole tile; without this it would be the target of the mouse
    // events that the button needs for a click.
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_image);
    if (onOpen) {
        setAccessibleName(l10n::catalogue().refundEvidenceViewPhoto());
        setCursor(Qt::PointingHandCursor);
        connect(this, &QAbstractButton::clicked, this, [onOpen = std::move(onOpen)] { onOpen(); });
    } else {
        // Without a callback nothing is connected to clicked, so the tile also leaves the keyboard
        // focus order.
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(l10n::catalogue().image());
    }
}

void EvidenceImageTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1-pixel pen on pixel centres: the frame runs from 0.5 to
    // 99.5 and stays sharp. The layout's 1-pixel margin keeps the image off it.
    paintRoundedFrame(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, Qt::transparent,
                      kitScheme(this).outlineVariant, 1);
}

QWidget *buildEvidenceTiles(const QStringList &urls, std::function<void(const QString &)> onOpen, QWidget *parent)
{
    auto *group = new QWidget(parent);
    group->setObjectName(u"evidenceImageTiles"_qs);
    auto *flow = new FlowLayout(group, 8, 8, false);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString &url : urls) {
        std::function<void()> open;
        // Wrap only a callback that exists. A lambda around an empty function would itself count
        // as set, making the tile look clickable and throw when pressed.
        if (onOpen)
            open = [onOpen, url] { onOpen(url); };
        flow->addWidget(new EvidenceImageTile(url, std::move(open), group));
    }
    return group;
}

DisputeImagePreview *openEvidencePreview(QWidget *context, const QString &url)
{
    // A null result is passed on, so callers must be ready for no preview.
    DisputeImagePreview *preview = DisputeImagePreview::open(context, url);
    if (!preview)
        return nullptr;
    preview->setObjectName(u"refundEvidencePreview"_qs);
    new PreviewCloseButton(preview);
    return preview;
}

} // namespace porlu::features::orders

#include "moc_refund_evidence_images.cpp"
