// A page of products as the feed, the search and the stores receive it, decoded the way endpoints decode
// bodies: by the fast reader straight from the text, and, where it gives up, from the JSON tree. The first
// byte picks a page, a list or a single product; the rest is the body. Both paths must fail with the same
// text or give equal records, and a decoded record must write its JSON and read back equal. A body that
// is no JSON, or a member of another kind than the API says, fails; a crash, undefined behaviour or the
// two paths disagreeing is a finding.
#include "porlu/api/all_models.h"
#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/endpoint_support.h"
#include "porlu/api/errors.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

using namespace porlu::api;

namespace {

[[noreturn]] void finding(const char *what, const QString &detail)
{
    std::fprintf(stderr, "%s: %s\n", what, detail.left(600).toUtf8().constData());
    std::abort();
}

// A failure's type and text; an ApiException's text ends with a stack trace, which differs by caller.
QString failureText(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &e) {
        const QString what = QString::fromUtf8(e.what());
        QString out = QStringLiteral("ApiException ") + what.left(what.indexOf(QStringLiteral("\n\n")));
        if (e.innerException())
            out += QStringLiteral(" <- ") + failureText(e.innerException());
        return out;
    } catch (const std::exception &e) {
        return QString::fromLatin1(typeid(e).name()) + QStringLiteral(": ") + QString::fromUtf8(e.what());
    }
}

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

template<typename R>
void writeBack(const R &record)
{
    const Json json = record.toJson();
    const auto again = R::fromJson(json);
    if (!again || !(*again == record))
        finding("a record changed on a round trip", QString::fromStdString(dumpJson(json)));
    (void)record.toString();
    (void)record.hashCode();
}

template<typename R>
void compareRecord(const char *name, const HttpResponse &response)
{
    endpoint::RecordBodyDecode<R> tree(name), fast(name);
    const QString treeFailure = runJob(tree, response, false);
    const QString fastFailure = runJob(fast, response, true);
    if (treeFailure != fastFailure)
        finding("the fast decode failed otherwise", treeFailure + QStringLiteral(" / ") + fastFailure);
    if (!treeFailure.isEmpty())
        return;
    if (!(tree.result == fast.result))
        finding("the fast decode gave another value", QString::fromUtf8(response.bodyBytes));
    if (tree.result) {
        writeBack(*tree.result);
        if (dumpJson(tree.result->toJson()) != dumpJson(fast.result->toJson()))
            finding("the fast decode wrote back otherwise", tree.result->toString());
    }
}

void compareList(const HttpResponse &response)
{
    endpoint::ListBodyDecode<Product> tree("Product"), fast("Product");
    const QString treeFailure = runJob(tree, response, false);
    const QString fastFailure = runJob(fast, response, true);
    if (treeFailure != fastFailure)
        finding("the fast list decode failed otherwise", treeFailure + QStringLiteral(" / ") + fastFailure);
    if (treeFailure.isEmpty() && !(tree.result == fast.result))
        finding("the fast list decode gave another value", QString::fromUtf8(response.bodyBytes));
}

void ensureApplication()
{
    // Decoding may reach Qt's text codecs, which want an application object; argc and argv must outlive it.
    static int argc = 1;
    static char name[] = "fuzz_products_page_decoder";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    ensureApplication();
    HttpResponse response;
    response.statusCode = 200;
    response.headers.insert(QStringLiteral("content-type"), QStringLiteral("application/json"));
    response.bodyBytes = QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    switch (data[0] % 3) {
    case 0: compareRecord<PageProduct>("PageProduct", response); break;
    case 1: compareList(response); break;
    default: compareRecord<Product>("Product", response); break;
    }
    return 0;
}
