/*
 * Shows the seller's creator contents and lets the seller add, edit, publish and archive them.
 * Loading fills the shared state (contents, product names, loading flag, error), and render()
 * rebuilds the visible part of the list from that state alone. Two separate runners carry the
 * coroutines: m_load for reading the list and naming its products, m_actions for the editor and
 * the changes. A successful change does not touch the list itself but starts a new load. Once the
 * session has ended, no load starts any more.
 */
#include "features/seller/presentation/creator_contents/seller_creator_contents_page.h"

#include "features/seller/presentation/creator_contents/creator_content_editor_dialog.h"
#include "features/seller/presentation/creator_contents/seller_creator_content_card.h"
#include "features/seller/presentation/widgets/seller_tool_views.h"

#include "app_localizations.h"
#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/auth/sign_out_clean_ups.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/logger_config.h"
#include "localizations_scope.h"

#include "porlu/api/api/seller_creator_content_controller_api.h"
#include "porlu/api/api/stores_api.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace porlu::features::seller {

using namespace core;
using api::CreatorContentResponse;
using api::CreatorContentUpsertRequest;

namespace {

// Room below the list for the floating add button.
constexpr qreal kCreatorContentsListBottom = 88;
// A button 56 high at this distance from the bottom edge covers the lowest 72, which leaves 16 of
// the 88 reserved below the list as a gap above it.
constexpr int kCreatorContentsFloatingInset = 16;

// The button shows an icon only, so the tooltip text also serves as its accessible name.
QToolButton *creatorContentsBarButton(const QString &icon, const QString &tooltip, const QString &objectName,
                                      QWidget *context)
{
    auto *button = new QToolButton(context);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setIcon(kitIcon(icon, kitScheme(context).onSurface, 24));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(core::plainToolTip(tooltip));
    button->setAccessibleName(tooltip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// A content with an id is updated, one without is added.
QCoro::Task<std::optional<CreatorContentResponse>> storeCreatorContent(api::SellerCreatorContentControllerApi *contents,
                                                                       std::optional<qint64> id,
                                                                       CreatorContentUpsertRequest request)
{
    // The request is a by-value parameter, so the coroutine keeps its own copy while it waits;
    // `contents` is only a pointer and has to outlive the call.
    if (id)
        co_return co_await contents->update(*id, std::move(request));
    co_return co_await contents->create(std::move(request));
}

} // namespace

// A text centred in the width, with 64 above and below.
class SellerCreatorContentsPage::StatePanel : public QWidget
{
public:
    // `context` is used for the text style only. The panel has no parent until render() puts it
    // into the column.
    StatePanel(const QString &text, const QString &objectName, const QWidget *context)
    {
        setObjectName(objectName);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 64, 0, 64);
        QLabel *label = makePlainLabel(text, UIText::bodyMedium(context), this);
        label->setObjectName(u"sellerCreatorContentsStateText"_qs);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        column->addWidget(label);
    }
};

SellerCreatorContentsPage::SellerCreatorContentsPage(SellerCreatorContentsPageServices services,
                                                     std::function<void()> onBack, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
    , m_logger(LoggerConfig::getLogger(u"SellerCreatorContentsPage"_qs))
{
    const auto &l = l10n::catalogue();
    setObjectName(u"sellerCreatorContentsPage"_qs);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ThemeHelper::getBackgroundColor(this));
    setPalette(palette);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_refreshButton =
        creatorContentsBarButton(u"refresh"_qs, l.refresh(), u"sellerCreatorContentsRefreshButton"_qs, this);
    // The button goes through startLoad(), which hands the coroutine to m_load; the refresh
    // indicator below calls load() itself and receives the task.
    connect(m_refreshButton, &QToolButton::clicked, this, &SellerCreatorContentsPage::startLoad);
    m_addButton = creatorContentsBarButton(u"add"_qs, l.sellerCreatorContentsAddContent(),
                                           u"sellerCreatorContentsAddButton"_qs, this);
    connect(m_addButton, &QToolButton::clicked, this, [this] { openEditor(std::nullopt); });
    AppBarOptions bar;
    bar.titles = l.sellerCreatorContentsTitle();
    bar.actions = {m_refreshButton, m_addButton};
    // Has to be read before the next line moves `onBack` away. Without a callback the bar is told
    // that it cannot pop.
    bar.canPop = static_cast<bool>(onBack);
    bar.onBack = std::move(onBack);
    outer->addWidget(AppBarBase::build(this, std::move(bar)));

    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"sellerCreatorContentsScroll"_qs);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *inner = new QWidget;
    inner->setObjectName(u"sellerCreatorContentsList"_qs);
    m_column = new QVBoxLayout(inner);
    m_column->setContentsMargins(frontstageListPadding(this, 16, 16, kCreatorContentsListBottom));
    m_column->setSpacing(0);
    // Takes up the spare height, so short content stays at the top. render() inserts at index 0,
    // which keeps this stretch last.
    m_column->addStretch(1);
    scroll->setWidget(inner);
    m_refresh = new RefreshIndicator(
        scroll, [this] { return load(); }, this);
    outer->addWidget(m_refresh, 1);

