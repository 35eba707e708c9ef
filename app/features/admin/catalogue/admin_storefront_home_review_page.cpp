/*
 * Draws an administrator's review screen for storefront homes and sends the approve, reject or
 * disable decision for the selected one. Member fields hold the state and render() builds a new
 * body from them, so handlers change fields first and then redraw. A load fills the list and
 * settles the selection, and the detail panel works on that selection. An action raises the acting
 * flag, sends the call and, on success, runs a load inside the same coroutine before lowering the
 * flag. The flag therefore outlives the redraws in between, and render() applies it again to the
 * newly built buttons.
 */
#include "features/admin/catalogue/admin_storefront_home_review_page.h"

#include "features/admin/catalogue/taxonomy_review_widgets.h"
#include "features/admin/framework/admin_list_load.h"

#include "core/async/attempt.h"
#include "core/data/repositories/admin_storefront_home_repository.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/plain_text_editor.h"
#include "core/ui_kit/text_styles.h"
#include "core/widgets/storefront_html_preview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::admin {

using namespace core;

namespace {

using Action = AdminStorefrontHomeReviewPage::ReviewAction;

// A home without a seller id reads "-", in the labels as well as in the tile's object name and the
// update key.
QString homeSellerText(const api::StorefrontHomeResponse &home)
{
    return home.sellerId ? QString::number(*home.sellerId) : u"-"_qs;
}

// What each review action shows and sends.
struct HomeActionTexts {
    QString label;
    QString icon;
    QString name;
    QString defaultNote;
    QString success;
    QString failure;
};

// The texts are function statics, so the returned reference stays valid across a co_await;
// sendReviewAction reads the success and failure texts after its call has answered. Approve leaves
// the switch by break, which gives the function a return after the switch for whatever value comes
// in.
const HomeActionTexts &homeActionTexts(Action action)
{
    static const HomeActionTexts approve{u"通過發布"_qs, u"check"_qs,        u"approve"_qs,
                                         u"approved"_qs, u"已通過並發布"_qs, u"通過失敗"_qs};
    static const HomeActionTexts reject{u"退回"_qs,     u"close"_qs,      u"reject"_qs,
                                        u"rejected"_qs, u"已退回草稿"_qs, u"退回失敗"_qs};
    static const HomeActionTexts disable{u"停用"_qs,     u"visibility_off"_qs, u"disable"_qs,
                                         u"disabled"_qs, u"已停用首頁"_qs,     u"停用失敗"_qs};
    switch (action) {
    case Action::reject: return reject;
    case Action::disable: return disable;
    case Action::approve: break;
    }
    return approve;
}

// The HTML the review is about, which approving publishes: the draft whenever the home has one, a blank
// draft too (shown as the empty preview, never as the older published page); else what is published.
QString homeReviewedHtml(const api::StorefrontHomeResponse &home)
{
    // Trimming serves only the blank test: a draft with real content is returned with its outer
    // whitespace intact, while one holding just spaces and line breaks becomes an empty string.
    if (home.draftHtml)
        return home.draftHtml->trimmed().isEmpty() ? QString() : *home.draftHtml;
    // With neither a draft nor a published page the result is an empty string.
    return home.publishedHtml.value_or(QString());
}

// Joins seller and update time, so the key changes when either does. Seller 42 with an update time
// gives "42@" followed by the ISO time, without one just "42@", and a home with neither gives
// "-@".
QString homeUpdateKey(const api::StorefrontHomeResponse &home)
{
    return homeSellerText(home) + u'@' + (home.updatedAt ? home.updatedAt->toIso8601String() : QString());
}

// A plain function that picks the repository call and hands back its task, not a coroutine with a
// frame of its own. The note is moved in whichever single branch runs, so it must not be read
// after the switch has chosen.
QCoro::Task<std::optional<api::StorefrontHomeResponse>> homeReviewCall(AdminStorefrontHomeRepository &repository,
                                                                       Action action, qint64 sellerId, QString note)
{
    switch (action) {
    case Action::reject: return repository.reject(sellerId, std::move(note));
    case Action::disable: return repository.disable(sellerId, std::move(note));
    case Action::approve: break;
    }
    return repository.approve(sellerId, std::move(note));
}

// The widest a state panel's lines run.
constexpr int kHomeStatePanelWidth = 520;

QWidget *homeStatePanelHost(QWidget *panel)
{
    auto *host = new QWidget;
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(24, 24, 24, 24);
    column->addStretch(1);
    // As wide as the window allows, up to its widest, and centred: at the width its own hint asked for, the
    // message broke inside a narrow column of a wide window.
    panel->setMaximumWidth(kHomeStatePanelWidth);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    // The stretch of 100 against 1 on either side lets the panel take nearly the whole row until
    // it meets its maximum. With 1000 pixels inside the margins it stops at 520, and the side
    // stretches share the other 480, about 240 each.
    row->addWidget(panel, 100);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    return host;
}

} // namespace

