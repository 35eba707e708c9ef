/*
 * Builds the form for opening a store and carries its submission through. The page makes one text
 * field for each Field enumerator and keeps them in enum order, so an enumerator's number is the
 * index into the field list and into the list of texts sent. A press on the button runs one
 * coroutine: check the fields, create the store, refresh the profile, then replace the route
 * stack. What goes wrong from the request on ends in one failure value, shown as a card and a
 * toast. The submitting flag spans the whole run and turns a second press into a notice.
 */
#include "features/seller/presentation/application/seller_application_page.h"

#include "app_localizations.h"
#include "core/async/attempt.h"
#include "core/auth/auth_service.h"
#include "core/router/app_router.h"
#include "core/router/routes.h"
#include "core/seller/presentation/widgets/seller_layout.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/email_pattern.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "localizations_scope.h"

#include "porlu/api/api/stores_api.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

#include <stdexcept>

namespace porlu::features::seller {

using namespace core;

namespace {

// Has to equal the number of Field enumerators. Too few rows in the table below would still
// compile and leave blank ones that all mean storeName.
constexpr int kSellerFieldCount = 6;
// The limits apply to the trimmed text and are inclusive: names of 2 and 50 units pass, 1 and 51
// do not.
constexpr int kStoreNameMin = 2;
constexpr int kStoreNameMax = 50;
constexpr int kStoreDescriptionMax = 200;
constexpr int kBusinessHoursMax = 100;

// Digits, hyphens, plus signs, parentheses and white space; \d and \s stay ASCII without Unicode mode.
bool isSellerPhoneText(const QString &text)
{
    // Compiled once and shared by later calls. It looks at the kind of characters, not their
    // number or order: "+1 (555) 010-22" matches, "12a" does not, and an empty text fails because
    // of the plus.
    static const QRegularExpression pattern(QStringLiteral("^[\\d\\-\\+\\(\\)\\s]+$"));
    return pattern.match(text).hasMatch();
}

// The context widget lends its theme alone; the box gets its parent from the layout it is added
// to.
void addApplicationNotes(QWidget *context, QVBoxLayout *column)
{
    const auto &l = l10n::catalogue();
    const QColor primary = kitScheme(context).primary;
    auto *box = new RoundedPanel(withOpacity(primary, 0.05), withOpacity(primary, 0.2), 8);
    box->setObjectName(u"sellerApplicationNotes"_qs);
    auto *inner = new QVBoxLayout(box);
    inner->setContentsMargins(16, 16, 16, 16);
    inner->setSpacing(8);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(new IconLabel(u"info_outline"_qs, 20, primary));
    QLabel *title = makePlainLabel(l.applicationNotes(), themeTextStyle(context, TextStyle::titleSmall, 700, primary));
    title->setObjectName(u"sellerApplicationNotesTitle"_qs);
    // The stretch gives the title the remaining width, which holds the icon at the left edge.
    heading->addWidget(title, 1);
    inner->addLayout(heading);
    QLabel *text = makePlainLabel(l.applicationNotesText(), themeTextStyle(context, TextStyle::bodySmall));
    text->setObjectName(u"sellerApplicationNotesText"_qs);
    text->setWordWrap(true);
    inner->addWidget(text);
    column->addWidget(box);
}

} // namespace

// The services struct is copied but holds references, so the stores, auth and router objects must
// outlive their use by this page.
SellerApplicationPage::SellerApplicationPage(SellerApplicationServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
    , m_logger(LoggerConfig::getLogger(u"SellerApplicationPage"_qs))
{
    setObjectName(u"sellerApplicationPage"_qs);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"sellerApplicationScroll"_qs);
    // The viewport follows the width of the scroll area, so long labels wrap. With the horizontal
    // bar off, content wider than the view could not be reached.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *viewport = new QWidget;
    auto *centred = new QHBoxLayout(viewport);
    centred->setContentsMargins(frontstageListPadding(this));
    auto *content = new QWidget;
    content->setObjectName(u"sellerApplicationContent"_qs);
    // On a wider window the content stops growing here and the spare width falls to its sides.
    content->setMaximumWidth(kMaxContentWidth);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    buildForm(column);
    column->addStretch(1);
    centred->addWidget(content, 1, Qt::AlignTop);
    scroll->setWidget(viewport);

    // The back action captures the router and not the page. The QPointer turns null when the
    // router is destroyed, and the action then does nothing.
    QPointer<AppRouter> root(&m_services.router);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new SellerLayout(l10n::catalogue().becomeSeller(), scroll, [root] {
        if (root)
            root->pop();
    }));
}

