// Decoding by type name, as endpoints decode response bodies: the first byte picks the type, the rest is
// the body text. Decoded records are written back (JSON, text form, hash) and must read back equal.
// Malformed text and programming errors of the payload are expected; any other failure is a finding.
// For records and lists of them, the endpoints' decode from the fast reader must give what the decode
// from the tree gives: an equal value, or a failure with the same text.
#include "porlu/api/all_models.h"
#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/endpoint_support.h"
#include "porlu/api/errors.h"

#include <QCoreApplication>

#include <any>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <typeinfo>

using namespace porlu::api;

namespace {

// The order matters: compareEndpointPaths switches on the index, with 0 to 8 as the records and 9
// as the list of links. There are 18 names, so a first byte of 27 picks index 9. Adding a name
// changes the modulus and with it the type that an existing input selects.
const QString kTypeNames[] = {
    QStringLiteral("SortObject"),
    QStringLiteral("PageableObject"),
    QStringLiteral("Pageable"),
    QStringLiteral("Link"),
    QStringLiteral("ErrorResponse"),
    QStringLiteral("ApiResponseString"),
    QStringLiteral("ApiResponseLong"),
    QStringLiteral("ApiResponseVoid"),
    QStringLiteral("ApiResponseMapStringObject"),
    QStringLiteral("List<Link>"),
    QStringLiteral("Set<String>"),
    QStringLiteral("Map<String,Pageable>"),
    QStringLiteral("List<List<int>>"),
    QStringLiteral("String"),
    QStringLiteral("int"),
    QStringLiteral("double"),
    QStringLiteral("bool"),
    QStringLiteral("DateTime"),
};

const ApiClient &client()
{
    // The client's network manager wants an application object; argc and argv must outlive it.
    static int argc = 1;
    static char name[] = "fuzz_type_name_decoder";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    // Declared after the application, so it is built later and destroyed earlier, and the
    // application is there for the client's whole life.
    static const ApiClient instance(QStringLiteral("http://127.0.0.1:1"));
    return instance;
}

[[noreturn]] void finding(const char *what, const QString &detail)
{
    std::fprintf(stderr, "%s: %s\n", what, detail.toUtf8().constData());
    // Aborting makes the fuzzer record the input as a crash; an exception could be swallowed by a
    // handler on the way out.
    std::abort();
}

template<typename R>
void writeBack(const R &record)
{
    // The text and the string form are made before the comparison, so a finding can show both, and
    // so that these writers run on each decoded record.
    const Json json = record.toJson();
    const std::string text = dumpJson(json);
    const QString form = record.toString();
    (void)record.hashCode();
    // The result is tested before it is dereferenced: a record whose own JSON reads back as
    // nothing is a finding as well.
    const auto again = R::fromJson(json);
    if (!again || !(*again == record))
        finding("record changed on a round trip", form + QStringLiteral(" wrote ") + QString::fromStdString(text));
}

template<typename... R>
bool writeBackAny(const std::any &value)
{
    // The fold tries the types from left to right and stops at the first match. The pointer form
    // of any_cast gives null for another type instead of throwing, and it matches exact types
    // only, so the order of the types does not affect the result.
    return ([&] {
        if (const auto *record = std::any_cast<R>(&value)) {
            writeBack(*record);
            return true;
        }
        return false;
    }() || ...);
}

void exercise(const std::any &value)
{
    // An empty value stands for a decoded null and has nothing to write back. Items of lists and
    // maps come through here too, so nulls inside them are accepted.
    if (!value.has_value())
        return;
    // Each record type in kTypeNames has to be listed here, or its values fall through to the
    // finding at the end.
    if (writeBackAny<SortObject, PageableObject, Pageable, Link, ErrorResponse, ApiResponseString, ApiResponseLong,
                     ApiResponseVoid, ApiResponseMapStringObject>(value))
        return;
    // Containers hold their items as std::any, so each item goes through the same checks again, to
    // whatever depth the value nests.
    if (const auto *list = std::any_cast<QList<std::any>>(&value)) {
        for (const auto &item : *list)
            exercise(item);
    } else if (const auto *map = std::any_cast<OrderedMap<std::any>>(&value)) {
        for (const auto &[key, item] : *map)
            exercise(item);
    } else if (const auto *text = std::any_cast<QString>(&value)) {
        (void)text->toUtf8();
    } else if (const auto *i = std::any_cast<qint64>(&value)) {
        (void)QString::number(*i);
    } else if (const auto *d = std::any_cast<double>(&value)) {
        (void)doubleTextForm(*d);
    } else if (std::any_cast<bool>(&value)) {
    } else if (const auto *at = std::any_cast<WireDateTime>(&value)) {
        (void)at->toIso8601String();
        (void)at->toString();
    } else {
        // A new kind of decoded value needs its own branch above, even an empty one like that for
        // bool, or it ends up here.
        finding("decoded into a type the decoder does not document", QString::fromUtf8(value.type().name()));
    }
}

// A failure's type and text; an ApiException's text ends with a stack trace, which differs by caller.
QString failureText(const std::exception_ptr &failure)
{
    try {
        // Rethrowing is the way to get at the type of a stored exception. The ApiException handler
        // stands first so that its text is cut before it is compared.
        std::rethrow_exception(failure);
    } catch (const ApiException &e) {
        const QString what = QString::fromUtf8(e.what());
        // Keeps what stands before the first blank line. Without one, indexOf gives -1, and left
        // then returns the whole text.
        QString out = QStringLiteral("ApiException ") + what.left(what.indexOf(QStringLiteral("\n\n")));
        // Follows the chain of causes, so two failures with the same outer text but different
        // causes still compare as different.
        if (e.innerException())
            out += QStringLiteral(" <- ") + failureText(e.innerException());
        return out;
    } catch (const std::exception &e) {
        // typeid on the reference names the type actually thrown, so equal messages from different
        // exception types do not pass as the same failure.
        return QString::fromLatin1(typeid(e).name()) + QStringLiteral(": ") + QString::fromUtf8(e.what());
    }
}

// Returns an empty string for success. A failure is never empty, because failureText always puts
// in at least a prefix or a colon. The decoded value stays in the job's result.
template<typename Job>
QString runJob(Job &job, const HttpResponse &response, bool fast)
{
    try {
        if (fast)
            endpoint::decodeBodyHere(job, response);
        else
            job.fromText(decodeBodyBytes(response));
    } catch (...) {
        return failureText(std::current_exception());
    }
    return QString();
}

// Takes two separate jobs by value, since each run fills in its own job's result.
template<typename Job>
void comparePaths(Job tree, Job fast, const HttpResponse &response)
{
    const QString treeFailure = runJob(tree, response, false);
    const QString fastFailure = runJob(fast, response, true);
    if (treeFailure != fastFailure)
        finding("the fast decode failed otherwise", treeFailure + QStringLiteral(" / ") + fastFailure);
    // The failures are known to be equal here, so testing one of them shows that both runs
    // succeeded and both results can be compared.
    if (treeFailure.isEmpty() && !(tree.result == fast.result))
        finding("the fast decode gave another value", QString::fromUtf8(response.bodyBytes));
}

template<typename R>
void compareRecordPaths(const char *name, const HttpResponse &response)
{
    // These temporary jobs are gone after the call, so the check below decodes again with jobs
    // whose results it can read.
    comparePaths(endpoint::RecordBodyDecode<R>(name), endpoint::RecordBodyDecode<R>(name), response);
    if (response.bodyBytes.isEmpty())
        return;
    // Equal records also write the same JSON, text form and hash.
    endpoint::RecordBodyDecode<R> tree(name), fast(name);
    // The results are read only after both runs have succeeded. Comparing the written forms also
    // catches a difference that the records' own equality does not look at.
    if (runJob(tree, response, false).isEmpty() && runJob(fast, response, true).isEmpty()
        && (dumpJson(tree.result->toJson()) != dumpJson(fast.result->toJson())
            || tree.result->toString() != fast.result->toString()
            || tree.result->hashCode() != fast.result->hashCode()))
        finding("the fast decode wrote back otherwise", tree.result->toString());
}

void compareEndpointPaths(size_t type, const uint8_t *data, size_t size)
{
    HttpResponse response;
    response.statusCode = 200;
    response.headers.insert(QStringLiteral("content-type"), QStringLiteral("application/json"));
    // This constructor copies the bytes, so the response does not depend on the fuzzer's buffer.
    response.bodyBytes = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    switch (type) {
    case 0: compareRecordPaths<SortObject>("SortObject", response); break;
    case 1: compareRecordPaths<PageableObject>("PageableObject", response); break;
    case 2: compareRecordPaths<Pageable>("Pageable", response); break;
    case 3: compareRecordPaths<Link>("Link", response); break;
    case 4: compareRecordPaths<ErrorResponse>("ErrorResponse", response); break;
    case 5: compareRecordPaths<ApiResponseString>("ApiResponseString", response); break;
    case 6: compareRecordPaths<ApiResponseLong>("ApiResponseLong", response); break;
    case 7: compareRecordPaths<ApiResponseVoid>("ApiResponseVoid", response); break;
    case 8: compareRecordPaths<ApiResponseMapStringObject>("ApiResponseMapStringObject", response); break;
    case 9:
        comparePaths(endpoint::ListBodyDecode<Link>("Link"), endpoint::ListBodyDecode<Link>("Link"), response);
        break;
    // Types 10 to 17 are neither records nor lists of records, so they are tested only through
    // deserialize.
    default: break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Without a first byte there is no type to pick, and size - 1 below would wrap round to a huge
    // length.
    if (size == 0)
        return 0;
    const size_t type = data[0] % std::size(kTypeNames);
    const QString &typeName = kTypeNames[type];
    (void)client();
    compareEndpointPaths(type, data + 1, size - 1);
    // Invalid UTF-8 turns into replacement characters here, while the comparison above gets the
    // raw bytes.
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    // Only the three expected kinds of failure are caught. Any other exception leaves the function
    // and ends the run as a crash, and a finding aborts before a handler could see it.
    try {
        exercise(client().deserialize(text, typeName));
    } catch (const ApiException &) {
    } catch (const FormatException &) {
    } catch (const ProgrammingError &) {
    }
    return 0;
}
