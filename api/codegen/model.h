#pragma once

// The API description after loading and checking: what the emitters turn into C++.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace codegen {

struct Loc {
    std::string document;
    int line = 0;
};

[[noreturn]] void fail(const Loc &loc, const std::string &message);

enum class Kind {
    Text,
    Int,
    Double,
    Number,
    Bool,
    DateTime,
    Date,
    Record,
    Enum,
    Any,
    List,
    Set,
    Map
};

struct EnumDef {
    std::string typeName;
    std::vector<std::string> values;      // wire texts, in declared order
    std::vector<std::string> identifiers; // C++ constant names, same order
    Loc loc;
};

struct TypeRef {
    Kind kind = Kind::Any;
    std::string record;               // Kind::Record
    std::shared_ptr<EnumDef> enumDef; // Kind::Enum
    std::shared_ptr<TypeRef> item;    // Kind::List, Kind::Map
};

struct DefaultValue {
    enum class Type {
        None,
        Text,
        Int,
        Double,
        Bool
    } type = Type::None;
    std::string text;
    long long integer = 0;
    double real = 0;
    bool boolean = false;
};

struct Field {
    std::string key;    // JSON key, verbatim
    std::string member; // C++ member name
    TypeRef type;
    bool required = false;
    bool secret = false;
    // A list that carries the record's items (a page's content, a listing envelope's data) or that is
    // required: a value other than an array or null fails the decode instead of reading as empty.
    bool strictList = false;
    DefaultValue defaultValue;
    Loc loc;
};

struct Record {
    std::string name;
    std::string document;
    std::vector<Field> fields;
    std::vector<std::shared_ptr<EnumDef>> enums; // vocabularies owned by this record's fields
    Loc loc;
};

struct Param {
    std::string name;     // wire name
    std::string argument; // C++ argument name
    std::string in;       // path, query, header
    TypeRef type;
    bool required = false;
    std::optional<std::string> constant; // fixed wire value, no argument
    bool textForm = false;               // record sent as one value in its text form
    bool exploded = false;               // record sent as one pair per member
    bool multi = false;                  // list repeated under its name
    bool dateOnly = false;
    bool refuseDotSegments = false; // text path value refused when empty or with a "." or ".." part
    Loc loc;
};

enum class ResultKind {
    None,
    Record,
    List,
    RawText,
    Int,
    Double,
    Bool
};

struct Operation {
    std::string className;
    std::string operationId;
    std::string method; // upper case
    std::string path;
    std::string document;
    std::vector<Param> params;         // wire order
    std::vector<std::string> argOrder; // argument names in call order (path, body, required, optional)
    std::optional<TypeRef> body;
    bool bodyRequired = true;
    std::string bodyArgument = "body";
    ResultKind result = ResultKind::None;
    std::string resultType; // record name for Record and List
    bool rawOnly = false;
    Loc loc;
};

struct EndpointClass {
    std::string name;
    std::vector<Operation> operations;
    Loc loc;
};

struct Api {
    std::map<std::string, Record> records;        // by name
    std::vector<std::string> recordOrder;         // documents' order
    std::map<std::string, EndpointClass> classes; // by name
    std::vector<std::string> classOrder;
    std::map<std::string, std::string> recordDocuments;
};

// C++ reserved words, macros of the platforms' headers and names the generated members already use.
bool isReservedIdentifier(const std::string &name);
std::string sanitizeIdentifier(const std::string &text);
std::string upperFirst(std::string s);
std::string snakeCase(const std::string &name);

} // namespace codegen