    const AppColorScheme &scheme = kitScheme(this);
    // Belongs to the page and to no layout, so it can float over the list; placeFloatingButton()
    // sets its position by hand.
    m_floatingAdd = new QPushButton(l.sellerCreatorContentsAddContent(), this);
    m_floatingAdd->setObjectName(u"sellerCreatorContentsFloatingAddButton"_qs);
    m_floatingAdd->setAccessibleName(m_floatingAdd->text());
    m_floatingAdd->setIcon(kitIcon(u"add"_qs, scheme.onPrimaryContainer, 24));
    m_floatingAdd->setIconSize(QSize(24, 24));
    m_floatingAdd->setCursor(Qt::PointingHandCursor);
    m_floatingAdd->setMinimumHeight(56);
    m_floatingAdd->setStyleSheet(
        u"QPushButton { background: %1; color: %2; border: none; border-radius: 16px; padding: 0 20px 0 16px;"
        " font-weight: 600; }"
        " QPushButton:hover { background: %3; }"_qs.arg(
            cssColor(scheme.primaryContainer), cssColor(scheme.onPrimaryContainer),
            cssColor(blendOver(scheme.primaryContainer, withOpacity(scheme.onPrimaryContainer, 0.08)))));
    connect(m_floatingAdd, &QPushButton::clicked, this, [this] { openEditor(std::nullopt); });
    placeFloatingButton();

    render();
    // The ended session's contents ask nothing more: a running load is dropped and none starts.
    onSessionEnded(this, [this] {
        // The flag keeps later loads from starting, but one already waiting would not see it;
        // begin() takes care of that one.
        m_sessionEnded = true;
        m_load.begin();
        m_actions.restart();
    });
    startLoad();
}

SellerCreatorContentsPage::~SellerCreatorContentsPage() = default;

CreatorContentEditorDialog *SellerCreatorContentsPage::editor() const
{
    return m_editor;
}

void SellerCreatorContentsPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout moves the floating button, so it is put back into its corner after every change of
    // size.
    placeFloatingButton();
}

void SellerCreatorContentsPage::placeFloatingButton()
{
    m_floatingAdd->adjustSize();
    // The height is kept at 56 or more even if the hint is smaller. On a page of 400 by 700, a
    // button of 180 by 56 lands at x = 400 - 180 - 16 = 204 and y = 700 - 56 - 16 = 628.
    const QSize size = m_floatingAdd->sizeHint().expandedTo(QSize(0, 56));
    m_floatingAdd->setGeometry(width() - size.width() - kCreatorContentsFloatingInset,
                               height() - size.height() - kCreatorContentsFloatingInset, size.width(), size.height());
    // The list is a sibling that covers the same area, so the button has to be on top to be seen
    // and pressed.
    m_floatingAdd->raise();
}

