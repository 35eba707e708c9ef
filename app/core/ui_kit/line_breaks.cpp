#include "core/ui_kit/line_breaks.h"

#include <QCache>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextBoundaryFinder>

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace porlu::core {

namespace {

bool isThai(QChar c)
{
    return c.unicode() >= 0x0E01 && c.unicode() <= 0x0E5B;
}

bool containsThai(QStringView text)
{
    return std::any_of(text.begin(), text.end(), isThai);
}

QStringList wordsOf(const QJsonObject &data, QLatin1StringView name)
{
    QStringList words;
    for (const QJsonValue &word : data.value(name).toArray())
        words.append(word.toString());
    return words;
}

// The reviewed word lists, and the compounds by their first letter.
struct ThaiLineWords {
    QStringList openers;
    QStringList prefixes;
    QHash<QChar, QStringList> compoundsByFirst;
};

const ThaiLineWords &thaiLineWords()
{
    static const ThaiLineWords words = [] {
        ThaiLineWords read;
        QFile file(QStringLiteral(":/core/ui_kit/thai_line_words.json"));
        // Built into the library; without it Thai lines still end between the dictionaries' words.
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning("Thai line words: %s", qPrintable(file.errorString()));
            return read;
        }
        const QJsonObject data = QJsonDocument::fromJson(file.readAll()).object();
        read.openers = wordsOf(data, QLatin1StringView("phraseOpeners"));
        read.prefixes = wordsOf(data, QLatin1StringView("boundPrefixes"));
        for (const QString &compound : wordsOf(data, QLatin1StringView("compounds"))) {
            if (!compound.isEmpty())
                read.compoundsByFirst[compound.front()].append(compound);
        }
        return read;
    }();
    return words;
}

// Whether Qt finds breaks inside Thai words: it asks libthai, loaded by name, and without it finds none.
bool qtBreaksThai()
{
    static const bool breaks = [] {
        const QString sample = QStringLiteral(u"ภาษาไทยมีคำหลายคำ");
        QTextBoundaryFinder finder(QTextBoundaryFinder::Line, sample);
        const qsizetype first = finder.toNextBoundary() == 0 ? finder.toNextBoundary() : finder.position();
        return first > 0 && first < sample.size();
    }();
    return breaks;
}

// The places ICU's line iterator, with its Thai dictionary, lets a line end, in order.
std::vector<int> icuBreaks(const QString &text)
{
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createLineInstance(icu::Locale("th"), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    std::vector<int> found;
    if (!iterator)
        return found;
    UErrorCode status = U_ZERO_ERROR;
    UText *chars = utext_openUChars(nullptr, reinterpret_cast<const UChar *>(text.utf16()), text.size(), &status);
    iterator->setText(chars, status);
    if (U_SUCCESS(status)) {
        for (int at = iterator->next(); at != icu::BreakIterator::DONE; at = iterator->next())
            found.push_back(at);
    }
    // The iterator keeps no reference to the text past this call.
    iterator->setText(icu::UnicodeString());
    utext_close(chars);
    return found;
}

// Per place in the text, whether it lies inside a listed compound (after its first letter, before its end).
std::vector<bool> insideCompounds(const QString &text)
{
    std::vector<bool> inside(size_t(text.size()) + 1, false);
    const auto &byFirst = thaiLineWords().compoundsByFirst;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (!isThai(text[at]))
            continue;
        const auto found = byFirst.constFind(text[at]);
        if (found == byFirst.cend())
            continue;
        for (const QString &compound : *found) {
            if (QStringView(text).mid(at).startsWith(compound))
                std::fill(inside.begin() + at + 1, inside.begin() + at + compound.size(), true);
        }
    }
    return inside;
}

// Whether a number ends just before `at`, blanks aside, and a word starts there.
bool endsANumberBeforeAWord(const QString &text, int at)
{
    if (at >= text.size() || !(text[at].isLetter() || isThai(text[at])))
        return false;
    int before = at - 1;
    while (before >= 0 && text[before] == u' ')
        --before;
    return before >= 0 && text[before].isDigit();
}

// The most piece widths one text keeps.
constexpr qsizetype kMaxPieces = 1024;

int widthOf(const QFontMetrics &metrics, QStringView line)
{
    return metrics.horizontalAdvance(line.trimmed().toString());
}

} // namespace

