/*
 * Shows the product list's banners as cards and lets an administrator add, edit, enable or disable
 * them. m_data holds the last carousel received, and render() rebuilds the whole body from it and
 * from m_loading, m_error and m_switching, so state is changed first and render() called after.
 * Loads run through m_load and writes through m_actions; a successful write ends in
 * keepWriteAnswer(), which takes the carousel from the answer or loads it again. m_saving holds
 * back other writes while a form is saved, m_switching those to a banner whose status is on its
 * way.
 */
#include "features/admin/catalogue/activity_banner_management_page.h"

#include "features/admin/catalogue/activity_banner_item_dialog.h"
#include "features/admin/catalogue/taxonomy_review_widgets.h"
#include "features/admin/framework/admin_form_refusal.h"
#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/admin_page_layout.h"

#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/error/unified_403_handler.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/text_styles.h"

#include "porlu/api/api/admin_marketplace_ui_api.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace porlu::features::admin {

using namespace core;

namespace {

using CarouselAnswer = std::optional<api::MarketplaceUiProductListCarouselAdminResponse>;

const QColor kBannerGreen(0x2E, 0x7D, 0x32);
const QColor kBannerGrey(0x75, 0x75, 0x75);
const QColor kBannerBlue(0x19, 0x76, 0xD2);

// A missing or unrecognised status counts as not enabled: the card reads as disabled and its
// toggle asks for ENABLED.
bool bannerEnabled(const api::MarketplaceUiPlacementAdminResponse &item)
{
    return item.status && item.status->value() == api::MarketplaceUiPlacementAdminResponseStatusEnum::ENABLED;
}

// The trimmed key is the banner's identity on this page: m_switching, the button properties and
// the status request use this form, so " a " and "a" are the same banner.
QString bannerKey(const api::MarketplaceUiPlacementAdminResponse &item)
{
    return item.placementKey.value_or(QString()).trimmed();
}

// Works for any of the response's enums that have an unknown_default_open_api value; a null and an
// unrecognised value both read UNKNOWN.
template<class Enum>
QString bannerWireText(const std::optional<Enum> &value)
{
    if (!value || value->value() == Enum::unknown_default_open_api)
        return u"UNKNOWN"_qs;
    return value->wireText();
}

// A rounded box of one colour at low opacity with a label in that colour.
class BannerChip : public core::PlainLabel
{
public:
    // A pill gets wider margins and fully round ends, the other form a corner radius of 8. The
    // fixed size policy keeps the chip at the size of its text instead of letting a layout stretch
    // it.
    BannerChip(const QString &label, QColor colour, qreal fill, qreal border, bool pill)
        : m_colour(colour)
        , m_fill(fill)
        , m_border(border)
        , m_pill(pill)
    {
        setTextFormat(Qt::PlainText);
        setText(label);
        setTextColour(this, colour);
        setContentsMargins(pill ? 12 : 8, pill ? 6 : 2, pill ? 12 : 8, pill ? 6 : 2);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    // The inner scope ends the painter before QLabel opens its own, as a widget can have one
    // active painter at a time. The box is painted first so that the text lies on top of it.
    void paintEvent(QPaintEvent *event) override
    {
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(m_border > 0 ? QPen(withOpacity(m_colour, m_border), 1) : QPen(Qt::NoPen));
            painter.setBrush(withOpacity(m_colour, m_fill));
            // Half a pixel inwards puts the one-pixel border on pixel centres, inside the widget.
            // A 60 by 24 chip gets a box of 59 by 23, and as a pill a radius of 11.5.
            const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
            const qreal radius = m_pill ? box.height() / 2 : 8;
            painter.drawRoundedRect(box, radius, radius);
        }
        QLabel::paintEvent(event);
    }

private:
    QColor m_colour;
    qreal m_fill;
    qreal m_border;
    bool m_pill;
};

// The new widgets have no parent yet, so the colours and text styles are taken from context. The
// caller gives the card its parent by adding it to a layout.
QWidget *bannerSummaryCard(const QString &label, const QString &value, const QString &icon, QWidget *context)
{
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new IconLabel(icon, 24, kitScheme(context).primary));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *number = makePlainLabel(value, themeTextStyle(context, TextStyle::titleLarge, QFont::Bold));
    number->setObjectName(u"bannerCount"_qs);
    texts->addWidget(number);
    texts->addWidget(makePlainLabel(
        label, themeTextStyle(context, TextStyle::bodySmall, std::nullopt, kitScheme(context).onSurfaceVariant)));
    row->addLayout(texts, 1);
    auto *card = new FrontstageCard(inner);
    card->setPadding(QMargins(16, 16, 16, 16));
    card->setFixedWidth(180);
    return card;
}

