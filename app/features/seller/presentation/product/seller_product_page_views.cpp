/*
 * Builds and paints the pieces the seller's product page is assembled from; none of them keeps the
 * product's data. State flows in through setters that update the child widgets, and presses flow
 * out through the std::function callbacks handed over at construction. Texts are read from the
 * current catalogue when a widget is built or refreshed, so a language change shows only after
 * another call. The loading placeholder and the form body use the same padding and the same
 * centring helper, which keeps their columns in the same place.
 */
#include "features/seller/presentation/product/seller_product_page_views.h"

#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace porlu::features::seller {

using namespace core;

namespace {

// Used twice by the submit bar, as extra top margin and as the height of the painted shadow. The
// two must agree, or the button loses its equal 12 px distance to the border line and to the
// bottom edge.
constexpr int kSubmitBarShadow = 8;
constexpr int kSubmitButtonHeight = 48;
constexpr int kQuickFillHeight = 44;

// A column at most 920 wide in the middle of its row.
QWidget *sellerProductCentred(QWidget *content, QWidget *parent)
{
    // The outer stretches have factor 0, so the content takes the width first and they share only
    // what is left beyond its maximum. In a row 1200 wide the content gets 920 and each side 140;
    // in a row 600 wide it gets all 600.
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    content->setMaximumWidth(SellerProductFormBody::kMaxContentWidth);
    layout->addStretch(0);
    layout->addWidget(content, 1, Qt::AlignTop);
    layout->addStretch(0);
    return row;
}

FrontstageCard *sellerProductSkeletonCard(bool withImage, QWidget *parent)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new SkeletonLoading(140, 20, 6, {}, content), 0, Qt::AlignLeft);
    if (withImage) {
        column->addWidget(new SkeletonLoading(kInfinite, 180, 8, {}, content));
    } else {
        column->addWidget(new SkeletonLoading(kInfinite, 44, 8, {}, content));
        column->addWidget(new SkeletonLoading(kInfinite, 44, 8, {}, content));
    }
    auto *card = new FrontstageCard(content, parent);
    card->setObjectName(u"sellerProductSkeletonCard"_qs);
    card->setPadding(QMargins(16, 16, 16, 16));
    return card;
}

} // namespace

// ---- UploadStatusBanner ----

UploadStatusBanner::UploadStatusBanner(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"sellerProductUploadStatusBanner"_qs);
    const AppColorScheme &scheme = kitScheme(parent);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    auto *spinner = new ProgressSpinner(16, 2, this);
    spinner->setObjectName(u"sellerProductUploadStatusSpinner"_qs);
    spinner->setColor(scheme.onPrimaryContainer);
    row->addWidget(spinner, 0, Qt::AlignVCenter);
    QLabel *text = makePlainLabel(l10n::catalogue().uploadingImages(), UIText::bodyMedium(parent), this);
    // SellerProductFormBody::retranslate() finds the label by this name, as the banner keeps no
    // pointer to it. A rename here alone would leave the notice in the former language without any
    // error.
    text->setObjectName(u"sellerProductUploadStatusText"_qs);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, scheme.onPrimaryContainer);
    text->setPalette(palette);
    row->addWidget(text, 1);
}

void UploadStatusBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Inset by half a pixel on each side so that the antialiased curve stays inside the widget
    // instead of being cut off at its edge.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(path, kitScheme(this).primaryContainer);
}

// ---- QuickFillButton ----