// Meant to run once, from the constructor: a second run would append six more fields, which the
// enum index would never reach.
void SellerApplicationPage::buildForm(QVBoxLayout *column)
{
    const auto &l = l10n::catalogue();
    QLabel *heading = makePlainLabel(l.createYourStore(), themeTextStyle(this, TextStyle::headlineSmall, 700));
    heading->setObjectName(u"sellerApplicationHeading"_qs);
    heading->setWordWrap(true);
    column->addWidget(heading);
    QColor faded = kitScheme(this).onSurface;
    faded.setAlphaF(0.7);
    QLabel *lead = makePlainLabel(l.fillStoreInfo(), themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, faded));
    lead->setObjectName(u"sellerApplicationLead"_qs);
    lead->setWordWrap(true);
    column->addWidget(lead);

    // An empty layout that holds the place between the lead text and the section title, so
    // showErrorCard can add its card without knowing a position in the column.
    m_errorSlot = new QVBoxLayout;
    m_errorSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_errorSlot);

    QLabel *section = makePlainLabel(l.storeInfo(), UIText::headingSmall(this));
    section->setObjectName(u"sellerApplicationSectionTitle"_qs);
    column->addWidget(section);

    struct FieldSpec {
        Field field;
        QString objectName;
        QString label;
        QString hint;
        KeyboardType keyboard;
        int lines;
    };
    // The rows must stand in the order of Field. Phone has the value 3 and is therefore the fourth
    // row; swapped with address, each text would be sent as the other.
    const FieldSpec specs[kSellerFieldCount] = {
        {Field::storeName, u"sellerApplicationStoreName"_qs, l.storeName(), l.storeNameHint(), KeyboardType::text, 1},
        {Field::description, u"sellerApplicationDescription"_qs, l.storeDescriptionLabel(), l.storeDescriptionHint(),
         KeyboardType::multiline, 3},
        {Field::address, u"sellerApplicationAddress"_qs, l.businessAddressRequiredMessage(),
         l.businessAddressRequiredMessage(), KeyboardType::text, 1},
        {Field::phone, u"sellerApplicationPhone"_qs, l.contactPhoneRequired2(), l.pleaseEnterContactPhone(),
         KeyboardType::phone, 1},
        {Field::email, u"sellerApplicationEmail"_qs, l.emailOptional(), l.contactEmailHint(), KeyboardType::email, 1},
        {Field::businessHours, u"sellerApplicationBusinessHours"_qs, l.businessHoursLabel(), l.businessHoursHint(),
         KeyboardType::text, 1},
    };
    for (const FieldSpec &spec : specs) {
        AppTextField::Options options;
        options.label = spec.label;
        options.hint = spec.hint;
        options.keyboardType = spec.keyboard;
        options.maxLines = spec.lines;
        // Copied out because the validator outlives this function, while spec refers to a local
        // array.
        const Field which = spec.field;
        options.validator = [which](const QString &text) { return ruleMessage(which, text); };
        auto *field = new AppTextField(std::move(options));
        field->setObjectName(spec.objectName);
        m_fields.append(field);
        column->addWidget(field);
    }

    m_submit = makeFilledButton(l.submitApplication(), this);
    m_submit->setObjectName(u"sellerApplicationSubmitButton"_qs);
    m_submit->setAccessibleName(l.submitApplication());
    // A fixed height keeps the button from changing size when setSubmitting empties its text.
    m_submit->setFixedHeight(50);
    // While submitting, a small spinner and the submitting text sit on the button, which stays pressable.
    auto *busy = new QHBoxLayout(m_submit);
    busy->setContentsMargins(0, 0, 0, 0);
    busy->setSpacing(8);
    // This stretch and the one after the label centre the spinner and text as a pair.
    busy->addStretch(1);
    const QColor onPrimary = kitScheme(this).onPrimary;
    m_spinner = new ProgressSpinner(18, 2, m_submit);
    m_spinner->setObjectName(u"sellerApplicationSpinner"_qs);
    m_spinner->setColor(onPrimary);
    m_spinner->hide();
    busy->addWidget(m_spinner);
    m_submittingLabel =
        makePlainLabel(l.submittingLabel(), themeTextStyle(this, TextStyle::labelLarge, 600, onPrimary), m_submit);
    m_submittingLabel->setObjectName(u"sellerApplicationSubmittingLabel"_qs);
    m_submittingLabel->hide();
    busy->addWidget(m_submittingLabel);
    busy->addStretch(1);
    QPointer<SellerApplicationPage> self(this);
    // The button is not disabled during a run, so repeated clicks do arrive; submitApplication
    // sorts them out by m_submitting.
    connect(m_submit, &QPushButton::clicked, this, [self] {
        if (self)
            self->m_actions.launch(self->submitApplication(), u"SellerApplicationPage.submit"_qs);
    });
    column->addWidget(m_submit);

    addApplicationNotes(this, column);
}

