#include "emit.h"

#include "codegen_support.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

namespace codegen {

namespace {

namespace fs = std::filesystem;

// A C++ narrow string literal holding the UTF-8 bytes of text.
std::string cstr(const std::string &text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c >= 0x20 && c < 0x7f && c != '?') {
            out += char(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        }
    }
    return out + "\"";
}

std::string qstr(const std::string &text)
{
    bool ascii = true;
    for (unsigned char c : text)
        if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\' || c == '?')
            ascii = false;
    if (ascii)
        return "QStringLiteral(\"" + text + "\")";
    return "QString::fromUtf8(" + cstr(text) + ")";
}

std::string cppType(const TypeRef &t)
{
    switch (t.kind) {
    case Kind::Text: return "QString";
    case Kind::Int: return "qint64";
    case Kind::Double: return "double";
    case Kind::Number: return "Number";
    case Kind::Bool: return "bool";
    case Kind::DateTime:
    case Kind::Date: return "WireDateTime";
    case Kind::Record: return t.record;
    case Kind::Enum: return t.enumDef->typeName;
    case Kind::Any: return "Json";
    case Kind::List: return "QList<" + cppType(*t.item) + ">";
    case Kind::Set: return "TextSet";
    case Kind::Map: return "OrderedMap<" + cppType(*t.item) + ">";
    }
    return "Json";
}

bool isContainer(const TypeRef &t)
{
    return t.kind == Kind::List || t.kind == Kind::Set || t.kind == Kind::Map;
}

std::string fieldType(const Field &f)
{
    if (isContainer(f.type) || f.required)
        return cppType(f.type);
    return "std::optional<" + cppType(f.type) + ">";
}

std::string defaultLiteral(const Field &f)
{
    const auto &d = f.defaultValue;
    switch (f.type.kind) {
    case Kind::Text: return qstr(d.text);
    case Kind::Enum: {
        const auto &values = f.type.enumDef->values;
        for (size_t i = 0; i < values.size(); ++i)
            if (values[i] == d.text)
                return f.type.enumDef->typeName + "(" + f.type.enumDef->typeName + "::" + f.type.enumDef->identifiers[i]
                       + ")";
        return "{}";
    }
    case Kind::Int: return "qint64(" + std::to_string(d.integer) + "LL)";
    case Kind::Double: {
        std::ostringstream s;
        s.precision(17);
        s << d.real;
        std::string text = s.str();
        if (text.find_first_of(".eEn") == std::string::npos)
            text += ".0";
        return text;
    }
    case Kind::Number: {
        if (d.type == DefaultValue::Type::Int)
            return "Number(qint64(" + std::to_string(d.integer) + "LL))";
        std::ostringstream s;
        s.precision(17);
        s << d.real;
        std::string text = s.str();
        if (text.find_first_of(".eEn") == std::string::npos)
            text += ".0";
        return "Number(" + text + ")";
    }
    case Kind::Bool: return d.boolean ? "true" : "false";
    default: return "{}";
    }
}

std::string readExpr(const Record &r, const Field &f, const std::string &slot)
{
    const std::string where = cstr(r.name + "." + f.key);
    const TypeRef &t = f.type;
    switch (t.kind) {
    case Kind::Text: return "codec::readText(" + slot + ")";
    case Kind::Int: return "codec::readInt(" + slot + ")";
    case Kind::Double: return "codec::readDouble(" + slot + ")";
    case Kind::Bool: return "codec::readBool(" + slot + ")";
    case Kind::Number: return f.required ? "codec::requireNumber(" + slot + ")" : "codec::readNumber(" + slot + ")";
    case Kind::DateTime:
    case Kind::Date: return "codec::readDateTime(" + slot + ")";
    case Kind::Any: return "codec::readAny(" + slot + ")";
    case Kind::Record: return "codec::readRecord<" + t.record + ">(" + slot + ")";
    case Kind::Enum: return "codec::readEnum<" + t.enumDef->typeName + ">(" + slot + ")";
    case Kind::Set: return "codec::readTextSet(" + slot + ", " + where + ")";
    case Kind::List:
        switch (t.item->kind) {
        case Kind::Record: return "codec::readRecordList<" + t.item->record + ">(" + slot + ")";
        case Kind::Enum: return "codec::readEnumList<" + t.item->enumDef->typeName + ">(" + slot + ")";
        case Kind::Text: return "codec::readTextList(" + slot + ", " + where + ")";
        case Kind::Int: return "codec::readIntList(" + slot + ", " + where + ")";
        case Kind::Double: return "codec::readDoubleList(" + slot + ", " + where + ")";
        case Kind::Number: return "codec::readNumberList(" + slot + ", " + where + ")";
        case Kind::Bool: return "codec::readBoolList(" + slot + ", " + where + ")";
        default: break;
        }
        break;
    case Kind::Map:
        switch (t.item->kind) {
        case Kind::Any: return "codec::readAnyMap(" + slot + ")";
        case Kind::Text: return "codec::readTextMap(" + slot + ", " + where + ")";
        case Kind::Int: return "codec::readIntMap(" + slot + ", " + where + ")";
        case Kind::Double: return "codec::readDoubleMap(" + slot + ", " + where + ")";
        case Kind::Number: return "codec::readNumberMap(" + slot + ", " + where + ")";
        case Kind::Bool: return "codec::readBoolMap(" + slot + ", " + where + ")";
        default: break;
        }
        break;
    }
    std::cerr << "internal error: no reader for " << r.name << "." << f.key << std::endl;
    std::exit(2);
}

class Writer
{
public:
    explicit Writer(fs::path root)
        : m_root(std::move(root))
    {}

