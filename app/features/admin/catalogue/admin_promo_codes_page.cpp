/*
 * Lists promo codes under a status filter and lets an administrator review them one by one or in a
 * batch, or delete them. A load goes through loadCodes, which sets the shared state (m_loading,
 * m_error, m_codes, m_selection) and has render rebuild the body from it. An action opens a
 * dialog, which runs the request through a `send` callback while it is open; an accepted dialog
 * leads to a toast and a new load. m_busy holds what has a request under way and disables its
 * buttons, and m_dialog holds back further actions while a dialog is open.
 */
#include "features/admin/catalogue/admin_promo_codes_page.h"

#include "features/admin/catalogue/taxonomy_review_widgets.h"
#include "features/admin/framework/admin_form_refusal.h"

#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/data/repositories/admin_promo_code_repository.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text_editor.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"

#include "app_localizations.h"
#include "localizations_scope.h"
#include "porlu/api/model/batch_review_promo_code_param.h"
#include "porlu/api/model/review_promo_code_param.h"

#include <QCoroSignal>

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace porlu::features::admin {

using namespace core;
using namespace taxonomy;

namespace {

// The batch's own entry in m_busy, which otherwise holds the texts of promo codes.
const QString kPromoBatchKey = u"*batch"_qs;

// Serves both the filter chips and the badges of the tiles. A text outside the four statuses, the
// empty one included, becomes All, so buildTile has to deal with an empty status before it asks
// for a label.
QString promoFilterLabel(const QString &status)
{
    if (status == u"PENDING")
        return u"Pending"_qs;
    if (status == u"APPROVED")
        return u"Approved"_qs;
    if (status == u"REJECTED")
        return u"Rejected"_qs;
    if (status == u"DISABLED")
        return u"Disabled"_qs;
    return u"All"_qs;
}

// PENDING has no branch of its own: it takes the last return.
QString promoDecisionLabel(const QString &status)
{
    if (status == u"APPROVED")
        return u"Approve"_qs;
    if (status == u"REJECTED")
        return u"Reject"_qs;
    if (status == u"DISABLED")
        return u"Disable"_qs;
    return u"Reset to pending"_qs;
}

// DISABLED and an unrecognised status both come out blue-grey. A badge takes the whole family,
// while the decision chips in askReview take its shade700.
ColorFamily promoStatusFamily(const QString &status)
{
    if (status == u"PENDING")
        return ColorFamily::orange();
    if (status == u"APPROVED")
        return ColorFamily::green();
    if (status == u"REJECTED")
        return ColorFamily::red();
    return ColorFamily::blueGrey();
}

// A checkable chip that shows when it is the chosen one: tinted with its colour and bordered in it.
QPushButton *promoChip(const QString &label, QColor colour, QWidget *context)
{
    QPushButton *chip = makeOutlinedButton(label, context);
    chip->setCheckable(true);
    const AppColorScheme &scheme = kitScheme(context);
    // The five colours are written into the style once, when the chip is made. The switch between
    // the two looks then comes from the :checked rule, so callers only need setChecked.
    chip->setStyleSheet(u"QPushButton { background: transparent; color: %1; border: 1px solid %2; border-radius: 8px;"
                        " padding: 6px 14px; font-weight: 600; }"
                        " QPushButton:checked { background: %3; color: %4; border: 1px solid %5; }"_qs.arg(
                            cssColor(scheme.onSurfaceVariant), cssColor(scheme.outline),
                            cssColor(withOpacity(colour, 0.2)), cssColor(scheme.onSurface), cssColor(colour)));
    return chip;
}

// An unknown enum value gives an empty string instead of a wire text. buildTile shows that as
// Unknown, and in askReview it matches none of the decision chips.
QString promoStatusText(const api::PromoCode &code)
{
    if (code.status.value() == api::PromoCodeStatusEnum::unknown_default_open_api)
        return QString();
    return code.status.wireText();
}

} // namespace

// The order at the end matters: updateBatchButton needs m_batchButton and render needs m_bodyHost.
// reload comes last because a QCoro task starts at once, so loadCodes uses both before the
// constructor returns.
AdminPromoCodesPage::AdminPromoCodesPage(AdminPromoCodeRepository &repository, QWidget *parent)
    : QWidget(parent)
    , m_repository(repository)
{
    setObjectName(u"adminPromoCodesPage"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new QWidget;
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 12, 16, 4);
    barRow->addWidget(makePlainLabel(u"Promo code review"_qs, themeTextStyle(this, TextStyle::titleLarge)), 1);
    m_batchButton = makeFilledButton(QString(), this, u"done_all"_qs);
    m_batchButton->setObjectName(u"promoBatchButton"_qs);
    connect(m_batchButton, &QPushButton::clicked, this, [this] { batchReview(); });
    barRow->addWidget(m_batchButton);
    // The list refreshes as its empty state does, not only by a pull that a mouse seldom makes.
    QPushButton *refresh = makeTextButton(u"Refresh"_qs, this, u"refresh"_qs);
    refresh->setObjectName(u"promoRefreshButton"_qs);
    refresh->setAccessibleName(u"Refresh"_qs);
    connect(refresh, &QPushButton::clicked, this, [this] { reload(); });
    barRow->addWidget(refresh);
    column->addWidget(bar);
    // One row of chips that scrolls sideways when the window is narrower than the row.
    auto *chips = new QWidget;
    auto *chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(16, 8, 16, 8);
    chipRow->setSpacing(8);
    // m_chips is filled in the order of kFilters, and chooseFilter pairs the two by index. An
    // empty status is the unfiltered entry, and its chip is named promoFilter_ALL.
    for (const QString &status : kFilters) {
        QPushButton *chip = promoChip(promoFilterLabel(status), kitScheme(this).primary, this);
        chip->setObjectName(u"promoFilter_"_qs + (status.isEmpty() ? u"ALL"_qs : status));
        chip->setChecked(status == m_status);
        // setChecked doesn't emit clicked, so chooseFilter can set the chips without starting
        // further loads.
        connect(chip, &QPushButton::clicked, this, [this, status] { chooseFilter(status); });
        chipRow->addWidget(chip);
        m_chips.append(chip);
    }
    chipRow->addStretch(1);
    auto *filterBar = new QScrollArea;
    filterBar->setObjectName(u"promoFilterBar"_qs);
    filterBar->setFrameShape(QFrame::NoFrame);
    filterBar->setWidgetResizable(true);
    filterBar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    filterBar->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    filterBar->setWidget(chips);
    filterBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Room for the scroll bar is kept even while it is hidden, so it takes no height from the
    // chips when it appears: chips 50 pixels high and a bar of 14 give a fixed 64.
    filterBar->setFixedHeight(chips->sizeHint().height() + filterBar->horizontalScrollBar()->sizeHint().height());
    column->addWidget(filterBar);
    m_bodyHost = new QVBoxLayout;
    m_bodyHost->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_bodyHost, 1);
    updateBatchButton();
    render();
    reload();
}