QWidget *bannerItemImage(const std::optional<QString> &address, QWidget *context)
{
    const QColor surface = kitScheme(context).surfaceContainer;
    // A blank address gets the neutral picture icon and one with another scheme the broken one;
    // neither reaches the image loader.
    const QString url = address.value_or(QString()).trimmed();
    const QString scheme = QUrl(url).scheme().toLower();
    auto *box = new RoundedPanel(surface, QColor(Qt::transparent), 8);
    box->setObjectName(u"bannerImage"_qs);
    box->setFixedSize(96, 72);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    const QColor iconColour = kitScheme(context).onSurfaceVariant;
    if (url.isEmpty()) {
        layout->addWidget(new IconLabel(u"image_outlined"_qs, 28, iconColour), 0, Qt::AlignCenter);
        return box;
    }
    // Pictures come only from web addresses; anything else is shown as broken, never opened.
    if (scheme != u"http" && scheme != u"https") {
        layout->addWidget(new IconLabel(u"broken_image_outlined"_qs, 28, iconColour), 0, Qt::AlignCenter);
        return box;
    }
    CachedNetworkImage::Options options;
    options.url = url;
    options.width = 96;
    options.height = 72;
    options.borderRadius = 8;
    // The form accepts a picture address on any host, and the object storage headers are switched
    // off for this request.
    options.objectStorageHeaders = false;
    layout->addWidget(new CachedNetworkImage(options, new IconLabel(u"image_outlined"_qs, 28, iconColour),
                                             new IconLabel(u"broken_image_outlined"_qs, 28, iconColour)));
    return box;
}

QWidget *bannerDetailRow(const QString &label, const QString &value, QWidget *context)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(0);
    QLabel *name = makePlainLabel(
        label, themeTextStyle(context, TextStyle::bodySmall, std::nullopt, kitScheme(context).onSurfaceVariant));
    // The fixed width lines up the values of successive rows, and the top alignment keeps the name
    // beside the first line when a value wraps.
    name->setFixedWidth(112);
    layout->addWidget(name, 0, Qt::AlignTop);
    QLabel *text = makePlainLabel(value, themeTextStyle(context, TextStyle::bodySmall));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(text, 1);
    return row;
}

// T is deduced from the std::function argument, which a bare lambda would not allow. That is why
// the callers spell out the type of their call variable instead of using auto.
template<class T>
QCoro::Task<T> bannerWrapped(std::function<QCoro::Task<T>()> call)
{
    return ApiWrapper::wrap<T>(std::move(call));
}

} // namespace