// Builds the fixed parts, the title bar and an empty host for the body, and then starts the first
// load. The refresh button and the body host must exist before render(), because that call
// dereferences both.
AdminStorefrontHomeReviewPage::AdminStorefrontHomeReviewPage(AdminStorefrontHomeRepository &repository, QWidget *parent)
    : QWidget(parent)
    , m_repository(repository)
{
    setObjectName(u"adminStorefrontHomeReviewPage"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new QWidget;
    bar->setObjectName(u"storefrontReviewAppBar"_qs);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 12, 16, 4);
    QLabel *title = makePlainLabel(u"客製首頁審核"_qs, themeTextStyle(this, TextStyle::titleLarge));
    title->setObjectName(u"storefrontReviewTitle"_qs);
    barRow->addWidget(title, 1);
    m_refreshButton = new QToolButton;
    m_refreshButton->setObjectName(u"storefrontReviewRefresh"_qs);
    m_refreshButton->setToolTip(core::plainToolTip(u"刷新"_qs));
    m_refreshButton->setAccessibleName(u"刷新"_qs);
    m_refreshButton->setIcon(kitIcon(u"refresh_rounded"_qs, kitScheme(this).onSurface, 24));
    m_refreshButton->setAutoRaise(true);
    connect(m_refreshButton, &QToolButton::clicked, this, [this] { reload(); });
    barRow->addWidget(m_refreshButton);
    column->addWidget(bar);
    m_bodyHost = new QVBoxLayout;
    m_bodyHost->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_bodyHost, 1);
    // The width class is settled before the first render. If the window has another width once it
    // is laid out, resizeEvent corrects it.
    m_wide = windowIsWide();
    // m_loading starts as true, so this first body is the spinner, not the empty panel.
    render();
    reload();
}

QString AdminStorefrontHomeReviewPage::defaultNote(ReviewAction action)
{
    return homeActionTexts(action).defaultNote;
}

// An absent status is mapped to the generated unknown value, so it takes the same default branch
// as a status the switch does not list and reads as unknown.
QString AdminStorefrontHomeReviewPage::statusLabel(const std::optional<api::StorefrontHomeResponseStatusEnum> &status)
{
    switch (status ? status->value() : api::StorefrontHomeResponseStatusEnum::unknown_default_open_api) {
    case api::StorefrontHomeResponseStatusEnum::REVIEWING: return u"審核中"_qs;
    case api::StorefrontHomeResponseStatusEnum::PUBLISHED: return u"已發布"_qs;
    case api::StorefrontHomeResponseStatusEnum::DRAFT: return u"草稿"_qs;
    case api::StorefrontHomeResponseStatusEnum::DISABLED: return u"已停用"_qs;
    case api::StorefrontHomeResponseStatusEnum::EMPTY: return u"空白"_qs;
    default: return u"未知"_qs;
    }
}

// Measures the top-level window, not this page, so a page placed beside other content switches
// layout by the window's width. Exactly 1000 already counts as wide.
bool AdminStorefrontHomeReviewPage::windowIsWide() const
{
    return window()->width() >= kWideWindow;
}

// Rebuilds only when the width class flips: going from 999 to 1000 redraws, going from 1000 to
// 1400 does not. A redraw makes a new scroll area and note editor, so redrawing on each resize
// step would keep losing the scroll position and the text cursor.
void AdminStorefrontHomeReviewPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = windowIsWide();
    if (wide != m_wide) {
        m_wide = wide;
        render();
    }
}