// A click has already toggled the chip, so a click on the current filter leaves it unchecked.
// Setting the chips from the status checks it again, and the list is loaded anew even though the
// filter is the same.
void AdminPromoCodesPage::chooseFilter(const QString &status)
{
    m_status = status;
    for (qsizetype at = 0; at < m_chips.size(); ++at)
        m_chips[at]->setChecked(kFilters[at] == status);
    reload();
}

// loadCodes runs up to its first wait while the argument is evaluated, so the loading state is set
// and rendered before launch receives the task.
void AdminPromoCodesPage::reload()
{
    m_load.launch(loadCodes(), u"AdminPromoCodesPage.load"_qs);
}

// Fetches the codes for m_status and renders twice, first in the loading state and then with the
// outcome. m_codes stays as it was until a reply succeeds, so a reload keeps the earlier list in
// view instead of the spinner.
QCoro::Task<> AdminPromoCodesPage::loadCodes()
{
    m_load.begin(LoadState::loading);
    m_loading = true;
    m_error.reset();
    // The ticks belong to the list that is being replaced; kept, they could put codes into a batch
    // that the new filter doesn't show. They are cleared before render so that the rebuilt tiles
    // come up unticked.
    m_selection.clear();
    updateBatchButton();
    render();
    // An empty m_status is passed on as no value, not as a status text.
    std::optional<QString> status;
    if (!m_status.isEmpty())
        status = m_status;
    // attempt turns a failed request into a reply that tests false, so the failure is handled
    // below as a value.
    auto reply = co_await m_load.guard(attempt(m_repository.searchPromoCodes(std::move(status))));
    // Cleared ahead of both renders below: with no codes, a flag still set would bring back the
    // spinner in place of the error or the empty state.
    m_loading = false;
    if (!reply) {
        m_error = ErrorDisplayHelper::getErrorMessage(reply.failure(), l10n::catalogue().loadFailed());
        m_load.show(LoadState::error);
        render();
        // Emitted on failure as well, because refreshCodes waits for it and the pull's spinner
        // would otherwise keep turning.
        Q_EMIT loadFinished();
        co_return;
    }
    m_codes = *reply;
    m_load.show(m_codes.isEmpty() ? LoadState::empty : LoadState::content);
    render();
    Q_EMIT loadFinished();
}

