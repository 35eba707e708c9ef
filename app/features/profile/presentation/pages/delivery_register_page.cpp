/*
 * Builds a form for rider applications and swaps it for a read-only profile when the account
 * already has a rider record. The constructor lays out the form and then starts loadRider, which
 * calls showRiderProfile only if a record came back. The agree box and submit each change a flag
 * that updateSubmitButton turns into the button's state, so a change to either flag must be
 * followed by that call. submit ends in a confirmation dialog, whose button leaves the page, or in
 * an error toast that keeps the form. The two requests run in separate scopes, m_riderLoad and
 * m_actions.
 */
#include "features/profile/presentation/pages/delivery_register_page.h"
#include "features/profile/presentation/pages/profile_widgets/subpage_frame.h"

#include "features/profile/presentation/pages/profile_widgets/profile_dialog_parts.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"

#include "porlu/api/api/delivery_api.h"
#include "porlu/api/json_parse.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace porlu::features::profile {

using namespace core;

namespace {

Q_LOGGING_CATEGORY(lcDeliveryRegister, "DeliveryRegisterPage")

QLabel *sectionTitle(const QString &text, const QString &name, QWidget *context)
{
    QLabel *label = makePlainLabel(text, UIText::headingSmall(context));
    label->setObjectName(name);
    return label;
}

} // namespace

// The order matters: areaLabel switches on the index and the constructor takes the first entry as
// the default, so adding or moving an area means changing the cases there as well.
const QStringList &DeliveryRegisterPage::serviceAreas()
{
    static const QStringList areas{u"台北市"_qs, u"新北市"_qs, u"桃園市"_qs, u"台中市"_qs, u"高雄市"_qs};
    return areas;
}

// Finds the label by the area's position in serviceAreas(). 台中市 is at index 3 and gives
// deliveryAreaTaichung(); a name not in the list gives -1 and comes back unchanged, so a record
// with another area still shows something.
QString DeliveryRegisterPage::areaLabel(const QString &area)
{
    const auto &l = l10n::catalogue();
    const QStringList &areas = serviceAreas();
    switch (areas.indexOf(area)) {
    case 0: return l.deliveryAreaTaipei();
    case 1: return l.deliveryAreaNewTaipei();
    case 2: return l.deliveryAreaTaoyuan();
    case 3: return l.deliveryAreaTaichung();
    case 4: return l.deliveryAreaKaohsiung();
    default: return area;
    }
}

