/*
 * Shows the user's own promo code with its status, details and usage, or an invitation to apply
 * when there is none. fetch() gives the code or nothing, and buildContent() and buildEmpty() make
 * the view for each case. The buttons either copy the code or open a dialog; an accepted dialog
 * starts a coroutine that sends the trimmed fields through the repository. A success shows a
 * message and reloads the page, so the view is rebuilt from the server's answer and not from what
 * was typed, while a failure shows an error and leaves the view alone.
 */
#include "features/promo/presentation/my_promo_code_page.h"

#include "features/promo/presentation/promo_code_dialogs.h"

#include "app_localizations.h"
#include "core/async/attempt.h"
#include "core/data/repositories/admin_promo_code_repository.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/kit_colors.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/error_display_helper.h"
#include "localizations_scope.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace porlu::features::promo {

using namespace core;

namespace {

constexpr int kPromoRowLabelWidth = 90;
// Beyond this a label wraps rather than narrowing the values further.
constexpr int kPromoRowLabelMaxWidth = 180;

// The label column: 90 wide, or as wide as the longest label of the rows takes on one line (up to 180), so
// that no label wraps in a column too narrow for it and every value starts at the same place.
int promoRowLabelWidth(const QFont &font)
{
    const auto &l = l10n::catalogue();
    const QFontMetrics metrics(font);
    int widest = kPromoRowLabelWidth;
    // The list holds the labels of all rows, also of those a code may not show, so both sections
    // get the same column whatever is filled in. A row with a new label needs its label added
    // here. The 2 extra pixels keep a label that fits exactly from wrapping.
    for (const QString &label :
         {l.name(), l.transactionDescription(), l.createdAt(), l.promoReviewedAt(), l.promoValidFrom(),
          l.promoValidTo(), l.promoRegisteredUsers(), l.promoLastRegisteredAt(), l.promoUsageLimit()})
        widest = std::max(widest, metrics.horizontalAdvance(label) + 2);
    // A longest label of 118 pixels gives 120, one of 60 leaves the 90, and one of 230 is cut to
    // 180 and wraps.
    return std::min(widest, kPromoRowLabelMaxWidth);
}

// The blue of the code and its box; a lighter one on the dark theme keeps it readable.
QColor promoBlue(const QWidget *context)
{
    return kitIsDark(context) ? QColor(0x64, 0xB5, 0xF6) : QColor(0x21, 0x96, 0xF3);
}

QString promoTime(const std::optional<api::WireDateTime> &value)
{
    return DateTimeFormatter::format(value, DateTimeFormatType::dateTime);
}

// Puts a heading above a finished body and frames both as a card. The layout takes the body over
// from its earlier parent. What comes back is the shell round the card, so the object name belongs
// to a child of the returned widget.
QWidget *promoSectionCard(const QString &heading, const QString &objectName, QWidget *body, const QWidget *context)
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    QLabel *title = makePlainLabel(heading, UIText::headingSmall(context));
    title->setObjectName(u"promoSectionTitle"_qs);
    column->addWidget(title);
    column->addWidget(body);
    auto *card = new FrontstageCard(inner);
    card->setObjectName(objectName);
    // The card brings no outer margin of its own; the gap between sections comes from the spacing
    // of the page's column.
    card->setMargin(QMargins());
    card->setPadding(QMargins(16, 16, 16, 16));
    return async_page::contentShell(card);
}

// The layout is always a QVBoxLayout, and codeSection() relies on that when it casts it back.
QWidget *promoColumn(QWidget *host, int spacing)
{
    auto *column = new QWidget(host);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return column;
}

} // namespace

