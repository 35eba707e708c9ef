/*
 * Opens the settings' choice and confirmation dialogs on the shared dialog frame. The choice
 * dialogs give addChoiceRows a list of rows with text keys; a click hands the row's key to a
 * lambda, which turns it into the caller's type. The confirmation dialogs differ only in their
 * texts and share showConfirmDialog. Accepting goes through closeThen, while cancel goes to reject
 * and reaches no callback. open() returns at once, so the returned pointer is good only until the
 * dialog closes and deletes itself.
 */
#include "features/profile/presentation/pages/profile_widgets/profile_settings_dialogs.h"

#include "features/profile/presentation/pages/profile_widgets/profile_dialog_parts.h"

#include "core/theme/app_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace porlu::features::profile {

using namespace core;

namespace {

// One option of a choice dialog. The key names the row's widget, decides which row starts selected
// and is the value handed to onChoose, so keys within one dialog must differ. An empty icon leaves
// the icon out.
struct ChoiceRow {
    QString key;
    QString icon;
    QString title;
    QString subtitle;
};

// Radio rows of which any tap, also on the row already selected, chooses it.
void addChoiceRows(QDialog *dialog, const QList<ChoiceRow> &rows, const QString &selected,
                   const std::function<void(const QString &)> &onChoose)
{
    // The parent is the context given to makeDialog. The theme is read once, while the rows are
    // built, and the icons keep that colour.
    const AppThemeData theme = ThemeHelper::themeOf(dialog->parentWidget());
    auto *group = new QButtonGroup(dialog);
    group->setExclusive(false);
    auto *layout = static_cast<QVBoxLayout *>(dialog->layout());
    for (const ChoiceRow &choice : rows) {
        auto *row = new RadioOptionRow(dialog);
        row->setObjectName(choice.key + u"Option"_qs);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(8, 8, 8, 8);
        auto *radio = new QRadioButton(row);
        radio->setObjectName(u"radio"_qs);
        // Radio buttons with a common parent exclude one another by default; with this and the
        // group's exclusivity off, the click handler alone keeps a single row checked.
        radio->setAutoExclusive(false);
        // A selected text that matches no key leaves all the radios unchecked.
        radio->setChecked(choice.key == selected);
        radio->setAccessibleName(choice.title);
        row->setRadio(radio);
        group->addButton(radio);
        rowLayout->addWidget(radio);
        if (!choice.icon.isEmpty())
            rowLayout->addWidget(new IconLabel(choice.icon, 22, theme.colorScheme.primary, row));
        auto *texts = new QVBoxLayout;
        auto *title = core::makeTextLabel(choice.title, row);
        title->setTextFormat(Qt::PlainText);
        auto *subtitle = core::makeTextLabel(choice.subtitle, row);
        subtitle->setTextFormat(Qt::PlainText);
        subtitle->setWordWrap(true);
        texts->addWidget(title);
        texts->addWidget(subtitle);
        rowLayout->addLayout(texts, 1);
        layout->addWidget(row);
        // The click comes after this function has returned, when the list behind choice may be
        // gone, so the handler needs its own copy of the key.
        const QString key = choice.key;
        // The group is not exclusive so that the selected row answers a tap too; the others are unchecked here.
        QObject::connect(radio, &QRadioButton::clicked, dialog, [group, radio, onChoose, key] {
            // Without exclusivity, a click on the checked radio unchecks it first; this loop
            // checks it again and clears the others. setChecked does not emit clicked, so the
            // handler does not trigger itself.
            for (QAbstractButton *button : group->buttons())
                button->setChecked(button == radio);
            onChoose(key);
        });
    }
}

} // namespace

QDialog *showThemeDialog(QWidget *context, bool isSystemTheme, bool isDarkMode,
                         std::function<void(bool, bool)> onSetTheme)
{
    const auto &l = l10n::catalogue();
    QDialog *dialog = makeDialog(context, u"themeDialog"_qs, l.selectTheme());
    // Following the system wins over the dark flag: with both true, the system row is the selected
    // one.
    const QString selected = isSystemTheme ? u"system"_qs : (isDarkMode ? u"dark"_qs : u"light"_qs);
    // The pointer turns null when the dialog is destroyed, so the handlers can tell whether there
    // is still something to close.
    QPointer<QDialog> guard(dialog);
    addChoiceRows(dialog,
                  {
                      // In the order of the sign-in page's theme switch.
                      {u"system"_qs, kIconBrightnessAuto.toString(), l.systemThemeDisplay(), l.followSystemSettings()},
                      {u"light"_qs, kIconLightMode.toString(), l.lightThemeDisplay(), l.lightBackgroundDarkText()},
                      {u"dark"_qs, kIconDarkMode.toString(), l.darkThemeDisplay(), l.darkBackgroundLightText()},
                  },
                  selected, [guard, onSetTheme](const QString &key) {
                      if (!guard)
                          return;
                      closeThen(guard, [onSetTheme, key] {
                          // The key maps to the two flags: system gives true and false, light
                          // gives false and false, dark gives false and true. Choosing system
                          // therefore drops an earlier dark flag.
                          if (onSetTheme)
                              onSetTheme(key == u"system", key == u"dark");
                      });
                  });
    // Added after the choice rows, because the column stacks its contents in call order.
    QPushButton *cancel =
        addButton(dialog, buttonRow(dialog), u"cancelButton"_qs, l.cancel(), l.cancelThemeSettingSemantics());
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    dialog->open();
    return dialog;
}