    // Writes only when the text changed, so unchanged outputs keep their time stamps.
    void write(const std::string &relative, const std::string &text)
    {
        const fs::path path = m_root / relative;
        if (!m_written.insert(path.string()).second) {
            std::cerr << "internal error: " << relative << " written twice" << std::endl;
            std::exit(2);
        }
        if (!porlu::codegen_support::writeIfChanged(path, text)) {
            std::cerr << "cannot write " << path << std::endl;
            std::exit(2);
        }
    }

private:
    fs::path m_root;
    std::set<std::string> m_written;
};

const char *kBanner = "// Generated by porlu-codegen from the API description; do not edit.\n";

std::string modelHeader(const std::string &record)
{
    return "porlu/api/model/" + snakeCase(record) + ".h";
}

std::string apiHeader(const std::string &cls)
{
    return "porlu/api/api/" + snakeCase(cls) + ".h";
}

void collectRecordDeps(const TypeRef &t, std::set<std::string> &deps)
{
    if (t.kind == Kind::Record)
        deps.insert(t.record);
    if (t.item)
        collectRecordDeps(*t.item, deps);
}

// A field that holds any JSON value needs the whole JSON library where the record is declared.
bool holdsAnyValue(const TypeRef &t)
{
    return t.kind == Kind::Any || (t.item && holdsAnyValue(*t.item));
}

std::string enumDeclaration(const EnumDef &e)
{
    std::ostringstream h;
    h << "class " << e.typeName << " {\npublic:\n    enum Value : quint16 {\n";
    for (const auto &id : e.identifiers)
        h << "        " << id << ",\n";
    h << "        unknown_default_open_api,\n    };\n\n";
    h << "    constexpr " << e.typeName << "() = default;\n";
    h << "    constexpr " << e.typeName << "(Value value) : m_value(value) {} // NOLINT(google-explicit-constructor)\n";
    h << "    constexpr Value value() const { return m_value; }\n";
    h << "    QString wireText() const;\n";
    h << "    QString toString() const { return wireText(); }\n";
    h << "    Json toJson() const;\n";
    h << "    size_t hashCode() const { return size_t(m_value) + 1; }\n";
    h << "    static std::optional<" << e.typeName << "> fromJson(const Json &value);\n";
    h << "    static std::optional<" << e.typeName << "> fromWireText(QStringView text);\n";
    h << "    static QList<" << e.typeName << "> listFromJson(const Json &value);\n";
    h << "    static std::optional<" << e.typeName << "> fromWire(const WireValue &value);\n";
    h << "    static QList<" << e.typeName << "> listFromWire(const WireValue &value);\n";
    h << "    static const QList<" << e.typeName << "> &values();\n";
    h << "    friend constexpr bool operator==(" << e.typeName << ", " << e.typeName << ") = default;\n\n";
    h << "private:\n    Value m_value = unknown_default_open_api;\n};\n\n";
    h << "struct " << e.typeName << "TypeTransformer {\n";
    h << "    static std::optional<" << e.typeName << "> decode(const Json &data);\n";
    h << "    static Json encode(" << e.typeName << " value);\n};\n\n";
    return h.str();
}

std::string enumDefinition(const EnumDef &e)
{
    const std::string n = e.typeName;
    const std::string table = "k" + n + "Texts";
    const size_t count = e.values.size() + 1;
    std::ostringstream c;
    c << "namespace {\nconstexpr std::string_view " << table << "[] = {\n";
    for (const auto &v : e.values)
        c << "    " << cstr(v) << ",\n";
    c << "    \"unknown_default_open_api\",\n};\n} // namespace\n\n";
    c << "QString " << n << "::wireText() const\n{\n    return codec::wireTextAt(" << table
      << ", int(m_value));\n}\n\n";
    c << "Json " << n << "::toJson() const\n{\n    return Json(" << table << "[m_value]);\n}\n\n";
    c << "std::optional<" << n << "> " << n
      << "::fromJson(const Json &value)\n{\n    const int i = codec::findWireText(value, " << table << ", " << count
      << ");\n    if (i < 0)\n        return std::nullopt;\n    return " << n << "(Value(i));\n}\n\n";
    c << "std::optional<" << n << "> " << n
      << "::fromWireText(QStringView text)\n{\n    const int i = codec::findWireText(text, " << table << ", " << count
      << ");\n    if (i < 0)\n        return std::nullopt;\n    return " << n << "(Value(i));\n}\n\n";
    c << "QList<" << n << "> " << n << "::listFromJson(const Json &value)\n{\n    QList<" << n
      << "> out;\n    if (!value.is_array())\n        return out;\n    for (const auto &item : value)\n        if "
         "(auto v = fromJson(item))\n            out.append(*v);\n    return out;\n}\n\n";
    c << "std::optional<" << n << "> " << n
      << "::fromWire(const WireValue &value)\n{\n    const int i = codec::findWireText(value, " << table << ", "
      << count << ");\n    if (i < 0)\n        return std::nullopt;\n    return " << n << "(Value(i));\n}\n\n";
    c << "QList<" << n << "> " << n << "::listFromWire(const WireValue &value)\n{\n    QList<" << n
      << "> out;\n    for (const WireValue item : value.items())\n        if (auto v = fromWire(item))\n"
         "            out.append(*v);\n    return out;\n}\n\n";
    c << "const QList<" << n << "> &" << n << "::values()\n{\n    static const QList<" << n << "> all = {\n";
    for (const auto &id : e.identifiers)
        c << "        " << id << ",\n";
    c << "        unknown_default_open_api,\n    };\n    return all;\n}\n\n";
    c << "std::optional<" << n << "> " << n << "TypeTransformer::decode(const Json &data)\n{\n    return " << n
      << "::fromJson(data);\n}\n\n";
    c << "Json " << n << "TypeTransformer::encode(" << n << " value)\n{\n    return value.toJson();\n}\n\n";
    return c.str();
}

std::string recordHeader(const Api &api, const Record &r)
{
    std::set<std::string> deps;
    for (const auto &f : r.fields)
        collectRecordDeps(f.type, deps);
    deps.erase(r.name);
    std::ostringstream h;
    bool anyValue = false;
    for (const auto &f : r.fields)
        anyValue = anyValue || holdsAnyValue(f.type);
    h << kBanner << "// Record " << r.name << " of " << r.document << ".\n#pragma once\n\n";
    // The field types only: the decoders' machinery stays in the sources that decode.
    h << "#include \"porlu/api/record_types.h\"\n";
    if (anyValue)
        h << "#include \"porlu/api/json.h\"\n";
    for (const auto &d : deps)
        h << "#include \"" << modelHeader(d) << "\"\n";
    h << "\n#include <optional>\n\nnamespace porlu::api {\n\n";
    for (const auto &e : r.enums)
        h << enumDeclaration(*e);
    h << "struct " << r.name << " {\n";
    for (const auto &f : r.fields) {
        h << "    " << fieldType(f) << ' ' << f.member;
        if (f.defaultValue.type != DefaultValue::Type::None)
            h << " = " << defaultLiteral(f);
        else if (f.required && !isContainer(f.type))
            h << "{}";
        h << ";\n";
    }
    if (!r.fields.empty())
        h << '\n';
    h << "    static std::optional<" << r.name << "> fromJson(const Json &value);\n";
    h << "    static QList<" << r.name << "> listFromJson(const Json &value);\n";
    // The same rules over the fast reader's view; WireFallback where the tree decode must decide.
    h << "    static std::optional<" << r.name << "> fromWire(const WireValue &value);\n";
    h << "    static QList<" << r.name << "> listFromWire(const WireValue &value);\n";
    h << "    Json toJson() const;\n";
    h << "    QString toString() const;\n";
    h << "    size_t hashCode() const;\n";
    h << "    friend bool operator==(const " << r.name << " &, const " << r.name << " &) = default;\n";
    h << "};\n\n} // namespace porlu::api\n";
    // Every field type is moved in memory as well as by its move constructor (Qt's values, the wire values,
    // the JSON library's value): lists of records grow by moving bytes, which is faster and much less code.
    h << "\nQ_DECLARE_TYPEINFO(porlu::api::" << r.name << ", Q_RELOCATABLE_TYPE);\n";
    (void)api;
    return h.str();
}

std::string recordSource(const Record &r)
{
    std::ostringstream c;
    for (const auto &e : r.enums)
        c << enumDefinition(*e);
    const size_t n = r.fields.size();
    // One key table for both decoders, made on first use.
    if (n > 0) {
        c << "namespace {\nconst codec::KeyTable &keysOf" << r.name << "()\n{\n    static const codec::KeyTable keys{";
        for (size_t i = 0; i < n; ++i)
            c << (i ? ", " : "") << cstr(r.fields[i].key);
        c << "};\n    return keys;\n}\n} // namespace\n\n";
    }
    // The tree decoder and the fast reader's: the same reads, over a tree member or a view.
    struct Form {
        const char *function, *input, *isObject, *slots, *listHelper;
    };
    const Form forms[] = {
        {"fromJson", "const Json &value", "value.is_object()", "const Json *", "listFromJson"},
        {"fromWire", "const WireValue &value", "value.isObject()", "WireValue ", "listFromWire"},
    };
    for (const Form &form : forms) {
        c << "std::optional<" << r.name << "> " << r.name << "::" << form.function << "(" << form.input << ")\n{\n";
        c << "    if (!" << form.isObject << ")\n        return std::nullopt;\n";
        c << "    " << r.name << " r;\n";
        if (n > 0) {
            c << "    " << form.slots << "v[" << n << "] = {};\n    keysOf" << r.name << "().collect(value, v);\n";
            for (size_t i = 0; i < n; ++i) {
                const Field &f = r.fields[i];
                const std::string slot = "v[" + std::to_string(i) + "]";
                const std::string checked =
                    f.strictList ? "codec::listOrNull(" + slot + ", " + cstr(r.name + "." + f.key) + ")" : slot;
                std::string expr = readExpr(r, f, checked);
                if (f.required && !isContainer(f.type) && f.type.kind != Kind::Number)
                    expr = "codec::require(" + expr + ", " + cstr(r.name) + ", " + cstr(f.key) + ")";
                c << "    r." << f.member << " = " << expr << ";\n";
                if (!f.required && !isContainer(f.type) && f.defaultValue.type != DefaultValue::Type::None)
                    c << "    if (!r." << f.member << ")\n        r." << f.member << " = " << defaultLiteral(f)
                      << ";\n";
            }
        }
        c << "    return r;\n}\n\n";
        c << "QList<" << r.name << "> " << r.name << "::" << form.listHelper << "(" << form.input
          << ")\n{\n    return codec::" << form.listHelper << "<" << r.name << ">(value);\n}\n\n";
    }
    c << "Json " << r.name << "::toJson() const\n{\n    Json j;\n    ";
    c << (n ? "auto &o = " : "") << "codec::beginObject(j, " << n << ");\n";
    for (const auto &f : r.fields) {
        const bool date = f.type.kind == Kind::Date;
        c << "    codec::" << (date ? "putDate" : "put") << "(o, " << cstr(f.key) << ", " << f.member << ");\n";
    }
    c << "    return j;\n}\n\n";
    c << "QString " << r.name << "::toString() const\n{\n    return codec::TextForm(" << cstr(r.name) << ")";
    for (const auto &f : r.fields)
        if (!f.secret)
            c << "\n        .field(" << cstr(f.member) << ", " << f.member << ")";
    c << "\n        .finish();\n}\n\n";
    c << "size_t " << r.name << "::hashCode() const\n{\n    size_t h = 0;\n";
    for (const auto &f : r.fields)
        c << "    h += codec::hashOf(" << f.member << ");\n";
    c << "    return h;\n}\n\n";
    return c.str();
}

std::string paramType(const Param &p)
{
    if (p.dateOnly)
        return "QDate";
    if (p.type.kind == Kind::List && p.type.item->kind == Kind::Date)
        return "QList<QDate>";
    return cppType(p.type);
}

std::string bodyType(const Operation &o)
{
    return cppType(*o.body);
}

std::string resultType(const Operation &o)
{
    switch (o.result) {
    case ResultKind::None: return "void";
    case ResultKind::Record: return "std::optional<" + o.resultType + ">";
    case ResultKind::List: return "std::optional<QList<" + o.resultType + ">>";
    case ResultKind::RawText: return "std::optional<QString>";
    case ResultKind::Int: return "std::optional<qint64>";
    case ResultKind::Double: return "std::optional<double>";
    case ResultKind::Bool: return "std::optional<bool>";
    }
    return "void";
}

struct Arg {
    std::string type;
    std::string name;
    bool optional;
};

std::vector<Arg> argumentsOf(const Operation &o)
{
    std::vector<Arg> args;
    for (const auto &name : o.argOrder) {
        if (o.body && name == o.bodyArgument) {
            args.push_back({bodyType(o), name, !o.bodyRequired});
            continue;
        }
        for (const auto &p : o.params)
            if (!p.constant && p.argument == name)
                args.push_back({paramType(p), name, !p.required});
    }
    return args;
}

std::string signature(const std::vector<Arg> &args, bool withDefaults)
{
    std::string out;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i)
            out += ", ";
        if (args[i].optional) {
            out += "std::optional<" + args[i].type + "> " + args[i].name;
            if (withDefaults)
                out += " = std::nullopt";
        } else {
            out += args[i].type + " " + args[i].name;
        }
    }
    return out;
}