ActivityBannerManagementPage::ActivityBannerManagementPage(const api::AdminMarketplaceUiApi &api, QWidget *parent)
    : QWidget(parent)
    , m_api(api)
{
    setObjectName(u"activityBannerManagementPage"_qs);
    m_refreshButton = new QToolButton;
    m_refreshButton->setObjectName(u"bannerRefresh"_qs);
    m_refreshButton->setToolTip(core::plainToolTip(u"刷新"_qs));
    m_refreshButton->setAccessibleName(u"刷新"_qs);
    m_refreshButton->setIcon(kitIcon(u"refresh"_qs, kitScheme(this).onSurface, 24));
    m_refreshButton->setAutoRaise(true);
    connect(m_refreshButton, &QToolButton::clicked, this, [this] { reload(); });
    m_addButton = makeFilledButton(u"新增橫幅"_qs, this, u"add"_qs);
    m_addButton->setObjectName(u"bannerAdd"_qs);
    connect(m_addButton, &QPushButton::clicked, this, [this] { openEditor(std::nullopt); });
    auto *body = new QWidget;
    // render() refills this inner layout. The frame with the refresh and add buttons lies outside
    // it, so those two live through each rebuild and updateButtons() can reach them by pointer.
    m_bodyHost = new QVBoxLayout(body);
    m_bodyHost->setContentsMargins(0, 0, 0, 0);
    m_frame = new AdminPageBase(u"活動橫幅管理"_qs, body, {m_refreshButton}, m_addButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    render();
    reload();
}

// A null date reads as no limit. Others are converted to the local zone, unlike the form, which
// shows and takes them in UTC.
QString ActivityBannerManagementPage::formatDate(const std::optional<api::WireDateTime> &value)
{
    if (!value)
        return u"不限"_qs;
    return value->toQDateTime().toLocalTime().toString(u"yyyy/MM/dd HH:mm"_qs);
}

void ActivityBannerManagementPage::reload()
{
    // A QCoro task starts running when it is called, so loadCarousel() has already set the loading
    // flag and rendered once by the time launch() receives it.
    m_load.launch(loadCarousel(), u"ActivityBannerManagementPage.load"_qs);
}

QCoro::Task<> ActivityBannerManagementPage::loadCarousel()
{
    // A refresh with data at hand keeps the cards on screen, and only a load without data shows
    // the spinner. The old error is cleared as well, since render() would otherwise go on showing
    // its panel.
    m_load.begin(m_data ? LoadState::content : LoadState::loading);
    m_loading = true;
    m_error.reset();
    updateButtons();
    render();
    std::function<QCoro::Task<CarouselAnswer>()> call = [api = &m_api] { return api->getProductListCarousel(); };
    // The wait can end in Cancelled when a newer load overtakes this one. Nothing below then runs,
    // so an outdated reply does not replace m_data.
    auto reply = co_await m_load.guard(attempt(bannerWrapped(std::move(call))));
    m_loading = false;
    updateButtons();
    if (!reply) {
        // m_data stays as it was. render() tests m_error before the items, so the panel takes the
        // place of the cards while the header still counts the earlier ones. The toast adds what
        // failed, the panel shows the bare reason.
        m_error = adminFailureText(QString(), reply.failure());
        m_load.show(LoadState::error);
        AppToast::error(this, adminFailureText(u"載入活動橫幅失敗: "_qs, reply.failure()));
        render();
        co_return;
    }
    // An answer without a body counts as an empty carousel here, whereas keepWriteAnswer() takes
    // it as a cause to load again.
    m_data = reply->value_or(api::MarketplaceUiProductListCarouselAdminResponse());
    m_load.show(m_data->items.isEmpty() ? LoadState::empty : LoadState::content);
    render();
}

// Brings the buttons in line with the flags without a rebuild, for changes that leave the cards as
// they are, such as m_saving going up and down under an open form.
void ActivityBannerManagementPage::updateButtons()
{
    m_refreshButton->setEnabled(!m_loading);
    m_addButton->setEnabled(!m_saving);
    if (!m_body)
        return;
    for (QPushButton *button : m_body->findChildren<QPushButton *>()) {
        // Only buttons marked with bannerAction are touched; an unset property gives an invalid
        // QVariant. The retry button and the one for the first banner carry no mark and are left
        // alone.
        const QString key = button->property("placementKey").toString();
        if (button->property("bannerAction").isValid())
            button->setEnabled(!m_saving && !m_switching.contains(key));
    }
}

// Builds a complete new body and swaps it in, so no pointer to a widget of the former body should
// be kept across a call.
void ActivityBannerManagementPage::render()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addSpacing(24);
    // The order of the branches matters: the spinner needs both a running load and no data, an
    // error outranks older items, and the last branch takes what remains, no items or no data at
    // all.
    if (m_loading && !m_data) {
        column->addSpacing(80);
        auto *spinner = new ProgressSpinner(36);
        spinner->setObjectName(u"bannerLoading"_qs);
        column->addWidget(spinner, 0, Qt::AlignHCenter);
        column->addSpacing(80);
    } else if (m_error) {
        auto *inner = new QWidget;
        auto *panel = new QVBoxLayout(inner);
        panel->setSpacing(16);
        // QColor ignores the alpha bits of a plain RGB number, so this red is opaque although none
        // are given.
        panel->addWidget(new IconLabel(u"error_outline"_qs, 40, QColor(0xD32F2F)), 0, Qt::AlignHCenter);
        QLabel *message = makePlainLabel(*m_error, themeTextStyle(this, TextStyle::bodyMedium));
        message->setObjectName(u"bannerErrorMessage"_qs);
        message->setWordWrap(true);
        message->setAlignment(Qt::AlignCenter);
        panel->addWidget(message);
        QPushButton *retry = makeFilledButton(u"重試"_qs, this, u"refresh"_qs);
        retry->setObjectName(u"bannerRetry"_qs);
        connect(retry, &QPushButton::clicked, this, [this] { reload(); });
        panel->addWidget(retry, 0, Qt::AlignHCenter);
        auto *card = new FrontstageCard(inner);
        card->setObjectName(u"bannerErrorPanel"_qs);
        card->setPadding(QMargins(24, 24, 24, 24));
        column->addWidget(card);
    } else if (m_data && !m_data->items.isEmpty()) {
        for (const api::MarketplaceUiPlacementAdminResponse &item : std::as_const(m_data->items)) {
            column->addWidget(buildItemCard(item));
            column->addSpacing(16);
        }
    } else {
        auto *inner = new QWidget;
        auto *panel = new QVBoxLayout(inner);
        panel->setSpacing(16);
        panel->addWidget(new IconLabel(u"view_carousel_outlined"_qs, 40, kitScheme(this).onSurfaceVariant), 0,
                         Qt::AlignHCenter);
        QLabel *message = makePlainLabel(u"目前沒有活動橫幅"_qs, themeTextStyle(this, TextStyle::bodyMedium));
        message->setAlignment(Qt::AlignCenter);
        panel->addWidget(message);
        QPushButton *first = makeFilledButton(u"新增第一個橫幅"_qs, this, u"add"_qs);
        first->setObjectName(u"bannerAddFirst"_qs);
        connect(first, &QPushButton::clicked, this, [this] { openEditor(std::nullopt); });
        panel->addWidget(first, 0, Qt::AlignHCenter);
        auto *card = new FrontstageCard(inner);
        card->setObjectName(u"bannerEmptyPanel"_qs);
        card->setPadding(QMargins(24, 24, 24, 24));
        column->addWidget(card);
    }
    // Room below the last card, so the floating button never covers its buttons.
    column->addSpacing(72);
    column->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"bannerScroll"_qs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    // The buttons were just built enabled. updateButtons() has to follow the swap, or a banner
    // that is being switched could be clicked again.
    taxonomy::replaceBody(m_bodyHost, m_body, scroll);
    updateButtons();
}

