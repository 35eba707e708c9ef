/*
 * Builds the proposal list with its filters and the dry-run panel, and runs the requests behind
 * them as coroutines. List data takes one path: a filter change, a refresh or a completed review
 * runs loadProposals, which sets m_loading, m_error and m_proposals, and render rebuilds the body
 * from those three. Approving, rejecting and marking implemented share one dialog coroutine,
 * askText, whose send callback makes the request while the dialog is still open. The dry run has
 * its own flag, scope and result, so it neither blocks the list nor waits for it.
 */
#include "features/admin/catalogue/admin_taxonomy_proposal_page.h"

#include "features/admin/catalogue/taxonomy_review_widgets.h"
#include "features/admin/framework/admin_form_refusal.h"
#include "features/admin/framework/admin_number_text.h"
#include "features/admin/framework/admin_page_layout.h"

#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text_editor.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"

#include "porlu/api/api/admin_product_taxonomy_api.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace porlu::features::admin {

using namespace core;
using namespace taxonomy;

namespace {

// Suffix for the object names in a proposal's card: id 17 gives "17", so its approve button is
// named "proposalApprove_17". Proposals without an id share "none", so a name is unique only among
// proposals with distinct ids.
QString proposalKeyOf(const api::ProductCategoryChangeRequest &proposal)
{
    return proposal.id ? QString::number(*proposal.id) : u"none"_qs;
}

// The scroll area takes ownership of the content and resizes it with the viewport. The returned
// widget has no parent yet, so the caller has to hand it to a layout or a card.
QScrollArea *proposalScroll(const QString &name, QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(name);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

// Gives nullopt both for a missing value and for the generated unknown_default_open_api
// enumerator, so callers cover the two cases with one value_or. A proposal with either kind of
// status shows "UNKNOWN" on its chip.
template<class Enum>
std::optional<QString> proposalWireText(const std::optional<Enum> &value)
{
    if (!value || value->value() == Enum::unknown_default_open_api)
        return std::nullopt;
    return value->wireText();
}

} // namespace

// The widgets made here stay for the life of the page. Later only the body below the filters and
// the dry-run result are swapped, through m_bodyHost and m_resultHost, so the filter texts and
// dry-run inputs survive a reload.
AdminTaxonomyProposalPage::AdminTaxonomyProposalPage(const api::AdminProductTaxonomyApi &api, QWidget *parent)
    : QWidget(parent)
    , m_api(api)
{
    const auto &l = l10n::catalogue();
    setObjectName(u"adminTaxonomyProposalPage"_qs);

    m_main = new QWidget;
    auto *column = new QVBoxLayout(m_main);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PageHeader(l.adminTaxonomyProposalReviewTitle(), l.adminTaxonomyProposalReviewSubtitle(),
                                     [this] { reload(); }));
    column->addSpacing(16);
    auto *filters = new QWidget;
    auto *filterRow = new FlowLayout(filters, 12, 12, false);
    filterRow->setContentsMargins(0, 0, 0, 0);
    // The new value is stored before reload because loadProposals reads m_statusFilter for the
    // request.
    auto *status = new StatusDropdown(m_statusFilter, kStatusFilters, [this](const QString &value) {
        m_statusFilter = value;
        reload();
    });
    status->setObjectName(u"proposalStatusFilter"_qs);
    filterRow->addWidget(status);
    m_limitField = new QLineEdit(u"50"_qs);
    m_limitField->setObjectName(u"proposalLimitField"_qs);
    m_limitField->setPlaceholderText(l.adminTaxonomyLimit());
    m_limitField->setAccessibleName(l.adminTaxonomyLimit());
    m_limitField->setInputMethodHints(Qt::ImhDigitsOnly);
    m_limitField->setFixedWidth(140);
    // Typing alone loads nothing; Return does. Any other reload, such as one from a status change,
    // also takes whatever text is in this field at that moment.
    connect(m_limitField, &QLineEdit::returnPressed, this, [this] { reload(); });
    filterRow->addWidget(m_limitField);
    auto *testRecords = new QCheckBox(l.adminTaxonomyShowZadadRecords());
    testRecords->setObjectName(u"proposalTestRecordsChip"_qs);
    connect(testRecords, &QCheckBox::toggled, this, [this](bool on) {
        m_includeTestRecords = on;
        reload();
    });
    filterRow->addWidget(testRecords);
    column->addWidget(filters);
    column->addSpacing(16);
    m_bodyHost = new QVBoxLayout;
    m_bodyHost->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_bodyHost, 1);

    // The dry-run panel.
    auto *panelContent = new QWidget;
    auto *panelColumn = new QVBoxLayout(panelContent);
    panelColumn->setContentsMargins(0, 0, 0, 0);
    panelColumn->setSpacing(0);
    panelColumn->addWidget(
        makePlainLabel(l.adminTaxonomyDryRunTitle(), themeTextStyle(this, TextStyle::titleMedium, QFont::Bold)));
    panelColumn->addSpacing(8);
    panelColumn->addWidget(new NoticeBanner(ColorFamily::blue(), u"visibility"_qs, l.adminTaxonomyDryRunNotice()));
    panelColumn->addSpacing(16);
    const QStringList labels{l.adminTaxonomyProductIdsComma(),     l.adminTaxonomyKeyword(),
                             l.adminTaxonomyCurrentCategoryEnum(), l.adminTaxonomyCurrentTypeEnum(),
                             l.adminTaxonomyTargetCategoryEnum(),  l.adminTaxonomyTargetTypeEnum(),
                             l.adminTaxonomyTargetTags(),          l.adminTaxonomySampleLimit()};
    // The loop index is the DryRunField value, so labels must keep the enum's order and have
    // dryRunFieldCount entries. Appending in that order is what lets dryRunField() and
    // dryRunRequest() look a field up by its enumerator. Only sampleLimit starts with a text,
    // "20".
    for (int at = 0; at < dryRunFieldCount; ++at) {
        auto *field = new SmallTextField(labels[at], at == sampleLimit ? u"20"_qs : QString(), at == sampleLimit);
        field->lineEdit()->setObjectName(u"dryRunField_%1"_qs.arg(at));
        m_dryRunFields.append(field->lineEdit());
        panelColumn->addWidget(field);
    }
    panelColumn->addSpacing(6);
    m_runButton = makeFilledButton(l.adminTaxonomyRunDryRun(), this, u"preview"_qs);
    m_runButton->setObjectName(u"dryRunButton"_qs);
    connect(m_runButton, &QPushButton::clicked, this, [this] { runDryRun(); });
    panelColumn->addWidget(m_runButton);
    m_resultHost = new QVBoxLayout;
    m_resultHost->setContentsMargins(0, 0, 0, 0);
    panelColumn->addLayout(m_resultHost);
    panelColumn->addStretch(1);
    auto *panelCard = new FrontstageCard(proposalScroll(u"dryRunScroll"_qs, panelContent));
    panelCard->setPadding(QMargins(16, 16, 16, 16));
    m_panel = panelCard;
    m_panel->setObjectName(u"dryRunPanel"_qs);

    auto *frame = new QWidget;
    m_split = new QBoxLayout(QBoxLayout::LeftToRight, frame);
    m_split->setContentsMargins(24, 24, 24, 24);
    m_split->setSpacing(16);
    m_split->addWidget(m_main, 1);
    m_split->addWidget(m_panel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AdminPageLayout(frame, l.adminTaxonomyProposalReviewTitle()));
    // These calls come last because they use what was built above: followWidth needs m_split and
    // m_panel, render needs m_bodyHost, and reload reads m_limitField. m_loading starts as true,
    // so the first render already shows the spinner.
    followWidth();
    render();
    reload();
}

void AdminTaxonomyProposalPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    followWidth();
}

void AdminTaxonomyProposalPage::followWidth()
{
    // The width left inside the frame's padding decides: the panel beside the list from 900, under it below.
    const bool side = width() - 48 >= kSideBySide;
    m_sideBySide = side;
    m_split->setDirection(side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // A fixed width or height sets both the minimum and the maximum, so each branch must also
    // release the limits set by the other. Without that, a panel that had been stacked would stay
    // 520 high after moving beside the list.
    if (side) {
        m_panel->setFixedWidth(360);
        m_panel->setMinimumHeight(0);
        m_panel->setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        m_panel->setMinimumWidth(0);
        m_panel->setMaximumWidth(QWIDGETSIZE_MAX);
        m_panel->setFixedHeight(520);
    }
}

// Changes the filter from code along the same route as a pick in the dropdown. A status that is
// not among the dropdown's texts gives index -1 and leaves filter and list as they are.
void AdminTaxonomyProposalPage::setStatusFilter(const QString &status)
{
    auto *dropdown = findChild<StatusDropdown *>(u"proposalStatusFilter"_qs);
    const int index = dropdown ? dropdown->findText(status) : -1;
    if (index < 0)
        return;
    dropdown->setCurrentIndex(index);
    // A Qt combo box emits activated for a user's choice but not for setCurrentIndex, so the
    // signal is sent by hand here. Without it the shown text would change while the list stayed on
    // the old filter.
    Q_EMIT dropdown->activated(index);
}

// The reload comes from the checkbox's toggled signal, which fires only on a change. Passing the
// value it already has therefore loads nothing.
void AdminTaxonomyProposalPage::setIncludeTestRecords(bool include)
{
    findChild<QCheckBox *>(u"proposalTestRecordsChip"_qs)->setChecked(include);
}

// A QCoro task starts running when it is called, so loadProposals has already set m_loading and
// drawn the spinner by the time reload returns.
void AdminTaxonomyProposalPage::reload()
{
    m_load.launch(loadProposals(), u"AdminTaxonomyProposalPage.load"_qs);
}

// Fetches the list with the current filters and draws the outcome. It runs from reload and is also
// awaited directly by sendReview and sendImplemented, which need the list renewed before they
// report success. A failed request is turned into the error state here and is not passed on to
// those callers.
QCoro::Task<> AdminTaxonomyProposalPage::loadProposals()
{
    m_load.begin(LoadState::loading);
    m_loading = true;
    // render looks at m_error before the list, so an error left over from the last attempt would
    // hide the proposals of a successful reload.
    m_error.reset();
    render();
    const std::optional<qint64> limit = readAdminInteger(m_limitField->text().trimmed());
    std::optional<QString> statusName;
    // "ALL" exists only in the dropdown: it is sent as no status at all. The other entries go out
    // as they are written, so "PENDING" is sent as "PENDING".
    if (m_statusFilter != u"ALL")
        statusName = m_statusFilter;
    auto reply =
        co_await m_load.guard(attempt(m_api.listTaxonomyProposals(m_includeTestRecords, std::move(statusName), limit)));
    // Cleared before the reply is examined, because both outcomes call render, which shows the
    // spinner for as long as this is true. It also lets review and markImplemented work again.
    m_loading = false;
    if (!reply) {
        // m_proposals keeps the previous list on failure, but render shows the error in its place
        // until a reload succeeds.
        m_error = ErrorDisplayHelper::getErrorMessage(reply.failure(), l10n::catalogue().pleaseTryAgainLater());
        m_load.show(LoadState::error);
        render();
        co_return;
    }
    // A reply that succeeds without a list counts as an empty one, so the page shows the empty
    // state and not an error.
    m_proposals = reply->value_or(QList<api::ProductCategoryChangeRequest>());
    m_load.show(m_proposals.isEmpty() ? LoadState::empty : LoadState::content);
    render();
}

// Replaces the whole body with one of four views, tested in this order: loading, error, empty,
// list. Nothing is updated in place, so whoever changes m_loading, m_error or m_proposals has to
// call this afterwards.
void AdminTaxonomyProposalPage::render()
{
    const auto &l = l10n::catalogue();
    QWidget *next = nullptr;
    if (m_loading) {
        next = new QWidget;
        next->setObjectName(u"proposalLoading"_qs);
        auto *column = new QVBoxLayout(next);
        column->addWidget(new ProgressSpinner(36), 0, Qt::AlignCenter);
    } else if (m_error) {
        next = new ErrorState(*m_error, [this] { reload(); });
    } else if (m_proposals.isEmpty()) {
        next = new EmptyState(l.adminTaxonomyNoProposals());
    } else {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        for (const auto &proposal : std::as_const(m_proposals))
            column->addWidget(buildCard(proposal));
        // Takes up the spare height, so that a few cards stay at the top and keep their natural
        // size.
        column->addStretch(1);
        next = proposalScroll(u"proposalList"_qs, content);
    }
    // The old body may contain the button whose click led here, such as the retry in ErrorState,
    // so it must not be deleted on the spot. deleteLater waits for the event loop, and hiding it
    // first keeps it from showing beside its successor. On the first call there is no old body.
    if (m_body) {
        m_bodyHost->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = next;
    m_bodyHost->addWidget(m_body, 1);
}

// Builds one card from top to bottom: title and chips, facts, JSON previews, action buttons. The
// object names end in the proposal's key, so widgets of different cards can be told apart.
QWidget *AdminTaxonomyProposalPage::buildCard(const api::ProductCategoryChangeRequest &proposal)
{
    const auto &l = l10n::catalogue();
    const QString key = proposalKeyOf(proposal);
    // A missing status is treated like an unrecognised one. It equals neither PENDING nor
    // APPROVED, so all three buttons of such a card stay disabled.
    const auto status = proposal.status ? proposal.status->value()
                                        : api::ProductCategoryChangeRequestStatusEnum::unknown_default_open_api;
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *head = new QWidget;
    auto *headRow = new FlowLayout(head, 8, 8, false);
    headRow->setContentsMargins(0, 0, 0, 0);
    // Id 17 with target code ABC reads "#17 ABC"; with both missing it reads "#- -".
    QLabel *title = makePlainLabel(u"#"_qs + (proposal.id ? QString::number(*proposal.id) : u"-"_qs) + u" "_qs
                                       + proposal.targetCode.value_or(u"-"_qs),
                                   themeTextStyle(inner, TextStyle::titleMedium, QFont::Bold));
    title->setObjectName(u"proposalTitle_"_qs + key);
    headRow->addWidget(title);
    auto *statusChip = new Chip(proposalWireText(proposal.status).value_or(u"UNKNOWN"_qs));
    statusChip->setObjectName(u"proposalStatusChip_"_qs + key);
    headRow->addWidget(statusChip);
    headRow->addWidget(new Chip(proposalWireText(proposal.requestType).value_or(u"REQUEST"_qs)));
    auto *confidence = new Chip(l.adminTaxonomyConfidence(formatPercent(proposal.confidence)));
    confidence->setObjectName(u"proposalConfidenceChip_"_qs + key);
    headRow->addWidget(confidence);
    headRow->addWidget(new Chip(proposalWireText(proposal.source_).value_or(u"SOURCE"_qs)));
    column->addWidget(head);
    column->addSpacing(8);
    auto *info = new QWidget;
    auto *infoRow = new FlowLayout(info, 16, 8, false);
    infoRow->setContentsMargins(0, 0, 0, 0);
    infoRow->addWidget(new InfoText(l.adminTaxonomyDisplayName(), proposal.proposedDisplayName));
    infoRow->addWidget(new InfoText(l.adminTaxonomyParent(), proposal.proposedParentCode));
    infoRow->addWidget(new InfoText(l.adminTaxonomySourceCode(), proposal.sourceCodesJson));
    infoRow->addWidget(new InfoText(l.adminTaxonomyCreated(), formatDate(proposal.createdAt)));
    infoRow->addWidget(new InfoText(l.adminTaxonomyReviewed(), formatDate(proposal.reviewedAt)));
    infoRow->addWidget(new InfoText(l.adminTaxonomyImplemented(), formatDate(proposal.implementedAt)));
    column->addWidget(info);
    column->addSpacing(8);
    column->addWidget(new JsonPreview(l.adminTaxonomyEvidence(), proposal.evidenceJson));
    column->addWidget(new JsonPreview(l.adminTaxonomyImpact(), proposal.impactJson));
    column->addWidget(new JsonPreview(l.adminTaxonomyAliases(), proposal.aliasesJson));
    if (proposal.reviewerNotes && !proposal.reviewerNotes->isEmpty())
        column->addWidget(new JsonPreview(l.adminTaxonomyReviewNotes(), proposal.reviewerNotes));
    column->addSpacing(16);
    auto *actions = new QWidget;
    auto *actionRow = new FlowLayout(actions, 8, 8, false);
    actionRow->setContentsMargins(0, 0, 0, 0);
    // The buttons carry the order of the workflow: a PENDING proposal can be approved or rejected,
    // an APPROVED one can be marked implemented, and a card in any other status offers no action.
    const bool pending = status == api::ProductCategoryChangeRequestStatusEnum::PENDING;
    QPushButton *approve = makeFilledButton(l.adminTaxonomyApprove(), inner, u"check"_qs);
    approve->setObjectName(u"proposalApprove_"_qs + key);
    approve->setEnabled(pending);
    // The handler holds its own copy of the proposal. A reference into m_proposals would dangle
    // once a reload replaces the list.
    connect(approve, &QPushButton::clicked, this, [this, proposal] { review(proposal, u"APPROVED"_qs); });
    QPushButton *reject = makeOutlinedButton(l.reject(), inner, u"close"_qs);
    reject->setObjectName(u"proposalReject_"_qs + key);
    reject->setEnabled(pending);
    connect(reject, &QPushButton::clicked, this, [this, proposal] { review(proposal, u"REJECTED"_qs); });
    QPushButton *implemented = makeTextButton(l.adminTaxonomyMarkImplemented(), inner, u"done_all"_qs);
    implemented->setObjectName(u"proposalImplemented_"_qs + key);
    implemented->setEnabled(status == api::ProductCategoryChangeRequestStatusEnum::APPROVED);
    connect(implemented, &QPushButton::clicked, this, [this, proposal] { markImplemented(proposal); });
    actionRow->addWidget(approve);
    actionRow->addWidget(reject);
    actionRow->addWidget(implemented);
    column->addWidget(actions);
    auto *card = new FrontstageCard(inner);
    card->setObjectName(u"proposalCard_"_qs + key);
    card->setPadding(QMargins(16, 16, 16, 16));
    return card;
}

// Starts a review unless one of three things stands in the way: a missing id, which sendReview
// dereferences without a check; an open dialog, since m_dialog tracks just one; or a load or send
// in progress. The call is then dropped without a message. The proposal's status is not looked at
// here, only in the buttons' enabled state.
void AdminTaxonomyProposalPage::review(const api::ProductCategoryChangeRequest &proposal, const QString &decision)
{
    if (!proposal.id || m_dialog || m_loading)
        return;
    m_actions.launch(sendReview(proposal, decision), u"AdminTaxonomyProposalPage.review"_qs);
}

// Has the same three conditions as review, so a review dialog and an evidence dialog cannot be
// open together.
void AdminTaxonomyProposalPage::markImplemented(const api::ProductCategoryChangeRequest &proposal)
{
    if (!proposal.id || m_dialog || m_loading)
        return;
    m_actions.launch(sendImplemented(proposal), u"AdminTaxonomyProposalPage.implemented"_qs);
}

// Shows the dialog and finishes when it is gone: true if it was accepted, false if it was
// cancelled or destroyed. The texts are taken by value because the coroutine goes on after its
// caller's arguments may have ended. With required set, blank text is turned away with the refusal
// message; evidenceField chooses which member holds the text.
QCoro::Task<bool> AdminTaxonomyProposalPage::askText(QString title, QString label, QString confirm, QString refusal,
                                                     bool required, bool evidenceField,
                                                     std::function<QCoro::Task<>()> send)
{
    const auto &l = l10n::catalogue();
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"proposalDialog"_qs);
    // The dialog deletes itself on closing, which also resets the QPointer m_dialog and so allows
    // the next one to open.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 16);
    column->addWidget(makePlainLabel(title, themeTextStyle(dialog, TextStyle::titleLarge)));
    column->addWidget(makePlainLabel(label, themeTextStyle(dialog, TextStyle::labelMedium)));
    // The text typed last stays for the next dialog, whichever proposal or decision it is for.
    QString &stored = evidenceField ? m_evidence : m_reviewNotes;
    auto *field = new core::PlainTextEditor(stored);
    field->setObjectName(u"proposalDialogField"_qs);
    field->setAccessibleName(label);
    // Four lines of text plus 16 pixels: with a line spacing of 18 the field is 4 * 18 + 16 = 88
    // high.
    field->setFixedSize(480, field->fontMetrics().lineSpacing() * 4 + 16);
    // Each edit is written through to the member, which is where the send callbacks read it from;
    // they do not see the field. The reference stays valid after this coroutine ends because it
    // refers to a member of the page.
    connect(field, &QPlainTextEdit::textChanged, this, [&stored, field] { stored = field->toPlainText(); });
    column->addWidget(field);
    QLabel *refused = makeFormErrorLine(dialog, u"proposalDialogRefusal"_qs);
    column->addWidget(refused);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = makeTextButton(l.adminCancel(), dialog);
    cancel->setObjectName(u"proposalDialogCancel"_qs);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QPushButton *submit = makeFilledButton(confirm, dialog);
    submit->setObjectName(u"proposalDialogConfirm"_qs);
    auto *submitter = new AdminFormSubmitter(dialog, nullptr, {submit, cancel}, std::move(send));
    submitter->setErrorLine(refused);
    connect(submit, &QPushButton::clicked, dialog, [this, submitter, field, required, refusal] {
        // Spaces alone do not count as a reason: "   " trims to nothing, so the message appears,
        // the dialog stays open and no request is made. An approval passes required as false and
        // may go out without notes.
        if (required && field->toPlainText().trimmed().isEmpty()) {
            showMessage(this, refusal, true);
            return;
        }
        submitter->submit();
    });
    buttons->addWidget(cancel);
    buttons->addWidget(submit);
    column->addLayout(buttons);
    m_dialog = dialog;
    Completer<bool> closed;
    // Cancel and acceptance both arrive through finished, and only the result Accepted gives true.
    connect(dialog, &QDialog::finished, dialog,
            [closed](int result) mutable { closed.complete(result == QDialog::Accepted); });
    // Covers a dialog that is deleted without finishing, for example together with its parent
    // page; the wait below would otherwise get no answer. After a normal close this signal follows
    // finished, which has reported the result by then.
    connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(false); });
    // open() returns at once, unlike exec(), so the result has to come through the completer. The
    // connections are made first so that no close can be missed.
    dialog->open();
    co_return co_await closed.value();
}