// m_selectedArea starts as the first area because the combo box also shows its first item at the
// start, and that initial choice is not reported through activated.
DeliveryRegisterPage::DeliveryRegisterPage(api::DeliveryApi &api, AppRouter &router, QWidget *parent)
    : QWidget(parent)
    , m_api(api)
    , m_router(router)
    , m_selectedArea(serviceAreas().first())
{
    setObjectName(u"deliveryRegisterPage"_qs);
    const auto &l = l10n::catalogue();
    const AppThemeData theme = ThemeHelper::themeOf(this);
    QVBoxLayout *outer = subpageColumn(this);
    QToolButton *back = subpageBackButton(this, l.cartBackSemantics(), [this] { m_router.pop(); });
    QPointer<DeliveryRegisterPage> self(this);
    outer->addWidget(AppBarBase::build(this, AppBarOptions{.titles = l.deliveryApplicationTitle(), .leading = back}));

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"deliveryRegisterBody"_qs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *canvas = new QWidget;
    auto *centre = new QHBoxLayout(canvas);
    centre->setContentsMargins(frontstageListPadding(this));
    auto *column = new QWidget(canvas);
    column->setMaximumWidth(720);
    auto *form = new QVBoxLayout(column);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(12);
    centre->addWidget(column, 1);
    scroll->setWidget(canvas);
    outer->addWidget(scroll, 1);
    m_form = scroll;

    form->addWidget(sectionTitle(l.basicInfo(), u"basicInfoTitle"_qs, this));
    AppTextField::Options name;
    name.label = l.name2();
    name.hint = l.enterRealName();
    // Checked on submit only.
    name.validator = [](const QString &text) -> std::optional<QString> {
        // Trimming makes a name of blanks count as empty, which agrees with submit, where the
        // trimmed text is what gets sent.
        if (text.trimmed().isEmpty())
            return l10n::catalogue().pleaseEnterName();
        return std::nullopt;
    };
    m_name = new AppTextField(std::move(name), column);
    m_name->setObjectName(u"deliveryNameField"_qs);
    form->addWidget(m_name);

    form->addSpacing(8);
    form->addWidget(sectionTitle(l.serviceArea(), u"serviceAreaTitle"_qs, this));
    form->addWidget(makePlainLabel(l.chooseServiceArea(), UIText::bodySmall(this), column));
    m_area = new QComboBox(column);
    m_area->setObjectName(u"deliveryAreaField"_qs);
    m_area->setAccessibleName(l.chooseServiceArea());
    // Each item carries the area itself as its data, so the request gets the name from the list
    // while the user reads the label.
    for (const QString &area : serviceAreas())
        m_area->addItem(areaLabel(area), area);
    connect(m_area, &QComboBox::activated, this, [this](int index) {
        const QString area = m_area->itemData(index).toString();
        if (!area.isEmpty())
            m_selectedArea = area;
    });
    form->addWidget(m_area);

    auto *terms = new QWidget;
    auto *termsColumn = new QVBoxLayout(terms);
    termsColumn->setContentsMargins(0, 0, 0, 0);
    termsColumn->addWidget(sectionTitle(l.serviceTerms(), u"serviceTermsTitle"_qs, this));
    QLabel *description =
        makePlainLabel(l.deliveryTermsDescription(),
                       themeTextStyle(this, TextStyle::bodySmall, std::nullopt, theme.colorScheme.onSurfaceVariant));
    description->setWordWrap(true);
    termsColumn->addWidget(description);
    QLabel *content = makePlainLabel(l.deliveryTermsContent(), UIText::bodyMedium(this));
    content->setObjectName(u"deliveryTermsContent"_qs);
    content->setWordWrap(true);
    termsColumn->addWidget(content);
    QPushButton *viewTerms = makeTextButton(l.viewFullTermsOfService(), this);
    viewTerms->setObjectName(u"viewUserAgreementButton"_qs);
    viewTerms->setAccessibleName(l.viewUserAgreement());
    connect(viewTerms, &QPushButton::clicked, this, [self] {
        if (self)
            openRoute(self->m_router, UserAgreementRoute(), u"DeliveryRegisterPage.terms"_qs);
    });
    termsColumn->addWidget(viewTerms, 0, Qt::AlignLeft);
    auto *termsCard = new FrontstageCard(terms);
    termsCard->setObjectName(u"deliveryTermsCard"_qs);
    termsCard->setPadding(QMargins(16, 16, 16, 16));
    form->addWidget(termsCard);

    m_agree = new QCheckBox(l.iHaveReadAndAgree(), column);
    m_agree->setObjectName(u"deliveryAgreeBox"_qs);
    // The handler reaches the submit button, which is created further down. That works because
    // nothing toggles the box during construction.
    connect(m_agree, &QCheckBox::toggled, this, [this](bool checked) {
        m_agreed = checked;
        updateSubmitButton();
    });
    form->addWidget(m_agree);

    m_submit = makeFilledButton(l.submitApplication(), this);
    m_submit->setObjectName(u"submitDeliveryApplicationButton"_qs);
    // Set apart from the text because updateSubmitButton blanks the text while a request runs.
    m_submit->setAccessibleName(l.submitDeliveryApplication());
    m_submit->setMinimumHeight(44);
    m_spinner = new ProgressSpinner(20, 2, m_submit);
    m_spinner->setObjectName(u"submitSpinner"_qs);
    m_spinner->hide();
    connect(m_submit, &QPushButton::clicked, this, [self] {
        if (self)
            self->m_actions.launch(self->submit(), u"DeliveryRegisterPage.submit"_qs);
    });
    form->addWidget(m_submit);
    form->addStretch(1);
    updateSubmitButton();
    // Started last, since a found record leads to showRiderProfile, which needs the outer layout
    // and m_form in place.
    m_riderLoad.launch(loadRider(), u"DeliveryRegisterPage.loadRider"_qs);
}

QCoro::Task<> DeliveryRegisterPage::loadRider()
{
    // An account that is no rider yet has no record: the form stays, as it does when the record cannot be read.
    auto rider = co_await m_riderLoad.guard(attempt(m_api.currentStatus()));
    if (!rider || !*rider)
        co_return;
    // Stored before the call below, because showRiderProfile reads m_rider without checking it.
    m_rider = **rider;
    showRiderProfile();
}

// Works once per page: after the swap m_form is no longer in the outer layout, so a second call
// would find nothing to replace.
void DeliveryRegisterPage::showRiderProfile()
{
    const auto &l = l10n::catalogue();
    if (auto *title = findChild<QLabel *>(u"appBarTitle"_qs))
        title->setText(l.deliveryProfile());
    QStringList areas;
    const std::optional<api::Json> parsed =
        m_rider->deliveryAreasJson ? api::tryParseJson(*m_rider->deliveryAreasJson) : std::nullopt;
    // Missing or unparsable text, or anything but an array, leaves the list empty, and the profile
    // then says notSet(). Entries that are not strings are skipped: ["台北市", 5] gives just the
    // Taipei label.
    if (parsed && parsed->is_array()) {
        for (const api::Json &area : *parsed) {
            if (area.is_string())
                areas << areaLabel(QString::fromStdString(area.get<std::string>()));
        }
    }
    auto *box = new QWidget;
    auto *rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(12);
    const auto row = [&](const QString &label, const QString &value, const QString &name) {
        auto *line = new QHBoxLayout;
        QLabel *caption = makePlainLabel(label, UIText::bodySmall(this), box);
        caption->setMinimumWidth(120);
        line->addWidget(caption, 0, Qt::AlignTop);
        QLabel *shown = makePlainLabel(value, UIText::bodyMedium(this), box);
        shown->setObjectName(name);
        shown->setWordWrap(true);
        line->addWidget(shown, 1);
        rows->addLayout(line);
    };
    row(l.name2(), m_rider->displayName, u"deliveryProfileName"_qs);
    row(l.serviceArea(), areas.isEmpty() ? l.notSet() : areas.join(u", "_qs), u"deliveryProfileArea"_qs);
    row(l.status(), m_rider->enabled ? l.acceptingOrders() : l.deliveryNotAcceptingOrders(),
        u"deliveryProfileStatus"_qs);
    auto *card = new FrontstageCard(box);
    card->setObjectName(u"deliveryProfileCard"_qs);
    card->setPadding(QMargins(16, 16, 16, 16));
    auto *holder = new QWidget(this);
    holder->setObjectName(u"deliveryProfile"_qs);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(frontstageListPadding(this));
    column->addWidget(card);
    column->addStretch(1);
    // The layout hands back the form's item, which is the caller's to delete.
    if (auto *outer = qobject_cast<QVBoxLayout *>(layout()))
        delete outer->replaceWidget(m_form, holder);
    // replaceWidget takes the form out of the layout but leaves it a child of the page, so it has
    // to be hidden as well. Hiding rather than deleting it keeps m_name, m_submit and the other
    // pointers into it valid.
    m_form->hide();
    // The layout would show it only on the next turn; the profile is there as soon as the record is.
    holder->show();
    m_profile = holder;
}