QuickFillButton::QuickFillButton(std::function<void()> onQuickFill, QWidget *parent)
    : QPushButton(l10n::catalogue().sellerProductQuickFillCoreFields(), parent)
{
    setObjectName(u"sellerProductQuickFillButton"_qs);
    const AppColorScheme &scheme = kitScheme(parent);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(kQuickFillHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The colours are written into the sheet as text, so they are those of the scheme at
    // construction.
    setStyleSheet(
        u"QPushButton { background: %1; color: %2; border: none; border-radius: 8px; padding: 10px 20px;"
        " font-weight: 600; }"_qs.arg(cssColor(scheme.secondaryContainer), cssColor(scheme.onSecondaryContainer)));
    setIcon(kitIcon(u"auto_awesome"_qs, scheme.onSecondaryContainer, 18));
    setIconSize(QSize(18, 18));
    // The lambda owns its copy of the callback. Calling an empty std::function throws, hence the
    // test before the call.
    connect(this, &QPushButton::clicked, this, [onQuickFill = std::move(onQuickFill)] {
        if (onQuickFill)
            onQuickFill();
    });
}

// ---- SellerProductFormSkeleton ----

SellerProductFormSkeleton::SellerProductFormSkeleton(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"sellerProductFormSkeleton"_qs);
    auto *cards = new QWidget;
    auto *column = new QVBoxLayout(cards);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // Only the first card, i == 0, gets the image block; the others get field bars.
    for (int i = 0; i < kCardCount; ++i)
        column->addWidget(sellerProductSkeletonCard(i == 0, cards));
    column->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(frontstageListPadding(parent, 16, 16, 16));
    layout->addWidget(sellerProductCentred(cards, this), 1);
    clipToGivenHeight(this);
}

// ---- SellerProductFormBody ----

SellerProductFormBody::SellerProductFormBody(ProductFormServices services, bool isEditMode,
                                             std::function<void()> onQuickFill, QWidget *parent)
    : QWidget(parent)
    , m_isEditMode(isEditMode)
{
    setObjectName(u"sellerProductFormBody"_qs);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // With a resizable widget and no horizontal bar, the viewport follows the width of the scroll
    // area, so the form reflows on a narrow window and scrolls only vertically.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"sellerProductFormScrollView"_qs);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(m_scroll);

    auto *viewport = new QWidget;
    viewport->setObjectName(u"sellerProductFormViewport"_qs);
    auto *padded = new QVBoxLayout(viewport);
    padded->setContentsMargins(frontstageListPadding(parent, 16, 16, 16));
    auto *content = new QWidget;
    content->setObjectName(u"sellerProductFormContent"_qs);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // Created in both modes, so setUploadingImages() and retranslate() can use it without a null
    // check. While hidden it takes neither height nor spacing in the column.
    m_banner = new UploadStatusBanner(content);
    m_banner->setVisible(false);
    column->addWidget(m_banner);
    // In an edit m_quickFill stays null and the callback is dropped; code that touches the button
    // must test the pointer first.
    if (!isEditMode) {
        m_quickFill = new QuickFillButton(std::move(onQuickFill), content);
        column->addWidget(m_quickFill);
    }
    m_form = new ProductForm(std::move(services), std::nullopt, content);
    column->addWidget(m_form);
    column->addSpacing(24 - column->spacing());
    padded->addWidget(sellerProductCentred(content, viewport));
    // Takes up the spare height when the window is taller than the form, which keeps the content
    // at the top.
    padded->addStretch(1);
    m_scroll->setWidget(viewport);
}

void SellerProductFormBody::setUploadingImages(bool uploading)
{
    // A new product never shows the notice, even while its images upload; there the submit bar's
    // spinner is the sign of it.
    m_banner->setVisible(m_isEditMode && uploading);
}

void SellerProductFormBody::retranslate()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    if (auto *text = m_banner->findChild<QLabel *>(u"sellerProductUploadStatusText"_qs))
        text->setText(l.uploadingImages());
    if (m_quickFill)
        m_quickFill->setText(l.sellerProductQuickFillCoreFields());
}

// ---- SellerProductSubmitBar ----

