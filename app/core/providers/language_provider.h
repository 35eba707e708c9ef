#pragma once

#include "core/async/coroutine_scope.h"

#include <QCoroTask>

#include <QDialog>
#include <QHashFunctions>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QToolButton>

class QButtonGroup;
class QRadioButton;

namespace porlu::core {

class UserPreferences;

struct LanguageOption {
    QString code;
    QString displayName; // the language's name in that language
    QLocale locale;

    QString toString() const;
    friend bool operator==(const LanguageOption &a, const LanguageOption &b) { return a.code == b.code; }
    friend size_t qHash(const LanguageOption &option, size_t seed = 0) { return ::qHash(option.code, seed); }
};

// The interface language as a code, kept in the preferences. Readers see "zh-TW" until the stored
// choice has been loaded.
class LanguageProvider : public QObject
{
    Q_OBJECT

public:
    static constexpr QStringView kDefaultCode = u"zh-TW";

    explicit LanguageProvider(UserPreferences &preferences, QObject *parent = nullptr);

    static QList<LanguageOption> supportedLanguages();

    QString currentCode() const { return m_code; }
    QLocale currentLocale() const { return localeForCode(m_code); }
    bool isLanguage(const QString &code) const { return code == m_code; }

    // Never fails: a failed write restores the stored code. Ends with Cancelled only once the provider is gone.
    QCoro::Task<> setLanguage(QString code);

    // zh_TW for any code outside the supported list.
    static QLocale localeForCode(const QString &code);
    // The language's name in the current interface language.
    static QString getLocalizedLanguageName(const QString &code);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> loadStoredLanguage();

    UserPreferences &m_preferences;
    QString m_code = kDefaultCode.toString();
    CoroutineScope m_storedLoad; // restarted by a choice, which wins over the stored one still loading
    CoroutineScope m_actions;
};

// Radio rows of the supported languages; choosing one sets it and closes.
class LanguageSwitchDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LanguageSwitchDialog(LanguageProvider &provider, QWidget *parent = nullptr);

    // Sets the language of the code; closes the dialog when done and still shown.
    QCoro::Task<> chooseLanguage(QString code);

private:
    void refreshMarks();

    LanguageProvider &m_provider;
    QButtonGroup *m_group = nullptr;
    QList<QRadioButton *> m_radios;
    CoroutineScope m_actions;
};

// A compact language icon button; opens LanguageSwitchDialog.
class LanguageSwitchButton : public QToolButton
{
    Q_OBJECT

public:
    explicit LanguageSwitchButton(LanguageProvider &provider, QWidget *parent = nullptr);

    // Opens the dialog modally without blocking; the dialog deletes itself when closed.
    LanguageSwitchDialog *openDialog();

protected:
    void changeEvent(QEvent *event) override;

private:
    void refresh();

    LanguageProvider &m_provider;
};

} // namespace porlu::core
