/*
 * Shows the avatar address the shared state reports, or else the one given at construction, or a
 * person drawing when both are empty. The constructor and the state's changed signal both lead to
 * rebuild, which swaps the picture only if the resolved address differs. The widget on show is
 * m_content; m_image is the same widget while it is a network image, and null otherwise.
 */
#include "core/ui_kit/auto_update_avatar_widget.h"

#include "core/theme/theme_follow.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/product_cached_image.h"

#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace porlu::core {

namespace {
QWidget *loadingPlaceholder(QWidget *context)
{
    auto *box = new QWidget;
    box->setObjectName(u"avatarLoading"_qs);
    box->setAutoFillBackground(true);
    // Its own window colour is the old theme's until this runs: the theme is read above it.
    followTheme(box, [box, context = QPointer<QWidget>(context)] {
        // The context stands in while the box has no parent yet; the QPointer reads as null once
        // that context is gone.
        const QWidget *above = box->parentWidget() ? box->parentWidget() : context.data();
        QPalette palette = box->palette();
        palette.setColor(QPalette::Window, QColor::fromRgb(kitIsDark(above) ? 0x2A2A2A : 0xF5F5F5));
        box->setPalette(palette);
    });
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(new ProgressSpinner(24, 2, box), 0, Qt::AlignCenter);
    return box;
}
} // namespace

AutoUpdateAvatarWidget::AutoUpdateAvatarWidget(IAvatarState &state, QString avatarUrl, std::function<void()> onError,
                                               QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_fallbackUrl(std::move(avatarUrl))
    , m_onError(std::move(onError))
{
    setObjectName(u"autoUpdateAvatar"_qs);
    setFixedSize(kSize, kSize);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, kSize, kSize));
    // The mask cuts the children to the circle as well, and the corners outside it take no mouse
    // events.
    setMask(QRegion(circle.toFillPolygon().toPolygon()));
    connect(&m_state, &IAvatarState::changed, this, &AutoUpdateAvatarWidget::rebuild);
    rebuild();
}

bool AutoUpdateAvatarWidget::showsPersonPlaceholder() const
{
    // False while the picture is still loading, when the spinner is up instead.
    return !m_image || m_image->state() == CachedNetworkImage::State::failed;
}

void AutoUpdateAvatarWidget::rebuild()
{
    const std::optional<QString> current = m_state.currentAvatarUrl();
    const QString address = current && !current->isEmpty() ? *current : m_fallbackUrl;
    // The check of m_content lets the first run through even when the address is empty and so
    // equals the initial m_address. A changed signal with the same address does not start a failed
    // picture again.
    if (m_content && address == m_address)
        return;
    m_address = address;
    delete m_content; // the previous picture is not kept while the new one loads
    m_content = nullptr;
    m_image = nullptr;
    if (address.isEmpty()) {
        m_content = AvatarImageWidget::personFallback(parentWidget(), kSize, 0.4);
    } else {
        CachedNetworkImage::Options options;
        options.url = address;
        options.width = kSize;
        options.height = kSize;
        options.fit = ImageFit::cover;
        // Decoded at 168 for a width of 84, enough pixels for a screen with a device pixel ratio
        // of 2.
        options.decodeWidth = kSize * 2;
        options.objectStorageHeaders = false;
        options.circular = true;
        options.trimUrl = false;
        options.onError = m_onError;
        m_image = new CachedNetworkImage(options, loadingPlaceholder(parentWidget()),
                                         AvatarImageWidget::personFallback(parentWidget(), kSize, 0.4), this);
        m_content = m_image;
    }
    m_content->setParent(this);
    layout()->addWidget(m_content);
    m_content->show();
}

} // namespace porlu::core
