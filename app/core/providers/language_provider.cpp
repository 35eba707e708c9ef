#include "core/providers/language_provider.h"

#include "core/async/attempt.h"
#include "core/services/user_preferences.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/plain_text.h"
#include "core/utils/logger_config.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace porlu::core {

namespace {

Logger &languageLog()
{
    static Logger &instance = LoggerConfig::getLogger(u"LanguageProvider"_qs);
    return instance;
}

} // namespace

QString LanguageOption::toString() const
{
    return u"LanguageOption(code: "_qs + code + u", displayName: "_qs + displayName + u")"_qs;
}

// ---- LanguageProvider ----------------------------------------------------------------------------

LanguageProvider::LanguageProvider(UserPreferences &preferences, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
{
    m_storedLoad.launch(loadStoredLanguage(), u"LanguageProvider.load"_qs);
}

QList<LanguageOption> LanguageProvider::supportedLanguages()
{
    return {
        {u"zh-TW"_qs, u"繁體中文"_qs, QLocale(QLocale::Chinese, QLocale::Taiwan)},
        {u"zh-CN"_qs, u"简体中文"_qs, QLocale(QLocale::Chinese, QLocale::China)},
        {u"th-TH"_qs, u"ไทย"_qs, QLocale(QLocale::Thai, QLocale::Thailand)},
        {u"en-US"_qs, u"English"_qs, QLocale(QLocale::English, QLocale::UnitedStates)},
    };
}

QLocale LanguageProvider::localeForCode(const QString &code)
{
    for (const LanguageOption &option : supportedLanguages()) {
        if (option.code == code)
            return option.locale;
    }
    return QLocale(QLocale::Chinese, QLocale::Taiwan);
}

QString LanguageProvider::getLocalizedLanguageName(const QString &code)
{
    const auto &l = l10n::catalogue();
    if (code == u"zh-CN")
        return l.simplifiedChinese();
    if (code == u"th-TH")
        return l.thai();
    if (code == u"en-US")
        return l.english();
    return l.traditionalChinese();
}

QCoro::Task<> LanguageProvider::loadStoredLanguage()
{
    const Outcome<QString> stored = co_await m_storedLoad.guard(attempt(m_preferences.getLanguage()));
    if (!stored)
        languageLog().warning(u"Failed to load language: "_qs, stored.describeForLog());
    m_code = stored ? *stored : kDefaultCode.toString();
    Q_EMIT changed();
}

QCoro::Task<> LanguageProvider::setLanguage(QString code)
{
    UserPreferences &preferences = m_preferences;
    m_storedLoad.restart(); // a choice made while the stored one loads wins over it
    m_code = code;
    const Outcome<bool> written = co_await m_actions.guard(attempt(preferences.setLanguage(code)));
    if (!written)
        languageLog().warning(u"Failed to set language: "_qs + written.describeForLog());
    if (written) {
        Q_EMIT changed();
        co_return;
    }

    const Outcome<QString> stored = co_await m_actions.guard(attempt(preferences.getLanguage()));
    if (!stored)
        languageLog().warning(u"Failed to read language: "_qs, stored.describeForLog());
    m_code = stored ? *stored : kDefaultCode.toString();
    Q_EMIT changed();
}

// ---- LanguageSwitchDialog ------------------------------------------------------------------------

LanguageSwitchDialog::LanguageSwitchDialog(LanguageProvider &provider, QWidget *parent)
    : QDialog(parent)
    , m_provider(provider)
{
    const AppThemeData theme = ThemeHelper::themeOf(parent);
    setWindowTitle(l10n::catalogue().selectLanguage());
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(8);

    auto *title = core::makeTextLabel(l10n::catalogue().selectLanguage(), this);
    title->setObjectName(u"languageDialogTitle"_qs);
    title->setFont(theme.textStyle(TextStyle::titleLarge).font(title->font()));
    layout->addWidget(title);

    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    const QFont subtitleFont = theme.textStyle(TextStyle::bodySmall).font(font());
    for (const LanguageOption &option : LanguageProvider::supportedLanguages()) {
        auto *row = new RadioOptionRow(this);
        row->setObjectName(u"languageOptionRow_"_qs + option.code);
        auto *rowLayout = new QVBoxLayout(row);
        rowLayout->setContentsMargins(0, 4, 0, 4);
        rowLayout->setSpacing(0);

        auto *radio = new QRadioButton(LanguageProvider::getLocalizedLanguageName(option.code), row);
        radio->setObjectName(u"languageOption_"_qs + option.code);
        radio->setProperty("languageCode", option.code);
        row->setRadio(radio);
        rowLayout->addWidget(radio);

        auto *subtitle = core::makeTextLabel(option.code, row);
        subtitle->setObjectName(u"languageOptionSubtitle_"_qs + option.code);
        subtitle->setProperty("textStyle", u"bodySmall"_qs);
        subtitle->setFont(subtitleFont);
        subtitle->setContentsMargins(radio->iconSize().width() + 8, 0, 0, 0);
        rowLayout->addWidget(subtitle);

        m_group->addButton(radio);
        m_radios.append(radio);
        const QString code = option.code;
        connect(radio, &QRadioButton::clicked, this,
                [this, code] { m_actions.launch(chooseLanguage(code), u"LanguageSwitchDialog.choose"_qs); });
        layout->addWidget(row);
    }

    auto *actions = new QHBoxLayout;
    actions->addStretch();
    auto *cancel = new QPushButton(l10n::catalogue().cancel(), this);
    cancel->setObjectName(u"languageDialogCancelButton"_qs);
    cancel->setProperty("variant", u"text"_qs);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    actions->addWidget(cancel);
    layout->addLayout(actions);

    connect(&m_provider, &LanguageProvider::changed, this, &LanguageSwitchDialog::refreshMarks);
    refreshMarks();
}

void LanguageSwitchDialog::refreshMarks()
{
    for (QRadioButton *radio : std::as_const(m_radios)) {
        const bool isCurrent = m_provider.isLanguage(radio->property("languageCode").toString());
        radio->setChecked(isCurrent);
        QFont f = radio->font();
        f.setWeight(isCurrent ? QFont::DemiBold : QFont::Normal);
        radio->setFont(f);
    }
}

QCoro::Task<> LanguageSwitchDialog::chooseLanguage(QString code)
{
    co_await m_actions.guard(m_provider.setLanguage(code));
    if (isVisible())
        accept();
}

// ---- LanguageSwitchButton ------------------------------------------------------------------------

LanguageSwitchButton::LanguageSwitchButton(LanguageProvider &provider, QWidget *parent)
    : QToolButton(parent)
    , m_provider(provider)
{
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(20, 20));
    setStyleSheet(u"QToolButton { padding: 8px; border: none; border-radius: 8px; }"_qs);
    setMaterialIcon(this, u"language"_qs);
    setAccessibleName(l10n::catalogue().loginSwitchLanguage());
    connect(&l10n::LocalizationsScope::instance(), &l10n::LocalizationsScope::localeChanged, this,
            [this] { setAccessibleName(l10n::catalogue().loginSwitchLanguage()); });
    connect(this, &QToolButton::clicked, this, [this] { openDialog(); });
    connect(&m_provider, &LanguageProvider::changed, this, &LanguageSwitchButton::refresh);
    refresh();
}

void LanguageSwitchButton::changeEvent(QEvent *event)
{
    QToolButton::changeEvent(event);
    // The symbol follows the theme's text colour.
    if (event->type() == QEvent::PaletteChange)
        setMaterialIcon(this, u"language"_qs);
}

void LanguageSwitchButton::refresh()
{
    setToolTip(core::plainToolTip(LanguageProvider::getLocalizedLanguageName(m_provider.currentCode())));
}

LanguageSwitchDialog *LanguageSwitchButton::openDialog()
{
    auto *dialog = new LanguageSwitchDialog(m_provider, this);
    dialog->setObjectName(u"languageSwitchDialog"_qs);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

} // namespace porlu::core