// Needs no data: before the first answer the four counters show 0.
QWidget *ActivityBannerManagementPage::buildHeader()
{
    auto *header = new QWidget;
    header->setObjectName(u"bannerHeader"_qs);
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makePlainLabel(u"商品列表活動橫幅"_qs, themeTextStyle(this, TextStyle::titleLarge, QFont::Bold)));
    column->addSpacing(8);
    QLabel *description =
        makePlainLabel(u"管理商品列表上方的活動入口。日常新增與修改使用單筆儲存，不會覆蓋其他橫幅。"_qs,
                       themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, kitScheme(this).onSurfaceVariant));
    description->setWordWrap(true);
    column->addWidget(description);
    column->addSpacing(24);
    // A named empty list lets the conditional below yield a reference; with a temporary in its
    // place the items would be copied.
    const QList<api::MarketplaceUiPlacementAdminResponse> none;
    const QList<api::MarketplaceUiPlacementAdminResponse> &items = m_data ? m_data->items : none;
    qsizetype enabled = 0;
    qsizetype visible = 0;
    // Enabled and visible are counted apart, as a banner can be enabled without being visible now.
    // Three banners, two enabled and one of them visible, give 3, 2 and 1.
    for (const api::MarketplaceUiPlacementAdminResponse &item : items) {
        enabled += bannerEnabled(item) ? 1 : 0;
        visible += item.visibleNow.value_or(false) ? 1 : 0;
    }
    // This count comes from the buyer preview the server sends along, not from the items above,
    // and stays 0 when any part of the preview is missing.
    qsizetype buyers = 0;
    if (m_data && m_data->buyerPreview && m_data->buyerPreview->productListCarousel)
        buyers = m_data->buyerPreview->productListCarousel->items.size();
    auto *cards = new QWidget;
    auto *flow = new FlowLayout(cards, 12, 12, false);
    flow->setContentsMargins(0, 0, 0, 0);
    const std::pair<QString, std::pair<qsizetype, QString>> counters[] = {
        {u"全部項目"_qs, {items.size(), u"view_carousel"_qs}},
        {u"已啟用"_qs, {enabled, u"visibility"_qs}},
        {u"目前可見"_qs, {visible, u"visibility_outlined"_qs}},
        {u"買家預覽"_qs, {buyers, u"shopping_bag"_qs}},
    };
    int at = 0;
    for (const auto &[label, figure] : counters) {
        QWidget *card = bannerSummaryCard(label, QString::number(figure.first), figure.second, this);
        card->setObjectName(u"bannerSummary_"_qs + QString::number(at++));
        flow->addWidget(card);
    }
    column->addWidget(cards);
    return header;
}