QDialog *showHomePageDialog(QWidget *context, std::optional<api::UserInfoDefaultHomePageEnum> currentHomePage,
                            std::function<void(api::UserInfoDefaultHomePageEnum)> onSelect)
{
    using HomePage = api::UserInfoDefaultHomePageEnum;
    const auto &l = l10n::catalogue();
    QDialog *dialog = makeDialog(context, u"homePageDialog"_qs, l.chooseDefaultHome());
    QPointer<QDialog> guard(dialog);
    // The wire texts serve as row keys, so the enum survives the trip through addChoiceRows as
    // text and is read back on a click.
    addChoiceRows(
        dialog,
        {
            {HomePage(HomePage::BUYER).wireText(), QString(), l.buyerHome(), l.browseProductsCartOrderQueries()},
            {HomePage(HomePage::SELLER).wireText(), QString(), l.homePageSeller(), l.productMgmtOrderProcessingSales()},
            {HomePage(HomePage::DELIVERYER).wireText(), QString(), l.courierHome(), l.deliveryTasksRoutePlanning()},
        },
        currentHomePage ? currentHomePage->wireText() : QString(), [guard, onSelect](const QString &key) {
            if (!guard)
                return;
            // A key that does not parse returns before closeThen, so the dialog stays open and
            // onSelect is not called. Past this check, home holds a value and can be dereferenced.
            const std::optional<HomePage> home = HomePage::fromWireText(key);
            if (!home)
                return;
            closeThen(guard, [onSelect, home] {
                if (onSelect)
                    onSelect(*home);
            });
        });
    QPushButton *cancel =
        addButton(dialog, buttonRow(dialog), u"cancelButton"_qs, l.cancel(), l.cancelHomePageSettingSemantics());
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    dialog->open();
    return dialog;
}

namespace {

// Shows a message above a cancel and a confirm button. The two label parameters are accessible
// names only; the visible captions come from the catalogue and are the same for each caller.
QDialog *showConfirmDialog(QWidget *context, const QString &objectName, const QString &title, const QString &message,
                           const QString &cancelLabel, const QString &confirmLabel, std::function<void()> onConfirm)
{
    const auto &l = l10n::catalogue();
    QDialog *dialog = makeDialog(context, objectName, title);
    auto *text = core::makeTextLabel(message, dialog);
    text->setObjectName(u"dialogMessage"_qs);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    dialog->layout()->addWidget(text);
    QHBoxLayout *row = buttonRow(dialog);
    QPushButton *cancel = addButton(dialog, row, u"cancelButton"_qs, l.cancel(), cancelLabel);
    QPushButton *confirm = addButton(dialog, row, u"confirmButton"_qs, l.confirm(), confirmLabel);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QPointer<QDialog> guard(dialog);
    // The handler keeps its own copy of onConfirm, since it runs long after this function has
    // returned. An empty onConfirm still closes the dialog, as closeThen checks for it.
    QObject::connect(confirm, &QPushButton::clicked, dialog, [guard, onConfirm] {
        if (guard)
            closeThen(guard, onConfirm);
    });
    dialog->open();
    return dialog;
}

} // namespace

// Only asks: the clearing itself is left to onConfirm, which runs after the dialog has closed.
QDialog *showClearCacheDialog(QWidget *context, std::function<void()> onConfirm)
{
    const auto &l = l10n::catalogue();
    return showConfirmDialog(context, u"clearCacheDialog"_qs, l.clearCache(), l.confirmToClearAppCache(),
                             l.cancelClearCacheSemantics(), l.confirmClearCacheSemantics(), std::move(onConfirm));
}

// Has its own object name and texts, so it can be told apart from the cache dialog; the clearing
// is again up to onConfirm.
QDialog *showClearAllSettingsDialog(QWidget *context, std::function<void()> onConfirm)
{
    const auto &l = l10n::catalogue();
    return showConfirmDialog(context, u"clearAllSettingsDialog"_qs, l.clearAllSettings(), l.confirmToClearAllSettings(),
                             l.cancelClearAllSettingsSemantics(), l.confirmClearAllSettingsSemantics(),
                             std::move(onConfirm));
}

} // namespace porlu::features::profile
