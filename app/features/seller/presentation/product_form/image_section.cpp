/*
 * Shows a product's pictures as square tiles and passes the seller's clicks on through callbacks,
 * without changing the picture lists itself. Data comes in through setImages, which filters the
 * existing addresses, keeps the tiles that still match, builds the missing ones, retires the rest
 * and has placeTiles lay out the result. A click on a tile's remove button runs through removeTile
 * to the owner's callback, and the tile stays until setImages is called again with the changed
 * lists. Existing images are drawn by a child widget, while a picked file is decoded once and
 * painted by its own tile.
 */
#include "features/seller/presentation/product_form/image_section.h"

#include "features/seller/domain/seller_product_form_params.h"
#include "features/seller/services/product_image_messages.h"

#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace porlu::features::seller {

using namespace core;

namespace {

// The network image inside a tile is inset by 1 and so uses a radius of 7, which keeps its corners
// parallel to the tile's.
constexpr int kImageTileRadius = 8;
constexpr int kImagePlaceholderHeight = 150;

// The framed area that stands for the images while there are none: the whole of it is one button.
class ImagePlaceholderButton : public QPushButton
{
public:
    explicit ImagePlaceholderButton(QWidget *parent)
        : QPushButton(parent)
    {
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(kImagePlaceholderHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    // This replaces the button's own painting, so hover and keyboard focus have to be drawn here.
    // The insets keep the pens within the widget: the focus pen, 2 wide and centred 2 from the
    // edge, covers 1 to 3.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppColorScheme &scheme = kitScheme(this);
        const QColor fill = underMouse() ? withOpacity(scheme.primary, 0.06) : scheme.surfaceContainerLow;
        QPen pen(scheme.outlineVariant, 1.5, Qt::DashLine);
        painter.setPen(pen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
        if (hasFocus()) {
            painter.setPen(QPen(scheme.primary, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 11, 11);
        }
    }
};

// Lets the mouse through to the button under the label, so a click on the words counts as a click
// on the button, and returns the same label so that calls can be nested.
QLabel *passThroughLabel(QLabel *label)
{
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

ProductImageTile::ProductImageTile(const QString &source, bool isNew, std::function<void(ProductImageTile *)> onRemove,
                                   QWidget *parent)
    : QWidget(parent)
    , m_source(source)
    , m_isNew(isNew)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(parent);
    setFixedSize(kSize, kSize);
    // The network widget exists for an existing image only. For a picked file m_network stays
    // null, which is how failedToLoad tells the two kinds apart.
    if (!isNew) {
        auto *broken = new IconLabel(u"broken_image"_qs, 32, scheme.onSurfaceVariant);
        broken->setAlignment(Qt::AlignCenter);
        // At 98 by 98, moved in by 1, the child leaves free the outer line where paintEvent draws
        // the border; a child covers what its parent paints beneath it.
        m_network =
            new ProductCachedImage(source, kSize - 2, kSize - 2, ImageFit::cover, ProductCachedImageSize::thumbnail,
                                   broken, kImageTileRadius - 1, nullptr, this);
        m_network->setObjectName(u"sellerProductImageTileNetworkImage"_qs);
        m_network->move(1, 1);
    } else {
        auto *badge = core::makeTextLabel(l.newImageBadge(), this);
        badge->setObjectName(u"sellerProductNewImageBadge"_qs);
        badge->setTextFormat(Qt::PlainText);
        QFont font = badge->font();
        font.setPixelSize(10);
        font.setWeight(QFont::DemiBold);
        badge->setFont(font);
        badge->setAutoFillBackground(true);
        QPalette palette = badge->palette();
        palette.setColor(QPalette::Window, scheme.primary);
        palette.setColor(QPalette::WindowText, scheme.onPrimary);
        badge->setPalette(palette);
        badge->setContentsMargins(6, 1, 6, 1);
        // The size has to be settled before the move, because the position is worked out from the
        // height: a badge 16 high goes to y = 100 - 16 - 4 = 80.
        badge->adjustSize();
        badge->move(4, kSize - badge->height() - 4);
        // Queued, so the file is read from the event loop and not while the form is building its
        // tiles. If a paint comes first it decodes the file itself, and this call then finds
        // nothing left to do.
        QMetaObject::invokeMethod(this, &ProductImageTile::decodePickedFile, Qt::QueuedConnection);
    }
    auto *remove = new PaintedToolButton(this);
    remove->setObjectName(u"sellerProductRemoveImageButton"_qs);
    remove->setBox(scheme.error, QColor(), -1);
    remove->setHoverFill(withOpacity(scheme.onError, 0.15));
    remove->setIcon(kitIcon(u"close"_qs, scheme.onError, 14));
    remove->setIconSize(QSize(14, 14));
    remove->setFixedSize(24, 24);
    // The button is 24 wide, so x = 72 leaves a margin of 4 on the right, the same as above it.
    remove->move(kSize - 28, 4);
    remove->setToolTip(core::plainToolTip(l.removeImage()));
    remove->setAccessibleName(l.removeProductImage());
    remove->setCursor(Qt::PointingHandCursor);
    m_remove = remove;
    connect(remove, &QToolButton::clicked, this, [this, onRemove] {
        if (onRemove)
            onRemove(this);
    });
    remove->raise();
}

// A picked file that has not been decoded yet does not count as failed; only a finished attempt
// without an image does.
bool ProductImageTile::failedToLoad() const
{
    if (m_network)
        return m_network->state() == CachedNetworkImage::State::failed;
    return m_decodeTried && m_decoded.isNull();
}

void ProductImageTile::decodePickedFile()
{
    if (m_decodeTried)
        return;
    // Set before the reading, so a file that cannot be read is tried once and not again at every
    // paint.
    m_decodeTried = true;
    QImageReader reader(m_source);
    reader.setAutoTransform(true);
    // This is the size before the file's orientation is applied, and so is the scaled size set
    // below. A swap of width and height does no harm, since the target is a square.
    const QSize original = reader.size();
    const int side = static_cast<int>(std::ceil(kSize * devicePixelRatioF()));
    if (original.isValid() && original.width() > 0 && original.height() > 0) {
        // The larger ratio makes the shorter side fill the tile, so the picture can be cropped
        // without gaps. With a pixel ratio of 2 the side is 200, and a 3200 by 1600 picture has
        // ratios 0.0625 and 0.125, so it is read at 400 by 200. Smaller pictures are read as they
        // are and enlarged when painted, and with an unknown size the file is read unscaled.
        const qreal scale = std::max(qreal(side) / qreal(original.width()), qreal(side) / qreal(original.height()));
        if (scale < 1.0)
            reader.setScaledSize(QSize(static_cast<int>(std::ceil(original.width() * scale)),
                                       static_cast<int>(std::ceil(original.height() * scale))));
    }
    m_decoded = reader.read();
    update();
}

void ProductImageTile::paintEvent(QPaintEvent *)
{
    // A paint can arrive before the queued decoding; decoding here lets the first paint already
    // show the picture or the broken icon.
    if (m_isNew && !m_decodeTried)
        decodePickedFile();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const AppColorScheme &scheme = kitScheme(this);
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath clip;
    clip.addRoundedRect(frame, kImageTileRadius, kImageTileRadius);
    painter.fillPath(clip, scheme.surfaceContainerHigh);
    if (m_isNew) {
        if (!m_decoded.isNull()) {
            // Cut to cover the square, centred.
            const QSizeF image = m_decoded.size();
            // The largest centred square of the picture: 400 by 200 gives a side of 200 starting
            // at x = 100, y = 0.
            const qreal side = std::min(image.width(), image.height());
            const QRectF source((image.width() - side) / 2, (image.height() - side) / 2, side, side);
            // The clip must not outlast the picture, or it would also cut the border drawn at the
            // end.
            painter.save();
            painter.setClipPath(clip);
            painter.drawImage(frame, m_decoded, source);
            painter.restore();
        } else if (m_decodeTried) {
            const QPixmap icon = kitIconPixmap(u"broken_image"_qs, scheme.onSurfaceVariant, 32, devicePixelRatioF());
            painter.drawPixmap(QRectF((width() - 32) / 2.0, (height() - 32) / 2.0, 32, 32), icon, icon.rect());
        }
    }
    painter.setBrush(Qt::NoBrush);
    // The inset is half the pen's width in both cases, so the whole line falls inside the tile: 1
    // for the pen 2 wide, 0.5 for the pen 1 wide.
    painter.setPen(m_isNew ? QPen(scheme.primary, 2) : QPen(scheme.outlineVariant, 1));
    painter.drawRoundedRect(m_isNew ? QRectF(rect()).adjusted(1, 1, -1, -1)
                                    : QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                            kImageTileRadius, kImageTileRadius);
}

// Builds both faces of the section, the grid with its add button and the placeholder; setImages
// decides which of them is seen. Either button asks for pictures through the same callback, which
// may be left empty.
ImageSection::ImageSection(Callbacks callbacks, int maxImages, QWidget *parent)
    : QWidget(parent)
    , m_callbacks(std::move(callbacks))
    , m_maxImages(maxImages)
{
    setObjectName(u"sellerProductImageSection"_qs);
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(parent);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *rules = new RoundedPanel(scheme.surfaceContainerLow, withOpacity(scheme.outlineVariant, 0.6), 8, this);
    rules->setObjectName(u"sellerProductImageRules"_qs);
    auto *rulesRow = new QHBoxLayout(rules);
    rulesRow->setContentsMargins(12, 10, 12, 10);
    rulesRow->setSpacing(10);
    rulesRow->addWidget(new IconLabel(u"info_outline"_qs, 20, scheme.primary, rules), 0, Qt::AlignTop);
    auto *rulesText = new QVBoxLayout;
    rulesText->setSpacing(4);
    // Created without text, because the line carries the count; setImages fills it in.
    m_rulesSummary = makePlainLabel(QString(), themeTextStyle(parent, TextStyle::bodyMedium, 700), rules);
    m_rulesSummary->setObjectName(u"sellerProductImageRulesSummary"_qs);
    m_rulesSummary->setWordWrap(true);
    rulesText->addWidget(m_rulesSummary);
    QLabel *rulesDescription =
        makePlainLabel(ProductImageMessages::localizedRulesDescription(l),
                       themeTextStyle(parent, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant), rules);
    rulesDescription->setObjectName(u"sellerProductImageRulesDescription"_qs);
    rulesDescription->setWordWrap(true);
    rulesText->addWidget(rulesDescription);
    rulesRow->addLayout(rulesText, 1);
    column->addWidget(rules);

    m_grid = new QWidget(this);
    m_grid->setObjectName(u"sellerProductImageGrid"_qs);
    m_flow = new FlowLayout(m_grid, 8, 8, false);
    m_flow->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_grid);

    m_addMore = makeOutlinedButton(l.addMoreImages(), this, u"add_photo_alternate"_qs);
    m_addMore->setObjectName(u"sellerProductAddMoreImagesButton"_qs);
    m_addMore->setAccessibleName(l.addMoreImages());
    connect(m_addMore, &QPushButton::clicked, this, [this] {
        if (m_callbacks.onPickImages)
            m_callbacks.onPickImages();
    });
    column->addWidget(m_addMore, 0, Qt::AlignLeft);

    m_placeholder = new ImagePlaceholderButton(this);
    m_placeholder->setObjectName(u"sellerProductAddImagePlaceholder"_qs);
    m_placeholder->setAccessibleName(l.sellerProductFormAddProductImage());
    auto *inside = new QVBoxLayout(m_placeholder);
    inside->setContentsMargins(16, 12, 16, 12);
    inside->setSpacing(6);
    inside->addStretch(1);
    auto *icon = new IconLabel(u"add_photo_alternate"_qs, 44, scheme.primary, m_placeholder);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    inside->addWidget(icon, 0, Qt::AlignHCenter);
    inside->addWidget(passThroughLabel(makePlainLabel(
        l.clickToAddProductImages(), themeTextStyle(parent, TextStyle::bodyMedium, 600), m_placeholder)));
    inside->addWidget(passThroughLabel(makePlainLabel(
        l.supportMultipleImages(), themeTextStyle(parent, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant),
        m_placeholder)));
    inside->addStretch(1);
    connect(m_placeholder, &QPushButton::clicked, this, [this] {
        if (m_callbacks.onPickImages)
            m_callbacks.onPickImages();
    });
    column->addWidget(m_placeholder);

    // Puts the section into its empty state, so that the summary has its text and only the
    // placeholder shows before the form delivers any pictures.
    setImages(std::nullopt, {}, {});
}

// Returns one entry per source, in the order of the sources, with null where a tile still has to
// be built. A match is taken out of the pool, so a source listed twice needs two tiles, and what
// is left in the pool is no longer wanted. A pool of a, b, c and the sources c, d, a give c, null,
// a and leave b.
QList<ProductImageTile *> ImageSection::reuseTiles(QList<ProductImageTile *> &pool, const QStringList &sources)
{
    QList<ProductImageTile *> tiles;
    for (const QString &source : sources) {
        ProductImageTile *found = nullptr;
        for (qsizetype i = 0; i < pool.size(); ++i) {
            if (pool[i]->source() == source) {
                found = pool.takeAt(i);
                break;
            }
        }
        tiles.append(found);
    }
    return tiles;
}

void ImageSection::setImages(const std::optional<QStringList> &existingImageUrls, const QSet<QString> &deletedImageUrls,
                             const QStringList &newImages)
{
    // A missing list is treated like an empty one.
    QStringList shownExisting;
    if (existingImageUrls) {
        for (const QString &url : *existingImageUrls) {
            if (!isPendingProductImageAddress(url) && !deletedImageUrls.contains(url))
                shownExisting.append(url);
        }
    }
    const auto sourcesOf = [](const QList<ProductImageTile *> &tiles) {
        QStringList sources;
        for (const ProductImageTile *tile : tiles)
            sources.append(tile->source());
        return sources;
    };
    // Nothing to place again when the pictures are the ones shown.
    if (m_placed && sourcesOf(m_existingTiles) == shownExisting && sourcesOf(m_newTiles) == newImages)
        return;
    // Two empty lists also equal the initial state, so without this flag the first call would
    // return early and leave the summary blank.
    m_placed = true;
    // The pools are copies that reuseTiles empties. They are kept apart by kind, so a picked
    // file's tile can't be taken for an existing address, and a reused tile keeps the picture it
    // has already loaded.
    QList<ProductImageTile *> existingPool = m_existingTiles;
    QList<ProductImageTile *> newPool = m_newTiles;
    m_existingTiles = reuseTiles(existingPool, shownExisting);
    m_newTiles = reuseTiles(newPool, newImages);
    const auto onRemove = [this](ProductImageTile *tile) { removeTile(tile); };
    for (qsizetype i = 0; i < m_existingTiles.size(); ++i) {
        if (!m_existingTiles[i])
            m_existingTiles[i] = new ProductImageTile(shownExisting[i], false, onRemove, m_grid);
    }
    for (qsizetype i = 0; i < m_newTiles.size(); ++i) {
        if (!m_newTiles[i])
            m_newTiles[i] = new ProductImageTile(newImages[i], true, onRemove, m_grid);
    }
    // A tile whose button is being pressed goes once its click is over.
    for (ProductImageTile *gone : existingPool + newPool) {
        m_flow->removeWidget(gone);
        // The tile lives on until the event loop deletes it, so its name is cleared for placeTiles
        // to give to another tile without two children sharing it.
        gone->setObjectName(QString());
        gone->hide();
        gone->deleteLater();
    }
    placeTiles();

    // Counted after the lists are replaced, so pending and deleted addresses are left out of the
    // number shown.
    const int shown = count();
    const l10n::AppLocalizations &l = l10n::catalogue();
    m_rulesSummary->setText(
        l.productImagesRulesSummaryWithCount(ProductImageMessages::localizedRulesSummary(l), shown, m_maxImages));
    m_grid->setVisible(shown > 0);
    m_addMore->setVisible(shown > 0);
    m_placeholder->setVisible(shown == 0);
}

// Rebuilds the layout from the two lists, since a reused tile may have changed its place. Deleting
// a layout item leaves its widget alive, so the tiles themselves survive this.
void ImageSection::placeTiles()
{
    while (m_flow->count() > 0)
        delete m_flow->takeAt(0);
    const QList<ProductImageTile *> all = tiles();
    int existingIndex = 0;
    int newIndex = 0;
    for (ProductImageTile *tile : all) {
        // Each kind is numbered on its own from 0: two existing images and one picked file become
        // existing 0 and 1 and new 0. The names follow the current position and are given anew
        // each time.
        tile->setObjectName(tile->isNew() ? u"sellerProductNewImage_%1"_qs.arg(newIndex++)
                                          : u"sellerProductExistingImage_%1"_qs.arg(existingIndex++));
        m_flow->addWidget(tile);
        // A child added to a parent that is already visible stays hidden until it is shown.
        tile->show();
    }
    m_flow->invalidate();
}

// Only reports the wish; the lists and the tile change when the owner calls setImages. A tile in
// neither list, such as one already retired, is ignored.
void ImageSection::removeTile(ProductImageTile *tile)
{
    // An existing image is reported by address, because its position here can differ from the one
    // in the owner's list once pending and deleted addresses are filtered out.
    if (const qsizetype at = m_existingTiles.indexOf(tile); at >= 0) {
        if (m_callbacks.onRemoveExistingImage)
            m_callbacks.onRemoveExistingImage(tile->source());
        return;
    }
    // The position equals the index in the newImages last passed in, since that list is not
    // filtered, so the same file picked twice can still be told apart.
    if (const qsizetype at = m_newTiles.indexOf(tile); at >= 0 && m_callbacks.onRemoveNewImage)
        m_callbacks.onRemoveNewImage(static_cast<int>(at), false);
}

} // namespace porlu::features::seller

#include "moc_image_section.cpp"