MyPromoCodePage::MyPromoCodePage(std::unique_ptr<AdminPromoCodeRepository> repository, std::function<void()> onBack,
                                 QWidget *parent)
    : QWidget(parent)
    , m_repository(std::move(repository))
{
    setObjectName(u"myPromoCodePage"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    AppBarOptions bar;
    bar.titles = l10n::catalogue().myPromoCodesTitle();
    // This has to be read before the next line moves onBack away, since a moved-from function no
    // longer tells whether there was a callback.
    bar.canPop = static_cast<bool>(onBack);
    bar.onBack = std::move(onBack);
    column->addWidget(AppBarBase::build(this, std::move(bar)));
    column->addWidget(asyncBody(), 1);
    initAsyncPage(this);
}

// Defaulted here, where the repository is a complete type, as the unique_ptr needs that to delete
// it.
MyPromoCodePage::~MyPromoCodePage() = default;

MyPromoCodePage::StatusStyle MyPromoCodePage::statusStyle(std::optional<api::PromoCodeStatusEnum> status,
                                                          const QWidget *context)
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(context);
    // A theme may leave the variant colour unset; an invalid QColor would not give the muted tone,
    // so the plain surface text colour takes over. The pending status falls back from tertiary to
    // secondary in the same way.
    const QColor muted = scheme.onSurfaceVariant.isValid() ? scheme.onSurfaceVariant : scheme.onSurface;
    if (!status)
        return {l.promoStatusNeedsConfirmation(), muted};
    switch (status->value()) {
    case api::PromoCodeStatusEnum::PENDING:
        return {l.promoStatusPending(), scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary};
    case api::PromoCodeStatusEnum::APPROVED: return {l.promoStatusApproved(), scheme.primary};
    case api::PromoCodeStatusEnum::REJECTED: return {l.rejected(), scheme.error};
    case api::PromoCodeStatusEnum::DISABLED: return {l.disabled(), muted};
    // A status this client does not know leaves the switch and shares the answer for a missing
    // one: needs confirmation, in the muted colour.
    case api::PromoCodeStatusEnum::unknown_default_open_api: break;
    }
    return {l.promoStatusNeedsConfirmation(), muted};
}

// Only an approved code may be handed out. A missing status compares unequal and so counts as not
// approved. The copy button and the share button both follow this rule.
bool MyPromoCodePage::canCopy(const api::PromoCode &code)
{
    return code.status == api::PromoCodeStatusEnum::APPROVED;
}

// Passes the repository's task straight on; an empty optional means that the user has no code yet.
QCoro::Task<std::optional<api::PromoCode>> MyPromoCodePage::fetch()
{
    return m_repository->getMyPromoCode();
}

QWidget *MyPromoCodePage::buildContent(const api::PromoCode &code)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"promoCodeView"_qs);
    scroll->setFrameShape(QFrame::NoFrame);
    // The inner widget follows the width of the viewport, so long texts wrap instead of running
    // out sideways, where there is no scroll bar to reach them.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(frontstageListPadding(this));
    column->setSpacing(12);
    column->addWidget(codeSection(code));
    column->addWidget(basicInfoSection(code));
    column->addWidget(statsSection(code));
    column->addWidget(async_page::contentShell(actionRow(code)));
    // Takes up the height left over, so that the sections stay together at the top of a tall
    // window.
    column->addStretch(1);
    // The scroll area takes ownership here. Qt wants the inner widget to have its layout before it
    // is set, so this comes last.
    scroll->setWidget(inner);
    return scroll;
}

