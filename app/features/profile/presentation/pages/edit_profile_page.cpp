/*
 * Lets the user edit the name, phone and avatar of an account and shows its email, in a stack that
 * switches between a loading view and the form. The constructor starts two independent loads:
 * loadProfile fills the fields, and loadBindings settles what the email card says about signing
 * in. Both use renderEmail, which rebuilds the card from the current members, so they may finish
 * in either order. saveProfile sends the form and closes the page on success, while selectAvatar
 * saves a newly chosen picture at once and then reloads the profile.
 */
#include "features/profile/presentation/pages/edit_profile_page.h"
#include "core/ui_kit/kit_theme.h"
#include "features/profile/presentation/pages/profile_widgets/subpage_frame.h"

#include "core/async/attempt.h"
#include "core/auth/auth_service.h"
#include "core/router/app_router.h"
#include "core/router/routes.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/utils/error_display_helper.h"

#include "porlu/api/model/user_info.h"
#include "porlu/api/model/user_profile_update_param.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::profile {

using namespace core;

namespace {

QWidget *sectionHeader(const QString &icon, const QString &text, QWidget *parent)
{
    auto *header = new QWidget(parent);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new IconLabel(icon, 20, ThemeHelper::themeOf(parent).colorScheme.primary, header));
    auto *label = core::makeTextLabel(text, header);
    label->setTextFormat(Qt::PlainText);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    row->addWidget(label, 1);
    return header;
}

// Reads the phone from the user's JSON form, where it may be text or another type. A missing or
// null entry gives an empty string, the text "0912" gives 0912, and the number 912 gives 912
// through dump(). Text does not go through dump(), which would add quotes.
QString phoneOf(const api::UserInfo &user)
{
    const api::Json json = user.toJson();
    if (!json.is_object() || !json.contains("phone") || json["phone"].is_null())
        return {};
    const api::Json &phone = json["phone"];
    return phone.is_string() ? QString::fromStdString(phone.get<std::string>()) : QString::fromStdString(phone.dump());
}

} // namespace

EditProfilePage::EditProfilePage(AuthService &auth, AppRouter &router, QWidget *parent)
    : QWidget(parent)
    , m_auth(auth)
    , m_router(router)
{
    setObjectName(u"editProfilePage"_qs);
    const auto &l = l10n::catalogue();
    QVBoxLayout *outer = subpageColumn(this);
    QPointer<EditProfilePage> self(this);
    QToolButton *back = subpageBackButton(this, l.cartBackSemantics(), [this] { m_router.pop(); });
    AppBarOptions bar;
    bar.titles = l.editProfile();
    bar.leading = back;
    outer->addWidget(AppBarBase::build(this, bar));

    auto *stackHolder = new QWidget(this);
    m_stack = new QStackedLayout(stackHolder);
    outer->addWidget(stackHolder, 1);

    // The loading view.
    auto *loading = new QWidget;
    loading->setObjectName(u"editProfileLoading"_qs);
    auto *loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addStretch(1);
    loadingLayout->addWidget(new ProgressSpinner(36, 4, loading), 0, Qt::AlignHCenter);
    auto *loadingText = core::makeTextLabel(l.loadingProfile(), loading);
    loadingText->setAlignment(Qt::AlignCenter);
    loadingLayout->addWidget(loadingText);
    loadingLayout->addStretch(1);

    // The form.
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"editProfileForm"_qs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget;
    auto *centre = new QHBoxLayout(body);
    centre->addStretch(1);
    auto *column = new QWidget(body);
    column->setMaximumWidth(720);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(16, 16, 16, 16);
    columnLayout->setSpacing(12);
    // With 100 parts against 1 on each side, the column gets about 98 percent of a narrow page.
    // Once it reaches its 720 pixel maximum, the spare width goes to the two sides and the column
    // stays centred.
    centre->addWidget(column, 100);
    centre->addStretch(1);
    scroll->setWidget(body);

    columnLayout->addWidget(sectionHeader(u"person"_qs, l.basicInfo(), column));
    auto *profileBox = new QWidget;
    auto *profileLayout = new QVBoxLayout(profileBox);
    m_avatarButton = new QPushButton(profileBox);
    m_avatarButton->setObjectName(u"avatarButton"_qs);
    m_avatarButton->setAccessibleName(l.chooseAvatar());
    // renderAvatar draws the picture at exactly this size, so the two must change together.
    m_avatarButton->setFixedSize(100, 100);
    m_avatarButton->setFlat(true);
    m_avatarButton->setStyleSheet(u"QPushButton{border:none;background:transparent;}"_qs);
    connect(m_avatarButton, &QPushButton::clicked, this, [self] {
        if (self)
            self->m_actions.launch(self->selectAvatar(), u"editProfile.avatar"_qs);
    });
    profileLayout->addWidget(m_avatarButton, 0, Qt::AlignHCenter);

    AppTextField::Options nameOptions;
    nameOptions.label = l.displayName();
    nameOptions.prefixIcon = AppTextField::prefixIcon(u"person"_qs, profileBox);
    // Only an empty text is refused; it is not trimmed, so a single space passes.
    nameOptions.validator = [](const QString &text) -> std::optional<QString> {
        if (text.isEmpty())
            return l10n::catalogue().enterDisplayName();
        return std::nullopt;
    };
    m_name = new AppTextField(std::move(nameOptions), profileBox);
    m_name->setObjectName(u"displayNameField"_qs);
    profileLayout->addWidget(m_name);
    AppTextField::Options phoneOptions;
    phoneOptions.label = l.phoneNumber();
    phoneOptions.keyboardType = KeyboardType::phone;
    phoneOptions.prefixIcon = AppTextField::prefixIcon(u"phone"_qs, profileBox);
    m_phone = new AppTextField(std::move(phoneOptions), profileBox);
    m_phone->setObjectName(u"phoneField"_qs);
    profileLayout->addWidget(m_phone);
    QPushButton *save = makeFilledButton(l.saveData(), profileBox);
    save->setObjectName(u"saveButton"_qs);
    save->setAccessibleName(l.saveData());
    save->setMinimumHeight(44);
    connect(save, &QPushButton::clicked, this, [self] {
        if (self)
            self->m_actions.launch(self->saveProfile(), u"editProfile.save"_qs);
    });
    profileLayout->addWidget(save);
    columnLayout->addWidget(new FrontstageCard(profileBox));

    columnLayout->addSpacing(12);
    columnLayout->addWidget(sectionHeader(u"email"_qs, l.email(), column));
    auto *emailHolder = new QWidget;
    // This layout stays in the card; renderEmail replaces only the widget inside it.
    m_emailBox = new QVBoxLayout(emailHolder);
    auto *emailCard = new FrontstageCard(emailHolder);
    emailCard->setObjectName(u"emailCard"_qs);
    columnLayout->addWidget(emailCard);
    columnLayout->addStretch(1);

    // The order fixes the indexes setLoading uses: 0 is the loading view, 1 the form.
    m_stack->addWidget(loading);
    m_stack->addWidget(scroll);
    m_stack->setCurrentIndex(1);
    renderAvatar();
    renderEmail();
    m_load.launch(loadProfile(), u"editProfile.loadProfile"_qs);
    m_bindingsLoad.launch(loadBindings(), u"editProfile.loadBindings"_qs);
}