// Asks for the notes, sends the decision, then reloads and reports. The proposal must have an id,
// which review has checked. "REJECTED" selects the reject wording and makes the text compulsory;
// any other decision gets the approve wording, and the decision itself is sent unchanged.
QCoro::Task<> AdminTaxonomyProposalPage::sendReview(api::ProductCategoryChangeRequest proposal, QString decision)
{
    const auto &l = l10n::catalogue();
    const bool rejecting = decision == u"REJECTED";
    const QString idText = QString::number(*proposal.id);
    QString title =
        rejecting ? l.adminTaxonomyRejectProposalTitle(idText) : l.adminTaxonomyApproveProposalTitle(idText);
    QString label = rejecting ? l.adminTaxonomyRejectReasonRequiredLabel() : l.adminTaxonomyReviewNotes();
    QString confirm = rejecting ? l.reject() : l.adminTaxonomyApprove();
    const qint64 id = *proposal.id;
    auto send = [this, id, decision]() -> QCoro::Task<> {
        // Puts the spinner behind the dialog and makes review and markImplemented turn down new
        // calls. After a successful send it stays true until loadProposals clears it, so the old
        // cards do not reappear in between.
        m_loading = true;
        render();
        api::TaxonomyProposalReviewRequest request;
        request.decision = decision;
        // Read when the request is sent and not when the dialog opened, so it holds the latest
        // edit, including one made after a failed attempt.
        request.reviewerNotes = blankToNull(m_reviewNotes);
        auto sent = co_await m_actions.guard(attempt(m_api.reviewTaxonomyProposal(id, request)));
        if (!sent) {
            // No reload follows a failure, so the flag is reset and the list drawn again here. The
            // exception then carries the reason out to the dialog, where the user can try again.
            m_loading = false;
            render();
            const auto &words = l10n::catalogue();
            throw FormRefusal(sent.failure(),
                              words.adminTaxonomyProposalReviewFailed(
                                  ErrorDisplayHelper::getErrorMessage(sent.failure(), words.pleaseTryAgainLater())));
        }
    };
    const bool confirmed =
        co_await m_actions.guard(askText(std::move(title), std::move(label), std::move(confirm),
                                         l.adminTaxonomyRejectReasonRequired(), rejecting, false, std::move(send)));
    // After a cancel the typed notes are kept and the list is not fetched again, since no decision
    // went through.
    if (!confirmed)
        co_return;
    // The notes are dropped only once the decision was accepted, so the next proposal starts with
    // an empty field.
    m_reviewNotes.clear();
    co_await loadProposals();
    // Appears even if the reload ended in the error state, because the review itself has succeeded
    // by then.
    showMessage(this, l.adminTaxonomyProposalUpdated(*proposal.id));
}