void AdminStorefrontHomeReviewPage::reload()
{
    m_load.launch(loadReviewingHomes(), u"AdminStorefrontHomeReviewPage.load"_qs);
}

// Reports its progress twice: through m_load for the page's load state, and through m_loading and
// m_error, which buildBody reads. Both have to change together at each step, before the render
// that follows.
QCoro::Task<> AdminStorefrontHomeReviewPage::loadReviewingHomes()
{
    m_load.begin(LoadState::loading);
    m_loading = true;
    // The old error goes before the render, and buildBody tests loading first, so a retry shows
    // the spinner at once.
    m_error.reset();
    render();
    // A failed call arrives as a reply that tests false, so it is handled below as a value. The
    // code after this line runs only if the guard lets the coroutine continue.
    auto reply = co_await m_load.guard(attempt(m_repository.listReviewing()));
    m_loading = false;
    if (!reply) {
        // What was listed and selected before stays for the next successful load.
        m_error = adminFailureText(u"載入待審核首頁失敗："_qs, reply.failure());
        m_load.show(LoadState::error);
        render();
        co_return;
    }
    m_homes = *reply;
    // Settles the selection against the new list. With nothing selected, the first home is taken.
    // With seller 9 selected and a list of 7 and 9, the new copy of 9 replaces the old one, which
    // brings in its latest draft and status. If the list holds only 7, the selection becomes empty
    // and does not jump to 7; the next successful load then takes the first home.
    std::optional<api::StorefrontHomeResponse> next;
    if (!m_selected) {
        if (!m_homes.isEmpty())
            next = m_homes.first();
    } else {
        for (const api::StorefrontHomeResponse &home : std::as_const(m_homes)) {
            // Matched by seller id and not by the whole home, since the other fields may have
            // changed between two loads.
            if (home.sellerId == m_selected->sellerId)
                next = home;
        }
    }
    m_selected = next;
    m_load.show(m_homes.isEmpty() ? LoadState::empty : LoadState::content);
    render();
}

// Keeps its own copy of the home, so the selection does not depend on the list's storage. The note
// is left as it is: text already typed appears in the newly built editor too.
void AdminStorefrontHomeReviewPage::select(const api::StorefrontHomeResponse &home)
{
    m_selected = home;
    render();
}

// The new body is built before the old one is replaced, and setActing comes last because the new
// buttons start out enabled. Without that last call, a redraw during an action, such as one from a
// resize, would make the buttons clickable again.
void AdminStorefrontHomeReviewPage::render()
{
    taxonomy::replaceBody(m_bodyHost, m_body, buildBody());
    setActing(m_acting);
}

// Sets the flag and brings the shown controls in line with it, so it can be called again with an
// unchanged value. The refresh button lies outside the body and is handled first, as it exists
// even when the body has no action buttons.
void AdminStorefrontHomeReviewPage::setActing(bool acting)
{
    m_acting = acting;
    m_refreshButton->setEnabled(!acting);
    for (const QPointer<QPushButton> &button : std::as_const(m_actionButtons)) {
        if (button)
            button->setEnabled(!acting);
    }
    // The spinner exists only in a body with a detail panel; the loading, error and empty bodies
    // and the one without a selection end here.
    if (!m_approveSpinner)
        return;
    m_approveSpinner->setVisible(acting);
    // Index 2 is the approve button, because buildDetailPanel appends reject, disable and approve
    // in that order. An index beyond the list yields a null pointer, which skips the icon change.
    if (QPushButton *approve = m_actionButtons.value(2)) {
        approve->setIcon(acting ? QIcon()
                                : kitIcon(homeActionTexts(Action::approve).icon, kitScheme(this).onPrimary, 18));
    }
}

