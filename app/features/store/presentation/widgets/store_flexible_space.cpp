/*
 * Builds and paints the header from one store record, which the constructor moves into m_store and
 * reads from there. The cover and its gradient stay outside the layout and are stretched over the
 * whole header on resize, while the column layout centres the avatar, the name and the status
 * above them. The presence of a cover address decides the text colours, the shadow and the chip
 * behind the status. The parts are built once, in the constructor, so another store needs a new
 * header.
 */
#include "features/store/presentation/widgets/store_flexible_space.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"

#include "localizations_scope.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace porlu::features::store {

namespace {

// Shared by the disc, the logo and the logo's placeholder, so that all three cover the same
// square.
constexpr int kFlexibleSpaceAvatarSize = 60;

// Black at 30 %, 10 % and transparent from top to bottom, so white text stays legible on any cover.
class CoverGradient final : public QWidget
{
public:
    explicit CoverGradient(QWidget *parent)
        : QWidget(parent)
    {
        // The gradient covers the whole header, so without this it would take the mouse events
        // meant for the widgets beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The gradient runs over the current height, so the stops move with the header: at a
        // height of 200 the 10 % stop lies at 100. Alpha 77 of 255 is 30 %, 26 of 255 is 10 %.
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor(0, 0, 0, 77));
        gradient.setColorAt(0.5, QColor(0, 0, 0, 26));
        gradient.setColorAt(1, QColor(0, 0, 0, 0));
        painter.fillRect(rect(), gradient);
    }
};

// The primary disc behind the logo or the store icon.
class AvatarDisc final : public QWidget
{
public:
    explicit AvatarDisc(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(kFlexibleSpaceAvatarSize, kFlexibleSpaceAvatarSize);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The colour is read at each paint, so a repaint picks up the scheme that holds then.
        painter.setBrush(core::kitScheme(this).primary);
        painter.drawEllipse(rect());
    }
};

// The box may be stretched to any size while the icon keeps its own size in the middle, which is
// what the failure views of the cover and the logo need. Those two calls pass no parent, as the
// box goes on to the image widget.
QWidget *centredIcon(const QString &icon, int size, QColor colour, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new core::IconLabel(icon, size, colour, box), 0, Qt::AlignCenter);
    return box;
}

// A widget holds one graphics effect at a time, so this replaces an earlier one; the widget owns
// the effect. Alpha 138 of 255 makes the shadow about 54 % black.
void addShadow(QWidget *widget)
{
    auto *shadow = new QGraphicsDropShadowEffect(widget);
    shadow->setBlurRadius(6);
    shadow->setOffset(0, 1);
    shadow->setColor(QColor(0, 0, 0, 138));
    widget->setGraphicsEffect(shadow);
}

} // namespace