// Uses no page state, so the rules can be asked without a page. Name, address and phone are
// required; the other three are checked for length or form and may be blank.
std::optional<QString> SellerApplicationPage::ruleMessage(Field field, const QString &text)
{
    const auto &l = l10n::catalogue();
    const QString value = text.trimmed();
    // Lengths in UTF-16 units: a character outside the BMP counts as two.
    const qsizetype length = value.size();
    switch (field) {
    case Field::storeName:
        // Tested before the minimum, since an empty text has length 0 and would otherwise be
        // reported as too short. A name of blanks is trimmed to empty and lands here too.
        if (value.isEmpty())
            return l.storeNameRequired2();
        // One emoji outside the BMP has size 2 and passes alone; 26 of them make 52 and exceed the
        // maximum.
        if (length < kStoreNameMin)
            return l.storeNameMinLength();
        if (length > kStoreNameMax)
            return l.storeNameMaxLength();
        return std::nullopt;
    case Field::description:
        if (length > kStoreDescriptionMax)
            return l.storeDescriptionMaxLength();
        return std::nullopt;
    case Field::address:
        if (value.isEmpty())
            return l.storeAddressRequired();
        return std::nullopt;
    case Field::phone:
        if (value.isEmpty())
            return l.contactPhoneRequired2();
        // The pattern also rejects an empty text, so the required check has to come first to give
        // its own message.
        if (!isSellerPhoneText(value))
            return l.enterValidPhone();
        return std::nullopt;
    case Field::email:
        if (!value.isEmpty() && !matchesEmailPattern(value))
            return l.enterValidEmail();
        return std::nullopt;
    case Field::businessHours:
        if (length > kBusinessHoursMax)
            return l.businessHoursMaxLength();
        return std::nullopt;
    }
    // Reached only by a value that is no enumerator. Without a default label, compilers can warn
    // when a new Field lacks a case.
    return std::nullopt;
}

// The texts must come in the order of Field. A list that is too short is not read past its end:
// with two texts, address (index 2) and those after it come out empty.
api::StoreCreateParam SellerApplicationPage::storeCreateParam(const QList<QString> &texts)
{
    const auto trimmedAt = [&texts](Field field) {
        const qsizetype index = static_cast<qsizetype>(field);
        return index < texts.size() ? texts.at(index).trimmed() : QString();
    };
    api::StoreCreateParam param;
    // An optional field left empty goes as the empty text, not as null.
    param.name = trimmedAt(Field::storeName);
    param.description = trimmedAt(Field::description);
    param.address = trimmedAt(Field::address);
    param.phone = trimmedAt(Field::phone);
    param.email = trimmedAt(Field::email);
    param.businessHours = trimmedAt(Field::businessHours);
    return param;
}

// Null only while the list is shorter than the index, as during buildForm; once the page is built
// each enumerator has its field.
AppTextField *SellerApplicationPage::field(Field which) const
{
    const qsizetype index = static_cast<qsizetype>(which);
    return index < m_fields.size() ? m_fields.at(index) : nullptr;
}

bool SellerApplicationPage::validateForm()
{
    bool valid = true;
    // The call stands left of the && so that it runs for each field, even after one has failed.
    // The other way round, checking would stop at the first bad field.
    for (AppTextField *field : std::as_const(m_fields))
        valid = field->validate() && valid;
    return valid;
}