void SellerCreatorContentsPage::startLoad()
{
    if (m_sessionEnded)
        return;
    m_load.launch(load(), u"SellerCreatorContentsPage.load"_qs);
}

QCoro::Task<> SellerCreatorContentsPage::load()
{
    // Checked here as well as in startLoad(), because the refresh indicator calls this function
    // directly.
    if (m_sessionEnded)
        co_return;
    // A newer load drops this one at its await: only the newest answer is shown.
    m_load.begin();
    // Set and rendered before the await, so the progress bar replaces the list and the refresh
    // button is disabled while the answer is on its way.
    m_loading = true;
    m_error.reset();
    render();
    api::SellerCreatorContentControllerApi *contents = &m_services.contents;
    auto answer = co_await m_load.guard(attempt(contents->listMine()));
    // Only the newest load gets here. A dropped one leaves the flag alone, which is right because
    // the load that replaced it is still running.
    m_loading = false;
    if (!answer) {
        m_logger.warning(u"Failed to load creator contents"_qs, answer.describeForLog());
        // The contents loaded before stay, unseen while the failure shows.
        m_error = l10n::catalogue().sellerCreatorContentsLoadFailed();
        // m_error has to be set first: render() picks the error panel by it.
        render();
        AppToast::error(this, *m_error);
        co_return;
    }
    // An answer without a list counts as an empty one, which leads to the empty panel and not to
    // the error.
    m_contents = answer->value_or(QList<CreatorContentResponse>());
    // The cards appear at once, with the names known from an earlier load if there are any;
    // nameProducts() renders again when the fresh names are in.
    render();
    co_await nameProducts();
}

// The contents name their product by id only; the seller's own products give the names. A failure leaves
// the ids alone on the cards.
QCoro::Task<> SellerCreatorContentsPage::nameProducts()
{
    // Only the first page of this size is asked for, so a content whose product lies beyond it
    // shows the id alone.
    constexpr qint64 kNamedProducts = 100;
    api::StoresApi *stores = m_services.stores;
    // Without a single product id there is nothing to name, and the request is saved.
    const bool anyProduct = std::any_of(m_contents.cbegin(), m_contents.cend(),
                                        [](const CreatorContentResponse &content) { return content.productId; });
    if (!stores || !anyProduct)
        co_return;
    // Guarded by m_load like the list itself, so a newer load also drops the naming of the older
    // contents.
    auto answer = co_await m_load.guard(
        attempt(stores->searchMyStoreProducts(api::StoreProductSearchParam{}, 0, kNamedProducts)));
    if (!answer) {
        m_logger.warning(u"Failed to load the seller's products to name the creator contents' products"_qs,
                         answer.describeForLog());
        co_return;
    }
    QHash<qint64, QString> names;
    if (*answer) {
        for (const api::Product &product : (*answer)->content) {
            const QString title = product.title.trimmed();
            // A product with a blank title gets no entry, so its card leaves the name line out and
            // does not show an empty name.
            if (!title.isEmpty())
                names.insert(product.id, title);
        }
    }
    // The whole map is replaced, so names of products that are no longer in the answer disappear.
    m_productNames = std::move(names);
    render();
}

