// porlu-l10n-gen: turns the message data of app/l10n into the AppLocalizations classes.
//
//   porlu-l10n-gen --data DIR --out DIR
//   porlu-l10n-gen --data DIR --extend-names [--out DIR]
//
// DIR holds messages.schema.json (every key with its arguments and flags), messages.<locale>.json for
// en, en_US, th, zh and zh_TW, and toolkit_labels.json (the toolkit's own control labels per language,
// which texts marked "@toolkit:<label>" resolve to). Any fault stops the build with a message naming the
// file and the key. A key without a text in th or zh (zh_TW falls back to zh) still shows its English text,
// so a new message never breaks the build, but such keys are listed by AppLocalizations::missingTexts and
// the catalogue's tests fail on them.
//
// A key named by the digest of its text ("txt30a889bcc2") also gets a readable accessor, named after its
// English text ("defaultHomeType"). The names are kept in accessor_names.json: derived once, when
// --extend-names adds the keys that have none yet, and read as they stand on every later run, so a name
// neither changes when its text is reworded nor shifts when another key with a like text arrives. The
// build fails on a digest key without a stored name.

#include "codegen_support.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

[[noreturn]] void fail(const std::string &file, const std::string &key, const std::string &message)
{
    std::cerr << file << ": error: " << (key.empty() ? "" : "\"" + key + "\": ") << message << std::endl;
    std::exit(1);
}

Json readJson(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail(path.filename().string(), "", "cannot open");
    try {
        return Json::parse(in);
    } catch (const Json::parse_error &e) {
        fail(path.filename().string(), "", std::string("malformed JSON: ") + e.what());
    }
}

struct Argument {
    std::string type; // text, int, any
    std::string what;
};

struct Message {
    std::string key;
    std::string accessor;
    std::vector<Argument> args;
    std::vector<std::string> flags;
};

const std::vector<std::string> kLocales = {"en", "en_US", "th", "zh", "zh_TW"};

bool isKeyword(const std::string &s)
{
    // Qt's keywords, what the class itself declares and the helpers its accessors call, besides the
    // language's own.
    static const std::set<std::string> taken = {
        "signals", "slots", "emit",          "foreach",        "forever",    "localeName",    "rawText", "indexOf",
        "keyAt",   "of",    "messageCount",  "missingTexts",   "min",        "max",           "ERROR",   "DELETE",
        "IN",      "OUT",   "NamedAccessor", "namedAccessors", "staticText", "formatMessage", "textAt"};
    return porlu::codegen_support::isCppKeyword(s) || taken.count(s) > 0;
}

bool isIdentifier(const std::string &s)
{
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0]))))
        return false;
    for (unsigned char c : s)
        if (!std::isalnum(c) && c != '_')
            return false;
    return true;
}

// Decodes UTF-8 into code points; false on malformed input.
bool decodeUtf8(const std::string &s, std::vector<char32_t> &out)
{
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + size_t(len) > s.size())
            return false;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cc >> 6) != 2)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(cp);
        i += size_t(len);
    }
    return true;
}

// A u"" literal holding exactly the text: ASCII as is, everything else as universal character names.
std::string u16Literal(const std::string &text, const std::string &file, const std::string &key)
{
    std::vector<char32_t> cps;
    if (!decodeUtf8(text, cps))
        fail(file, key, "text is not valid UTF-8");
    std::string out = "u\"";
    char buf[16];
    for (char32_t cp : cps) {
        if (cp == '"' || cp == '\\') {
            out += '\\';
            out += char(cp);
        } else if (cp >= 0x20 && cp < 0x7F && cp != '?') {
            out += char(cp);
        } else if (cp < 0x80) {
            std::snprintf(buf, sizeof buf, "\\%03o", unsigned(cp));
            out += buf;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            fail(file, key, "text holds a lone surrogate");
        } else if (cp < 0x10000) {
            std::snprintf(buf, sizeof buf, "\\u%04X", unsigned(cp));
            out += buf;
        } else {
            std::snprintf(buf, sizeof buf, "\\U%08X", unsigned(cp));
            out += buf;
        }
    }
    return out + "\"";
}

