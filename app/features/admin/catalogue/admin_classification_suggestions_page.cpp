/*
 * Lists AI classification suggestions for products, filtered by status, product and limit, and
 * lets an administrator apply, override or ignore one through a dialog. A load goes from reload to
 * loadSuggestions, which fills m_suggestions or m_error and has render rebuild the body from that
 * state. A card's button goes through runAction to sendAction, which awaits the dialog of
 * askAction and loads the list again once the dialog was accepted. Both paths share m_loading,
 * which swaps the list for a spinner and keeps runAction from starting. The dialog writes its text
 * into m_fields, from which actionRequest builds the request.
 */
#include "features/admin/catalogue/admin_classification_suggestions_page.h"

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

// The suffix that tells the object names of one card from those of another: id 12 gives "12".
// Suggestions without an id all get "none", so their names are not unique.
QString suggestionKeyOf(const api::AiProductClassificationSuggestion &suggestion)
{
    return suggestion.id ? QString::number(*suggestion.id) : u"none"_qs;
}

QLabel *suggestionFieldLabel(const QString &text, QWidget *context)
{
    return makePlainLabel(text, themeTextStyle(context, TextStyle::labelMedium));
}

// Starts hidden and empty, so it takes no room until the confirm check in askAction gives it a
// text and shows it.
QLabel *suggestionFieldError(const QString &name, QWidget *context)
{
    QLabel *label = makePlainLabel(
        QString(), themeTextStyle(context, TextStyle::bodySmall, std::nullopt, kitScheme(context).error));
    label->setObjectName(name);
    label->setWordWrap(true);
    label->hide();
    return label;
}

} // namespace

// The order matters at the end: render needs m_bodyHost, and reload reads both number fields, so
// all three must exist before those calls.
AdminClassificationSuggestionsPage::AdminClassificationSuggestionsPage(const api::AdminProductTaxonomyApi &api,
                                                                       QWidget *parent)
    : QWidget(parent)
    , m_api(api)
{
    const auto &l = l10n::catalogue();
    setObjectName(u"adminClassificationSuggestionsPage"_qs);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    column->addWidget(new PageHeader(l.adminTaxonomyAiProductSuggestionsTitle(), l.adminTaxonomyAiSuggestionsSubtitle(),
                                     [this] { reload(); }));
    column->addSpacing(16);
    auto *filters = new QWidget;
    auto *filterRow = new FlowLayout(filters, 12, 12, false);
    filterRow->setContentsMargins(0, 0, 0, 0);
    // The new value is stored before reload, because loadSuggestions takes the status from
    // m_statusFilter and not from the dropdown.
    auto *status = new StatusDropdown(m_statusFilter, kStatusFilters, [this](const QString &value) {
        m_statusFilter = value;
        reload();
    });
    status->setObjectName(u"suggestionStatusFilter"_qs);
    filterRow->addWidget(status);
    m_productIdField = new QLineEdit;
    m_productIdField->setObjectName(u"suggestionProductIdField"_qs);
    m_productIdField->setPlaceholderText(l.adminTaxonomyProductId());
    m_productIdField->setAccessibleName(l.adminTaxonomyProductId());
    m_productIdField->setFixedWidth(180);
    connect(m_productIdField, &QLineEdit::returnPressed, this, [this] { reload(); });
    filterRow->addWidget(m_productIdField);
    // The first load runs from the constructor and already reads this text, so it asks for 50
    // suggestions.
    m_limitField = new QLineEdit(u"50"_qs);
    m_limitField->setObjectName(u"suggestionLimitField"_qs);
    m_limitField->setPlaceholderText(l.adminTaxonomyLimit());
    m_limitField->setAccessibleName(l.adminTaxonomyLimit());
    m_limitField->setFixedWidth(140);
    connect(m_limitField, &QLineEdit::returnPressed, this, [this] { reload(); });
    filterRow->addWidget(m_limitField);
    column->addWidget(filters);
    column->addSpacing(16);
    m_bodyHost = new QVBoxLayout;
    m_bodyHost->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_bodyHost, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AdminPageLayout(content, l.adminTaxonomyAiProductSuggestionsTitle()));
    render();
    reload();
}