// A content belongs to one of the seller's creator subscriptions: those are the products to pick from.
QCoro::Task<> SellerCreatorContentsPage::offerOwnProducts(QPointer<CreatorContentEditorDialog> dialog)
{
    // The limit applies before the filter below: if 30 of 100 returned products are creator
    // subscriptions that are not deleted, 30 are offered.
    constexpr qint64 kOfferedProducts = 100;
    // Used without a null check; showEditor() launches this only when the service is there.
    api::StoresApi *stores = m_services.stores;
    auto answer = co_await m_actions.guard(
        attempt(stores->searchMyStoreProducts(api::StoreProductSearchParam{}, 0, kOfferedProducts)));
    // The dialog deletes itself when closed, which can happen during the wait; the QPointer is
    // null then.
    if (!dialog)
        co_return;
    if (!answer) {
        m_logger.warning(u"Failed to load the seller's products for the creator content editor"_qs,
                         answer.describeForLog());
        dialog->productsUnavailable();
        co_return;
    }
    QList<CreatorContentEditorDialog::ProductChoice> choices;
    if (*answer) {
        for (const api::Product &product : (*answer)->content) {
            if (product.productType == api::ProductProductTypeEnum::CREATOR_SUBSCRIPTION
                && product.status != api::ProductStatusEnum::DELETED)
                choices.append({.id = product.id, .title = product.title});
        }
    }
    // An empty list is passed on too: it tells the dialog that there is nothing to pick, which
    // differs from the products being unavailable.
    dialog->offerProducts(choices);
}

// `content` is none for adding. The coroutine runs under m_actions, so a list reload does not drop
// an open editor.
void SellerCreatorContentsPage::openEditor(std::optional<CreatorContentResponse> content)
{
    m_actions.launch(showEditor(std::move(content)), u"SellerCreatorContentsPage.showEditor"_qs);
}

QCoro::Task<> SellerCreatorContentsPage::showEditor(std::optional<CreatorContentResponse> content)
{
    // The dialog gets a copy; `content` is still needed after it closes, to decide between update
    // and create.
    auto *dialog = new CreatorContentEditorDialog(this, content);
    m_editor = dialog;
    // Launched beside this coroutine and not awaited, so the dialog opens without waiting for the
    // products. While editing, the product id is fixed and nothing needs to be offered.
    if (!content && m_services.stores)
        m_actions.launch(offerOwnProducts(QPointer<CreatorContentEditorDialog>(dialog)),
                         u"SellerCreatorContentsPage.offerOwnProducts"_qs);
    // Completes when the dialog closes, also when the page takes it down first; only Save leaves a request.
    auto saved = std::make_shared<std::optional<CreatorContentUpsertRequest>>();
    Completer<bool> closed;
    // The request is copied out here, while the dialog still exists. The shared optional outlives
    // the dialog, so the code after the await never has to touch it.
    connect(dialog, &QDialog::finished, dialog, [closed, dialog, saved]() mutable {
        *saved = dialog->request();
        closed.complete(true);
    });
    // By the time destroyed is emitted the dialog's own part is gone and request() can no longer
    // be read. This handler therefore only ends the wait, and `saved` stays none if finished did
    // not come first.
    connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(false); });
    // open() returns at once, unlike exec(), so the handlers are connected before it and the
    // result is awaited below.
    dialog->open();
    co_await m_actions.guard(closed.value());
    // The completed true or false is not looked at; a present request alone means Save.
    if (!*saved)
        co_return;
    const CreatorContentUpsertRequest request = **saved;
    // A content without an id was never stored: saving it adds it.
    const std::optional<qint64> id = content ? content->id : std::nullopt;
    api::SellerCreatorContentControllerApi *contents = &m_services.contents;
    auto stored = co_await m_actions.guard(attempt(storeCreatorContent(contents, id, request)));
    const auto &l = l10n::catalogue();
    if (!stored) {
        m_logger.warning(u"Failed to save creator content"_qs, stored.describeForLog());
        AppToast::error(this, l.sellerCreatorContentsSaveFailed());
        co_return;
    }
    AppToast::success(this, l.sellerCreatorContentsSaved());
    // The stored content in the answer is not put into the list; the reload brings the current
    // state.
    startLoad();
}