// Chooses one body by priority: loading, error, empty, then content. Since the error comes before
// the lists, homes kept from an earlier load stay hidden after a failed one until a later load
// succeeds.
QWidget *AdminStorefrontHomeReviewPage::buildBody()
{
    // These four calls drop the pointers into the old body and do not touch its widgets;
    // m_noteField.clear() empties the pointer, not the editor's text. Bodies without a detail
    // panel leave them empty, which setActing relies on.
    m_actionButtons.clear();
    m_noteField.clear();
    m_approveSpinner.clear();
    m_preview.clear();
    if (m_loading) {
        auto *host = new QWidget;
        host->setObjectName(u"storefrontReviewLoading"_qs);
        auto *column = new QVBoxLayout(host);
        column->addWidget(new ProgressSpinner(36), 0, Qt::AlignCenter);
        return host;
    }
    if (m_error) {
        QPushButton *retry = makeFilledButton(u"重試"_qs, this, u"refresh_rounded"_qs);
        retry->setObjectName(u"storefrontReviewRetry"_qs);
        connect(retry, &QPushButton::clicked, this, [this] { reload(); });
        auto *panel = new FrontstageStatePanel(u"error_outline"_qs, u"載入失敗"_qs, *m_error, kitScheme(this).error,
                                               nullptr, {retry});
        panel->setObjectName(u"storefrontReviewError"_qs);
        return homeStatePanelHost(panel);
    }
    if (m_homes.isEmpty()) {
        QPushButton *refresh = makeFilledButton(u"刷新"_qs, this, u"refresh"_qs);
        refresh->setObjectName(u"storefrontReviewEmptyRefresh"_qs);
        connect(refresh, &QPushButton::clicked, this, [this] { reload(); });
        auto *panel = new FrontstageStatePanel(u"fact_check_outlined"_qs, u"沒有待審核首頁"_qs,
                                               u"賣家送審後會出現在這裡。"_qs, std::nullopt, nullptr, {refresh});
        panel->setObjectName(u"storefrontReviewEmpty"_qs);
        return homeStatePanelHost(panel);
    }
    auto *content = new QWidget;
    content->setObjectName(m_wide ? u"storefrontReviewWide"_qs : u"storefrontReviewNarrow"_qs);
    QWidget *list = buildReviewList();
    QWidget *detail = buildDetailPanel();
    // Wide puts a list of fixed width beside the detail, both aligned to the top so that the
    // shorter one is not stretched. Narrow stacks them and lets the trailing stretch take the
    // spare height.
    if (m_wide) {
        auto *row = new QHBoxLayout(content);
        row->setContentsMargins(16, 16, 16, 16);
        row->setSpacing(16);
        list->setFixedWidth(340);
        row->addWidget(list, 0, Qt::AlignTop);
        row->addWidget(detail, 1, Qt::AlignTop);
    } else {
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(16);
        column->addWidget(list);
        column->addWidget(detail);
        column->addStretch(1);
    }
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"storefrontReviewScroll"_qs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

QWidget *AdminStorefrontHomeReviewPage::buildReviewList()
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(makePlainLabel(u"待審核列表"_qs, themeTextStyle(this, TextStyle::titleMedium, QFont::Black)));
    for (const api::StorefrontHomeResponse &home : std::as_const(m_homes))
        column->addWidget(buildReviewTile(home));
    auto *card = new FrontstageCard(inner);
    card->setObjectName(u"storefrontReviewList"_qs);
    card->setPadding(QMargins(16, 16, 16, 16));
    card->setMargin(QMargins(0, 0, 0, 8));
    return card;
}

QWidget *AdminStorefrontHomeReviewPage::buildReviewTile(const api::StorefrontHomeResponse &home)
{
    const AppColorScheme &scheme = kitScheme(this);
    // Compared by seller id, which is also how a load carries the selection over to the new list.
    const bool selected = m_selected && m_selected->sellerId == home.sellerId;
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(new IconLabel(u"storefront_outlined"_qs, 24, scheme.onSurfaceVariant));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(makePlainLabel(u"賣家 #"_qs + homeSellerText(home), themeTextStyle(this, TextStyle::bodyLarge)));
    texts->addWidget(
        makePlainLabel(home.updatedAt ? u"已更新草稿"_qs : u"等待審核"_qs,
                       themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, scheme.onSurfaceVariant)));
    row->addLayout(texts, 1);
    row->addWidget(new IconLabel(u"chevron_right_rounded"_qs, 24, scheme.onSurfaceVariant));
    auto *tile = new FrontstageCard(inner);
    tile->setObjectName(u"storefrontReviewTile_"_qs + homeSellerText(home));
    tile->setPadding(QMargins(16, 8, 16, 8));
    tile->setSemanticLabel(u"賣家 #"_qs + homeSellerText(home));
    // A scheme without a valid container colour falls back to the primary colour, so the selected
    // tint has a real colour to fade.
    const QColor container = scheme.primaryContainer.isValid() ? scheme.primaryContainer : scheme.primary;
    tile->setSelected(selected);
    if (selected)
        tile->setBackgroundColor(withOpacity(container, 0.26));
    // The home is captured by value, as a successful load replaces m_homes and a reference into it
    // would then dangle.
    tile->setOnTap([this, home] { select(home); });
    return tile;
}

