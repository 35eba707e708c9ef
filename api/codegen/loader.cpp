/*
 * Reads a set of OpenAPI 3.0 YAML documents into one Api model and ends the process at the first
 * thing it cannot express. loadApi hands the paths to a Loader, which parses all documents,
 * indexes the schema names, builds records with their vocabularies, opens the endpoint classes
 * named by tags, and last turns paths into operations. Later stages lean on tables filled by
 * earlier ones: references resolve against the schema index, and class names are checked against
 * record and vocabulary names. Once the model is filled, loadApi walks the records and refuses a
 * cycle among them.
 */
#include "loader.h"

#include "codegen_support.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <iostream>
#include <regex>
#include <set>

namespace codegen {

// Prints the place and the message as "document:line: error: text" and exits with status 1, so a
// call never returns and callers need no recovery path for a half-built model. std::exit throws
// nothing, which means that a fail inside a try block is not swallowed by the handler below it.
void fail(const Loc &loc, const std::string &message)
{
    std::cerr << loc.document << ':' << loc.line << ": error: " << message << std::endl;
    std::exit(1);
}

// Matching is by exact case: ERROR is reserved while Error passes. sanitizeIdentifier appends an
// underscore to whatever is accepted here, so adding a word to the table renames members,
// arguments and constants of that name and makes a schema or operation of that name fail the load.
bool isReservedIdentifier(const std::string &name)
{
    static const std::set<std::string> reserved = {
        // macros of Windows, glibc and Qt headers
        "ERROR", "DELETE", "IN", "OUT", "OPTIONAL", "TRUE", "FALSE", "NO_ERROR", "ABSOLUTE", "RELATIVE", "MIN", "MAX",
        "min", "max", "small", "interface", "near", "far", "CALLBACK", "DOMAIN", "OVERFLOW", "UNDERFLOW", "PASCAL",
        "CONST", "VOID", "BOOL", "BOOLEAN", "CHAR", "FLOAT", "INT", "LONG", "SHORT", "UINT", "PURE", "THIS", "TEXT",
        "FAILED", "SUCCEEDED", "IGNORE", "INFINITE", "EOF", "NULL", "EXIT_SUCCESS", "EXIT_FAILURE", "signals", "slots",
        "emit", "foreach", "forever", "major", "minor", "unix", "linux", "stdin", "stdout", "stderr", "errno", "assert",
        "TRANSPARENT", "OPAQUE", "ALTERNATE", "WINDING", "STRICT", "RGB", "NEAR", "FAR", "STATUS_PENDING",
        "STATUS_TIMEOUT",
        // the Qt signal/slot word and the members every record already has
        "source", "fromJson", "toJson", "listFromJson", "toString", "hashCode", "values", "wireText", "value",
        "fromWireText", "apiClient"};
    return porlu::codegen_support::isCppKeyword(name) || reserved.count(name) > 0;
}

// Turns any text into a name for generated code: "two-factor code" gives two_factor_code, "2fa"
// gives n2fa, "_id" gives id, DELETE gives DELETE_ and the empty text gives empty_. The mapping is
// not one to one ("a-b" and "a_b" meet), so callers keep a set of names already taken. Where a
// name must not be altered, the loader compares the result with its input and fails on a
// difference.
std::string sanitizeIdentifier(const std::string &text)
{
    std::string out;
    // The loop variable is unsigned because std::isalnum is undefined for negative values, which a
    // signed plain char holds for bytes above 127.
    for (unsigned char c : text)
        out += (std::isalnum(c) || c == '_') ? char(c) : '_';
    if (out.empty())
        return "empty_";
    if (std::isdigit(static_cast<unsigned char>(out[0])))
        out = "n" + out;
    // Names beginning with an underscore and a capital, or holding a double underscore, are reserved.
    while (out.size() > 1 && out[0] == '_')
        out.erase(0, 1);
    // Tested after the other changes, since these can produce a reserved word: "_emit" loses its
    // underscore, becomes emit and ends as emit_.
    if (isReservedIdentifier(out))
        out += '_';
    return out;
}

// Changes the first byte only, so "createdAt" becomes "CreatedAt" with its inner capital kept. The
// empty string comes back as it is.
std::string upperFirst(std::string s)
{
    if (!s.empty())
        s[0] = char(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

// Walks the name once and looks one character back and one ahead to decide where a word starts.
// accountId gives account_id, parseURL gives parse_url and HTTPServer gives http_server.
std::string snakeCase(const std::string &name)
{
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (std::isupper(c)) {
            // A digit counts as lower case here, so v2Beta splits before the B and gives v2_beta.
            const bool prevLower = i > 0
                                   && (std::islower(static_cast<unsigned char>(name[i - 1]))
                                       || std::isdigit(static_cast<unsigned char>(name[i - 1])));
            const bool nextLower = i + 1 < name.size() && std::islower(static_cast<unsigned char>(name[i + 1]));
            const bool prevUpper = i > 0 && std::isupper(static_cast<unsigned char>(name[i - 1]));
            // The second condition ends a run of capitals one letter early. In HTTPServer the S
            // follows a capital and precedes a small letter, so it opens a new word, while the T,
            // T and P before it stay joined to the H.
            if (i > 0 && (prevLower || (prevUpper && nextLower)))
                out += '_';
            out += char(std::tolower(c));
        } else if (std::isalnum(c)) {
            out += char(c);
        } else {
            // Any other character becomes an underscore itself. A capital after it gets no second
            // one, because the character before is neither lower case, digit nor capital: foo-Bar
            // gives foo_bar.
            out += '_';
        }
    }
    return out;
}

namespace {

// One parsed input. The name is the bare file name without folders; it appears in error messages
// and is what the file part of a reference is compared with.
struct Document {
    std::string name; // file name, e.g. "accounts.yaml"
    YAML::Node root;
};

// yaml-cpp counts lines from zero and marks a node without a position with a negative line. The
// first line therefore comes out as 1, and 0 means that the line is not known.
Loc locOf(const Document &doc, const YAML::Node &node)
{
    return Loc{doc.name, node.Mark().line >= 0 ? node.Mark().line + 1 : 0};
}

// Holds the tables shared by the loading stages and writes its results into the caller's Api,
// which it keeps by reference and which must outlive it. load is the single entry point; the
// private methods rely on the order in which it calls them.
class Loader
{
public:
    explicit Loader(Api &api)
        : m_api(api)
    {}

    void load(const std::vector<std::string> &paths);

private:
    void collectSchemas(const Document &doc);
    void buildRecord(const Document &doc, const std::string &name, const YAML::Node &schema);
    void buildOperations(const Document &doc);
    void declareTags(const Document &doc);

    TypeRef propertyType(const Document &doc, const YAML::Node &schema, const std::string &owner,
                         const std::string &member, bool inList);
    std::string resolveRef(const Document &doc, const YAML::Node &refNode);
    std::shared_ptr<EnumDef> makeEnum(const Document &doc, const YAML::Node &enumNode, const std::string &typeName,
                                      bool allowNull = false);
    DefaultValue defaultOf(const Document &doc, const YAML::Node &node, const TypeRef &type);
    void checkKeys(const Document &doc, const YAML::Node &node, const std::set<std::string> &allowed,
                   const std::string &what);
    TypeRef paramType(const Document &doc, const YAML::Node &schema, const std::string &where, bool &dateOnly);
    void registerTypeName(const std::string &name, const Loc &loc);

    Api &m_api;
    // Must not grow once collectSchemas has run: m_schemas keeps pointers to its elements, and a
    // reallocation of the vector would leave them dangling.
    std::vector<Document> m_docs;
    // Keyed by the bare schema name across all documents, so two documents cannot declare the same
    // one. The Document pointer lets resolveRef check the file part of a reference and lets errors
    // name the file where the schema stands.
    std::map<std::string, std::pair<const Document *, YAML::Node>> m_schemas; // name -> schema
    // Names taken by records, vocabularies and their transformers, with the place that claimed
    // each. Endpoint class names are looked up here but are not added.
    std::map<std::string, Loc> m_typeNames;
    // Where makeEnum files a new vocabulary. It points into the local Record of buildRecord while
    // that runs and is null otherwise, when a vocabulary is returned to the caller without being
    // filed under a record.
    std::vector<std::shared_ptr<EnumDef>> *m_currentEnums = nullptr;
};

// Keys accepted on a property, list item, map value, parameter schema or body schema. Being listed
// only keeps checkKeys quiet: propertyType gives no meaning to keys such as minimum, pattern or
// readOnly.
const std::set<std::string> kSchemaKeys = {"type",
                                           "format",
                                           "$ref",
                                           "items",
                                           "enum",
                                           "default",
                                           "description",
                                           "example",
                                           "title",
                                           "minimum",
                                           "maximum",
                                           "minLength",
                                           "maxLength",
                                           "pattern",
                                           "readOnly",
                                           "writeOnly",
                                           "deprecated",
                                           "additionalProperties",
                                           "uniqueItems",
                                           "x-secret",
                                           "x-member-name",
                                           "x-enum-name",
                                           "minItems",
                                           "maxItems",
                                           "exclusiveMinimum",
                                           "exclusiveMaximum",
                                           "nullable",
                                           "anyOf"};

// OpenAPI 3.0 reads no key beside a $ref and "nullable" only beside a "type", so a member that may hold a
// record, a shared vocabulary or null says so with "anyOf" of the reference and a schema of null alone.
bool isNullOnly(const YAML::Node &schema)
{
    // Three keys in all, with type, nullable and enum each present, leaves no room for a fourth.
    // The IsMap test comes first because a lookup by key in a scalar node throws.
    if (!schema.IsMap() || schema.size() != 3 || !schema["type"] || !schema["nullable"] || !schema["enum"])
        return false;
    const YAML::Node values = schema["enum"];
    return schema["nullable"].as<std::string>() == "true" && values.IsSequence() && values.size() == 1
           && values[0].IsNull();
}

// The $ref node of a nullable reference, or an empty node when the schema is no such "anyOf".
YAML::Node nullableReference(const YAML::Node &schema)
{
    // The order inside anyOf is fixed: the reference first and alone in its mapping, the null
    // schema second. Anything else yields an undefined node, which callers can test as false, just
    // like a lookup that found nothing.
    const YAML::Node anyOf = schema["anyOf"];
    if (!anyOf || !anyOf.IsSequence() || anyOf.size() != 2 || !isNullOnly(anyOf[1]) || !anyOf[0].IsMap()
        || anyOf[0].size() != 1 || !anyOf[0]["$ref"])
        return YAML::Node(YAML::NodeType::Undefined);
    return anyOf[0]["$ref"];
}

// Described for every reader of the API, but called and decoded by the client's own code.
bool notGenerated(const YAML::Node &node)
{
    // A flag of false counts as not set. A node that is not a mapping is answered before any
    // lookup, so this can be called on a property that has not been checked yet.
    return node.IsMap() && node["x-not-generated"] && node["x-not-generated"].as<bool>();
}

// Whether a member may be JSON null on the wire: decoders read null as absent and toJson writes it so.
bool isNullable(const YAML::Node &schema)
{
    // An explicit nullable decides alone. Without it, only a schema that names no type, reference,
    // anyOf or enum counts as nullable. A nullable reference written with anyOf gets false here,
    // which is why buildRecord asks nullableReference as well.
    if (!schema.IsMap())
        return false;
    if (schema["nullable"])
        return schema["nullable"].as<std::string>() == "true";
    // Any JSON value takes null too.
    return !schema["type"] && !schema["$ref"] && !schema["anyOf"] && !schema["enum"];
}

// Refuses keys it does not know instead of skipping them, so a misspelt "requred" stops the load
// rather than quietly making a member optional. A new extension key must be added to the caller's
// allowed set before any document may use it.
void Loader::checkKeys(const Document &doc, const YAML::Node &node, const std::set<std::string> &allowed,
                       const std::string &what)
{
    if (!node.IsMap())
        fail(locOf(doc, node), what + " must be a mapping");
    for (const auto &entry : node) {
        const std::string key = entry.first.as<std::string>();
        if (!allowed.count(key))
            fail(locOf(doc, entry.first), "unknown key '" + key + "' in " + what);
    }
}

// Claims a name for a generated type. emplace leaves an existing entry alone, so on a clash the
// iterator still holds the first claimant, whose place goes into the message.
void Loader::registerTypeName(const std::string &name, const Loc &loc)
{
    auto [it, inserted] = m_typeNames.emplace(name, loc);
    if (!inserted)
        fail(loc, "type name '" + name + "' is already used at " + it->second.document + ":"
                      + std::to_string(it->second.line));
}

// Runs in passes over all documents, not document by document, so a record or operation may refer
// to a schema in a file given later on the list.
void Loader::load(const std::vector<std::string> &paths)
{
    for (const auto &path : paths) {
        Document doc;
        doc.name = std::filesystem::path(path).filename().string();
        try {
            doc.root = YAML::LoadFile(path);
        } catch (const YAML::Exception &e) {
            // The mark is zero-based like a node's, hence the added one.
            fail(Loc{doc.name, e.mark.line + 1}, std::string("YAML: ") + e.msg);
        }
        // An empty file loads as a null node and stops here, before anything is looked up by key.
        if (!doc.root.IsMap())
            fail(Loc{doc.name, 1}, "the document must be a mapping");
        // rfind with position 0 tests for a prefix: 3.0.3 passes, 3.1.0 does not.
        if (!doc.root["openapi"] || doc.root["openapi"].as<std::string>().rfind("3.0", 0) != 0)
            fail(Loc{doc.name, 1}, "expected 'openapi: 3.0.x'");
        m_docs.push_back(std::move(doc));
    }
    // Starts only after the loop above has stored every document, because it takes the addresses
    // of elements of m_docs.
    for (const auto &doc : m_docs)
        collectSchemas(doc);
    for (const auto &doc : m_docs) {
        const YAML::Node schemas = doc.root["components"] ? doc.root["components"]["schemas"] : YAML::Node();
        if (!schemas)
            continue;
        for (const auto &entry : schemas) {
            const std::string name = entry.first.as<std::string>();
            // A value list becomes a vocabulary at each member that refers to it, not a type of
            // its own, so it is passed over here. The presence of x-value-list is what counts; its
            // value is not read.
            if (entry.second["x-value-list"] || notGenerated(entry.second))
                continue;
            buildRecord(doc, name, entry.second);
        }
    }
    // Tags come after the records so that the collision check sees the record and vocabulary
    // names, and before the operations so that the classes keep the order in which the tags
    // declare them.
    for (const auto &doc : m_docs)
        declareTags(doc);
    for (const auto &doc : m_docs)
        buildOperations(doc);
}

// Fills m_schemas and claims the type names of the future records. Nothing inside a schema is
// interpreted yet, so order does not matter among schemas that refer to each other.
void Loader::collectSchemas(const Document &doc)
{
    const YAML::Node components = doc.root["components"];
    if (!components)
        return;
    const YAML::Node schemas = components["schemas"];
    if (!schemas)
        return;
    if (!schemas.IsMap())
        fail(locOf(doc, schemas), "components/schemas must be a mapping");
    for (const auto &entry : schemas) {
        const std::string name = entry.first.as<std::string>();
        const Loc loc = locOf(doc, entry.first);
        // Schema names are used unchanged as class names, so a name that would need altering is
        // refused instead of being renamed behind the document's back.
        if (sanitizeIdentifier(name) != name)
            fail(loc, "schema name '" + name + "' is not a usable class name");
        auto [it, inserted] = m_schemas.emplace(name, std::make_pair(&doc, entry.second));
        if (!inserted)
            fail(loc, "schema '" + name + "' is already declared in " + it->second.first->name);
        // Value lists and schemas not generated claim no type name, so a vocabulary or an endpoint
        // class may still take it. They stay in m_schemas, where references to them can be found
        // and judged.
        if (!entry.second["x-value-list"] && !notGenerated(entry.second))
            registerTypeName(name, loc);
    }
}

// Splits a reference at '#' and returns the bare schema name.
// "accounts.yaml#/components/schemas/Account" gives the file accounts.yaml and the name Account;
// with nothing before '#', the schema must be in the document that holds the reference.
std::string Loader::resolveRef(const Document &doc, const YAML::Node &refNode)
{
    const std::string ref = refNode.as<std::string>();
    const auto hash = ref.find('#');
    if (hash == std::string::npos)
        fail(locOf(doc, refNode), "reference '" + ref + "' has no '#/components/schemas/' part");
    const std::string file = ref.substr(0, hash);
    const std::string pointer = ref.substr(hash + 1);
    const std::string prefix = "/components/schemas/";
    if (pointer.rfind(prefix, 0) != 0)
        fail(locOf(doc, refNode), "reference '" + ref + "' does not point into components/schemas");
    const std::string name = pointer.substr(prefix.size());
    const auto it = m_schemas.find(name);
    const std::string targetDoc = file.empty() ? doc.name : file;
    // The name alone is not enough: the schema must be declared in the very file the reference
    // names. The file part is compared as text with the bare file name, so "./accounts.yaml" does
    // not match accounts.yaml.
    if (it == m_schemas.end() || it->second.first->name != targetDoc)
        fail(locOf(doc, refNode), "dangling reference '" + ref + "'");
    return name;
}

// Builds one vocabulary, keeping the wire texts and their C++ constants in two lists with matching
// positions. Called once per use, so a value list shared by two members gives two separate
// definitions, each with its own type name.
std::shared_ptr<EnumDef> Loader::makeEnum(const Document &doc, const YAML::Node &enumNode, const std::string &typeName,
                                          bool allowNull)
{
    if (!enumNode.IsSequence() || enumNode.size() == 0)
        fail(locOf(doc, enumNode), "enum must be a non-empty list");
    auto def = std::make_shared<EnumDef>();
    def->typeName = typeName;
    def->loc = locOf(doc, enumNode);
    std::set<std::string> seenIds, seenValues;
    for (const auto &v : enumNode) {
        // A nullable vocabulary lists null among its values (OpenAPI 3.0 checks enum after nullable).
        if (v.IsNull() && allowNull)
            continue;
        if (!v.IsScalar())
            fail(locOf(doc, v), "enum values must be texts");
        const std::string text = v.as<std::string>();
        if (text == "unknown_default_open_api")
            fail(locOf(doc, v), "'unknown_default_open_api' is added by the generator; do not list it");
        if (!seenValues.insert(text).second)
            fail(locOf(doc, v), "duplicate enum value '" + text + "'");
        const std::string id = sanitizeIdentifier(text);
        // Distinct wire texts can still meet as constants: "a-b" and "a_b" both become a_b, and
        // the second one fails.
        if (!seenIds.insert(id).second)
            fail(locOf(doc, v), "enum value '" + text + "' collides with another as the constant '" + id + "'");
        def->values.push_back(text);
        def->identifiers.push_back(id);
    }
    // Both names are claimed, so a schema called AccountStatusEnumTypeTransformer cannot stand
    // beside the vocabulary AccountStatusEnum.
    registerTypeName(typeName, def->loc);
    registerTypeName(typeName + "TypeTransformer", def->loc);
    if (m_currentEnums)
        m_currentEnums->push_back(def);
    return def;
}

// Maps a schema to a TypeRef, trying in turn a reference, a vocabulary, any JSON value and the
// plain types; the first that fits decides. Lists and maps call it again for their items with
// inList set, which refuses a nested list and a nullable item. owner and member serve to name a
// vocabulary and to word errors.
TypeRef Loader::propertyType(const Document &doc, const YAML::Node &schema, const std::string &owner,
                             const std::string &member, bool inList)
{
    checkKeys(doc, schema, kSchemaKeys, "property of " + owner);
    // Without x-enum-name, the member status of Account gets AccountStatusEnum. List items are
    // passed the same owner and member, so the vocabulary of a list is named after the list
    // member.
    const std::string enumName =
        schema["x-enum-name"] ? schema["x-enum-name"].as<std::string>() : owner + upperFirst(member) + "Enum";
    if (schema["nullable"]) {
        if (!schema["nullable"].IsScalar()
            || (schema["nullable"].as<std::string>() != "true" && schema["nullable"].as<std::string>() != "false"))
            fail(locOf(doc, schema["nullable"]), "nullable is true or false");
        if (!schema["type"])
            fail(locOf(doc, schema), "nullable needs a 'type' beside it");
        if (inList && isNullable(schema))
            fail(locOf(doc, schema), "list items and map values are never null");
    }
    // yaml-cpp assigns through a node, so the reference is chosen once.
    const YAML::Node refNode = schema["anyOf"] ? nullableReference(schema) : schema["$ref"];
    // The reference node is defined only when the whole anyOf has the accepted shape, so one test
    // refuses every other use of it. A $ref or type beside it would leave two answers to what the
    // member holds.
    if (schema["anyOf"]) {
        if (!refNode || schema["$ref"] || schema["type"])
            fail(locOf(doc, schema["anyOf"]), "anyOf is only for a nullable reference: anyOf: [{$ref: ...}, "
                                              "{type: object, nullable: true, enum: [null]}]");
        if (inList)
            fail(locOf(doc, schema), "list items and map values are never null");
    }
    TypeRef t;
    if (refNode) {
        const std::string name = resolveRef(doc, refNode);
        const auto &[targetDoc, target] = m_schemas.at(name);
        if (notGenerated(target))
            fail(locOf(doc, refNode), "'" + name + "' is not generated (x-not-generated), so no record holds it");
        if (target["x-value-list"]) {
            t.kind = Kind::Enum;
            // Passes the document that declares the list, not the one that uses it, so an error in
            // the values points at the line where they are written.
            t.enumDef = makeEnum(*targetDoc, target["enum"], enumName);
        } else {
            t.kind = Kind::Record;
            t.record = name;
        }
        return t;
    }
    if (schema["enum"]) {
        if (schema["type"] && schema["type"].as<std::string>() != "string")
            fail(locOf(doc, schema), "only text vocabularies are supported");
        // A nullable vocabulary must list null, and makeEnum then leaves it out, so the values of
        // the definition hold texts only.
        const bool nullable = isNullable(schema);
        if (nullable && std::none_of(schema["enum"].begin(), schema["enum"].end(), [](const YAML::Node &v) {
                return v.IsNull();
            }))
            fail(locOf(doc, schema["enum"]), "a nullable vocabulary lists null among its values");
        t.kind = Kind::Enum;
        t.enumDef = makeEnum(doc, schema["enum"], enumName, nullable);
        return t;
    }
    if (!schema["type"]) {
        // Any JSON value: only annotations may stand beside it.
        bool annotationsOnly = true;
        // A key such as format or minimum without a type suggests that the type was forgotten.
        // Such a schema fails below instead of turning into a member that accepts anything.
        for (const auto &entry : schema) {
            const std::string key = entry.first.as<std::string>();
            if (key != "description" && key != "x-secret" && key != "x-member-name" && key != "example")
                annotationsOnly = false;
        }
        if (annotationsOnly) {
            t.kind = Kind::Any;
            return t;
        }
        fail(locOf(doc, schema), "property without 'type' or '$ref'");
    }
    const std::string type = schema["type"].as<std::string>();
    const std::string format = schema["format"] ? schema["format"].as<std::string>() : "";
    if (type == "string") {
        if (format == "date-time")
            t.kind = Kind::DateTime;
        else if (format == "date")
            t.kind = Kind::Date;
        else if (format.empty() || format == "email" || format == "uri" || format == "uuid" || format == "password"
                 || format == "byte" || format == "binary" || format == "json")
            t.kind = Kind::Text;
        else
            fail(locOf(doc, schema["format"]), "unknown string format '" + format + "'");
    } else if (type == "integer") {
        // Both widths map to the same kind, so the format of an integer is checked here but not
        // kept.
        if (!format.empty() && format != "int64" && format != "int32")
            fail(locOf(doc, schema["format"]), "unknown integer format '" + format + "'");
        t.kind = Kind::Int;
    } else if (type == "number") {
        // A number without a format keeps its own kind, Number, apart from Double. defaultOf uses
        // the difference to decide whether a default is stored as an integer or a real.
        if (format.empty())
            t.kind = Kind::Number;
        else if (format == "double" || format == "float")
            t.kind = Kind::Double;
        else
            fail(locOf(doc, schema["format"]), "unknown number format '" + format + "'");
    } else if (type == "boolean") {
        t.kind = Kind::Bool;
    } else if (type == "array") {
        if (inList)
            fail(locOf(doc, schema), "lists of lists are not supported");
        if (!schema["items"])
            fail(locOf(doc, schema), "array without 'items'");
        auto item = std::make_shared<TypeRef>(propertyType(doc, schema["items"], owner, member, true));
        if (schema["uniqueItems"] && schema["uniqueItems"].as<bool>()) {
            if (item->kind != Kind::Text)
                fail(locOf(doc, schema), "uniqueItems is supported for lists of texts only");
            // A set carries no item type, because the check above leaves text as the only one
            // possible. Code that follows item must therefore test for List or Map first.
            t.kind = Kind::Set;
            return t;
        }
        if (item->kind == Kind::Any || item->kind == Kind::DateTime || item->kind == Kind::Date)
            fail(locOf(doc, schema["items"]), "unsupported list item kind");
        t.kind = Kind::List;
        t.item = item;
    } else if (type == "object") {
        const YAML::Node ap = schema["additionalProperties"];
        if (!ap)
            fail(locOf(doc, schema), "inline objects are not records: declare a schema and use $ref, or give "
                                     "additionalProperties for a map");
        auto item = std::make_shared<TypeRef>();
        // A scalar here is a boolean: true makes a map of any values. A mapping is read as the
        // schema of the values, so {type: integer} makes a map of integers and an empty {} again
        // means any value.
        if (ap.IsScalar()) {
            if (!ap.as<bool>())
                fail(locOf(doc, ap), "additionalProperties: false makes no map");
            item->kind = Kind::Any;
        } else {
            *item = propertyType(doc, ap, owner, member, true);
            // Leaves out records, vocabularies, dates, lists, sets and nested maps. The cycle
            // check in loadApi depends on this: it does not look inside maps, so allowing records
            // here means extending it as well.
            if (item->kind != Kind::Any && item->kind != Kind::Text && item->kind != Kind::Int
                && item->kind != Kind::Double && item->kind != Kind::Number && item->kind != Kind::Bool)
                fail(locOf(doc, ap), "map values must be any value, text, integer, number or boolean");
        }
        t.kind = Kind::Map;
        t.item = item;
    } else {
        fail(locOf(doc, schema["type"]), "unknown type '" + type + "'");
    }
    return t;
}

// Converts a default to the form that fits the member's kind. A missing node gives the
// DefaultValue as constructed, while an explicit null is not a scalar and fails. Conversion errors
// of yaml-cpp, such as "abc" for an integer, are caught below and reported at the default's own
// line.
DefaultValue Loader::defaultOf(const Document &doc, const YAML::Node &node, const TypeRef &type)
{
    DefaultValue d;
    if (!node)
        return d;
    if (!node.IsScalar())
        fail(locOf(doc, node), "defaults must be scalars");
    try {
        switch (type.kind) {
        case Kind::Text:
            d.type = DefaultValue::Type::Text;
            d.text = node.as<std::string>();
            break;
        case Kind::Enum: {
            d.type = DefaultValue::Type::Text;
            d.text = node.as<std::string>();
            const auto &values = type.enumDef->values;
            // The comparison is with the wire text, not with the C++ constant, and null is never
            // among the values.
            if (std::find(values.begin(), values.end(), d.text) == values.end())
                fail(locOf(doc, node), "default '" + d.text + "' is not a value of the vocabulary");
            break;
        }
        case Kind::Int:
            d.type = DefaultValue::Type::Int;
            d.integer = node.as<long long>();
            break;
        case Kind::Double:
            d.type = DefaultValue::Type::Double;
            d.real = node.as<double>();
            break;
        case Kind::Number: {
            const std::string text = node.as<std::string>();
            // The spelling decides: 10 is stored as an integer, while 10.0 and 1e3 are stored as
            // reals.
            if (text.find_first_of(".eE") == std::string::npos) {
                d.type = DefaultValue::Type::Int;
                d.integer = node.as<long long>();
            } else {
                d.type = DefaultValue::Type::Double;
                d.real = node.as<double>();
            }
            break;
        }
        case Kind::Bool:
            d.type = DefaultValue::Type::Bool;
            d.boolean = node.as<bool>();
            break;
        default: fail(locOf(doc, node), "defaults are supported for texts, numbers, booleans and vocabularies");
        }
    } catch (const YAML::Exception &) {
        fail(locOf(doc, node), "default does not fit the field's type");
    }
    return d;
}

// Turns one object schema into a Record: a first pass over the properties creates the fields, a
// second checks that optional and nullable agree, and a last step marks lists that must be decoded
// strictly. The record is put into the model only at the end.
void Loader::buildRecord(const Document &doc, const std::string &name, const YAML::Node &schema)
{
    Record record;
    record.name = name;
    record.document = doc.name;
    record.loc = locOf(doc, schema);
    // From here on makeEnum adds each vocabulary it creates to this record, including those found
    // inside list items.
    m_currentEnums = &record.enums;

    checkKeys(doc, schema, {"type", "properties", "required", "description", "title", "example"}, "schema " + name);
    if (!schema["type"] || schema["type"].as<std::string>() != "object")
        fail(locOf(doc, schema), "schema '" + name + "' must be 'type: object' (or x-value-list)");
    std::set<std::string> required;
    if (schema["required"]) {
        for (const auto &r : schema["required"])
            required.insert(r.as<std::string>());
    }
    std::set<std::string> members;
    const YAML::Node props = schema["properties"];
    if (props) {
        for (const auto &entry : props) {
            const std::string key = entry.first.as<std::string>();
            const YAML::Node prop = entry.second;
            // A member the client's own code reads beside the record: described, but no field of it.
            if (notGenerated(prop)) {
                // Without this check the name would stay in the required set and be reported
                // further down as naming no property, which would be misleading.
                if (required.count(key) > 0)
                    fail(locOf(doc, entry.first),
                         "required member '" + key + "' of " + name + " is not generated (x-not-generated)");
                continue;
            }
            Field f;
            f.key = key;
            f.loc = locOf(doc, entry.first);
            // x-member-name lets a document choose the C++ name while key keeps the wire name. A
            // chosen name must already be usable: it is checked below, not repaired.
            f.member = prop.IsMap() && prop["x-member-name"] ? prop["x-member-name"].as<std::string>()
                                                             : sanitizeIdentifier(key);
            if (sanitizeIdentifier(f.member) != f.member)
                fail(f.loc, "member name '" + f.member + "' is not a safe C++ name");
            // Fails for two keys that sanitize alike, such as "user-id" and "user_id". Giving one
            // of them an x-member-name resolves it.
            if (!members.insert(f.member).second)
                fail(f.loc, "member '" + f.member + "' of " + name + " collides with another member");
            f.type = propertyType(doc, prop, name, f.member, false);
            f.required = required.count(key) > 0;
            f.strictList = f.required && f.type.kind == Kind::List;
            f.secret = prop["x-secret"] && prop["x-secret"].as<bool>();
            f.defaultValue = defaultOf(doc, prop["default"], f.type);
            // Names are crossed off as their properties are met, so whatever is left after the
            // loop was listed as required but never declared. The required flag has to be read
            // before this.
            required.erase(key);
            record.fields.push_back(std::move(f));
        }
    }
    if (!required.empty())
        fail(locOf(doc, schema["required"]), "required names no property: '" + *required.begin() + "'");
    // The server sends null for what it has not got, and toJson writes null for an absent member: every
    // optional member says it may be null, and no required one.
    if (props) {
        for (const auto &entry : props) {
            // An any-value member takes null anyway; OpenAPI 3.0 has no word for "any value but null".
            const bool declared = (entry.second["nullable"] && entry.second["nullable"].as<std::string>() == "true")
                                  || nullableReference(entry.second);
            const bool nullable = declared || isNullable(entry.second);
            // Reads the list from the schema again, because the required set above has been
            // emptied by the first loop. This pass also covers properties marked x-not-generated,
            // so an optional one of those must declare nullable too.
            const bool isRequired =
                schema["required"]
                && std::any_of(schema["required"].begin(), schema["required"].end(), [&](const YAML::Node &r) {
                       return r.as<std::string>() == entry.first.as<std::string>();
                   });
            // Tests declared, not nullable: a required any-value member counts as nullable by its
            // shape but has said nothing that could be dropped.
            if (isRequired && declared)
                fail(locOf(doc, entry.first), "required member '" + entry.first.as<std::string>() + "' of " + name
                                                  + " is never null: drop nullable");
            if (!isRequired && !nullable)
                fail(locOf(doc, entry.first), "optional member '" + entry.first.as<std::string>() + "' of " + name
                                                  + " may be null: declare nullable: true (or anyOf with null "
                                                    "for a reference)");
        }
    }
    // A page's content and a listing envelope's data carry the record's items: a value there other than an
    // array or null fails the decode instead of reading as an empty page.
    const auto hasField = [&record](const std::string &key) {
        return std::any_of(record.fields.begin(), record.fields.end(), [&key](const Field &f) { return f.key == key; });
    };
    // Records are recognised by their keys, not by their names. One with content and totalElements
    // is a page, and one with success and data is an envelope; an optional data list in the latter
    // becomes strict though it is not required.
    const bool page = hasField("content") && hasField("totalElements");
    const bool envelope = hasField("success") && hasField("data");
    for (Field &f : record.fields) {
        if (f.type.kind == Kind::List && ((page && f.key == "content") || (envelope && f.key == "data")))
            f.strictList = true;
    }
    // The record is about to be moved from and then destroyed, so the pointer to its list of
    // vocabularies must be gone before anything else can create one.
    m_currentEnums = nullptr;
    m_api.recordOrder.push_back(name);
    m_api.records.emplace(name, std::move(record));
}

// Drops everything but letters and digits and raises the letter after each gap: "user-accounts"
// gives UserAccountsApi. Capitals inside a word stay, so "myAccounts" gives MyAccountsApi. Tags
// that differ only in separators, such as "user accounts" and "user-accounts", end up in one
// class.
std::string className(const std::string &tag)
{
    std::string out;
    bool upper = true;
    for (unsigned char c : tag) {
        if (!std::isalnum(c)) {
            upper = true;
            continue;
        }
        out += upper ? char(std::toupper(c)) : char(c);
        upper = false;
    }
    return out + "Api";
}

// Creates the classes before any operation is read, so a declared tag gets a class even if no
// operation uses it. A tag repeated in another document is skipped and keeps its first place in
// the order.
void Loader::declareTags(const Document &doc)
{
    const YAML::Node tags = doc.root["tags"];
    if (!tags)
        return;
    for (const auto &tag : tags) {
        if (!tag["name"])
            fail(locOf(doc, tag), "tag without name");
        const std::string name = className(tag["name"].as<std::string>());
        if (!m_api.classes.count(name)) {
            if (m_typeNames.count(name))
                fail(locOf(doc, tag), "endpoint class '" + name + "' collides with a record or vocabulary");
            m_api.classes[name] = EndpointClass{name, {}, locOf(doc, tag)};
            m_api.classOrder.push_back(name);
        }
    }
}

// Types a parameter, with narrower rules than a record's member: maps, any values and single
// vocabularies are refused. dateOnly is set for a plain date and is reset at the start, so the
// caller may pass a fresh field.
TypeRef Loader::paramType(const Document &doc, const YAML::Node &schema, const std::string &where, bool &dateOnly)
{
    dateOnly = false;
    if (!schema)
        fail(Loc{doc.name, 0}, where + ": parameter without schema");
    m_currentEnums = nullptr;
    if (schema["enum"] && !schema["$ref"]) {
        // Wire texts travel as plain text arguments.
        return TypeRef{Kind::Text, {}, {}, {}};
    }
    // A list of inline vocabulary texts becomes a list of plain texts before propertyType sees it,
    // so no vocabulary type is created for a parameter.
    if (schema["type"] && schema["type"].as<std::string>() == "array" && schema["items"] && schema["items"]["enum"])
        return TypeRef{Kind::List, {}, {}, std::make_shared<TypeRef>(TypeRef{Kind::Text, {}, {}, {}})};
    TypeRef t = propertyType(doc, schema, "", where, false);
    if (t.kind == Kind::Enum)
        fail(locOf(doc, schema), where + ": vocabulary parameters travel as text; use 'type: string'");
    if (t.kind == Kind::Date) {
        dateOnly = true;
    }
    if (t.kind == Kind::Map || t.kind == Kind::Any)
        fail(locOf(doc, schema), where + ": unsupported parameter kind");
    return t;
}

// Turns each method under each path into an Operation and adds it to its endpoint class. For one
// operation the order is fixed: parameters first, then the body, whose argument name gives way to
// theirs, then the result, the placeholder check, the argument order and the collision check
// within the class.
void Loader::buildOperations(const Document &doc)
{
    const YAML::Node paths = doc.root["paths"];
    if (!paths)
        return;
    static const std::set<std::string> methods = {"get", "post", "put", "delete", "patch", "head"};
    for (const auto &pathEntry : paths) {
        const std::string path = pathEntry.first.as<std::string>();
        if (path.empty() || path[0] != '/')
            fail(locOf(doc, pathEntry.first), "paths begin with '/'");
        for (const auto &opEntry : pathEntry.second) {
            const std::string method = opEntry.first.as<std::string>();
            const YAML::Node op = opEntry.second;
            const Loc loc = locOf(doc, opEntry.first);
            // Every key under a path has to be a method in small letters. Parameters or a summary
            // shared by the whole path are refused here as unknown methods.
            if (!methods.count(method))
                fail(loc, "unknown method '" + method + "'");
            // Skips the operation before its keys are checked, so one that is described only needs
            // no operationId and may carry keys the generator does not know.
            if (notGenerated(op))
                continue;
            checkKeys(doc, op,
                      {"tags", "operationId", "parameters", "requestBody", "responses", "summary", "description",
                       "x-raw-only", "x-arg-order", "deprecated", "security"},
                      "operation " + method + " " + path);
            Operation o;
            o.loc = loc;
            o.document = doc.name;
            o.path = path;
            o.method = method;
            std::transform(o.method.begin(), o.method.end(), o.method.begin(), ::toupper);
            if (!op["operationId"])
                fail(loc, "operation without operationId");
            o.operationId = op["operationId"].as<std::string>();
            if (sanitizeIdentifier(o.operationId) != o.operationId)
                fail(loc, "operationId '" + o.operationId + "' is not a usable method name");
            if (op["tags"] && op["tags"].size() > 1)
                fail(loc, "one tag per operation");
            // An operation without a tag goes to DefaultApi, which is created further down on
            // first use.
            o.className =
                op["tags"] && op["tags"].size() == 1 ? className(op["tags"][0].as<std::string>()) : "DefaultApi";
            o.rawOnly = op["x-raw-only"] && op["x-raw-only"].as<bool>();

            std::set<std::string> argNames;
            if (op["parameters"]) {
                for (const auto &p : op["parameters"]) {
                    checkKeys(doc, p,
                              {"name", "in", "required", "schema", "style", "explode", "description", "x-constant",
                               "x-query-text-form", "x-refuse-dot-segments", "example"},
                              "parameter");
                    Param param;
                    param.loc = locOf(doc, p);
                    if (!p["name"] || !p["in"])
                        fail(param.loc, "parameter needs 'name' and 'in'");
                    param.name = p["name"].as<std::string>();
                    param.in = p["in"].as<std::string>();
                    if (param.in != "path" && param.in != "query" && param.in != "header")
                        fail(param.loc, "unknown parameter location '" + param.in + "'");
                    // A path parameter counts as required even if the document does not say so,
                    // because the path cannot be built without it.
                    param.required = param.in == "path" || (p["required"] && p["required"].as<bool>());
                    if (p["x-constant"]) {
                        param.constant = p["x-constant"].as<std::string>();
                        // OpenAPI needs a schema on every parameter; a constant's says the one value it sends.
                        const YAML::Node schema = p["schema"];
                        if (!schema)
                            fail(param.loc, "x-constant parameter '" + param.name + "' without schema");
                        const YAML::Node values = schema.IsMap() ? schema["enum"] : YAML::Node();
                        // The constant and the single enum value are compared as texts, so
                        // x-constant: 2 agrees with enum: ["2"]. The check keeps what the document
                        // tells its readers in step with what the client sends.
                        if (!values || !values.IsSequence() || values.size() != 1 || !values[0].IsScalar()
                            || values[0].as<std::string>() != *param.constant)
                            fail(locOf(doc, schema), "the schema of x-constant parameter '" + param.name
                                                         + "' needs enum: [" + *param.constant + "]");
                    } else if (p["schema"] && p["schema"]["enum"] && p["schema"]["enum"].size() == 1) {
                        // A vocabulary of one value leaves the caller nothing to choose, so it is
                        // taken as a constant even without x-constant. Constants get no type and
                        // no argument and are left out of the argument order.
                        param.constant = p["schema"]["enum"][0].as<std::string>();
                    }
                    if (!param.constant) {
                        if (!p["schema"])
                            fail(param.loc, o.operationId + "." + param.name + ": parameter without schema");
                        param.type = paramType(doc, p["schema"], o.operationId + "." + param.name, param.dateOnly);
                        // Header names are capitalised on the wire; arguments stay lowerCamelCase.
                        std::string argument = param.name;
                        // X-Request-Id first becomes x-Request-Id and then the argument
                        // x_Request_Id. Only the local copy changes; param.name keeps the spelling
                        // of the document.
                        if (param.in == "header")
                            argument[0] = char(std::tolower(static_cast<unsigned char>(argument[0])));
                        param.argument = sanitizeIdentifier(argument);
                        if (!argNames.insert(param.argument).second)
                            fail(param.loc, "argument '" + param.argument + "' collides with another");
                        const bool explode = p["explode"] && p["explode"].as<bool>();
                        param.textForm = p["x-query-text-form"] && p["x-query-text-form"].as<bool>();
                        if (param.type.kind == Kind::Record) {
                            if (param.in != "query")
                                fail(param.loc, "records travel only as query parameters or bodies");
                            // Equal flags mean that both forms were asked for or neither was, and
                            // both cases fail. A record parameter must say exactly one of them.
                            if (param.textForm == explode)
                                fail(param.loc, "a record parameter takes either x-query-text-form: true or "
                                                "style: form with explode: true");
                            param.exploded = explode;
                        } else {
                            if (param.textForm)
                                fail(param.loc, "x-query-text-form is for record parameters");
                            // An absent explode reads as false, so a list or set has multi set
                            // only when the document says explode: true.
                            param.multi = explode && (param.type.kind == Kind::List || param.type.kind == Kind::Set);
                        }
                        if (param.in == "path" && (param.type.kind == Kind::List || param.type.kind == Kind::Set))
                            fail(param.loc, "list path parameters are not supported");
                        param.refuseDotSegments = p["x-refuse-dot-segments"] && p["x-refuse-dot-segments"].as<bool>();
                        if (param.refuseDotSegments && (param.in != "path" || param.type.kind != Kind::Text))
                            fail(param.loc, "x-refuse-dot-segments is for text path parameters");
                    } else if (p["x-refuse-dot-segments"]) {
                        fail(param.loc, "x-refuse-dot-segments is for text path parameters");
                    }
                    o.params.push_back(std::move(param));
                }
            }
            if (op["requestBody"]) {
                const YAML::Node rb = op["requestBody"];
                // A body is required unless the document says required: false. This moves its
                // argument: a required body comes before the query and header arguments, an
                // optional one after the required ones.
                o.bodyRequired = !rb["required"] || rb["required"].as<bool>();
                const YAML::Node content = rb["content"];
                if (!content || !content["application/json"] || !content["application/json"]["schema"])
                    fail(locOf(doc, rb), "requestBody needs content application/json with a schema");
                const YAML::Node schema = content["application/json"]["schema"];
                m_currentEnums = nullptr;
                TypeRef body;
                if (!schema["$ref"] && !schema["type"])
                    body = TypeRef{Kind::Any, {}, {}, {}};
                else
                    body = propertyType(doc, schema, "", "body", false);
                if (body.kind == Kind::Enum)
                    fail(locOf(doc, schema), "vocabulary bodies are not supported");
                o.body = body;
                // The argument is named after the record: AccountUpdate gives accountUpdate, and a
                // list of them gives accountUpdates. Other kinds of body keep the name that a new
                // Operation starts with.
                if (body.kind == Kind::Record) {
                    std::string arg = body.record;
                    arg[0] = char(std::tolower(static_cast<unsigned char>(arg[0])));
                    o.bodyArgument = sanitizeIdentifier(arg);
                } else if (body.kind == Kind::List && body.item->kind == Kind::Record) {
                    std::string arg = body.item->record;
                    arg[0] = char(std::tolower(static_cast<unsigned char>(arg[0])));
                    o.bodyArgument = sanitizeIdentifier(arg) + "s";
                }
                // If a parameter already has the name, the body yields: accountUpdate becomes
                // accountUpdateBody, and the suffix is repeated until the name is free.
                while (argNames.count(o.bodyArgument))
                    o.bodyArgument += "Body";
                argNames.insert(o.bodyArgument);
            }
            // Result: the first success answer.
            const YAML::Node responses = op["responses"];
            if (!responses)
                fail(loc, "operation without responses");
            if (!responses.IsMap())
                fail(locOf(doc, responses), "responses must be a mapping");
            for (const auto &response : responses) {
                const std::string code = response.first.as<std::string>();
                // A shared answer (components/responses) has its description where it is defined.
                if (!response.second.IsMap() || (!response.second["description"] && !response.second["$ref"]))
                    fail(locOf(doc, response.first), "response '" + code + "' without description");
            }
            YAML::Node success;
            // The order of this list decides, not the order in the document: with both 200 and 201
            // present, the result type is read from 200.
            for (const std::string code : {"200", "201", "202", "204"}) {
                if (responses[code]) {
                    success = responses[code];
                    break;
                }
            }
            if (!success)
                fail(locOf(doc, responses), "operation needs a 200, 201, 202 or 204 response");
            // An answer without content, or one marked x-body-unread, leaves o.result as a new
            // Operation has it, and its schema is not looked at.
            if (success["content"] && !(success["x-body-unread"] && success["x-body-unread"].as<bool>())) {
                YAML::Node schema;
                for (const auto &media : success["content"])
                    schema = media.second["schema"];
                if (!schema)
                    fail(locOf(doc, success), "response content without schema");
                m_currentEnums = nullptr;
                if (schema["$ref"]) {
                    o.result = ResultKind::Record;
                    o.resultType = resolveRef(doc, schema["$ref"]);
                    if (m_schemas.at(o.resultType).second["x-value-list"])
                        fail(locOf(doc, schema), "vocabulary results are not supported");
                } else if (schema["type"]) {
                    const std::string type = schema["type"].as<std::string>();
                    if (type == "array") {
                        // Items must be given by reference, so a list of plain texts or numbers is
                        // refused as a result although it is accepted as a member of a record.
                        if (!schema["items"] || !schema["items"]["$ref"])
                            fail(locOf(doc, schema), "list results hold records");
                        o.result = ResultKind::List;
                        o.resultType = resolveRef(doc, schema["items"]["$ref"]);
                    } else if (type == "string") {
                        o.result = ResultKind::RawText;
                    } else if (type == "integer") {
                        o.result = ResultKind::Int;
                    } else if (type == "number") {
                        o.result = ResultKind::Double;
                    } else if (type == "boolean") {
                        o.result = ResultKind::Bool;
                    } else {
                        fail(locOf(doc, schema), "unsupported result type '" + type + "'");
                    }
                } else {
                    fail(locOf(doc, schema), "unsupported result schema");
                }
            }
            // Every placeholder has its parameter and every path parameter its placeholder.
            static const std::regex placeholder(R"(\{([^}]*)\})");
            // For "/users/{id}/keys/{key}" this holds id and key. Being a set, it keeps a
            // placeholder that occurs twice only once. The names are those of the document, so
            // they are compared with p.name and not with the sanitized argument.
            std::set<std::string> holes;
            for (auto it = std::sregex_iterator(path.begin(), path.end(), placeholder); it != std::sregex_iterator();
                 ++it)
                holes.insert((*it)[1].str());
            for (const auto &hole : holes) {
                const bool found = std::any_of(o.params.begin(), o.params.end(),
                                               [&](const Param &p) { return p.in == "path" && p.name == hole; });
                if (!found)
                    fail(loc, "path placeholder {" + hole + "} has no path parameter");
            }
            for (const auto &p : o.params)
                if (p.in == "path" && !holes.count(p.name))
                    fail(p.loc, "path parameter '" + p.name + "' has no placeholder in " + path);

            // Arguments: path, body, required, optional; x-arg-order may say otherwise.
            std::vector<std::string> order;
            // Three passes over the parameters keep the document's order within each group. With
            // path id, required query q, optional query r and a body, the result is id, body, q, r
            // if the body is required, and id, q, body, r if it is optional.
            for (const auto &p : o.params)
                if (!p.constant && p.in == "path")
                    order.push_back(p.argument);
            if (o.body && o.bodyRequired)
                order.push_back(o.bodyArgument);
            for (const auto &p : o.params)
                if (!p.constant && p.in != "path" && p.required)
                    order.push_back(p.argument);
            if (o.body && !o.bodyRequired)
                order.push_back(o.bodyArgument);
            for (const auto &p : o.params)
                if (!p.constant && p.in != "path" && !p.required)
                    order.push_back(p.argument);
            if (op["x-arg-order"]) {
                std::vector<std::string> given;
                for (const auto &a : op["x-arg-order"])
                    given.push_back(a.as<std::string>());
                // Sorting copies of both lists compares them regardless of order. A missing,
                // unknown or repeated name makes the lists differ, so the given order is a true
                // rearrangement of the default one.
                std::vector<std::string> a = given, b = order;
                std::sort(a.begin(), a.end());
                std::sort(b.begin(), b.end());
                if (a != b)
                    fail(locOf(doc, op["x-arg-order"]), "x-arg-order must name every argument once");
                // Optional arguments take defaults, so they must stay at the end.
                bool seenOptional = false;
                for (const auto &name : given) {
                    bool optional = false;
                    for (const auto &p : o.params)
                        if (p.argument == name && !p.required)
                            optional = true;
                    if (o.body && !o.bodyRequired && name == o.bodyArgument)
                        optional = true;
                    // Fails on the first required argument that follows an optional one: q, r, id
                    // with r optional stops at id.
                    if (!optional && seenOptional)
                        fail(locOf(doc, op["x-arg-order"]), "optional arguments must come last");
                    seenOptional = seenOptional || optional;
                }
                order = given;
            }
            o.argOrder = order;

            auto &cls = m_api.classes[o.className];
            // The subscript above creates an empty entry for a class that no tag declared, and an
            // empty name is the sign of that. Only then is the collision check needed, since
            // declareTags has already made it for the others.
            if (cls.name.empty()) {
                if (m_typeNames.count(o.className))
                    fail(loc, "endpoint class '" + o.className + "' collides with a record or vocabulary");
                cls.name = o.className;
                cls.loc = loc;
                m_api.classOrder.push_back(o.className);
            }
            // Checks against the operations already in the class, which may come from other
            // documents. getUser clashes with a second getUser and also with getUserWithHttpInfo,
            // whichever of the two comes first. The same operationId in different classes is
            // accepted.
            for (const auto &other : cls.operations) {
                if (other.operationId == o.operationId || other.operationId + "WithHttpInfo" == o.operationId
                    || other.operationId == o.operationId + "WithHttpInfo")
                    fail(loc, "operationId '" + o.operationId + "' collides in " + o.className + " with "
                                  + other.document + ":" + std::to_string(other.loc.line));
            }
            cls.operations.push_back(std::move(o));
        }
    }
}

} // namespace

void loadApi(const std::vector<std::string> &paths, Api &api)
{
    // The Loader returns only if every document was accepted, so the walk below can rely on each
    // referenced record being present in api.records.
    Loader loader(api);
    loader.load(paths);

    // Nested records held by value need a definition order without cycles.
    std::map<std::string, int> state;
    // A depth-first walk with three states: 0 for a record not seen yet, which is what the map's
    // subscript creates, 1 for one on the current path and 2 for one that is finished. It is a
    // std::function because the lambda has to call itself by name. It produces no order, only a
    // verdict.
    std::function<void(const std::string &, std::vector<std::string> &)> visit = [&](const std::string &name,
                                                                                     std::vector<std::string> &stack) {
        if (state[name] == 2)
            return;
        // Pushed before the test for a cycle so that the repeated name closes the chain in the
        // message, as in "A -> B -> A". The stack starts at the record where the walk began, which
        // may itself lie outside the cycle.
        stack.push_back(name);
        if (state[name] == 1) {
            std::string chain;
            for (const auto &s : stack)
                chain += (chain.empty() ? "" : " -> ") + s;
            fail(api.records.at(name).loc, "records refer to each other in a cycle: " + chain);
        }
        state[name] = 1;
        // Record members (also list items) need complete types, so records cannot refer to each
        // other in a cycle.
        for (const auto &f : api.records.at(name).fields) {
            if (f.type.kind == Kind::Record)
                visit(f.type.record, stack);
            else if (f.type.kind == Kind::List && f.type.item->kind == Kind::Record)
                visit(f.type.item->record, stack);
        }
        // Marked finished only after its members were followed. Two records that share a third are
        // therefore fine: the second visit finds state 2 and returns, while a record met again on
        // its own path still has state 1.
        state[name] = 2;
        stack.pop_back();
    };
    // Starts from every record, because one that no other record refers to is reached in no other
    // way. The states are kept between the walks, so a record's members are followed only once.
    for (const auto &name : api.recordOrder) {
        std::vector<std::string> stack;
        visit(name, stack);
    }
}

} // namespace codegen