// Derives the button's look from m_agreed and m_isSubmitting: it can be pressed only with the
// terms accepted and no request running. During a request the label is emptied to make room for
// the spinner.
void DeliveryRegisterPage::updateSubmitButton()
{
    m_submit->setEnabled(m_agreed && !m_isSubmitting);
    m_submit->setText(m_isSubmitting ? QString() : l10n::catalogue().submitApplication());
    m_spinner->setVisible(m_isSubmitting);
    // The spinner is in no layout, so it is centred by hand from its 20 pixel size: a button of
    // 200 by 44 puts it at 90, 12.
    if (m_isSubmitting)
        m_spinner->move((m_submit->width() - 20) / 2, (m_submit->height() - 20) / 2);
}

// Sends one application and shows its outcome. attempt hands a failure back as a value, so the
// lines after the await deal with errors too and the button is released again.
QCoro::Task<> DeliveryRegisterPage::submit()
{
    // The method is public, so it repeats the button's conditions itself. Validation comes last,
    // so the name is checked only when a request could really go out.
    if (!m_agreed || m_isSubmitting || !m_name->validate())
        co_return;
    // Set before the await, so that a second call made while the request runs stops at the check
    // above.
    m_isSubmitting = true;
    updateSubmitButton();
    api::DeliveryerRegistrationParam param;
    param.displayName = m_name->text().trimmed();
    param.deliveryAreas.insert(m_selectedArea);
    param.enabled = true;
    auto reply = co_await m_actions.guard(attempt(m_api.registerDeliveryer(std::move(param))));
    const auto &l = l10n::catalogue();
    // Success needs both a call that did not fail and an answer that holds a value; an empty
    // answer counts as a failed registration.
    if (reply && reply->has_value()) {
        showSubmittedDialog();
    } else {
        // An empty answer carries no exception, so one is made from the retry message. Both kinds
        // of failure then share the log line and the toast.
        const std::exception_ptr failure =
            reply ? std::make_exception_ptr(std::runtime_error(l.registrationFailedRetry().toStdString()))
                  : reply.failure();
        qCWarning(lcDeliveryRegister) << "Rider application failed:" << describeFailureForLog(failure);
        AppToast::error(this,
                        l.submitApplicationFailed(ErrorDisplayHelper::getErrorMessage(failure, l.operationFailed())));
    }
    // Reached after success as well. The dialog is opened without waiting for it, so the flag is
    // cleared while it is still on screen.
    m_isSubmitting = false;
    updateSubmitButton();
}

void DeliveryRegisterPage::showSubmittedDialog()
{
    const auto &l = l10n::catalogue();
    QDialog *dialog = makeDialog(this, u"deliveryApplicationSubmittedDialog"_qs, l.applicationSubmitted());
    addBodyLine(dialog, u"deliveryApplicationSubmittedText"_qs, l.deliveryApplicationSubmitted());
    QHBoxLayout *row = buttonRow(dialog);
    QPushButton *confirm =
        addFilledButton(dialog, row, u"confirmButton"_qs, l.confirm(), l.confirmDeliveryApplicationSubmitted());
    QPointer<DeliveryRegisterPage> self(this);
    QPointer<QDialog> guard(dialog);
    connect(confirm, &QPushButton::clicked, dialog, [self, guard] {
        if (!guard)
            return;
        // Leaving the page is put in the callback, and self is tested again there because the page
        // may have been destroyed since the click.
        closeThen(guard, [self] {
            if (self)
                self->m_router.pop();
        });
    });
    // A QPointer becomes null by itself once the dialog is destroyed, so submittedDialog() needs
    // no reset on closing.
    m_dialog = dialog;
    dialog->open();
}

} // namespace porlu::features::profile

#include "moc_delivery_register_page.cpp"