QCoro::Task<> AdminPromoCodesPage::refreshCodes()
{
    // The pull's spinner runs until the load has answered. The page owns the load: the indicator goes with
    // the view a load replaces, and must not take the load with it.
    reload();
    co_await qCoro(this, &AdminPromoCodesPage::loadFinished);
}

// Reads m_selection and m_busy, so it has to be called after a change to the selection or to the
// batch's busy entry. With 3 codes ticked the button reads "Batch (3)"; with none it is hidden.
void AdminPromoCodesPage::updateBatchButton()
{
    const qsizetype count = m_selection.size();
    m_batchButton->setVisible(count > 0);
    m_batchButton->setText(u"Batch (%1)"_qs.arg(count));
    m_batchButton->setAccessibleName(u"Batch review %1 promo codes"_qs.arg(count));
    m_batchButton->setEnabled(!m_busy.contains(kPromoBatchKey));
}

// Keeps m_selection free of duplicates and in the order of ticking. The call comes from a tile's
// checkbox, which already shows the new state, so the batch button is updated and the tiles are
// left alone.
void AdminPromoCodesPage::setSelected(const QString &code, bool selected)
{
    if (selected && !m_selection.contains(code))
        m_selection.append(code);
    if (!selected)
        m_selection.removeAll(code);
    updateBatchButton();
}