// The parameter is moved from before the body runs, so everything below, hasCover() and
// buildAvatar() included, must read m_store.
StoreFlexibleSpace::StoreFlexibleSpace(api::StoreResponseDTO store, QWidget *parent)
    : QWidget(parent)
    , m_store(std::move(store))
{
    setObjectName(u"storeFlexibleSpace"_qs);
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(this);
    // Without a cover both m_cover and m_gradient stay null, and cover() returns null to callers.
    if (hasCover()) {
        auto *placeholder = new core::AppImageLoadingPlaceholder(0, 0, 0, u"storefront"_qs, 36);
        auto *failed = centredIcon(u"image_outlined"_qs, 48, scheme.onSurfaceVariant, nullptr);
        // A plain widget does not paint its palette's window colour by itself; with the fill on,
        // the failed cover shows an even area behind the icon.
        failed->setAutoFillBackground(true);
        QPalette palette = failed->palette();
        palette.setColor(QPalette::Window, scheme.surfaceContainerHighest);
        failed->setPalette(palette);
        m_cover = new core::ProductCachedImage(m_store.coverImageUrl, 0, 0, core::ImageFit::cover,
                                               core::ProductCachedImageSize::detail, failed, 0, placeholder, this);
        m_cover->setObjectName(u"storeCoverImage"_qs);
        m_gradient = new CoverGradient(this);
    }

    auto *column = new QVBoxLayout(this);
    // The top margin is 40 larger than the bottom one, so the group, held between two equal
    // stretches, sits 20 below the middle of the header.
    column->setContentsMargins(16, 56, 16, 16);
    column->setSpacing(8);
    column->addStretch(1);
    column->addWidget(buildAvatar(), 0, Qt::AlignHCenter);

    // Only a missing name falls back to the catalogue's text.
    const QString name = m_store.name.value_or(l.unknownStore());
    m_name = core::makePlainLabel(name, core::themeTextStyle(this, core::TextStyle::bodyLarge, 700), this);
    m_name->setObjectName(u"storeName"_qs);
    QFont font = m_name->font();
    // The pixel size replaces the one from the theme style; the rest of the style's font, such as
    // its weight, is kept.
    font.setPixelSize(16);
    m_name->setFont(font);
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setWordWrap(false);
    m_name->setMinimumWidth(0);
    // With the Ignored policy the text's length has no say in the layout: a long name gets the
    // width there is and cannot widen the header.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    if (hasCover()) {
        core::setTextColour(m_name, QColor(Qt::white));
        addShadow(m_name);
    }
    column->addWidget(m_name);

    // An unset flag counts as paused, so a store is shown as open only when the record says so.
    const bool open = m_store.isActive.value_or(false);
    const QColor statusColour = open ? scheme.primary : scheme.outline;
    auto *statusRow = new QWidget(this);
    statusRow->setObjectName(u"storeStatus"_qs);
    auto *row = new QHBoxLayout(statusRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto *dot = new QWidget(statusRow);
    dot->setObjectName(u"storeStatusDot"_qs);
    dot->setFixedSize(8, 8);
    // A radius of half the side, 4 of 8, turns the square into a disc.
    dot->setStyleSheet(u"background: %1; border-radius: 4px;"_qs.arg(core::cssColor(statusColour)));
    row->addWidget(dot);
    m_status = core::makeTextLabel(open ? l.businessHours() : l.pausedBusiness(), statusRow);
    m_status->setObjectName(u"storeStatusText"_qs);
    // The open flag is also kept as a property, so it can be read without comparing translated
    // text.
    m_status->setProperty("active", open);
    QFont small = m_status->font();
    small.setPixelSize(11);
    m_status->setFont(small);
    core::setTextColour(m_status, statusColour);
    row->addWidget(m_status);
    if (hasCover()) {
        // Over a picture the coloured status could not be read (dark on teal or brown covers): it sits on a dark
        // chip in white, which reads at 4.5:1 over any picture, the dot keeping its colour.
        statusRow->setAttribute(Qt::WA_StyledBackground, true);
        // The rule names the row's object name, so the dot and the text inside do not take the
        // chip's background too. Alpha 153 of 255 is 60 %.
        statusRow->setStyleSheet(u"#storeStatus { background: rgba(0, 0, 0, 153); border-radius: 10px; }"_qs);
        row->setContentsMargins(8, 3, 10, 3);
        core::setTextColour(m_status, QColor(Qt::white));
    }
    column->addWidget(statusRow, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

bool StoreFlexibleSpace::hasCover() const
{
    return m_store.coverImageUrl && !m_store.coverImageUrl->isEmpty();
}

// Runs inside the constructor, once m_store is filled. The result is the disc itself, with either
// the logo or the store icon as its one child in the layout.
QWidget *StoreFlexibleSpace::buildAvatar()
{
    const core::AppColorScheme &scheme = core::kitScheme(this);
    auto *disc = new AvatarDisc(this);
    disc->setObjectName(u"storeAvatar"_qs);
    auto *layout = new QVBoxLayout(disc);
    layout->setContentsMargins(0, 0, 0, 0);
    // A null and an empty address both lead to the icon; m_logo then stays null, and logo()
    // returns null.
    if (m_store.logoUrl && !m_store.logoUrl->isEmpty()) {
        core::CachedNetworkImage::Options options;
        options.url = m_store.logoUrl;
        options.width = kFlexibleSpaceAvatarSize;
        options.height = kFlexibleSpaceAvatarSize;
        options.circular = true;
        auto *placeholder =
            new core::AppImageLoadingPlaceholder(kFlexibleSpaceAvatarSize, kFlexibleSpaceAvatarSize, kFlexibleSpaceAvatarSize / 2.0, u"store"_qs, 24);
        m_logo = new core::CachedNetworkImage(options, placeholder,
                                              centredIcon(u"store"_qs, 30, scheme.onPrimary, nullptr), disc);
        m_logo->setObjectName(u"storeLogoImage"_qs);
        m_logo->setFixedSize(kFlexibleSpaceAvatarSize, kFlexibleSpaceAvatarSize);
        layout->addWidget(m_logo);
    } else {
        auto *icon = new core::IconLabel(u"store"_qs, 30, scheme.onPrimary, disc);
        icon->setObjectName(u"storeAvatarIcon"_qs);
        layout->addWidget(icon, 0, Qt::AlignCenter);
    }
    return disc;
}

void StoreFlexibleSpace::paintEvent(QPaintEvent *)
{
    // Paints the surface colour over the full area, which is what shows behind the content when
    // there is no cover.
    QPainter painter(this);
    painter.fillRect(rect(), core::kitScheme(this).surface);
}

// The column layout does not know the cover and the gradient, so this is the one place that sizes
// them. Both are null without a cover, hence the checks.
void StoreFlexibleSpace::resizeEvent(QResizeEvent *)
{
    // Made first, the cover and its gradient lie under the avatar, the name and the status.
    if (m_cover)
        m_cover->setGeometry(rect());
    if (m_gradient)
        m_gradient->setGeometry(rect());
}

} // namespace porlu::features::store

#include "moc_store_flexible_space.cpp"
