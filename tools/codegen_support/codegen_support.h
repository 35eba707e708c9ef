#pragma once

// Shared by the build-time generators of this tree (the REST client's and the message catalogue's).

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace porlu::codegen_support {

// C++ keywords and alternative tokens, which no generated identifier may be.
inline bool isCppKeyword(const std::string &name)
{
    static const std::set<std::string> words = {
        "alignas",     "alignof",   "and",        "and_eq",    "asm",      "auto",         "bitand",
        "bitor",       "bool",      "break",      "case",      "catch",    "char",         "char8_t",
        "char16_t",    "char32_t",  "class",      "compl",     "concept",  "const",        "consteval",
        "constexpr",   "constinit", "const_cast", "continue",  "co_await", "co_return",    "co_yield",
        "decltype",    "default",   "delete",     "do",        "double",   "dynamic_cast", "else",
        "enum",        "explicit",  "export",     "extern",    "false",    "float",        "for",
        "friend",      "goto",      "if",         "inline",    "int",      "long",         "mutable",
        "namespace",   "new",       "noexcept",   "not",       "not_eq",   "nullptr",      "operator",
        "or",          "or_eq",     "private",    "protected", "public",   "register",     "reinterpret_cast",
        "requires",    "return",    "short",      "signed",    "sizeof",   "static",       "static_assert",
        "static_cast", "struct",    "switch",     "template",  "this",     "thread_local", "throw",
        "true",        "try",       "typedef",    "typeid",    "typename", "union",        "unsigned",
        "using",       "virtual",   "void",       "volatile",  "wchar_t",  "while",        "xor",
        "xor_eq"};
    return words.count(name) > 0;
}

// Writes only when the text changed, so unchanged outputs keep their time stamps and rebuild nothing.
// False when the file cannot be written.
inline bool writeIfChanged(const std::filesystem::path &path, const std::string &text)
{
    std::filesystem::create_directories(path.parent_path());
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::stringstream existing;
            existing << in.rdbuf();
            if (existing.str() == text)
                return true;
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out);
}

} // namespace porlu::codegen_support