// Rebuilds the whole body from the current state. The spinner and the error panel both require an
// empty m_codes; with codes in hand the list is shown, also while a load is running.
void AdminPromoCodesPage::render()
{
    QWidget *next = nullptr;
    // The old indicator goes with the body that is replaced below, and only the last branch makes
    // a new one.
    m_refresh = nullptr;
    if (m_loading && m_codes.isEmpty()) {
        next = new QWidget;
        auto *column = new QVBoxLayout(next);
        column->addWidget(new ProgressSpinner(36), 0, Qt::AlignCenter);
    } else if (m_error && m_codes.isEmpty()) {
        next = new ErrorState(*m_error, [this] { reload(); });
        next->setObjectName(u"promoErrorState"_qs);
    } else {
        // The list, or the empty state, in a scrolling column that a pull refreshes.
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(8);
        auto *scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        if (m_codes.isEmpty()) {
            auto *empty = new core::EmptyState(
                u"inbox"_qs, u"No promo codes in this status"_qs,
                u"There are no pending items for the current filter. Switch status or pull to refresh."_qs,
                [this] { reload(); }, u"Refresh"_qs);
            empty->setObjectName(u"promoEmptyState"_qs);
            column->addWidget(empty, 1);
            scroll->setObjectName(u"promoEmptyScroll"_qs);
        } else {
            for (const api::PromoCode &code : std::as_const(m_codes))
                column->addWidget(buildTile(code));
            column->addStretch(1);
            scroll->setObjectName(u"promoList"_qs);
        }
        scroll->setWidget(content);
        auto *refresh = new RefreshIndicator(
            scroll, [this] { return refreshCodes(); }, this);
        refresh->setObjectName(u"promoRefresh"_qs);
        m_refresh = refresh;
        next = refresh;
    }
    // The call can come from a button inside the old body, such as the refresh of the empty state,
    // so the body is deleted later and not in the middle of its own signal. Until then it is out
    // of the layout and hidden, so it doesn't show beside the new one.
    if (m_body) {
        m_bodyHost->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = next;
    m_bodyHost->addWidget(m_body, 1);
}

// Builds one card from a code and the state of the moment: m_selection decides the tick and m_busy
// the two buttons. A later change to m_busy shows only after another render, which is why
// sendReview and sendDelete call it.
QWidget *AdminPromoCodesPage::buildTile(const api::PromoCode &code)
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *head = new QHBoxLayout;
    auto *check = new QCheckBox;
    check->setObjectName(u"promoSelect_"_qs + code.code);
    // Set before toggled is connected, so that building a tile doesn't report a selection.
    check->setChecked(m_selection.contains(code.code));
    connect(check, &QCheckBox::toggled, this, [this, text = code.code](bool on) { setSelected(text, on); });
    head->addWidget(check);
    QLabel *codeLabel = makePlainLabel(code.code, themeTextStyle(this, TextStyle::titleMedium, QFont::Bold));
    QFont mono = codeLabel->font();
    mono.setFamily(u"monospace"_qs);
    mono.setStyleHint(QFont::Monospace);
    codeLabel->setFont(mono);
    head->addWidget(codeLabel, 1);
    const QString status = promoStatusText(code);
    // The empty status is caught here because promoFilterLabel would call it All.
    auto *badge = new Chip(status.isEmpty() ? u"Unknown"_qs : promoFilterLabel(status), promoStatusFamily(status));
    badge->setObjectName(u"promoStatus_"_qs + code.code);
    head->addWidget(badge);
    column->addLayout(head);
    // Adds one wrapped, indented detail line and returns its label, so that the caller can name
    // it, as the review note does below.
    const auto line = [this, column](const QString &text) {
        QLabel *label = makePlainLabel(text, themeTextStyle(this, TextStyle::bodySmall));
        label->setWordWrap(true);
        label->setContentsMargins(40, 0, 0, 0);
        column->addWidget(label);
        return label;
    };
    line(u"Name: "_qs + code.name);
    if (code.description && !code.description->isEmpty())
        line(u"Description: "_qs + *code.description);
    // The time is shown in the zone of the user's machine: a stamp of 16:30 UTC reads 00:30 of the
    // next day at UTC+8.
    line(u"Applicant ID %1 · %2 registered users · Created at %3"_qs.arg(code.applicantId)
             .arg(code.totalRegisteredUsers)
             .arg(code.createdAt.toQDateTime().toLocalTime().toString(u"yyyy/MM/dd HH:mm"_qs)));
    if (code.reviewRemark && !code.reviewRemark->isEmpty())
        line(u"Note: "_qs + *code.reviewRemark)->setObjectName(u"promoNote_"_qs + code.code);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Red, as every destructive action of the console.
    const QColor danger = kitScheme(this).error;
    QPushButton *remove = makeTextButton(u"Delete"_qs, this);
    remove->setIcon(kitIcon(u"delete"_qs, danger, 16));
    remove->setIconSize(QSize(16, 16));
    setButtonTone(remove, ButtonTone::error);
    remove->setProperty("iconName", u"delete"_qs);
    remove->setObjectName(u"promoDelete_"_qs + code.code);
    remove->setAccessibleName(u"Delete promo code "_qs + code.code);
    // The handlers keep their own copy of the code, because a load replaces m_codes while the old
    // tiles can still be alive.
    connect(remove, &QPushButton::clicked, this, [this, code] { deleteOne(code); });
    QPushButton *review = makeFilledButton(u"Review"_qs, this, u"check_circle"_qs);
    review->setObjectName(u"promoReview_"_qs + code.code);
    review->setAccessibleName(u"Review promo code "_qs + code.code);
    connect(review, &QPushButton::clicked, this, [this, code] { reviewSingle(code); });
    remove->setEnabled(!m_busy.contains(code.code));
    review->setEnabled(!m_busy.contains(code.code));
    buttons->addWidget(remove);
    buttons->addWidget(review);
    column->addLayout(buttons);
    auto *card = new FrontstageCard(inner);
    card->setObjectName(u"promoTile_"_qs + code.code);
    card->setPadding(QMargins(16, 12, 16, 12));
    return card;
}

// Does nothing while this code has a request under way or a dialog is open. sendReview takes its
// code by value, since the coroutine goes on after this call has returned and the reference may no
// longer hold.
void AdminPromoCodesPage::reviewSingle(const api::PromoCode &code)
{
    if (m_busy.contains(code.code) || m_dialog)
        return;
    m_actions.launch(sendReview(code), u"AdminPromoCodesPage.review"_qs);
}