std::string forwardArgs(const std::vector<Arg> &args)
{
    std::string out;
    for (size_t i = 0; i < args.size(); ++i)
        out += (i ? ", std::move(" : "std::move(") + args[i].name + ")";
    return out;
}

std::string classHeader(const EndpointClass &cls)
{
    std::set<std::string> deps;
    for (const auto &o : cls.operations) {
        for (const auto &p : o.params)
            collectRecordDeps(p.type, deps);
        if (o.body)
            collectRecordDeps(*o.body, deps);
        if (!o.resultType.empty())
            deps.insert(o.resultType);
    }
    std::ostringstream h;
    h << kBanner << "#pragma once\n\n#include \"porlu/api/api_client.h\"\n";
    for (const auto &d : deps)
        h << "#include \"" << modelHeader(d) << "\"\n";
    h << "\n#include <QCoroTask>\n#include <QDate>\n\n#include <optional>\n\nnamespace porlu::api {\n\n";
    h << "class " << cls.name << " {\npublic:\n";
    h << "    explicit " << cls.name
      << "(ApiClient &client = ApiClient::defaultApiClient()) : apiClient(client) {}\n\n";
    h << "    ApiClient &apiClient;\n";
    h << "    // Sent with every request of this object (a per-call header wins over the client's default).\n";
    h << "    HeaderMap callHeaders;\n\n";
    h << "    // The same endpoints, their requests carrying `headers` too: a retry names itself the first attempt\n";
    h << "    // by its Idempotency-Key.\n";
    h << "    " << cls.name << " withHeaders(HeaderMap headers) const\n    {\n        " << cls.name
      << " copy(apiClient);\n        copy.callHeaders = std::move(headers);\n        return copy;\n    }\n";
    for (const auto &o : cls.operations) {
        const auto args = argumentsOf(o);
        h << "\n    // " << o.method << ' ' << o.path << '\n';
        h << "    QCoro::Task<HttpResponse> " << o.operationId << "WithHttpInfo(" << signature(args, true)
          << ") const;\n";
        if (!o.rawOnly)
            h << "    QCoro::Task<" << resultType(o) << "> " << o.operationId << '(' << signature(args, true)
              << ") const;\n";
    }
    h << "};\n\n} // namespace porlu::api\n";
    return h.str();
}

