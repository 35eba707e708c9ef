/*
 * Lets the user pick a picture, upload it and store its address in the profile, then closes the
 * page with that address as the result. The cards are a pure picture of four members (current
 * address, selected image, uploading flag, error), so the handlers change those first and then
 * call rebuild(), which makes the cards anew. A successful upload runs straight on into the
 * profile save, and a successful save starts the timer that pops the route. Failures at any of
 * these steps end in fail().
 */
#include "features/profile/presentation/pages/avatar_edit_page.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/text_styles.h"
#include "features/profile/presentation/pages/profile_widgets/subpage_frame.h"

#include "core/async/attempt.h"
#include "core/auth/auth_service.h"
#include "core/providers/avatar_provider.h"
#include "core/router/app_router.h"
#include "core/services/file_upload_service.h"
#include "core/services/user_preferences.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/utils/error_display_helper.h"

#include "porlu/api/model/user_profile_update_param.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace porlu::features::profile {

using namespace core;

namespace {

// Works on an exception_ptr so that caught exceptions and those made here with make_exception_ptr
// get their wording in the same way.
QString avatarFailureText(const std::exception_ptr &failure)
{
    return ErrorDisplayHelper::getErrorMessage(failure, l10n::catalogue().operationFailed());
}

QLabel *boldTitle(const QString &text, QWidget *parent)
{
    auto *label = core::makeTextLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(16);
    label->setFont(font);
    return label;
}

// The name is more than a label for lookup: the error card's style sheet selects its frame by it,
// so the two must stay equal.
FrontstageCard *card(QWidget *content, const QString &name)
{
    auto *frame = new FrontstageCard(content);
    frame->setObjectName(name);
    return frame;
}

} // namespace

AvatarEditPage::AvatarEditPage(std::optional<QString> currentAvatarUrl, AvatarEditServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
    , m_currentAvatarUrl(std::move(currentAvatarUrl))
{
    setObjectName(u"avatarEditPage"_qs);
    // An empty address counts as none, so rebuild() has to test only the optional to choose
    // between the picture and the person fallback.
    if (m_currentAvatarUrl && m_currentAvatarUrl->isEmpty())
        m_currentAvatarUrl.reset();
    // A clock passed in the services takes precedence; a null one means the system clock.
    m_closeTimer = (services.clock ? services.clock : &KitClock::system())->createTimer(this);
    connect(m_closeTimer, &KitTimer::timeout, this, [this] {
        // Stopping before the pop keeps one start from popping twice should the timer repeat. The
        // address is read when the timer fires, so it must be set before the start.
        m_closeTimer->stop();
        m_services.router.pop(QVariant(m_savedAddress));
    });

    QVBoxLayout *outer = subpageColumn(this);
    const auto &l = l10n::catalogue();
    // Going back pops without a value, whereas the timer's pop carries the saved address.
    QToolButton *back = subpageBackButton(this, l.cartBackSemantics(), [this] { m_services.router.pop(); });
    AppBarOptions bar;
    bar.titles = l.avatarEditTitle();
    bar.leading = back;
    outer->addWidget(AppBarBase::build(this, bar));
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    // The stretches of 1, 100 and 1 give the column nearly all the width until it reaches its
    // maximum of 720; after that the rest is shared by both sides and centres it. Margins aside, a
    // body 1000 wide leaves 140 on each side.
    row->addStretch(1);
    auto *columnHolder = new QWidget(body);
    columnHolder->setMaximumWidth(720);
    m_column = new QVBoxLayout(columnHolder);
    m_column->setContentsMargins(16, 16, 16, 16);
    row->addWidget(columnHolder, 100);
    row->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);
    rebuild();
}