// The selection is copied into the task here, so a load that clears m_selection later leaves the
// batch with the codes that were ticked at the click.
void AdminPromoCodesPage::batchReview()
{
    if (m_selection.isEmpty() || m_busy.contains(kPromoBatchKey) || m_dialog)
        return;
    m_actions.launch(sendBatch(m_selection), u"AdminPromoCodesPage.batch"_qs);
}

// Held back under the same conditions as reviewSingle; the task needs no more than the code's
// text.
void AdminPromoCodesPage::deleteOne(const api::PromoCode &code)
{
    if (m_busy.contains(code.code) || m_dialog)
        return;
    m_actions.launch(sendDelete(code.code), u"AdminPromoCodesPage.delete"_qs);
}

// Shows the review dialog and waits for it to close. The result is the decision and note of an
// accepted dialog, or nothing when it was cancelled or destroyed. The request runs through `send`
// while the dialog is open, so the caller must not send the returned answer again.
QCoro::Task<std::optional<AdminPromoCodesPage::ReviewAnswer>> AdminPromoCodesPage::askReview(
    QString decision, QString title, std::optional<QString> note, std::function<QCoro::Task<>(ReviewAnswer)> send)
{
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"promoReviewDialog"_qs);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 16);
    column->addWidget(makePlainLabel(title, themeTextStyle(dialog, TextStyle::titleLarge)));
    column->addWidget(makePlainLabel(u"Decision"_qs, themeTextStyle(dialog, TextStyle::labelLarge)));
    // The chip handlers, the submitter and the finished handler each hold a copy of this pointer,
    // so they all see the latest pick. It starts as the given decision; one that matches no chip
    // leaves them all unchecked.
    auto chosen = std::make_shared<QString>(decision);
    auto *chipHost = new QWidget;
    auto *chipRow = new FlowLayout(chipHost, 8, 8, false);
    chipRow->setContentsMargins(0, 0, 0, 0);
    QList<QPushButton *> chips;
    for (const QString &value : {u"APPROVED"_qs, u"REJECTED"_qs, u"DISABLED"_qs, u"PENDING"_qs}) {
        QPushButton *chip = promoChip(promoDecisionLabel(value), promoStatusFamily(value).shade700, dialog);
        chip->setObjectName(u"promoDecision_"_qs + value);
        chip->setChecked(value == *chosen);
        chips.append(chip);
        chipRow->addWidget(chip);
    }
    for (QPushButton *chip : chips) {
        // The status is read back from the object name: "promoDecision_APPROVED", taken from after
        // its first underscore, gives "APPROVED". The prefix must therefore contain no other
        // underscore.
        connect(chip, &QPushButton::clicked, dialog, [chip, chips, chosen] {
            *chosen = chip->objectName().section(u'_', 1);
            // The chips exclude one another through this loop, which also checks a chip again when
            // a second click has just unchecked it.
            for (QPushButton *other : chips)
                other->setChecked(other == chip);
        });
    }
    column->addWidget(chipHost);
    auto *field = new core::PlainTextEditor(note.value_or(QString()));
    field->setObjectName(u"promoReviewNote"_qs);
    field->setPlaceholderText(u"Example: unclear promotion strategy / duration too long / approved"_qs);
    field->setAccessibleName(u"Review note (optional)"_qs);
    // Four lines of text and 16 pixels more: a line spacing of 18 gives 18 * 4 + 16 = 88.
    field->setFixedHeight(field->fontMetrics().lineSpacing() * 4 + 16);
    column->addWidget(makePlainLabel(u"Review note (optional)"_qs, themeTextStyle(dialog, TextStyle::labelMedium)));
    column->addWidget(field);
    QLabel *refusal = makeFormErrorLine(dialog, u"promoReviewRefusal"_qs);
    column->addWidget(refusal);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = makeTextButton(u"Cancel"_qs, dialog);
    cancel->setObjectName(u"promoReviewCancel"_qs);
    cancel->setAccessibleName(u"Cancel promo code review"_qs);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QPushButton *submit = makeFilledButton(u"Submit"_qs, dialog);
    submit->setObjectName(u"promoReviewSubmit"_qs);
    submit->setAccessibleName(u"Submit promo code review"_qs);
    // The decision and the note are read at the moment of submission, so another try after a
    // refusal sends what the dialog holds by then.
    auto *submitter = new AdminFormSubmitter(dialog, submit, {cancel}, [send, chosen, field]() -> QCoro::Task<> {
        return send(ReviewAnswer{*chosen, blankToNull(field->toPlainText())});
    });
    submitter->setErrorLine(refusal);
    buttons->addWidget(cancel);
    buttons->addWidget(submit);
    column->addLayout(buttons);
    m_dialog = dialog;
    // Carries the end of the dialog from the signal handlers to the wait at the bottom.
    Completer<std::optional<ReviewAnswer>> closed;
    // WA_DeleteOnClose deletes the dialog through the event loop, so the note field is still alive
    // when finished arrives.
    connect(dialog, &QDialog::finished, dialog, [closed, chosen, field](int result) mutable {
        if (result != QDialog::Accepted) {
            closed.complete(std::nullopt);
            return;
        }
        closed.complete(ReviewAnswer{*chosen, blankToNull(field->toPlainText())});
    });
    // A dialog deleted while it is open, for instance together with the page, doesn't emit
    // finished; without this handler the wait below would get no answer.
    connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(std::nullopt); });
    // open returns at once and leaves the event loop running; only this coroutine waits.
    dialog->open();
    co_return co_await closed.value();
}