QWidget *MyPromoCodePage::codeSection(const api::PromoCode &code)
{
    const auto &l = l10n::catalogue();
    const bool copyable = canCopy(code);
    QWidget *body = promoColumn(this, 10);
    // The QVBoxLayout type is needed for addLayout() with the status row below.
    auto *bodyLayout = static_cast<QVBoxLayout *>(body->layout());

    const QColor blue = promoBlue(this);
    auto *box = new RoundedPanel(withOpacity(blue, 0.08), withOpacity(blue, 0.2), 8);
    box->setObjectName(u"promoCodeBox"_qs);
    auto *boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(16, 12, 8, 12);
    boxRow->setSpacing(8);
    const TextStyleSpec codeStyle = themeTextStyle(this, TextStyle::titleLarge, 700, blue);
    QLabel *codeText = makePlainLabel(code.code, codeStyle);
    codeText->setObjectName(u"promoCodeText"_qs);
    // The style is applied on top of the system's fixed-width font, so size and weight stay those
    // of the title while the characters are easy to tell apart. It is set after the label is made,
    // as makePlainLabel() already gave it the style's usual font.
    QFont mono = codeStyle.font(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    mono.setStyleHint(QFont::Monospace);
    codeText->setFont(mono);
    codeText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    codeText->setWordWrap(true);
    boxRow->addWidget(codeText, 1);
    auto *copy = new QToolButton(box);
    copy->setObjectName(u"promoCopyCodeButton"_qs);
    copy->setAutoRaise(true);
    copy->setCursor(Qt::PointingHandCursor);
    // The icon is painted in a fixed colour, so the disabled look is made here, by drawing it at
    // 0.38 opacity when the code may not be copied.
    copy->setIcon(kitIcon(u"content_copy"_qs, copyable ? blue : withOpacity(blue, 0.38), 20));
    copy->setIconSize(QSize(20, 20));
    copy->setToolTip(core::plainToolTip(l.copy()));
    copy->setAccessibleName(l.promoCopyCodeSemantic(code.code));
    copy->setEnabled(copyable);
    // The click comes long after this method has returned, so the handler keeps its own copy of
    // the text and not the reference to code.
    const QString text = code.code;
    connect(copy, &QToolButton::clicked, this, [this, text] { copyCode(text); });
    boxRow->addWidget(copy, 0, Qt::AlignVCenter);
    bodyLayout->addWidget(box);

    const StatusStyle style = statusStyle(code.status, this);
    auto *statusRow = new QHBoxLayout;
    statusRow->setSpacing(8);
    // A corner value of 4 on a square of 8 makes the panel a round dot, in the same colour as the
    // status text beside it.
    auto *dot = new RoundedPanel(style.colour, style.colour, 4);
    dot->setObjectName(u"promoStatusDot"_qs);
    dot->setFixedSize(8, 8);
    statusRow->addWidget(dot, 0, Qt::AlignVCenter);
    QLabel *status = makePlainLabel(style.label, themeTextStyle(this, TextStyle::bodyMedium, 600, style.colour));
    status->setObjectName(u"promoStatusText"_qs);
    statusRow->addWidget(status, 1);
    bodyLayout->addLayout(statusRow);

    // A remark that is absent or empty adds no label, so no blank line is left under the status.
    if (code.reviewRemark && !code.reviewRemark->isEmpty()) {
        QLabel *remark = makePlainLabel(
            l.promoReviewRemark(*code.reviewRemark),
            themeTextStyle(this, TextStyle::bodySmall, std::nullopt, UIColors::getTextSecondaryColor(this)));
        remark->setObjectName(u"promoReviewRemarkText"_qs);
        remark->setWordWrap(true);
        bodyLayout->addWidget(remark);
    }
    return promoSectionCard(l.promoCodeSectionTitle(), u"promoCodeSection"_qs, body, this);
}

QWidget *MyPromoCodePage::basicInfoSection(const api::PromoCode &code)
{
    const auto &l = l10n::catalogue();
    QWidget *body = promoColumn(this, 8);
    auto *layout = body->layout();
    layout->addWidget(row(l.name(), code.name, u"promoRowName"_qs));
    // An absent and an empty description both show as "-", so the row is never left without a
    // value.
    const QString description = code.description.value_or(QString());
    layout->addWidget(
        row(l.transactionDescription(), description.isEmpty() ? u"-"_qs : description, u"promoRowDescription"_qs));
    layout->addWidget(row(l.createdAt(), promoTime(code.createdAt), u"promoRowCreatedAt"_qs));
    // The review and validity times get a row only when they are set, unlike the creation time
    // above.
    if (code.reviewedAt)
        layout->addWidget(row(l.promoReviewedAt(), promoTime(code.reviewedAt), u"promoRowReviewedAt"_qs));
    if (code.validFrom)
        layout->addWidget(row(l.promoValidFrom(), promoTime(code.validFrom), u"promoRowValidFrom"_qs));
    if (code.validTo)
        layout->addWidget(row(l.promoValidTo(), promoTime(code.validTo), u"promoRowValidTo"_qs));
    return promoSectionCard(l.basicInfo(), u"promoBasicInfoSection"_qs, body, this);
}

QWidget *MyPromoCodePage::statsSection(const api::PromoCode &code)
{
    const auto &l = l10n::catalogue();
    QWidget *body = promoColumn(this, 8);
    auto *layout = body->layout();
    layout->addWidget(
        row(l.promoRegisteredUsers(), QString::number(code.totalRegisteredUsers), u"promoRowRegisteredUsers"_qs));
    if (code.lastRegisteredAt)
        layout->addWidget(
            row(l.promoLastRegisteredAt(), promoTime(code.lastRegisteredAt), u"promoRowLastRegisteredAt"_qs));
    // The test asks whether a limit is set, not how large it is: a limit of 0 still gets a row
    // that reads "0", and a code without one gets no row.
    if (code.maxUsageLimit)
        layout->addWidget(row(l.promoUsageLimit(), QString::number(*code.maxUsageLimit), u"promoRowUsageLimit"_qs));
    return promoSectionCard(l.promoStatsTitle(), u"promoStatsSection"_qs, body, this);
}

QWidget *MyPromoCodePage::actionRow(const api::PromoCode &code)
{
    const auto &l = l10n::catalogue();
    auto *buttons = new QWidget;
    buttons->setObjectName(u"promoActionRow"_qs);
    // This local name hides the member function row() for the rest of the method.
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(12);
    QPushButton *edit = makeOutlinedButton(l.promoEditInfo(), this, u"edit"_qs);
    edit->setObjectName(u"promoEditButton"_qs);
    edit->setAccessibleName(l.promoEditTitle());
    connect(edit, &QPushButton::clicked, this, [this] {
        // A turn later: the dialog opens from the button's own click.
        QMetaObject::invokeMethod(
            this, [this] { editDialog(); }, Qt::QueuedConnection);
    });
    // Both buttons have the same stretch, so they share the width equally whatever the length of
    // their texts.
    row->addWidget(edit, 1);
    QPushButton *share = makeFilledButton(l.promoCopyCodeShare(), this, u"share"_qs);
    share->setObjectName(u"promoShareButton"_qs);
    share->setAccessibleName(l.promoCopyCodeShareSemantic(code.code));
    // Sharing puts the code on the clipboard just as the small copy button does, so it is enabled
    // under the same condition.
    share->setEnabled(canCopy(code));
    const QString text = code.code;
    connect(share, &QPushButton::clicked, this, [this, text] { copyCode(text); });
    row->addWidget(share, 1);
    return buttons;
}

QWidget *MyPromoCodePage::row(const QString &label, const QString &value, const QString &objectName)
{
    auto *line = new QWidget;
    line->setObjectName(objectName);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    QLabel *name = makePlainLabel(
        label, themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, UIColors::getTextSecondaryColor(this)));
    name->setObjectName(u"promoRowLabel"_qs);
    // The width is measured with the font the label really has, so it must come after the style is
    // applied. Every row uses the same style and so gets the same width, which lines the values
    // up.
    name->setFixedWidth(promoRowLabelWidth(name->font()));
    name->setWordWrap(true);
    layout->addWidget(name, 0, Qt::AlignTop);
    QLabel *shown = makePlainLabel(value, themeTextStyle(this, TextStyle::bodyMedium));
    shown->setObjectName(u"promoRowValue"_qs);
    shown->setWordWrap(true);
    // The value takes the remaining width. Both labels are aligned to the top, so a value of
    // several lines starts level with its label.
    layout->addWidget(shown, 1, Qt::AlignTop);
    return line;
}

