#include "features/chat/presentation/pages/image_preview_page.h"

#include "core/async/attempt.h"
#include "core/services/image_cache/network_image_cache.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace porlu::features::chat {

namespace {

constexpr int kPreviewBarHeight = 56;

QToolButton *previewBarButton(const QString &name, const QString &icon, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(core::kitIcon(icon, Qt::white, 24));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(48, 48);
    button->setToolTip(core::plainToolTip(tip));
    button->setAccessibleName(tip);
    // White on black in both themes: the theme's own button backgrounds would hide the white icon.
    button->setStyleSheet(u"QToolButton { background: transparent; border: none; border-radius: 24px; }"
                          u" QToolButton:hover, QToolButton:focus { background: rgba(255, 255, 255, 40); }"
                          u" QToolButton:pressed { background: rgba(255, 255, 255, 72); }"_qs);
    return button;
}

} // namespace

ImagePreviewPage::ImagePreviewPage(QString imageUrl, QString title, QWidget *parent)
    : QWidget(parent)
    , m_url(std::move(imageUrl))
    , m_title(std::move(title))
{
    setObjectName(u"imagePreviewPage"_qs);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    const auto &l = l10n::catalogue();
    const auto &scheme = core::kitScheme(this);

    m_bar = new QWidget(this);
    m_bar->setObjectName(u"imagePreviewBar"_qs);
    m_bar->setAutoFillBackground(true);
    QPalette barPalette = m_bar->palette();
    barPalette.setColor(QPalette::Window, QColor(0, 0, 0, 204));
    barPalette.setColor(QPalette::WindowText, Qt::white);
    m_bar->setPalette(barPalette);
    auto *bar = new QHBoxLayout(m_bar);
    bar->setContentsMargins(4, 0, 4, 0);
    m_back = previewBarButton(u"imagePreviewBack"_qs, core::kitBackIconName(), l.cartBackSemantics(), m_bar);
    connect(m_back, &QToolButton::clicked, this, &QWidget::close);
    bar->addWidget(m_back);
    core::TextStyleSpec heading = core::UIText::headingMedium(this);
    heading.colour = Qt::white;
    QLabel *titleLabel = core::makePlainLabel(m_title, heading, m_bar);
    titleLabel->setObjectName(u"imagePreviewTitle"_qs);
    bar->addWidget(titleLabel, 1);
    QToolButton *download = previewBarButton(u"imagePreviewDownload"_qs, u"download"_qs, l.downloadImage(), m_bar);
    connect(download, &QToolButton::clicked, this,
            [this] { core::AppToast::info(this, l10n::catalogue().startDownloadImage()); });
    bar->addWidget(download);
    QToolButton *share = previewBarButton(u"imagePreviewShare"_qs, u"share"_qs, l.shareImage(), m_bar);
    connect(share, &QToolButton::clicked, this,
            [this] { core::AppToast::warning(this, l10n::catalogue().shareImageInDevelopment()); });
    bar->addWidget(share);

    m_loadingPanel = new core::RoundedPanel(QColor(255, 255, 255, 26), QColor(), 12, this);
    m_loadingPanel->setObjectName(u"imagePreviewLoading"_qs);
    auto *loading = new QVBoxLayout(m_loadingPanel);
    loading->setContentsMargins(24, 24, 24, 24);
    auto *spinner = new core::ProgressSpinner(36, 3, m_loadingPanel);
    spinner->setColor(Qt::white);
    loading->addWidget(spinner, 0, Qt::AlignHCenter);
    auto *loadingText = core::makeTextLabel(l.loadingProfile(), m_loadingPanel);
    QPalette white = loadingText->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    loadingText->setPalette(white);
    loading->addWidget(loadingText, 0, Qt::AlignHCenter);

    m_failurePanel =
        new core::RoundedPanel(core::withOpacity(scheme.error, 0.14), core::withOpacity(scheme.error, 0.34), 12, this);
    m_failurePanel->setObjectName(u"imagePreviewFailure"_qs);
    auto *failure = new QVBoxLayout(m_failurePanel);
    failure->setContentsMargins(24, 24, 24, 24);
    failure->setSpacing(8);
    failure->addWidget(new core::IconLabel(u"broken_image"_qs, 64, scheme.error, m_failurePanel), 0, Qt::AlignHCenter);
    core::TextStyleSpec errorHeading = core::UIText::headingMedium(this);
    errorHeading.colour = scheme.error;
    QLabel *failedTitle = core::makePlainLabel(l.imageLoadFailed(), errorHeading, m_failurePanel);
    failedTitle->setObjectName(u"imagePreviewFailureTitle"_qs);
    failure->addWidget(failedTitle, 0, Qt::AlignHCenter);
    core::TextStyleSpec errorBody = core::UIText::bodySmall(this);
    errorBody.colour = scheme.error;
    QLabel *failedText = core::makePlainLabel(l.imageLoadFailed(), errorBody, m_failurePanel);
    failedText->setObjectName(u"imagePreviewFailureMessage"_qs);
    failedText->setAlignment(Qt::AlignCenter);
    failure->addWidget(failedText, 0, Qt::AlignHCenter);
    m_retry = core::makeFilledButton(l.walletRetry(), m_failurePanel, u"refresh"_qs);
    m_retry->setObjectName(u"imagePreviewRetry"_qs);
    m_retry->setStyleSheet(
        u"QPushButton { background: %1; color: %2; border: none; border-radius: 8px; "
        u"padding: 6px 16px; }"_qs.arg(core::cssColor(scheme.error), core::cssColor(scheme.onError)));
    connect(m_retry, &QPushButton::clicked, this, &ImagePreviewPage::retry);
    failure->addWidget(m_retry, 0, Qt::AlignHCenter);

    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    showState(State::loading);
    m_load.launch(load(), u"ImagePreviewPage.load"_qs);
}