QList<LineBreak> lineBreaks(const QString &text)
{
    QList<LineBreak> found;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    for (int at = int(finder.toNextBoundary()); at != -1; at = int(finder.toNextBoundary())) {
        if (at > 0)
            found.append(
                {.at = at, .mandatory = finder.boundaryReasons().testFlag(QTextBoundaryFinder::MandatoryBreak)});
    }
    const bool thai = containsThai(text);
    const auto betweenThai = [&](int at) {
        return at > 0 && at < text.size() && isThai(text[at - 1]) && isThai(text[at]);
    };
    if (thai) {
        // After a space before Thai, too: Qt gives none there ("TG การตรวจสอบ"); inside Thai, where ICU agrees.
        const std::vector<int> icu = icuBreaks(text);
        const bool qtInsideThai = qtBreaksThai();
        QList<LineBreak> extra;
        for (int at = 1; at < text.size(); ++at) {
            if (text[at - 1] == u' ' && isThai(text[at]))
                extra.append(LineBreak{.at = at});
        }
        if (!qtInsideThai) {
            for (int at : icu) {
                if (betweenThai(at))
                    extra.append(LineBreak{.at = at});
            }
            std::sort(extra.begin(), extra.end(), [](const LineBreak &a, const LineBreak &b) { return a.at < b.at; });
        }
        QList<LineBreak> merged;
        merged.reserve(found.size() + extra.size());
        std::merge(found.begin(), found.end(), extra.begin(), extra.end(), std::back_inserter(merged),
                   [](const LineBreak &a, const LineBreak &b) { return a.at < b.at; });
        merged.erase(std::unique(merged.begin(), merged.end(),
                                 [](const LineBreak &a, const LineBreak &b) { return a.at == b.at; }),
                     merged.end());
        if (qtInsideThai) {
            merged.erase(std::remove_if(merged.begin(), merged.end(),
                                        [&](const LineBreak &b) {
                                            return betweenThai(b.at)
                                                   && !std::binary_search(icu.begin(), icu.end(), b.at);
                                        }),
                         merged.end());
        }
        found = std::move(merged);
    }
    const std::vector<bool> inside = thai ? insideCompounds(text) : std::vector<bool>();
    const ThaiLineWords *words = thai ? &thaiLineWords() : nullptr;
    const auto isBreak = [&](int at) {
        return std::binary_search(found.begin(), found.end(), LineBreak{.at = at},
                                  [](const LineBreak &a, const LineBreak &b) { return a.at < b.at; });
    };
    QList<LineBreak> breaks;
    breaks.reserve(found.size());
    for (qsizetype i = 0; i < found.size(); ++i) {
        const LineBreak &candidate = found[i];
        const int at = candidate.at;
        if (candidate.mandatory || at >= text.size()) {
            breaks.append(candidate);
            continue;
        }
        if (endsANumberBeforeAWord(text, at))
            continue;
        if (!betweenThai(at)) {
            breaks.append(candidate);
            continue;
        }
        if (inside[size_t(at)])
            continue;
        // The Thai word before the break, without the Latin or the space the breaker joined it to ("TG การ").
        const int from = i > 0 ? found[i - 1].at : 0;
        QStringView before = QStringView(text).mid(from, at - from);
        for (qsizetype c = before.size() - 1; c >= 0; --c) {
            if (!isThai(before[c])) {
                before = before.mid(c + 1);
                break;
            }
        }
        if (words->prefixes.contains(before))
            continue;
        const QStringView rest = QStringView(text).mid(at);
        // An opener counts where it is a word of its own, not the start of a longer one ("แต่" in "แต่ง").
        const bool opener = std::any_of(words->openers.begin(), words->openers.end(), [&](const QString &word) {
            const int end = at + int(word.size());
            return rest.startsWith(word)
                   && (end >= text.size() || !isThai(text[end]) || isBreak(end) || inside[size_t(end)]);
        });
        breaks.append({.at = at, .rank = opener ? 0 : 1});
    }
    return breaks;
}

WrappedText::WrappedText(QString text, const QFontMetrics &metrics)
    : m_text(std::move(text))
    , m_metrics(metrics)
{}

WrappedText::WrappedText(QString text, const QFont &font)
    : m_text(std::move(text))
    , m_metrics(font)
    , m_font(font)
{}