QWidget *MyPromoCodePage::buildEmpty()
{
    const auto &l = l10n::catalogue();
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"promoEmptyView"_qs);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(frontstageListPadding(this, 24, 48));
    column->setSpacing(12);
    // The icon uses the blue of the code box at less than half strength, so it stays behind the
    // title in weight.
    column->addWidget(new IconLabel(u"card_giftcard"_qs, 72, withOpacity(promoBlue(this), 0.45)), 0, Qt::AlignHCenter);
    QLabel *title = makePlainLabel(l.promoEmptyTitle(), UIText::headingSmall(this));
    title->setObjectName(u"promoEmptyTitle"_qs);
    title->setAlignment(Qt::AlignHCenter);
    title->setWordWrap(true);
    column->addWidget(title);
    QLabel *description =
        makePlainLabel(l.promoEmptyDescription(), themeTextStyle(this, TextStyle::bodyMedium, std::nullopt,
                                                                 UIColors::getTextSecondaryColor(this)));
    description->setObjectName(u"promoEmptyDescription"_qs);
    description->setAlignment(Qt::AlignHCenter);
    description->setWordWrap(true);
    column->addWidget(description);
    column->addSpacing(8);
    QPushButton *apply = makeFilledButton(l.promoApplyTitle(), this, u"add_card"_qs);
    apply->setObjectName(u"promoApplyButton"_qs);
    apply->setAccessibleName(l.promoApplyTitle());
    // The dialog opens through the event queue, as for the edit button, after the click has been
    // dealt with.
    connect(apply, &QPushButton::clicked, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { applyDialog(); }, Qt::QueuedConnection);
    });
    // Centring also keeps the button at its own width; without an alignment the column would
    // stretch it across the page.
    column->addWidget(apply, 0, Qt::AlignHCenter);
    column->addStretch(1);
    scroll->setWidget(inner);
    return scroll;
}