// Follows the same course as sendReview, but for the implementation evidence, which is kept in
// m_evidence apart from the review notes.
QCoro::Task<> AdminTaxonomyProposalPage::sendImplemented(api::ProductCategoryChangeRequest proposal)
{
    const auto &l = l10n::catalogue();
    QString title = l.adminTaxonomyMarkImplementedTitle(QString::number(*proposal.id));
    const qint64 id = *proposal.id;
    auto send = [this, id]() -> QCoro::Task<> {
        m_loading = true;
        render();
        api::TaxonomyProposalImplementedRequest request;
        // Only trimmed and not turned into null, because askText lets no blank evidence through. "
        // moved 12 items " is sent as "moved 12 items".
        request.implementationNotes = m_evidence.trimmed();
        auto sent = co_await m_actions.guard(attempt(m_api.markTaxonomyProposalImplemented(id, request)));
        if (!sent) {
            m_loading = false;
            render();
            const auto &words = l10n::catalogue();
            throw FormRefusal(sent.failure(), words.adminTaxonomyProposalMarkFailed(ErrorDisplayHelper::getErrorMessage(
                                                  sent.failure(), words.pleaseTryAgainLater())));
        }
    };
    const bool confirmed = co_await m_actions.guard(
        askText(std::move(title), l.adminTaxonomyImplementationEvidenceRequired(), l.adminTaxonomyMarkImplemented(),
                l.adminTaxonomyImplementationEvidenceRequiredMessage(), true, true, std::move(send)));
    if (!confirmed)
        co_return;
    m_evidence.clear();
    co_await loadProposals();
    showMessage(this, l.adminTaxonomyProposalImplemented(*proposal.id));
}