ImagePreviewPage *ImagePreviewPage::open(QWidget *context, const QString &imageUrl, const QString &title)
{
    if (!context)
        return nullptr;
    auto *page = new ImagePreviewPage(imageUrl, title, context->window());
    page->show();
    page->raise();
    page->setFocus();
    return page;
}

QCoro::Task<> ImagePreviewPage::load()
{
    const qreal ratio = devicePixelRatioF();
    const int decodeWidth = qCeil(qMax(width(), 1) * ratio);
    auto image = co_await m_load.guard(
        core::attempt(core::NetworkImageCache::instance().load(m_url, {}, decodeWidth, 0, nullptr)));
    if (image && !image->isNull()) {
        m_image = *image;
        showState(State::shown);
    } else {
        showState(State::failed);
    }
}

void ImagePreviewPage::retry()
{
    m_load.restart();
    m_image = QImage();
    showState(State::loading);
    m_load.launch(load(), u"ImagePreviewPage.retry"_qs);
}

void ImagePreviewPage::showState(State state)
{
    m_state = state;
    m_loadingPanel->setVisible(state == State::loading);
    m_failurePanel->setVisible(state == State::failed);
    resizeEvent(nullptr);
    update();
}

void ImagePreviewPage::setScale(qreal scale)
{
    m_scale = qBound(kMinScale, scale, kMaxScale);
    update();
}

QRect ImagePreviewPage::bodyRect() const
{
    return rect().adjusted(0, kPreviewBarHeight, 0, 0);
}

void ImagePreviewPage::resizeEvent(QResizeEvent *)
{
    m_bar->setGeometry(0, 0, width(), kPreviewBarHeight);
    const QRect body = bodyRect();
    for (QWidget *panel : {m_loadingPanel, m_failurePanel}) {
        panel->adjustSize();
        QRect box(QPoint(0, 0), panel->sizeHint().expandedTo(QSize(220, 0)));
        box.moveCenter(body.center());
        panel->setGeometry(box);
    }
}

bool ImagePreviewPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void ImagePreviewPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_state != State::shown || m_image.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect body = bodyRect();
    // Fit whole, then the user's zoom and pan.
    QSizeF size = QSizeF(m_image.size()) / m_image.devicePixelRatio();
    size.scale(body.size(), Qt::KeepAspectRatio);
    size *= m_scale;
    QRectF target(QPointF(0, 0), size);
    target.moveCenter(QPointF(body.center()) + m_pan);
    painter.setClipRect(body);
    painter.drawImage(target, m_image);
}

void ImagePreviewPage::wheelEvent(QWheelEvent *event)
{
    const qreal steps = event->angleDelta().y() / 120.0;
    setScale(m_scale * std::pow(1.15, steps));
    event->accept();
}

void ImagePreviewPage::mousePressEvent(QMouseEvent *event)
{
    m_dragFrom = event->position().toPoint();
    event->accept();
}

void ImagePreviewPage::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (event->modifiers() & Qt::ControlModifier) {
        // Drag up to zoom in, down to zoom out.
        setScale(m_scale * std::pow(1.01, m_dragFrom.y() - at.y()));
    } else {
        m_pan += QPointF(at - m_dragFrom);
        update();
    }
    m_dragFrom = at;
    event->accept();
}

void ImagePreviewPage::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace porlu::features::chat

#include "moc_image_preview_page.cpp"