std::string queryAppend(const Param &p, const std::string &value)
{
    if (p.exploded)
        return "queryParams.append(explodedQueryParams(" + value + ".toJson()));";
    return "queryParams.append(collectionQueryParams(u\"" + std::string(p.multi ? "multi" : "") + "\", " + qstr(p.name)
           + ", " + value + "));";
}

std::string classSource(const EndpointClass &cls)
{
    std::ostringstream c;
    for (const auto &o : cls.operations) {
        const auto args = argumentsOf(o);
        c << "QCoro::Task<HttpResponse> " << cls.name << "::" << o.operationId << "WithHttpInfo("
          << signature(args, false) << ") const\n{\n";
        for (const auto &p : o.params)
            if (p.refuseDotSegments)
                c << "    if (endpoint::climbsOutOfSegment(" << p.argument
                  << "))\n        return endpoint::refusedPathValue(" << qstr(p.name) << ", " << p.argument << ");\n";
        c << "    QString path = " << qstr(o.path) << ";\n";
        for (const auto &p : o.params)
            if (p.in == "path" && !p.constant)
                c << "    path.replace(" << qstr("{" + p.name + "}") << ", encodePathSegment(parameterToString("
                  << p.argument << ")));\n";
            else if (p.in == "path")
                c << "    path.replace(" << qstr("{" + p.name + "}") << ", encodePathSegment(" << qstr(*p.constant)
                  << "));\n";
        c << "    QList<QueryParam> queryParams;\n";
        for (const auto &p : o.params) {
            if (p.in != "query")
                continue;
            if (p.constant) {
                c << "    queryParams.append(QueryParam{" << qstr(p.name) << ", " << qstr(*p.constant) << "});\n";
            } else if (p.required) {
                c << "    " << queryAppend(p, p.argument) << '\n';
            } else {
                c << "    if (" << p.argument << ")\n        " << queryAppend(p, "(*" + p.argument + ")") << '\n';
            }
        }
        c << "    HeaderMap headerParams = callHeaders;\n";
        for (const auto &p : o.params) {
            if (p.in != "header")
                continue;
            if (p.constant)
                c << "    headerParams.insert(" << qstr(p.name) << ", " << qstr(*p.constant) << ");\n";
            else if (p.required)
                c << "    headerParams.insert(" << qstr(p.name) << ", parameterToString(" << p.argument << "));\n";
            else
                c << "    if (" << p.argument << ")\n        headerParams.insert(" << qstr(p.name)
                  << ", parameterToString(*" << p.argument << "));\n";
        }
        std::string body = "std::nullopt";
        std::string contentType = "std::nullopt";
        if (o.body) {
            contentType = "std::optional<QString>(QStringLiteral(\"application/json\"))";
            body = o.bodyRequired ? "std::optional<Json>(codec::toJsonValue(" + o.bodyArgument + "))"
                                  : "(" + o.bodyArgument + " ? std::optional<Json>(codec::toJsonValue(*"
                                        + o.bodyArgument + ")) : std::nullopt)";
        }
        c << "    return apiClient.invokeAPI(std::move(path), QStringLiteral(\"" << o.method
          << "\"), std::move(queryParams), " << body << ", std::move(headerParams), HeaderMap(), " << contentType
          << ");\n}\n\n";
        if (o.rawOnly)
            continue;
        c << "QCoro::Task<" << resultType(o) << "> " << cls.name << "::" << o.operationId << '('
          << signature(args, false) << ") const\n{\n";
        const std::string pending = o.operationId + "WithHttpInfo(" + forwardArgs(args) + ")";
        switch (o.result) {
        case ResultKind::None: c << "    return endpoint::expectNoResult(" << pending << ");\n"; break;
        case ResultKind::Record:
            c << "    return endpoint::decodeValue<" << o.resultType << ">(" << pending << ", &apiClient, "
              << cstr(o.resultType) << ");\n";
            break;
        case ResultKind::List:
            c << "    return endpoint::decodeList<" << o.resultType << ">(" << pending << ", &apiClient, "
              << cstr(o.resultType) << ");\n";
            break;
        case ResultKind::RawText: c << "    return endpoint::decodeRawText(" << pending << ");\n"; break;
        case ResultKind::Int:
            c << "    return endpoint::decodeValue<qint64>(" << pending << ", &apiClient, \"int\");\n";
            break;
        case ResultKind::Double:
            c << "    return endpoint::decodeValue<double>(" << pending << ", &apiClient, \"double\");\n";
            break;
        case ResultKind::Bool:
            c << "    return endpoint::decodeValue<bool>(" << pending << ", &apiClient, \"bool\");\n";
            break;
        }
        c << "}\n\n";
    }
    return c.str();
}

} // namespace