SellerProductSubmitBar::SellerProductSubmitBar(std::function<void()> onSave, QWidget *parent)
    : QFrame(parent)
    , m_onSave(std::move(onSave))
{
    setObjectName(u"sellerProductStickySubmitBar"_qs);
    auto *row = new QHBoxLayout(this);
    // The top margin comes to 8 + 12 = 20: the shadow strip, then 12 px below the border line.
    row->setContentsMargins(16, kSubmitBarShadow + 12, 16, 12);
    m_button = makeFilledButton(QString(), parent);
    m_button->setParent(this);
    m_button->setObjectName(u"sellerProductPrimarySubmitButton"_qs);
    m_button->setMinimumHeight(kSubmitButtonHeight);
    m_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The spinner lives in a layout inside the button itself, at its left edge, so it can appear
    // without moving the button or its label.
    auto *inside = new QHBoxLayout(m_button);
    inside->setContentsMargins(20, 0, 20, 0);
    m_spinner = new ProgressSpinner(20, 2.5, m_button);
    m_spinner->setObjectName(u"sellerProductSubmitSpinner"_qs);
    m_spinner->setFixedSize(20, 20);
    m_spinner->setColor(kitScheme(parent).onSurface);
    m_spinner->setVisible(false);
    inside->addWidget(m_spinner, 0, Qt::AlignLeft | Qt::AlignVCenter);
    inside->addStretch(1);
    row->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, [this] { press(); });
    // Needs both the button and the spinner, so it comes after they are created.
    refresh();
}

void SellerProductSubmitBar::setState(State state)
{
    // An equal state is dropped before any widget is touched. After a language change the bar is
    // therefore redrawn only if some field differs, such as submitText in the new language.
    if (state == m_state)
        return;
    m_state = std::move(state);
    refresh();
}

void SellerProductSubmitBar::refresh()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    // The mode is recognised by comparing texts, not by a flag. The submitText passed in must be
    // in the catalogue's current language, or a new product would get the label and icon of an
    // edit.
    const bool publishing = m_state.submitText == l.addProduct();
    const QString label = publishing ? l.sellerProductPublishProduct() : l.sellerProductSaveProductChanges();
    const QString icon = publishing ? u"publish"_qs : u"save"_qs;
    m_button->setText(label);
    m_button->setAccessibleName(label);
    m_button->setProperty("iconName", icon);
    // A missing record does not disable the button: the press must still get through so that
    // press() can explain what is lacking.
    m_button->setEnabled(!isBusy() && m_state.canSave);
    if (isBusy()) {
        m_button->setIcon(QIcon());
        m_spinner->setVisible(true);
    } else {
        m_button->setIcon(kitIcon(icon, kitScheme(this).onPrimary, 18));
        m_button->setIconSize(QSize(18, 18));
        m_spinner->setVisible(false);
    }
}

void SellerProductSubmitBar::press()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    // Checked before the busy state, so a bar that has no record and is also submitting shows this
    // warning and not the wait notice.
    if (!m_state.hasFormData || !m_state.canSave) {
        AppToast::warning(this, l.pleaseFillProductInfoFirst());
        return;
    }
    // The button is disabled while busy, so a click does not get here; this answers direct calls
    // of press(). If both flags are set, the upload text wins.
    if (isBusy()) {
        AppToast::info(this, m_state.isUploadingImages ? l.uploadingImagesPleaseWait() : l.savingPleaseWait());
        return;
    }
    if (m_onSave)
        m_onSave();
}

void SellerProductSubmitBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const AppColorScheme &scheme = kitScheme(this);
    // The bar lifts off the form: a soft shadow rises above its top border.
    QLinearGradient shadow(0, 0, 0, kSubmitBarShadow);
    shadow.setColorAt(0, Qt::transparent);
    shadow.setColorAt(1, withOpacity(scheme.shadow, 0.10));
    // In a bar 80 high the shadow fills rows 0 to 7 and the surface the 72 rows from 8 down. The
    // border line is drawn last because it shares row 8 with the surface, which would otherwise
    // cover it.
    painter.fillRect(QRect(0, 0, width(), kSubmitBarShadow), shadow);
    painter.fillRect(QRect(0, kSubmitBarShadow, width(), height() - kSubmitBarShadow), scheme.surface);
    painter.fillRect(QRect(0, kSubmitBarShadow, width(), 1), scheme.outlineVariant);
}

} // namespace porlu::features::seller

#include "moc_seller_product_page_views.cpp"