// Draws one banner from its item plus m_switching. The state shown is that of the last answer, so
// a card keeps its old status while a switch is on its way.
QWidget *ActivityBannerManagementPage::buildItemCard(const api::MarketplaceUiPlacementAdminResponse &item)
{
    const QString key = bannerKey(item);
    const bool enabled = bannerEnabled(item);
    const QColor secondary = kitScheme(this).onSurfaceVariant;
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(bannerItemImage(item.imageUrl, this), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *titleLine = new QWidget;
    auto *titleFlow = new FlowLayout(titleLine, 8, 8, false);
    titleFlow->setContentsMargins(0, 0, 0, 0);
    const QString title = item.title.value_or(QString()).trimmed();
    QLabel *titleLabel = makePlainLabel(title.isEmpty() ? u"未命名活動"_qs : title,
                                        themeTextStyle(this, TextStyle::titleMedium, QFont::Bold));
    titleLabel->setObjectName(u"bannerTitle"_qs);
    titleFlow->addWidget(titleLabel);
    auto *status =
        new BannerChip(enabled ? u"已啟用"_qs : u"已停用"_qs, enabled ? kBannerGreen : kBannerGrey, 0.12, 0.45, false);
    status->setObjectName(u"bannerStatus"_qs);
    titleFlow->addWidget(status);
    if (item.visibleNow.value_or(false)) {
        auto *seen = new BannerChip(u"買家可見"_qs, kBannerBlue, 0.12, 0.45, false);
        seen->setObjectName(u"bannerVisible"_qs);
        titleFlow->addWidget(seen);
    }
    texts->addWidget(titleLine);
    const QString subtitle = item.subtitle.value_or(QString()).trimmed();
    if (!subtitle.isEmpty()) {
        texts->addSpacing(8);
        QLabel *sub = makePlainLabel(subtitle, themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, secondary));
        sub->setWordWrap(true);
        texts->addWidget(sub);
    }
    texts->addSpacing(16);
    auto *pills = new QWidget;
    auto *pillFlow = new FlowLayout(pills, 8, 8, false);
    pillFlow->setContentsMargins(0, 0, 0, 0);
    const QColor onSurface = kitScheme(this).onSurface;
    const std::pair<QString, QString> pillTexts[] = {
        {u"Key"_qs, key.isEmpty() ? u"未設定"_qs : item.placementKey.value_or(QString())},
        {u"類型"_qs, bannerWireText(item.placementType)},
        {u"動作"_qs, bannerWireText(item.actionType)},
        {u"排序"_qs, QString::number(item.priority.value_or(0))},
    };
    for (const auto &[label, value] : pillTexts) {
        auto *pill = new BannerChip(label + u": "_qs + value, onSurface, 0.06, 0, true);
        pill->setObjectName(u"bannerPill_"_qs + label);
        pillFlow->addWidget(pill);
    }
    texts->addWidget(pills);
    top->addLayout(texts, 1);
    column->addLayout(top);
    column->addSpacing(16);
    // The word for no value appears for null alone; an empty string from the server gives an empty
    // row.
    column->addWidget(bannerDetailRow(u"Action Value"_qs, item.actionValue.value_or(u"無"_qs), this));
    column->addWidget(bannerDetailRow(u"開始時間"_qs, formatDate(item.startsAt), this));
    column->addWidget(bannerDetailRow(u"結束時間"_qs, formatDate(item.endsAt), this));
    column->addWidget(bannerDetailRow(u"更新時間"_qs, formatDate(item.updatedAt), this));
    const QString metadata = item.metadataJson.value_or(QString()).trimmed();
    if (!metadata.isEmpty())
        column->addWidget(bannerDetailRow(u"Metadata"_qs, metadata, this));
    column->addSpacing(16);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    const QString suffix = key.isEmpty() ? u"none"_qs : key;
    QPushButton *edit = makeTextButton(u"編輯"_qs, this, u"edit"_qs);
    edit->setObjectName(u"bannerEdit_"_qs + suffix);
    // These two properties are what updateButtons() goes by. A new card button that starts a write
    // needs both, or it stays clickable during a save or a switch.
    edit->setProperty("bannerAction", true);
    edit->setProperty("placementKey", key);
    // The handler holds its own copy of the item, so it does not depend on m_data, which a later
    // answer replaces.
    connect(edit, &QPushButton::clicked, this, [this, item] { openEditor(item); });
    buttons->addWidget(edit);
    // The label names what a click will do, the opposite of the status chip. While the key is
    // being switched the icon is left out, which makes room for the spinner below.
    QPushButton *toggle = makeOutlinedButton(enabled ? u"停用"_qs : u"啟用"_qs, this,
                                             m_switching.contains(key) ? QString()
                                             : enabled                 ? u"pause"_qs
                                                                       : u"play_arrow"_qs);
    toggle->setObjectName(u"bannerToggle_"_qs + suffix);
    toggle->setProperty("bannerAction", true);
    toggle->setProperty("placementKey", key);
    if (!key.isEmpty() && m_switching.contains(key)) {
        auto *inside = new QHBoxLayout(toggle);
        inside->setContentsMargins(20, 0, 0, 0);
        auto *spinner = new ProgressSpinner(16, 2);
        spinner->setObjectName(u"bannerToggleSpinner"_qs);
        inside->addWidget(spinner, 0, Qt::AlignVCenter);
        inside->addStretch(1);
    }
    connect(toggle, &QPushButton::clicked, this, [this, item] { toggleStatus(item); });
    buttons->addWidget(toggle);
    column->addLayout(buttons);
    auto *card = new FrontstageCard(inner);
    card->setObjectName(u"bannerCard_"_qs + suffix);
    card->setPadding(QMargins(16, 16, 16, 16));
    return card;
}