QWidget *AdminStorefrontHomeReviewPage::buildDetailPanel()
{
    // Reached when homes are listed but the selected one has left the list. An empty widget is
    // returned, not null, because buildBody adds the result to a layout in either width class.
    if (!m_selected) {
        auto *none = new QWidget;
        none->setObjectName(u"storefrontReviewNoSelection"_qs);
        return none;
    }
    const AppColorScheme &scheme = kitScheme(this);
    // This reference is for building only. No handler below captures it, since m_selected may be
    // replaced or emptied while the panel still shows.
    const api::StorefrontHomeResponse &home = *m_selected;
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *head = new QWidget;
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(12);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    QLabel *seller =
        makePlainLabel(u"賣家 #"_qs + homeSellerText(home), themeTextStyle(this, TextStyle::titleLarge, QFont::Black));
    seller->setObjectName(u"storefrontReviewSeller"_qs);
    names->addWidget(seller);
    const QColor variant = scheme.onSurfaceVariant.isValid() ? scheme.onSurfaceVariant : scheme.onSurface;
    names->addWidget(makePlainLabel(u"sellerId: "_qs + homeSellerText(home),
                                    themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, variant)));
    headRow->addLayout(names, 1);
    const QColor container = scheme.primaryContainer.isValid() ? scheme.primaryContainer : scheme.primary;
    auto *chip = new taxonomy::Chip(statusLabel(home.status),
                                    taxonomy::ColorFamily{withOpacity(container, 0.2), withOpacity(scheme.primary, 0.3),
                                                          scheme.primary, scheme.onSurface});
    chip->setObjectName(u"storefrontReviewStatus"_qs);
    headRow->addWidget(chip, 0, Qt::AlignVCenter);
    column->addWidget(head);

    column->addSpacing(16);
    column->addWidget(makePlainLabel(u"審核備註"_qs, themeTextStyle(this, TextStyle::labelMedium)));
    auto *noteRow = new QHBoxLayout;
    noteRow->setSpacing(8);
    noteRow->addWidget(new IconLabel(u"notes"_qs, 20, scheme.onSurfaceVariant), 0, Qt::AlignTop);
    // The editor starts with the stored note before textChanged is connected, and from then on
    // each edit is copied back to m_note. That round trip carries the text through a redraw.
    auto *note = new core::PlainTextEditor(m_note);
    note->setObjectName(u"storefrontReviewNote"_qs);
    note->setAccessibleName(u"審核備註"_qs);
    note->setPlaceholderText(u"approved / reject reason"_qs);
    const int line = note->fontMetrics().lineSpacing();
    // Room for two to four lines plus 16 pixels: a line spacing of 20 gives a height between 56
    // and 96.
    note->setMinimumHeight(line * 2 + 16);
    note->setMaximumHeight(line * 4 + 16);
    connect(note, &QPlainTextEdit::textChanged, this, [this, note] { m_note = note->toPlainText(); });
    m_noteField = note;
    noteRow->addWidget(note, 1);
    column->addLayout(noteRow);

    column->addSpacing(16);
    auto *actions = new QWidget;
    auto *actionRow = new FlowLayout(actions, 8, 8, false);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setAlignment(Qt::AlignRight);
    // The order here is the order on screen and also the order of m_actionButtons. Moving approve
    // means changing the index setActing uses.
    for (Action action : {Action::reject, Action::disable, Action::approve}) {
        QPushButton *button =
            action == Action::approve
                ? makeFilledButton(homeActionTexts(action).label, this, homeActionTexts(action).icon)
                : makeOutlinedButton(homeActionTexts(action).label, this, homeActionTexts(action).icon);
        button->setObjectName(u"storefrontReview_"_qs + homeActionTexts(action).name);
        connect(button, &QPushButton::clicked, this, [this, action] { runReviewAction(action); });
        if (action == Action::approve) {
            // While the action runs, a spinner stands where the icon was.
            auto *inside = new QHBoxLayout(button);
            inside->setContentsMargins(20, 0, 0, 0);
            auto *spinner = new ProgressSpinner(16, 2);
            spinner->setColor(scheme.onPrimary);
            spinner->setObjectName(u"storefrontReviewApproveSpinner"_qs);
            // Starts hidden; the setActing call at the end of render() shows it if an action is
            // already running.
            spinner->hide();
            inside->addWidget(spinner, 0, Qt::AlignVCenter);
            inside->addStretch(1);
            m_approveSpinner = spinner;
        }
        actionRow->addWidget(button);
        m_actionButtons.append(button);
    }
    column->addWidget(actions);

    column->addSpacing(16);
    // A fresh preview for another home or a newer draft of the same one.
    auto *preview = new StorefrontHtmlPreview(homeReviewedHtml(home), 560, false);
    preview->setProperty("homeKey", homeUpdateKey(home));
    m_preview = preview;
    column->addWidget(preview);

    auto *card = new FrontstageCard(inner);
    card->setObjectName(u"storefrontReviewDetail"_qs);
    card->setPadding(QMargins(16, 16, 16, 16));
    card->setMargin(QMargins(0, 0, 0, 8));
    return card;
}