QCoro::Task<> SellerApplicationPage::submitApplication()
{
    const auto &l = l10n::catalogue();
    // Nothing suspends between this test and setSubmitting(true), so two presses cannot both get
    // through and create two stores.
    if (m_submitting) {
        AppToast::info(this, l.submitting());
        co_return;
    }
    if (!validateForm())
        co_return;
    // Set after validation, so a rejected form leaves the button as it was and the early returns
    // have nothing to undo.
    setSubmitting(true);
    m_logger.info(u"Submitting seller application"_qs);
    // The texts are collected before the first suspension; typing during the request does not
    // alter what is sent.
    QList<QString> texts;
    for (AppTextField *field : std::as_const(m_fields))
        texts.append(field->text());
    auto created = co_await m_actions.guard(
        attempt(createStoreAndRefresh(&m_services.stores, &m_services.auth, storeCreateParam(texts))));
    // Two outcomes count as failure: the call threw, or it answered without a store. The second
    // gets an exception of its own so that both take the same path below.
    std::exception_ptr failure;
    if (!created)
        failure = created.failure();
    else if (!*created)
        failure = std::make_exception_ptr(std::runtime_error(l.createStoreFailed2().toStdString()));
    if (!failure) {
        AppToast::success(this, l.sellerApplicationSuccess());
        QList<PageRouteInfo> workspace;
        workspace.append(SellerHomeRoute());
        // The page leaves the stack with this; nothing after it runs then.
        auto replaced = co_await m_actions.guard(attempt(m_services.router.replaceAll(std::move(workspace))));
        if (!replaced)
            failure = replaced.failure();
    }
    // A second test and not an else, because the navigation above may have set the failure after
    // the store was created.
    if (failure) {
        m_logger.severe(u"Failed to submit seller application: "_qs + describeFailureForLog(failure));
        // Stored before showErrorCard, which reads it to build the card.
        m_error = ErrorDisplayHelper::getErrorMessage(failure, defaultFailureText());
        showErrorCard();
        AppToast::error(this, *m_error);
    }
    setSubmitting(false);
}

// A throwing createStore ends this coroutine before any refresh and reaches the caller. The
// request is taken by value, so it lives in the coroutine frame while the call is suspended.
QCoro::Task<std::optional<api::StoreResponseDTO>> SellerApplicationPage::createStoreAndRefresh(
    api::StoresApi *stores, AuthService *auth, api::StoreCreateParam param)
{
    std::optional<api::StoreResponseDTO> store = co_await stores->createStore(std::move(param));
    if (store) {
        LoggerConfig::getLogger(u"SellerApplicationPage"_qs)
            .info(u"Store created: "_qs + (store->id ? QString::number(*store->id) : u"(no id)"_qs));
        co_await refreshProfileAfterStoreCreation(auth);
    }
    co_return store;
}

QCoro::Task<> SellerApplicationPage::refreshProfileAfterStoreCreation(AuthService *auth)
{
    // Cleared before fetching, so a failed fetch does not leave the profile from before the store
    // in the cache.
    auth->clearProfileCache();
    // The attempt turns an exception into a value. Let through, it would make submitApplication
    // report a store that was created as failed.
    auto refreshed = co_await attempt(auth->getProfile(true));
    if (!refreshed)
        LoggerConfig::getLogger(u"SellerApplicationPage"_qs)
            .warning(u"Store created, but profile refresh failed: "_qs + refreshed.describeForLog());
}

void SellerApplicationPage::setSubmitting(bool submitting)
{
    m_submitting = submitting;
    // The spinner and label lie over the button, so its own text must go or both would show. The
    // accessible name was set separately and stays.
    m_submit->setText(submitting ? QString() : l10n::catalogue().submitApplication());
    m_spinner->setVisible(submitting);
    m_submittingLabel->setVisible(submitting);
}

// Rebuilds the card from m_error, so at most one stands in the slot. With no error set, it just
// removes the old card.
void SellerApplicationPage::showErrorCard()
{
    if (m_errorCard) {
        // Taking a widget out of a layout does not delete it, hence the deferred delete. The
        // pointer is reset so that errorCard() never returns the dying card.
        m_errorSlot->removeWidget(m_errorCard);
        m_errorCard->deleteLater();
        m_errorCard = nullptr;
    }
    if (!m_error)
        return;
    const AppColorScheme &scheme = kitScheme(this);
    auto *panel = new FrontstageStatePanel(u"error_outline"_qs, l10n::catalogue().sellerApplicationFailedTitle(),
                                           *m_error, scheme.error, nullptr, {}, this);
    auto *card = new FrontstageCard(panel);
    card->setObjectName(u"sellerApplicationErrorCard"_qs);
    card->setMargin(QMargins());
    card->setPadding(QMargins(16, 16, 16, 16));
    card->setBackgroundColor(withOpacity(scheme.errorContainer, 0.16));
    card->setBorderColor(withOpacity(scheme.error, 0.28));
    m_errorCard = card;
    m_errorSlot->addWidget(card);
}

// The retry advice is inserted into the failure sentence, and the whole is handed to
// ErrorDisplayHelper as the default text.
QString SellerApplicationPage::defaultFailureText() const
{
    const auto &l = l10n::catalogue();
    return l.submitApplicationFailed(l.pleaseTryAgainLater());
}

} // namespace porlu::features::seller

#include "moc_seller_application_page.cpp"