// Takes the same course as askReview with a plain yes or no: true for an accepted dialog, false
// for one that was cancelled or destroyed. The deletion itself is done by `send` while the dialog
// is open.
QCoro::Task<bool> AdminPromoCodesPage::askDelete(QString code, std::function<QCoro::Task<>()> send)
{
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"promoDeleteDialog"_qs);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(u"Delete promo code"_qs);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 16);
    column->addWidget(makePlainLabel(u"Delete promo code"_qs, themeTextStyle(dialog, TextStyle::titleLarge)));
    column->addWidget(makePlainLabel(u"Delete %1? This action cannot be undone."_qs.arg(code),
                                     themeTextStyle(dialog, TextStyle::bodyMedium)));
    QLabel *refusal = makeFormErrorLine(dialog, u"promoDeleteRefusal"_qs);
    column->addWidget(refusal);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = makeTextButton(u"Cancel"_qs, dialog);
    cancel->setObjectName(u"promoDeleteCancel"_qs);
    cancel->setAccessibleName(u"Cancel promo code deletion"_qs);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QPushButton *confirm = makeFilledButton(u"Delete"_qs, dialog);
    confirm->setObjectName(u"promoDeleteConfirm"_qs);
    confirm->setAccessibleName(u"Confirm promo code deletion "_qs + code);
    auto *submitter = new AdminFormSubmitter(dialog, confirm, {cancel}, std::move(send));
    submitter->setErrorLine(refusal);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    m_dialog = dialog;
    Completer<bool> closed;
    connect(dialog, &QDialog::finished, dialog,
            [closed](int result) mutable { closed.complete(result == QDialog::Accepted); });
    connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(false); });
    dialog->open();
    co_return co_await closed.value();
}

// Asks for a decision on one code and sends it. The dialog starts from the code's present status
// and remark, and a cancelled one ends the task with neither toast nor load.
QCoro::Task<> AdminPromoCodesPage::sendReview(api::PromoCode code)
{
    QString status = promoStatusText(code);
    QString title = u"Review promo code "_qs + code.code;
    std::optional<QString> remark = code.reviewRemark;
    // `send` is run later by the dialog's submitter, so it first checks through this pointer that
    // the page still exists.
    QPointer<AdminPromoCodesPage> self(this);
    const QString text = code.code;
    auto send = [self, text](ReviewAnswer answer) -> QCoro::Task<> {
        if (!self)
            co_return;
        api::ReviewPromoCodeParam param;
        param.status = api::ReviewPromoCodeParamStatusEnum::fromWireText(answer.decision)
                           .value_or(api::ReviewPromoCodeParamStatusEnum::PENDING);
        param.reviewRemark = answer.note;
        // The entry goes in before render, which reads it and rebuilds the tile with both buttons
        // disabled. After a success no render is needed here, because loadCodes rebuilds the list;
        // after a failure no load follows, so the tile is rendered again to free its buttons.
        self->m_busy.insert(text);
        self->render();
        auto sent = co_await self->m_actions.guard(attempt(self->m_repository.reviewPromoCode(text, param)));
        self->m_busy.remove(text);
        if (!sent) {
            self->render();
            // The exception is how the failure reaches the submitter, which was given the dialog's
            // refusal line to write to.
            throw FormRefusal(sent.failure(), ErrorDisplayHelper::getErrorMessage(sent.failure(), u"Review failed"_qs));
        }
    };
    const std::optional<ReviewAnswer> answer =
        co_await m_actions.guard(askReview(std::move(status), std::move(title), std::move(remark), std::move(send)));
    if (!answer)
        co_return;
    AppToast::success(this, u"Review submitted"_qs);
    co_await loadCodes();
}