// Checks the action and prepares its note before anything is sent. The seller id is tested as well
// as the selection, since it is optional and is dereferenced below.
void AdminStorefrontHomeReviewPage::runReviewAction(ReviewAction action)
{
    if (m_acting)
        return;
    if (!m_selected || !m_selected->sellerId) {
        AppToast::warning(this, u"請先選擇待審核首頁"_qs);
        return;
    }
    // A note of only spaces counts as none and is replaced by the action's default, so approving
    // with "  " sends "approved", while " ok " is sent as "ok".
    const QString typed = m_note.trimmed();
    QString note = typed.isEmpty() ? defaultNote(action) : typed;
    // Raised before the launch, so that the coroutine's own setActing(false) comes later in order.
    // Raising it afterwards could leave the buttons disabled if the coroutine had already finished
    // by then.
    setActing(true);
    m_actions.launch(sendReviewAction(action, *m_selected->sellerId, std::move(note)),
                     u"AdminStorefrontHomeReviewPage.review"_qs);
}

// Takes the seller id and note as values, so the call keeps its target even if the selection
// changes while it runs.
QCoro::Task<> AdminStorefrontHomeReviewPage::sendReviewAction(ReviewAction action, qint64 sellerId, QString note)
{
    auto reply = co_await m_actions.guard(attempt(homeReviewCall(m_repository, action, sellerId, std::move(note))));
    // On failure the note, the selection and the list stay as they are, so the same action can be
    // tried again as soon as the flag is lowered.
    if (!reply) {
        AppToast::error(this, adminFailureText(homeActionTexts(action).failure + u"："_qs, reply.failure()));
        setActing(false);
        co_return;
    }
    // The stored note is cleared before the reload, whose redraws would otherwise fill the new
    // editor with the text already sent. The field itself is cleared only if it still exists,
    // since the body may have been rebuilt without one.
    m_note.clear();
    if (m_noteField)
        m_noteField->clear();
    AppToast::success(this, homeActionTexts(action).success);
    // The acting flag covers the reload too; a newer load overtaking it still ends the action.
    QPointer<AdminStorefrontHomeReviewPage> self(this);
    try {
        // Awaited here instead of going through reload(), which only launches a load and returns;
        // this way the flag can stay up until the new list is drawn. A load that fails shows its
        // own error body and returns normally, so the action still ends below.
        co_await m_actions.guard(loadReviewingHomes());
    } catch (const Cancelled &) {
    }
    // Swallowing Cancelled means the code runs on after a cancelled wait, and the page may be gone
    // by then. The check on the guarded pointer has to come before any use of a member.
    if (!self)
        co_return;
    setActing(false);
}

} // namespace porlu::features::admin

#include "moc_admin_storefront_home_review_page.cpp"