// Picks a status from code as if the user had done it. The text must match an entry of the
// dropdown; with no dropdown or no match, nothing changes and nothing loads.
void AdminClassificationSuggestionsPage::setStatusFilter(const QString &status)
{
    auto *dropdown = findChild<StatusDropdown *>(u"suggestionStatusFilter"_qs);
    const int index = dropdown ? dropdown->findText(status) : -1;
    if (index < 0)
        return;
    dropdown->setCurrentIndex(index);
    // Changing a combo box index from code does not emit activated, so the signal is raised by
    // hand to make the dropdown run its choice handler.
    Q_EMIT dropdown->activated(index);
}

// Decides whether a suggestion needs a manual decision. 0.74 is low and 0.75 is not. A confidence
// that is missing or cannot be read as a number counts as low, so an unknown value can't open the
// Apply button.
bool AdminClassificationSuggestionsPage::isLowConfidence(const api::AiProductClassificationSuggestion &suggestion)
{
    // Compared on the wire's decimal digits: 0.75 is exactly the edge, not a binary value just below it.
    const std::optional<AdminNumber> confidence =
        suggestion.confidence ? readAdminNumber(suggestion.confidence->toString()) : std::nullopt;
    if (!confidence)
        return true;
    return confidence->decimal.compare(core::DecimalAmount::parse(u"0.75").value_or(core::DecimalAmount())) < 0;
}

// Builds the request from the typed text. Notes and tags are filled in for each action, the other
// fields only with includeOverride.
api::ClassificationSuggestionActionRequest AdminClassificationSuggestionsPage::actionRequest(const ActionFields &fields,
                                                                                             bool includeOverride)
{
    api::ClassificationSuggestionActionRequest request;
    request.reviewerNotes = blankToNull(fields.reviewerNotes);
    // Splitting at commas leaves blanks and empty pieces, which are dropped here: "new, ,sale,"
    // gives the two tags "new" and "sale". Duplicates stay in, in the order typed.
    for (const QString &piece : fields.tags.split(u',')) {
        const QString tag = piece.trimmed();
        if (!tag.isEmpty())
            request.tags.append(tag);
    }
    if (includeOverride) {
        request.overrideReason = blankToNull(fields.overrideReason);
        request.sourceRegion = blankToNull(fields.sourceRegion);
        request.sourcePlatform = blankToNull(fields.sourcePlatform);
        // Text that matches no wire value gives no category here, without an error. The confirm
        // handler in askAction therefore tests the same trimmed text with the same function before
        // it submits. The product type below works the same way.
        request.category =
            exactWireValueOf<api::ClassificationSuggestionActionRequestCategoryEnum>(fields.category.trimmed());
        request.productType =
            exactWireValueOf<api::ClassificationSuggestionActionRequestProductTypeEnum>(fields.productType.trimmed());
    }
    return request;
}

// A QCoro task starts running when it is called, so the spinner is drawn and the filters are read
// before launch receives the task.
void AdminClassificationSuggestionsPage::reload()
{
    m_load.launch(loadSuggestions(), u"AdminClassificationSuggestionsPage.load"_qs);
}

// Fetches the list for the current filters and leaves the page in one of three states: error,
// empty or content. A failed call ends in m_error instead of an exception, so sendAction can await
// this and carry on afterwards.
QCoro::Task<> AdminClassificationSuggestionsPage::loadSuggestions()
{
    m_load.begin(LoadState::loading);
    m_loading = true;
    // The old error is cleared before the request, so a retry that succeeds is not hidden behind
    // it: buildBody tests m_error before it looks at the list.
    m_error.reset();
    render();
    const std::optional<qint64> productId = readAdminInteger(m_productIdField->text().trimmed());
    const std::optional<qint64> limit = readAdminInteger(m_limitField->text().trimmed());
    std::optional<QString> statusName;
    // "ALL" exists only in the filter and is sent as no status at all; any other choice goes out
    // as its own text.
    if (m_statusFilter != u"ALL")
        statusName = m_statusFilter;
    auto reply =
        co_await m_load.guard(attempt(m_api.listClassificationSuggestions(std::move(statusName), productId, limit)));
    // Must be reset before either render below, since buildBody returns the spinner for as long as
    // this flag is set.
    m_loading = false;
    if (!reply) {
        m_error = ErrorDisplayHelper::getErrorMessage(reply.failure(), l10n::catalogue().pleaseTryAgainLater());
        m_load.show(LoadState::error);
        render();
        co_return;
    }
    // A successful reply without a list is treated as an empty one, so it shows the empty state
    // and not an error. After a failure the earlier list stays in m_suggestions, covered by the
    // error view.
    m_suggestions = reply->value_or(QList<api::AiProductClassificationSuggestion>());
    m_load.show(m_suggestions.isEmpty() ? LoadState::empty : LoadState::content);
    render();
}