void emitApi(const Api &api, const std::string &outDir, int modelChunks, int apiChunks)
{
    Writer out(outDir);
    std::set<std::string> fileNames;
    auto claim = [&](const std::string &file, const Loc &loc) {
        if (!fileNames.insert(file).second)
            fail(loc, "generated file name '" + file + "' collides with another type's");
    };

    for (const auto &name : api.recordOrder) {
        const Record &r = api.records.at(name);
        claim(modelHeader(name), r.loc);
        out.write("include/" + modelHeader(name), recordHeader(api, r));
    }
    for (const auto &name : api.classOrder) {
        const EndpointClass &cls = api.classes.at(name);
        claim(apiHeader(name), cls.loc);
        out.write("include/" + apiHeader(name), classHeader(cls));
    }

    // Model sources in chunks so the build parallelises without compiling one file per record.
    std::vector<std::vector<std::string>> chunks{size_t(modelChunks)};
    std::vector<size_t> weight(size_t(modelChunks), 0);
    for (const auto &name : api.recordOrder) {
        size_t best = 0;
        for (size_t i = 1; i < chunks.size(); ++i)
            if (weight[i] < weight[best])
                best = i;
        chunks[best].push_back(name);
        weight[best] += api.records.at(name).fields.size() + 4 * api.records.at(name).enums.size() + 2;
    }
    for (size_t i = 0; i < chunks.size(); ++i) {
        std::ostringstream c;
        c << kBanner;
        for (const auto &name : chunks[i])
            c << "#include \"" << modelHeader(name) << "\"\n";
        c << "#include \"porlu/api/json.h\"\n#include \"porlu/api/record_codec.h\"\n\n"
             "#include <string_view>\n\nnamespace porlu::api {\n\n";
        for (const auto &name : chunks[i])
            c << recordSource(api.records.at(name));
        c << "} // namespace porlu::api\n";
        out.write("src/models_" + std::to_string(i) + ".cpp", c.str());

        // Each chunk's records are registered beside it, from their headers only: no source includes
        // every model, and the decoders are called, not inlined into the registry's wrappers.
        std::ostringstream r;
        r << kBanner << "#include \"record_codecs_of.h\"\n\n";
        for (const auto &name : chunks[i])
            r << "#include \"" << modelHeader(name) << "\"\n";
        r << "\nnamespace porlu::api {\n\nvoid registerRecordsOfChunk" << i
          << "(QHash<QString, RecordCodecs> &table)\n{\n";
        for (const auto &name : chunks[i])
            r << "    table.insert(QStringLiteral(\"" << name << "\"), codecsOf<" << name << ">());\n";
        r << "}\n\n} // namespace porlu::api\n";
        out.write("src/registry_" + std::to_string(i) + ".cpp", r.str());
    }

    std::vector<std::vector<std::string>> apiParts{size_t(apiChunks)};
    for (size_t i = 0; i < api.classOrder.size(); ++i)
        apiParts[i % size_t(apiChunks)].push_back(api.classOrder[i]);
    for (size_t i = 0; i < apiParts.size(); ++i) {
        std::ostringstream c;
        c << kBanner << "#include \"porlu/api/endpoint_support.h\"\n";
        for (const auto &name : apiParts[i])
            c << "#include \"" << apiHeader(name) << "\"\n";
        c << "\nnamespace porlu::api {\n\n";
        for (const auto &name : apiParts[i])
            c << classSource(api.classes.at(name));
        c << "} // namespace porlu::api\n";
        out.write("src/apis_" + std::to_string(i) + ".cpp", c.str());
    }

    std::ostringstream all;
    all << kBanner << "#pragma once\n\n";
    for (const auto &name : api.recordOrder)
        all << "#include \"" << modelHeader(name) << "\"\n";
    out.write("include/porlu/api/all_models.h", all.str());

    std::ostringstream apis;
    apis << kBanner << "#pragma once\n\n";
    for (const auto &name : api.classOrder)
        apis << "#include \"" << apiHeader(name) << "\"\n";
    out.write("include/porlu/api/all_apis.h", apis.str());

    std::ostringstream of;
    of << kBanner << "// The registry's view of one record type, instantiated in its chunk's registry source.\n"
       << "#pragma once\n\n#include \"porlu/api/record_registry.h\"\n\n#include <QHash>\n\n"
       << "namespace porlu::api {\n\n";
    of << "template<typename T>\nstd::any decodeAs(const Json &value)\n{\n    if (auto r = T::fromJson(value))\n"
          "        return std::any(std::move(*r));\n    return std::any();\n}\n\n";
    of << "template<typename T>\nstd::any decodeWireAs(const WireValue &value)\n{\n    if (auto r = "
          "T::fromWire(value))\n"
          "        return std::any(std::move(*r));\n    return std::any();\n}\n\n";
    of << "template<typename T>\nbool sameAs(const std::any &a, const std::any &b)\n{\n"
          "    const T *x = std::any_cast<T>(&a);\n    const T *y = std::any_cast<T>(&b);\n"
          "    return x && y && *x == *y && x->hashCode() == y->hashCode() && x->toString() == y->toString()\n"
          "           && dumpJson(x->toJson()) == dumpJson(y->toJson());\n}\n\n";
    of << "template<typename T>\nRecordCodecs codecsOf()\n{\n    return RecordCodecs{&decodeAs<T>, &decodeWireAs<T>, "
          "&sameAs<T>};\n}\n\n} // namespace porlu::api\n";
    out.write("src/record_codecs_of.h", of.str());

    std::ostringstream reg;
    reg << kBanner << "#include \"porlu/api/record_registry.h\"\n\n";
    reg << "#include <QHash>\n\nnamespace porlu::api {\n\n";
    for (size_t i = 0; i < chunks.size(); ++i)
        reg << "void registerRecordsOfChunk" << i << "(QHash<QString, RecordCodecs> &table);\n";
    reg << "\nnamespace {\n\n";
    reg << "const QHash<QString, RecordCodecs> &codecs()\n{\n    static const QHash<QString, RecordCodecs> table = "
           "[] {\n"
           "        QHash<QString, RecordCodecs> t;\n        t.reserve("
        << api.recordOrder.size() << ");\n";
    for (size_t i = 0; i < chunks.size(); ++i)
        reg << "        registerRecordsOfChunk" << i << "(t);\n";
    reg << "        return t;\n    }();\n    return table;\n}\n\n} // namespace\n\n";
    reg << "RecordDecoder findRecordDecoder(QStringView name)\n{\n    const auto it = "
           "codecs().constFind(name.toString());\n"
           "    return it == codecs().constEnd() ? nullptr : it->fromJson;\n}\n\n";
    reg << "std::optional<RecordCodecs> findRecordCodecs(QStringView name)\n{\n"
           "    const auto it = codecs().constFind(name.toString());\n"
           "    if (it == codecs().constEnd())\n        return std::nullopt;\n    return *it;\n}\n\n";
    reg << "QStringList registeredRecordNames()\n{\n    QStringList names = codecs().keys();\n    names.sort();\n"
           "    return names;\n}\n\n} // namespace porlu::api\n";
    out.write("src/record_registry.cpp", reg.str());

    // Counts for the build log and for the tests that check the registry is complete.
    size_t endpoints = 0, vocabularies = 0;
    for (const auto &[n, cls] : api.classes)
        endpoints += cls.operations.size();
    for (const auto &[n, r] : api.records)
        vocabularies += r.enums.size();
    std::ostringstream counts;
    counts << "{\"records\": " << api.records.size() << ", \"vocabularies\": " << vocabularies
           << ", \"endpoints\": " << endpoints << ", \"classes\": " << api.classes.size() << "}\n";
    out.write("api_counts.json", counts.str());
}

} // namespace codegen