// Changes the flag and the visible page together. saveProfile checks the flag, so switching the
// stack directly would leave the two out of step.
void EditProfilePage::setLoading(bool loading)
{
    m_isLoading = loading;
    m_stack->setCurrentIndex(loading ? 0 : 1);
}

// Builds the picture anew from m_avatarUrl, so it has to be called whenever that address changes.
// An absent address and an empty one both give the fallback figure.
void EditProfilePage::renderAvatar()
{
    delete m_avatarImage;
    const bool known = m_avatarUrl && !m_avatarUrl->isEmpty();
    QWidget *picture = known ? static_cast<QWidget *>(new AvatarImageWidget(m_avatarUrl, 100, m_avatarButton))
                             : AvatarImageWidget::personFallback(m_avatarButton, 100, 0.5);
    // The fallback comes without a parent: shown unparented it would be a window of its own.
    picture->setParent(m_avatarButton);
    picture->setObjectName(u"avatarImage"_qs);
    // The picture covers the whole button and would otherwise take the clicks meant for it.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->setGeometry(0, 0, 100, 100);
    picture->show();
    auto *badge = new IconLabel(u"camera_alt"_qs, 18, ThemeHelper::themeOf(this).colorScheme.primary, picture);
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    badge->move(78, 78);
    m_avatarImage = picture;
}

// Rebuilds the card from m_isLoadingBindings, m_email and m_loginBindings, so code that changes
// one of them has to call this afterwards. While the bindings load, only a spinner is shown, even
// if the address is already known.
void EditProfilePage::renderEmail()
{
    delete m_emailContent;
    const auto &l = l10n::catalogue();
    const AppThemeData theme = ThemeHelper::themeOf(this);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_isLoadingBindings) {
        layout->addWidget(new ProgressSpinner(24, 2, content), 0, Qt::AlignHCenter);
    } else {
        auto *caption = core::makeTextLabel(l.email(), content);
        caption->setTextFormat(Qt::PlainText);
        layout->addWidget(caption);
        auto *value = core::makeTextLabel(m_email, content);
        value->setObjectName(u"emailValue"_qs);
        value->setTextFormat(Qt::PlainText);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(value);
        if (!m_email.isEmpty()) {
            // Absent bindings, be it from a failed load or an empty answer, count as not usable
            // and get the info icon with the unavailable text.
            const bool usable = m_loginBindings && m_loginBindings->canUseEmailLogin == true;
            auto *line = new QHBoxLayout;
            line->addWidget(new IconLabel(usable ? u"check_circle"_qs : u"info"_qs, 16,
                                          usable ? theme.colorScheme.primary : theme.colorScheme.onSurfaceVariant,
                                          content));
            auto *text = core::makeTextLabel(usable ? l.emailVerificationCodeSignInAvailable()
                                                    : l.emailVerificationCodeSignInUnavailable(),
                                             content);
            text->setObjectName(u"emailLoginLine"_qs);
            text->setTextFormat(Qt::PlainText);
            text->setWordWrap(true);
            line->addWidget(text, 1);
            layout->addLayout(line);
        }
    }
    m_emailBox->addWidget(content);
    // Remembered so that the next call can delete it; otherwise each render would add another
    // block to the card.
    m_emailContent = content;
}