// Replaces the whole body with one built from the current state, so callers set m_loading, m_error
// and m_suggestions first and call this last. Widgets of the old body must not be kept across a
// call.
void AdminClassificationSuggestionsPage::render()
{
    QWidget *next = buildBody();
    if (m_body) {
        m_bodyHost->removeWidget(m_body);
        m_body->hide();
        // Deleted later, not at once, because the call may come from inside the old body: the
        // retry of ErrorState runs reload, which renders while that widget is still handling its
        // click. It is hidden meanwhile, as it would otherwise stay visible outside the layout.
        m_body->deleteLater();
    }
    m_body = next;
    m_bodyHost->addWidget(m_body, 1);
}

// The tests are ordered by precedence: loading hides an error, and an error hides the list. The
// widget is returned without a parent, and render hands it to the layout, which gives it one.
QWidget *AdminClassificationSuggestionsPage::buildBody()
{
    const auto &l = l10n::catalogue();
    if (m_loading) {
        auto *host = new QWidget;
        host->setObjectName(u"suggestionLoading"_qs);
        auto *column = new QVBoxLayout(host);
        column->addWidget(new ProgressSpinner(36), 0, Qt::AlignCenter);
        return host;
    }
    if (m_error)
        return new ErrorState(*m_error, [this] { reload(); });
    if (m_suggestions.isEmpty())
        return new EmptyState(l.adminTaxonomyNoSuggestions());
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    for (const auto &suggestion : std::as_const(m_suggestions))
        column->addWidget(buildCard(suggestion));
    // Takes up the spare height, so a few cards stay at the top at their own size instead of being
    // stretched over the page.
    column->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"suggestionList"_qs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

// Builds one card from a suggestion. Two flags steer it: low colours the confidence chip and adds
// the manual review chip, and both low and pending decide which buttons work.
QWidget *AdminClassificationSuggestionsPage::buildCard(const api::AiProductClassificationSuggestion &suggestion)
{
    const auto &l = l10n::catalogue();
    const QString key = suggestionKeyOf(suggestion);
    const bool low = isLowConfidence(suggestion);
    // A missing status is not pending, so such a card shows its data with all three buttons
    // disabled.
    const bool pending =
        suggestion.status && suggestion.status->value() == api::AiProductClassificationSuggestionStatusEnum::PENDING;
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *head = new QWidget;
    auto *headRow = new FlowLayout(head, 8, 8, false);
    headRow->setContentsMargins(0, 0, 0, 0);
    const QString idText = suggestion.id ? QString::number(*suggestion.id) : u"-"_qs;
    const QString productText = suggestion.productId ? QString::number(*suggestion.productId) : u"-"_qs;
    QLabel *title = makePlainLabel(u"#"_qs + idText + u" "_qs + l.adminTaxonomyProductLabel(productText),
                                   themeTextStyle(inner, TextStyle::titleMedium, QFont::Bold));
    title->setObjectName(u"suggestionTitle_"_qs + key);
    headRow->addWidget(title);
    // A status that is absent, or that the API model only knows as its unknown default, is shown
    // as "UNKNOWN" instead of the raw wire text.
    const QString statusText =
        suggestion.status
                && suggestion.status->value()
                       != api::AiProductClassificationSuggestionStatusEnum::unknown_default_open_api
            ? suggestion.status->wireText()
            : u"UNKNOWN"_qs;
    auto *statusChip = new Chip(statusText);
    statusChip->setObjectName(u"suggestionStatusChip_"_qs + key);
    headRow->addWidget(statusChip);
    // A missing confidence is shown as zero, which agrees with the orange chip, because
    // isLowConfidence counts a missing value as low.
    const std::optional<api::Number> confidence = suggestion.confidence.value_or(api::Number(qint64(0)));
    auto *confidenceChip = new Chip(l.adminTaxonomyConfidence(formatPercent(confidence)),
                                    low ? ColorFamily::orange() : ColorFamily::green());
    confidenceChip->setObjectName(u"suggestionConfidenceChip_"_qs + key);
    headRow->addWidget(confidenceChip);
    if (low) {
        auto *manual = new Chip(l.adminTaxonomyManualReviewRequired(), ColorFamily::orange());
        manual->setObjectName(u"suggestionManualReviewChip_"_qs + key);
        headRow->addWidget(manual);
    }
    column->addWidget(head);
    column->addSpacing(8);

    auto *info = new QWidget;
    auto *infoRow = new FlowLayout(info, 16, 8, false);
    infoRow->setContentsMargins(0, 0, 0, 0);
    // Only the parts that are present are joined, so the " / " appears just when both provider and
    // name are known; with neither, the text is empty.
    QStringList model;
    if (suggestion.modelProvider)
        model << *suggestion.modelProvider;
    if (suggestion.modelName)
        model << *suggestion.modelName;
    const std::optional<QString> category =
        suggestion.suggestedCategory ? std::optional<QString>(suggestion.suggestedCategory->wireText()) : std::nullopt;
    const std::optional<QString> type = suggestion.suggestedProductType
                                            ? std::optional<QString>(suggestion.suggestedProductType->wireText())
                                            : std::nullopt;
    infoRow->addWidget(new InfoText(l.category(), category));
    infoRow->addWidget(
        new InfoText(l.adminTaxonomyCategoryConfidence(), formatPercent(suggestion.suggestedCategoryConfidence)));
    infoRow->addWidget(new InfoText(l.type(), type));
    infoRow->addWidget(
        new InfoText(l.adminTaxonomyTypeConfidence(), formatPercent(suggestion.suggestedProductTypeConfidence)));
    infoRow->addWidget(new InfoText(l.sellerProductFormSourceRegion(), suggestion.suggestedSourceRegion));
    infoRow->addWidget(new InfoText(l.sellerProductFormSourcePlatform(), suggestion.suggestedSourcePlatform));
    infoRow->addWidget(new InfoText(l.adminTaxonomyModel(), model.join(u" / "_qs)));
    column->addWidget(info);
    if (suggestion.reason && !suggestion.reason->isEmpty()) {
        column->addSpacing(8);
        QLabel *reason = makePlainLabel(*suggestion.reason, themeTextStyle(inner, TextStyle::bodyMedium));
        reason->setObjectName(u"suggestionReason_"_qs + key);
        reason->setWordWrap(true);
        column->addWidget(reason);
    }
    column->addSpacing(8);
    column->addWidget(new JsonPreview(l.adminTaxonomyTags(), suggestion.suggestedTagsJson));
    column->addWidget(new JsonPreview(l.adminTaxonomyAlternativeCategories(), suggestion.alternativeCategoriesJson));
    // Notes and override reason go on separate lines of one preview, which is left out altogether
    // when neither was recorded.
    QStringList record;
    if (suggestion.reviewerNotes)
        record << *suggestion.reviewerNotes;
    if (suggestion.overrideReason)
        record << *suggestion.overrideReason;
    if (!record.isEmpty())
        column->addWidget(new JsonPreview(l.adminTaxonomyReviewRecord(), record.join(u'\n')));
    column->addSpacing(16);

    auto *actions = new QWidget;
    auto *actionRow = new FlowLayout(actions, 8, 8, false);
    actionRow->setContentsMargins(0, 0, 0, 0);
    QPushButton *apply = makeFilledButton(l.adminTaxonomyApply(), inner, u"check"_qs);
    apply->setObjectName(u"suggestionApply_"_qs + key);
    // Low confidence closes only the direct way. A pending suggestion at 0.6 can be overridden or
    // ignored but not applied, at 0.8 it can take all three actions, and one that is no longer
    // pending takes none.
    apply->setEnabled(pending && !low);
    // The suggestion is captured by value: the card outlives this call, and the next load replaces
    // m_suggestions, so a reference would dangle.
    connect(apply, &QPushButton::clicked, this, [this, suggestion] { runAction(suggestion, u"apply"_qs); });
    QPushButton *override = makeOutlinedButton(u"Override"_qs, inner, u"edit"_qs);
    override->setObjectName(u"suggestionOverride_"_qs + key);
    override->setEnabled(pending);
    connect(override, &QPushButton::clicked, this, [this, suggestion] { runAction(suggestion, u"override"_qs); });
    QPushButton *ignore = makeTextButton(l.adminTaxonomyIgnore(), inner, u"block"_qs);
    ignore->setObjectName(u"suggestionIgnore_"_qs + key);
    ignore->setEnabled(pending);
    connect(ignore, &QPushButton::clicked, this, [this, suggestion] { runAction(suggestion, u"ignore"_qs); });
    actionRow->addWidget(apply);
    actionRow->addWidget(override);
    actionRow->addWidget(ignore);
    column->addWidget(actions);

    auto *card = new FrontstageCard(inner);
    card->setObjectName(u"suggestionCard_"_qs + key);
    card->setPadding(QMargins(16, 16, 16, 16));
    return card;
}

// The entry point of the three card buttons. The id test comes first because sendAction
// dereferences the id without a test of its own.
void AdminClassificationSuggestionsPage::runAction(const api::AiProductClassificationSuggestion &suggestion,
                                                   const QString &action)
{
    if (!suggestion.id) {
        showMessage(this, l10n::catalogue().adminTaxonomySuggestionMissingId(), true);
        return;
    }
    // One dialog, one action at a time: a second click while one runs sends nothing.
    if (m_dialog || m_loading)
        return;
    // sendAction runs at once up to its first real wait, so m_dialog is already set when this
    // returns and the test above catches the next click.
    m_actions.launch(sendAction(suggestion, action), u"AdminClassificationSuggestionsPage.action"_qs);
}

// Shows the dialog for one action and waits until it closes. The result is true when accepted,
// false for the cancel button, and empty when it was closed in another way or destroyed. The
// parameters are taken by value because the coroutine lives on after the caller's expression has
// ended.
QCoro::Task<std::optional<bool>> AdminClassificationSuggestionsPage::askAction(
    QString action, api::AiProductClassificationSuggestion suggestion, std::function<QCoro::Task<>()> send)
{
    const auto &l = l10n::catalogue();
    const bool isOverride = action == u"override";
    QString title = l.adminTaxonomyIgnoreSuggestion();
    if (action == u"apply")
        title = l.adminTaxonomyApplySuggestion();
    else if (isOverride)
        title = l.adminTaxonomyOverrideSuggestion();
    const QString idText = suggestion.id ? QString::number(*suggestion.id) : u"-"_qs;

    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"suggestionActionDialog"_qs);
    // Closing the dialog also deletes it. Nothing in this code resets m_dialog by hand, so the
    // test in runAction depends on the pointer going null with that deletion.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title + u" #"_qs + idText);
    auto *outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(24, 24, 24, 16);
    QLabel *heading = makePlainLabel(title + u" #"_qs + idText, themeTextStyle(dialog, TextStyle::titleLarge));
    heading->setObjectName(u"suggestionDialogTitle"_qs);
    outer->addWidget(heading);
    auto *content = new QWidget;
    content->setFixedWidth(520);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    if (isLowConfidence(suggestion)) {
        auto *banner = new NoticeBanner(ColorFamily::orange(), u"warning"_qs, l.adminTaxonomyLowConfidenceWarning());
        banner->setObjectName(u"suggestionLowConfidenceBanner"_qs);
        column->addWidget(banner);
    }
    column->addWidget(suggestionFieldLabel(l.adminTaxonomyReviewNotes(), dialog));
    // Starts with the text held in m_fields and writes each change back there, so notes typed
    // before a cancel appear again in the next dialog.
    auto *notes = new core::PlainTextEditor(m_fields.reviewerNotes);
    notes->setObjectName(u"suggestionReviewNotes"_qs);
    notes->setAccessibleName(l.adminTaxonomyReviewNotes());
    notes->setFixedHeight(notes->fontMetrics().lineSpacing() * 3 + 16);
    connect(notes, &QPlainTextEdit::textChanged, this,
            [this, notes] { m_fields.reviewerNotes = notes->toPlainText(); });
    column->addWidget(notes);

    // These four stay null unless the action is an override. The confirm handler copies them and
    // takes null to mean that there is nothing to check.
    QLabel *categoryError = nullptr;
    QLabel *typeError = nullptr;
    QLineEdit *categoryField = nullptr;
    QLineEdit *typeField = nullptr;
    if (isOverride) {
        // Makes a line edit tied to one string of m_fields, chosen by the member pointer: with
        // &ActionFields::tags, each keystroke lands in m_fields.tags. The dialog is the context of
        // the connection, so the link ends with it.
        const auto lineField = [this, dialog](const QString &name, const QString &label,
                                              QString ActionFields::*member) {
            auto *field = new QLineEdit(m_fields.*member);
            field->setObjectName(name);
            field->setPlaceholderText(label);
            field->setAccessibleName(label);
            connect(field, &QLineEdit::textChanged, dialog,
                    [this, member](const QString &text) { m_fields.*member = text; });
            return field;
        };
        column->addSpacing(16);
        column->addWidget(suggestionFieldLabel(l.adminTaxonomyOverrideReason(), dialog));
        column->addWidget(
            lineField(u"suggestionOverrideReason"_qs, l.adminTaxonomyOverrideReason(), &ActionFields::overrideReason));
        column->addSpacing(16);
        auto *grid = new QWidget;
        auto *flow = new FlowLayout(grid, 12, 12, false);
        flow->setContentsMargins(0, 0, 0, 0);
        // Puts a caption above a field and, if given, its error line below. The caption is the
        // field's placeholder text, so the field must come from lineField, which sets it. At 240
        // pixels each, two boxes fit side by side in the 520 pixels of the content and a third
        // does not.
        const auto boxed = [dialog](QLineEdit *field, QLabel *error) {
            auto *box = new QWidget;
            box->setFixedWidth(240);
            auto *boxColumn = new QVBoxLayout(box);
            boxColumn->setContentsMargins(0, 0, 0, 0);
            boxColumn->setSpacing(2);
            boxColumn->addWidget(suggestionFieldLabel(field->placeholderText(), dialog));
            boxColumn->addWidget(field);
            if (error)
                boxColumn->addWidget(error);
            return box;
        };
        categoryField = lineField(u"suggestionCategory"_qs, l.adminTaxonomyCategoryEnumHint(), &ActionFields::category);
        categoryError = suggestionFieldError(u"suggestionCategoryError"_qs, dialog);
        typeField =
            lineField(u"suggestionProductType"_qs, l.adminTaxonomyProductTypeEnumHint(), &ActionFields::productType);
        typeError = suggestionFieldError(u"suggestionProductTypeError"_qs, dialog);
        flow->addWidget(boxed(categoryField, categoryError));
        flow->addWidget(boxed(typeField, typeError));
        flow->addWidget(boxed(
            lineField(u"suggestionSourceRegion"_qs, l.sellerProductFormSourceRegion(), &ActionFields::sourceRegion),
            nullptr));
        flow->addWidget(boxed(lineField(u"suggestionSourcePlatform"_qs, l.sellerProductFormSourcePlatform(),
                                        &ActionFields::sourcePlatform),
                              nullptr));
        column->addWidget(grid);
        column->addSpacing(16);
        column->addWidget(suggestionFieldLabel(l.adminTaxonomyTagsComma(), dialog));
        column->addWidget(lineField(u"suggestionTags"_qs, l.adminTaxonomyTagsComma(), &ActionFields::tags));
    }
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    // 20 pixels wider than the fixed content, which leaves room for a vertical scroll bar without
    // forcing a horizontal one.
    scroll->setMinimumWidth(540);
    outer->addWidget(scroll, 1);
    QLabel *refusal = makeFormErrorLine(dialog, u"suggestionActionRefusal"_qs);
    outer->addWidget(refusal);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = makeTextButton(l.adminCancel(), dialog);
    cancel->setObjectName(u"suggestionActionCancel"_qs);
    // QDialog uses 0 for rejected and 1 for accepted, so 2 tells the cancel button apart from
    // Escape or the window's close button, which end as rejected.
    constexpr int kCancelled = 2;
    connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->done(kCancelled); });
    QPushButton *confirm = makeFilledButton(title, dialog);
    confirm->setObjectName(u"suggestionActionConfirm"_qs);
    // Takes over the send function and runs the request when submit is called. The confirm click
    // does not accept the dialog itself, it only hands over to this object.
    auto *submitter = new AdminFormSubmitter(dialog, nullptr, {confirm, cancel}, std::move(send));
    submitter->setErrorLine(refusal);
    connect(confirm, &QPushButton::clicked, dialog, [submitter, categoryField, typeField, categoryError, typeError] {
        // An override carries what the administrator typed, or refuses it: a value the server would not know
        // is never dropped silently.
        bool refused = false;
        const auto check = [&refused](QLineEdit *field, QLabel *error, bool known, const QString &example) {
            if (!field)
                return;
            // A blank field passes, since it just leaves the value out of the request; only text
            // that matches no wire value is refused. For a field that passes, the lines below also
            // clear and hide the error of an earlier try.
            const bool bad = !field->text().trimmed().isEmpty() && !known;
            error->setText(bad ? l10n::catalogue().adminTaxonomyEnumValueRequired(example) : QString());
            error->setVisible(bad);
            // Collected over both fields instead of returning at the first one, so a wrong
            // category and a wrong product type are marked in the same click.
            refused = refused || bad;
        };
        // This test is needed although check has its own: the arguments read categoryField->text()
        // before check is entered, which would crash on null for apply and ignore.
        if (categoryField)
            check(categoryField, categoryError,
                  exactWireValueOf<api::ClassificationSuggestionActionRequestCategoryEnum>(
                      categoryField->text().trimmed())
                      .has_value(),
                  u"ELECTRONICS"_qs);
        if (typeField)
            check(
                typeField, typeError,
                exactWireValueOf<api::ClassificationSuggestionActionRequestProductTypeEnum>(typeField->text().trimmed())
                    .has_value(),
                u"PHYSICAL"_qs);
        if (!refused)
            submitter->submit();
    });
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    outer->addLayout(buttons);
    m_dialog = dialog;

    Completer<std::optional<bool>> closed;
    connect(dialog, &QDialog::finished, dialog, [closed](int result) mutable {
        if (result == QDialog::Accepted)
            closed.complete(true);
        else if (result == kCancelled)
            closed.complete(false);
        else
            closed.complete(std::nullopt);
    });
    // Has no context object, so it still fires while the dialog is being destroyed, for example
    // together with the page, and the waiting coroutine gets an answer. After a normal close it
    // comes second, behind finished, so the value completed first has to stand.
    connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(std::nullopt); });
    dialog->open();
    co_return co_await closed.value();
}