// Turns the panel's texts, in DryRunField order, into a request without touching any widget.
// QStringList::value gives an empty string past the end, so a list that is too short acts as if
// the remaining fields were blank.
api::TaxonomyDryRunRequest AdminTaxonomyProposalPage::dryRunRequest(const QStringList &fields)
{
    api::TaxonomyDryRunRequest request;
    // Pieces that cannot be read as a number are left out without a message: "12, x, 15" gives 12
    // and 15. Repeated ids are kept, so "7,7" adds 7 twice.
    for (const QString &piece : fields.value(productIds).split(u',')) {
        if (const std::optional<qint64> id = readAdminInteger(piece.trimmed()))
            request.productIds.append(*id);
    }
    request.keyword = blankToNull(fields.value(keyword));
    // The four category and type fields all take this route: blank text becomes an empty string,
    // and exactWireValueOf looks for the matching enum value. The panel's target fields fill the
    // request's proposed ones.
    const QString current = blankToNull(fields.value(currentCategory)).value_or(QString());
    request.currentCategory = exactWireValueOf<api::TaxonomyDryRunRequestCurrentCategoryEnum>(current);
    const QString currentProductType = blankToNull(fields.value(currentType)).value_or(QString());
    request.currentProductType = exactWireValueOf<api::TaxonomyDryRunRequestCurrentProductTypeEnum>(currentProductType);
    const QString target = blankToNull(fields.value(targetCategory)).value_or(QString());
    request.proposedCategory = exactWireValueOf<api::TaxonomyDryRunRequestProposedCategoryEnum>(target);
    const QString targetProductType = blankToNull(fields.value(targetType)).value_or(QString());
    request.proposedProductType =
        exactWireValueOf<api::TaxonomyDryRunRequestProposedProductTypeEnum>(targetProductType);
    request.proposedTags = blankToNull(fields.value(targetTags));
    request.limit = readAdminInteger(fields.value(sampleLimit).trimmed());
    return request;
}

