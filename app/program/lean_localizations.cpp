/*
 * Decides which locales are accepted, finds a locale name that formatting can use, and gives Qt's
 * built-in widgets their Traditional Chinese texts. The two locale checks depend only on their
 * argument. The translator does not look at the locale itself: AppWidget installs it while the
 * chosen language uses Chinese texts and removes it otherwise.
 */
#include "program/lean_localizations.h"

#include <QHash>

namespace porlu::core {

bool LeanLocalizations::isSupported(const QLocale &locale)
{
    // Territory and script are ignored, so zh_TW and zh_CN both pass.
    const QLocale::Language language = locale.language();
    return language == QLocale::English || language == QLocale::Chinese || language == QLocale::Thai;
}

std::optional<QString> LeanLocalizations::resolveFormatLocale(const QLocale &locale)
{
    const QString full = locale.name(); // canonical "language_Territory"
    // QLocale falls back to another locale when it does not know a name, so the name counts only
    // if it parses back to the same language and territory: zh_TW gives "zh_TW". The C locale
    // would survive that round trip too, hence its explicit exclusion.
    if (QLocale(full).language() == locale.language() && QLocale(full).territory() == locale.territory()
        && locale.language() != QLocale::C)
        return full;
    // Second try with the bare language code, such as "th", which drops the territory.
    const QString language = QLocale::languageToCode(locale.language());
    if (QLocale(language).language() == locale.language() && locale.language() != QLocale::C)
        return language;
    return std::nullopt;
}

// Context, disambiguation and plural count are ignored, so a source text reads the same wherever
// it appears. Keys match exactly, mnemonic included: "&OK" and "OK" need separate entries.
QString LeanToolkitTranslator::translate(const char *, const char *sourceText, const char *, int) const
{
    // The texts Qt's own widgets show, keyed by their English source text.
    static const QHash<QString, QString> texts = {
        {QStringLiteral("OK"), QStringLiteral("確定")},
        {QStringLiteral("&OK"), QStringLiteral("確定")},
        {QStringLiteral("Cancel"), QStringLiteral("取消")},
        {QStringLiteral("&Cancel"), QStringLiteral("取消")},
        {QStringLiteral("Close"), QStringLiteral("關閉")},
        {QStringLiteral("&Close"), QStringLiteral("關閉")},
        {QStringLiteral("Apply"), QStringLiteral("套用")},
        {QStringLiteral("Reset"), QStringLiteral("重設")},
        {QStringLiteral("Help"), QStringLiteral("說明")},
        {QStringLiteral("Save"), QStringLiteral("儲存")},
        {QStringLiteral("&Save"), QStringLiteral("儲存")},
        {QStringLiteral("Discard"), QStringLiteral("捨棄")},
        {QStringLiteral("&Yes"), QStringLiteral("是")},
        {QStringLiteral("&No"), QStringLiteral("否")},
        {QStringLiteral("Yes"), QStringLiteral("是")},
        {QStringLiteral("No"), QStringLiteral("否")},
        {QStringLiteral("Open"), QStringLiteral("開啟")},
        {QStringLiteral("&Open"), QStringLiteral("開啟")},
        {QStringLiteral("&Undo"), QStringLiteral("復原")},
        {QStringLiteral("&Redo"), QStringLiteral("重做")},
        {QStringLiteral("Cu&t"), QStringLiteral("剪下")},
        {QStringLiteral("&Copy"), QStringLiteral("複製")},
        {QStringLiteral("&Paste"), QStringLiteral("貼上")},
        {QStringLiteral("Delete"), QStringLiteral("刪除")},
        {QStringLiteral("Select All"), QStringLiteral("全選")},
        {QStringLiteral("Copy &Link Location"), QStringLiteral("複製連結位址")},
    };
    // A miss yields a null string, on which Qt tries the next installed translator and finally
    // shows the source text.
    return texts.value(QString::fromUtf8(sourceText));
}

} // namespace porlu::core