void AvatarEditPage::rebuild()
{
    // The old cards leave the layout at once but are deleted later, because a rebuild can run
    // inside the click of a button that sits in them: uploadAvatar() rebuilds before it first
    // suspends. Deleting directly would destroy the button while it is still emitting.
    if (m_cards) {
        m_cards->hide();
        m_cards->setParent(nullptr);
        m_cards->deleteLater();
    }
    const auto &l = l10n::catalogue();
    const AppThemeData theme = ThemeHelper::themeOf(this);
    m_cards = new QWidget;
    auto *cards = new QVBoxLayout(m_cards);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(16);

    // The current avatar.
    auto *current = new QWidget;
    auto *currentLayout = new QVBoxLayout(current);
    currentLayout->addWidget(boldTitle(l.avatarCurrent(), current));
    QWidget *picture = m_currentAvatarUrl ? static_cast<QWidget *>(new AvatarImageWidget(m_currentAvatarUrl, 120))
                                          : AvatarImageWidget::personFallback(current, 120, 0.5);
    picture->setObjectName(u"currentAvatarImage"_qs);
    currentLayout->addWidget(picture, 0, Qt::AlignHCenter);
    cards->addWidget(card(current, u"currentAvatarCard"_qs));

    // The picker.
    auto *pickerBox = new QWidget;
    auto *pickerLayout = new QVBoxLayout(pickerBox);
    pickerLayout->addWidget(boldTitle(l.avatarSelectNew(), pickerBox));
    QPushButton *pick = makeFilledButton(l.avatarSelectNew(), pickerBox, u"add_photo_alternate"_qs);
    pick->setObjectName(u"selectImageButton"_qs);
    pick->setMinimumHeight(48);
    QPointer<AvatarEditPage> self(this);
    connect(pick, &QPushButton::clicked, this, [self] {
        if (self)
            self->m_actions.launch(self->showImagePicker(), u"avatarEdit.pick"_qs);
    });
    pickerLayout->addWidget(pick);
    cards->addWidget(card(pickerBox, u"pickerCard"_qs));

    // The selection.
    if (m_selectedImage) {
        auto *selected = new QWidget;
        auto *selectedLayout = new QVBoxLayout(selected);
        selectedLayout->addWidget(boldTitle(l.avatarSelectedImage(), selected));
        auto *preview = core::makeTextLabel(selected);
        preview->setObjectName(u"selectedImagePreview"_qs);
        preview->setFixedSize(120, 120);
        // The image is read again from its path at each rebuild. Expanding makes the shorter side
        // 120, so an 800 by 400 picture becomes 240 by 120 and the fixed-size label cuts off the
        // excess instead of showing empty bands.
        preview->setPixmap(QPixmap(*m_selectedImage).scaled(120, 120, Qt::KeepAspectRatioByExpanding));
        selectedLayout->addWidget(preview, 0, Qt::AlignHCenter);
        QPushButton *upload = m_isUploading ? makeFilledButton(l.avatarUploading(), selected)
                                            : makeFilledButton(l.avatarUpload(), selected, u"cloud_upload"_qs);
        upload->setObjectName(u"uploadButton"_qs);
        upload->setMinimumHeight(50);
        upload->setEnabled(!m_isUploading);
        connect(upload, &QPushButton::clicked, this, [self] {
            if (self)
                self->m_actions.launch(self->uploadAvatar(), u"avatarEdit.upload"_qs);
        });
        selectedLayout->addWidget(upload);
        cards->addWidget(card(selected, u"selectedImageCard"_qs));
    }

    // The error.
    if (m_error) {
        auto *panel = new FrontstageStatePanel(u"error_outline"_qs, l.avatarUpdateFailedTitle(), *m_error,
                                               theme.colorScheme.error);
        FrontstageCard *errorCard = card(panel, u"errorCard"_qs);
        // The id selector confines background and border to the frame; a bare rule would also
        // reach the widgets inside it.
        errorCard->setStyleSheet(u"#errorCard{background:%1;border:1px solid %2;}"_qs.arg(
            theme.colorScheme.errorContainer.name(), theme.colorScheme.error.name()));
        cards->addWidget(errorCard);
    }

    // The usage notes.
    auto *usage = new QWidget;
    auto *usageLayout = new QVBoxLayout(usage);
    auto *heading = new QHBoxLayout;
    heading->addWidget(new IconLabel(u"info_outline"_qs, 18, theme.colorScheme.primary, usage));
    auto *headingText = core::makeTextLabel(l.avatarUsageInstructions(), usage);
    headingText->setTextFormat(Qt::PlainText);
    core::setTextColour(headingText, theme.colorScheme.primary);
    heading->addWidget(headingText, 1);
    usageLayout->addLayout(heading);
    auto *description = core::makeTextLabel(l.avatarUsageDescription(), usage);
    description->setTextFormat(Qt::PlainText);
    description->setWordWrap(true);
    usageLayout->addWidget(description);
    cards->addWidget(card(usage, u"usageCard"_qs));
    cards->addStretch(1);
    m_column->addWidget(m_cards);
}

// Leaves the uploading flag alone, so a caller that has set it must clear it first, or the upload
// button is rebuilt disabled.
void AvatarEditPage::fail(const QString &message)
{
    m_error = message;
    rebuild();
    AppToast::error(this, message);
}