// Sends one decision and one note for all the codes in a single request. The dialog starts on
// APPROVED with an empty note, whatever the present statuses of the codes.
QCoro::Task<> AdminPromoCodesPage::sendBatch(QStringList codes)
{
    QString title = u"Batch review %1 promo codes"_qs.arg(codes.size());
    QPointer<AdminPromoCodesPage> self(this);
    // The counts leave the callback through this shared pair, since askReview returns the
    // reviewer's answer and not the server's reply.
    auto result = std::make_shared<std::pair<qint64, qint64>>(0, 0);
    auto send = [self, codes, result](ReviewAnswer answer) -> QCoro::Task<> {
        if (!self)
            co_return;
        api::BatchReviewPromoCodeParam param;
        param.codes = codes;
        param.status = api::BatchReviewPromoCodeParamStatusEnum::fromWireText(answer.decision)
                           .value_or(api::BatchReviewPromoCodeParamStatusEnum::APPROVED);
        param.reviewRemark = answer.note;
        self->m_busy.insert(kPromoBatchKey);
        // The tiles don't look at the batch's entry in m_busy, so refreshing the button is enough
        // and the list isn't rebuilt.
        self->updateBatchButton();
        auto sent = co_await self->m_actions.guard(attempt(self->m_repository.batchReviewPromoCodes(param)));
        self->m_busy.remove(kPromoBatchKey);
        self->updateBatchButton();
        if (!sent) {
            throw FormRefusal(sent.failure(),
                              ErrorDisplayHelper::getErrorMessage(sent.failure(), u"Batch review failed"_qs));
        }
        *result = {*sent ? (*sent)->successCount.value_or(0) : 0, *sent ? (*sent)->failureCount.value_or(0) : 0};
    };
    const std::optional<ReviewAnswer> answer =
        co_await m_actions.guard(askReview(u"APPROVED"_qs, std::move(title), std::nullopt, std::move(send)));
    if (!answer)
        co_return;
    // A missing reply body or count was stored as 0. For 5 codes with 3 successes and 2 failures
    // the toast is a warning, "3 succeeded, 2 failed". Such a partial failure isn't thrown as a
    // refusal, so the list is loaded again to show what did change.
    const auto [successes, failures] = *result;
    if (failures <= 0)
        AppToast::success(this, u"%1 succeeded"_qs.arg(successes));
    else
        AppToast::warning(this, u"%1 succeeded, %2 failed"_qs.arg(successes).arg(failures));
    co_await loadCodes();
}

// Runs as sendReview does, with a confirmation in place of the decision. The code isn't taken out
// of m_codes by hand: its tile goes when the load at the end brings a list without it.
QCoro::Task<> AdminPromoCodesPage::sendDelete(QString code)
{
    QPointer<AdminPromoCodesPage> self(this);
    auto send = [self, code]() -> QCoro::Task<> {
        if (!self)
            co_return;
        self->m_busy.insert(code);
        self->render();
        auto sent = co_await self->m_actions.guard(attempt(self->m_repository.deletePromoCode(code)));
        self->m_busy.remove(code);
        if (!sent) {
            // A refused deletion leaves the code in the list, so its tile is rendered again with
            // working buttons.
            self->render();
            throw FormRefusal(sent.failure(), ErrorDisplayHelper::getErrorMessage(sent.failure(), u"Delete failed"_qs));
        }
    };
    const bool confirmed = co_await m_actions.guard(askDelete(code, std::move(send)));
    if (!confirmed)
        co_return;
    AppToast::success(this, u"Deleted"_qs);
    co_await loadCodes();
}

} // namespace porlu::features::admin

#include "moc_admin_promo_codes_page.cpp"