// Different banners can be switched at the same time, but one key has one request under way at
// most. A blank key is turned away first, so m_switching holds no empty key and cards without one
// are not locked together.
void ActivityBannerManagementPage::toggleStatus(const api::MarketplaceUiPlacementAdminResponse &item)
{
    const QString key = bannerKey(item);
    if (key.isEmpty()) {
        AppToast::error(this, u"此項目缺少 placementKey，無法更新狀態"_qs);
        return;
    }
    if (m_switching.contains(key) || m_saving)
        return;
    // The key goes in before render() so that the rebuilt card shows the spinner and its buttons
    // are disabled before the request leaves.
    m_switching.insert(key);
    render();
    m_actions.launch(sendStatus(key, bannerEnabled(item)), u"ActivityBannerManagementPage.toggle"_qs);
}

// Takes the key by value: the caller returns while this coroutine waits, and a reference parameter
// could dangle after the first suspension.
QCoro::Task<> ActivityBannerManagementPage::sendStatus(QString placementKey, bool wasEnabled)
{
    api::MarketplaceUiPlacementStatusUpdateRequest request;
    request.placementKey = placementKey;
    // The target is the opposite of what the card showed, not of the server's present state: a
    // card that read enabled asks for DISABLED even if someone else has disabled the banner since.
    request.status = wasEnabled ? api::MarketplaceUiPlacementStatusUpdateRequestStatusEnum::DISABLED
                                : api::MarketplaceUiPlacementStatusUpdateRequestStatusEnum::ENABLED;
    std::function<QCoro::Task<CarouselAnswer>()> call = [api = &m_api, request] {
        return api->updateProductListCarouselItemStatus(request);
    };
    auto reply = co_await m_actions.guard(attempt(bannerWrapped(std::move(call))));
    if (!reply) {
        // The key has to leave m_switching before render(), or the rebuilt card would keep its
        // spinner and locked buttons.
        m_switching.remove(placementKey);
        AppToast::error(this, adminFailureText(u"更新狀態失敗: "_qs, reply.failure()));
        render();
        co_return;
    }
    // The key stays marked until the new carousel is in, so the card does not become clickable
    // with its old status. A false result means the page is gone, and its members must not be
    // touched.
    if (!co_await m_actions.guard(keepWriteAnswer(std::move(*reply))))
        co_return;
    m_switching.remove(placementKey);
    AppToast::success(this, wasEnabled ? u"已停用活動橫幅"_qs : u"已啟用活動橫幅"_qs);
    render();
}