// Asks with true first and makes a second request with false if that fails or brings no user. The
// loading view covers the form meanwhile, so nothing is typed into fields that are about to be
// refilled.
QCoro::Task<> EditProfilePage::loadProfile()
{
    m_load.begin(LoadState::loading);
    setLoading(true);
    auto forced = co_await m_load.guard(attempt(m_auth.getProfile(true)));
    std::optional<api::UserInfo> user;
    std::exception_ptr failure;
    // A failure of the first request is dropped; only the second one's is reported. If the second
    // succeeds without a user, there is no toast, the fields stay as they are and the state ends
    // as content.
    if (forced && *forced) {
        user = **forced;
    } else {
        auto cached = co_await m_load.guard(attempt(m_auth.getProfile(false)));
        if (cached)
            user = *cached;
        else
            failure = cached.failure();
    }
    if (user) {
        m_name->setText(user->username.value_or(QString()));
        m_phone->setText(phoneOf(*user));
        m_email = user->email.value_or(QString());
        m_avatarUrl = user->avatar;
        // Tells saveProfile that m_avatarUrl now reflects the account, so an absent address may be
        // sent as empty.
        m_profileKnown = true;
        renderAvatar();
        renderEmail();
    }
    if (failure) {
        const auto &l = l10n::catalogue();
        AppToast::error(this,
                        l.operationFailedWithError(ErrorDisplayHelper::getErrorMessage(failure, l.loadDataFailed())));
    }
    m_load.show(failure ? LoadState::error : LoadState::content);
    // Reached with or without a user, so the form comes back even after a failed load.
    setLoading(false);
}

QCoro::Task<> EditProfilePage::loadBindings()
{
    m_isLoadingBindings = true;
    renderEmail();
    auto bindings = co_await m_bindingsLoad.guard(attempt(m_auth.getLoginBindings()));
    // A failure ends up as absent bindings and shows no toast; the email card is the only place
    // where it has an effect.
    m_loginBindings = bindings ? *bindings : std::nullopt;
    m_isLoadingBindings = false;
    renderEmail();
}

QCoro::Task<> EditProfilePage::saveProfile()
{
    // m_isLoading is true during a profile load and during a save, so this one check stops both a
    // save of fields still being loaded and a second save.
    if (m_isLoading || !m_name->validate())
        co_return;
    setLoading(true);
    api::UserProfileUpdateParam param;
    param.name = m_name->text();
    param.phone = m_phone->text();
    // An avatar the page never learnt is left to the server rather than sent as empty.
    param.avatar = m_profileKnown ? std::optional<QString>(m_avatarUrl.value_or(QString())) : std::nullopt;
    // The known address goes along with avatarUpdate false; selectAvatar, which saves a new
    // picture, sets it to true.
    param.avatarUpdate = false;
    auto saved = co_await m_actions.guard(attempt(m_auth.updateProfile(param)));
    const auto &l = l10n::catalogue();
    if (saved) {
        AppToast::success(this, l.profileUpdated());
        // The loading view is left on, as the page is closing; only the failure path below returns
        // to the form, with the typed text still in it.
        m_router.pop();
        co_return;
    }
    AppToast::error(this, l.updateFailed(ErrorDisplayHelper::getErrorMessage(saved.failure(), l.operationFailed())));
    setLoading(false);
}

// Waits for the avatar page's result: the address of the uploaded picture, or nothing when the
// user goes back. A new picture is saved at once, without the save button.
QCoro::Task<> EditProfilePage::selectAvatar()
{
    const QVariant chosen = co_await m_actions.guard(m_router.push(AvatarEditRoute(m_avatarUrl)));
    // An empty address is treated like no result, so the present avatar cannot be cleared this
    // way.
    if (chosen.isNull() || chosen.toString().isEmpty())
        co_return;
    m_avatarUrl = chosen.toString();
    renderAvatar();
    api::UserProfileUpdateParam param;
    // Name and phone go along as they stand in the fields, edits not yet saved included, and the
    // validator is not run.
    param.name = m_name->text();
    param.phone = m_phone->text();
    param.avatar = m_avatarUrl;
    param.avatarUpdate = true;
    auto saved = co_await m_actions.guard(attempt(m_auth.updateProfile(param)));
    const auto &l = l10n::catalogue();
    if (!saved) {
        AppToast::error(this,
                        l.avatarSaveFailed(ErrorDisplayHelper::getErrorMessage(saved.failure(), l.operationFailed())));
        co_return;
    }
    AppToast::success(this, l.avatarUpdated());
    // Reached only after a successful save; it refills the fields and the avatar address from the
    // profile it reads.
    co_await loadProfile();
}

} // namespace porlu::features::profile

#include "moc_edit_profile_page.cpp"