// How many UTF-16 code units the text takes.
size_t u16Length(const std::string &text, const std::string &file, const std::string &key)
{
    std::vector<char32_t> cps;
    if (!decodeUtf8(text, cps))
        fail(file, key, "text is not valid UTF-8");
    size_t units = 0;
    for (char32_t cp : cps)
        units += cp >= 0x10000 ? 2 : 1;
    return units;
}

// One table of texts as one string holding them one after another, and where each begins (the last entry is
// where the string ends), so that the table holds no pointer the program's loader would have to write.
void writePackedTable(std::ostringstream &c, const std::string &name, const std::vector<std::string> &texts,
                      const std::string &file, const std::vector<std::string> &keys)
{
    c << "constexpr char16_t " << name << "Data[] =\n";
    if (texts.empty())
        c << "    u\"\"";
    for (size_t i = 0; i < texts.size(); ++i)
        c << (i ? "\n" : "") << "    " << u16Literal(texts[i], file, keys[i]);
    c << ";\n\nconstexpr quint32 " << name << "Starts[] = {\n    0,";
    size_t at = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        at += u16Length(texts[i], file, keys[i]);
        c << (i % 12 == 11 ? "\n   " : "") << " " << at << ",";
    }
    c << "\n};\n\n";
}

// The argument numbers a text refers to ("{1}", "{2}", ...).
std::set<int> placeholders(const std::string &text)
{
    std::set<int> out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{')
            continue;
        size_t j = i + 1;
        int n = 0;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])) && j - i <= 3)
            n = n * 10 + (text[j++] - '0');
        if (j > i + 1 && j < text.size() && text[j] == '}')
            out.insert(n);
    }
    return out;
}

std::string className(const std::string &locale)
{
    if (locale == "en")
        return "AppLocalizationsEn";
    if (locale == "en_US")
        return "AppLocalizationsEnUs";
    if (locale == "th")
        return "AppLocalizationsTh";
    if (locale == "zh")
        return "AppLocalizationsZh";
    return "AppLocalizationsZhTw";
}

std::string tableName(const std::string &locale)
{
    // Appended, not "k" + string: GCC 12 reads the inlined insert at the front as an overlapping copy.
    std::string name = "k";
    name += className(locale).substr(16);
    name += "Texts";
    return name;
}

void writeIfChanged(const fs::path &path, const std::string &text)
{
    if (!porlu::codegen_support::writeIfChanged(path, text))
        fail(path.filename().string(), "", "cannot write");
}

void appendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

bool isBlank(const std::string &text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The start of a text on one line, for the comment above its accessor.
std::string commentOf(const std::string &text)
{
    std::vector<char32_t> cps;
    decodeUtf8(text, cps);
    std::string out;
    const size_t limit = 70;
    for (size_t i = 0; i < cps.size() && i < limit; ++i)
        appendUtf8(out, (cps[i] == '\n' || cps[i] == '\r') ? U' ' : cps[i]);
    if (cps.size() > limit)
        out += "...";
    // A backslash at the end of a comment line would continue it onto the next.
    while (!out.empty() && out.back() == '\\')
        out.pop_back();
    return out;
}

bool isDigestKey(const std::string &key)
{
    if (key.size() != 13 || key.rfind("txt", 0) != 0)
        return false;
    for (size_t i = 3; i < key.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(key[i])) && (key[i] < 'a' || key[i] > 'f'))
            return false;
    return true;
}