QCoro::Task<> AvatarEditPage::showImagePicker()
{
    auto picked = co_await m_actions.guard(
        attempt(DirectImagePicker::pickSingleImage(QPointer<QWidget>(this), m_services.picker)));
    if (!picked) {
        fail(l10n::catalogue().avatarSelectImageFailed(avatarFailureText(picked.failure())));
        co_return;
    }
    // Success without a value means that nothing was picked; the earlier selection and any error
    // shown stay as they are. Below, the first star opens the attempt and the second the optional
    // path.
    if (!*picked)
        co_return;
    m_selectedImage = **picked;
    m_error.reset();
    rebuild();
}

QCoro::Task<> AvatarEditPage::uploadAvatar()
{
    if (!m_selectedImage || m_isUploading)
        co_return;
    // Set before the first co_await, so a second call arriving during the upload is turned away by
    // the check above.
    m_isUploading = true;
    m_error.reset();
    rebuild();
    const auto &l = l10n::catalogue();
    std::optional<QString> userId;
    const std::optional<api::Json> record = co_await m_actions.guard(m_services.preferences.getUserInfo());
    // The id may be a JSON string or another type. A number 42 is dumped as 42, but dumping the
    // string "42" would keep its quotes, hence the separate branch. With a missing or null id the
    // upload goes ahead without one.
    if (record && record->is_object() && record->contains("id") && !(*record)["id"].is_null()) {
        const api::Json &id = (*record)["id"];
        userId = id.is_string() ? QString::fromStdString(id.get<std::string>()) : QString::fromStdString(id.dump());
    }
    auto uploaded = co_await m_actions.guard(attempt(
        m_services.uploads.uploadUserAvatar(l.avatarUserAvatar(), UploadSource::fromPath(*m_selectedImage), userId)));
    std::exception_ptr failure = uploaded.failure();
    // A call that returned normally can still report failure or lack an address. Such results
    // become an exception too, so a single branch below handles both cases. The result is read
    // only when there is no failure.
    if (!failure && (!uploaded->isSuccess || !uploaded->presignedUrl || uploaded->presignedUrl->isEmpty())) {
        const QString message =
            uploaded->errorMessage.isEmpty() ? l.avatarUploadFailed(QString()) : uploaded->errorMessage;
        failure = std::make_exception_ptr(std::runtime_error(message.toStdString()));
    }
    if (failure) {
        // Cleared before fail(), whose rebuild reads the flag.
        m_isUploading = false;
        fail(l.avatarUploadFailed(avatarFailureText(failure)));
        co_return;
    }
    m_currentAvatarUrl = uploaded->presignedUrl;
    m_isUploading = false;
    rebuild();
    co_await saveAvatarDirectly(*uploaded);
}

// The result is taken by value so that the coroutine frame owns a copy across its suspensions.
QCoro::Task<> AvatarEditPage::saveAvatarDirectly(api::FileUploadResult result)
{
    const auto &l = l10n::catalogue();
    const QString address = result.presignedUrl.value_or(QString());
    auto profile = co_await m_actions.guard(attempt(m_services.auth.getProfile(false)));
    if (!profile) {
        fail(l.avatarSaveFailed(avatarFailureText(profile.failure())));
        co_return;
    }
    // The request succeeded but brought no profile, which is reported like a failed save since
    // there is no name to send.
    if (!*profile) {
        fail(l.avatarSaveFailed(
            avatarFailureText(std::make_exception_ptr(std::runtime_error(l.avatarCannotGetUserInfo().toStdString())))));
        co_return;
    }
    api::UserProfileUpdateParam param;
    // The update carries the name beside the avatar, so the name comes from the profile just
    // fetched; a profile without one sends an empty string.
    param.name = (*profile)->username.value_or(QString());
    param.avatar = address;
    param.avatarUpdate = false;
    auto updated = co_await m_actions.guard(attempt(m_services.auth.updateProfile(param)));
    if (!updated) {
        fail(l.avatarSaveFailed(avatarFailureText(updated.failure())));
        co_return;
    }
    // Reached only once the profile update has succeeded, so an address whose update failed is not
    // passed on here.
    co_await m_actions.guard(m_services.avatars.updateAvatar(address));
    AppToast::success(this, l.avatarUploadSuccess());
    m_savedAddress = address;
    m_closeTimer->start(1000);
}

} // namespace porlu::features::profile

#include "moc_avatar_edit_page.cpp"