// Settles a write that has already succeeded and returns whether the page still exists. A failed
// reload does not turn the write into a failure: loadCarousel() reports it itself, and this still
// returns true.
QCoro::Task<bool> ActivityBannerManagementPage::keepWriteAnswer(CarouselAnswer answer)
{
    if (answer) {
        m_data = std::move(answer);
        m_error.reset();
        m_load.show(m_data->items.isEmpty() ? LoadState::empty : LoadState::content);
        co_return true;
    }
    // No body: the whole carousel again. A newer load overtaking this one still ends the write.
    QPointer<ActivityBannerManagementPage> self(this);
    // Cancelled is caught because it concerns the load alone; passed on, it would end the caller
    // before it clears its flag and reports the success.
    try {
        co_await loadCarousel();
    } catch (const Cancelled &) {
    }
    co_return !self.isNull();
}

// One form at a time. editAndSave() runs until its first wait as soon as it is called, so m_dialog
// is set before a second click can arrive.
void ActivityBannerManagementPage::openEditor(const std::optional<api::MarketplaceUiPlacementAdminResponse> &item)
{
    if (m_saving || m_dialog)
        return;
    m_actions.launch(editAndSave(item), u"ActivityBannerManagementPage.save"_qs);
}

QCoro::Task<> ActivityBannerManagementPage::editAndSave(std::optional<api::MarketplaceUiPlacementAdminResponse> item)
{
    // A new banner never replaces one that holds its key: the server refuses a taken key.
    const bool creating = !item || item->placementKey.value_or(QString()).trimmed().isEmpty();
    // The form deletes itself once closed, so the code after the wait must not use this pointer;
    // the result travels through the shared answer instead.
    auto *dialog = new ActivityBannerItemDialog(std::move(item), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (creating && m_data) {
        // Keys are collected only for a new banner, since an edit would find its own among them.
        // They are trimmed because validateNewKey() compares them with trimmed text.
        QStringList taken;
        for (const auto &listed : m_data->items) {
            if (listed.placementKey && !listed.placementKey->trimmed().isEmpty())
                taken << listed.placementKey->trimmed();
        }
        dialog->setTakenKeys(std::move(taken));
    }
    m_dialog = dialog;
    // The banner is sent while the form shows: a refusal keeps it open with what was typed and says why.
    auto answer = std::make_shared<CarouselAnswer>();
    QPointer<ActivityBannerManagementPage> self(this);
    dialog->setSave([self, answer, creating](api::MarketplaceUiPlacementAdminRequest body) -> QCoro::Task<> {
        if (!self)
            co_return;
        // Set for the length of the request, this disables the add button and the cards' buttons
        // and makes toggleStatus() and openEditor() return early.
        self->m_saving = true;
        self->updateButtons();
        std::function<QCoro::Task<CarouselAnswer>()> call = [api = &self->m_api, body, creating] {
            // The second argument is true for a new banner and left unset for an edit, which is
            // meant to write over the banner holding the key.
            return api->upsertProductListCarouselItem(body, creating ? std::optional<bool>(true) : std::nullopt);
        };
        auto reply = co_await self->m_actions.guard(attempt(bannerWrapped(std::move(call))));
        // The flag is cleared before the reply is looked at, so a refusal leaves the page usable
        // too. Throwing FormRefusal is how the action reports failure; returning normally lets the
        // form close as saved.
        self->m_saving = false;
        self->updateButtons();
        if (!reply)
            throw FormRefusal(reply.failure(), adminFailureText(u"儲存活動橫幅失敗: "_qs, reply.failure()));
        *answer = std::move(*reply);
    });
    // Turns the closing of the form into a value the coroutine can wait for: true when it was
    // accepted, false when it was cancelled.
    Completer<bool> closed;
    connect(dialog, &QDialog::finished, dialog,
            [closed](int result) mutable { closed.complete(result == QDialog::Accepted); });
    // Covers a form deleted without being finished, which would otherwise leave the wait below
    // without an answer. After an ordinary close this signal follows as well, because the form
    // deletes itself.
    connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(false); });
    // open() returns at once, unlike exec(), so the event loop goes on and the wait below does not
    // block it.
    dialog->open();
    const bool saved = co_await m_actions.guard(closed.value());
    if (!saved)
        co_return;
    // The save action cleared the flag when its reply came. It is raised again because
    // keepWriteAnswer() may have to load the carousel, and no other write should start in between.
    m_saving = true;
    if (!co_await m_actions.guard(keepWriteAnswer(std::move(*answer))))
        co_return;
    // Cleared before render(), whose closing updateButtons() enables the add button and the new
    // cards' buttons by this flag.
    m_saving = false;
    AppToast::success(this, u"活動橫幅已儲存"_qs);
    render();
}

} // namespace porlu::features::admin

#include "moc_activity_banner_management_page.cpp"