// "6" -> "six", "30" -> "thirty": a name cannot start with a digit.
std::string numberWord(const std::string &digits)
{
    static const char *ones[] = {"zero",     "one",     "two",     "three",     "four",     "five",    "six",
                                 "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
                                 "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    static const char *tens[] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
    if (digits.size() > 2)
        return "n" + digits;
    const int n = std::stoi(digits);
    if (n < 20)
        return ones[n];
    std::string out = tens[n / 10];
    if (n % 10)
        out += std::string(1, char(std::toupper(static_cast<unsigned char>(ones[n % 10][0])))) + (ones[n % 10] + 1);
    return out;
}

// The words of an English text as name parts: runs of ASCII letters and digits, apostrophes dropped
// ("group's" is one word), placeholders and every other character separating them; "%", "#" and a lone
// "&" read as words. A leading number is spelled out.
std::vector<std::string> nameWords(const std::string &text)
{
    std::vector<std::string> words;
    std::string word;
    auto flush = [&] {
        if (!word.empty())
            words.push_back(word);
        word.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '{') {
            const size_t close = text.find('}', i);
            if (close != std::string::npos && close > i + 1 && text.find_first_not_of("0123456789", i + 1) == close) {
                flush();
                i = close;
                continue;
            }
        }
        if (c == '\'' || text.compare(i, 3, "\xE2\x80\x99") == 0) { // ' and its typographic form
            i += c == '\'' ? 0 : 2;
            continue;
        }
        if (std::isalnum(c)) {
            word += char(std::tolower(c));
            continue;
        }
        flush();
        // Signs that read as a word in a label ("RTP Contribution %", "Order #", "Terms & Rules").
        if (c == '%')
            words.push_back("percent");
        else if (c == '#')
            words.push_back("number");
        else if (c == '&' && (i == 0 || text[i - 1] == ' ') && (i + 1 == text.size() || text[i + 1] == ' '))
            words.push_back("and");
    }
    flush();
    if (!words.empty() && std::isdigit(static_cast<unsigned char>(words[0][0]))) {
        const size_t end = words[0].find_first_not_of("0123456789");
        const std::string rest = end == std::string::npos ? "" : words[0].substr(end);
        words[0] = numberWord(words[0].substr(0, end));
        if (!rest.empty())
            words.insert(words.begin() + 1, rest);
    }
    return words;
}

// The first count words in lowerCamelCase; a name cut short does not end on a joining word
// ("manageWebPushNotifications", not "...NotificationsAnd").
std::string camelCase(const std::vector<std::string> &words, size_t count)
{
    static const std::set<std::string> joining = {"a",   "an",   "and", "are",  "as",   "at",  "be", "by",
                                                  "for", "from", "in",  "is",   "of",   "on",  "or", "that",
                                                  "the", "this", "to",  "will", "with", "your"};
    count = std::min(count, words.size());
    while (count < words.size() && count > 1 && joining.count(words[count - 1]))
        --count;
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        std::string w = words[i];
        if (i > 0)
            w[0] = char(std::toupper(static_cast<unsigned char>(w[0])));
        out += w;
    }
    return out;
}

// A readable accessor name for an English text that is not yet taken: its first five words, more words
// while the name is taken, then a number after the five-word name. The same text and the same taken
// names always give the same name.
std::string deriveName(const std::string &englishText, const std::set<std::string> &taken)
{
    std::vector<std::string> words = nameWords(englishText);
    if (words.empty())
        words = {"text"};
    const size_t shortest = std::min<size_t>(5, words.size());
    auto free = [&](const std::string &name) { return !taken.count(name) && !isKeyword(name); };
    for (size_t count = shortest; count <= words.size(); ++count)
        if (const std::string name = camelCase(words, count); free(name))
            return name;
    const std::string base = camelCase(words, shortest);
    for (int n = 2;; ++n)
        if (const std::string name = base + std::to_string(n); free(name))
            return name;
}

// accessor_names.json: one "digest key": "name" pair a line, sorted by key.
std::string namesJson(const std::map<std::string, std::string> &names)
{
    std::string out = "{\n";
    size_t i = 0;
    for (const auto &[key, name] : names)
        out += " \"" + key + "\": \"" + name + "\"" + (++i < names.size() ? ",\n" : "\n");
    return out + "}\n";
}

} // namespace

