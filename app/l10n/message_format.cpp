#include "message_format.h"

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>

#include <QHash>
#include <QMutex>

#include <memory>
#include <optional>

namespace porlu::l10n {

namespace {

// One set of rules per locale, made on first use: they are immutable and select() is safe from any thread.
const icu::PluralRules *pluralRules(QStringView localeName)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<icu::PluralRules>> rules;
    const QString name = localeName.isEmpty() ? QStringLiteral("en") : localeName.toString();
    QMutexLocker lock(&mutex);
    auto it = rules.constFind(name);
    if (it == rules.constEnd()) {
        UErrorCode status = U_ZERO_ERROR;
        std::shared_ptr<icu::PluralRules> made(
            icu::PluralRules::forLocale(icu::Locale(name.toUtf8().constData()), status));
        if (U_FAILURE(status))
            made.reset();
        it = rules.insert(name, made);
    }
    return it->get();
}

QString pluralCategory(QStringView localeName, double count)
{
    const icu::PluralRules *rules = pluralRules(localeName);
    if (!rules)
        return QStringLiteral("other");
    const icu::UnicodeString category = rules->select(count);
    return QString(reinterpret_cast<const QChar *>(category.getBuffer()), category.length());
}

qsizetype skipSpaces(QStringView text, qsizetype at)
{
    while (at < text.size() && text[at].isSpace())
        ++at;
    return at;
}

// The index just past the brace that closes the one at `open`, or -1.
qsizetype closingBrace(QStringView text, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('{'))
            ++depth;
        else if (text[i] == QLatin1Char('}') && --depth == 0)
            return i + 1;
    }
    return -1;
}

struct PluralChoice {
    QStringView text;   // the chosen branch, without its braces
    qsizetype end = -1; // just past the whole "{n, plural, ...}"
};

// "{n, plural, =0 {...} one {...} other {...}}", read from just after the number's index (`at`), with the
// number's text; nothing when the text is not such a choice, which then stays as it is.
std::optional<PluralChoice> readPlural(QStringView text, qsizetype at, QStringView number, QStringView localeName)
{
    static constexpr QStringView kPlural = u"plural";
    qsizetype i = skipSpaces(text, at);
    if (i >= text.size() || text[i] != QLatin1Char(','))
        return std::nullopt;
    i = skipSpaces(text, i + 1);
    if (!text.sliced(i).startsWith(kPlural))
        return std::nullopt;
    i = skipSpaces(text, i + kPlural.size());
    if (i >= text.size() || text[i] != QLatin1Char(','))
        return std::nullopt;
    bool isNumber = false;
    const double count = number.toDouble(&isNumber);
    const QString category = isNumber ? pluralCategory(localeName, count) : QStringLiteral("other");
    const QString exact = u'=' + number.toString();
    QStringView exactBranch, categoryBranch, otherBranch;
    ++i;
    while (true) {
        i = skipSpaces(text, i);
        if (i >= text.size())
            return std::nullopt;
        if (text[i] == QLatin1Char('}'))
            break;
        const qsizetype selectorStart = i;
        while (i < text.size() && !text[i].isSpace() && text[i] != QLatin1Char('{') && text[i] != QLatin1Char('}'))
            ++i;
        const QStringView selector = text.sliced(selectorStart, i - selectorStart);
        i = skipSpaces(text, i);
        if (selector.isEmpty() || i >= text.size() || text[i] != QLatin1Char('{'))
            return std::nullopt;
        const qsizetype end = closingBrace(text, i);
        if (end < 0)
            return std::nullopt;
        const QStringView branch = text.sliced(i + 1, end - i - 2);
        if (isNumber && selector == exact)
            exactBranch = branch;
        else if (selector == category)
            categoryBranch = branch;
        if (selector == u"other")
            otherBranch = branch;
        i = end;
    }
    // "other" is what every language has; a choice without it is not one.
    if (otherBranch.isNull())
        return std::nullopt;
    QStringView chosen = otherBranch;
    if (!exactBranch.isNull())
        chosen = exactBranch;
    else if (!categoryBranch.isNull())
        chosen = categoryBranch;
    return PluralChoice{chosen, i + 1};
}

void appendFormatted(QString &out, QStringView text, std::initializer_list<QStringView> arguments,
                     QStringView localeName, QStringView hashNumber)
{
    qsizetype i = 0;
    int depth = 0; // braces of text inside a branch, where '#' is still the number
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == QLatin1Char('{')) {
            qsizetype j = i + 1;
            int index = 0;
            while (j < text.size() && text[j].isDigit() && j - i <= 3) {
                index = index * 10 + text[j].digitValue();
                ++j;
            }
            const bool known = j > i + 1 && index >= 1 && size_t(index) <= arguments.size();
            if (known && j < text.size() && text[j] == QLatin1Char('}')) {
                out += *(arguments.begin() + (index - 1));
                i = j + 1;
                continue;
            }
            if (known && j < text.size() && (text[j] == QLatin1Char(',') || text[j].isSpace())) {
                const QStringView number = *(arguments.begin() + (index - 1));
                if (const auto choice = readPlural(text, j, number, localeName)) {
                    appendFormatted(out, choice->text, arguments, localeName, number);
                    i = choice->end;
                    continue;
                }
            }
            ++depth;
        } else if (c == QLatin1Char('}') && depth > 0) {
            --depth;
        } else if (c == QLatin1Char('#') && !hashNumber.isNull()) {
            out += hashNumber;
            ++i;
            continue;
        }
        out += c;
        ++i;
    }
}

} // namespace

QString formatMessage(QStringView text, std::initializer_list<QStringView> arguments, QStringView localeName)
{
    QString out;
    out.reserve(text.size() + 16 * qsizetype(arguments.size()));
    appendFormatted(out, text, arguments, localeName, QStringView());
    return out;
}

} // namespace porlu::l10n