// Takes the content by value: the card it came from may be replaced while the answer is awaited.
// Without an id there is nothing to publish and the call ends silently. On failure the list stays
// as it is and only a toast tells of it.
QCoro::Task<> SellerCreatorContentsPage::publish(CreatorContentResponse content)
{
    if (!content.id)
        co_return;
    api::SellerCreatorContentControllerApi *contents = &m_services.contents;
    auto published = co_await m_actions.guard(attempt(contents->publish(*content.id)));
    const auto &l = l10n::catalogue();
    if (!published) {
        m_logger.warning(u"Failed to publish creator content %1"_qs.arg(*content.id), published.describeForLog());
        AppToast::error(this, l.sellerCreatorContentsPublishFailed());
        co_return;
    }
    AppToast::success(this, l.sellerCreatorContentsPublished());
    startLoad();
}

// Runs like publish(): its own copy of the content, nothing without an id, a toast for either
// outcome and a reload only after success.
QCoro::Task<> SellerCreatorContentsPage::archive(CreatorContentResponse content)
{
    if (!content.id)
        co_return;
    api::SellerCreatorContentControllerApi *contents = &m_services.contents;
    auto archived = co_await m_actions.guard(attempt(contents->archive(*content.id)));
    const auto &l = l10n::catalogue();
    if (!archived) {
        m_logger.warning(u"Failed to archive creator content %1"_qs.arg(*content.id), archived.describeForLog());
        AppToast::error(this, l.sellerCreatorContentsArchiveFailed());
        co_return;
    }
    AppToast::success(this, l.sellerCreatorContentsArchived());
    startLoad();
}

// Shows one thing at a time, chosen in this order: loading, error, empty, cards. Three loaded
// contents followed by a failed reload therefore show the error panel, although m_contents still
// holds them.
void SellerCreatorContentsPage::render()
{
    const auto &l = l10n::catalogue();
    m_refreshButton->setEnabled(!m_loading);
    if (m_shown) {
        // Hidden right away, because the old widget would otherwise share the column with the new
        // one until it is deleted. Deletion waits for the event loop, so a handler still running
        // inside the old widget can finish.
        m_shown->hide();
        m_shown->deleteLater();
    }
    QWidget *shown = nullptr;
    LoadState state = LoadState::content;
    if (m_loading) {
        state = LoadState::loading;
        auto *bar = new QProgressBar;
        bar->setObjectName(u"sellerCreatorContentsProgress"_qs);
        // Equal limits make the bar a busy indicator without a percentage.
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setFixedHeight(4);
        shown = bar;
    } else if (m_error) {
        state = LoadState::error;
        shown = new StatePanel(*m_error, u"sellerCreatorContentsError"_qs, this);
    } else if (m_contents.isEmpty()) {
        state = LoadState::empty;
        shown = new StatePanel(l.sellerCreatorContentsEmpty(), u"sellerCreatorContentsEmpty"_qs, this);
    } else {
        auto *cards = new QWidget;
        cards->setObjectName(u"sellerCreatorContentsCards"_qs);
        auto *column = new QVBoxLayout(cards);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        for (const CreatorContentResponse &content : std::as_const(m_contents)) {
            // A content without a product id and one whose product has no known name both end at
            // constEnd(), so the card gets no name.
            const auto named =
                content.productId ? m_productNames.constFind(*content.productId) : m_productNames.constEnd();
            auto *card = new SellerCreatorContentCard(
                content,
                SellerCreatorContentCard::Actions{
                    .edit = [this, content] { openEditor(content); },
                    .publish =
                        [this, content] {
                            m_actions.launch(publish(content), u"SellerCreatorContentsPage.publish"_qs);
                        },
                    .archive =
                        [this, content] {
                            m_actions.launch(archive(content), u"SellerCreatorContentsPage.archive"_qs);
                        },
                },
                named != m_productNames.constEnd() ? std::optional<QString>(*named) : std::nullopt);
            column->addWidget(sellerToolCentred(card));
        }
        shown = cards;
    }
    // Remembered so the next render() can remove it.
    m_shown = shown;
    m_column->insertWidget(0, shown);
    shown->show();
    // Reported last, when the widget for this state is already in place.
    m_load.show(state);
}

} // namespace porlu::features::seller

#include "moc_seller_creator_contents_page.cpp"
