/*
 * Turns pending HTTP responses into results or exceptions. The awaiting helpers first pass the
 * response to throwOnError(), so an error status is raised before the body is used as a result.
 * decodeBody() runs small bodies on the spot and sends larger ones to the worker pool, carrying a
 * failure back to the awaiting coroutine.
 */
#include "porlu/api/endpoint_support.h"

#include "porlu/api/worker_pool.h"

#include <QCoroFuture>
#include <QDateTime>
#include <QPromise>
#include <QThreadPool>

#include <algorithm>
#include <exception>

namespace porlu::api::endpoint {

namespace {

// Retry-After in seconds, or as an HTTP date; nothing for any other text.
std::optional<qint64> retryAfterOf(const HttpResponse &response)
{
    // "120" gives 120 and "-5" gives nothing; a date is turned into seconds from now, and one
    // already past gives 0.
    const QString value = response.header(QStringLiteral("retry-after")).trimmed();
    if (value.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 seconds = value.toLongLong(&ok);
    if (ok)
        return seconds >= 0 ? std::optional<qint64>(seconds) : std::nullopt;
    const QDateTime at = QDateTime::fromString(value, Qt::RFC2822Date);
    if (!at.isValid())
        return std::nullopt;
    return std::max<qint64>(0, QDateTime::currentDateTimeUtc().secsTo(at));
}

} // namespace

void throwOnError(const HttpResponse &response)
{
    if (response.statusCode >= 400) {
        ApiException refusal(response.statusCode, decodeBodyBytes(response));
        refusal.setRetryAfterSeconds(retryAfterOf(response));
        throw refusal;
    }
}

// Splits at slashes and looks for whole parts: "a/../b" is caught, "..a" is not. An empty value
// counts too, since it would leave the segment blank.
bool climbsOutOfSegment(QStringView value)
{
    if (value.isEmpty())
        return true;
    for (const QStringView part : value.tokenize(u'/'))
        if (part == u"." || part == u"..")
            return true;
    return false;
}

QCoro::Task<HttpResponse> refusedPathValue(QString parameter, QString value)
{
    // The co_return below makes this a coroutine, so the exception is stored in the task and
    // surfaces when it is awaited. Passing both values to one arg() call keeps a "%1" inside value
    // from being substituted.
    throw ArgumentError(QStringLiteral("Refused %1 \"%2\": it would leave its path segment").arg(parameter, value));
    co_return HttpResponse{};
}

QCoro::Task<void> expectNoResult(QCoro::Task<HttpResponse> pending)
{
    const HttpResponse response = co_await std::move(pending);
    throwOnError(response);
}

QCoro::Task<std::optional<QString>> decodeRawText(QCoro::Task<HttpResponse> pending)
{
    const HttpResponse response = co_await std::move(pending);
    // Must come before the empty-body check, or a 404 without a body would look like a missing
    // value.
    throwOnError(response);
    if (hasNoContent(response))
        co_return std::nullopt;
    co_return decodeBodyBytes(response);
}

void decodeBodyHere(BodyDecode &job, const HttpResponse &response)
{
    if (bodyIsUtf8(response)) {
        try {
            if (const std::optional<WireValue> root = parseWireJson(response.bodyBytes)) {
                job.fromWire(*root);
                return;
            }
        } catch (...) {
            // Whatever fromWire met, the decode from text decides; it also gives a failure its usual text.
        }
    }
    job.fromText(decodeBodyBytes(response));
}

namespace {

struct WorkerDecode {
    std::shared_ptr<BodyDecode> job;
    HttpResponse response;
    QPromise<void> done;
    std::exception_ptr failure;
};

} // namespace

QCoro::Task<void> decodeBody(std::shared_ptr<BodyDecode> job, HttpResponse response)
{
    if (response.bodyBytes.size() < kWorkerDecodeBytes) {
        decodeBodyHere(*job, response);
        co_return;
    }
    // The worker holds its own references: the awaiting coroutine may be gone by the time it finishes.
    auto work = std::make_shared<WorkerDecode>();
    work->job = std::move(job);
    work->response = std::move(response);
    // The future is taken before the job is queued, so the coroutine has something to await even
    // if the worker finishes first.
    QFuture<void> finished = work->done.future();
    work->done.start();
    workerPool().start([work] {
        try {
            decodeBodyHere(*work->job, work->response);
        } catch (...) {
            // Stored before finish() is called, so the coroutine resumed by finish() can read it.
            // An exception must not leave the pool's function.
            work->failure = std::current_exception();
        }
        work->done.finish();
    });
    co_await finished;
    if (work->failure)
        std::rethrow_exception(work->failure);
}

} // namespace porlu::api::endpoint