// Carries one action from the dialog to the refreshed list. The request itself is sent by the
// lambda below while the dialog is still open, so by the time the dialog is accepted the write has
// been done.
QCoro::Task<> AdminClassificationSuggestionsPage::sendAction(api::AiProductClassificationSuggestion suggestion,
                                                             QString action)
{
    const auto &l = l10n::catalogue();
    const qint64 id = *suggestion.id;
    // The captures of a coroutine lambda live in the lambda object, not in the coroutine. The
    // function object handed on to the submitter must therefore stay alive until the request has
    // ended, as this is used again after the await.
    auto send = [this, id, action]() -> QCoro::Task<> {
        const auto &words = l10n::catalogue();
        m_loading = true;
        render();
        // Built once, before the first await, so text changed while the request runs does not
        // alter what is sent.
        const api::ClassificationSuggestionActionRequest request = actionRequest(m_fields, action == u"override");
        std::exception_ptr failure;
        if (action == u"apply") {
            auto sent = co_await m_actions.guard(attempt(m_api.applyClassificationSuggestion(id, request)));
            failure = sent.failure();
        } else if (action == u"override") {
            auto sent = co_await m_actions.guard(attempt(m_api.overrideClassificationSuggestion(id, request)));
            failure = sent.failure();
        } else {
            auto sent = co_await m_actions.guard(attempt(m_api.ignoreClassificationSuggestion(id, request)));
            failure = sent.failure();
        }
        // A failure brings the cards back and is thrown on to the submitter with a readable
        // message. On success m_loading stays set, so the old cards do not flash up before
        // loadSuggestions replaces them and clears the flag.
        if (failure) {
            m_loading = false;
            render();
            throw FormRefusal(failure, words.adminTaxonomySuggestionActionFailed(
                                           ErrorDisplayHelper::getErrorMessage(failure, words.pleaseTryAgainLater())));
        }
    };
    const std::optional<bool> answer = co_await m_actions.guard(askAction(action, suggestion, std::move(send)));
    // Both a cancel and any other way of closing end here without a reload, and m_fields keeps its
    // text.
    if (!answer || !*answer)
        co_return;
    // Cleared only after an accepted action, so the next suggestion starts with an empty form.
    m_fields = ActionFields{};
    // Awaited before the message, so the list already shows the outcome when the message appears.
    // The message also comes when this reload fails, because the action itself has succeeded by
    // then.
    co_await loadSuggestions();
    showMessage(this, l.adminTaxonomySuggestionUpdated(id));
}

} // namespace porlu::features::admin

#include "moc_admin_classification_suggestions_page.cpp"