int main(int argc, char **argv)
{
    fs::path dataDir, outDir;
    bool extendNames = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--extend-names")
            extendNames = true;
        else if (arg == "--data" && i + 1 < argc)
            dataDir = argv[++i];
        else if (arg == "--out" && i + 1 < argc)
            outDir = argv[++i];
    }
    if (dataDir.empty() || (outDir.empty() && !extendNames)) {
        std::cerr << "usage: porlu-l10n-gen --data DIR --out DIR\n"
                     "       porlu-l10n-gen --data DIR --extend-names [--out DIR]"
                  << std::endl;
        return 2;
    }

    const Json schema = readJson(dataDir / "messages.schema.json");
    const Json labels = readJson(dataDir / "toolkit_labels.json");
    std::map<std::string, Json> data;
    for (const auto &locale : kLocales)
        data[locale] = readJson(dataDir / ("messages." + locale + ".json"));

    std::vector<Message> messages;
    std::map<std::string, size_t> index;
    std::set<std::string> accessors;
    for (const auto &[key, entry] : schema.items()) {
        if (!isIdentifier(key))
            fail("messages.schema.json", key, "not a usable key");
        Message m;
        m.key = key;
        m.accessor = isKeyword(key) ? key + "_" : key;
        if (!accessors.insert(m.accessor).second)
            fail("messages.schema.json", key, "its accessor collides with another key's");
        if (entry.contains("args")) {
            for (const auto &a : entry["args"]) {
                Argument arg{a.value("type", "text"), a.value("what", "")};
                if (arg.type != "text" && arg.type != "int" && arg.type != "any")
                    fail("messages.schema.json", key, "unknown argument type '" + arg.type + "'");
                m.args.push_back(arg);
            }
        }
        if (entry.contains("flags"))
            for (const auto &f : entry["flags"])
                m.flags.push_back(f.get<std::string>());
        index[key] = messages.size();
        messages.push_back(std::move(m));
    }

    // Resolve every locale's table: own text, else the text of the locale it falls back to. A blank text
    // counts as missing: no page should show an empty label.
    std::map<std::string, std::vector<std::string>> tables;
    std::map<std::string, std::vector<std::string>> missing;
    std::map<std::string, std::vector<bool>> fromEnglish;
    const std::map<std::string, std::string> parent = {{"en_US", "en"}, {"th", "en"}, {"zh", "en"}, {"zh_TW", "zh"}};
    for (const auto &locale : kLocales) {
        const std::string file = "messages." + locale + ".json";
        const Json &own = data[locale];
        for (const auto &[key, value] : own.items()) {
            if (!index.count(key))
                fail(file, key, "key missing from messages.schema.json");
            if (!value.is_string())
                fail(file, key, "texts are JSON strings");
        }
        std::vector<std::string> table(messages.size());
        std::vector<bool> english(messages.size(), locale == "en");
        std::vector<std::string> untranslated;
        for (size_t i = 0; i < messages.size(); ++i) {
            const Message &m = messages[i];
            std::optional<std::string> text;
            if (own.contains(m.key))
                text = own[m.key].get<std::string>();
            if (text && locale != "en" && locale != "en_US" && isBlank(*text))
                text.reset();
            if (!text) {
                if (locale == "en")
                    fail(file, m.key, "missing key: every message needs its English text");
                table[i] = tables[parent.at(locale)][i];
                english[i] = locale != "en_US" && fromEnglish[parent.at(locale)][i];
                if (english[i])
                    untranslated.push_back(m.key);
                continue;
            }
            const std::string markerPrefix = "@toolkit:";
            if (text->rfind(markerPrefix, 0) == 0) {
                // "@toolkit:<label>" or "@toolkit:<label>:<language>" for another language's label.
                std::string label = text->substr(markerPrefix.size());
                std::string language = locale == "en_US" ? "en" : locale;
                if (const auto colon = label.find(':'); colon != std::string::npos) {
                    language = label.substr(colon + 1);
                    label = label.substr(0, colon);
                }
                if (!labels.contains(language) || !labels[language].contains(label))
                    fail(file, m.key, "unknown marker '" + *text + "'");
                text = labels[language][label].get<std::string>();
            }
            for (int n : placeholders(*text))
                if (n < 1 || size_t(n) > m.args.size())
                    fail(file, m.key,
                         "text uses {" + std::to_string(n) + "} but the message takes " + std::to_string(m.args.size())
                             + " argument(s)");
            table[i] = *text;
        }
        missing[locale] = std::move(untranslated);
        fromEnglish[locale] = std::move(english);
        tables[locale] = std::move(table);
    }

    // Readable names of the digest keys: the stored ones as they stand, new ones derived only when asked.
    const std::string namesFile = "accessor_names.json";
    std::map<std::string, std::string> names;
    {
        const Json stored = fs::exists(dataDir / namesFile) ? readJson(dataDir / namesFile) : Json::object();
        if (!stored.is_object())
            fail(namesFile, "", "holds one object of \"digest key\": \"name\" pairs");
        std::set<std::string> seen;
        for (const auto &[key, value] : stored.items()) {
            if (!index.count(key) || !isDigestKey(key))
                fail(namesFile, key, "not a digest key of messages.schema.json; remove its line");
            if (!value.is_string() || !isIdentifier(value.get<std::string>()) || isKeyword(value.get<std::string>()))
                fail(namesFile, key, "its name is not a usable identifier");
            const std::string name = value.get<std::string>();
            if (accessors.count(name) || !seen.insert(name).second)
                fail(namesFile, key, "its name '" + name + "' is taken by another accessor");
            names[key] = name;
        }
        std::set<std::string> taken = accessors;
        taken.insert(seen.begin(), seen.end());
        std::map<std::string, size_t> unnamed;
        for (size_t i = 0; i < messages.size(); ++i)
            if (isDigestKey(messages[i].key) && !names.count(messages[i].key))
                unnamed[messages[i].key] = i;
        if (!unnamed.empty() && !extendNames)
            fail(namesFile, unnamed.begin()->first,
                 "digest key without a readable name (" + std::to_string(unnamed.size())
                     + " in all); add them with: cmake --build <build dir> --target l10n_extend_names");
        for (const auto &[key, i] : unnamed) {
            const std::string name = deriveName(tables["en"][i], taken);
            taken.insert(name);
            names[key] = name;
        }
        if (extendNames) {
            writeIfChanged(dataDir / namesFile, namesJson(names));
            std::cout << "porlu-l10n-gen: " << unnamed.size() << " readable name(s) added to " << namesFile
                      << std::endl;
            if (outDir.empty())
                return 0;
        }
        for (const auto &[key, name] : names)
            if (!messages[index[key]].args.empty())
                fail("messages.schema.json", key,
                     "a digest key holds a fixed text; give a message with arguments a readable key");
    }

    std::ostringstream h;
    h << "// Generated by porlu-l10n-gen from app/l10n; do not edit.\n#pragma once\n\n"
         "#include \"message_format.h\"\n\n#include <QList>\n#include <QString>\n#include <QStringList>\n#include "
         "<QStringView>\n#include <QVariant>\n\n"
         "#include <memory>\n#include <stdexcept>\n\nnamespace porlu::l10n {\n\n";
    h << "// Every user-visible message, one accessor per key, in the language of one locale. The texts live in\n"
         "// static tables: an object is a table pointer and a locale name.\n";
    h << "class AppLocalizations {\npublic:\n    virtual ~AppLocalizations() = default;\n\n";
    h << "    static constexpr int messageCount = " << messages.size() << ";\n\n";
    h << "    // The catalogue of the current locale, or nullptr before one is set (see LocalizationsScope).\n"
         "    static const AppLocalizations *of();\n\n";
    h << "    const QString &localeName() const { return m_localeName; }\n";
    h << "    // The resolved text of a message, placeholders unfilled; -1 when the key is unknown.\n"
         "    QStringView rawText(int index) const { return m_texts[index]; }\n"
         "    static int indexOf(QStringView key);\n    static QStringView keyAt(int index);\n"
         "    // Keys of messages that have no text in this locale's language and show the English one.\n"
         "    static QStringList missingTexts(QStringView localeName);\n\n";
    h << "    // The readable accessor of each digest key beside its digest one (zero-argument texts both).\n"
         "    struct NamedAccessor {\n        QStringView key;\n        QStringView name;\n"
         "        QString (AppLocalizations::*digest)() const;\n"
         "        QString (AppLocalizations::*readable)() const;\n    };\n"
         "    static QList<NamedAccessor> namedAccessors();\n\n";
    // Accessors are declared here and defined in the source: a page parses thousands of declarations, not
    // thousands of bodies, and a text's call costs one function call.
    std::ostringstream bodies;
    for (size_t i = 0; i < messages.size(); ++i) {
        const Message &m = messages[i];
        h << "    // " << commentOf(tables["en"][i]) << "\n";
        if (m.args.empty()) {
            h << "    QString " << m.accessor << "() const;\n";
            bodies << "QString AppLocalizations::" << m.accessor << "() const { return textAt(" << i << "); }\n";
            if (names.count(m.key)) {
                h << "    QString " << names[m.key] << "() const;\n";
                bodies << "QString AppLocalizations::" << names[m.key] << "() const { return textAt(" << i << "); }\n";
            }
            continue;
        }
        std::string parameters;
        std::string call;
        for (size_t a = 0; a < m.args.size(); ++a) {
            const std::string name = "a" + std::to_string(a + 1);
            if (a) {
                parameters += ", ";
                call += ", ";
            }
            if (m.args[a].type == "int") {
                parameters += "qint64 " + name;
                call += "QString::number(" + name + ")";
            } else if (m.args[a].type == "any") {
                parameters += "const QVariant &" + name;
                call += name + ".toString()";
            } else {
                parameters += "const QString &" + name;
                call += name;
            }
        }
        h << "    QString " << m.accessor << "(" << parameters << ") const;\n";
        bodies << "QString AppLocalizations::" << m.accessor << "(" << parameters
               << ") const { return formatMessage(m_texts[" << i << "], {" << call << "}, m_localeName); }\n";
    }
    h << "\nprotected:\n    AppLocalizations(const QStringView *texts, QString localeName)\n"
         "        : m_texts(texts), m_localeName(std::move(localeName)) {}\n\nprivate:\n"
         "    // One shared body for every fixed text: thousands of accessors stay a call each.\n"
         "    QString textAt(int index) const;\n\n"
         "    const QStringView *m_texts;\n    QString m_localeName;\n};\n\n";
    for (const auto &locale : kLocales) {
        const std::string cls = className(locale);
        const std::string base = locale == "en_US"   ? "AppLocalizationsEn"
                                 : locale == "zh_TW" ? "AppLocalizationsZh"
                                                     : "AppLocalizations";
        h << "class " << cls << " : public " << base << " {\npublic:\n    " << cls << "();\n";
        if (locale == "en" || locale == "zh")
            h << "\nprotected:\n    using AppLocalizations::AppLocalizations;\n";
        h << "};\n\n";
    }
    h << "// Raised for a locale whose language the catalogue does not have.\n"
         "class UnsupportedLocaleError : public std::runtime_error {\npublic:\n"
         "    using std::runtime_error::runtime_error;\n};\n\n"
         "// Language and country codes as given; deprecated codes (\"iw\", \"BU\") are replaced first.\n"
         "bool isSupportedLocale(QStringView languageCode);\n"
         "std::unique_ptr<AppLocalizations> lookupAppLocalizations(QStringView languageCode, QStringView "
         "countryCode);\n"
         "// \"zh_TW\", \"zh-TW\", \"en\": the language and country of a locale name.\n"
         "std::unique_ptr<AppLocalizations> lookupAppLocalizations(QStringView localeName);\n\n"
         "} // namespace porlu::l10n\n";

    std::ostringstream c;
    c << "// Generated by porlu-l10n-gen from app/l10n; do not edit.\n#include \"app_localizations.h\"\n\n"
         "#include <QHash>\n\nnamespace porlu::l10n {\n\nnamespace {\n\n";
    // Each table is one string and the places its texts begin: a table of views would hold a pointer a text, and
    // the loader writes every one of them into the program's private memory at start, for every language. The
    // views of a table are made when it is first used, for the language in use only.
    std::vector<std::string> messageKeys;
    for (const auto &m : messages)
        messageKeys.push_back(m.key);
    writePackedTable(c, "kKeys", messageKeys, "messages.schema.json", messageKeys);
    for (const auto &locale : kLocales)
        writePackedTable(c, tableName(locale), tables[locale], "messages." + locale + ".json", messageKeys);
    c << "const QStringView *viewsOf(const char16_t *texts, const quint32 *starts)\n{\n"
         "    // Made once and kept for the life of the process, like the texts themselves.\n"
         "    auto *views = new QStringView[AppLocalizations::messageCount];\n"
         "    for (int i = 0; i < AppLocalizations::messageCount; ++i)\n"
         "        views[i] = QStringView(texts + starts[i], qsizetype(starts[i + 1] - starts[i]));\n"
         "    return views;\n}\n\n"
         "template<const char16_t *Texts, const quint32 *Starts>\nconst QStringView *table()\n{\n"
         "    static const QStringView *const views = viewsOf(Texts, Starts);\n    return views;\n}\n\n";
    c << "} // namespace\n\n";
    for (const auto &locale : kLocales) {
        const std::string cls = className(locale);
        const std::string base = locale == "en_US"   ? "AppLocalizationsEn"
                                 : locale == "zh_TW" ? "AppLocalizationsZh"
                                                     : "AppLocalizations";
        c << cls << "::" << cls << "() : " << base << "(table<" << tableName(locale) << "Data, " << tableName(locale)
          << "Starts>(), QStringLiteral(\"" << locale << "\")) {}\n";
    }
    c << "\nQString AppLocalizations::textAt(int index) const\n{\n    return staticText(m_texts[index]);\n}\n\n"
      << bodies.str();
    c << "\nint AppLocalizations::indexOf(QStringView key)\n{\n"
         "    static const QHash<QString, int> byKey = [] {\n        QHash<QString, int> h;\n"
         "        h.reserve(messageCount);\n        for (int i = 0; i < messageCount; ++i)\n"
         "            h.insert(table<kKeysData, kKeysStarts>()[i].toString(), i);\n        return h;\n    }();\n"
         "    return byKey.value(key.toString(), -1);\n}\n\n";
    c << "QStringView AppLocalizations::keyAt(int index)\n{\n    return table<kKeysData, kKeysStarts>()[index];\n}\n\n";
    c << "QList<AppLocalizations::NamedAccessor> AppLocalizations::namedAccessors()\n{\n    return {\n";
    for (const auto &[key, name] : names)
        c << "        {u\"" << key << "\", u\"" << name << "\", &AppLocalizations::" << messages[index[key]].accessor
          << ", &AppLocalizations::" << name << "},\n";
    c << "    };\n}\n\n";
    c << "QStringList AppLocalizations::missingTexts(QStringView localeName)\n{\n";
    bool anyMissing = false;
    for (const auto &entry : missing)
        anyMissing = anyMissing || !entry.second.empty();
    if (!anyMissing)
        c << "    Q_UNUSED(localeName);\n";
    for (const auto &[locale, keys] : missing) {
        if (keys.empty())
            continue;
        c << "    if (localeName == u\"" << locale << "\")\n        return {";
        for (size_t i = 0; i < keys.size(); ++i)
            c << (i ? ", " : "") << "QStringLiteral(\"" << keys[i] << "\")";
        c << "};\n";
    }
    c << "    return {};\n}\n\n} // namespace porlu::l10n\n";

    writeIfChanged(outDir / "app_localizations.h", h.str());
    writeIfChanged(outDir / "app_localizations.cpp", c.str());
    std::cout << "porlu-l10n-gen: " << messages.size() << " messages; missing texts: th " << missing["th"].size()
              << ", zh " << missing["zh"].size() << ", zh_TW " << missing["zh_TW"].size() << std::endl;
    for (const char *locale : {"th", "zh"})
        for (size_t i = 0; i < missing[locale].size() && i < 10; ++i)
            std::cout << "porlu-l10n-gen: warning: messages." << locale << ".json has no text for \""
                      << missing[locale][i] << "\"" << std::endl;
    return 0;
}
