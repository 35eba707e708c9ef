// A search answer of 24 products from the sandbox marketplace over loopback HTTP, request to last byte,
// so the journeys that use the sandbox measure the client and not the server.
#include "sandbox_marketplace.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <benchmark/benchmark.h>

using porlu::sandbox::SandboxMarketplace;
using porlu::sandbox::SandboxOptions;

namespace {

void searchOf24Products(benchmark::State &state)
{
    SandboxOptions options;
    options.password = QStringLiteral("bench");
    options.heartbeatIntervalMs = 0;
    // The seed of the checkout when PORLU_SANDBOX_SEED_DIR names it, else the one built in.
    if (const QString seed = qEnvironmentVariable("PORLU_SANDBOX_SEED_DIR"); !seed.isEmpty())
        options.seedDir = seed;
    SandboxMarketplace sandbox(options);
    QString error;
    if (!sandbox.loadSeed(&error) || !sandbox.listen(0)) {
        state.SkipWithError("the sandbox did not start");
        return;
    }
    QNetworkAccessManager nam;
    QNetworkRequest request(QUrl(sandbox.origin() + QStringLiteral("/api/products/search")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    const QByteArray body = R"({"page":1,"size":24,"sortBy":"createdAt","sortDirection":"desc"})";
    qint64 bytes = 0;
    for (auto _ : state) {
        QNetworkReply *reply = nam.post(request, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const QByteArray answer = reply->readAll();
        bytes += answer.size();
        if (reply->error() != QNetworkReply::NoError)
            state.SkipWithError("the search failed");
        delete reply;
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(searchOf24Products)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