qreal WrappedText::advance() const
{
    if (!m_advance)
        m_advance = QFontMetricsF(m_font.value_or(QFont())).horizontalAdvance(m_text);
    return *m_advance;
}

const QList<LineBreak> &WrappedText::breaks() const
{
    if (!m_broken) {
        m_breaks = lineBreaks(m_text);
        m_broken = true;
    }
    return m_breaks;
}

int WrappedText::width(int from, int to) const
{
    const quint64 key = (quint64(quint32(from)) << 32) | quint32(to);
    const auto known = m_widths.constFind(key);
    if (known != m_widths.cend())
        return *known;
    const int measured = widthOf(m_metrics, QStringView(m_text).mid(from, to - from));
    // A long text wrapped at many widths (a window dragged wider) would keep a piece for every pair of its breaks.
    if (m_widths.size() >= kMaxPieces)
        m_widths.clear();
    m_widths.insert(key, measured);
    return measured;
}

namespace {

// A text in a font: the font's description and its height at its resolution, which tells two screens apart.
struct SharedTextKey {
    QString text;
    QString font;
    qreal height = 0;
    friend bool operator==(const SharedTextKey &, const SharedTextKey &) = default;
};

size_t qHash(const SharedTextKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font, key.height);
}

constexpr int kSharedTexts = 512;

using SharedTexts = QCache<SharedTextKey, std::shared_ptr<const WrappedText>>;

SharedTexts &sharedTexts()
{
    static SharedTexts shared(kSharedTexts);
    // Its fonts go while the application's fonts are still there, before it is torn down.
    static const bool clearedOnExit = [] {
        qAddPostRoutine([] { sharedTexts().clear(); });
        return true;
    }();
    Q_UNUSED(clearedOnExit)
    return shared;
}

} // namespace

std::shared_ptr<const WrappedText> sharedWrappedText(const QString &text, const QFont &font)
{
    SharedTexts &shared = sharedTexts();
    SharedTextKey key{text, font.key(), QFontMetricsF(font).height()};
    if (const auto *known = shared.object(key))
        return *known;
    auto made = std::make_shared<const WrappedText>(text, font);
    shared.insert(std::move(key), new std::shared_ptr<const WrappedText>(made));
    return made;
}

QList<std::pair<int, int>> wrapSpans(const WrappedText &wrapped, int width, LongWords longWords, int maxLines)
{
    const QString &text = wrapped.text();
    const QList<LineBreak> &breaks = wrapped.breaks();
    QList<std::pair<int, int>> lines;
    int start = 0;
    qsizetype first = 0; // the first break after `start`
    while (first < breaks.size() && (maxLines < 0 || lines.size() < maxLines)) {
        // The best-ranked break the line fits up to, never past a mandatory one; of one rank, the last.
        qsizetype chosen = -1;
        for (qsizetype i = first; i < breaks.size(); ++i) {
            if (wrapped.width(start, breaks[i].at) > width)
                break;
            if (chosen < 0 || breaks[i].rank <= breaks[chosen].rank)
                chosen = i;
            if (breaks[i].mandatory)
                break;
        }
        if (chosen >= 0) {
            lines.append({start, breaks[chosen].at});
            start = breaks[chosen].at;
            first = chosen + 1;
            continue;
        }
        // Not even the first word fits: a line of its own, or, for a Latin word, cut between its letters.
        const int end = breaks[first].at;
        if (longWords == LongWords::breakAnywhere && !containsThai(QStringView(text).mid(start, end - start))) {
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
            graphemes.setPosition(start);
            int cut = -1;
            for (int at = int(graphemes.toNextBoundary()); at != -1 && at < end; at = int(graphemes.toNextBoundary())) {
                if (cut >= 0 && wrapped.width(start, at) > width)
                    break;
                cut = at;
            }
            if (cut > start && cut < end) {
                lines.append({start, cut});
                start = cut;
                continue;
            }
        }
        lines.append({start, end});
        start = end;
        ++first;
    }
    return lines;
}

QStringList wrapLines(const QString &text, const QFontMetrics &metrics, int width, LongWords longWords, int maxLines)
{
    const WrappedText wrapped(text, metrics);
    QStringList lines;
    for (const auto &[from, to] : wrapSpans(wrapped, width, longWords, maxLines))
        lines.append(text.mid(from, to - from).trimmed());
    return lines;
}

} // namespace porlu::core