// The flag is needed besides the disabled button because this method is public and can be called
// without a click.
void AdminTaxonomyProposalPage::runDryRun()
{
    if (m_dryRunning)
        return;
    m_dryRun.launch(sendDryRun(), u"AdminTaxonomyProposalPage.dryRun"_qs);
}

// Runs up to the request before runDryRun returns, so the flag and the disabled button already
// hold when a second call comes.
QCoro::Task<> AdminTaxonomyProposalPage::sendDryRun()
{
    m_dryRunning = true;
    m_runButton->setEnabled(false);
    QStringList fields;
    // The texts are collected before the request starts, so edits made while it runs affect only
    // the next run.
    for (QLineEdit *field : std::as_const(m_dryRunFields))
        fields << field->text();
    auto reply = co_await m_dryRun.guard(attempt(m_api.dryRunRecategorization(dryRunRequest(fields))));
    m_dryRunning = false;
    m_runButton->setEnabled(true);
    // A failure only shows a message: m_result and its view keep the last successful run.
    if (!reply) {
        showMessage(this,
                    l10n::catalogue().adminTaxonomyDryRunFailed(
                        ErrorDisplayHelper::getErrorMessage(reply.failure(), l10n::catalogue().pleaseTryAgainLater())),
                    true);
        co_return;
    }
    m_result = *reply;
    renderResult();
}