void MyPromoCodePage::copyCode(const QString &code)
{
    QGuiApplication::clipboard()->setText(code);
    showPlainMessage(l10n::catalogue().promoCodeCopied());
}

void MyPromoCodePage::showPlainMessage(const QString &text)
{
    // Each of these tells of a step that went through: the success look every other page gives that, with its
    // icon, where a plain grey bar stood out from all the rest.
    AppToast::success(this, text);
}

// Opens the dialog filled from the loaded code and returns it while it is still open. Without a
// loaded code there is nothing to edit, so the result is null and no dialog appears.
PromoCodeEditDialog *MyPromoCodePage::editDialog()
{
    if (!pageData)
        return nullptr;
    auto *dialog = new PromoCodeEditDialog(*pageData, this);
    // The handler holds a guarded pointer, which turns null when the dialog is deleted, so it
    // never reads fields of a dialog that has gone.
    QPointer<PromoCodeEditDialog> shown(dialog);
    connect(dialog, &QDialog::accepted, this, [this, shown] {
        if (!shown)
            return;
        // The texts are read at the moment of acceptance and handed over as copies, so the request
        // does not depend on how long the dialog lives.
        m_actions.launch(saveEdit(shown->nameField()->text(), shown->descriptionField()->text()),
                         u"MyPromoCodePage.edit"_qs);
    });
    // open() returns at once and does not wait for the user, so accepted has to be connected
    // before it and the result is handled in that slot.
    dialog->open();
    return dialog;
}

// Works like editDialog() but starts with an empty form, so it needs no loaded code.
PromoCodeApplyDialog *MyPromoCodePage::applyDialog()
{
    auto *dialog = new PromoCodeApplyDialog(this);
    QPointer<PromoCodeApplyDialog> shown(dialog);
    connect(dialog, &QDialog::accepted, this, [this, shown] {
        if (!shown)
            return;
        m_actions.launch(submitApplication(shown->nameField()->text(), shown->codeField()->text(),
                                           shown->descriptionField()->text()),
                         u"MyPromoCodePage.apply"_qs);
    });
    dialog->open();
    return dialog;
}

// The strings are taken by value because the coroutine goes on after the caller's temporaries are
// gone.
QCoro::Task<> MyPromoCodePage::saveEdit(QString name, QString description)
{
    api::UpdatePromoCodeParam param;
    // The name goes even when cleared; the server decides on it.
    param.name = name.trimmed();
    const QString text = description.trimmed();
    // A description of blanks only is sent as absent, while " Summer " goes out as "Summer".
    param.description = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    auto saved = co_await m_actions.guard(attempt(m_repository->updateMyPromoCode(std::move(param))));
    const auto &l = l10n::catalogue();
    if (!saved) {
        // The early return leaves out the reload, so the page keeps the code as it was last
        // loaded.
        ErrorDisplayHelper::showError(this, saved.failure(), l.operationFailed());
        co_return;
    }
    showPlainMessage(l.promoCodeUpdated());
    // The reload is launched in the scope of the page's loads and not awaited here, so this action
    // ends while the page is still loading.
    pageLoad().launch(reload(), u"MyPromoCodePage.reloadAfterEdit"_qs);
}

QCoro::Task<> MyPromoCodePage::submitApplication(QString name, QString code, QString description)
{
    // Makes an optional field of a typed one: "  " becomes absent and " AB12 " becomes "AB12". The
    // name does not go through it and is sent even when it is empty.
    const auto orNull = [](const QString &value) {
        const QString trimmed = value.trimmed();
        return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    };
    api::CreatePromoCodeParam param;
    param.name = name.trimmed();
    // Without a preferred code the server makes one.
    param.code = orNull(code);
    param.description = orNull(description);
    auto applied = co_await m_actions.guard(attempt(m_repository->applyPromoCode(std::move(param))));
    const auto &l = l10n::catalogue();
    if (!applied) {
        ErrorDisplayHelper::showError(this, applied.failure(), l.operationFailed());
        co_return;
    }
    showPlainMessage(l.promoApplicationSubmitted());
    // The reload asks for the code again; once the server returns the new application, its status
    // and details take the place of the empty view.
    pageLoad().launch(reload(), u"MyPromoCodePage.reloadAfterApply"_qs);
}

} // namespace porlu::features::promo

#include "moc_my_promo_code_page.cpp"