// Rebuilds the view below the run button from m_result, or leaves that place empty when there is
// no result.
void AdminTaxonomyProposalPage::renderResult()
{
    const auto &l = l10n::catalogue();
    if (m_resultView) {
        m_resultHost->removeWidget(m_resultView);
        m_resultView->deleteLater();
        // Must be reset, because the early return below would otherwise leave a pointer to a
        // widget that is about to be deleted.
        m_resultView = nullptr;
    }
    if (!m_result)
        return;
    m_resultView = new QWidget;
    m_resultView->setObjectName(u"dryRunResult"_qs);
    auto *column = new QVBoxLayout(m_resultView);
    column->setContentsMargins(0, 16, 0, 0);
    column->setSpacing(4);
    // The chip turns green only if the reply states that it was a dry run; a missing flag counts
    // as not confirmed and gives the red chip.
    const bool confirmed = m_result->dryRun.value_or(false);
    auto *chip = new Chip(confirmed ? l.adminTaxonomyDryRunConfirmed() : l.adminTaxonomyDryRunNotConfirmed(),
                          confirmed ? ColorFamily::green() : ColorFamily::red());
    chip->setObjectName(u"dryRunConfirmedChip"_qs);
    column->addWidget(chip);
    column->addSpacing(4);
    column->addWidget(
        new InfoText(l.adminTaxonomyAffectedProducts(), QString::number(m_result->affectedProductCount.value_or(0))));
    column->addWidget(new InfoText(l.adminTaxonomyRisk(), m_result->migrationRisk));
    column->addWidget(new InfoText(l.adminTaxonomyTargetCategory(), proposalWireText(m_result->proposedCategory)));
    column->addWidget(new InfoText(l.adminTaxonomyTargetType(), proposalWireText(m_result->proposedProductType)));
    column->addWidget(new InfoText(l.adminTaxonomyTargetTags(), m_result->proposedTags));
    if (!m_result->warnings.isEmpty()) {
        auto *warnings = new JsonPreview(l.adminTaxonomyWarnings(), m_result->warnings.join(u'\n'));
        warnings->setObjectName(u"dryRunWarnings"_qs);
        column->addWidget(warnings);
    }
    if (!m_result->samples.isEmpty()) {
        column->addSpacing(4);
        column->addWidget(makePlainLabel(l.adminTaxonomySamples(), themeTextStyle(this, TextStyle::titleSmall)));
        // Shows eight rows at most, whatever the sample limit was: a reply with 20 samples fills
        // rows 0 to 7 and the other 12 are not listed.
        for (qsizetype at = 0; at < m_result->samples.size() && at < 8; ++at) {
            const api::ProductSample &sample = m_result->samples[at];
            // Each row has two lines, such as "#42 Lamp" and below it the current and the proposed
            // category joined by an arrow. Missing parts appear as "-".
            QLabel *row = makePlainLabel(u"#"_qs + (sample.productId ? QString::number(*sample.productId) : u"-"_qs)
                                             + u" "_qs + sample.title.value_or(u"-"_qs) + u"\n"_qs
                                             + proposalWireText(sample.currentCategory).value_or(u"-"_qs) + u" -> "_qs
                                             + proposalWireText(sample.proposedCategory).value_or(u"-"_qs),
                                         themeTextStyle(this, TextStyle::bodySmall));
            row->setObjectName(u"dryRunSample_%1"_qs.arg(at));
            row->setWordWrap(true);
            column->addWidget(row);
        }
    }
    m_resultHost->addWidget(m_resultView);
}

} // namespace porlu::features::admin

#include "moc_admin_taxonomy_proposal_page.cpp"
